#pragma once

// Each component type declares once, in its own source file, its scene-set fields and its
// bindable operations:
//
//   TOAD_COMPONENT(CoinCollector) {
//       t.field("coins", &CoinCollector::coins);
//       t.op("SetCoins", &CoinCollector::SetCoins);
//   }
//
// Plain records held in fields (arrays of biomes, popup data) declare theirs with TOAD_RECORD.
// From these declarations the engine loads scene data, fires scene-bound events, remaps
// references in copies and dumps live scenes.

#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SlotPool.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace toad {

class Component;
class Object;

// A set of physics layers (bit n: layer n). Scene data writes it as a list of layer numbers.
struct LayerMask {
    std::uint32_t bits = 0;
    bool contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    bool operator==(const LayerMask&) const = default;
};

// Names of assets; scene data writes them as strings ("toad.png", "flip.wav").
struct Picture {
    std::string name;
    bool operator==(const Picture&) const = default;
};
struct SoundClip {
    std::string name;
    bool operator==(const SoundClip&) const = default;
};

enum class ValueKind {
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Color,
    LayerMask,
    Picture,
    Sound,
    ObjectReference,
    ComponentReference,
    Event,
    Array,
    Record,
    Enum,
};

struct RecordInfo;

// How a field's value is stored; the engine's generic code reads, writes and copies through it.
struct ValueDesc {
    ValueKind kind = ValueKind::Int;
    std::string typeName; // component type of a ComponentRef, record name, enum name

    // Copy-assigns a whole value (references are remapped afterwards where copies need it).
    void (*assign)(void* dst, const void* src) = nullptr;

    const std::type_info* cppType = nullptr; // the referenced component class of a ComponentRef
    // ComponentRef: set the reference to a component when it has the right type.
    bool (*setComponent)(void* field, Component* target) = nullptr;
    Component* (*getComponent)(const void* field) = nullptr;
    // Array: element description and access.
    const ValueDesc* element = nullptr;
    std::size_t (*size)(const void* array) = nullptr;
    void (*resize)(void* array, std::size_t n) = nullptr;
    void* (*at)(void* array, std::size_t i) = nullptr;
    // Record.
    const RecordInfo* (*record)() = nullptr;
    // Enum: the names of its values, if declared.
    std::vector<std::string> enumNames;
};

struct FieldInfo {
    std::string name;
    const ValueDesc* desc = nullptr;
    std::function<void*(void* owner)> access; // the field inside its component or record
};

using OpCall = std::function<void(Component&, const ArgValue&)>;

struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    bool hasDefault = false; // the operation may be bound without an argument
    OpCall call;
};

// A plain record type (a struct held by value in a field or an array).
struct RecordInfo {
    std::string name;
    std::vector<FieldInfo> fields;
};

// A component type.
enum StepBits : unsigned {
    kStepFrame = 1u << 0,
    kStepLate = 1u << 1,
    kStepPhysics = 1u << 2,
    kStepDraw = 1u << 3,
};

struct TypeInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    unsigned steps = 0;
    std::function<std::shared_ptr<Component>()> make;
    bool (*isInstance)(const Component&) = nullptr;
    const std::type_info* cppType = nullptr;
    std::size_t index = 0; // its place in the registry, from 0

    const FieldInfo* field(std::string_view n) const;
    const OpInfo* op(std::string_view n) const;
};

// The registry of every component and record type of the game and the engine.
class TypeRegistry {
  public:
    static TypeRegistry& instance();

    void add(std::unique_ptr<TypeInfo> type);
    void addRecord(const void* key, std::unique_ptr<RecordInfo> record);
    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(const std::type_info& cppType) const;
    const RecordInfo* record(const void* key) const;
    std::vector<const TypeInfo*> all() const;
    std::size_t count() const { return m_types.size(); }

  private:
    std::vector<std::unique_ptr<TypeInfo>> m_types;
    std::vector<std::pair<const void*, std::unique_ptr<RecordInfo>>> m_records;
};

// The identity of a record type, usable before the type is registered.
template <class R> const void* recordKey() {
    static const char key = 0;
    return &key;
}

// The names an enum's values go by in scene data, in value order from 0:
//   TOAD_ENUM_NAMES(ShapeKind, "Polygon", "Circle", "Rectangle", "Picture");
// Enums without names are written as their integer values.
template <class E> struct EnumNames {
    static std::vector<std::string> get() { return {}; }
};

