/*
 * Turns a script's path text into an object of the running world. Plain paths go straight to the
 * world's own lookup; those starting with '@' are parsed into class, field conditions and child
 * path, then matched against the world's objects in order. Field conditions are read and compared
 * by the same code that serves script refs, so both agree on what equal means.
 */
#include "platform/app/ScriptPaths.h"

#include <utility>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/app/ScriptRefs.h"
#include "platform/content/Registry.h"

namespace eng {

namespace {

struct ClassPath {
    std::string cls;
    std::vector<std::pair<std::string, std::string>> fields;  // field = value
    std::string rest;                                         // after the '/', may be empty
};

// "@Door[open=1,id=3]/Lamp" gives cls "Door", fields open=1 and id=3, and rest "Lamp". The search
// starts at 1 to step over the '@'.
bool parseClassPath(const std::string& path, ClassPath& out, std::string& err) {
    size_t end = path.find_first_of("[/", 1);
    out.cls = path.substr(1, end == std::string::npos ? std::string::npos : end - 1);
    if (out.cls.empty()) {
        err = "expected a class name after '@' in " + path;
        return false;
    }
    if (end != std::string::npos && path[end] == '[') {
        size_t close = path.find(']', end);
        if (close == std::string::npos) {
            err = "'[' without ']' in " + path;
            return false;
        }
        std::string list = path.substr(end + 1, close - end - 1);
        // The <= lets an empty list, or the empty item after a trailing comma, reach the check
        // below and fail. A value may hold '=', since the first one splits, but not ',' or ']'.
        for (size_t from = 0; from <= list.size();) {
            size_t comma = list.find(',', from);
            std::string item = list.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
            size_t eq = item.find('=');
            if (eq == std::string::npos || eq == 0) {
                err = "expected field=value in " + path + ", not \"" + item + "\"";
                return false;
            }
            out.fields.emplace_back(item.substr(0, eq), item.substr(eq + 1));
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
        end = close + 1;
        if (end < path.size() && path[end] != '/') {
            err = "expected '/' after ']' in " + path;
            return false;
        }
    }
    if (end != std::string::npos && end < path.size()) {
        out.rest = path.substr(end + 1);
        if (out.rest.empty()) {
            err = "expected a child name after '/' in " + path;
            return false;
        }
    }
    return true;
}

// Whether b's fields hold the wanted values; false with err set when a field does not exist.
bool fieldsMatch(Behaviour& b, const ClassPath& cp, bool& match, std::string& err) {
    match = true;
    for (auto& [field, want] : cp.fields) {
        RefValue v;
        if (!readBehaviourField(b, cp.cls, field, v, err)) return false;
        bool equal = false;
        compareRef(v, "==", want, equal);
        // No early return: a later condition naming an unknown field must still be reported.
        if (!equal) match = false;
    }
    return true;
}

// Goes down one name per round; a missing child, or an inactive one when those are not wanted,
// ends the walk with null.
Object* childPath(Object* from, const std::string& rest, bool includeInactive) {
    size_t start = 0;
    while (from) {
        size_t slash = rest.find('/', start);
        Object* next = from->child(rest.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        from = next && (includeInactive || next->activeSelf()) ? next : nullptr;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return from;
}

}  // namespace

bool findScriptObject(Engine& engine, const std::string& path, bool includeInactive, Object*& out, std::string& err) {
    out = nullptr;
    if (path.empty() || path[0] != '@') {
        out = engine.world().findPath(path, includeInactive);
        return true;
    }
    ClassPath cp;
    if (!parseClassPath(path, cp, err)) return false;
    // Without this check a misspelled class would look like an object that is not there. Field
    // names are checked only against objects that carry the class.
    if (!Registry::instance().find(cp.cls)) {
        err = "no behaviour class " + cp.cls;
        return false;
    }
    Object* found = nullptr;
    bool ok = true;
    engine.world().forEach([&](Object& o) {
        // The visit runs on over the remaining objects, so this keeps the first match and the
        // first error.
        if (found || !ok) return;
        Behaviour* b = o.behaviourNamed(cp.cls);
        bool match = false;
        if (b && (ok = fieldsMatch(*b, cp, match, err)) && match) found = &o;
    });
    if (!ok) return false;
    // Only the first match is tried: if it lacks the child, later matches are not searched.
    out = found && !cp.rest.empty() ? childPath(found, cp.rest, includeInactive) : found;
    return true;
}

Object* scriptObjectAt(Engine& engine, const std::string& path, bool includeInactive, std::string& err) {
    Object* o = nullptr;
    if (!findScriptObject(engine, path, includeInactive, o, err)) return nullptr;
    if (!o) err = "no object at " + path;
    return o;
}

}  // namespace eng
