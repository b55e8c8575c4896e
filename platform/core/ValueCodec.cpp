/*
 * Converts live field values to and from scene-data JSON, picking the conversion by the kind in a
 * ValueDesc. read() is the way in: it recurses through arrays and records and hands references and
 * events to their own readers, which look objects up through m_resolve. A value that does not fit
 * is reported through m_error with its place in the data and reading goes on, so one pass can
 * report several faults. integer() and number() hold the range checks that reading and argument
 * matching share. write() needs no codec instance and gives references as object paths instead of
 * "@id".
 */
#include "platform/core/ValueCodec.h"

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace toad {

using nlohmann::json;

namespace {

std::string describe(const json& j) {
    return j.dump();
}

// `out` needs room for maxCount floats. Entries past the JSON's length keep what the caller put
// there, which is how defaults work: [1, 2] with limits 2 and 3 leaves out[2] alone. A false
// return may come after some entries were written, so callers pass a scratch array and copy it on
// success.
bool readFloats(const json& j, float* out, std::size_t minCount, std::size_t maxCount) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
        return false;
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
        const std::optional<float> number = ValueCodec::number(j[i]);
        if (!number) {
            return false;
        }
        out[i] = *number;
    }
    return true;
}

constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();

// Two hex digits scaled to 0..1: "80" is 128, and 128 / 255 is about 0.502. std::stoi throws on
// text that is not hex, so readColor checks the digits before calling this.
float channel(const std::string& hex, std::size_t at) {
    return static_cast<float>(std::stoi(hex.substr(at, 2), nullptr, 16)) / 255.0f;
}

bool readColor(const json& j, Color& c) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // Length 7 is '#' and three pairs, 9 adds the alpha pair. The digit search starts at 1 to
        // step over the '#'.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
            s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
            return false;
        }
        // "#ff8000" becomes 1, 0.502, 0 with alpha 1.
        c = {channel(s, 1), channel(s, 3), channel(s, 5), s.size() == 9 ? channel(s, 7) : 1.0f};
        return true;
    }
    // The fourth 1 is the alpha of a colour given as three numbers.
    float v[4] = {1, 1, 1, 1};
    if (!readFloats(j, v, 3, 4)) {
        return false;
    }
    c = {v[0], v[1], v[2], v[3]};
    return true;
}

const char* argKindName(ArgKind k) {
    switch (k) {
    case ArgKind::None:
        return "no argument";
    case ArgKind::Bool:
        return "a bool";
    case ArgKind::Int:
        return "an int";
    case ArgKind::Float:
        return "a float";
    case ArgKind::String:
        return "a string";
    case ArgKind::Object:
        return "an object (\"@id\")";
    }
    return "?";
}

// Whether an argument written in scene data can be given to an operation taking `kind`.
bool argumentFits(ArgKind kind, const json& arg) {
    switch (kind) {
    // An operation without an argument refuses whatever is written, even null.
    case ArgKind::None:
        return false;
    case ArgKind::Bool:
        return arg.is_boolean();
    case ArgKind::Int:
        return ValueCodec::integer(arg, kIntMin, kIntMax).has_value();
    case ArgKind::Float:
        return ValueCodec::number(arg).has_value();
    case ArgKind::String:
        return arg.is_string();
    // Only the JSON type is tested here, with null standing for no object. Whether the string is
    // an "@id" that exists is found out later by readReference.
    case ArgKind::Object:
        return arg.is_string() || arg.is_null();
    }
    return false;
}

// The operation an action names. An operation may come in several forms that differ in their
// argument (SetBool with a bool or an int): the action's argument picks the form, and the
// first form stands when none fits, so the fault names what it takes.
const OpInfo* chooseOperation(const TypeInfo& type, const std::string& name, const json& action) {
    const OpInfo* first = nullptr;
    // Forms are tried in the order of type.ops, so that order matters when two fit: the argument 3
    // fits a float form as well as an int form, and the earlier one wins.
    for (const OpInfo& op : type.ops) {
        if (op.name != name) {
            continue;
        }
        // With no argument written, a form fits if it takes none or brings a default.
        const bool fits = action.contains("arg") ? argumentFits(op.arg, action["arg"])
                                                 : op.arg == ArgKind::None || op.hasDefault;
        if (fits) {
            return &op;
        }
        if (first == nullptr) {
            first = &op;
        }
    }
    // Null means that no form has this name. A form that does not fit is returned all the same,
    // and readEvent's argument check then reports it.
    return first;
}

