/*
 * Keeps the table of registered classes and turns field values into JSON and back. A read or write
 * starts at a FieldInfo, which finds the value's address in the instance and hands it to its
 * codec's get or set function. Those functions work on untyped pointers and rely on the codec for
 * width, range and element or record access, and lists and records call the codecs of what they
 * hold. Setters return false with the reason in err, and the containers put the index or field
 * name in front of it.
 */
#include "platform/content/Registry.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <iostream>
#include <nlohmann/json.hpp>

#include "platform/content/FloatText.h"
#include "platform/content/WholeNumber.h"

namespace eng {

// Built on the first call, so classes that register themselves during static initialisation find a
// finished registry whatever order the source files start in.
Registry& Registry::instance() {
    static Registry r;
    return r;
}

void Registry::add(std::unique_ptr<ClassInfo> info) {
    // byName_ owns the info and byType_ only borrows it, so the plain pointer is taken before info
    // is moved from.
    const ClassInfo* raw = info.get();
    if (byName_.count(info->name)) std::cerr << "behaviour " << info->name << " registered twice\n";
    byType_[info->type] = raw;
    byName_[info->name] = std::move(info);
}

const ClassInfo* Registry::find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ClassInfo* Registry::find(std::type_index t) const {
    auto it = byType_.find(t);
    return it == byType_.end() ? nullptr : it->second;
}

// The base is looked up by type at each call rather than stored, so a subclass may register before
// its base. Until the base is registered the result is null and its fields are not found.
const ClassInfo* ClassInfo::base() const {
    if (baseType == typeid(void)) return nullptr;
    return Registry::instance().find(baseType);
}

// Searches from the class itself upwards, so a field that a subclass describes under a base's name
// hides the base's one.
const FieldInfo* ClassInfo::field(const std::string& n) const {
    for (const ClassInfo* c = this; c; c = c->base())
        for (auto& f : c->fields)
            if (f.name == n) return &f;
    return nullptr;
}

// Recursion puts the topmost base first: a base with hp and a subclass with rage give hp, rage.
// The pointers lead into the fields vectors, so those must not grow while the result is in use.
std::vector<const FieldInfo*> ClassInfo::allFields() const {
    std::vector<const FieldInfo*> out;
    if (const ClassInfo* b = base()) out = b->allFields();
    for (auto& f : fields) out.push_back(&f);
    return out;
}

std::string jsonToText(const Json& v) {
    if (v.is_null()) return "";
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "1" : "0";
    // Nine significant digits tell any two floats apart. A float field holding 0.1 arrives here as
    // 0.10000000149 and prints as 0.100000001, while 2.0 prints as 2.
    if (v.is_number_float()) {
        double d = v.get<double>();
        char buf[64];
        // Shortest form that reads back the same float.
        std::snprintf(buf, sizeof buf, "%.9g", d);
        return buf;
    }
    return v.dump();
}

// Each accepted form is first reduced to a sign and a magnitude, then checked against the range
// once. The lower bound is compared for negative values only, so lo must not be above 0, which
// holds for the limits of every integer type. out is written on success only.
bool parseIntegerIn(const Json& j, int64_t lo, uint64_t hi, uint64_t& out, std::string& err) {
    // The value as a sign and a magnitude, so that every 64-bit value of either kind compares.
    bool negative = false;
    uint64_t magnitude = 0;
    bool known = true;
    if (j.is_number_unsigned()) {
        magnitude = j.get<uint64_t>();
    } else if (j.is_number_integer()) {
        int64_t v = j.get<int64_t>();
        negative = v < 0;
        // Subtracting in unsigned arithmetic also works for INT64_MIN, whose magnitude 2^63 has no
        // int64_t form; negating v itself would overflow.
        magnitude = negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    } else if (j.is_boolean()) {
        magnitude = j.get<bool>() ? 1 : 0;
    } else if (j.is_number_float()) {
        double d = j.get<double>();
        // The bound lies just under 2^64 (about 1.845e19), so the cast below stays defined. 3.0
        // passes as 3; 3.5, infinity and NaN are refused.
        known = std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1.8e19;
        if (known) {
            negative = d < 0;
            magnitude = static_cast<uint64_t>(std::fabs(d));
        }
    } else if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        int64_t v;
        // The signed reading comes first because a negative value can only come from it. If it
        // fails, the text gets a second try as uint64_t, which is then taken as not negative.
        if (parseWholeNumber(s, v)) {
            negative = v < 0;
            magnitude = negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
        } else {
            known = parseWholeNumber(s, magnitude);
        }
    } else {
        known = false;
    }
    if (!known) {
        err = "expected an integer, got " + j.dump();
        return false;
    }
    // For an int8_t field lo is -128 and hi is 127, so -128 passes with magnitude 128 and -129 is
    // refused. For an unsigned field this is 0, which refuses every negative value.
    const uint64_t loMagnitude = lo < 0 ? 0 - static_cast<uint64_t>(lo) : 0;
    if ((negative && magnitude > loMagnitude) || (!negative && magnitude > hi)) {
        err = negative ? "-" : "";
        err += std::to_string(magnitude) + " is outside " + std::to_string(lo) + " to " + std::to_string(hi);
        return false;
    }
    // Wraps a negative value into two's complement on purpose: -5 becomes 2^64 - 5, which a cast
    // to a signed type turns back into -5.
    out = negative ? 0 - magnitude : magnitude;
    return true;
}

