/*
 * Builds a scene from parsed JSON in passes, because values and copies may name objects that
 * appear later in the text. The objects of the lists are created first, while their field values
 * and copies are only noted, with pointers into the JSON trees. Template values are then written,
 * the copies made, and the remaining values written last. All passes share one map from id to
 * object and one error list, and a fault skips only the piece it touches, so that one load reports
 * as many faults as it can.
 */
#include "platform/core/SceneLoader.h"

#include "platform/core/Component.h"
#include "platform/core/ParsedSceneCache.h"
#include "platform/core/Scene.h"
#include "platform/core/ValueCodec.h"
#include "platform/files/DataFolder.h"
#include "platform/physics/PhysicsWorld.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <future>
#include <optional>
#include <unordered_map>

namespace toad {

using nlohmann::json;

namespace {

#ifdef __EMSCRIPTEN__
// A deferred read runs inside the future's get(), so here the parts are read one after another as
// build() takes them.
constexpr std::launch kPartReads = std::launch::deferred; // a page has one thread
#else
constexpr std::launch kPartReads = std::launch::async;
#endif

// Values waiting for applyFields. The pointer leads into a parsed tree, which must outlive the
// entry. The label stops inside an open quote, as in "field 'Mover.", and applyFields adds the
// field's name and the closing quote.
struct PendingFields {
    Object* object;
    Component* component;
    const json* fields;
    std::string where;
};

// A copy noted by buildObject and made later by makeCopy. A null parent means that the copy is a
// root object.
struct PendingCopy {
    const json* description;
    Object* parent;
    int siblingIndex;
    std::string where;
};

// The id a copy names ("@coin" names "coin"), if it names one.
std::optional<std::string> copySource(const json& description) {
    // The key must be present, since operator[] on a const json may not be asked for a missing
    // one. Only descriptions with a "copy" key become a PendingCopy.
    const json& source = description["copy"];
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    if (!source.is_string() || source.get<std::string>().rfind('@', 0) != 0) {
        return std::nullopt;
    }
    return source.get<std::string>().substr(1);
}

// For each id, the ids of the objects copied into its object (the object itself a copy, or a copy
// anywhere below it).
using CopiesHeld = std::unordered_map<std::string, std::vector<std::string>>;

} // namespace

// Serves a single load: the ids, the noted copies and the parts' trees gathered here belong to one
// scene.
class SceneBuilder {
  public:
    // The codec's callbacks hold this builder's address, so it must not be copied or moved once
    // constructed.
    SceneBuilder(Scene& scene, const std::string& file, std::vector<std::string>& errors)
        : m_scene(scene), m_file(file), m_errors(errors),
          m_codec([this](const std::string& id) { return resolve(id); },
                  [this](const std::string& message) { m_errors.push_back(message); }) {}

    void build(const json& root, const std::filesystem::path& includeDir) {
        if (!root.is_object()) {
            error(m_file + ": the scene must be a JSON object");
            return;
        }
        // An unknown key is reported but doesn't stop the build, so the faults further down are
        // found in the same load.
        for (const auto& [key, unused] : root.items()) {
            if (key != "physics" && key != "templates" && key != "objects" && key != "include") {
                error(m_file + ": unknown top-level key '" + key + "'");
            }
        }
        readPhysics(root);
        std::vector<Part> parts{{&root, m_file}};
        // The reads start before the root's own templates are built, so the two can overlap where
        // threads are used.
        std::vector<std::future<ReadPart>> reads = startReadingIncludes(root, includeDir);
        std::vector<PendingFields> templateFields;
        std::vector<PendingFields> objectFields;
        // Templates of every part before any object, so that copies made inside templates stand
        // before an object copies the template that holds them. A part's templates are built as
        // soon as it is read, while the parts after it are still being read.
        buildList(root, "templates", &m_scene.templateRoot(), templateFields);
        for (std::future<ReadPart>& read : reads) {
            // The returned pointer leads into the vector of parts and is good only until the next
            // takePart, which may move the vector's storage.
            if (const Part* part = takePart(read.get(), parts)) {
                m_file = part->file;
                buildList(*part->root, "templates", &m_scene.templateRoot(), templateFields);
            }
        }
        // Objects are created in a fixed order, the main file's first and then each part's in the
        // order of the include list, however the reads finished.
        for (const Part& part : parts) {
            m_file = part.file;
            buildList(*part.root, "objects", nullptr, objectFields);
        }
        // Templates take their values first, so copies carry them; then the copies stand, so
        // objects can refer to them; then everything else.
        applyFields(templateFields);
        // Needs the full list of copies from every part, so it can't be worked out before the
        // lists above are built.
        const CopiesHeld held = copiesHeld();
        // Copies are made in the order they were met, which puts those inside templates ahead of
        // those among the objects. The sibling indexes noted in buildObject count on this order.
        for (const PendingCopy& copy : m_copies) {
            if (const std::string cycle = cycleThrough(copy, held); !cycle.empty()) {
                error(copy.where + ".copy: a copy that contains itself (" + cycle + ")");
                continue;
            }
            if (copy.parent != nullptr && copy.parent->isTemplate()) {
                // A copy inside a template takes its own values at once: the template's copies carry them.
                std::vector<PendingFields> own;
                makeCopy(copy, own);
                applyFields(own);
            } else {
                // The copy's overrides join the end of the list and are written after the values
                // of the objects read from the lists, once every copy has been attempted.
                makeCopy(copy, objectFields);
            }
        }
        applyFields(objectFields);
    }