// The type name for error messages, or plain "component" when the descriptor has no C++ type or
// the registry does not know it.
std::string typeLabel(const ValueDesc& desc) {
    if (desc.cppType) {
        if (const TypeInfo* t = TypeRegistry::instance().find(*desc.cppType)) {
            return t->name;
        }
    }
    return "component";
}

} // namespace

// `value` must point at an object of the type desc.kind stands for, since the casts below are
// unchecked. A plain value that does not fit leaves the field as it was, so its default survives;
// events, arrays and records may be changed in part.
void ValueCodec::read(const ValueDesc& desc, void* value, const json& j, const std::string& where) const {
    auto fail = [&](const std::string& expected) {
        m_error(where + ": expected " + expected + ", got " + describe(j));
    };
    switch (desc.kind) {
    case ValueKind::Bool:
        // Both arms of the conditional must have type void, hence the cast around the assignment;
        // the cases below do the same.
        j.is_boolean() ? void(*static_cast<bool*>(value) = j.get<bool>()) : fail("true or false");
        break;
    case ValueKind::Enum:
        if (j.is_string()) {
            const auto& names = desc.enumNames;
            // The position of the name is the number stored, so enumNames must list the names in
            // value order from 0: among A, B, C, the text "C" stores 2.
            auto it = std::find(names.begin(), names.end(), j.get<std::string>());
            if (it == names.end()) {
                std::string known;
                for (const auto& n : names) {
                    known += (known.empty() ? "" : ", ") + n;
                }
                fail(names.empty() ? "an integer" : "one of " + known);
            } else {
                *static_cast<int*>(value) = static_cast<int>(it - names.begin());
            }
            break;
        }
        // An enum that is not written as text is read as an int and is not compared with
        // enumNames.
        [[fallthrough]];
    case ValueKind::Int:
        if (const std::optional<int> number = integer(j, kIntMin, kIntMax)) {
            *static_cast<int*>(value) = *number;
        } else {
            fail("a 32-bit integer");
        }
        break;
    case ValueKind::Float:
        if (const std::optional<float> read = number(j)) {
            *static_cast<float*>(value) = *read;
        } else {
            fail("a number within a float's range");
        }
        break;
    case ValueKind::String:
        j.is_string() ? void(*static_cast<std::string*>(value) = j.get<std::string>()) : fail("a string");
        break;
    case ValueKind::Picture:
        j.is_string() ? void(static_cast<Picture*>(value)->name = j.get<std::string>())
                      : fail("a picture name");
        break;
    case ValueKind::Sound:
        j.is_string() ? void(static_cast<SoundClip*>(value)->name = j.get<std::string>())
                      : fail("a sound name");
        break;
    case ValueKind::Vec2: {
        float v[2];
        // Two entries are required, so v is filled whenever it is used.
        readFloats(j, v, 2, 2) ? void(*static_cast<Vec2*>(value) = {v[0], v[1]}) : fail("[x, y]");
        break;
    }
    case ValueKind::Vec3: {
        // The zero stays as z when only two numbers are given: [3, 4] becomes (3, 4, 0).
        float v[3] = {0, 0, 0};
        readFloats(j, v, 2, 3) ? void(*static_cast<Vec3*>(value) = {v[0], v[1], v[2]})
                               : fail("[x, y] or [x, y, z]");
        break;
    }
    case ValueKind::Color:
        if (!readColor(j, *static_cast<Color*>(value))) {
            fail("a colour: \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)] from 0 to 1");
        }
        break;
    case ValueKind::LayerMask: {
        // Bits gather in a local mask, so a bad layer halfway leaves the field untouched. [0, 3]
        // gives 1 | 8 = 9, a repeated layer changes nothing, and an empty list gives a mask
        // without layers.
        LayerMask mask;
        bool ok = j.is_array();
        // A value that is not a list is swapped for an empty one, because iterating other JSON
        // types would still visit their values.
        for (const json& layer : ok ? j : json::array()) {
            // The upper limit also keeps the shift below within 32 bits.
            const std::optional<int> index = integer(layer, 0, 31);
            if (!index) {
                ok = false;
                break;
            }
            mask.bits |= 1u << *index;
        }
        ok ? void(*static_cast<LayerMask*>(value) = mask) : fail("a list of layers from 0 to 31");
        break;
    }
    case ValueKind::ObjectReference:
    case ValueKind::ComponentReference:
        readReference(desc, value, j, where);
        break;
    case ValueKind::Event:
        readEvent(value, j, where);
        break;
    case ValueKind::Array:
        if (!j.is_array()) {
            fail("a list");
            break;
        }
        // Resizing comes first so that desc.at has an element for each index. The array ends up
        // with the JSON's length even when some elements fail to read.
        desc.resize(value, j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            read(*desc.element, desc.at(value, i), j[i], where + "[" + std::to_string(i) + "]");
        }
        break;
    case ValueKind::Record:
        readRecord(desc, value, j, where);
        break;
    }
}

