// Runs before the game's module starts, in the page, in a worker and under node alike.
// In the page the player's data folder /data lives in IndexedDB: it is mounted and filled
// before main() reads the profile, and WebStorage copies it back after every save.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  if (typeof window === 'undefined' || typeof indexedDB === 'undefined') {
    return;  // node and workers keep their files in memory
  }
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  Module['arenaDataFolder'] = '/data';
  addRunDependency('arena-data-folder');
  FS.syncfs(true, function(error) {
    if (error) {
      out('STORAGE: the saved profile could not be read from the browser (' + error + '); starting afresh');
    }
    removeRunDependency('arena-data-folder');
  });
});