  private:
    // The tree isn't owned here: the main one is held by load() and the others by m_includes.
    struct Part {
        const json* root;
        std::string file;
    };

    // A part file read and parsed, or the faults that keep it out of the scene.
    struct ReadPart {
        // A null root keeps the part out of the scene. Errors can also come with a usable root,
        // for example after an unknown key.
        std::filesystem::path path;
        std::shared_ptr<const json> root;
        std::vector<std::string> errors;
    };

    // Wraps a fault found before any reading as a finished read, so that it keeps its place in the
    // list and is reported in order.
    static std::future<ReadPart> readyPart(std::vector<std::string> errors) {
        std::promise<ReadPart> ready;
        ready.set_value({{}, nullptr, std::move(errors)});
        return ready.get_future();
    }

    // Touches no member of the builder and gathers faults in its own result, because it may run on
    // another thread while the builder is at work.
    static ReadPart readPart(std::filesystem::path path, std::string name, std::string includer) {
        ReadPart part{std::move(path), nullptr, {}};
        std::string readError;
        const auto text = readWholeFile(part.path, readError);
        if (!text) {
            part.errors.push_back(includer + ": include '" + name + "': " + readError);
            return part;
        }
        const std::string file = part.path.string();
        // Under the async policy several parts can be in this call at once, all through the one
        // shared cache.
        std::shared_ptr<const json> parsed =
            ParsedSceneCache::instance().parseFile(file, *text, file, part.errors);
        if (!parsed) {
            return part;
        }
        if (!parsed->is_object()) {
            part.errors.push_back(part.path.string() + ": a part file must be a JSON object");
            return part;
        }
        // A nested "include" or a "physics" block is reported here and not followed. The part's
        // templates and objects are still built.
        for (const auto& [key, unused] : parsed->items()) {
            if (key != "templates" && key != "objects") {
                part.errors.push_back(part.path.string() +
                                      ": a part file holds only 'templates' and 'objects', not '" + key +
                                      "'");
            }
        }
        part.root = std::move(parsed);
        return part;
    }

    // A scene may take templates and objects from part files (one level deep), named relative
    // to the scenes folder: {"include": ["parts/MainHud.json"]}. Ids are shared by all parts.
    std::vector<std::future<ReadPart>> startReadingIncludes(const json& root,
                                                            const std::filesystem::path& includeDir) {
        std::vector<std::future<ReadPart>> reads;
        if (!root.contains("include")) {
            return reads;
        }
        const json& list = root["include"];
        if (!list.is_array()) {
            error(m_file + ": 'include' must be a list of part files");
            return reads;
        }
        // The parts are read and parsed side by side, most of a scene's loading time, and taken
        // in the order of the list, with their faults in that order.
        for (const json& entry : list) {
            // An entry that isn't a string becomes an empty name and so fails the check below with
            // the same message.
            const std::string name = entry.is_string() ? entry.get<std::string>() : std::string();
            const std::filesystem::path relative(name);
            // The test looks at whole path components and doesn't touch the disk:
            // "parts/../a.json" is refused, while "parts/a..b.json" passes.
            const bool safe =
                !name.empty() && relative.is_relative() &&
                std::none_of(relative.begin(), relative.end(), [](const auto& p) { return p == ".."; });
            if (!safe) {
                reads.push_back(readyPart(
                    {m_file + ": include " + entry.dump() + " must name a file inside the scenes folder"}));
                continue;
            }
            // std::async copies its arguments, so the read keeps the name of the including file
            // even after build() moves m_file on to another part.
            reads.push_back(std::async(kPartReads, readPart, includeDir / relative, name, m_file));
        }
        return reads;
    }

