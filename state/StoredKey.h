#pragma once

#include "platform/settings/Settings.h"

#include <string>
#include <string_view>
#include <type_traits>

namespace toad {

// A key of the stored settings with the one type the game uses it with.
template <class T> class StoredKey {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, std::string>);

  public:
    constexpr explicit StoredKey(std::string_view name) : m_name(name) {}

    std::string_view name() const { return m_name; }
    bool exists(const Settings& s) const { return s.has(m_name); }
    T get(const Settings& s) const {
        if constexpr (std::is_same_v<T, int>) {
            return s.getInt(m_name);
        } else if constexpr (std::is_same_v<T, float>) {
            return s.getFloat(m_name);
        } else {
            return s.getString(m_name);
        }
    }
    void set(Settings& s, const T& value) const {
        if constexpr (std::is_same_v<T, int>) {
            s.setInt(m_name, value);
        } else if constexpr (std::is_same_v<T, float>) {
            s.setFloat(m_name, value);
        } else {
            s.setString(m_name, value);
        }
    }
    // Writes `initial` only when the key is absent; an existing value is never replaced.
    void initialise(Settings& s, const T& initial) const {
        if (!exists(s)) {
            set(s, initial);
        }
    }

  private:
    std::string_view m_name;
};

// A key composed at run time ("Coins_" + id); owns its name.
template <class T> class ComposedKey {
  public:
    explicit ComposedKey(std::string name) : m_name(std::move(name)) {}
    StoredKey<T> key() const { return StoredKey<T>(m_name); }
    bool exists(const Settings& s) const { return key().exists(s); }
    T get(const Settings& s) const { return key().get(s); }
    void set(Settings& s, const T& value) const { key().set(s, value); }
    void initialise(Settings& s, const T& initial) const { key().initialise(s, initial); }
    const std::string& name() const { return m_name; }

  private:
    std::string m_name;
};

} // namespace toad
