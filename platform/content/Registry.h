#pragma once
// The one table of fields. Every behaviour class registers its name, a factory and its
// fields once; the same table fills templates from JSON, answers the driver's set/expect and
// writes state dumps. Records (plain structs inside behaviours) are described the same way,
// and so are class-wide tables: a class with one instance per run and no factory.
//
//   class Enemy : public eng::Behaviour {
//   public:
//       static void describe(eng::Describe<Enemy>& d) { d.field("hp", &Enemy::hp); }
//   };
//   TT_BEHAVIOUR(Enemy);                      // in Enemy.cpp
//   TT_BEHAVIOUR_DERIVED(EnemyBoss, Enemy);   // base fields come along
//   TT_TABLE(Tool);                           // Tool::instance() gives the one instance
//
// In a library these only define how the class registers; the program registers the classes
// it wants from one list (see TT_REGISTER). In a test or benchmark program, where nothing is
// left out at link time, TT_BEHAVIOUR registers the class as the program starts as well.
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/scene/Object.h"

namespace eng {

using Json = nlohmann::json;

// Finds the object a path in content names (relative to the copy being made, or in the scene).
using RefResolver = std::function<Object*(const std::string& path)>;

struct FieldInfo {
    std::string name;
    std::string type;  // "int", "int64", "float", "double", "bool", "string", "object", "ref", "record", "array"
    bool isArray = false;
    std::function<Json(const void*)> get;
    std::function<bool(void*, const Json&, const RefResolver&, std::string& err)> set;
    std::function<size_t(const void*)> size;
    std::function<Json(const void*, size_t)> getAt;
    std::function<bool(void*, size_t, const Json&, const RefResolver&, std::string& err)> setAt;
    // For a behaviour's field: the pointer the accessors above take.
    std::function<void*(Behaviour*)> target;
};

struct ClassInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::type_index baseType = typeid(void);
    std::function<std::unique_ptr<Behaviour>()> make;  // empty for records and tables
    // A class-wide table's one instance (what its fields' accessors take); null when the
    // table has none at the moment. Empty for behaviours and records.
    std::function<void*()> instance;
    std::vector<FieldInfo> fields;  // own fields, base fields excluded

    bool isTable() const { return static_cast<bool>(instance); }

    const ClassInfo* base() const;
    // A field of this class or of a base.
    const FieldInfo* field(const std::string& n) const;
    // Every field, base fields first.
    std::vector<const FieldInfo*> allFields() const;
};

class Registry {
public:
    static Registry& instance();
    void add(std::unique_ptr<ClassInfo> info);
    const ClassInfo* find(const std::string& name) const;
    const ClassInfo* find(std::type_index t) const;
    const std::map<std::string, std::unique_ptr<ClassInfo>>& classes() const { return byName_; }

    // A behaviour class under its name, with its fields (and its base's, when Base is given).
    template <class T, class Base = void>
    void behaviour(const char* name);
    // A class-wide table: T's fields, read and written on the instance T::instance() gives.
    template <class T>
    void table(const char* name);

private:
    std::map<std::string, std::unique_ptr<ClassInfo>> byName_;
    std::map<std::type_index, const ClassInfo*> byType_;
};

// Text form of a JSON value for the driver: strings as they are, bools as 1/0, null as "".
std::string jsonToText(const Json& v);

// ---- codecs: how one C++ type reads and writes JSON ------------------------------------------

template <class T, class = void>
struct Codec;

template <class Self>
class Describe;

// A class with its own `static void describe(Describe<Self>&)`; one inherited from a base
// does not count, so a subclass lists only the fields it adds.
template <class T>
concept Describable = requires(Describe<T>& d) {
    T::describe(d);
};

// Engine structs that know nothing of this table (the parts of an object: sprite, label, hit
// area, animation) are described from here by a specialisation, defined in Parts.cpp.
template <class T>
struct Description;
template <class T>
concept DescribedOutside = requires(Describe<T>& d) {
    Description<T>::describe(d);
};
template <class T>
concept Record = Describable<T> || DescribedOutside<T>;

template <>
struct Description<Sprite> {
    static void describe(Describe<Sprite>& d);
};
template <>
struct Description<Label> {
    static void describe(Describe<Label>& d);
};
template <>
struct Description<HitArea> {
    static void describe(Describe<HitArea>& d);
};
template <>
struct Description<Animation> {
    static void describe(Describe<Animation>& d);
};

