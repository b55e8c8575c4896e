/*
 * Decodes the fields of library, class and array records from one shared cursor, so each call has
 * to start exactly where its fields do and reads them in file order. Library ids already read are
 * kept in a set, against which a class, member type or array element that names a library is
 * checked. Bad input goes to refuse() with the offset `at`, and the code after each check counts
 * on that call not returning.
 */
#include "platform/lists/RecordFields.h"

#include "platform/lists/ListFault.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

namespace toad {

Library RecordFields::library(std::size_t at) {
    const std::int32_t id = m_in.i32();
    std::string name = m_in.string();
    // insert() reports false for an id already in the set, so one call both notes the id and finds
    // a repeat.
    if (!m_libraryIds.insert(id).second) {
        refuse(at, "library id ", id, " used twice");
    }
    return Library{id, std::move(name)};
}

void RecordFields::skipLibrary(std::size_t at) {
    const std::int32_t id = m_in.i32();
    // The name is read only to move the cursor past it, to where the next record starts.
    m_in.stringView();
    if (!m_libraryIds.insert(id).second) {
        refuse(at, "library id ", id, " used twice");
    }
}

std::int32_t RecordFields::libraryId(std::size_t at) {
    const std::int32_t id = m_in.i32();
    // Nearly every use names the library the last one named.
    if (id == m_lastLibrary) {
        // m_lastLibrary takes an id only after the set lookup below, and ids are not removed from
        // the set, so a match needs no second lookup. While it is empty it equals no id, and the
        // first use goes on to the lookup.
        return id;
    }
    if (!m_libraryIds.contains(id)) {
        refuse(at, "library ", id, " is not in the file before its use");
    }
    m_lastLibrary = id;
    return id;
}

ClassLayout RecordFields::classLayout(RecordType type, std::size_t at) {
    ClassLayout layout;
    layout.name = m_in.string();
    const std::int32_t count = m_in.i32();
    // The count comes straight from the file and is checked before it sizes an allocation: cast to
    // std::size_t, -1 would become the largest size there is.
    m_in.requireRoomFor(count, 1, "member count");
    layout.memberNames.reserve(std::size_t(count));
    for (std::int32_t i = 0; i < count; ++i) {
        layout.memberNames.push_back(m_in.string());
    }
    refuseDuplicateMembers(layout, at);
    layout.typed =
        type == RecordType::SystemClassWithMembersAndTypes || type == RecordType::ClassWithMembersAndTypes;
    if (layout.typed) {
        layout.memberTypes = memberTypes(std::size_t(count), at);
    }
    // Only these two record types end with a library id. Reading one for a system class would eat
    // into whatever follows the record.
    if (type == RecordType::ClassWithMembers || type == RecordType::ClassWithMembersAndTypes) {
        layout.library = libraryId(at);
    }
    return layout;
}

// Sorting puts equal names side by side, so one pass over neighbours finds a repeat: b, a, b sorts
// to a, b, b, and the last two match.
void RecordFields::refuseDuplicateMembers(const ClassLayout& layout, std::size_t at) {
    // Sorted views: a class has a few members, and a set would allocate for each. Up to kFew of
    // them sort on the stack.
    constexpr std::size_t kFew = 32;
    std::array<std::string_view, kFew> few;
    std::vector<std::string_view> many;
    const std::size_t count = layout.memberNames.size();
    if (count > kFew) {
        many.resize(count);
    }
    // The span covers just the names in use. With 3 members it is the first 3 of the 32 slots; the
    // other 29 hold empty views, which would match each other as duplicates.
    const std::span<std::string_view> names = count > kFew ? std::span(many) : std::span(few).first(count);
    std::copy(layout.memberNames.begin(), layout.memberNames.end(), names.begin());
    std::sort(names.begin(), names.end());
    const auto twice = std::adjacent_find(names.begin(), names.end());
    if (twice != names.end()) {
        refuse(at, "member '" + std::string(*twice) + "' appears twice in class '" + layout.name + "'");
    }
}

std::vector<MemberType> RecordFields::memberTypes(std::size_t count, std::size_t at) {
    // All the kinds come first, and then the additional information of those that have any.
    std::vector<MemberType> types(count);
    for (MemberType& type : types) {
        type.type = binaryType(at);
    }
    // This needs a pass of its own. Members of kinds Primitive, String and Class are stored as
    // three kind bytes, then the primitive type, then the class name and library id; String adds
    // nothing.
    for (MemberType& type : types) {
        readTypeInfo(type.type, at, &type);
    }
    return types;
}

BinaryType RecordFields::binaryType(std::size_t at) {
    const std::uint8_t tag = m_in.u8();
    // The raw byte is checked before the cast, so no kind above PrimitiveArray gets into a layout
    // or an array.
    if (tag > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
        refuse(at, "unknown member type ", tag);
    }
    return static_cast<BinaryType>(tag);
}

// With a null `type` the fields are still read and checked, then dropped, so the cursor ends in
// the same place either way.
void RecordFields::readTypeInfo(BinaryType kind, std::size_t at, MemberType* type) {
    switch (kind) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray: {
        const PrimitiveType primitive = primitiveType(m_in, at);
        if (type != nullptr) {
            type->primitive = primitive;
        }
        return;
    }
    case BinaryType::SystemClass:
    case BinaryType::Class: {
        const std::string_view className = m_in.stringView();
        // Only a Class kind has a library id after its name; for a system class nothing is read
        // and the library is 0.
        const std::int32_t library = kind == BinaryType::Class ? libraryId(at) : 0;
        if (type != nullptr) {
            type->className = className;
            type->library = library;
        }
        return;
    }
    default:
        return;
    }
}

