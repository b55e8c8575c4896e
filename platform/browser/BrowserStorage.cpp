#ifdef __EMSCRIPTEN__

#include "platform/browser/BrowserStorage.h"

// The page copies the data folder to IndexedDB (BrowserLibrary.js).
extern "C" void toad_save_data_folder();
extern "C" int toad_data_folder_save_fails();

namespace toad {

void saveDataFolderToBrowserStorage() {
    toad_save_data_folder();
}

bool browserStorageFails() {
    return toad_data_folder_save_fails() != 0;
}

} // namespace toad

#endif
