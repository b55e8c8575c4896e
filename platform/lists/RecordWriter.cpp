/*
 * Builds the file in one output buffer, in the order of the calls: header() first, then the
 * records, then finish(), which adds the end record and hands over the bytes. A library's record
 * has to precede the first record that names it, so class and array records send out the libraries
 * they need before their own tag. A map leads from the library ids of the graph to the numbers
 * given out in the file, and later fields look them up there.
 */
#include "platform/lists/RecordWriter.h"

#include "platform/lists/Utf8.h"

#include <algorithm>

namespace toad {

// There is one owner entry per layout, 0 until fullClassRecord() stores the id of the object whose
// record carries that layout.
RecordWriter::RecordWriter(std::span<const Library> libraries, std::size_t layouts, std::size_t expectedBytes)
    : m_libraries(libraries), m_layoutOwners(layouts, 0) {
    m_out.reserve(expectedBytes);
}

void RecordWriter::header() {
    m_out.u8(tagOf(RecordType::SerializedStreamHeader));
    m_out.i32(1); // root id
    m_out.i32(-1);
    m_out.i32(1);
    m_out.i32(0);
}

// The first object of a class: its record carries the whole layout.
void RecordWriter::fullClassRecord(std::int32_t id, std::uint32_t layoutIndex, const ClassLayout& layout) {
    m_layoutOwners[layoutIndex] = id;
    // All libraries go out here, before the tag, because a library record in the middle of this
    // one would break up its fields. The lookups with at() further down rely on it too.
    if (layout.library) {
        library(*layout.library);
    }
    for (const MemberType& type : layout.memberTypes) {
        if (type.type == BinaryType::Class) {
            library(type.library);
        }
    }
    // A layout without a library is a system class, and its record has no library id at the end.
    const bool system = !layout.library;
    if (layout.typed) {
        m_out.u8(tagOf(system ? RecordType::SystemClassWithMembersAndTypes
                              : RecordType::ClassWithMembersAndTypes));
    } else {
        m_out.u8(tagOf(system ? RecordType::SystemClassWithMembers : RecordType::ClassWithMembers));
    }
    m_out.i32(id);
    m_out.string(layout.name);
    m_out.i32(static_cast<std::int32_t>(layout.memberNames.size()));
    for (const std::string& name : layout.memberNames) {
        m_out.string(name);
    }
    if (layout.typed) {
        // All the kinds go out before any of their information, the order in which
        // RecordFields::memberTypes() reads them back.
        for (const MemberType& type : layout.memberTypes) {
            m_out.u8(static_cast<std::uint8_t>(type.type));
        }
        for (const MemberType& type : layout.memberTypes) {
            typeInfo(type);
        }
    }
    if (layout.library) {
        // This is the number from the file, not the id from the graph.
        m_out.i32(m_libraryIds.at(*layout.library));
    }
}

// Writes the record only up to its element type or length; the elements are left to the caller.
void RecordWriter::arrayRecord(std::int32_t id, const ArrayObject& array) {
    switch (array.form) {
    case ArrayForm::Binary:
        if (array.element.type == BinaryType::Class) {
            library(array.element.library);
        }
        m_out.u8(tagOf(RecordType::BinaryArray));
        m_out.i32(id);
        m_out.u8(static_cast<std::uint8_t>(array.arrayType));
        m_out.i32(1); // rank
        m_out.i32(array.length);
        // The same three array types for which RecordFields::readBinaryArray() expects a lower
        // bound; the two lists must agree, or the reader loses its place.
        if (array.arrayType == BinaryArrayType::SingleOffset ||
            array.arrayType == BinaryArrayType::JaggedOffset ||
            array.arrayType == BinaryArrayType::RectangularOffset) {
            m_out.i32(array.lowerBound);
        }
        m_out.u8(static_cast<std::uint8_t>(array.element.type));
        typeInfo(array.element);
        return;
    case ArrayForm::SinglePrimitive:
        m_out.u8(tagOf(RecordType::ArraySinglePrimitive));
        m_out.i32(id);
        m_out.i32(array.length);
        m_out.u8(static_cast<std::uint8_t>(array.element.primitive));
        return;
    case ArrayForm::SingleObject:
    case ArrayForm::SingleString:
        m_out.u8(tagOf(array.form == ArrayForm::SingleObject ? RecordType::ArraySingleObject
                                                             : RecordType::ArraySingleString));
        m_out.i32(id);
        m_out.i32(array.length);
        return;
    }
}

// For a Class kind, library() must have run for type.library beforehand, since at() throws for an
// id that is not in the map.
void RecordWriter::typeInfo(const MemberType& type) {
    switch (type.type) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray:
        m_out.u8(static_cast<std::uint8_t>(type.primitive));
        return;
    case BinaryType::SystemClass:
        m_out.string(type.className);
        return;
    case BinaryType::Class:
        m_out.string(type.className);
        m_out.i32(m_libraryIds.at(type.library));
        return;
    default:
        return;
    }
}