// Serves both reference kinds. On a fault the reference keeps its earlier value; only null clears
// it.
void ValueCodec::readReference(const ValueDesc& desc, void* value, const json& j,
                               const std::string& where) const {
    if (j.is_null()) {
        desc.kind == ValueKind::ObjectReference ? static_cast<ObjectRef*>(value)->reset()
                                                : void(desc.setComponent(value, nullptr));
        return;
    }
    // rfind with position 0 tests just the start of the string, so this is a prefix check.
    if (!j.is_string() || j.get<std::string>().rfind('@', 0) != 0) {
        m_error(where + ": expected a reference \"@id\" or \"@id/Type\", got " + describe(j));
        return;
    }
    const std::string text = j.get<std::string>().substr(1);
    const auto slash = text.find('/');
    // Without a slash, substr up to npos takes the whole text. "@door/Lever" gives the id "door"
    // and the type "Lever"; "@door" gives the id alone.
    const std::string id = text.substr(0, slash);
    Object* target = m_resolve(id);
    if (target == nullptr) {
        m_error(where + ": no object with id '" + id + "'");
        return;
    }
    if (desc.kind == ValueKind::ObjectReference) {
        if (slash != std::string::npos) {
            m_error(where + ": an object reference takes \"@id\" only");
            return;
        }
        static_cast<ObjectRef*>(value)->reset(target);
        return;
    }
    // An empty name after the slash counts as no type named.
    const std::string wanted = slash == std::string::npos ? std::string() : text.substr(slash + 1);
    // With no type named, the first component that setComponent accepts is taken, so component
    // order decides between several. A named type must match exactly and be accepted by
    // setComponent as well.
    for (const auto& c : target->components()) {
        if ((wanted.empty() || c->type().name == wanted) && desc.setComponent(value, c.get())) {
            return;
        }
    }
    m_error(where + ": object '" + id + "' has no " + (wanted.empty() ? typeLabel(desc) : wanted) +
            (wanted.empty() ? "" : " that is a " + typeLabel(desc)));
}

