#pragma once

#include "platform/core/Ref.h"

#include <string>
#include <variant>
#include <vector>

namespace toad {

struct OpInfo;
struct TypeInfo;

// The argument of a bindable operation: none, bool, int, float, string or a scene object.
using ArgValue = std::variant<std::monostate, bool, int, float, std::string, ObjectRef>;

enum class ArgKind { None, Bool, Int, Float, String, Object };

// One action of a scene-bound event: an operation of a component (or of the object itself,
// when `component` is empty) on a target object, with the argument given in the scene data.
struct Action {
    ObjectRef target;
    std::string component; // type name; empty for the object's own SetActive and Remove
    std::string op;
    ArgValue arg; // monostate: the operation takes the event's argument or none

    // Resolved when the scene loads (or the action is built in code).
    const TypeInfo* componentType = nullptr;
    const OpInfo* resolved = nullptr;
};

// A scene-bound event: a list of actions set in the scene data and fired by the game's code.
class Event {
  public:
    void fire() const { fire(ArgValue{}); }
    // Fires with an argument for actions whose operation takes one and that set none themselves.
    void fire(const ArgValue& argument) const;

    bool empty() const { return actions.empty(); }
    std::vector<Action> actions;
};

} // namespace toad