// An integer from any form a field takes (a JSON integer, a whole float, a bool, a whole-number
// text) that lies within lo to hi; out holds its two's-complement bits. A value outside is
// refused with the range in err, never wrapped.
bool parseIntegerIn(const Json& j, int64_t lo, uint64_t hi, uint64_t& out, std::string& err);
bool parseInt64(const Json& j, int64_t& out, std::string& err);
bool parseDouble(const Json& j, double& out, std::string& err);
bool parseBool(const Json& j, bool& out, std::string& err);

template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static const char* type() { return sizeof(T) == 8 ? "int64" : "int"; }
    static Json get(const T& v) { return v; }
    static bool set(T& v, const Json& j, const RefResolver&, std::string& err) {
        uint64_t bits;
        if (!parseIntegerIn(j, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), bits, err)) return false;
        v = static_cast<T>(bits);
        return true;
    }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static const char* type() { return sizeof(T) == 4 ? "float" : "double"; }
    static Json get(const T& v) { return v; }
    static bool set(T& v, const Json& j, const RefResolver&, std::string& err) {
        double x;
        if (!parseDouble(j, x, err)) return false;
        if (std::fabs(x) > static_cast<double>(std::numeric_limits<T>::max())) {
            err = j.dump() + " is too large for the field";
            return false;
        }
        v = static_cast<T>(x);
        return true;
    }
};

template <>
struct Codec<bool> {
    static const char* type() { return "bool"; }
    static Json get(const bool& v) { return v; }
    static bool set(bool& v, const Json& j, const RefResolver&, std::string& err) { return parseBool(j, v, err); }
};

template <>
struct Codec<std::string> {
    static const char* type() { return "string"; }
    static Json get(const std::string& v) { return v; }
    static bool set(std::string& v, const Json& j, const RefResolver&, std::string& err) {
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
};

template <>
struct Codec<ObjRef> {
    static const char* type() { return "object"; }
    static Json get(const ObjRef& v) { return v.get() ? Json(v.get()->path()) : Json(); }
    static bool set(ObjRef& v, const Json& j, const RefResolver& resolve, std::string& err) {
        if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
            v.reset();
            return true;
        }
        if (!j.is_string()) {
            err = "expected an object path";
            return false;
        }
        Object* o = resolve ? resolve(j.get<std::string>()) : nullptr;
        if (!o) {
            err = "no object at \"" + j.get<std::string>() + "\"";
            return false;
        }
        v = ObjRef(o);
        return true;
    }
};

template <class B>
struct Codec<Ref<B>> {
    static const char* type() { return "ref"; }
    static Json get(const Ref<B>& v) { return v.get() ? Json(v.get()->gameObject()->path()) : Json(); }
    static bool set(Ref<B>& v, const Json& j, const RefResolver& resolve, std::string& err) {
        ObjRef o;
        if (!Codec<ObjRef>::set(o, j, resolve, err)) return false;
        if (!o) {
            v.reset();
            return true;
        }
        B* b = o->template get<B>();
        if (!b) {
            err = "the object has no such behaviour";
            return false;
        }
        v = Ref<B>(b);
        return true;
    }
};

// A list of two to four numbers onto float slots; slots not given keep their value.
bool parseFloats(const Json& j, float* const* slots, size_t minN, size_t maxN, std::string& err);

