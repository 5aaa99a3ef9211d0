#pragma once

namespace arena {

// Whether this build can start threads: the desktop can; the browser build has
// none (threads there need SharedArrayBuffer, which a page served over plain
// http on a local network does not get), and std::thread would abort in it.
struct Threads {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    static constexpr bool kAvailable = false;
#else
    static constexpr bool kAvailable = true;
#endif
};

}  // namespace arena
