#pragma once

namespace arena {

// The renderer's GL entry points in the browser, looked up by name among
// emscripten's WebGL2 functions linked into the program (emscripten's own
// lookup only knows the ones a build asked for by a flag).
class WebGlProcs {
public:
    // The function named, or null for a name the renderer does not use.
    static void* Lookup(const char* name);
};

}  // namespace arena
