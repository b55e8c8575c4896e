/*
 * Opens shared libraries through the system's dynamic loader and looks up their functions. Only
 * open() creates a SharedLibrary, so its handle is never null.
 */
#include "platform/core/SharedLibrary.h"

#include <dlfcn.h>

#include <utility>

namespace toad {

std::unique_ptr<SharedLibrary> SharedLibrary::open(const std::string& fileName, std::string& error) {
    // RTLD_NOW makes an unresolved function fail here rather than at its first call.
    void* handle = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        error = "cannot load " + fileName + ": " + (why != nullptr ? why : "unknown fault");
        return nullptr;
    }
    return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle, fileName));
}

SharedLibrary::SharedLibrary(void* handle, std::string fileName)
    : m_handle(handle), m_fileName(std::move(fileName)) {}

SharedLibrary::~SharedLibrary() {
    // Functions bound from this library must not be called afterwards.
    dlclose(m_handle);
}

void* SharedLibrary::symbol(const char* name, std::string& error) const {
    dlerror();
    void* found = dlsym(m_handle, name);
    if (found == nullptr) {
        error = m_fileName + " has no " + name;
    }
    return found;
}

} // namespace toad
