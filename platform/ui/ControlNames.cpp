/*
 * Counts the buttons and scrollbars of a scene by object name and turns each name met more than
 * once into a line of text for the caller to report.
 */
#include "platform/ui/ControlNames.h"

#include "platform/core/Scene.h"
#include "platform/log/Printable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Scrollbar.h"

#include <map>

namespace toad {

std::vector<std::string> ControlNames::shared(const Scene& scene) {
    // Both kinds share one count, so a button and a bar of the same name make 2. The map's order
    // sorts the lines by name.
    std::map<std::string, int> controls;
    for (const Button* button : scene.componentsOf<Button>(true)) {
        ++controls[button->object().name()];
    }
    for (const Scrollbar* bar : scene.componentsOf<Scrollbar>(true)) {
        ++controls[bar->object().name()];
    }
    std::vector<std::string> lines;
    for (const auto& [name, count] : controls) {
        if (count > 1) {
            lines.push_back(std::to_string(count) + " controls are named '" + printable(name) +
                            "'; a press by that name finds the shown one");
        }
    }
    return lines;
}

} // namespace toad
