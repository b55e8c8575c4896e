#pragma once

#include "platform/lists/RecordType.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace toad {

// A member's or array element's value: null, a primitive, or an object of the graph.
struct GraphValue {
    enum class Kind : std::uint8_t { Null, Primitive, Object };

    Kind kind = Kind::Null;
    PrimitiveType primitive = PrimitiveType::Null;
    // Object: index into ObjectGraph::objects(). Primitive Decimal: index into ObjectGraph::decimals().
    std::uint32_t index = 0;
    // Primitive values: the little-endian bits zero-extended; Char: its code point.
    std::uint64_t bits = 0;

    static GraphValue null() { return {}; }
    static GraphValue object(std::uint32_t index) { return {Kind::Object, PrimitiveType::Null, index, 0}; }
    static GraphValue of(PrimitiveType type, std::uint64_t bits) { return {Kind::Primitive, type, 0, bits}; }
    static GraphValue int32(std::int32_t value) {
        return of(PrimitiveType::Int32, static_cast<std::uint32_t>(value));
    }
    static GraphValue boolean(bool value) { return of(PrimitiveType::Boolean, value ? 1 : 0); }

    bool isNull() const { return kind == Kind::Null; }
    bool isObject() const { return kind == Kind::Object; }
    std::optional<std::int32_t> asInt32() const;
    std::optional<bool> asBoolean() const;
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

// Member values and string text live in pools of the graph (see ObjectGraph::members and ::text),
// so that reading a file allocates per file rather than per object.
struct ClassObject {
    std::uint32_t layout = 0;
    std::uint32_t firstMember = 0; // in the graph's member pool, in the layout's member order
    std::uint32_t memberCount = 0;
};

struct StringObject {
    std::uint32_t offset = 0; // in the graph's text pool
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
    // The entries that are not null, by ascending index; every index not listed holds null.
    std::vector<Entry> entries;

    bool holdsPrimitives() const;
};

// An array's place in the graph's array pool (see ObjectGraph::arrayOf).
struct ArrayHandle {
    std::uint32_t index = 0;
};

struct GraphObject {
    std::int32_t id = 0;    // as in the file; the writer numbers objects afresh
    std::size_t offset = 0; // of its record in the file it was read from
    bool inPlace = false;   // written where it is used (strings, value types) rather than referenced
    std::variant<ClassObject, StringObject, ArrayHandle> body;

    const ClassObject* asClass() const { return std::get_if<ClassObject>(&body); }
    const StringObject* asString() const { return std::get_if<StringObject>(&body); }
    bool isArray() const { return std::holds_alternative<ArrayHandle>(body); }
};

// An object graph as a list file holds it: libraries, class layouts, objects and the root.
class ObjectGraph {
  public:
    std::int32_t addLibrary(std::string name);
    void addLibrary(Library library) { m_libraries.push_back(std::move(library)); }
    std::uint32_t addLayout(ClassLayout layout);
    std::uint32_t addObject(GraphObject object);
    std::uint32_t addDecimal(std::string text);
    void setRoot(std::uint32_t index) { m_root = index; }

    // A class object written by reference, or in place for value types.
    std::uint32_t addClass(std::uint32_t layout, std::span<const GraphValue> members, bool inPlace = false);
    std::uint32_t addClass(std::uint32_t layout, std::initializer_list<GraphValue> members,
                           bool inPlace = false) {
        return addClass(layout, std::span<const GraphValue>(members.begin(), members.size()), inPlace);
    }
    std::uint32_t addString(std::string_view text);
    std::uint32_t addArray(ArrayObject array, bool inPlace = false);

    // Room for the members of a new class object, all null; and pooled text for a new string.
    ClassObject reserveMembers(std::uint32_t layout, std::size_t count);
    StringObject appendText(std::string_view text);
    ArrayHandle storeArray(ArrayObject array);
    void reserve(std::size_t objects, std::size_t members, std::size_t textBytes);

    std::span<const GraphValue> members(const ClassObject& cls) const {
        return {m_members.data() + cls.firstMember, cls.memberCount};
    }
    std::span<GraphValue> members(const ClassObject& cls) {
        return {m_members.data() + cls.firstMember, cls.memberCount};
    }
    std::string_view text(const StringObject& string) const {
        return {m_text.data() + string.offset, string.length};
    }
    // The array an object is, or null.
    const ArrayObject* arrayOf(const GraphObject& object) const;
    ArrayObject* arrayOf(const GraphObject& object);
    ArrayObject& array(ArrayHandle handle) { return m_arrays[handle.index]; }

    std::uint32_t root() const { return m_root; }
    const std::vector<GraphObject>& objects() const { return m_objects; }
    const GraphObject& object(std::uint32_t index) const { return m_objects[index]; }
    GraphObject& object(std::uint32_t index) { return m_objects[index]; }
    const std::vector<ClassLayout>& layouts() const { return m_layouts; }
    const ClassLayout& layout(std::uint32_t index) const { return m_layouts[index]; }
    ClassLayout& layout(std::uint32_t index) { return m_layouts[index]; }
    const std::vector<Library>& libraries() const { return m_libraries; }
    const Library* findLibrary(std::int32_t id) const;
    const std::vector<std::string>& decimals() const { return m_decimals; }
    std::size_t textBytes() const { return m_text.size(); }
    std::size_t memberCount() const { return m_members.size(); }

  private:
    std::vector<Library> m_libraries;
    std::vector<ClassLayout> m_layouts;
    std::vector<GraphObject> m_objects;
    std::vector<std::string> m_decimals;
    std::vector<GraphValue> m_members;
    std::string m_text;
    std::vector<ArrayObject> m_arrays;
    std::uint32_t m_root = 0;
};

} // namespace toad