bool parseInt64(const Json& j, int64_t& out, std::string& err) {
    uint64_t bits;
    if (!parseIntegerIn(j, INT64_MIN, INT64_MAX, bits, err)) return false;
    out = static_cast<int64_t>(bits);
    return true;
}

bool parseDouble(const Json& j, double& out, std::string& err) {
    if (j.is_number()) {
        out = j.get<double>();
        return true;
    }
    if (j.is_string()) {
        // Same text rule as a JSON number: no blanks, no hex, no inf or nan.
        const std::string& s = j.get_ref<const std::string&>();
        // A leading plus is skipped before the text is read, so "+2.5" gives 2.5. A lone "+"
        // leaves b equal to the size, and that test must stay first because s[b] is read after it.
        const size_t b = !s.empty() && s[0] == '+' ? 1 : 0;
        double v = 0;
        if (b < s.size() && parseDoubleText(s.substr(b), v) && std::isfinite(v) &&
            (s[b] == '-' || s[b] == '.' || (s[b] >= '0' && s[b] <= '9'))) {
            out = v;
            return true;
        }
    }
    err = "expected a number, got " + j.dump();
    return false;
}

// Slots are written one by one, so a bad third entry leaves the first two already changed. Callers
// that must keep the old value on failure pass slots of a copy, as colorSet and vectorSet do.
// slots needs a pointer for each of up to maxN entries.
bool parseFloats(const Json& j, float* const* slots, size_t minN, size_t maxN, std::string& err) {
    if (!j.is_array() || j.size() < minN || j.size() > maxN) {
        err =
            "expected a list of " + std::to_string(minN) + " to " + std::to_string(maxN) + " numbers, got " + j.dump();
        return false;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        double d = 0;
        // The range is tested before the cast, since a double such as 1e39 has no float to become.
        // The message from parseDouble is replaced by one that names the entry.
        if (!parseDouble(j[i], d, err) || std::fabs(d) > FLT_MAX) {
            err = "[";
            err += std::to_string(i) + "] expected a number that fits a float, got " + j[i].dump();
            return false;
        }
        *slots[i] = static_cast<float>(d);
    }
    return true;
}

