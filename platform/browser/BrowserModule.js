// The browser side of the game's platform, built into toad.js ahead of the game: the data folder
// on the browser's persistent storage, the sound unlocked by the player's first touch or key, and
// the figures of the frames for the page.

// The data folder: in memory while the game runs (BrowserStorage.h), filled from IndexedDB before
// the game starts. After each commit of the game, whose files then hold whole player actions, a
// copy of the whole folder is taken at once and stored in one IndexedDB transaction, which the
// browser keeps all or nothing: a reload or a closed tab at any moment leaves the copy before or
// the copy after, never part of one. Copies are stored one at a time; one asked for meanwhile
// replaces any copy still waiting, as it holds all of it. A copy that fails (quota, private mode,
// storage cleared) is tried again a second later, after opening the database anew; meanwhile the
// game shows its save notice and Module.toadDataSaved() fails.
var toadDataFolder = '/data';
var toadStorage = {
  database: null,  // open connection, or null to open one
  stored: {},      // name -> bytes, as the database holds them
  next: null,      // the newest copy waiting to be stored
  storing: false,
  asked: 0,        // copies asked for
  saved: 0,        // copies asked for whose contents are stored
  failure: null,   // why the last store failed, while it does
  retry: null,
  waiting: [],     // Module.toadDataSaved() promises
};
var kToadDatabase = 'toad-data';
var kToadFiles = 'files';

function toadOpenDatabase() {
  return new Promise(function (resolve, reject) {
    var request = indexedDB.open(kToadDatabase, 1);
    request.onupgradeneeded = function () {
      request.result.createObjectStore(kToadFiles);
    };
    request.onsuccess = function () {
      var database = request.result;
      // Cleared storage or another version of the page closes the connection: the next store
      // opens it anew.
      database.onclose = function () {
        if (toadStorage.database === database) {
          toadStorage.database = null;
        }
      };
      database.onversionchange = function () {
        database.close();
        database.onclose();
      };
      resolve(database);
    };
    request.onerror = function () { reject(request.error); };
    request.onblocked = function () { reject(new Error('the storage is held by another tab')); };
  });
}

function toadReadDatabase(database) {
  return new Promise(function (resolve, reject) {
    var files = {};
    var transaction = database.transaction(kToadFiles, 'readonly');
    var cursor = transaction.objectStore(kToadFiles).openCursor();
    cursor.onsuccess = function () {
      if (cursor.result) {
        files[cursor.result.key] = cursor.result.value;
        cursor.result.continue();
      }
    };
    transaction.oncomplete = function () { resolve(files); };
    transaction.onerror = function () { reject(transaction.error); };
  });
}

// Progress kept by the page's earlier builds, which stored the folder through Emscripten's IDBFS
// in a database named after it: read once, when the game's own database is still empty.
function toadReadEarlierStorage() {
  return new Promise(function (resolve) {
    var request = indexedDB.open(toadDataFolder);
    var created = false;
    request.onupgradeneeded = function () { created = true; };
    request.onerror = function () { resolve({}); };
    request.onsuccess = function () {
      var database = request.result;
      if (created || !database.objectStoreNames.contains('FILE_DATA')) {
        database.close();
        if (created) {
          indexedDB.deleteDatabase(toadDataFolder);
        }
        resolve({});
        return;
      }
      var files = {};
      var transaction = database.transaction('FILE_DATA', 'readonly');
      var cursor = transaction.objectStore('FILE_DATA').openCursor();
      cursor.onsuccess = function () {
        var entry = cursor.result;
        if (entry) {
          var name = String(entry.key).slice(toadDataFolder.length + 1);
          if (entry.value && entry.value.contents && name && name.indexOf('/') < 0) {
            files[name] = new Uint8Array(entry.value.contents);
          }
          entry.continue();
        }
      };
      transaction.oncomplete = function () { database.close(); resolve(files); };
      transaction.onerror = function () { database.close(); resolve({}); };
    };
  });
}

Module['arguments'] = Module['arguments'] || ['--data-dir', toadDataFolder];
Module['preRun'] = [].concat(Module['preRun'] || [], [function loadDataFolder() {
  FS.mkdir(toadDataFolder);
  addRunDependency('toad-data-folder');
  // Asked once: a browser may then keep the saved game when it runs short of space.
  if (navigator.storage && navigator.storage.persist) {
    navigator.storage.persist().catch(function () {});
  }
  toadOpenDatabase().then(function (database) {
    toadStorage.database = database;
    return toadReadDatabase(database);
  }).then(function (files) {
    toadStorage.stored = files;
    return Object.keys(files).length > 0 ? files : toadReadEarlierStorage();
  }).then(function (files) {
    Object.keys(files).forEach(function (name) {
      FS.writeFile(toadDataFolder + '/' + name, files[name]);
    });
  }).catch(function (error) {
    // The game starts all the same, with the progress it can find; saving tells again.
    console.warn('toad: cannot load the saved game from the browser\'s storage: ' + error);
  }).then(function () {
    removeRunDependency('toad-data-folder');
  });
}]);

// Every file of the data folder as it is now.
function toadTakeCopy() {
  var copy = {};
  FS.readdir(toadDataFolder).forEach(function (name) {
    var path = toadDataFolder + '/' + name;
    if (name !== '.' && name !== '..' && FS.isFile(FS.stat(path).mode)) {
      copy[name] = FS.readFile(path);
    }
  });
  return copy;
}

