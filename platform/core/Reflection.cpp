/*
 * Looks up reflected types, their fields and operations, and records. Each lookup is a linear
 * search that returns the first match, or null when there is none, so of two entries with the same
 * name the one added earlier wins.
 */
#include "platform/core/Reflection.h"

namespace toad {

const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (const auto& f : fields) {
        if (f.name == n) {
            return &f;
        }
    }
    return nullptr;
}

const OpInfo* TypeInfo::op(std::string_view n) const {
    for (const auto& o : ops) {
        if (o.name == n) {
            return &o;
        }
    }
    return nullptr;
}

TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::add(std::unique_ptr<TypeInfo> type) {
    // The index is the type's position in m_types: 0 for the first one added, 1 for the next.
    type->index = m_types.size();
    m_types.push_back(std::move(type));
}

void TypeRegistry::addRecord(const void* key, std::unique_ptr<RecordInfo> record) {
    m_records.emplace_back(key, std::move(record));
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    for (const auto& t : m_types) {
        if (t->name == name) {
            return t.get();
        }
    }
    return nullptr;
}

const TypeInfo* TypeRegistry::find(const std::type_info& cppType) const {
    for (const auto& t : m_types) {
        // Matches the exact C++ type only; a class derived from a registered one is not found
        // through its base.
        if (*t->cppType == cppType) {
            return t.get();
        }
    }
    return nullptr;
}

const RecordInfo* TypeRegistry::record(const void* key) const {
    for (const auto& [k, r] : m_records) {
        if (k == key) {
            return r.get();
        }
    }
    return nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> out;
    out.reserve(m_types.size());
    for (const auto& t : m_types) {
        // These pointers survive later additions, because the vector moves its unique_ptrs and not
        // the types they own.
        out.push_back(t.get());
    }
    return out;
}

} // namespace toad
