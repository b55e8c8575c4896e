#pragma once

#include "platform/core/Component.h"

#include <string>

namespace toad {

// Opens a web address from a control of the scene data (the studio's page, a store page) in the
// system's web browser. Only http:// and https:// addresses go out.
class Url : public Component {
  public:
    void openUrl(std::string address);
};

} // namespace toad
