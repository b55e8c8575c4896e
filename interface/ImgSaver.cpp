#include "interface/ImgSaver.h"

namespace toad {

TOAD_COMPONENT(ImgSaver) {}

} // namespace toad
