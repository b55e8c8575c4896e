#pragma once

#include "platform/core/Component.h"

namespace toad {

// Marks a picture the scene data keeps for later; it has no behaviour of its own.
class ImgSaver : public Component {};

} // namespace toad