// The first time a library is named, its record goes out, numbered in turn with the objects.
void RecordWriter::library(std::int32_t id) {
    // Nearly every record names the library the last one named.
    if (id == m_lastLibrary || m_libraryIds.contains(id)) {
        m_lastLibrary = id;
        return;
    }
    const auto named = std::find_if(m_libraries.begin(), m_libraries.end(),
                                    [&](const Library& library) { return library.id == id; });
    // Objects and libraries share one counter: if it stands at 7, the library becomes 7 and the
    // next number handed out is 8.
    const std::int32_t number = m_nextId++;
    m_libraryIds.emplace(id, number);
    m_out.u8(tagOf(RecordType::BinaryLibrary));
    m_out.i32(number);
    m_out.string(named != m_libraries.end() ? std::string_view(named->name) : std::string_view());
}

// Picks the record by count: one null has its own record, 2 to 255 fit a count of one byte, and
// from 256 on, which would wrap to 0 in a byte, the count takes an int32.
void RecordWriter::nulls(std::int32_t count) {
    if (count == 1) {
        null();
    } else if (count < 256) {
        m_out.u8(tagOf(RecordType::ObjectNullMultiple256));
        m_out.u8(static_cast<std::uint8_t>(count));
    } else {
        m_out.u8(tagOf(RecordType::ObjectNullMultiple));
        m_out.i32(count);
    }
}

// Writes a value without a tag, from the low bits of `bits`: an Int16 takes 2 bytes, a Double 8.
// Types of width 0 other than Char don't belong here; a decimal goes through decimal().
void RecordWriter::bare(PrimitiveType type, std::uint64_t bits) {
    switch (type) {
    case PrimitiveType::Int32:
        int32(static_cast<std::int32_t>(bits));
        return;
    case PrimitiveType::Boolean:
        boolean(bits != 0);
        return;
    // A Char goes out as its UTF-8 bytes with no length in front: 0x41 is one byte, 0xE9 becomes
    // the two bytes C3 A9.
    case PrimitiveType::Char: {
        std::string encoded;
        appendUtf8(encoded, static_cast<std::uint32_t>(bits));
        for (const char byte : encoded) {
            m_out.u8(static_cast<std::uint8_t>(byte));
        }
        return;
    }
    default:
        m_out.fixed(bits, fixedWidthOf(type));
        return;
    }
}

void RecordWriter::decimal(std::string_view text) {
    m_out.string(text);
}

// Writes just the tag and the type; the value has to follow directly.
void RecordWriter::primitiveRecord(PrimitiveType type) {
    m_out.u8(tagOf(RecordType::MemberPrimitiveTyped));
    m_out.u8(static_cast<std::uint8_t>(type));
}

// Call this last, as the end record closes the file and the buffer is given away.
std::string RecordWriter::finish() {
    m_out.u8(tagOf(RecordType::MessageEnd));
    return m_out.take();
}

} // namespace toad
