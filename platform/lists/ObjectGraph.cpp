/*
 * Fills the pools of an object graph and looks things up in them. An add appends to a pool and
 * returns the new place as an index or a value that holds one, which stays right when the pool
 * grows. Class objects and arrays are spans of a shared pool: their members or entries go in
 * first, and the object records where they start.
 */
#include "platform/lists/ObjectGraph.h"

namespace toad {

std::optional<std::size_t> ClassLayout::memberIndex(std::string_view memberName) const {
    // Of members with equal names the first is found.
    for (std::size_t i = 0; i < memberNames.size(); ++i) {
        if (memberNames[i] == memberName) {
            return i;
        }
    }
    return std::nullopt;
}

bool ArrayObject::holdsPrimitives() const {
    // The element type counts in the Binary form alone; SinglePrimitive settles it by itself.
    return form == ArrayForm::SinglePrimitive ||
           (form == ArrayForm::Binary && element.type == BinaryType::Primitive);
}

std::int32_t ObjectGraph::addLibrary(std::string name) {
    const auto id = static_cast<std::int32_t>(m_libraries.size()) + 1;
    m_libraries.push_back(Library{id, std::move(name)});
    return id;
}

std::uint32_t ObjectGraph::addLayout(ClassLayout layout) {
    m_layouts.push_back(std::move(layout));
    return static_cast<std::uint32_t>(m_layouts.size() - 1);
}

std::uint32_t ObjectGraph::addDecimal(std::string text) {
    m_decimals.push_back(std::move(text));
    return static_cast<std::uint32_t>(m_decimals.size() - 1);
}

std::uint32_t ObjectGraph::addClass(std::uint32_t layout, std::span<const GraphValue> members, bool inPlace) {
    // Taken before the append, while the pool's size is still the new start: with 10 members held,
    // three more get firstMember 10 and fill 10 to 12.
    const ClassObject cls{layout, static_cast<std::uint32_t>(m_members.size()),
                          static_cast<std::uint32_t>(members.size())};
    m_members.append(members);
    GraphObject object;
    object.inPlace = inPlace;
    object.body = cls;
    return addObject(object);
}

GraphValue ObjectGraph::addString(std::string_view text) {
    // The slot points at the graph's own copy, so the caller's text may go away afterwards.
    return addStringText({holdText(text).data(), static_cast<std::uint32_t>(text.size())});
}

std::size_t ObjectGraph::textBytes() const {
    std::size_t bytes = 0;
    // A string shared by several members is one slot and counts once.
    for (const StringText& string : m_strings.view()) {
        bytes += string.length;
    }
    return bytes;
}

std::uint32_t ObjectGraph::addArray(ArrayObject array, std::span<const ArrayObject::Entry> entries,
                                    bool inPlace) {
    // Must come before the array is moved into its pool: it overwrites the caller's firstEntry and
    // entryCount.
    setEntries(array, entries);
    return emplaceObject(0, 0, inPlace, storeArray(std::move(array)));
}

ArrayHandle ObjectGraph::storeArray(ArrayObject array) {
    m_arrays.push_back(std::move(array));
    return ArrayHandle{static_cast<std::uint32_t>(m_arrays.size() - 1)};
}

const ArrayObject* ObjectGraph::arrayOf(const GraphObject& object) const {
    const auto* handle = std::get_if<ArrayHandle>(&object.body);
    // Good until the next storeArray(), which may move the arrays.
    return handle != nullptr ? &m_arrays[handle->index] : nullptr;
}

ArrayObject* ObjectGraph::arrayOf(const GraphObject& object) {
    const auto* handle = std::get_if<ArrayHandle>(&object.body);
    return handle != nullptr ? &m_arrays[handle->index] : nullptr;
}

void ObjectGraph::reserve(const GraphCapacity& capacity) {
    m_objects.reserve(capacity.objects);
    m_strings.reserve(capacity.strings);
    m_members.reserve(capacity.members);
    m_arrays.reserve(capacity.arrays);
    m_entries.reserve(capacity.entries);
}

const Library* ObjectGraph::findLibrary(std::int32_t id) const {
    for (const Library& library : m_libraries) {
        if (library.id == id) {
            return &library;
        }
    }
    return nullptr;
}

} // namespace toad
