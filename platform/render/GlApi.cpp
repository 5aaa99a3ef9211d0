#include "platform/render/GlApi.h"

#include <string>

#include "platform/core/Log.h"

namespace arena {

bool GlApi::Load(ProcLoader loader) {
    loaded_ = false;
    if (loader == nullptr) {
        Log::Line("GL: no procedure loader given; rendering stays off");
        return false;
    }
    const char* missing = nullptr;
#define ARENA_GL_LOAD(type, member, symbol)                              \
    member = reinterpret_cast<type>(loader(#symbol));                     \
    if (member == nullptr && missing == nullptr) {                        \
        missing = #symbol;                                                \
    }
    ARENA_GL_FUNCTIONS(ARENA_GL_LOAD)
#undef ARENA_GL_LOAD
    if (missing != nullptr) {
        Log::Line(std::string("GL: the context lacks ") + missing + "; rendering stays off");
        return false;
    }
    loaded_ = true;
    return true;
}

}  // namespace arena
