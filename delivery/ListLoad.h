#pragma once

#include <string>

namespace toad {

enum class ListLoadStatus {
    NoFile,     // no list saved under the name: the caller's defaults apply
    Refused,    // the file's bytes do not decode, or it holds the other kind of list; logged
    Unreadable, // the file is there but cannot be read now (an I/O error, no permission); logged.
                // It is not damaged: it stays where it is and nothing is written over it
    Loaded,
};

// The outcome of loading a list file. On a refusal or an unreadable file the error names the file
// and the fault and has already gone to the log at error level; the file is left as it was, and the
// caller stops its step.
template <class List> struct ListLoad {
    ListLoadStatus status = ListLoadStatus::NoFile;
    List list{};
    std::string error;

    bool loaded() const { return status == ListLoadStatus::Loaded; }
};

} // namespace toad
