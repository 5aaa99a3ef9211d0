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

// Copying to IndexedDB takes several turns of the browser's event loop, which a closing or
// reloading page does not get: the folder's files also go, at once, into localStorage, and the
// next start puts them back if that copy never finished (pre.js).
EM_JS(void, arena_web_storage_snapshot, (), {
    if (!Module['arenaDataFolder'] || typeof localStorage === 'undefined') return;
    var files = {};
    var total = 0;
    var walk = function(dir) {
        FS.readdir(dir).forEach(function(name) {
            if (name === '.' || name === '..') return;
            var full = dir + '/' + name;
            var mode = FS.stat(full).mode;
            if (FS.isDir(mode)) {
                walk(full);
            } else if (FS.isFile(mode)) {
                var bytes = FS.readFile(full);
                if (bytes.length > 262144 || total + bytes.length > 2097152) return;  // localStorage holds a few MB
                total += bytes.length;
                var text = "";
                for (var i = 0; i < bytes.length; i += 8192) {
                    text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
                }
                files[full] = btoa(text);
            }
        });
    };
    try {
        walk(Module['arenaDataFolder']);
        localStorage.setItem('arena-data-snapshot', JSON.stringify(files));
        Module['arenaSnapshotAt'] = (Module['arenaSyncsStarted'] || 0);
    } catch (error) {
        if (!Module['arenaSnapshotFailed']) {
            Module['arenaSnapshotFailed'] = true;
            out('STORAGE: the profile could not be kept for a closing page (' + error + '); it waits for IndexedDB');
        }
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
    var started = Module['arenaSyncsStarted'] = (Module['arenaSyncsStarted'] || 0) + 1;
    FS.syncfs(false, function(error) {
        state.busy = false;
        // IndexedDB now has all the snapshot had: the next start need not put it back.
        if (!error && Module['arenaSnapshotAt'] !== undefined && started > Module['arenaSnapshotAt']) {
            try { localStorage.removeItem('arena-data-snapshot'); } catch (e) {}
            Module['arenaSnapshotAt'] = undefined;
        }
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

void WebStorage::Keep() {
    arena_web_storage_snapshot();
    arena_web_storage_sync();
}

}  // namespace arena

extern "C" EMSCRIPTEN_KEEPALIVE void arena_web_storage_again() { arena::WebStorage::Sync(); }
