#include "platform/settings/Settings.h"

#include "platform/files/DataFolder.h"
#include "platform/log/Log.h"
#include "platform/settings/SettingsDatabase.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace toad {

namespace {

// Lets the value map be searched with a string_view, without building a string per call.
struct KeyHash {
    using is_transparent = void;
    // Stored strings are hashed through the same string_view conversion as search keys, so both
    // land in the same bucket.
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

// The kind names, in the order of SettingValue's alternatives.
constexpr const char* kKindNames[] = {"an int", "a float", "a string"};

} // namespace

struct Settings::Impl {
    struct Entry {
        SettingValue value;
        bool dirty = false;
    };
    using Values = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

    Impl(std::filesystem::path path, const Log& givenLog)
        : log(givenLog), database(std::move(path), givenLog) {
        // Loaded entries start clean: a flush before the first change writes nothing.
        for (auto& [key, value] : database.takeLoadedRows()) {
            values.emplace(std::move(key), Entry{std::move(value)});
        }
    }

    template <class T> T get(std::string_view key) const {
        const auto found = values.find(key);
        if (found == values.end()) {
            return T{};
        }
        if (const T* value = std::get_if<T>(&found->second.value)) {
            return *value;
        }
        warnOfKind(found->first, found->second.value.index(), SettingValue(T{}).index());
        return T{};
    }

    // Once per key: a value of the wrong kind is a fault of the stored data or of the game.
    void warnOfKind(const std::string& key, std::size_t stored, std::size_t asked) const {
        if (warnedKeys.insert(key).second) {
            log.warning("Settings: \"" + key + "\" is stored as " + kKindNames[stored] + ", not as " +
                        kKindNames[asked] + "; it reads as the default");
        }
    }

    // Stores `value` as a T. An equal value of the same kind changes nothing and is not written.
    template <class T, class V> void set(std::string_view key, const V& value) {
        auto found = values.find(key);
        if (found == values.end()) {
            found = values.emplace(std::string(key), Entry{T(value)}).first;
        } else if (T* current = std::get_if<T>(&found->second.value)) {
            // For strings this compares the stored string with a string_view, so setting an
            // unchanged text builds no string.
            if (*current == value) {
                return;
            }
            *current = value;
        } else {
            // A change of kind always counts as a change, even from int 1 to float 1.
            found->second.value.template emplace<T>(value);
        }
        markDirty(*found);
    }

    // The flag keeps an entry on the list once however often it is set, so a flush writes one row
    // per key, with the latest value.
    void markDirty(Values::value_type& node) {
        if (!node.second.dirty) {
            node.second.dirty = true;
            dirty.push_back(&node);
        }
    }

    void flush() {
        if (folder != nullptr) {
            // The rows go with the list files written since the last flush, as one commit.
            folder->commit(takeDirtyRows());
            return;
        }
        if (dirty.empty()) {
            return;
        }
        batch.clear();
        for (const Values::value_type* node : dirty) {
            batch.push_back({node->first, &node->second.value});
        }
        std::vector<LogLine> lines;
        const bool written = database.write(batch, lines);
        for (const LogLine& line : lines) {
            log.write(line.level, line.text);
        }
        // A failed write keeps every change pending for the next flush.
        if (written) {
            markClean();
        }
    }

    Rows takeDirtyRows() {
        Rows rows;
        for (const Values::value_type* node : dirty) {
            rows.emplace(node->first, node->second.value);
        }
        markClean();
        return rows;
    }

    void markClean() {
        for (Values::value_type* node : dirty) {
            node->second.dirty = false;
        }
        dirty.clear();
    }

    const Log& log;
    SettingsDatabase database;
    Values values;
    std::vector<Values::value_type*> dirty; // nodes of an unordered_map keep their address
    std::vector<SettingRow> batch;
    mutable std::unordered_set<std::string> warnedKeys;
    const DataFolder* folder = nullptr; // set: changes are committed through it
};

Settings::Settings(std::filesystem::path databasePath, const Log& log)
    : m_impl(std::make_unique<Impl>(std::move(databasePath), log)) {}

Settings::~Settings() {
    m_impl->flush();
}

// True whatever the kind of the value, so a key can exist and still read as 0 through the getter
// of another kind.
bool Settings::has(std::string_view key) const {
    return m_impl->values.contains(key);
}

int Settings::getInt(std::string_view key) const {
    return m_impl->get<int>(key);
}

float Settings::getFloat(std::string_view key) const {
    return m_impl->get<float>(key);
}

std::string Settings::getString(std::string_view key) const {
    return m_impl->get<std::string>(key);
}

void Settings::setInt(std::string_view key, int value) {
    m_impl->set<int>(key, value);
}

void Settings::setFloat(std::string_view key, float value) {
    // SQLite stores a NaN as NULL, which the table refuses: the whole frame's changes would fail.
    if (std::isnan(value)) {
        m_impl->log.warning("Settings: refused to store NaN under \"" + std::string(key) + "\" in " +
                            m_impl->database.path().string());
        return;
    }
    m_impl->set<float>(key, value);
}

void Settings::setString(std::string_view key, std::string_view value) {
    m_impl->set<std::string>(key, value);
}

void Settings::flush() {
    m_impl->flush();
}

void Settings::checkpoint() {
    if (m_impl->folder != nullptr) {
        m_impl->folder->requestCheckpoint();
    } else {
        m_impl->database.checkpoint();
    }
}

void Settings::commitThrough(const DataFolder& folder) {
    m_impl->flush();
    m_impl->folder = &folder;
}

void Settings::stopCommitting() {
    m_impl->folder = nullptr;
}

RowStore& Settings::store() {
    return m_impl->database;
}

void Settings::adopt(const Rows& rows) {
    for (const auto& [key, value] : rows) {
        m_impl->values.insert_or_assign(key, Impl::Entry{value});
    }
}

SaveTrouble Settings::saveTrouble() const {
    return m_impl->database.trouble();
}

// Stays true after a flush whose write failed, since the list is then kept.
bool Settings::hasUnflushedChanges() const {
    return !m_impl->dirty.empty();
}

std::vector<Settings::Stored> Settings::all() const {
    std::vector<Stored> out;
    out.reserve(m_impl->values.size());
    for (const auto& [key, entry] : m_impl->values) {
        out.push_back({key, entry.value});
    }
    std::sort(out.begin(), out.end(), [](const Stored& a, const Stored& b) { return a.key < b.key; });
    return out;
}

const std::filesystem::path& Settings::databasePath() const {
    return m_impl->database.path();
}

} // namespace toad
