#pragma once

namespace arena {

// The data folder in the browser: the page mounts IndexedDB (emscripten's
// IDBFS) at /data and fills it before the game starts; every save of the
// player's data, and the page being hidden, copies it back to IndexedDB (and
// a hidden page's data also to localStorage, which is written at once). The
// browser is asked to keep that storage; a failure to store is logged once and
// the game plays on (its data stays in memory for this visit).
class WebStorage {
public:
    // The folder the page mounted, or empty when the page mounted none (under node).
    static const char* Folder();
    // Asks the browser to keep the storage and copies out after every save.
    static void Start();
    // Copies the folder out to IndexedDB; calls while a copy runs make one more afterwards.
    static void Sync();
    // The page is going away: copies the folder at once where the next start finds it, then
    // out to IndexedDB as Sync does.
    static void Keep();
};

}  // namespace arena
