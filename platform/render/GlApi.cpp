/*
 * Fills a table of OpenGL ES entry points through the caller's lookup and can put a counting
 * wrapper in front of each listed one. Load must come first: it overwrites the listed pointers, so
 * it also drops any wrappers, and it clears the pointer that LoadEs31 fills afterwards. The call
 * count is shared by the whole process and is not reset by a new Load.
 */
#include "platform/render/GlApi.h"

#include <string>

#include "platform/core/Log.h"

namespace arena {
namespace {

long gCalls = 0;

// Stands in for entry point N: counts the call and passes it on.
template <int N, class R, class... A>
struct CountedCall {
    // Static per N, so GenBuffers and GenTextures, alike in signature, still keep separate
    // targets.
    static inline R (*real)(A...) = nullptr;
    static R Call(A... args) {
        gCalls++;
        return real(args...);
    }
};

template <int N, class R, class... A>
void Count(R (*&entry)(A...)) {
    if (entry != nullptr) {
        CountedCall<N, R, A...>::real = entry;
        entry = &CountedCall<N, R, A...>::Call;
    }
}

}  // namespace

void GlApi::CountCalls() {
    // A second wrapping would store Call as its own target and recurse without end.
    if (counting_) {
        return;
    }
    counting_ = true;
#define ARENA_GL_COUNT(type, member, symbol) Count<__COUNTER__>(member);
    ARENA_GL_FUNCTIONS(ARENA_GL_COUNT)
#undef ARENA_GL_COUNT
}

long GlApi::Calls() { return gCalls; }

bool GlApi::Load(ProcLoader loader) {
    loaded_ = false;
    counting_ = false;
    if (loader == nullptr) {
        Log::Line("GL: no procedure loader given; rendering stays off");
        return false;
    }
    // Lookup goes on after a failure, but only the first absent name is kept for the log.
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
    TexStorage2DMultisample = nullptr;
    loaded_ = true;
    return true;
}

void GlApi::LoadEs31(ProcLoader loader) {
    TexStorage2DMultisample = reinterpret_cast<TexStorage2DMultisampleProc>(loader("glTexStorage2DMultisample"));
}

}  // namespace arena
