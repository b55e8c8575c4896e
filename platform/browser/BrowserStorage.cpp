#ifdef __EMSCRIPTEN__

#include "platform/browser/BrowserStorage.h"

// The page copies the data folder to IndexedDB (BrowserLibrary.js).
extern "C" void toad_save_data_folder();

namespace toad {

void saveDataFolderToBrowserStorage() {
    toad_save_data_folder();
}

} // namespace toad

#endif
