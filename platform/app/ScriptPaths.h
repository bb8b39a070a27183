#pragma once
// The driver's PATH forms: a path from a root ("Canvas/Panel/Btn"), or an object found by its
// behaviour: "@Class" (the first active object in scene order carrying a behaviour of class
// Class), "@Class[field=value,...]" (the first whose behaviour's fields have those values, as
// `expect ==` compares them) and either of those followed by "/child/path".
#include <string>

namespace eng {

class Engine;
class Object;

// Finds the object at `path`. includeInactive lets a plain path, and the part after an
// @Class form, reach inactive objects (the @Class object itself is always an active one).
// Returns false with err set when the path is malformed or names an unknown class or field;
// otherwise true, with `out` null when nothing is there.
bool findScriptObject(Engine& engine, const std::string& path, bool includeInactive, Object*& out, std::string& err);

// The same, with "no object at PATH" as the error when nothing is there.
Object* scriptObjectAt(Engine& engine, const std::string& path, bool includeInactive, std::string& err);

}  // namespace eng