template <class M> const ValueDesc& valueDesc();

namespace detail {

template <class T> struct IsVector : std::false_type {};
template <class E, class A> struct IsVector<std::vector<E, A>> : std::true_type { using Element = E; };

template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };

template <class A> constexpr ArgKind argKindOf() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>) {
        return ArgKind::Bool;
    } else if constexpr (std::is_same_v<D, int>) {
        return ArgKind::Int;
    } else if constexpr (std::is_same_v<D, float>) {
        return ArgKind::Float;
    } else if constexpr (std::is_same_v<D, std::string>) {
        return ArgKind::String;
    } else {
        static_assert(std::is_same_v<D, Object*>,
                      "operation arguments are bool, int, float, string or Object*");
        return ArgKind::Object;
    }
}

template <class A> std::remove_cvref_t<A> argAs(const ArgValue& v) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, Object*>) {
        const ObjectRef* r = std::get_if<ObjectRef>(&v);
        return r ? r->get() : nullptr;
    } else if constexpr (std::is_same_v<D, float>) {
        if (const int* i = std::get_if<int>(&v)) {
            return static_cast<float>(*i);
        }
        return std::get<float>(v);
    } else {
        return std::get<D>(v);
    }
}

} // namespace detail

template <class M> const ValueDesc& valueDesc() {
    static const ValueDesc desc = [] {
        ValueDesc d;
        d.assign = [](void* dst, const void* src) { *static_cast<M*>(dst) = *static_cast<const M*>(src); };
        if constexpr (std::is_same_v<M, bool>) {
            d.kind = ValueKind::Bool;
        } else if constexpr (std::is_enum_v<M>) {
            static_assert(sizeof(M) == sizeof(int), "enums are stored as 32-bit integers");
            d.kind = ValueKind::Enum;
            d.enumNames = EnumNames<M>::get();
        } else if constexpr (std::is_same_v<M, int>) {
            d.kind = ValueKind::Int;
        } else if constexpr (std::is_same_v<M, float>) {
            d.kind = ValueKind::Float;
        } else if constexpr (std::is_same_v<M, std::string>) {
            d.kind = ValueKind::String;
        } else if constexpr (std::is_same_v<M, Vec2>) {
            d.kind = ValueKind::Vec2;
        } else if constexpr (std::is_same_v<M, Vec3>) {
            d.kind = ValueKind::Vec3;
        } else if constexpr (std::is_same_v<M, Color>) {
            d.kind = ValueKind::Color;
        } else if constexpr (std::is_same_v<M, LayerMask>) {
            d.kind = ValueKind::LayerMask;
        } else if constexpr (std::is_same_v<M, Picture>) {
            d.kind = ValueKind::Picture;
        } else if constexpr (std::is_same_v<M, SoundClip>) {
            d.kind = ValueKind::Sound;
        } else if constexpr (std::is_same_v<M, Event>) {
            d.kind = ValueKind::Event;
        } else if constexpr (std::is_same_v<M, ObjectRef>) {
            d.kind = ValueKind::ObjectReference;
        } else if constexpr (detail::IsRef<M>::value) {
            using T = typename detail::IsRef<M>::Target;
            d.kind = ValueKind::ComponentReference;
            d.cppType = &typeid(T);
            d.setComponent = [](void* field, Component* target) {
                auto* ref = static_cast<M*>(field);
                if (target == nullptr) {
                    ref->reset();
                    return true;
                }
                T* typed = dynamic_cast<T*>(target);
                if (typed == nullptr) {
                    return false;
                }
                ref->reset(typed);
                return true;
            };
            d.getComponent = [](const void* field) -> Component* {
                return static_cast<const M*>(field)->get();
            };
        } else if constexpr (detail::IsVector<M>::value) {
            using E = typename detail::IsVector<M>::Element;
            d.kind = ValueKind::Array;
            d.element = &valueDesc<E>();
            d.size = [](const void* a) { return static_cast<const M*>(a)->size(); };
            d.resize = [](void* a, std::size_t n) { static_cast<M*>(a)->resize(n); };
            d.at = [](void* a, std::size_t i) -> void* { return &(*static_cast<M*>(a))[i]; };
        } else {
            static_assert(std::is_class_v<M>, "unsupported field type");
            d.kind = ValueKind::Record;
            d.record = [] { return TypeRegistry::instance().record(recordKey<M>()); };
        }
        return d;
    }();
    return desc;
}