    // Takes a part that was read into the scene's parts, with its faults; null when it has no
    // content to build.
    const Part* takePart(ReadPart read, std::vector<Part>& parts) {
        // Faults are passed on before the root is checked, so a part that can't be used still says
        // why.
        m_errors.insert(m_errors.end(), read.errors.begin(), read.errors.end());
        if (!read.root) {
            return nullptr;
        }
        // Pending fields and copies point into this tree, so it's kept for the builder's lifetime.
        // Growth of the vector moves only the shared pointers, never the trees.
        m_includes.push_back(std::move(read.root));
        return &parts.emplace_back(Part{m_includes.back().get(), read.path.string()});
    }

    void error(std::string message) { m_errors.push_back(std::move(message)); }

    // Knows an object only once applyIdentity has registered its id. The id of a copy is therefore
    // unknown until makeCopy has run for it.
    Object* resolve(const std::string& id) {
        auto it = m_ids.find(id);
        return it == m_ids.end() ? nullptr : it->second;
    }

    void readPhysics(const json& root) {
        if (!root.contains("physics")) {
            return;
        }
        const json& p = root["physics"];
        const std::string where = m_file + ": physics";
        // Starts from the defaults, and a faulty gravity or ignore list doesn't prevent the world
        // from being made. Without a usable "physics" object the function returns before making
        // one.
        PhysicsSettings settings;
        if (!p.is_object()) {
            error(where + ": expected an object");
            return;
        }
        if (p.contains("gravity")) {
            m_codec.read(valueDesc<Vec2>(), &settings.gravity, p["gravity"], where + ".gravity");
        }
        if (p.contains("ignore")) {
            const json& ignore = p["ignore"];
            bool ok = ignore.is_array();
            // For anything but a list the loop runs over an empty array, and the error below is
            // reported.
            for (const json& pair : ok ? ignore : json::array()) {
                const bool isPair = pair.is_array() && pair.size() == 2;
                const std::optional<int> a = isPair ? ValueCodec::integer(pair[0], 0, 31) : std::nullopt;
                const std::optional<int> b = isPair ? ValueCodec::integer(pair[1], 0, 31) : std::nullopt;
                if (!a || !b) {
                    ok = false;
                    // One bad pair ends the list with a single error. The pairs before it stay in
                    // force.
                    break;
                }
                // Each layer has a mask of the layers it collides with, and both sides are cleared
                // to keep the masks symmetric. The pair [3, 5] clears bit 5 in the mask of layer 3
                // and bit 3 in the mask of layer 5.
                settings.collides[*a] &= ~(1u << *b);
                settings.collides[*b] &= ~(1u << *a);
            }
            if (!ok) {
                error(where + ".ignore: expected a list of layer pairs [a, b] from 0 to 31");
            }
        }
        for (const auto& [key, unused] : p.items()) {
            if (key != "gravity" && key != "ignore") {
                error(where + ": unknown key '" + key + "'");
            }
        }
        m_scene.setPhysics(std::make_unique<PhysicsWorld>(m_scene, settings));
    }

    void buildList(const json& root, const char* key, Object* parent, std::vector<PendingFields>& pending) {
        if (!root.contains(key)) {
            return;
        }
        if (!root[key].is_array()) {
            error(m_file + ": '" + key + "' must be a list of objects");
            return;
        }
        for (std::size_t i = 0; i < root[key].size(); ++i) {
            buildObject(root[key][i], parent, pending, m_file + ": " + key + "[" + std::to_string(i) + "]");
        }
    }

    // Picks the most telling name for messages: the id, then the name, then the position in the
    // file. It's called before the description is known to be an object, hence its own checks.
    static std::string label(const json& o, const std::string& fallback) {
        if (o.is_object() && o.contains("id") && o["id"].is_string()) {
            return "object '" + o["id"].get<std::string>() + "'";
        }
        if (o.is_object() && o.contains("name") && o["name"].is_string()) {
            return "object '" + o["name"].get<std::string>() + "'";
        }
        return fallback;
    }

