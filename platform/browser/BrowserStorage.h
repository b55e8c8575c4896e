#pragma once

namespace toad {

// In the browser the data folder lives in memory, copied from and to the browser's persistent
// storage (IndexedDB) by the page. Called after every write to the data folder that must
// survive a reload (the stored settings, the list files): the page starts a copy, or, when one is
// under way, another right after it. Does nothing outside the browser, where files are on disk.
#ifdef __EMSCRIPTEN__
void saveDataFolderToBrowserStorage();
#else
inline void saveDataFolderToBrowserStorage() {}
#endif

} // namespace toad