function toadSameBytes(a, b) {
  if (!a || !b || a.length !== b.length) {
    return false;
  }
  for (var i = 0; i < a.length; i++) {
    if (a[i] !== b[i]) {
      return false;
    }
  }
  return true;
}

// Stores `copy` in one transaction: the files that changed, and the removal of those now gone.
function toadStoreCopy(copy) {
  var opened = toadStorage.database ? Promise.resolve(toadStorage.database) : toadOpenDatabase();
  return opened.then(function (database) {
    toadStorage.database = database;
    return new Promise(function (resolve, reject) {
      var transaction = database.transaction(kToadFiles, 'readwrite');
      var files = transaction.objectStore(kToadFiles);
      Object.keys(copy).forEach(function (name) {
        if (!toadSameBytes(toadStorage.stored[name], copy[name])) {
          files.put(copy[name], name);
        }
      });
      Object.keys(toadStorage.stored).forEach(function (name) {
        if (!(name in copy)) {
          files.delete(name);
        }
      });
      transaction.oncomplete = function () { resolve(); };
      transaction.onabort = function () { reject(transaction.error || new Error('the copy was cut short')); };
    });
  });
}

function toadSettleWaiting() {
  toadStorage.waiting = toadStorage.waiting.filter(function (waiter) {
    if (toadStorage.saved >= waiter.upTo) {
      waiter.resolve(toadStorage.saved);
      return false;
    }
    if (toadStorage.failure && !toadStorage.storing) {
      waiter.reject(new Error('toad: the game could not be saved in the browser\'s storage: ' +
                              toadStorage.failure));
      return false;
    }
    return true;
  });
}

function toadStoreNext() {
  if (toadStorage.storing || !toadStorage.next) {
    return;
  }
  var copy = toadStorage.next;
  var upTo = toadStorage.asked;
  toadStorage.next = null;
  toadStorage.storing = true;
  var stored;
  try {
    stored = toadStoreCopy(copy);
  } catch (error) {
    stored = Promise.reject(error);
  }
  stored.then(function () {
    toadStorage.stored = copy;
    toadStorage.saved = upTo;
    toadStorage.failure = null;
  }, function (error) {
    var firstFailure = toadStorage.failure === null;
    toadStorage.failure = String(error && error.message || error);
    if (firstFailure) {
      console.warn('toad: cannot save the game to the browser\'s storage: ' + toadStorage.failure +
                   '; tried again');
    }
    // What the database holds is not known any more: the next store writes every file.
    toadStorage.stored = {};
    if (toadStorage.database) {
      toadStorage.database.close();
      toadStorage.database = null;
    }
    if (!toadStorage.next) {
      toadStorage.next = copy;
    }
    clearTimeout(toadStorage.retry);
    toadStorage.retry = setTimeout(toadStoreNext, 1000);
  }).then(function () {
    toadStorage.storing = false;
    toadSettleWaiting();
    if (!toadStorage.failure) {
      toadStoreNext();
    }
  });
}

// Called by the game after each commit has landed in the data folder.
Module['toadSaveDataFolder'] = function () {
  toadStorage.next = toadTakeCopy();
  toadStorage.asked++;
  toadStoreNext();
};

// True while copies fail to be stored: the game shows its save notice.
Module['toadStorageFails'] = function () {
  return toadStorage.failure !== null;
};

// Resolves once every copy asked for so far is in the browser's storage; fails while they cannot be
// stored.
Module['toadDataSaved'] = function () {
  return new Promise(function (resolve, reject) {
    toadStorage.waiting.push({upTo: toadStorage.asked, resolve: resolve, reject: reject});
    toadSettleWaiting();
  });
};

// Browsers start sound suspended until the player touches the page or presses a key. The
// release of a touch and a key press count as such a gesture everywhere, a touch's start not.
function toadResumeSound() {
  var sdl = Module['SDL2'];
  if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') {
    sdl.audioContext.resume();
  }
}
['touchend', 'mouseup', 'keydown'].forEach(function (name) {
  window.addEventListener(name, toadResumeSound, {capture: true, passive: true});
});

// Each frame's duration in milliseconds (the game's step and its drawing), and the time from
// the page's start to the first frame, for the page and the browser test.
Module['toadFrames'] = {firstFrameAt: null, count: 0, recent: []};
Module['toadFrameDone'] = function (milliseconds) {
  var frames = Module['toadFrames'];
  if (frames.firstFrameAt === null) {
    frames.firstFrameAt = performance.now();
    if (Module['onFirstFrame']) {
      Module['onFirstFrame'](frames.firstFrameAt);
    }
  }
  frames.count++;
  frames.recent.push(milliseconds);
  if (frames.recent.length > 600) {
    frames.recent.shift();
  }
};

// The live scene as JSON, as the headless game's --dump-scene writes it.
Module['toadDumpScene'] = function () {
  var text = Module['ccall']('toad_dump_scene', 'string', [], []);
  return text ? JSON.parse(text) : null;
};

// Where the named control shows on the 1280x720 canvas ({x, y}, y up), or null.
Module['toadControlCentre'] = function (name) {
  var text = Module['ccall']('toad_control_centre', 'string', ['string'], [name]);
  if (!text) {
    return null;
  }
  var centre = JSON.parse(text);
  return {x: centre[0], y: centre[1]};
};
