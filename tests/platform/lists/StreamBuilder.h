/*
 * Builds list-file streams for tests by appending to a single ByteWriter. Calls return the builder
 * itself, so a stream is written as one chain in the order its bytes appear. Nothing is checked:
 * ids, lengths and record order go out as given, so a test can make a malformed stream as easily
 * as a sound one. A complete stream starts with header(), finishes with end() and is then fetched
 * with bytes().
 */
#pragma once

#include "platform/lists/ByteWriter.h"
#include "platform/lists/RecordType.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace toad::testing {

// Writes list-file streams record by record, for cases no writer of ours produces.
class StreamBuilder {
  public:
    struct Member {
        std::string name;
        BinaryType type = BinaryType::String;
        // Read only when type is Primitive; for other types the value set here never reaches the
        // stream.
        PrimitiveType primitive = PrimitiveType::Int32;
    };

    StreamBuilder& header(std::int32_t root = 1) {
        tag(RecordType::SerializedStreamHeader);
        m_out.i32(root);
        m_out.i32(-1);
        m_out.i32(1);
        m_out.i32(0);
        return *this;
    }
    StreamBuilder& library(std::int32_t id, std::string_view name) {
        tag(RecordType::BinaryLibrary);
        m_out.i32(id);
        m_out.string(name);
        return *this;
    }
    StreamBuilder& string(std::int32_t id, std::string_view text) {
        tag(RecordType::BinaryObjectString);
        m_out.i32(id);
        m_out.string(text);
        return *this;
    }
    // An object array whose entries follow as value records.
    StreamBuilder& objectArray(std::int32_t id, std::int32_t length) {
        tag(RecordType::ArraySingleObject);
        m_out.i32(id);
        m_out.i32(length);
        return *this;
    }
    // A typed class record of the given library; its member values follow.
    StreamBuilder& typedClass(std::int32_t id, std::string_view name, std::initializer_list<Member> members,
                              std::int32_t library) {
        tag(RecordType::ClassWithMembersAndTypes);
        m_out.i32(id);
        m_out.string(name);
        m_out.i32(static_cast<std::int32_t>(members.size()));
        // The layout is column by column, hence three passes in the same member order. A Primitive
        // member and a String member give two names, two type bytes and one primitive byte.
        for (const Member& member : members) {
            m_out.string(member.name);
        }
        for (const Member& member : members) {
            m_out.u8(static_cast<std::uint8_t>(member.type));
        }
        for (const Member& member : members) {
            if (member.type == BinaryType::Primitive) {
                m_out.u8(static_cast<std::uint8_t>(member.primitive));
            }
        }
        m_out.i32(library);
        return *this;
    }
    // Carries no names or types: metadataId points to an earlier class record whose layout also
    // describes the values that follow here.
    StreamBuilder& classWithId(std::int32_t id, std::int32_t metadataId) {
        tag(RecordType::ClassWithId);
        m_out.i32(id);
        m_out.i32(metadataId);
        return *this;
    }
    StreamBuilder& reference(std::int32_t id) {
        tag(RecordType::MemberReference);
        m_out.i32(id);
        return *this;
    }
    StreamBuilder& null() { return tag(RecordType::ObjectNull); }
    StreamBuilder& nulls(std::int32_t count) {
        // The short form holds the count in one byte, so 255 still fits and 256 is the first to
        // need four.
        if (count < 256) {
            tag(RecordType::ObjectNullMultiple256);
            m_out.u8(static_cast<std::uint8_t>(count));
        } else {
            tag(RecordType::ObjectNullMultiple);
            m_out.i32(count);
        }
        return *this;
    }
    // Writes a bare value without a record tag, as primitive class members are stored.
    StreamBuilder& int32(std::int32_t value) {
        m_out.i32(value);
        return *this;
    }
    StreamBuilder& byte(std::uint8_t value) {
        m_out.u8(value);
        return *this;
    }
    StreamBuilder& end() { return tag(RecordType::MessageEnd); }

    // Does not add the end record, so leaving out end() gives a cut stream.
    std::string bytes() { return m_out.take(); }

  private:
    StreamBuilder& tag(RecordType type) {
        m_out.u8(static_cast<std::uint8_t>(type));
        return *this;
    }

    ByteWriter m_out;
};

} // namespace toad::testing