    void buildObject(const json& o, Object* parent, std::vector<PendingFields>& pending,
                     const std::string& position) {
        // The position begins with the file name and ": ", which are cut off to avoid naming the
        // file twice. With "a.json: objects[2]" the cut is 6 + 2 characters and leaves
        // "objects[2]". This holds only while m_file is the file the position was made with.
        const std::string where = m_file + ": " + label(o, position.substr(m_file.size() + 2));
        if (!o.is_object()) {
            error(where + ": expected an object description");
            return;
        }
        static const char* const keys[] = {"id",         "name",     "tag",      "layer",
                                           "active",     "position", "rotation", "scale",
                                           "components", "children", "copy"};
        for (const auto& [key, unused] : o.items()) {
            if (std::find_if(std::begin(keys), std::end(keys),
                             [&name = key](const char* k) { return name == k; }) == std::end(keys)) {
                error(where + ": unknown key '" + key + "'");
            }
        }
        if (o.contains("copy")) {
            // Its place among its siblings: those built so far and the copies still to be made.
            const int index = static_cast<int>((parent ? parent->children() : m_scene.roots()).size()) +
                              m_pendingCopies[parent]++;
            // Nothing else of the description is read now. Its identity, components and any
            // "children" key are dealt with in makeCopy.
            m_copies.push_back({&o, parent, index, where});
            return;
        }
        // A "name" of the wrong type falls through to the id or the default here, and
        // applyIdentity reports it.
        const std::string name = o.contains("name") && o["name"].is_string() ? o["name"].get<std::string>()
                                 : o.contains("id") && o["id"].is_string()   ? o["id"].get<std::string>()
                                                                             : "Object";
        Object& object = m_scene.newObject(name, parent);
        applyIdentity(object, o, where);
        readComponents(object, o, pending, where, false);
        if (o.contains("children")) {
            if (!o["children"].is_array()) {
                error(where + ": 'children' must be a list");
                return;
            }
            for (std::size_t i = 0; i < o["children"].size(); ++i) {
                // The position grows with the depth, as in "objects[2].children[0]", so that a
                // nested object without id or name can still be found.
                buildObject(o["children"][i], &object, pending,
                            position + ".children[" + std::to_string(i) + "]");
            }
        }
    }

    // Touches only what the description mentions. A copy thus keeps what instantiate gave it
    // wherever it has no override.
    void applyIdentity(Object& object, const json& o, const std::string& where) {
        if (o.contains("id")) {
            if (!o["id"].is_string() || o["id"].get<std::string>().empty()) {
                error(where + ": 'id' must be a non-empty string");
            } else {
                const std::string id = o["id"].get<std::string>();
                // When an id is repeated the map keeps the first object, and references go on
                // leading to that one.
                if (!m_ids.emplace(id, &object).second) {
                    error(where + ": the id '" + id + "' is used twice");
                }
                object.setId(id);
            }
        }
        if (o.contains("name")) {
            o["name"].is_string() ? object.setName(o["name"].get<std::string>())
                                  : error(where + ".name: expected a string");
        }
        if (o.contains("tag")) {
            o["tag"].is_string() ? object.setTag(o["tag"].get<std::string>())
                                 : error(where + ".tag: expected a string");
        }
        if (o.contains("layer")) {
            const std::optional<int> layer = ValueCodec::integer(o["layer"], 0, 31);
            layer ? object.setLayer(*layer) : error(where + ".layer: expected a layer from 0 to 31");
        }
        if (o.contains("active")) {
            // Written straight to the member, since the state of the hierarchy is worked out once
            // for the whole scene at the end of load(). The cast to void gives both branches the
            // same type.
            o["active"].is_boolean() ? void(object.m_activeSelf = o["active"].get<bool>())
                                     : error(where + ".active: expected true or false");
        }
        if (o.contains("position")) {
            Vec3 p;
            m_codec.read(valueDesc<Vec3>(), &p, o["position"], where + ".position");
            object.setLocalPosition(p);
        }
        if (o.contains("rotation")) {
            const std::optional<float> degrees = ValueCodec::number(o["rotation"]);
            degrees ? object.setLocalRotation(Quat::fromAngle(*degrees))
                    : error(where + ".rotation: expected degrees");
        }
        if (o.contains("scale")) {
            Vec3 s{1, 1, 1};
            // A single number scales all axes alike, so 2 becomes (2, 2, 2).
            if (o["scale"].is_number()) {
                const std::optional<float> f = ValueCodec::number(o["scale"]);
                f ? void(s = {*f, *f, *f})
                  : error(where + ".scale: expected a number within a float's range");
            } else {
                m_codec.read(valueDesc<Vec3>(), &s, o["scale"], where + ".scale");
                // Two numbers give x and y only, so z is put back to 1 whatever the codec left in
                // it.
                if (o["scale"].is_array() && o["scale"].size() == 2) {
                    s.z = 1;
                }
            }
            object.setLocalScale(s);
        }
    }

