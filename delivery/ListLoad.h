#pragma once

#include <string>

namespace toad {

enum class ListLoadStatus {
    NoFile,  // no list saved under the name: the caller's defaults apply
    Refused, // the file could not be read or decoded, or holds the other kind of list; logged
    Loaded,
};

// The outcome of loading a list file. On a refusal the error names the file and the fault and has
// already gone to the log at error level; the file is left as it was, and the caller stops its step.
template <class List> struct ListLoad {
    ListLoadStatus status = ListLoadStatus::NoFile;
    List list{};
    std::string error;

    bool loaded() const { return status == ListLoadStatus::Loaded; }
};

} // namespace toad