PrimitiveType RecordFields::primitiveType(ByteReader& in, std::size_t at) {
    const std::uint8_t tag = in.u8();
    if (!isValuePrimitive(tag)) {
        refuse(at, "unknown primitive type ", tag);
    }
    return static_cast<PrimitiveType>(tag);
}

std::int32_t RecordFields::length(std::size_t at) {
    const std::int32_t length = m_in.i32();
    // Zero passes: an empty array is valid.
    if (length < 0) {
        refuse(at, "negative array length ", length);
    }
    return length;
}

ArrayObject RecordFields::binaryArray(std::size_t at) {
    ArrayObject array;
    array.form = ArrayForm::Binary;
    readBinaryArray(at, array, &array.element);
    return array;
}

// Reads the array type, rank, length, lower bound if there is one, element kind and its
// information, in that order. The element kind is stored in `array` even when `element` is null,
// since arrayHeader() looks at it afterwards.
void RecordFields::readBinaryArray(std::size_t at, ArrayObject& array, MemberType* element) {
    const std::uint8_t arrayType = m_in.u8();
    if (arrayType > static_cast<std::uint8_t>(BinaryArrayType::RectangularOffset)) {
        refuse(at, "unknown array type ", arrayType);
    }
    const std::int32_t rank = m_in.i32();
    // With the rank held to 1, a single length and at most one lower bound follow, which is all
    // that is read below.
    if (rank != 1) {
        refuse(at, "array of rank ", rank, " is not a single-dimension array");
    }
    array.arrayType = static_cast<BinaryArrayType>(arrayType);
    array.length = length(at);
    // For the other array types the next byte is already the element kind, so a lower bound must
    // not be read.
    if (array.arrayType == BinaryArrayType::SingleOffset ||
        array.arrayType == BinaryArrayType::JaggedOffset ||
        array.arrayType == BinaryArrayType::RectangularOffset) {
        array.lowerBound = m_in.i32();
    }
    array.element.type = binaryType(at);
    readTypeInfo(array.element.type, at, element);
}

RecordFields::ArrayHeader RecordFields::arrayHeader(RecordType type, std::size_t at) {
    if (type != RecordType::BinaryArray) {
        const ArrayObject array = singleArray(type, at);
        return {array.length, array.holdsPrimitives()};
    }
    ArrayObject array;
    readBinaryArray(at, array, nullptr);
    return {array.length, array.element.type == BinaryType::Primitive};
}

// Any type other than the primitive and string arrays is taken for an object array, so the caller
// must pass one of the three single array types.
ArrayObject RecordFields::singleArray(RecordType type, std::size_t at) {
    ArrayObject array;
    array.length = length(at);
    if (type == RecordType::ArraySinglePrimitive) {
        array.form = ArrayForm::SinglePrimitive;
        array.element = MemberType{BinaryType::Primitive, primitiveType(m_in, at), {}, 0};
    } else if (type == RecordType::ArraySingleString) {
        array.form = ArrayForm::SingleString;
        array.element.type = BinaryType::String;
    } else {
        array.form = ArrayForm::SingleObject;
    }
    return array;
}

// If `bareTypes` holds 5 entries and the layout has an Int32 and a string member, the plan gets 2
// members starting at 5, the list grows by the Int32 type and a 0, and both flags end false. A
// layout without members keeps both flags true.
LayoutPlan RecordFields::plan(const ClassLayout& layout, std::vector<std::uint8_t>& bareTypes) {
    LayoutPlan plan{static_cast<std::uint32_t>(layout.memberNames.size()),
                    static_cast<std::uint32_t>(bareTypes.size()), true, true};
    for (std::size_t i = 0; i < layout.memberNames.size(); ++i) {
        // `typed` is tested first because classLayout() leaves memberTypes unfilled for an untyped
        // layout, and indexing it would run past its end.
        const bool bare = layout.typed && layout.memberTypes[i].type == BinaryType::Primitive;
        const PrimitiveType type = bare ? layout.memberTypes[i].primitive : PrimitiveType{};
        bareTypes.push_back(static_cast<std::uint8_t>(type));
        plan.allBare = plan.allBare && bare;
        plan.intsAndBooleans =
            plan.intsAndBooleans && (type == PrimitiveType::Int32 || type == PrimitiveType::Boolean);
    }
    return plan;
}

} // namespace toad
