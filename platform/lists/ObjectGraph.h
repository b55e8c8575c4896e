#pragma once

#include "platform/lists/Pool.h"
#include "platform/lists/RecordType.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace toad {

// A member's or array element's value: null, a primitive, a string or an object of the graph.
//
// Strings are values rather than objects: they hold no values of their own, and they are most of
// what a list file holds, so they take a slot in the graph's string pool and nothing else. A
// string shared by several members is one slot, which the writer writes once and refers to after.
struct GraphValue {
    enum class Kind : std::uint8_t { Null, Primitive, String, Object };

    Kind kind = Kind::Null;
    PrimitiveType primitive = PrimitiveType::Null;
    // Object: index into ObjectGraph::objects(). String: its slot in the string pool (see
    // ObjectGraph::text). Primitive Decimal: index into ObjectGraph::decimals().
    std::uint32_t index = 0;
    // Primitive values: the little-endian bits zero-extended; Char: its code point.
    std::uint64_t bits = 0;

    static GraphValue null() { return {}; }
    static GraphValue object(std::uint32_t index) { return {Kind::Object, PrimitiveType::Null, index, 0}; }
    static GraphValue string(std::uint32_t slot) { return {Kind::String, PrimitiveType::Null, slot, 0}; }
    static GraphValue of(PrimitiveType type, std::uint64_t bits) { return {Kind::Primitive, type, 0, bits}; }
    static GraphValue int32(std::int32_t value) {
        return of(PrimitiveType::Int32, static_cast<std::uint32_t>(value));
    }
    static GraphValue boolean(bool value) { return of(PrimitiveType::Boolean, value ? 1 : 0); }

    bool isNull() const { return kind == Kind::Null; }
    bool isObject() const { return kind == Kind::Object; }
    bool isString() const { return kind == Kind::String; }
    std::optional<std::int32_t> asInt32() const {
        if (kind != Kind::Primitive || primitive != PrimitiveType::Int32) {
            return std::nullopt;
        }
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
    }
    std::optional<bool> asBoolean() const {
        if (kind != Kind::Primitive || primitive != PrimitiveType::Boolean) {
            return std::nullopt;
        }
        return bits != 0;
    }
};

// How a class member or the elements of an array are typed.
struct MemberType {
    BinaryType type = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Null; // Primitive and PrimitiveArray
    std::string className;                         // SystemClass and Class
    std::int32_t library = 0;                      // Class
};

// The shape shared by every object of one class record: its name, library and members.
struct ClassLayout {
    std::string name;
    std::optional<std::int32_t> library; // empty for the system library
    std::vector<std::string> memberNames;
    // Whether the class record carries member types; then there is one per member, and primitive
    // members are written bare. Untyped records write every member as a record of its own.
    bool typed = true;
    std::vector<MemberType> memberTypes;

    std::optional<std::size_t> memberIndex(std::string_view memberName) const;
};

struct Library {
    std::int32_t id = 0;
    std::string name;
};

// Member values, array entries and string text live in pools of the graph (see ObjectGraph::members,
// ::entries and ::text), so that reading a file allocates per file rather than per object.
struct ClassObject {
    std::uint32_t layout = 0;
    std::uint32_t firstMember = 0; // in the graph's member pool, in the layout's member order
    std::uint32_t memberCount = 0;
};

// Where a string's text is: in text the graph keeps, or in text it borrows (see
// GraphReader::readBorrowing).
struct StringText {
    const char* data = nullptr;
    std::uint32_t length = 0;
};

// Which of the format's single-dimension array records an array is written as.
enum class ArrayForm : std::uint8_t { Binary, SingleObject, SinglePrimitive, SingleString };

struct ArrayObject {
    struct Entry {
        std::int32_t index = 0;
        GraphValue value;
    };

    ArrayForm form = ArrayForm::Binary;
    BinaryArrayType arrayType = BinaryArrayType::Single; // Binary form
    std::int32_t lowerBound = 0;                         // offset array types
    MemberType element;
    std::int32_t length = 0;
    // The entries that are not null, by ascending index, kept in the graph's entry pool (see
    // ObjectGraph::entries): every index not listed holds null.
    std::uint32_t firstEntry = 0;
    std::uint32_t entryCount = 0;

    bool holdsPrimitives() const;
};

// An array's place in the graph's array pool (see ObjectGraph::arrayOf).
struct ArrayHandle {
    std::uint32_t index = 0;
};

struct GraphObject {
    std::int32_t id = 0;      // as in the file; the writer numbers objects afresh
    std::uint32_t offset = 0; // of its record in the file it was read from
    bool inPlace = false;     // written where it is used (value types) rather than referenced
    std::variant<ClassObject, ArrayHandle> body;

    const ClassObject* asClass() const { return std::get_if<ClassObject>(&body); }
    bool isArray() const { return std::holds_alternative<ArrayHandle>(body); }
};

// Room for a graph of this size, so that building or reading one grows no pool.
struct GraphCapacity {
    std::size_t objects = 0;
    std::size_t strings = 0;
    std::size_t members = 0;
    std::size_t arrays = 0;
    std::size_t entries = 0;
};