template <>
struct Codec<Color> {
    static const char* type() { return "color"; }
    static Json get(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
    static bool set(Color& c, const Json& j, const RefResolver&, std::string& err) {
        Color out = c;
        float* slots[] = {&out.r, &out.g, &out.b, &out.a};
        if (!parseFloats(j, slots, 3, 4, err)) return false;
        c = out;
        return true;
    }
};

// [x, y] or [x, y, z]; a z not given keeps its value.
template <>
struct Codec<Vec3> {
    static const char* type() { return "vector"; }
    static Json get(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
    static bool set(Vec3& v, const Json& j, const RefResolver&, std::string& err) {
        Vec3 out = v;
        float* slots[] = {&out.x, &out.y, &out.z};
        if (!parseFloats(j, slots, 2, 3, err)) return false;
        v = out;
        return true;
    }
};

template <>
struct Codec<Align> {
    static const char* type() { return "string"; }
    static Json get(const Align& a) { return a == Align::Left ? "left" : a == Align::Center ? "center" : "right"; }
    static bool set(Align& a, const Json& j, const RefResolver&, std::string& err) {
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
};

// A JSON document kept as read (members in document order). A whole object written over an
// object keeps the members it had where they stood, since their order can carry meaning.
template <>
struct Codec<nlohmann::ordered_json> {
    static const char* type() { return "json"; }
    static Json get(const nlohmann::ordered_json& v) { return Json(v); }
    static bool set(nlohmann::ordered_json& v, const Json& j, const RefResolver&, std::string&) {
        if (!v.is_object() || !j.is_object()) {
            v = nlohmann::ordered_json(j);
            return true;
        }
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        for (auto& [k, old] : v.items())
            if (j.contains(k)) out[k] = nlohmann::ordered_json(j.at(k));
        for (auto& [k, val] : j.items())
            if (!out.contains(k)) out[k] = nlohmann::ordered_json(val);
        v = std::move(out);
        return true;
    }
};

template <class T>
const ClassInfo& recordInfo();

template <class T>
struct Codec<T, std::enable_if_t<Record<T> && !std::is_base_of_v<Behaviour, T>>> {
    static const char* type() { return "record"; }
    static Json get(const T& v) {
        Json out = Json::object();
        for (auto& f : recordInfo<T>().fields) out[f.name] = f.get(&v);
        return out;
    }
    static bool set(T& v, const Json& j, const RefResolver& r, std::string& err) {
        if (!j.is_object()) {
            err = "expected a record";
            return false;
        }
        for (auto& [k, val] : j.items()) {
            const FieldInfo* f = recordInfo<T>().field(k);
            if (!f) {
                err = "unknown field \"" + k + "\"";
                return false;
            }
            if (!f->set(&v, val, r, err)) {
                err = k + ": " + err;
                return false;
            }
        }
        return true;
    }
};

template <class T>
struct ArrayCodec {
    template <class C>
    static Json get(const C& c) {
        Json out = Json::array();
        for (auto& e : c) out.push_back(Codec<T>::get(e));
        return out;
    }
};

template <class T>
struct Codec<std::vector<T>> {
    static const char* type() { return "array"; }
    static Json get(const std::vector<T>& v) { return ArrayCodec<T>::get(v); }
    static bool set(std::vector<T>& v, const Json& j, const RefResolver& r, std::string& err) {
        if (!j.is_array()) {
            err = "expected a list";
            return false;
        }
        std::vector<T> out(j.size());
        for (size_t i = 0; i < j.size(); ++i)
            if (!Codec<T>::set(out[i], j[i], r, err)) {
                err = "[" + std::to_string(i) + "] " + err;
                return false;
            }
        v = std::move(out);
        return true;
    }
};

template <class T, size_t N>
struct Codec<std::array<T, N>> {
    static const char* type() { return "array"; }
    static Json get(const std::array<T, N>& v) { return ArrayCodec<T>::get(v); }
    static bool set(std::array<T, N>& v, const Json& j, const RefResolver& r, std::string& err) {
        if (!j.is_array() || j.size() > N) {
            err = "expected a list of at most " + std::to_string(N);
            return false;
        }
        std::array<T, N> out = v;
        for (size_t i = 0; i < j.size(); ++i)
            if (!Codec<T>::set(out[i], j[i], r, err)) {
                err = "[" + std::to_string(i) + "] " + err;
                return false;
            }
        v = out;
        return true;
    }
};

template <class C>
struct ElementAccess {
    static constexpr bool value = false;
};
template <class T>
struct ElementAccess<std::vector<T>> {
    static constexpr bool value = true;
    using Elem = T;
};
template <class T, size_t N>
struct ElementAccess<std::array<T, N>> {
    static constexpr bool value = true;
    using Elem = T;
};

// ---- describing a class ------------------------------------------------------------------------

template <class Self>
class Describe {
public:
    explicit Describe(ClassInfo& info) : info_(info) {}

