/*
 * Answers questions about single tag bytes and primitive types by plain lookup, without any state:
 * what a record is called, whether a byte is a primitive type a value may have, and how many bytes
 * such a value takes.
 */
#include "platform/lists/RecordType.h"

namespace toad {

// Takes the raw byte, so that an unknown tag can be asked about too: it matches no case, leaves
// the switch and gets the name at the end.
std::string_view recordTypeName(std::uint8_t tag) {
    switch (static_cast<RecordType>(tag)) {
    case RecordType::SerializedStreamHeader:
        return "stream header";
    case RecordType::ClassWithId:
        return "class record reusing a layout";
    case RecordType::SystemClassWithMembers:
        return "system class record";
    case RecordType::ClassWithMembers:
        return "class record";
    case RecordType::SystemClassWithMembersAndTypes:
        return "typed system class record";
    case RecordType::ClassWithMembersAndTypes:
        return "typed class record";
    case RecordType::BinaryObjectString:
        return "string record";
    case RecordType::BinaryArray:
        return "array record";
    case RecordType::MemberPrimitiveTyped:
        return "primitive value record";
    case RecordType::MemberReference:
        return "reference record";
    case RecordType::ObjectNull:
        return "null record";
    case RecordType::MessageEnd:
        return "end record";
    case RecordType::BinaryLibrary:
        return "library record";
    case RecordType::ObjectNullMultiple256:
    case RecordType::ObjectNullMultiple:
        return "multiple-null record";
    case RecordType::ArraySinglePrimitive:
        return "primitive array record";
    case RecordType::ArraySingleObject:
        return "object array record";
    case RecordType::ArraySingleString:
        return "string array record";
    case RecordType::MethodCall:
        return "method call record";
    case RecordType::MethodReturn:
        return "method return record";
    }
    return "unknown record";
}

// Accepts 1 to 16 except 4, so 0, 4 and 17 upwards fail. RecordFields::primitiveType() casts a
// byte only after this test.
bool isValuePrimitive(std::uint8_t tag) {
    return tag >= 1 && tag <= 16 && tag != 4;
}

// A result of 0 means that the type has no fixed width, not that it takes no room; a caller has to
// handle such types separately.
std::size_t fixedWidthOf(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
        return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
        return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
        return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
        return 8;
    // RecordWriter writes a Char as UTF-8, whose length depends on the character, and a Decimal as
    // text.
    case PrimitiveType::Char:
    case PrimitiveType::Decimal:
    case PrimitiveType::Null:
    case PrimitiveType::String:
        return 0;
    }
    return 0;
}

} // namespace toad
