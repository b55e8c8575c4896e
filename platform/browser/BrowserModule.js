// The browser side of the game's platform, built into toad.js ahead of the game: the data folder
// on the browser's persistent storage, the sound unlocked by the player's first touch or key, and
// the figures of the frames for the page.

// The data folder: in memory while the game runs, loaded from IndexedDB before the game starts
// and copied back after every write the game asks to keep (BrowserStorage.h).
var toadDataFolder = '/data';

Module['arguments'] = Module['arguments'] || ['--data-dir', toadDataFolder];
Module['preRun'] = [].concat(Module['preRun'] || [], [function loadDataFolder() {
  FS.mkdir(toadDataFolder);
  FS.mount(IDBFS, {}, toadDataFolder);
  addRunDependency('toad-data-folder');
  FS.syncfs(true, function (error) {
    if (error) {
      // The game starts all the same, with the progress it can find; saving will tell again.
      console.error('toad: cannot load the saved game from the browser\'s storage: ' + error);
    }
    removeRunDependency('toad-data-folder');
  });
}]);

var toadSave = {inFlight: false, again: false, waiting: [], saves: 0};

function toadSaveFinished(error) {
  toadSave.inFlight = false;
  if (error) {
    console.error('toad: cannot save the game to the browser\'s storage: ' + error);
  } else {
    toadSave.saves++;
  }
  if (toadSave.again) {
    toadSave.again = false;
    Module['toadSaveDataFolder']();
    return;
  }
  var waiting = toadSave.waiting;
  toadSave.waiting = [];
  waiting.forEach(function (resolve) { resolve(toadSave.saves); });
}

// One copy at a time: a write during a copy asks for one more copy after it, which takes every
// change made meanwhile.
Module['toadSaveDataFolder'] = function () {
  if (toadSave.inFlight) {
    toadSave.again = true;
    return;
  }
  toadSave.inFlight = true;
  FS.syncfs(false, toadSaveFinished);
};

// Resolves once every write asked for so far is in the browser's storage.
Module['toadDataSaved'] = function () {
  if (!toadSave.inFlight) {
    return Promise.resolve(toadSave.saves);
  }
  return new Promise(function (resolve) { toadSave.waiting.push(resolve); });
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