    // A value every instance shares and nothing may change: reads give it, writes fail.
    template <class M>
    Describe& constant(const char* name, const M& value) {
        FieldInfo f;
        f.name = name;
        f.type = Codec<M>::type();
        f.get = [value](const void*) { return Codec<M>::get(value); };
        f.set = [name = std::string(name)](void*, const Json&, const RefResolver&, std::string& err) {
            err = name + " is a constant";
            return false;
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A class-wide variable of the described class: every instance reads and writes the one.
    template <class M>
    Describe& global(const char* name, M* variable) {
        FieldInfo f;
        f.name = name;
        f.type = Codec<M>::type();
        f.get = [variable](const void*) { return Codec<M>::get(*variable); };
        f.set = [variable](void*, const Json& j, const RefResolver& r, std::string& err) {
            return Codec<M>::set(*variable, j, r, err);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    template <class M, class C>
    Describe& field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, Self> || std::is_same_v<C, Self>);
        FieldInfo f;
        f.name = name;
        f.type = Codec<M>::type();
        if constexpr (std::is_base_of_v<Behaviour, Self>)
            f.target = [](Behaviour* b) -> void* { return static_cast<Self*>(b); };
        f.get = [member](const void* o) { return Codec<M>::get(static_cast<const Self*>(o)->*member); };
        f.set = [member](void* o, const Json& j, const RefResolver& r, std::string& err) {
            return Codec<M>::set(static_cast<Self*>(o)->*member, j, r, err);
        };
        if constexpr (ElementAccess<M>::value) {
            using E = typename ElementAccess<M>::Elem;
            f.isArray = true;
            f.size = [member](const void* o) { return (static_cast<const Self*>(o)->*member).size(); };
            f.getAt = [member](const void* o, size_t i) {
                return Codec<E>::get((static_cast<const Self*>(o)->*member)[i]);
            };
            f.setAt = [member](void* o, size_t i, const Json& j, const RefResolver& r, std::string& err) {
                auto& c = static_cast<Self*>(o)->*member;
                if (i >= c.size()) {
                    err = "index out of range";
                    return false;
                }
                E tmp = c[i];
                if (!Codec<E>::set(tmp, j, r, err)) return false;
                c[i] = std::move(tmp);
                return true;
            };
        }
        info_.fields.push_back(std::move(f));
        return *this;
    }

private:
    ClassInfo& info_;
};

template <class T>
void describeInto(ClassInfo& info) {
    if constexpr (Describable<T>) {
        Describe<T> d(info);
        T::describe(d);
    } else if constexpr (DescribedOutside<T>) {
        Describe<T> d(info);
        Description<T>::describe(d);
    }
}

template <class T>
const ClassInfo& recordInfo() {
    static const ClassInfo* info = [] {
        auto ci = std::make_unique<ClassInfo>();
        ci->name = typeid(T).name();
        ci->type = typeid(T);
        describeInto<T>(*ci);
        return ci.release();  // lives for the program
    }();
    return *info;
}

template <class T, class Base>
void Registry::behaviour(const char* name) {
    auto ci = std::make_unique<ClassInfo>();
    ci->name = name;
    ci->type = typeid(T);
    if constexpr (!std::is_void_v<Base>) ci->baseType = typeid(Base);
    ci->make = [] { return std::unique_ptr<Behaviour>(new T()); };
    describeInto<T>(*ci);
    add(std::move(ci));
}

template <class T>
void Registry::table(const char* name) {
    auto ci = std::make_unique<ClassInfo>();
    ci->name = name;
    ci->type = typeid(T);
    ci->instance = []() -> void* { return T::instance(); };
    describeInto<T>(*ci);
    add(std::move(ci));
}

}  // namespace eng

#define TT_CAT2(a, b) a##b
#define TT_CAT(a, b) TT_CAT2(a, b)

// How a class registers: a function ttRegister_Class(Registry&) beside the class, which the
// program's class list calls (TT_REGISTER). A library defines TT_LISTED_CLASSES so that only
// the list registers; elsewhere the class also registers itself at start-up.
#ifdef TT_LISTED_CLASSES
#define TT_SELF_REGISTER(Class)
#else
#define TT_SELF_REGISTER(Class) \
    static const bool TT_CAT(tt_registered_, Class) = (ttRegister_##Class(::eng::Registry::instance()), true);
#endif
#define TT_BEHAVIOUR(Class)                       \
    void ttRegister_##Class(::eng::Registry& r) { \
        r.behaviour<Class>(#Class);               \
    }                                             \
    TT_SELF_REGISTER(Class) static_assert(true)
#define TT_BEHAVIOUR_DERIVED(Class, Base)         \
    void ttRegister_##Class(::eng::Registry& r) { \
        r.behaviour<Class, Base>(#Class);         \
    }                                             \
    TT_SELF_REGISTER(Class) static_assert(true)
#define TT_TABLE(Class)                           \
    void ttRegister_##Class(::eng::Registry& r) { \
        r.table<Class>(#Class);                   \
    }                                             \
    TT_SELF_REGISTER(Class) static_assert(true)
// One line of a class list: registers Class through the ttRegister_Class of its namespace,
// which must be the namespace the list is written in.
#define TT_REGISTER(registry, Class)               \
    do {                                           \
        void ttRegister_##Class(::eng::Registry&); \
        ttRegister_##Class(registry);              \
    } while (0)