    // Adds the described components, or (for a copy) finds the copy's own to override.
    void readComponents(Object& object, const json& o, std::vector<PendingFields>& pending,
                        const std::string& where, bool overrideExisting) {
        if (!o.contains("components")) {
            return;
        }
        if (!o["components"].is_array()) {
            error(where + ": 'components' must be a list");
            return;
        }
        for (const json& c : o["components"]) {
            // A faulty entry is skipped on its own, and the components after it are still read.
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                error(where + ": a component needs a \"type\"");
                continue;
            }
            const std::string typeName = c["type"].get<std::string>();
            for (const auto& [key, unused] : c.items()) {
                if (key != "type" && key != "fields") {
                    error(where + " " + typeName + ": unknown key '" + key + "'");
                }
            }
            const TypeInfo* type = TypeRegistry::instance().find(typeName);
            if (type == nullptr) {
                error(where + ": unknown component type '" + typeName + "'");
                continue;
            }
            Component* component = nullptr;
            if (overrideExisting) {
                // A copy can only set components it already has. It can't gain new ones through
                // its description.
                component = object.getComponent(*type);
                if (component == nullptr) {
                    error(where + ": the copy has no " + typeName + " to set");
                    continue;
                }
            } else {
                auto made = type->make();
                // The plain pointer is taken before ownership moves to the object, because the
                // pending entry below needs it.
                component = made.get();
                object.attachComponent(std::move(made));
            }
            if (c.contains("fields")) {
                if (!c["fields"].is_object()) {
                    error(where + " " + typeName + ": 'fields' must be an object");
                    continue;
                }
                // Only noted, because the values may refer to ids that aren't registered yet.
                pending.push_back({&object, component, &c["fields"], where + " field '" + typeName + "."});
            }
        }
    }

    // Writes in list order, so if two entries set the same field the later one stands. Unknown
    // fields are reported and the others still written.
    void applyFields(const std::vector<PendingFields>& pending) {
        for (const PendingFields& p : pending) {
            const TypeInfo& type = p.component->type();
            for (const auto& [name, value] : p.fields->items()) {
                const FieldInfo* field = type.field(name);
                const std::string where = p.where + name + "'";
                if (field == nullptr) {
                    error(where + ": " + type.name + " has no such field");
                    continue;
                }
                // The field's descriptor tells the codec how to read the value, and access() says
                // where in this component to put it.
                m_codec.read(*field->desc, field->access(p.component), value, where);
            }
        }
    }

    // The ids whose objects take in the copy: its own, and those of the objects it sits in.
    static std::vector<std::string> holdersOf(const PendingCopy& copy) {
        // The copy's own id comes from its description, since the copy itself hasn't been made
        // yet. The objects around it exist already and are asked directly.
        std::vector<std::string> holders;
        const json& o = *copy.description;
        if (o.contains("id") && o["id"].is_string()) {
            holders.push_back(o["id"].get<std::string>());
        }
        for (const Object* up = copy.parent; up != nullptr; up = up->parent()) {
            if (!up->id().empty()) {
                holders.push_back(up->id());
            }
        }
        return holders;
    }

    // With a copy of "@coin" anywhere below the template 'chest', the entry for 'chest' lists
    // 'coin'. Malformed sources are left out here and reported by makeCopy.
    CopiesHeld copiesHeld() const {
        CopiesHeld held;
        for (const PendingCopy& copy : m_copies) {
            if (const auto source = copySource(*copy.description)) {
                for (const std::string& holder : holdersOf(copy)) {
                    held[holder].push_back(*source);
                }
            }
        }
        return held;
    }