bool parseBool(const Json& j, bool& out, std::string& err) {
    if (j.is_boolean()) {
        out = j.get<bool>();
        return true;
    }
    // Only integers count here, signed or unsigned: 1 is true, but 1.0 and 2 are refused.
    if (j.is_number_integer() && (j.get<int64_t>() == 0 || j.get<int64_t>() == 1)) {
        out = j.get<int64_t>() == 1;
        return true;
    }
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s == "1" || s == "true") return out = true, true;
        if (s == "0" || s == "false") return out = false, true;
    }
    err = "expected 1, 0, true or false, got " + j.dump();
    return false;
}

// ---- the JSON side of every kind of value ---------------------------------------------------

namespace {

// Reading at the field's own width and signedness is what gives the right number: the byte 0xFF is
// -1 in an int8_t field and 255 in a uint8_t one.
Json integerGet(const ValueCodec& c, const void* v) {
    if (c.isSigned) {
        switch (c.bytes) {
            case 1:
                return *static_cast<const int8_t*>(v);
            case 2:
                return *static_cast<const int16_t*>(v);
            case 4:
                return *static_cast<const int32_t*>(v);
            default: {
                int64_t x;
                // Copied as bytes because a 64-bit field may be long or long long, and only one of
                // them is the same type as int64_t.
                std::memcpy(&x, v, sizeof x);
                return x;
            }
        }
    }
    switch (c.bytes) {
        case 1:
            return *static_cast<const uint8_t*>(v);
        case 2:
            return *static_cast<const uint16_t*>(v);
        case 4:
            return *static_cast<const uint32_t*>(v);
        default: {
            uint64_t x;
            std::memcpy(&x, v, sizeof x);
            return x;
        }
    }
}

// The range check comes before the narrowing, so the dropped high bytes hold nothing but the sign.
// In a one-byte field -2 is stored as 0xFE, while 300 is refused and the field keeps its value.
bool integerSet(const ValueCodec& c, void* v, const Json& j, const RefResolver&, std::string& err) {
    uint64_t bits;
    if (!parseIntegerIn(j, c.lo, c.hi, bits, err)) return false;
    // The low bytes of the two's-complement bits are the value at the field's width.
    switch (c.bytes) {
        case 1:
            *static_cast<uint8_t*>(v) = static_cast<uint8_t>(bits);
            break;
        case 2:
            *static_cast<uint16_t*>(v) = static_cast<uint16_t>(bits);
            break;
        case 4:
            *static_cast<uint32_t*>(v) = static_cast<uint32_t>(bits);
            break;
        default:
            std::memcpy(v, &bits, sizeof bits);
            break;
    }
    return true;
}

// JSON holds floating numbers as doubles, so a float field with 0.1 comes back as 0.10000000149;
// jsonToText trims that to nine digits.
Json floatingGet(const ValueCodec& c, const void* v) {
    if (c.bytes == 4) return *static_cast<const float*>(v);
    return *static_cast<const double*>(v);
}

bool floatingSet(const ValueCodec& c, void* v, const Json& j, const RefResolver&, std::string& err) {
    double x;
    if (!parseDouble(j, x, err)) return false;
    // A float field is held to FLT_MAX because converting a larger double is undefined. For a
    // double field the test can only catch infinity.
    const double largest = c.bytes == 4 ? static_cast<double>(FLT_MAX) : DBL_MAX;
    if (std::fabs(x) > largest) {
        err = j.dump() + " is too large for the field";
        return false;
    }
    if (c.bytes == 4)
        *static_cast<float*>(v) = static_cast<float>(x);
    else
        *static_cast<double*>(v) = x;
    return true;
}

Json boolGet(const ValueCodec&, const void* v) {
    return *static_cast<const bool*>(v);
}

bool boolSet(const ValueCodec&, void* v, const Json& j, const RefResolver&, std::string& err) {
    // Writing straight into the field is fine because parseBool touches its output on success
    // only.
    return parseBool(j, *static_cast<bool*>(v), err);
}

Json stringGet(const ValueCodec&, const void* v) {
    return *static_cast<const std::string*>(v);
}

// Scalars are taken as the text JSON would write for them: 12 becomes "12" and true becomes
// "true". Null empties the string; lists and objects are refused.
bool stringSet(const ValueCodec&, void* out, const Json& j, const RefResolver&, std::string& err) {
    std::string& v = *static_cast<std::string*>(out);
    if (j.is_string())
        v = j.get<std::string>();
    else if (j.is_number() || j.is_boolean())
        v = j.dump();
    else if (j.is_null())
        v.clear();
    else {
        err = "expected a text";
        return false;
    }
    return true;
}

// An empty reference reads as null, which objectSet takes back as empty.
Json objectGet(const ValueCodec&, const void* v) {
    const ObjRef& r = *static_cast<const ObjRef*>(v);
    return r.get() ? Json(r.get()->path()) : Json();
}

bool objectSet(const ValueCodec&, void* out, const Json& j, const RefResolver& resolve, std::string& err) {
    ObjRef& v = *static_cast<ObjRef*>(out);
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
        v.reset();
        return true;
    }
    if (!j.is_string()) {
        err = "expected an object path";
        return false;
    }
    // The resolver is tested first because calling an empty std::function throws. Without one, any
    // path that is not empty ends in the error below, and the reference keeps its old target.
    Object* o = resolve ? resolve(j.get<std::string>()) : nullptr;
    if (!o) {
        err = "no object at \"" + j.get<std::string>() + "\"";
        return false;
    }
    v = ObjRef(o);
    return true;
}