// Builds the declaration of a component type T or a record type T.
template <class T> class TypeBuilder {
  public:
    explicit TypeBuilder(std::vector<FieldInfo>& fields, std::vector<OpInfo>* ops)
        : m_fields(fields), m_ops(ops) {}

    // Members of a base class of T are declared the same way, so derived types share them.
    template <class M, class B> TypeBuilder& field(const char* name, M B::*member) {
        static_assert(std::is_base_of_v<B, T> || std::is_same_v<B, T>);
        m_fields.push_back({name, &valueDesc<M>(),
                            [member](void* owner) -> void* { return &(static_cast<T*>(owner)->*member); }});
        return *this;
    }

    template <class R, class B> TypeBuilder& op(const char* name, R (B::*fn)()) {
        ops().push_back({name, ArgKind::None, false,
                         [fn](Component& c, const ArgValue&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }

    template <class R, class B, class A> TypeBuilder& op(const char* name, R (B::*fn)(A)) {
        ops().push_back({name, detail::argKindOf<A>(), false, [fn](Component& c, const ArgValue& v) {
                             (static_cast<T&>(c).*fn)(detail::argAs<A>(v));
                         }});
        return *this;
    }

    // An operation with a default argument, used when an action gives none.
    template <class R, class B, class A, class D>
    TypeBuilder& op(const char* name, R (B::*fn)(A), D fallback) {
        const std::remove_cvref_t<A> fallbackValue = fallback;
        ops().push_back(
            {name, detail::argKindOf<A>(), true, [fn, fallbackValue](Component& c, const ArgValue& v) {
                 if (std::holds_alternative<std::monostate>(v)) {
                     (static_cast<T&>(c).*fn)(fallbackValue);
                 } else {
                     (static_cast<T&>(c).*fn)(detail::argAs<A>(v));
                 }
             }});
        return *this;
    }

  private:
    std::vector<OpInfo>& ops() { return *m_ops; }
    std::vector<FieldInfo>& m_fields;
    std::vector<OpInfo>* m_ops;
};

template <class T> struct ComponentRegistrar {
    ComponentRegistrar(const char* name, void (*describe)(TypeBuilder<T>&)) {
        auto type = std::make_unique<TypeInfo>();
        type->name = name;
        TypeBuilder<T> builder(type->fields, &type->ops);
        describe(builder);
        type->steps = T::template stepsOf<T>();
        const TypeInfo* self = type.get();
        type->make = [self] {
            auto made = std::allocate_shared<T>(ComponentAllocator<T>{});
            made->Component::m_type = self;
            return std::static_pointer_cast<Component>(made);
        };
        type->isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        type->cppType = &typeid(T);
        TypeRegistry::instance().add(std::move(type));
    }
};

template <class T> struct RecordRegistrar {
    RecordRegistrar(const char* name, void (*describe)(TypeBuilder<T>&)) {
        auto record = std::make_unique<RecordInfo>();
        record->name = name;
        TypeBuilder<T> builder(record->fields, nullptr);
        describe(builder);
        TypeRegistry::instance().addRecord(recordKey<T>(), std::move(record));
    }
};

} // namespace toad

#define TOAD_COMPONENT(T)                                                                                    \
    static void toadDescribe_##T(::toad::TypeBuilder<T>& t);                                                 \
    [[maybe_unused]] static const ::toad::ComponentRegistrar<T> toadRegistrar_##T(#T, &toadDescribe_##T);    \
    static void toadDescribe_##T([[maybe_unused]] ::toad::TypeBuilder<T>& t)

#define TOAD_ENUM_NAMES(E, ...)                                                                              \
    template <> struct EnumNames<E> {                                                                        \
        static std::vector<std::string> get() { return {__VA_ARGS__}; }                                      \
    }

#define TOAD_RECORD(T)                                                                                       \
    static void toadDescribe_##T(::toad::TypeBuilder<T>& t);                                                 \
    [[maybe_unused]] static const ::toad::RecordRegistrar<T> toadRegistrar_##T(#T, &toadDescribe_##T);       \
    static void toadDescribe_##T([[maybe_unused]] ::toad::TypeBuilder<T>& t)