    // The chain by which a copy would hold itself, "'a' -> 'b' -> 'a'", or empty when its source
    // never leads back to an object that holds the copy. Searched breadth-first, without recursion.
    static std::string cycleThrough(const PendingCopy& copy, const CopiesHeld& held) {
        const auto source = copySource(*copy.description);
        if (!source) {
            return {};
        }
        const std::vector<std::string> holders = holdersOf(copy);
        // Serves both as the set of ids already seen and as the links back to the source, which
        // itself has an empty link.
        std::unordered_map<std::string, std::string> reachedFrom{{*source, {}}};
        std::vector<std::string> queue{*source};
        // Goes by index and takes each id by value, because push_back in the loop can move the
        // queue's storage.
        for (std::size_t i = 0; i < queue.size(); ++i) {
            const std::string id = queue[i];
            if (std::find(holders.begin(), holders.end(), id) != holders.end()) {
                std::string chain = "'" + id + "'";
                // Say 'a' holds a copy of 'b' and 'b' one of 'a'. For the copy in 'a' the search
                // goes from 'b' to 'a', a holder. Walking back gives "'b' -> 'a'", and the holder
                // put in front makes "'a' -> 'b' -> 'a'".
                for (std::string at = id; at != *source;) {
                    at = reachedFrom[at];
                    chain = "'" + at + "' -> " + chain;
                }
                return "'" + id + "' -> " + chain;
            }
            const auto next = held.find(id);
            for (const std::string& inner : next == held.end() ? std::vector<std::string>{} : next->second) {
                // Each id is queued once at most, so the search ends even when it meets a loop
                // that doesn't involve this copy.
                if (reachedFrom.emplace(inner, id).second) {
                    queue.push_back(inner);
                }
            }
        }
        return {};
    }

    void makeCopy(const PendingCopy& copy, std::vector<PendingFields>& pending) {
        const json& o = *copy.description;
        const auto id = copySource(o);
        if (!id) {
            error(copy.where + ".copy: expected \"@templateId\"");
            return;
        }
        // The source may be a template, a plain object or an earlier copy with an id of its own.
        Object* original = resolve(*id);
        if (original == nullptr) {
            error(copy.where + ".copy: no template or object with id '" + *id + "'");
            return;
        }
        Object& made = m_scene.instantiate(*original, copy.parent);
        made.setSiblingIndex(copy.siblingIndex);
        // Clears the id before the description is applied, so a copy without an "id" key ends up
        // with none.
        made.setId("");
        applyIdentity(made, o, copy.where);
        readComponents(made, o, pending, copy.where, true);
        if (o.contains("children")) {
            error(copy.where + ": a copy takes its children from its template");
        }
    }

    Scene& m_scene;
    // The file being built at the moment, used as the prefix of messages. build() changes it from
    // part to part.
    std::string m_file;
    std::vector<std::shared_ptr<const json>> m_includes; // the parts' trees, held while they are built
    std::vector<std::string>& m_errors;
    ValueCodec m_codec;
    std::unordered_map<std::string, Object*> m_ids;
    std::vector<PendingCopy> m_copies;
    // Copies noted so far under each parent, with null standing for the scene's roots.
    std::unordered_map<const Object*, int> m_pendingCopies;
};

bool SceneLoader::load(Scene& scene, std::string_view text, const std::string& fileLabel,
                       std::vector<std::string>& errors, const std::filesystem::path& includeDir,
                       const std::filesystem::path& file) {
    // The caller's list may already hold messages, so success means that none were added, not that
    // the list is empty.
    const std::size_t before = errors.size();
    const std::shared_ptr<const json> root =
        file.empty() ? ParsedSceneCache::parse(text, fileLabel, errors)
                     : ParsedSceneCache::instance().parseFile(file.string(), text, fileLabel, errors);
    if (!root) {
        return false;
    }
    // Set before the first object is created and still set on return.
    scene.m_loading = true;
    SceneBuilder(scene, fileLabel, errors).build(*root, includeDir);
    // Needed because "active" was written without updating the hierarchy. The loop walks a copy of
    // the root list, so a change to the scene's own list can't upset it.
    for (Object* o : std::vector<Object*>(scene.roots())) {
        o->refreshActiveInHierarchy(true);
    }
    // After a fault in the build the result is false, yet the scene keeps everything that could be
    // built.
    return errors.size() == before;
}

} // namespace toad
