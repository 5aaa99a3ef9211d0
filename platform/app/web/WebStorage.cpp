#include "platform/app/web/WebStorage.h"

#include <emscripten.h>

#include "platform/storage/SaveListener.h"

namespace arena {
namespace {

EM_JS(int, arena_web_storage_mounted, (), { return Module['arenaDataFolder'] ? 1 : 0; });

EM_JS(void, arena_web_storage_persist, (), {
    if (typeof navigator !== 'undefined' && navigator.storage && navigator.storage.persist) {
        navigator.storage.persist().then(function(kept) {
            if (!kept) out('STORAGE: the browser may clear the saved profile when space runs short');
        }, function() {});
    }
});

EM_JS(void, arena_web_storage_sync, (), {
    var state = Module['arenaSync'] || (Module['arenaSync'] = {busy: false, again: false, failed: false});
    if (!Module['arenaDataFolder']) return;
    if (state.busy) {
        state.again = true;
        return;
    }
    state.busy = true;
    FS.syncfs(false, function(error) {
        state.busy = false;
        if (error && !state.failed) {
            state.failed = true;  // once: a full or forbidden storage would say so at every save
            out('STORAGE: the profile could not be stored in the browser (' + error + '); it lives on for this visit only');
        }
        Module['arenaSyncs'] = (Module['arenaSyncs'] || 0) + 1;
        if (state.again) {
            state.again = false;
            _arena_web_storage_again();
        }
    });
});

}  // namespace

const char* WebStorage::Folder() { return arena_web_storage_mounted() != 0 ? "/data" : ""; }

void WebStorage::Start() {
    if (arena_web_storage_mounted() == 0) {
        return;
    }
    arena_web_storage_persist();
    SaveListener::Set([](const std::string&) { Sync(); });
}

void WebStorage::Sync() { arena_web_storage_sync(); }

}  // namespace arena

extern "C" EMSCRIPTEN_KEEPALIVE void arena_web_storage_again() { arena::WebStorage::Sync(); }