// A behaviour is written as the path of the object that carries it, so refSet has to pick the
// behaviour from that object again.
Json refGet(const ValueCodec& c, const void* v) {
    Behaviour* b = c.current(v);
    return b ? Json(b->gameObject()->path()) : Json();
}

bool refSet(const ValueCodec& c, void* v, const Json& j, const RefResolver& resolve, std::string& err) {
    // The path is resolved into a local reference by objectSet's rules, so null and empty text
    // clear the field here too. The field itself changes only through point.
    ObjRef o;
    if (!objectSet(c, &o, j, resolve, err)) return false;
    if (!o) {
        c.point(v, nullptr);
        return true;
    }
    // point casts its argument down to the reference's own class without a check, so b must come
    // from pick of this same codec.
    Behaviour* b = c.pick(o.get());
    if (!b) {
        err = "the object has no such behaviour";
        return false;
    }
    c.point(v, b);
    return true;
}

Json colorGet(const ValueCodec&, const void* v) {
    const Color& c = *static_cast<const Color*>(v);
    return Json::array({c.r, c.g, c.b, c.a});
}

bool colorSet(const ValueCodec&, void* v, const Json& j, const RefResolver&, std::string& err) {
    Color& c = *static_cast<Color*>(v);
    // Starting from the current colour does two things: a list of three numbers keeps the alpha,
    // and a refused list changes nothing. [1, 0, 0] over an alpha of 0.5 leaves it at 0.5.
    Color out = c;
    float* slots[] = {&out.r, &out.g, &out.b, &out.a};
    if (!parseFloats(j, slots, 3, 4, err)) return false;
    c = out;
    return true;
}

// [x, y] or [x, y, z]; a z not given keeps its value.
Json vectorGet(const ValueCodec&, const void* v) {
    const Vec3& p = *static_cast<const Vec3*>(v);
    return Json::array({p.x, p.y, p.z});
}

bool vectorSet(const ValueCodec&, void* v, const Json& j, const RefResolver&, std::string& err) {
    Vec3& p = *static_cast<Vec3*>(v);
    // Worked on a copy as in colorSet: [4, 5] over (1, 2, 3) gives (4, 5, 3).
    Vec3 out = p;
    float* slots[] = {&out.x, &out.y, &out.z};
    if (!parseFloats(j, slots, 2, 3, err)) return false;
    p = out;
    return true;
}

