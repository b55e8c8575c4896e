#pragma once

#include <string>
#include <utility>

namespace toad {

// One message of the popup: its title and its body text.
struct PopupData {
    std::string title;
    std::string description;

    PopupData() = default;
    PopupData(std::string ntitle, std::string ndescription)
        : title(std::move(ntitle)), description(std::move(ndescription)) {}
};

} // namespace toad