// An object graph as a list file holds it: libraries, class layouts, objects, strings and the root.
class ObjectGraph {
  public:
    // Strings point into the text the graph keeps, which stays where it is as the graph moves; a
    // copy would point into the original's.
    ObjectGraph() = default;
    ObjectGraph(const ObjectGraph&) = delete;
    ObjectGraph(ObjectGraph&&) = default;
    ObjectGraph& operator=(ObjectGraph&&) = default;
    std::int32_t addLibrary(std::string name);
    void addLibrary(Library library) { m_libraries.push_back(std::move(library)); }
    std::uint32_t addLayout(ClassLayout layout);
    std::uint32_t addObject(const GraphObject& object) {
        m_objects.push_back(object);
        return static_cast<std::uint32_t>(m_objects.size() - 1);
    }
    // As addObject, building the object in its place in the pool.
    template <class Body>
    std::uint32_t emplaceObject(std::int32_t id, std::size_t offset, bool inPlace, const Body& body) {
        m_objects.emplace_back(id, static_cast<std::uint32_t>(offset), inPlace, body);
        return static_cast<std::uint32_t>(m_objects.size() - 1);
    }
    std::uint32_t addDecimal(std::string text);
    void setRoot(GraphValue root) { m_root = root; }

    // A class object written by reference, or in place for value types.
    std::uint32_t addClass(std::uint32_t layout, std::span<const GraphValue> members, bool inPlace = false);
    std::uint32_t addClass(std::uint32_t layout, std::initializer_list<GraphValue> members,
                           bool inPlace = false) {
        return addClass(layout, std::span<const GraphValue>(members.begin(), members.size()), inPlace);
    }
    GraphValue addString(std::string_view text);
    // A string whose text the graph keeps already (see holdText) or borrows.
    GraphValue addStringText(const StringText& text) {
        m_strings.push_back(text);
        return GraphValue::string(static_cast<std::uint32_t>(m_strings.size() - 1));
    }
    std::uint32_t addArray(ArrayObject array, std::span<const ArrayObject::Entry> entries,
                           bool inPlace = false);

    // Room in the member pool for the members of a new class object, left unset: for a reader or
    // builder that sets every one of them before the graph is used.
    ClassObject reserveUnsetMembers(std::uint32_t layout, std::size_t count) {
        const ClassObject cls{layout, static_cast<std::uint32_t>(m_members.size()),
                              static_cast<std::uint32_t>(count)};
        m_members.extend(count);
        return cls;
    }
    // Keeps a copy of `text` for strings to point into rather than each be copied: the reader keeps
    // the file it reads this way.
    std::string_view holdText(std::string_view text) { return m_keptText.emplace_back(text); }
    ArrayHandle storeArray(ArrayObject array);
    void reserve(const GraphCapacity& capacity);

    std::span<const GraphValue> members(const ClassObject& cls) const {
        return {m_members.data() + cls.firstMember, cls.memberCount};
    }
    std::span<GraphValue> members(const ClassObject& cls) {
        return {m_members.data() + cls.firstMember, cls.memberCount};
    }
    std::span<const ArrayObject::Entry> entries(const ArrayObject& array) const {
        return {m_entries.data() + array.firstEntry, array.entryCount};
    }
    std::span<ArrayObject::Entry> entries(const ArrayObject& array) {
        return {m_entries.data() + array.firstEntry, array.entryCount};
    }
    // Gives an array new entries: they go to the end of the pool, where the old ones stay unused.
    void setEntries(ArrayObject& array, std::span<const ArrayObject::Entry> entries) {
        array.firstEntry = static_cast<std::uint32_t>(m_entries.size());
        array.entryCount = static_cast<std::uint32_t>(entries.size());
        m_entries.append(entries);
    }
    // A member by its place in the pool: ClassObject::firstMember plus its index in the layout.
    GraphValue& pooledMember(std::uint32_t index) { return m_members[index]; }
    // For a reader that adds many values in a loop that must not regrow a pool: whether there is
    // room, room for `count` more strings, and an appender of strings (see Pool::Appender).
    bool hasRoomFor(std::size_t objects, std::size_t members) const {
        return m_objects.hasRoomFor(objects) && m_members.hasRoomFor(members);
    }
    void makeRoomForStrings(std::size_t count) { m_strings.makeRoom(count); }
    Pool<StringText>::Appender stringAppender() { return Pool<StringText>::Appender(m_strings); }

    // The text of a string value.
    std::string_view text(const GraphValue& string) const { return text(m_strings[string.index]); }
    std::string_view text(const StringText& string) const { return {string.data, string.length}; }
    // The array an object is, or null.
    const ArrayObject* arrayOf(const GraphObject& object) const;
    ArrayObject* arrayOf(const GraphObject& object);
    ArrayObject& array(ArrayHandle handle) { return m_arrays[handle.index]; }

    GraphValue root() const { return m_root; }
    std::span<const GraphObject> objects() const { return m_objects.view(); }
    const GraphObject& object(std::uint32_t index) const { return m_objects[index]; }
    GraphObject& object(std::uint32_t index) { return m_objects[index]; }
    std::size_t stringCount() const { return m_strings.size(); }
    const std::vector<ClassLayout>& layouts() const { return m_layouts; }
    const ClassLayout& layout(std::uint32_t index) const { return m_layouts[index]; }
    ClassLayout& layout(std::uint32_t index) { return m_layouts[index]; }
    const std::vector<Library>& libraries() const { return m_libraries; }
    const Library* findLibrary(std::int32_t id) const;
    const std::vector<std::string>& decimals() const { return m_decimals; }
    // Bytes of text of all the strings.
    std::size_t textBytes() const;
    std::size_t memberCount() const { return m_members.size(); }

  private:
    std::vector<Library> m_libraries;
    std::vector<ClassLayout> m_layouts;
    Pool<GraphObject> m_objects;
    Pool<StringText> m_strings;
    std::vector<std::string> m_decimals;
    Pool<GraphValue> m_members;
    std::deque<std::string> m_keptText; // a deque: adding text moves none of what is there
    std::vector<ArrayObject> m_arrays;
    Pool<ArrayObject::Entry> m_entries;
    GraphValue m_root;
};

} // namespace toad
