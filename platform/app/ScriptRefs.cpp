/*
 * Reads and writes live game state named by a piece of script text. A field reference passes
 * through three stages: parseFieldRef splits the text, bindField finds the live target and the
 * field's description, and readBound or writeBound moves the value as JSON. A stage that fails
 * stops the chain and leaves its message in err. Short forms such as alpha: and image: bind to a
 * part directly through readPart and writePart. Bound pointers are used at once and not kept
 * between calls, so each call looks its target up afresh.
 */
#include "platform/app/ScriptRefs.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "platform/app/Engine.h"
#include "platform/app/ScriptPaths.h"
#include "platform/app/ScriptText.h"
#include "platform/content/FloatText.h"
#include "platform/content/JsonText.h"
#include "platform/content/Parts.h"
#include "platform/content/Registry.h"
#include "platform/content/WholeNumber.h"

namespace eng {

namespace {

// ---- text of values ------------------------------------------------------------------------

// Float fields come back as doubles; printing the float's own shortest form keeps 0.1f as
// "0.1" so that scripts can compare it with the number they wrote.
std::string numberText(double d) {
    float f = static_cast<float>(d);
    // The round trip tells the two cases apart: 0.1f widened to a double survives it and prints as
    // "0.1", while a true double such as 0.1 does not and keeps its own digits.
    return static_cast<double>(f) == d ? shortestText(f) : shortestText(d);
}

// Only JSON floats go through numberText. The bool flag is kept beside the text because compareRef
// could not otherwise tell a bool from a number or a string.
RefValue valueOf(const Json& v) {
    RefValue out;
    if (v.is_number_float())
        out.text = numberText(v.get<double>());
    else
        out.text = jsonToText(v);
    out.isBool = v.is_boolean();
    return out;
}

bool parseFloat(const std::string& s, float& out) {
    // The check comes first because strtof alone would accept "12abc" as 12 and also take hex and
    // "inf". On failure out keeps its old value.
    if (!isScriptNumber(s)) return false;
    out = std::strtof(s.c_str(), nullptr);
    return true;
}

// ---- fields ----------------------------------------------------------------------------------

struct Step {
    // Says which of the other two members counts: index when true, name when false.
    bool isIndex = false;
    size_t index = 0;
    std::string name;
};

// "Canvas/Row:Shop.recs[1].tag" becomes path "Canvas/Row", cls "Shop", field "recs" and the steps
// [1] and .tag.
struct FieldRef {
    std::string path;  // empty: the one active instance of the class
    std::string cls;
    std::string field;
    std::vector<Step> steps;  // [i] and .name after the field, for lists and records
};

// Checks the form only; whether the class, field or entries exist is found out by the later
// stages. On failure out may be half filled, so callers must not go on with it.
bool parseFieldRef(const std::string& text, FieldRef& out, std::string& err) {
    std::string s = text;
    // The last colon splits, so the path itself may hold colons, but nothing after the class may.
    size_t colon = s.rfind(':');
    if (colon != std::string::npos) {
        out.path = s.substr(0, colon);
        s = s.substr(colon + 1);
        if (out.path.empty()) {
            err = "the path before ':' is empty";
            return false;
        }
    }
    // The path is already cut off here, so dots in object names cannot be taken for the one
    // between class and field.
    size_t dot = s.find('.');
    if (dot == std::string::npos || dot == 0) {
        err = "expected Class.field";
        return false;
    }
    out.cls = s.substr(0, dot);
    // Gives the position of the next '[' or '.', or the end of the text when there is none.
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
            // A view into s, which must therefore stay unchanged while the digits are in use.
            std::string_view digits(s.data() + i + 1, close - i - 1);
            if (!parseWholeNumber(digits, st.index)) {
                err = "the index \"" + std::string(digits) + "\" is not a whole number";
                return false;
            }
            st.isIndex = true;
            i = close + 1;
        } else {
            // The + 1 steps over the dot. "recs." and "recs..tag" both give an empty name and are
            // refused below.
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

// A field found on a live target. The pointers are borrowed, and target is what the field's get,
// set, size, getAt and setAt expect as their first argument. The behaviour member stays null for
// parts and tables.
struct BoundField {
    Behaviour* behaviour = nullptr;
    const FieldInfo* field = nullptr;
    void* target = nullptr;
};

// Declared ahead because bindField needs it; it is defined with the other object helpers below.
Object* objectAt(Engine& engine, const std::string& path, std::string& err);

// A field of one of an object's parts ("sprite", "label", "hit", "anim").
bool bindPart(Object& o, const PartInfo& part, const std::string& field, BoundField& out, std::string& err) {
    out.target = part.of(o);
    if (!out.target) {
        err = o.path() + " has no " + part.name;
        return false;
    }
    out.field = part.fields->field(field);
    if (!out.field) {
        err = std::string(part.name) + " has no field " + field;
        return false;
    }
    return true;
}

// A field of behaviour b.
bool bindBehaviourField(Behaviour* b, const FieldRef& fr, BoundField& out, std::string& err) {
    out.behaviour = b;
    const ClassInfo* ci = b->classInfo();
    // A behaviour without class info has no fields to offer, so it ends in the same "has no field"
    // error. The target function is tested as well, since it is called right after.
    out.field = ci ? ci->field(fr.field) : nullptr;
    if (!out.field || !out.field->target) {
        err = fr.cls + " has no field " + fr.field;
        return false;
    }
    out.target = out.field->target(b);
    return true;
}

// A class-wide table's field, on the table's one instance.
bool bindTableField(const ClassInfo& table, const FieldRef& fr, BoundField& out, std::string& err) {
    if (!fr.path.empty()) {
        err = fr.cls + " is a class-wide table, not on an object";
        return false;
    }
    // The field is looked up before the instance, so a misspelt name is reported as such even
    // while no game runs. The instance itself serves as the target; the field's own target
    // function is not used for tables.
    out.field = table.field(fr.field);
    if (!out.field) {
        err = fr.cls + " has no field " + fr.field;
        return false;
    }
    out.target = table.instance();
    if (!out.target) {
        err = "no " + fr.cls + " while no game runs";
        return false;
    }
    return true;
}

bool bindField(Engine& engine, const FieldRef& fr, BoundField& out, std::string& err) {
    // Parts are tried before classes, so a part's name wins over a behaviour class of the same
    // name.
    if (const PartInfo* part = findPart(fr.cls)) {
        if (fr.path.empty()) {
            err = "a part is named with its object: PATH:" + fr.cls + "." + fr.field;
            return false;
        }
        Object* o = objectAt(engine, fr.path, err);
        // When the object is missing, objectAt has already set err, so the && only has to pass the
        // failure on.
        return o && bindPart(*o, *part, fr.field, out, err);
    }
    const ClassInfo* cls = Registry::instance().find(fr.cls);
    if (!cls) {
        err = "no behaviour class " + fr.cls;
        return false;
    }
    // Tables branch off before the path is looked at, because bindTableField refuses any path.
    if (cls->isTable()) return bindTableField(*cls, fr, out, err);
    Behaviour* b = nullptr;
    if (fr.path.empty()) {
        b = engine.world().findOfClass(fr.cls);
        if (!b) {
            err = "no active " + fr.cls;
            return false;
        }
    } else {
        Object* o = objectAt(engine, fr.path, err);
        if (!o) return false;
        // With a path the object may be inactive, as objectAt reaches those too; without one, only
        // an active instance is accepted.
        b = o->behaviourNamed(fr.cls);
        if (!b) {
            err = fr.path + " has no " + fr.cls;
            return false;
        }
    }
    return bindBehaviourField(b, fr, out, err);
}

// Whether the first step is handled by the field's own element access.
bool firstStepIsElement(const FieldRef& fr, const BoundField& bf) {
    // Fields marked isArray can get or set one entry without converting the whole list. An index
    // on any other field is left to walk, which applies it to the field's JSON value.
    return !fr.steps.empty() && fr.steps[0].isIndex && bf.field->isArray;
}

// Call only when firstStepIsElement holds, since it reads steps[0], and before getAt or setAt.
// With 3 entries, [2] passes and [3] is refused.
bool elementInRange(const FieldRef& fr, const BoundField& bf, std::string& err) {
    size_t n = bf.field->size(bf.target);
    if (fr.steps[0].index < n) return true;
    err = fr.cls + "." + fr.field + " has " + std::to_string(n) + " entries, no [" + std::to_string(fr.steps[0].index) +
          "]";
    return false;
}

// Walks the remaining steps inside a JSON value; null when one does not exist.
Json* walk(Json& root, const std::vector<Step>& steps, size_t from, std::string& err) {
    // The result points into root, so root must outlive it and not be reassigned meanwhile. With
    // no steps left the result is root itself.
    Json* cur = &root;
    for (size_t k = from; k < steps.size(); ++k) {
        const Step& st = steps[k];
        if (st.isIndex) {
            // The test must come before the access: indexing a mutable JSON array past its end
            // would grow it instead of failing.
            if (!cur->is_array() || st.index >= cur->size()) {
                err = "no entry [" + std::to_string(st.index) + "]";
                return nullptr;
            }
            cur = &(*cur)[st.index];
        } else {
            // Indexing a mutable JSON object by a missing key would insert a null, so a misspelt
            // name would quietly become a new field.
            if (!cur->is_object() || !cur->contains(st.name)) {
                err = "no field " + st.name;
                return nullptr;
            }
            cur = &(*cur)[st.name];
        }
    }
    return cur;
}

// For "recs[1].tag" on an isArray field, getAt fetches entry 1 and walk starts at step 1 with
// .tag; otherwise the whole field is fetched and walk takes every step.
bool readBound(const FieldRef& fr, const BoundField& bf, Json& out, std::string& err) {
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
    // leaf lies inside out, so it is copied to a value of its own before out is replaced.
    out = Json(*leaf);
    return true;
}

bool readField(Engine& engine, const std::string& ref, Json& out, std::string& err) {
    FieldRef fr;
    BoundField bf;
    return parseFieldRef(ref, fr, err) && bindField(engine, fr, bf, err) && readBound(fr, bf, out, err);
}

// A list or record takes JSON text ("[1, 2]"); everything else takes the text itself, which
// the field's codec parses (numbers, 1/0/true/false, object paths).
bool valueFor(const Json& current, const std::string& value, Json& out, std::string& err) {
    // The type of the value now in place decides how the text is read, not the look of the text:
    // "[1, 2]" written to a string field stays plain text.
    if (current.is_array() || current.is_object()) {
        JsonError e;
        if (!parseJson(value, out, e)) {
            err = "the value is not JSON (" + e.message + ")";
            return false;
        }
        return true;
    }
    // Even "5" for a number field is stored as a JSON string here; turning it into the field's
    // type is left to set or setAt.
    out = Json(value);
    return true;
}

// Reads the value, replaces one leaf and writes the whole back, so the neighbours of the leaf keep
// their values. Setting step [3] of a colour [1, 1, 1, 1] to 0.5 hands the codec [1, 1, 1, "0.5"].
// The range, the steps and the value are all checked before anything is written.
bool writeBound(Engine& engine, const FieldRef& fr, const BoundField& bf, const std::string& value, std::string& err) {
    // Used by the codec to turn a path in the value into an object. It takes the script path
    // forms, inactive objects included, and asks the world's own find when nothing is there. A
    // malformed path gives null, and its message is dropped.
    RefResolver resolve = [&engine](const std::string& p) -> Object* {
        Object* o = nullptr;
        std::string unused;
        if (!findScriptObject(engine, p, true, o, unused)) return nullptr;
        return o ? o : engine.world().find(p);
    };
    const FieldInfo& f = *bf.field;
    bool element = firstStepIsElement(fr, bf);
    if (element && !elementInRange(fr, bf, err)) return false;
    Json whole = element ? f.getAt(bf.target, fr.steps[0].index) : f.get(bf.target);
    Json* leaf = walk(whole, fr.steps, element ? 1 : 0, err);
    if (!leaf) return false;
    Json v;
    if (!valueFor(*leaf, value, v, err)) return false;
    *leaf = std::move(v);
    return element ? f.setAt(bf.target, fr.steps[0].index, whole, resolve, err) : f.set(bf.target, whole, resolve, err);
}

bool writeField(Engine& engine, const std::string& ref, const std::string& value, std::string& err) {
    FieldRef fr;
    BoundField bf;
    return parseFieldRef(ref, fr, err) && bindField(engine, fr, bf, err) && writeBound(engine, fr, bf, value, err);
}

// The driver's short forms for parts (label:, visible:, alpha:, image:): a field of a part of
// one object, with steps inside it ([3] for a colour's alpha).
bool readPart(Object& o, const char* part, const std::string& field, const std::vector<Step>& steps, Json& out,
              std::string& err) {
    // Path and class stay empty, because the object and its part are already known.
    FieldRef fr;
    fr.field = field;
    fr.steps = steps;
    BoundField bf;
    // The result of findPart is dereferenced directly, so part must be a name it knows; callers
    // here pass "sprite" or "label".
    return bindPart(o, *findPart(part), field, bf, err) && readBound(fr, bf, out, err);
}

bool writePart(Engine& engine, Object& o, const char* part, const std::string& field, const std::vector<Step>& steps,
               const std::string& value, std::string& err) {
    FieldRef fr;
    fr.field = field;
    fr.steps = steps;
    BoundField bf;
    return bindPart(o, *findPart(part), field, bf, err) && writeBound(engine, fr, bf, value, err);
}

// The fourth entry of a colour, after its three colour channels.
const std::vector<Step> kAlpha = {Step{true, 3, ""}};

// A colour's alpha lives in the sprite, or in the label of an object that has no sprite.
const char* alphaPart(const Object& o) {
    // An object with neither part gets "sprite", so the error that follows speaks of a missing
    // sprite.
    return o.sprite || !o.label ? "sprite" : "label";
}

// ---- objects -------------------------------------------------------------------------------

Object* objectAt(Engine& engine, const std::string& path, std::string& err) {
    // Passing true lets scripts read and change inactive objects too.
    return scriptObjectAt(engine, path, true, err);
}

// "Canvas/Panel.x" -> path and axis. Object names may hold dots, the axis is after the last.
bool splitAxis(const std::string& s, std::string& path, int& axis, std::string& err) {
    // "Canvas/Panel.v2.x" gives path "Canvas/Panel.v2" and axis 0. Text without a dot leaves the
    // axis empty and is refused before the path is cut.
    size_t dot = s.rfind('.');
    std::string a = dot == std::string::npos ? "" : s.substr(dot + 1);
    if (a != "x" && a != "y" && a != "z") {
        err = "expected PATH.x, PATH.y or PATH.z";
        return false;
    }
    path = s.substr(0, dot);
    // Counts from 'x', so x, y and z become 0, 1 and 2, as axisOf expects.
    axis = a[0] - 'x';
    return true;
}

// Returns a reference into v, so the same helper serves reading and assigning.
float& axisOf(Vec3& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// label:Class.field when the class is known and has the field, label:PATH otherwise.
Object* labelObject(Engine& engine, const std::string& what, std::string& err) {
    size_t dot = what.find('.');
    // A leading '@', a slash or a colon marks the text as a path. A plain name such as "Btn.old"
    // still falls through to the path lookup unless Btn is a known class with a field "old".
    if (dot != std::string::npos && what[0] != '@' && what.find('/') == std::string::npos &&
        what.find(':') == std::string::npos) {
        const ClassInfo* ci = Registry::instance().find(what.substr(0, dot));
        // Cuts the field name before any steps: in "Shop.rows[2]" the dot is at 4 and the bracket
        // at 9, so 9 - 4 - 1 = 4 characters, "rows". Without steps the count becomes huge and
        // substr takes the rest.
        std::string fieldName = what.substr(dot + 1, what.find_first_of("[.", dot + 1) - dot - 1);
        if (ci && ci->field(fieldName)) {
            Json v;
            if (!readField(engine, what, v, err)) return nullptr;
            // The field's value is itself used as an object path below, so it must be text and not
            // empty.
            if (!v.is_string() || v.get<std::string>().empty()) {
                err = what + " refers to no object";
                return nullptr;
            }
            return objectAt(engine, v.get<std::string>(), err);
        }
    }
    return objectAt(engine, what, err);
}

// rest is changed only on a match, and may come out empty, as for "pos:" alone.
bool startsWith(const std::string& s, const char* prefix, std::string& rest) {
    size_t n = std::char_traits<char>::length(prefix);
    if (s.compare(0, n, prefix) != 0) return false;
    rest = s.substr(n);
    return true;
}

// count:Class, music and urls. False with err empty when ref is none of them.
bool readOtherRef(Engine& engine, const std::string& ref, RefValue& out, std::string& err) {
    std::string rest;
    if (ref == "music") {
        out.text = engine.audio().musicPlaying();
        return true;
    }
    if (ref == "urls") {
        for (const std::string& url : engine.device().openedUrls()) out.text += (out.text.empty() ? "" : " ") + url;
        return true;
    }
    if (startsWith(ref, "count:", rest)) {
        // An unknown class is an error rather than a count of 0, so a misspelt name cannot pass
        // for "none there".
        if (!Registry::instance().find(rest)) {
            err = "no behaviour class " + rest;
            return false;
        }
        int64_t n = 0;
        // Counts objects, not behaviours: an object carrying the class twice adds one.
        engine.world().forEach([&](Object& o) { n += o.behaviourNamed(rest) != nullptr; });
        out.text = std::to_string(n);
        return true;
    }
    return false;
}

}  // namespace

// Fixed words and prefixes must be tried before the general field form. Otherwise
// "label:Shop.title" would be parsed as field title of class Shop on an object at path "label".
// err must be empty on entry, as the end of the function tests it.
bool readRef(Engine& engine, const std::string& ref, RefValue& out, std::string& err) {
    std::string rest;
    // Clears an earlier result, so no old text or bool flag is left in a reused out.
    out = RefValue{};
    if (ref == "scene") {
        out.text = engine.sceneName();
        return true;
    }
    if (ref == "volume") {
        out.text = numberText(engine.audio().masterVolume());
        return true;
    }
    if (ref == "ads:interstitials" || ref == "ads:banner") {
        const AdService& ads = engine.ads();
        out.text = ref == "ads:banner" ? (ads.bannerVisible() ? "1" : "0") : std::to_string(ads.interstitialsShown());
        return true;
    }
    if (startsWith(ref, "store:", rest)) {
        out.text = engine.store().text(rest);
        return true;
    }
    Json v;
    if (startsWith(ref, "label:", rest)) {
        Object* o = labelObject(engine, rest, err);
        if (!o || !readPart(*o, "label", "text", {}, v, err)) return false;
        out.text = jsonToText(v);
        return true;
    }
    if (startsWith(ref, "visible:", rest)) {
        // An object that is not there, or has no sprite, is not visible either.
        Object* o = nullptr;
        // Only a malformed path or an unknown class or field fails here; a path with nothing at it
        // gives null and reads as "0".
        if (!findScriptObject(engine, rest, true, o, err)) return false;
        std::string ignored;
        // The object must be active along with its parents, and its sprite enabled. A missing
        // sprite's message goes to ignored, so err stays clear on this successful read.
        bool shown = o && o->activeInHierarchy() && readPart(*o, "sprite", "enabled", {}, v, ignored) && v == true;
        out.text = shown ? "1" : "0";
        return true;
    }
    if (startsWith(ref, "image:", rest)) {
        Object* o = objectAt(engine, rest, err);
        if (!o) return false;
        std::string ignored;
        // An object without a sprite reads as empty text, while a missing object is an error.
        out.text = readPart(*o, "sprite", "image", {}, v, ignored) ? jsonToText(v) : "";
        return true;
    }
    if (startsWith(ref, "alpha:", rest)) {
        Object* o = objectAt(engine, rest, err);
        if (!o || !readPart(*o, alphaPart(*o), "color", kAlpha, v, err)) return false;
        out = valueOf(v);
        return true;
    }
    // Kept in a variable because the result is needed again below. When "pos:" matches, "scale:"
    // is not tried, so rest keeps the text after "pos:".
    bool isPos = startsWith(ref, "pos:", rest);
    if (isPos || startsWith(ref, "scale:", rest)) {
        std::string path;
        int axis;
        if (!splitAxis(rest, path, axis, err)) return false;
        Object* o = objectAt(engine, path, err);
        if (!o) return false;
        // pos is the position in the world; scale is the object's own scale member, taken as it
        // stands.
        Vec3 v = isPos ? o->worldPosition() : o->scale;
        out.text = numberText(axisOf(v, axis));
        return true;
    }
    if (readOtherRef(engine, ref, out, err)) return true;
    // A false result with err still empty means the text was none of those forms, so it is tried
    // as a field. Text left in err by a caller would stop a field reference here.
    if (!err.empty()) return false;
    if (!readField(engine, ref, v, err)) return false;
    out = valueOf(v);
    return true;
}

bool compareRef(const RefValue& value, const std::string& op, const std::string& want, bool& held) {
    static const std::string one = "1", zero = "0";
    // Only a bool's other side is translated: "true" becomes "1". For a text field "true" stays
    // the word. All the choices are lasting strings, so the reference binds to no temporary.
    const std::string& w = value.isBool && want == "true" ? one : value.isBool && want == "false" ? zero : want;
    return compareScriptValues(value.text, op, w, held);
}

bool readBehaviourField(Behaviour& b, const std::string& cls, const std::string& field, RefValue& out,
                        std::string& err) {
    FieldRef fr;
    BoundField bf;
    Json v;
    // The behaviour is given, so bindField and its search of the world are skipped. cls serves the
    // parser and the error messages; the field is looked up in b's own class info.
    if (!parseFieldRef(cls + "." + field, fr, err) || !bindBehaviourField(&b, fr, bf, err) ||
        !readBound(fr, bf, v, err))
        return false;
    out = valueOf(v);
    return true;
}

// Tries the special forms before the field form, for the same reason as readRef.
bool writeRef(Engine& engine, const std::string& ref, const std::string& value, std::string& err) {
    std::string rest;
    float number = 0;
    if (ref == "scene") {
        err = "scene cannot be set; use the scene command";
        return false;
    }
    // Refused up front, so the script gets a clear message instead of a parse error from the field
    // form.
    if (ref == "music" || ref == "urls" || startsWith(ref, "count:", rest)) {
        err = ref + " can be read, not set";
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
        // Like the game's own setters: kept on disk only when the game next saves, and in the
        // form the game keeps that key in.
        const std::vector<std::string>& textKeys = engine.options().game.textStoreKeys;
        const bool text = std::find(textKeys.begin(), textKeys.end(), rest) != textKeys.end();
        int i;
        // Whole numbers are stored as ints unless the key is listed as text: "12" becomes the int
        // 12, or stays the string "12" for a listed key. Other values, such as "1.5", are stored
        // as strings.
        if (!text && parseWholeNumber(value, i))
            engine.store().setInt(rest, i);
        else
            engine.store().setString(rest, value);
        return true;
    }
    if (startsWith(ref, "label:", rest)) {
        // The same lookup as for reading, so label:Class.field changes the text of the object the
        // field refers to, not the field itself.
        Object* o = labelObject(engine, rest, err);
        return o && writePart(engine, *o, "label", "text", {}, value, err);
    }
    if (startsWith(ref, "visible:", rest)) {
        // Unlike reading, writing needs both the object and its sprite; a missing one is an error.
        Object* o = objectAt(engine, rest, err);
        return o && writePart(engine, *o, "sprite", "enabled", {}, value, err);
    }
    if (startsWith(ref, "image:", rest)) {
        Object* o = objectAt(engine, rest, err);
        return o && writePart(engine, *o, "sprite", "image", {}, value, err);
    }
    if (startsWith(ref, "alpha:", rest)) {
        Object* o = objectAt(engine, rest, err);
        return o && writePart(engine, *o, alphaPart(*o), "color", kAlpha, value, err);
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
            // The whole position is read, one axis replaced and the result set again, so the other
            // two axes keep their world values.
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

// Builds one JSON object in memory and returns it as text. ordered_json keeps keys in the order
// they are added; plain nlohmann::json would sort them and lose the scene order.
std::string dumpBehaviours(Engine& engine) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    engine.world().forEach(
        [&](Object& o) {
            nlohmann::ordered_json classes = nlohmann::ordered_json::object();
            // Parts go in before behaviours, so a behaviour whose class shares a part's name is
            // the one that gets a number.
            for (auto& part : objectParts()) {
                const void* p = part.of(o);
                if (!p) continue;
                nlohmann::ordered_json fields = nlohmann::ordered_json::object();
                for (auto& f : part.fields->fields) fields[f.name] = f.get(p);
                classes[part.name] = std::move(fields);
            }
            for (auto& b : o.behaviours()) {
                const ClassInfo* ci = b->classInfo();
                // A behaviour without class info is still listed, with no fields, so the dump
                // shows that it is there.
                std::string name = ci ? ci->name : "(unregistered)";
                nlohmann::ordered_json fields = nlohmann::ordered_json::object();
                if (ci)
                    for (const FieldInfo* f : ci->allFields())
                        if (f->target) fields[f->name] = f->get(f->target(b.get()));
                std::string key = name;
                // The first of a class keeps the plain name; the second becomes "Name#2", the
                // third "Name#3". Without this a later one would overwrite the one before.
                for (int n = 2; classes.contains(key); ++n) key = name + "#" + std::to_string(n);
                classes[key] = std::move(fields);
            }
            // Leaves the callback for this object only; objects with neither parts nor behaviours
            // do not appear in the dump.
            if (classes.empty()) return;
            // Siblings may share a name; keep each one.
            std::string path = o.path(), key = path;
            for (int n = 2; out.contains(key); ++n) key = path + "#" + std::to_string(n);
            out[key] = std::move(classes);
        },
        true);
    // Class-wide tables after the objects, under a key no object path can take.
    nlohmann::ordered_json tables = nlohmann::ordered_json::object();
    for (auto& [name, ci] : Registry::instance().classes()) {
        if (!ci->isTable()) continue;
        void* instance = ci->instance();
        // A table has no instance while no game runs, and is then left out.
        if (!instance) continue;
        nlohmann::ordered_json fields = nlohmann::ordered_json::object();
        for (const FieldInfo* f : ci->allFields()) fields[f->name] = f->get(instance);
        tables[name] = std::move(fields);
    }
    if (!tables.empty()) out["class-wide:"] = std::move(tables);
    // Indents by two spaces and keeps non-ASCII text as it is. The replace handler puts a
    // substitute character for invalid UTF-8, where the default would throw and lose the whole
    // dump.
    return out.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace eng
