#pragma once

#include <memory>
#include <string>

namespace toad {

// A shared library opened while the game runs rather than when it starts, for the media libraries
// a run may never need: each brings tens of libraries of its own, a cost every start would pay.
class SharedLibrary {
  public:
    // The library by its file name (its soname, as the system's loader finds it); null with
    // `error` set when it cannot be opened.
    static std::unique_ptr<SharedLibrary> open(const std::string& fileName, std::string& error);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Sets `function` to the library's function `name`; false with `error` set when it has none.
    template <class F> bool bind(F*& function, const char* name, std::string& error) const {
        function = reinterpret_cast<F*>(symbol(name, error));
        return function != nullptr;
    }

  private:
    SharedLibrary(void* handle, std::string fileName);
    void* symbol(const char* name, std::string& error) const;

    void* m_handle;
    std::string m_fileName;
};

} // namespace toad
