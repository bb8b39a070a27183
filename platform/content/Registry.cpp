#include "platform/content/Registry.h"

#include <cmath>
#include <iostream>

namespace eng {

Registry& Registry::instance() {
    static Registry r;
    return r;
}

void Registry::add(std::unique_ptr<ClassInfo> info) {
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

const ClassInfo* ClassInfo::base() const {
    if (baseType == typeid(void)) return nullptr;
    return Registry::instance().find(baseType);
}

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
    if (v.is_number_float()) {
        double d = v.get<double>();
        char buf[64];
        // Shortest form that reads back the same float.
        std::snprintf(buf, sizeof buf, "%.9g", d);
        return buf;
    }
    return v.dump();
}

bool parseInt64(const Json& j, int64_t& out, std::string& err) {
    if (j.is_number_integer()) {
        out = j.is_number_unsigned() ? static_cast<int64_t>(j.get<uint64_t>()) : j.get<int64_t>();
        return true;
    }
    if (j.is_boolean()) {
        out = j.get<bool>() ? 1 : 0;
        return true;
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        if (d == std::floor(d) && std::fabs(d) < 9.2e18) {
            out = static_cast<int64_t>(d);
            return true;
        }
    }
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        if (ec == std::errc() && p == s.data() + s.size() && !s.empty()) return true;
    }
    err = "expected an integer, got " + j.dump();
    return false;
}

bool parseDouble(const Json& j, double& out, std::string& err) {
    if (j.is_number()) {
        out = j.get<double>();
        return true;
    }
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        char* end = nullptr;
        out = std::strtod(s.c_str(), &end);
        if (!s.empty() && end == s.c_str() + s.size()) return true;
    }
    err = "expected a number, got " + j.dump();
    return false;
}

bool parseBool(const Json& j, bool& out, std::string& err) {
    if (j.is_boolean()) {
        out = j.get<bool>();
        return true;
    }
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

}  // namespace eng
