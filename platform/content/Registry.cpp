/*
 * Keeps the table of described classes and converts loose JSON values to C++ ones. Registry owns
 * each ClassInfo by name and finds it by type too, which is how a class reaches the fields of its
 * base. The parse functions share one contract: true with the result written, or false with the
 * reason in err.
 */
#include "platform/content/Registry.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <iostream>

#include "platform/content/WholeNumber.h"

namespace eng {

// Built on the first call, so classes that register during start-up find it ready whatever the
// order of their files.
Registry& Registry::instance() {
    static Registry r;
    return r;
}

void Registry::add(std::unique_ptr<ClassInfo> info) {
    // Taken before the move below empties info; byName_ owns the entry and byType_ only points at
    // it.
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

// Looked up on each call, so a base may register after the class derived from it. A base that is
// not registered gives null, and its fields are then left out.
const ClassInfo* ClassInfo::base() const {
    if (baseType == typeid(void)) return nullptr;
    return Registry::instance().find(baseType);
}

// Own fields are searched first, so a field hides one of the same name in a base.
const FieldInfo* ClassInfo::field(const std::string& n) const {
    for (const ClassInfo* c = this; c; c = c->base())
        for (auto& f : c->fields)
            if (f.name == n) return &f;
    return nullptr;
}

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
    // Whole floats lose their fraction here: 2.0 gives "2", where dump() would give "2.0".
    if (v.is_number_float()) {
        double d = v.get<double>();
        char buf[64];
        // Shortest form that reads back the same float.
        std::snprintf(buf, sizeof buf, "%.9g", d);
        return buf;
    }
    return v.dump();
}

bool parseIntegerIn(const Json& j, int64_t lo, uint64_t hi, uint64_t& out, std::string& err) {
    // The value as a sign and a magnitude, so that every 64-bit value of either kind compares.
    bool negative = false;
    uint64_t magnitude = 0;
    bool known = true;
    // Comes before the signed test, which is also true for unsigned values and would misread those
    // above INT64_MAX.
    if (j.is_number_unsigned()) {
        magnitude = j.get<uint64_t>();
    } else if (j.is_number_integer()) {
        int64_t v = j.get<int64_t>();
        negative = v < 0;
        // Subtracting as unsigned avoids overflow: INT64_MIN has no positive int64_t, but its
        // magnitude 2^63 fits here.
        magnitude = negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    } else if (j.is_boolean()) {
        magnitude = j.get<bool>() ? 1 : 0;
    } else if (j.is_number_float()) {
        double d = j.get<double>();
        // The bound lies just below 2^64, about 1.845e19, so the cast to uint64_t is always
        // defined.
        known = std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1.8e19;
        if (known) {
            negative = d < 0;
            magnitude = static_cast<uint64_t>(std::fabs(d));
        }
    } else if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        int64_t v;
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
    // lo is compared with negative values only, so it must not be above zero. For -128 to 127,
    // -128 has magnitude 128 and passes, while -129 is refused.
    const uint64_t loMagnitude = lo < 0 ? 0 - static_cast<uint64_t>(lo) : 0;
    if ((negative && magnitude > loMagnitude) || (!negative && magnitude > hi)) {
        err = negative ? "-" : "";
        err += std::to_string(magnitude) + " is outside " + std::to_string(lo) + " to " + std::to_string(hi);
        return false;
    }
    out = negative ? 0 - magnitude : magnitude;
    return true;
}

bool parseInt64(const Json& j, int64_t& out, std::string& err) {
    uint64_t bits;
    if (!parseIntegerIn(j, INT64_MIN, INT64_MAX, bits, err)) return false;
    out = static_cast<int64_t>(bits);
    return true;
}

// A failed text may still have changed out, as "12px" leaves 12 in it, so callers read into a
// local.
bool parseDouble(const Json& j, double& out, std::string& err) {
    if (j.is_number()) {
        out = j.get<double>();
        return true;
    }
    if (j.is_string()) {
        // Same text rule as a JSON number: no blanks, no hex, no inf or nan.
        const std::string& s = j.get_ref<const std::string&>();
        const char* b = s.data() + (!s.empty() && s[0] == '+' ? 1 : 0);
        auto [p, ec] = std::from_chars(b, s.data() + s.size(), out);
        if (ec == std::errc() && p == s.data() + s.size() && b != p && std::isfinite(out) &&
            (*b == '-' || *b == '.' || (*b >= '0' && *b <= '9')))
            return true;
    }
    err = "expected a number, got " + j.dump();
    return false;
}

// slots needs maxN pointers. They are written one by one, so a bad third number leaves the first
// two changed; the Color and Vec3 codecs therefore pass slots of a copy.
bool parseFloats(const Json& j, float* const* slots, size_t minN, size_t maxN, std::string& err) {
    if (!j.is_array() || j.size() < minN || j.size() > maxN) {
        err =
            "expected a list of " + std::to_string(minN) + " to " + std::to_string(maxN) + " numbers, got " + j.dump();
        return false;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        double d = 0;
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
    // Only integers count here: 1.0 and 2 are both refused.
    if (j.is_number_integer() && (j.get<int64_t>() == 0 || j.get<int64_t>() == 1)) {
        out = j.get<int64_t>() == 1;
        return true;
    }
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        // The comma stores the value and then returns success, so the text "0" also returns true.
        if (s == "1" || s == "true") return out = true, true;
        if (s == "0" || s == "false") return out = false, true;
    }
    err = "expected 1, 0, true or false, got " + j.dump();
    return false;
}

}  // namespace eng
