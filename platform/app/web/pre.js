// Runs before the game's module starts, in the page, in a worker and under node alike.
// In the page the player's data folder /data lives in IndexedDB: it is mounted and filled
// before main() reads the profile, and WebStorage copies it back after every save. One tab at
// a time holds it: a second tab of the same game waits (and says so) until the first is closed,
// since two copies saving into one profile would overwrite each other's progress.
// Under node, the folder given with --data-dir is the real folder on disk.
Module['preRun'] = Module['preRun'] || [];

// Calls start once this page holds the profile. Web Locks where the browser has them (secure
// pages); a page served over plain http on the local network asks the other tabs instead.
function arenaHoldProfile(start) {
  var busy = function() {
    if (Module['onProfileBusy']) Module['onProfileBusy']();
    out('STORAGE: the game is open in another tab; this one waits until that one is closed');
  };
  var granted = function() {
    if (Module['onProfileFree']) Module['onProfileFree']();
    start();
  };
  if (typeof navigator !== 'undefined' && navigator.locks && navigator.locks.request) {
    var forever = function() { return new Promise(function() {}); };
    navigator.locks.request('arena-profile', {ifAvailable: true}, function(lock) {
      if (lock) {
        granted();
        return forever();
      }
      busy();
      return navigator.locks.request('arena-profile', function() {
        granted();
        return forever();
      });
    });
    return;
  }
  if (typeof BroadcastChannel === 'undefined') {
    start();
    return;
  }
  var channel = new BroadcastChannel('arena-profile');
  var mine = false;
  var answered = false;
  var waiting = false;
  var ask = function() {
    answered = false;
    channel.postMessage('who');
    setTimeout(function() {
      if (answered) {
        if (!waiting) busy();
        waiting = true;
        return;
      }
      mine = true;
      granted();
    }, 300);
  };
  channel.onmessage = function(e) {
    if (e.data === 'who' && mine) channel.postMessage('mine');
    else if (e.data === 'mine' && !mine) answered = true;
    else if (e.data === 'free' && !mine && waiting) ask();
  };
  addEventListener('pagehide', function() {
    if (mine) channel.postMessage('free');
  });
  ask();
}

// The files a closing page kept in localStorage (WebStorage::Keep) are newer than IndexedDB's
// when its copy there never finished; they go back into the folder, and to IndexedDB with the
// game's first sync.
function arenaRestoreSnapshot() {
  var kept = null;
  try {
    kept = JSON.parse(localStorage.getItem('arena-data-snapshot') || 'null');
  } catch (error) {
    out('STORAGE: the profile kept by the last visit was unreadable (' + error + '); using the stored one');
  }
  if (!kept) return;
  Object.keys(kept).forEach(function(file) {
    if (file.indexOf('/data/') !== 0 || file.indexOf('/../') >= 0) return;
    var text = atob(kept[file]);
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
    FS.mkdirTree(file.slice(0, file.lastIndexOf('/')));
    FS.writeFile(file, bytes);
  });
  Module['arenaSnapshotAt'] = 0;  // removed once a sync has stored the folder
}

function arenaNodeDataFolder() {
  var args = process.argv.slice(2);
  var at = args.indexOf('--data-dir');
  if (at < 0 || !args[at + 1]) return;
  var folder = require('path').resolve(args[at + 1]);
  try {
    require('fs').mkdirSync(folder, {recursive: true});
    FS.mkdirTree(folder);
    FS.mount(NODEFS, {root: folder}, folder);
  } catch (error) {
    out('STORAGE: the data folder ' + folder + ' could not be opened (' + error + '); the profile lives in memory for this run');
  }
}

Module['preRun'].push(function() {
  if (ENVIRONMENT_IS_NODE) {
    arenaNodeDataFolder();
    return;
  }
  if (typeof window === 'undefined' || typeof indexedDB === 'undefined') {
    return;  // workers keep their files in memory
  }
  addRunDependency('arena-data-folder');
  arenaHoldProfile(function() {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    Module['arenaDataFolder'] = '/data';
    FS.syncfs(true, function(error) {
      if (error) {
        out('STORAGE: the saved profile could not be read from the browser (' + error + '); starting afresh');
      }
      arenaRestoreSnapshot();
      removeRunDependency('arena-data-folder');
    });
  });
});
