#pragma once

#include "platform/core/Reflection.h"

#include <string>

namespace toad {

// One entry of an item row's picture table: the picture shown for items whose img_name is `name`.
struct namedImg {
    std::string name;
    Picture img;
};

} // namespace toad
