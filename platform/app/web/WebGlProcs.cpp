#include "platform/app/web/WebGlProcs.h"

#include <cstring>

#include <GLES3/gl3.h>  // with its prototypes: these are the functions handed out
#undef GL_GLES_PROTOTYPES

#include "platform/render/GlApi.h"

namespace arena {

void* WebGlProcs::Lookup(const char* name) {
#define ARENA_GL_LOOKUP(type, member, glName)             \
    if (std::strcmp(name, #glName) == 0) {                \
        return reinterpret_cast<void*>(&::glName);        \
    }
    ARENA_GL_FUNCTIONS(ARENA_GL_LOOKUP)
#undef ARENA_GL_LOOKUP
    return nullptr;
}

}  // namespace arena
