/*
 * Sorts a class name into a Shape, first by exact match, then by the element class of a generic
 * list.
 */
#include "delivery/ListFileMapping.h"

namespace toad::list_file {

Shape shapeOf(std::string_view className) {
    if (className == kItemClass) {
        return Shape::Item;
    }
    if (className == kTaskClass) {
        return Shape::Task;
    }
    if (className == kStatusClass) {
        return Shape::Status;
    }
    if (className == kTypeClass) {
        return Shape::Type;
    }
    const std::optional<std::string_view> element = containerElement(className);
    // An empty `element` equals neither class name, so a name that is no list ends as Other.
    if (element == kItemClass) {
        return Shape::ItemList;
    }
    return element == kTaskClass ? Shape::TaskDataList : Shape::Other;
}

} // namespace toad::list_file