void ValueCodec::readEvent(void* value, const json& j, const std::string& where) const {
    auto& event = *static_cast<Event*>(value);
    // Old actions go before anything is checked, so an event given as something other than a list
    // ends up empty. A faulty entry is reported and left out, so positions in event.actions may
    // differ from those in the JSON.
    event.actions.clear();
    if (!j.is_array()) {
        m_error(where + ": expected a list of actions");
        return;
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
        const json& a = j[i];
        const std::string at = where + "[" + std::to_string(i) + "]";
        if (!a.is_object() || !a.contains("target") || !a.contains("op") || !a["op"].is_string()) {
            m_error(at + ": an action needs \"target\" and \"op\"");
            continue;
        }
        // Checked ahead of a.value() below, which throws when the key holds another JSON type.
        if (a.contains("component") && !a["component"].is_string()) {
            m_error(at + ".component: expected a component type name, got " + describe(a["component"]));
            continue;
        }
        // An unknown key is reported, but the action is still read and may be added.
        for (const auto& [key, unused] : a.items()) {
            if (key != "target" && key != "component" && key != "op" && key != "arg") {
                m_error(at + ": unknown key '" + key + "'");
            }
        }
        Action action;
        // The ObjectRef descriptor makes readReference take "@id" without a type.
        readReference(valueDesc<ObjectRef>(), &action.target, a["target"], at + ".target");
        Object* target = action.target.get();
        // Either readReference has reported the fault, or the target was null and the action is
        // dropped without a report.
        if (target == nullptr) {
            continue;
        }
        action.op = a["op"].get<std::string>();
        action.component = a.value("component", std::string());
        ArgKind wanted = ArgKind::None;
        bool hasDefault = false;
        // No component and "Object" both mean the object itself. Clearing the name stores the two
        // spellings alike, and write() then leaves the key out.
        if (action.component.empty() || action.component == "Object") {
            action.component.clear();
            // SetActive must be given its bool, as hasDefault stays false; Remove keeps
            // ArgKind::None and so refuses an argument.
            if (action.op == "SetActive") {
                wanted = ArgKind::Bool;
            } else if (action.op != "Remove") {
                m_error(at + ": objects offer SetActive and Remove, not '" + action.op + "'");
                continue;
            }
        } else {
            const TypeInfo* type = TypeRegistry::instance().find(action.component);
            if (type == nullptr) {
                m_error(at + ": unknown component type '" + action.component + "'");
                continue;
            }
            if (target->getComponent(*type) == nullptr) {
                m_error(at + ": object '" + target->id() + "' has no " + action.component);
                continue;
            }
            // The form returned may not suit the argument; the checks after this block catch that.
            const OpInfo* op = chooseOperation(*type, action.op, a);
            if (op == nullptr) {
                m_error(at + ": " + action.component + " has no operation '" + action.op + "'");
                continue;
            }
            // These point at the registered type and one of its operations, which must stay in
            // place as long as the action is used.
            action.componentType = type;
            action.resolved = op;
            wanted = op->arg;
            hasDefault = op->hasDefault;
        }
        if (!a.contains("arg")) {
            // When a default allows the argument to be left out, action.arg stays as constructed.
            if (wanted != ArgKind::None && !hasDefault) {
                m_error(at + ": " + action.op + " needs " + argKindName(wanted));
                continue;
            }
        } else {
            const json& arg = a["arg"];
            // Past this test the conversions below cannot fail on the JSON type or range, which is
            // why integer() and number() are dereferenced unchecked. ArgKind::None does not get
            // past it.
            if (!argumentFits(wanted, arg)) {
                m_error(at + ": " + action.op + " takes " + argKindName(wanted) + ", got " + describe(arg));
                continue;
            }
            switch (wanted) {
            case ArgKind::None:
                break;
            case ArgKind::Bool:
                action.arg = arg.get<bool>();
                break;
            case ArgKind::Int:
                action.arg = *integer(arg, kIntMin, kIntMax);
                break;
            case ArgKind::Float:
                action.arg = *number(arg);
                break;
            case ArgKind::String:
                action.arg = arg.get<std::string>();
                break;
            case ArgKind::Object: {
                ObjectRef ref;
                // An id that is not found is reported here, yet the action is still added, with
                // `ref` as it was constructed.
                readReference(valueDesc<ObjectRef>(), &ref, arg, at + ".arg");
                action.arg = ref;
                break;
            }
            }
        }
        event.actions.push_back(std::move(action));
    }
}

// The JSON's keys drive the loop, so fields it does not mention keep their values and a record can
// be given in part. Unknown keys are reported and the rest is still read.
void ValueCodec::readRecord(const ValueDesc& desc, void* value, const json& j,
                            const std::string& where) const {
    const RecordInfo* record = desc.record();
    if (record == nullptr) {
        m_error(where + ": record type is not declared");
        return;
    }
    if (!j.is_object()) {
        m_error(where + ": expected a " + record->name + " object");
        return;
    }
    for (const auto& [key, fieldJson] : j.items()) {
        // The init-capture gives the structured binding a plain name, since C++17 lambdas cannot
        // capture one directly.
        auto it = std::find_if(record->fields.begin(), record->fields.end(),
                               [&name = key](const FieldInfo& f) { return f.name == name; });
        if (it == record->fields.end()) {
            m_error(where + ": " + record->name + " has no field '" + key + "'");
            continue;
        }
        read(*it->desc, it->access(value), fieldJson, where + "." + key);
    }
}

std::optional<int> ValueCodec::integer(const json& j, int least, int most) {
    // The JSON library also counts unsigned numbers as integers, so this test comes first;
    // otherwise a huge one would be read as signed and could wrap.
    if (j.is_number_unsigned()) {
        const auto n = j.get<std::uint64_t>();
        // A negative `most` would turn into a huge unsigned number, so its sign is tested before
        // the cast. With int limits, 3000000000 exceeds 2147483647 and gives nothing.
        return most >= 0 && n <= static_cast<std::uint64_t>(most) && static_cast<long long>(n) >= least
                   ? std::optional<int>(static_cast<int>(n))
                   : std::nullopt;
    }
    if (j.is_number_integer()) {
        const auto n = j.get<std::int64_t>();
        return n >= least && n <= most ? std::optional<int>(static_cast<int>(n)) : std::nullopt;
    }
    // A number written as 3.0 ends here too, as the library keeps it as floating point.
    return std::nullopt;
}

