#pragma once
// Turns objects and components into JSON for the scenario runner and tests.
//
//   object:     {"path", "name", "tag", "layer", "activeSelf", "activeInHierarchy",
//                "position", "localPosition", "eulerAngles", "localEulerAngles",
//                "localScale", "children": [names in order],
//                "components": [{"type", "enabled", "fields": {…}}]}
//   object ref: {"path", "active", "localPosition", "localScale", "layer", "childCount"},
//               null once the object is gone
//   component ref: whatever the component shows through ReflectAsValue (a Text its text,
//               a Button its interactable flag), by default {"type", "path", "enabled"}
//
// Numbers are written at float precision (0.1f reads back as 0.1, not 0.10000000149) and
// whole ones without a fraction (1, not 1.0), so answers are short and the same everywhere.
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tov {

/// Keys keep the order they were written in, so answers read like the inspected class.
using InspectJson = nlohmann::ordered_json;

InspectJson InspectObject(const GameObject& obj);
InspectJson InspectObjectRef(const GameObject* obj);
/// {"type", "enabled", "fields"} of one component.
InspectJson InspectComponent(Component& c);
/// The fields alone, as Reflect lists them.
InspectJson InspectFields(Component& c);

/// The methods a component binds in Reflect, in the order it lists them.
std::vector<std::pair<std::string, Reflector::MethodFn>> ReflectedMethods(Component& c);

/// A copy of `value` with every floating-point number rounded to float precision.
InspectJson TidyJson(const nlohmann::json& value);
/// One float as the inspector writes it.
double TidyNumber(double value);
/// TidyNumber as JSON: whole values as integers ([0,1,0], not [0.0,1.0,0.0]).
InspectJson NumberJson(double value);
InspectJson Vec3Json(Vec3 v);

}  // namespace tov
