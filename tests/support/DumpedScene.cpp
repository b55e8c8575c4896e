/*
 * Answers questions about a scene dump by walking its JSON tree afresh for each lookup. The
 * lookups by id go through everyObject(), and those for fields and labels then pick a component of
 * the object found. The pointers handed out point into the held JSON, so they are good only while
 * this DumpedScene lives and is not assigned to.
 */
#include "tests/support/DumpedScene.h"

#include "tests/support/GameProcess.h"

namespace toad::testing {

namespace {

// Depth first: an object is added before its children are visited. Anything that is not an array
// ends the descent.
void collect(const nlohmann::json& objects, std::vector<const nlohmann::json*>& into) {
    if (!objects.is_array()) {
        return;
    }
    for (const nlohmann::json& o : objects) {
        into.push_back(&o);
        if (const auto children = o.find("children"); children != o.end()) {
            collect(*children, into);
        }
    }
}

} // namespace

DumpedScene::DumpedScene(nlohmann::json dump) : m_dump(std::move(dump)) {}

DumpedScene DumpedScene::read(const std::filesystem::path& file) {
    return DumpedScene(nlohmann::json::parse(readText(file)));
}

const nlohmann::json* DumpedScene::object(std::string_view id) const {
    for (const nlohmann::json* o : everyObject()) {
        // The first match in tree order wins. An object without an id reads as "", so looking up
        // an empty id finds it.
        if (o->value("id", "") == id) {
            return o;
        }
    }
    return nullptr;
}

const nlohmann::json* DumpedScene::fields(std::string_view id, std::string_view type) const {
    const nlohmann::json* o = object(id);
    return o != nullptr ? componentFields(*o, type) : nullptr;
}

std::optional<std::string> DumpedScene::labelText(std::string_view id) const {
    const nlohmann::json* label = fields(id, "Label");
    if (label == nullptr) {
        return std::nullopt;
    }
    // A label without a text gives an empty string, unlike a missing label, which gives none.
    return label->value("text", "");
}

std::vector<const nlohmann::json*> DumpedScene::everyObject() const {
    std::vector<const nlohmann::json*> all;
    // A default-made DumpedScene holds JSON null, where the search finds nothing, so the list
    // comes out empty.
    if (const auto objects = m_dump.find("objects"); objects != m_dump.end()) {
        collect(*objects, all);
    }
    return all;
}

const nlohmann::json* DumpedScene::componentFields(const nlohmann::json& object, std::string_view type) {
    const auto components = object.find("components");
    if (components == object.end()) {
        return nullptr;
    }
    for (const nlohmann::json& c : *components) {
        if (c.value("type", "") == type) {
            // The search ends at the first component of the type: if that one has no fields, the
            // answer is null even when a later one has some.
            const auto f = c.find("fields");
            return f != c.end() ? &*f : nullptr;
        }
    }
    return nullptr;
}

} // namespace toad::testing
