#include "platform/app/ScriptRefs.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "platform/app/Engine.h"
#include "platform/app/ScriptText.h"
#include "platform/content/Registry.h"

namespace eng {

namespace {

// ---- text of values ------------------------------------------------------------------------

// Float fields come back as doubles; printing the float's own shortest form keeps 0.1f as
// "0.1" so that scripts can compare it with the number they wrote.
std::string numberText(double d) {
    char buf[64];
    float f = static_cast<float>(d);
    std::to_chars_result r;
    if (static_cast<double>(f) == d)
        r = std::to_chars(buf, buf + sizeof buf, f);
    else
        r = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, r.ptr);
}

RefValue valueOf(const Json& v) {
    RefValue out;
    if (v.is_number_float())
        out.text = numberText(v.get<double>());
    else
        out.text = jsonToText(v);
    out.isBool = v.is_boolean();
    return out;
}

bool parseFlag(const std::string& s, bool& out) {
    if (s == "1" || s == "true") return out = true, true;
    if (s == "0" || s == "false") return out = false, true;
    return false;
}

bool parseFloat(const std::string& s, float& out) {
    if (!isScriptNumber(s)) return false;
    out = std::strtof(s.c_str(), nullptr);
    return true;
}

// ---- fields ----------------------------------------------------------------------------------

struct Step {
    bool isIndex = false;
    size_t index = 0;
    std::string name;
};

struct FieldRef {
    std::string path;  // empty: the one active instance of the class
    std::string cls;
    std::string field;
    std::vector<Step> steps;  // [i] and .name after the field, for lists and records
};

bool parseFieldRef(const std::string& text, FieldRef& out, std::string& err) {
    std::string s = text;
    size_t colon = s.rfind(':');
    if (colon != std::string::npos) {
        out.path = s.substr(0, colon);
        s = s.substr(colon + 1);
        if (out.path.empty()) {
            err = "the path before ':' is empty";
            return false;
        }
    }
    size_t dot = s.find('.');
    if (dot == std::string::npos || dot == 0) {
        err = "expected Class.field";
        return false;
    }
    out.cls = s.substr(0, dot);
    auto nameEnd = [&](size_t from) {
        while (from < s.size() && s[from] != '[' && s[from] != '.') ++from;
        return from;
    };
    size_t i = dot + 1, j = nameEnd(i);
    out.field = s.substr(i, j - i);
    if (out.field.empty()) {
        err = "expected a field name after \"" + out.cls + ".\"";
        return false;
    }
    i = j;
    while (i < s.size()) {
        Step st;
        if (s[i] == '[') {
            size_t close = s.find(']', i);
            if (close == std::string::npos) {
                err = "'[' without ']'";
                return false;
            }
            const char* b = s.data() + i + 1;
            const char* e = s.data() + close;
            auto [p, ec] = std::from_chars(b, e, st.index);
            if (ec != std::errc() || p != e || b == e) {
                err = "the index \"" + std::string(b, e) + "\" is not a whole number";
                return false;
            }
            st.isIndex = true;
            i = close + 1;
        } else {
            j = nameEnd(i + 1);
            st.name = s.substr(i + 1, j - i - 1);
            if (st.name.empty()) {
                err = "expected a name after '.'";
                return false;
            }
            i = j;
        }
        out.steps.push_back(std::move(st));
    }
    return true;
}

struct BoundField {
    Behaviour* behaviour = nullptr;
    const FieldInfo* field = nullptr;
    void* target = nullptr;
};

bool bindField(Engine& engine, const FieldRef& fr, BoundField& out, std::string& err) {
    if (!Registry::instance().find(fr.cls)) {
        err = "no behaviour class " + fr.cls;
        return false;
    }
    World& world = engine.world();
    if (fr.path.empty()) {
        out.behaviour = world.findOfClass(fr.cls);
        if (!out.behaviour) {
            err = "no active " + fr.cls;
            return false;
        }
    } else {
        Object* o = world.findPath(fr.path, true);
        if (!o) {
            err = "no object at " + fr.path;
            return false;
        }
        out.behaviour = o->behaviourNamed(fr.cls);
        if (!out.behaviour) {
            err = fr.path + " has no " + fr.cls;
            return false;
        }
    }
    const ClassInfo* ci = out.behaviour->classInfo();
    out.field = ci ? ci->field(fr.field) : nullptr;
    if (!out.field || !out.field->target) {
        err = fr.cls + " has no field " + fr.field;
        return false;
    }
    out.target = out.field->target(out.behaviour);
    return true;
}

// Whether the first step is handled by the field's own element access.
bool firstStepIsElement(const FieldRef& fr, const BoundField& bf) {
    return !fr.steps.empty() && fr.steps[0].isIndex && bf.field->isArray;
}

bool elementInRange(const FieldRef& fr, const BoundField& bf, std::string& err) {
    size_t n = bf.field->size(bf.target);
    if (fr.steps[0].index < n) return true;
    err = fr.cls + "." + fr.field + " has " + std::to_string(n) + " entries, no [" + std::to_string(fr.steps[0].index) + "]";
    return false;
}

// Walks the remaining steps inside a JSON value; null when one does not exist.
Json* walk(Json& root, const std::vector<Step>& steps, size_t from, std::string& err) {
    Json* cur = &root;
    for (size_t k = from; k < steps.size(); ++k) {
        const Step& st = steps[k];
        if (st.isIndex) {
            if (!cur->is_array() || st.index >= cur->size()) {
                err = "no entry [" + std::to_string(st.index) + "]";
                return nullptr;
            }
            cur = &(*cur)[st.index];
        } else {
            if (!cur->is_object() || !cur->contains(st.name)) {
                err = "no field " + st.name;
                return nullptr;
            }
            cur = &(*cur)[st.name];
        }
    }
    return cur;
}

bool readField(Engine& engine, const std::string& ref, Json& out, std::string& err) {
    FieldRef fr;
    BoundField bf;
    if (!parseFieldRef(ref, fr, err) || !bindField(engine, fr, bf, err)) return false;
    size_t from = 0;
    if (firstStepIsElement(fr, bf)) {
        if (!elementInRange(fr, bf, err)) return false;
        out = bf.field->getAt(bf.target, fr.steps[0].index);
        from = 1;
    } else {
        out = bf.field->get(bf.target);
    }
    Json* leaf = walk(out, fr.steps, from, err);
    if (!leaf) return false;
    out = Json(*leaf);
    return true;
}

// A list or record takes JSON text ("[1, 2]"); everything else takes the text itself, which
// the field's codec parses (numbers, 1/0/true/false, object paths).
Json valueFor(const Json& current, const std::string& value) {
    if (current.is_array() || current.is_object()) {
        Json parsed = Json::parse(value, nullptr, false);
        if (!parsed.is_discarded()) return parsed;
    }
    return Json(value);
}

bool writeField(Engine& engine, const std::string& ref, const std::string& value, std::string& err) {
    FieldRef fr;
    BoundField bf;
    if (!parseFieldRef(ref, fr, err) || !bindField(engine, fr, bf, err)) return false;
    World& world = engine.world();
    RefResolver resolve = [&world](const std::string& p) {
        Object* o = world.findPath(p, true);
        return o ? o : world.find(p);
    };
    const FieldInfo& f = *bf.field;
    bool element = firstStepIsElement(fr, bf);
    if (element && !elementInRange(fr, bf, err)) return false;
    Json whole = element ? f.getAt(bf.target, fr.steps[0].index) : f.get(bf.target);
    Json* leaf = walk(whole, fr.steps, element ? 1 : 0, err);
    if (!leaf) return false;
    *leaf = valueFor(*leaf, value);
    bool ok = element ? f.setAt(bf.target, fr.steps[0].index, whole, resolve, err) : f.set(bf.target, whole, resolve, err);
    if (!ok) err = ref + ": " + err;
    return ok;
}

// ---- objects -------------------------------------------------------------------------------

Object* objectAt(Engine& engine, const std::string& path, std::string& err) {
    Object* o = engine.world().findPath(path, true);
    if (!o) err = "no object at " + path;
    return o;
}

// "Canvas/Panel.x" -> path and axis. Object names may hold dots, the axis is after the last.
bool splitAxis(const std::string& s, std::string& path, int& axis, std::string& err) {
    size_t dot = s.rfind('.');
    std::string a = dot == std::string::npos ? "" : s.substr(dot + 1);
    if (a != "x" && a != "y" && a != "z") {
        err = "expected PATH.x, PATH.y or PATH.z";
        return false;
    }
    path = s.substr(0, dot);
    axis = a[0] - 'x';
    return true;
}

float& axisOf(Vec3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// label:Class.field when the class is known and has the field, label:PATH otherwise.
Object* labelObject(Engine& engine, const std::string& what, std::string& err) {
    size_t dot = what.find('.');
    if (dot != std::string::npos && what.find('/') == std::string::npos && what.find(':') == std::string::npos) {
        const ClassInfo* ci = Registry::instance().find(what.substr(0, dot));
        std::string fieldName = what.substr(dot + 1, what.find_first_of("[.", dot + 1) - dot - 1);
        if (ci && ci->field(fieldName)) {
            Json v;
            if (!readField(engine, what, v, err)) return nullptr;
            if (!v.is_string() || v.get<std::string>().empty()) {
                err = what + " refers to no object";
                return nullptr;
            }
            return objectAt(engine, v.get<std::string>(), err);
        }
    }
    return objectAt(engine, what, err);
}

bool startsWith(const std::string& s, const char* prefix, std::string& rest) {
    size_t n = std::char_traits<char>::length(prefix);
    if (s.compare(0, n, prefix) != 0) return false;
    rest = s.substr(n);
    return true;
}

}  // namespace

bool readRef(Engine& engine, const std::string& ref, RefValue& out, std::string& err) {
    std::string rest;
    out = RefValue{};
    if (ref == "scene") {
        out.text = engine.sceneName();
        return true;
    }
    if (ref == "volume") {
        out.text = numberText(engine.audio().masterVolume());
        return true;
    }
    if (ref == "music") {
        out.text = engine.audio().musicNow();
        return true;
    }
    if (startsWith(ref, "store:", rest)) {
        out.text = engine.store().text(rest);
        return true;
    }
    if (startsWith(ref, "label:", rest)) {
        Object* o = labelObject(engine, rest, err);
        if (!o) return false;
        if (!o->label) {
            err = o->path() + " has no label";
            return false;
        }
        out.text = o->label->text;
        return true;
    }
    if (startsWith(ref, "visible:", rest)) {
        // An object that is not there is not visible either.
        Object* o = engine.world().findPath(rest, true);
        out.text = o && o->activeInHierarchy() && o->sprite && o->sprite->enabled ? "1" : "0";
        return true;
    }
    if (startsWith(ref, "alpha:", rest)) {
        Object* o = objectAt(engine, rest, err);
        if (!o) return false;
        if (!o->sprite && !o->label) {
            err = rest + " has neither a sprite nor a label";
            return false;
        }
        out.text = numberText(o->sprite ? o->sprite->color.a : o->label->color.a);
        return true;
    }
    bool isPos = startsWith(ref, "pos:", rest);
    if (isPos || startsWith(ref, "scale:", rest)) {
        std::string path;
        int axis;
        if (!splitAxis(rest, path, axis, err)) return false;
        Object* o = objectAt(engine, path, err);
        if (!o) return false;
        Vec3 v = isPos ? o->worldPosition() : o->scale;
        out.text = numberText(axisOf(v, axis));
        return true;
    }
    Json v;
    if (!readField(engine, ref, v, err)) return false;
    out = valueOf(v);
    return true;
}

bool writeRef(Engine& engine, const std::string& ref, const std::string& value, std::string& err) {
    std::string rest;
    float number = 0;
    if (ref == "scene") {
        err = "scene cannot be set; use the scene command";
        return false;
    }
    if (ref == "volume") {
        if (!parseFloat(value, number)) {
            err = "volume takes a number from 0 to 1";
            return false;
        }
        engine.audio().setMasterVolume(number);
        return true;
    }
    if (startsWith(ref, "store:", rest)) {
        // Like the game's own setters: kept on disk only when the game next saves.
        int64_t i;
        auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), i);
        if (!value.empty() && ec == std::errc() && p == value.data() + value.size() && i >= INT_MIN && i <= INT_MAX)
            engine.store().setInt(rest, static_cast<int>(i));
        else
            engine.store().setString(rest, value);
        return true;
    }
    if (startsWith(ref, "label:", rest)) {
        Object* o = labelObject(engine, rest, err);
        if (!o) return false;
        if (!o->label) {
            err = o->path() + " has no label";
            return false;
        }
        o->label->text = value;
        return true;
    }
    if (startsWith(ref, "visible:", rest)) {
        bool on;
        Object* o = objectAt(engine, rest, err);
        if (!o) return false;
        if (!o->sprite) {
            err = rest + " has no sprite";
            return false;
        }
        if (!parseFlag(value, on)) {
            err = "visible takes 1, 0, true or false";
            return false;
        }
        o->sprite->enabled = on;
        return true;
    }
    if (startsWith(ref, "alpha:", rest)) {
        Object* o = objectAt(engine, rest, err);
        if (!o) return false;
        if (!parseFloat(value, number)) {
            err = "alpha takes a number";
            return false;
        }
        if (o->sprite)
            o->sprite->color.a = number;
        else if (o->label)
            o->label->color.a = number;
        else {
            err = rest + " has neither a sprite nor a label";
            return false;
        }
        return true;
    }
    bool isPos = startsWith(ref, "pos:", rest);
    if (isPos || startsWith(ref, "scale:", rest)) {
        std::string path;
        int axis;
        if (!splitAxis(rest, path, axis, err)) return false;
        Object* o = objectAt(engine, path, err);
        if (!o) return false;
        if (!parseFloat(value, number)) {
            err = "expected a number";
            return false;
        }
        if (isPos) {
            Vec3 p = o->worldPosition();
            axisOf(p, axis) = number;
            o->setWorldPosition(p);
        } else {
            axisOf(o->scale, axis) = number;
        }
        return true;
    }
    return writeField(engine, ref, value, err);
}

std::string dumpBehaviours(Engine& engine) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    engine.world().forEach(
        [&](Object& o) {
            if (o.behaviours().empty()) return;
            nlohmann::ordered_json classes = nlohmann::ordered_json::object();
            for (auto& b : o.behaviours()) {
                const ClassInfo* ci = b->classInfo();
                std::string name = ci ? ci->name : "(unregistered)";
                nlohmann::ordered_json fields = nlohmann::ordered_json::object();
                if (ci)
                    for (const FieldInfo* f : ci->allFields())
                        if (f->target) fields[f->name] = f->get(f->target(b.get()));
                std::string key = name;
                for (int n = 2; classes.contains(key); ++n) key = name + "#" + std::to_string(n);
                classes[key] = std::move(fields);
            }
            // Siblings may share a name; keep each one.
            std::string path = o.path(), key = path;
            for (int n = 2; out.contains(key); ++n) key = path + "#" + std::to_string(n);
            out[key] = std::move(classes);
        },
        true);
    return out.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace eng
