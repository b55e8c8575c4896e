// The page's side of the functions the game's browser platform calls (BrowserLoop.cpp,
// BrowserStorage.cpp); BrowserModule.js defines what they call.
mergeInto(LibraryManager.library, {
  toad_frame_done: function (milliseconds) {
    if (Module['toadFrameDone']) {
      Module['toadFrameDone'](milliseconds);
    }
  },
  toad_save_data_folder: function () {
    if (Module['toadSaveDataFolder']) {
      Module['toadSaveDataFolder']();
    }
  },
  toad_data_folder_save_fails: function () {
    return Module['toadStorageFails'] && Module['toadStorageFails']() ? 1 : 0;
  },
});