std::optional<float> ValueCodec::number(const json& j) {
    if (!j.is_number()) {
        return std::nullopt;
    }
    const double n = j.get<double>();
    // Compared as a double, before narrowing: 1e39 is finite here but above a float's maximum of
    // about 3.4e38.
    if (!std::isfinite(n) || std::abs(n) > std::numeric_limits<float>::max()) {
        return std::nullopt;
    }
    return static_cast<float>(n);
}

json ValueCodec::write(const ValueDesc& desc, const void* value) {
    switch (desc.kind) {
    case ValueKind::Bool:
        return *static_cast<const bool*>(value);
    case ValueKind::Enum: {
        const int v = *static_cast<const int*>(value);
        // A number without a name is written as it is, so a value of 5 among three names still
        // shows up in the dump.
        if (v >= 0 && static_cast<std::size_t>(v) < desc.enumNames.size()) {
            return desc.enumNames[static_cast<std::size_t>(v)];
        }
        return v;
    }
    case ValueKind::Int:
        return *static_cast<const int*>(value);
    case ValueKind::Float: {
        const float f = *static_cast<const float*>(value);
        // JSON has no infinity or NaN, so these become null.
        return std::isfinite(f) ? json(f) : json(nullptr);
    }
    case ValueKind::String:
        return *static_cast<const std::string*>(value);
    case ValueKind::Picture:
        return static_cast<const Picture*>(value)->name;
    case ValueKind::Sound:
        return static_cast<const SoundClip*>(value)->name;
    case ValueKind::Vec2: {
        const auto& v = *static_cast<const Vec2*>(value);
        return json::array({v.x, v.y});
    }
    case ValueKind::Vec3: {
        const auto& v = *static_cast<const Vec3*>(value);
        return json::array({v.x, v.y, v.z});
    }
    case ValueKind::Color: {
        const auto& c = *static_cast<const Color*>(value);
        return json::array({c.r, c.g, c.b, c.a});
    }
    case ValueKind::LayerMask: {
        json layers = json::array();
        for (int layer = 0; layer < 32; ++layer) {
            if (static_cast<const LayerMask*>(value)->contains(layer)) {
                layers.push_back(layer);
            }
        }
        return layers;
    }
    case ValueKind::ObjectReference: {
        const Object* o = static_cast<const ObjectRef*>(value)->get();
        return o ? o->path() : std::string();
    }
    case ValueKind::ComponentReference: {
        const Component* c = desc.getComponent(value);
        return c ? c->object().path() : std::string();
    }
    case ValueKind::Event: {
        json actions = json::array();
        for (const Action& a : static_cast<const Event*>(value)->actions) {
            json entry{{"target", a.target ? a.target->path() : std::string()}, {"op", a.op}};
            if (!a.component.empty()) {
                entry["component"] = a.component;
            }
            // An action without an argument holds std::monostate and gets no "arg" key. Object
            // arguments are written as paths, or as empty text when unset.
            std::visit(
                [&](const auto& arg) {
                    using A = std::decay_t<decltype(arg)>;
                    if constexpr (std::is_same_v<A, ObjectRef>) {
                        entry["arg"] = arg ? arg->path() : std::string();
                    } else if constexpr (!std::is_same_v<A, std::monostate>) {
                        entry["arg"] = arg;
                    }
                },
                a.arg);
            actions.push_back(std::move(entry));
        }
        return actions;
    }
    case ValueKind::Array: {
        json list = json::array();
        // desc.at takes a mutable pointer; the elements are only read through it.
        auto* array = const_cast<void*>(value);
        for (std::size_t i = 0, n = desc.size(value); i < n; ++i) {
            list.push_back(write(*desc.element, desc.at(array, i)));
        }
        return list;
    }
    case ValueKind::Record: {
        json fields = json::object();
        // An undeclared record type gives an empty object.
        if (const RecordInfo* record = desc.record()) {
            for (const FieldInfo& field : record->fields) {
                fields[field.name] = write(*field.desc, field.access(const_cast<void*>(value)));
            }
        }
        return fields;
    }
    }
    return nullptr;
}

} // namespace toad
