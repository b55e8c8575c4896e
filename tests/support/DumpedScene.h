#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace toad::testing {

// A scene as `--dump-scene` writes it, read back: its objects found by scene id anywhere in the
// tree, their components' fields and labels' texts.
class DumpedScene {
  public:
    DumpedScene() = default;
    explicit DumpedScene(nlohmann::json dump);
    static DumpedScene read(const std::filesystem::path& file);

    const nlohmann::json& json() const { return m_dump; }
    // The object of this scene id, at any depth; null when there is none.
    const nlohmann::json* object(std::string_view id) const;
    // The fields of the object's first component of `type`; null when either is missing.
    const nlohmann::json* fields(std::string_view id, std::string_view type) const;
    // The text the object's label shows; none when the object or its label is missing.
    std::optional<std::string> labelText(std::string_view id) const;
    // Every object of the tree, each parent before its children.
    std::vector<const nlohmann::json*> everyObject() const;

    // The fields of a dumped object's first component of `type`; null when it has none.
    static const nlohmann::json* componentFields(const nlohmann::json& object, std::string_view type);

  private:
    nlohmann::json m_dump;
};

} // namespace toad::testing
