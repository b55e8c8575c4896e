/*
 * Turns a live scene into JSON text. dumpScene walks the root objects that are not removed and
 * hands each to dumpObject, which calls itself for the children and passes the declared fields of
 * each component to ValueCodec::write.
 */
#include "platform/core/SceneDump.h"

#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/core/ValueCodec.h"

#include <nlohmann/json.hpp>

namespace toad {

using nlohmann::json;

namespace {

json dumpObject(const Object& o) {
    const Vec3 p = o.position();
    // Starts as an explicit array so that an object without components is dumped as [] and not as
    // null.
    json components = json::array();
    for (const auto& c : o.components()) {
        json fields = json::object();
        for (const FieldInfo& f : c->type().fields) {
            fields[f.name] = ValueCodec::write(*f.desc, f.access(c.get()));
        }
        components.push_back({{"type", c->type().name}, {"fields", std::move(fields)}});
    }
    json children = json::array();
    for (const Object* child : o.children()) {
        children.push_back(dumpObject(*child));
    }
    return {{"id", o.id()},
            {"name", o.name()},
            {"tag", o.tag()},
            {"layer", o.layer()},
            {"active", o.activeSelf()},
            {"position", json::array({p.x, p.y, p.z})},
            {"rotation", o.rotation().angle()},
            {"components", std::move(components)},
            {"children", std::move(children)}};
}

} // namespace

std::string dumpScene(const Scene& scene, long long frame, double time, int indent) {
    json objects = json::array();
    for (const Object* root : scene.roots()) {
        if (!root->isRemoved()) {
            objects.push_back(dumpObject(*root));
        }
    }
    const json dump{
        {"scene", scene.name()}, {"frame", frame}, {"time", time}, {"objects", std::move(objects)}};
    // A negative indent puts everything on one line. A string that is not valid UTF-8 makes dump
    // throw.
    return dump.dump(indent);
}

} // namespace toad