Json alignGet(const ValueCodec&, const void* v) {
    const Align a = *static_cast<const Align*>(v);
    return a == Align::Left ? "left" : a == Align::Center ? "center" : "right";
}

bool alignSet(const ValueCodec&, void* v, const Json& j, const RefResolver&, std::string& err) {
    Align& a = *static_cast<Align*>(v);
    // A value that is no string matches none of the names and ends in the same error as a misspelt
    // one.
    std::string s = j.is_string() ? j.get<std::string>() : "";
    if (s == "left")
        a = Align::Left;
    else if (s == "center")
        a = Align::Center;
    else if (s == "right")
        a = Align::Right;
    else
        return err = "expected \"left\", \"center\" or \"right\", got " + j.dump(), false;
    return true;
}

// Json sorts its members by name, so the document's own order is not visible in what this returns.
Json documentGet(const ValueCodec&, const void* v) {
    return Json(*static_cast<const OrderedJson*>(v));
}

// A whole object written over an object keeps the members it had where they stood, since
// their order can carry meaning.
bool documentSet(const ValueCodec&, void* out, const Json& j, const RefResolver&, std::string&) {
    OrderedJson& v = *static_cast<OrderedJson*>(out);
    if (!v.is_object() || !j.is_object()) {
        v = OrderedJson(j);
        return true;
    }
    // Old members that j still has come first in their old order, then the new ones; members j
    // lacks are dropped. An old z, a written over with a, b, z becomes z, a, b, with all values
    // from j.
    OrderedJson merged = OrderedJson::object();
    for (auto& [k, old] : v.items())
        if (j.contains(k)) merged[k] = OrderedJson(j.at(k));
    for (auto& [k, val] : j.items())
        if (!merged.contains(k)) merged[k] = OrderedJson(val);
    v = std::move(merged);
    return true;
}

Json listGet(const ValueCodec& c, const void* v) {
    Json out = Json::array();
    // The codec's at takes a pointer it may write through; the entries are only read here.
    void* list = const_cast<void*>(v);
    for (size_t i = 0, n = c.count(v); i < n; ++i) out.push_back(c.element->get(*c.element, c.at(list, i)));
    return out;
}

bool listSet(const ValueCodec& c, void* v, const Json& j, const RefResolver& r, std::string& err) {
    // A fixed size of 0 means any length. An array accepts fewer entries than it has, but not
    // more.
    if (!j.is_array() || (c.fixedSize && j.size() > c.fixedSize)) {
        err = c.fixedSize ? "expected a list of at most " + std::to_string(c.fixedSize) : "expected a list";
        return false;
    }
    // Filled aside: a bad entry leaves the list as it was. A list of any length starts afresh;
    // an array keeps the entries the text does not reach.
    void* out = c.copy(v);
    // Only vectors have reset. Writing [9] over 1, 2, 3 therefore gives just 9 in a vector, but 9,
    // 2, 3 in a std::array of three.
    if (c.reset) c.reset(out, j.size());
    bool ok = true;
    for (size_t i = 0; ok && i < j.size(); ++i)
        if (!c.element->set(*c.element, c.at(out, i), j[i], r, err)) {
            // Each level adds its own place in front, so a bad field in a list of records reads
            // like "[2] hp: expected an integer, got null".
            err = "[" + std::to_string(i) + "] " + err;
            ok = false;
        }
    // assign moves the contents out of the scratch copy, but the copy itself was allocated with
    // new, so destroy has to run whether or not the entries were accepted.
    if (ok) c.assign(v, out);
    c.destroy(out);
    return ok;
}

// Own fields are enough, because recordInfo never gives a record a base type.
Json recordGet(const ValueCodec& c, const void* v) {
    Json out = Json::object();
    for (auto& f : c.record().fields) out[f.name] = f.get(v);
    return out;
}

