// Runs inside the game's module before its runtime starts (--pre-js).
//
// Stored files: /data lives in the browser's database (IndexedDB, through
// IDBFS). Its content is copied in before main() runs, so the game reads
// its progress at boot as it would from a disk; WebStorage::Sync (after
// every atomic save, and when the page is hidden) copies it back. A sync
// asked for while one runs starts again when that one ends, so the last
// write always reaches the database. Module.fwStorage counts what happened
// (the page's tests wait on it before a reload).
Module['fwStorage'] = {
  loaded: false,
  syncs: 0,
  failures: 0,
  running: false,
  again: false,
  lastError: '',
  sync: function() {
    var s = Module['fwStorage'];
    if (!s.loaded) return;  // nothing to keep before the stored files are in
    if (s.running) { s.again = true; return; }
    s.running = true;
    FS.syncfs(false, function(err) {
      s.running = false;
      if (err) {
        s.failures++;
        s.lastError = String(err);
        console.warn('Storage: saving to the browser database failed: ' + err);
      } else {
        s.syncs++;
      }
      if (s.again) { s.again = false; s.sync(); }
    });
  },
  // true when no sync runs or waits
  idle: function() {
    var s = Module['fwStorage'];
    return !s.running && !s.again;
  }
};

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  var dir = '/data';
  FS.mkdir(dir);
  FS.mount(IDBFS, {}, dir);
  addRunDependency('fw-storage');
  FS.syncfs(true, function(err) {
    if (err) {
      // private windows and some embedded views have no database: the game
      // runs and keeps its progress in memory for this visit
      console.warn('Storage: the browser database is not available (' + err + '); progress lasts until the page closes');
      Module['fwStorage'].lastError = String(err);
    }
    Module['fwStorage'].loaded = true;
    removeRunDependency('fw-storage');
  });
});

// Page hidden or closed: whatever was appended since the last save (the
// analytics logs) goes to the database too.
if (typeof window !== 'undefined') {
  window.addEventListener('pagehide', function() { Module['fwStorage'].sync(); });
}
