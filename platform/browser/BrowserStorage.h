#pragma once

namespace toad {

// In the browser the data folder lives in memory, copied from and to the browser's persistent
// storage (IndexedDB) by the page (BrowserModule.js). Called after every commit of the data folder
// has landed, when its files hold whole player actions: the page takes a copy of the whole folder
// at once and stores it in one transaction. Does nothing outside the browser, where files are on
// disk.
#ifdef __EMSCRIPTEN__
void saveDataFolderToBrowserStorage();
// True while the page's copies fail to be stored (quota, private mode, storage cleared); the page
// tries again meanwhile.
bool browserStorageFails();
#else
inline void saveDataFolderToBrowserStorage() {}
inline bool browserStorageFails() {
    return false;
}
#endif

} // namespace toad