bool recordSet(const ValueCodec& c, void* v, const Json& j, const RefResolver& r, std::string& err) {
    if (!j.is_object()) {
        err = "expected a record";
        return false;
    }
    // Fields the JSON does not name keep their values, so a record can be given in part. Values go
    // through FieldInfo::set, which also refuses constants.
    for (auto& [k, val] : j.items()) {
        const FieldInfo* f = c.record().field(k);
        if (!f) {
            err = "unknown field \"" + k + "\"";
            return false;
        }
        if (!f->set(v, val, r, err)) {
            err = k + ": " + err;
            return false;
        }
    }
    return true;
}

}  // namespace

// Sets only the type name and the two JSON functions. codecOf adds what they depend on, such as
// bytes, lo and hi for integers or element and copy for lists, so a codec of those kinds is not
// usable straight from here. It also refines some names, as with "int64" for eight-byte integers.
ValueCodec codecOfKind(CodecKind kind) {
    ValueCodec c;
    switch (kind) {
        case CodecKind::Integer:
            c.type = "int", c.get = integerGet, c.set = integerSet;
            break;
        case CodecKind::Floating:
            c.type = "double", c.get = floatingGet, c.set = floatingSet;
            break;
        case CodecKind::Bool:
            c.type = "bool", c.get = boolGet, c.set = boolSet;
            break;
        case CodecKind::String:
            c.type = "string", c.get = stringGet, c.set = stringSet;
            break;
        case CodecKind::Object:
            c.type = "object", c.get = objectGet, c.set = objectSet;
            break;
        case CodecKind::Color:
            c.type = "color", c.get = colorGet, c.set = colorSet;
            break;
        case CodecKind::Vector:
            c.type = "vector", c.get = vectorGet, c.set = vectorSet;
            break;
        case CodecKind::Align:
            c.type = "string", c.get = alignGet, c.set = alignSet;
            break;
        case CodecKind::Document:
            c.type = "json", c.get = documentGet, c.set = documentSet;
            break;
        case CodecKind::Ref:
            c.type = "ref", c.get = refGet, c.set = refSet;
            break;
        case CodecKind::List:
            c.type = "array", c.get = listGet, c.set = listSet;
            break;
        case CodecKind::Record:
            c.type = "record", c.get = recordGet, c.set = recordSet;
            break;
    }
    return c;
}

// The field's at casts instance straight to the class that described the field. For a behaviour,
// pass what this field's target returns and not the Behaviour pointer itself, since the two
// addresses can differ.
Json FieldInfo::get(const void* instance) const {
    return codec->get(*codec, at(instance));
}

bool FieldInfo::set(void* instance, const Json& j, const RefResolver& r, std::string& err) const {
    // The one stored copy of a constant serves all instances, so a write through any of them would
    // change it for all.
    if (constant) {
        err = name + " is a constant";
        return false;
    }
    return codec->set(*codec, at(instance), j, r, err);
}

size_t FieldInfo::size(const void* instance) const {
    return isArray ? codec->count(at(instance)) : 0;
}

// The index is not checked here: the caller keeps i below size() and asks only for list fields, as
// other codecs have no element.
Json FieldInfo::getAt(const void* instance, size_t i) const {
    return codec->element->get(*codec->element, codec->at(at(instance), i));
}

bool FieldInfo::setAt(void* instance, size_t i, const Json& j, const RefResolver& r, std::string& err) const {
    void* list = at(instance);
    // Checked before the copy is made, so a bad index costs nothing. Writing never lengthens a
    // list; that takes a set of the whole field.
    if (i >= codec->count(list)) {
        err = "index out of range";
        return false;
    }
    // The entry is read into a copy: a value it refuses leaves the list as it was.
    void* out = codec->copy(list);
    // The element is set inside the full copy, so a record entry that fails halfway through its
    // fields is thrown away whole and the other entries stay as they were.
    const bool ok = codec->element->set(*codec->element, codec->at(out, i), j, r, err);
    if (ok) codec->assign(list, out);
    codec->destroy(out);
    return ok;
}

}  // namespace eng
