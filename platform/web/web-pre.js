// Runs inside the game's module before its runtime starts (--pre-js).
//
// Stored files: /data lives in the browser's database (IndexedDB, through
// IDBFS). Its content is copied in before main() runs, so the game reads
// its progress at boot as it would from a disk; WebStorage::Sync (after
// every atomic save, and when the page is hidden) copies it back. A sync
// asked for while one runs starts again when that one ends, so the last
// write always reaches the database.
//
// A sync makes the database a copy of /data: it writes what is newer here
// and deletes what is missing here. So when the load failed, or stopped at
// an entry it could not read, /data is not a copy of the stored progress
// and nothing may go back: the store stays untrusted for the whole visit
// (no sync runs), the game is told so at boot (WebStorage) and plays in
// memory. A sync that the database refuses (its quota is full) is reported
// to the game as a failed save.
// Module.fwStorage counts what happened (the page's tests wait on it).
Module['fwStorage'] = {
  loaded: false,
  // the load ended without an error: syncs may write back
  trusted: false,
  syncs: 0,
  failures: 0,
  running: false,
  again: false,
  lastError: '',
  sync: function() {
    var s = Module['fwStorage'];
    if (!s.loaded || !s.trusted) return;
    if (s.running) { s.again = true; return; }
    s.running = true;
    FS.syncfs(false, function(err) {
      s.running = false;
      if (err) {
        // (the game's save says so: WebStorage)
        s.failures++;
        s.lastError = String(err);
      } else {
        s.syncs++;
        s.lastError = '';
      }
      var report = Module['_fw_web_storage_synced'];
      if (report) report(err ? 0 : 1);
      if (s.again) { s.again = false; s.sync(); }
    });
  },
  // true when no sync runs or waits
  idle: function() {
    var s = Module['fwStorage'];
    return !s.running && !s.again;
  }
};

// IDBFS's own reconcile passes no error on for a failed request and never
// calls back when the database aborts a write (a full quota), which would
// leave every later sync waiting. This one reports each failure with the
// database's own error, once, and stops at the first.
function fwReconcile(src, dst, callback) {
  var create = [];
  var remove = [];
  Object.keys(src.entries).forEach(function(key) {
    var e = src.entries[key];
    var e2 = dst.entries[key];
    if (!e2 || e['timestamp'].getTime() != e2['timestamp'].getTime()) create.push(key);
  });
  Object.keys(dst.entries).forEach(function(key) {
    if (!src.entries[key]) remove.push(key);
  });
  if (!create.length && !remove.length) return callback(null);

  var finished = false;
  function finish(err) {
    if (finished) return;
    finished = true;
    callback(err);
  }
  var db = src.type === 'remote' ? src.db : dst.db;
  var transaction;
  try {
    transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
  } catch (e) {
    return finish(e);
  }
  var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
  function failed(err) {
    finish(err || new Error('the browser database failed'));
    try { transaction.abort(); } catch (e) { /* already over */ }
  }
  transaction.onerror = function(e) {
    e.preventDefault();
    failed(transaction.error || (e.target && e.target.error));
  };
  transaction.onabort = function() {
    finish(transaction.error || new Error('the browser database stopped the write'));
  };
  transaction.oncomplete = function() { finish(null); };
  function request(req, then) {
    req.onsuccess = function() { if (!finished) then(req.result); };
    req.onerror = function(e) {
      e.preventDefault();
      e.stopPropagation();
      failed(req.error);
    };
  }
  function done(err) { if (err) failed(err); }

  // directories before the files inside them, files before their folders when removing
  create.sort().forEach(function(path) {
    if (dst.type === 'local') {
      request(store.get(path), function(entry) {
        if (!entry) return failed(new Error('no entry for ' + path));
        IDBFS.storeLocalEntry(path, entry, done);
      });
    } else {
      IDBFS.loadLocalEntry(path, function(err, entry) {
        if (err) return failed(err);
        try {
          request(store.put(entry, path), function() {});
        } catch (e) {
          failed(e);
        }
      });
    }
  });
  remove.sort().reverse().forEach(function(path) {
    if (dst.type === 'local') IDBFS.removeLocalEntry(path, done);
    else request(store.delete(path), function() {});
  });
}

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  IDBFS.reconcile = fwReconcile;
  var dir = '/data';
  FS.mkdir(dir);
  FS.mount(IDBFS, {}, dir);
  addRunDependency('fw-storage');
  FS.syncfs(true, function(err) {
    var s = Module['fwStorage'];
    if (err) {
      // private windows and some embedded views have no database; a broken
      // entry stops the load part-way
      // (the game says so in its one line: WebStorage)
      s.lastError = String(err);
    } else {
      s.trusted = true;
    }
    s.loaded = true;
    removeRunDependency('fw-storage');
  });
});

// Page hidden or closed: whatever was appended since the last save (the
// analytics logs) goes to the database too.
if (typeof window !== 'undefined') {
  window.addEventListener('pagehide', function() { Module['fwStorage'].sync(); });
}
