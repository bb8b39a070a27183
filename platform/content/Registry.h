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
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/scene/Object.h"

namespace eng {

using Json = nlohmann::json;

// Finds the object a path in content names (relative to the copy being made, or in the scene).
using RefResolver = std::function<Object*(const std::string& path)>;

struct ClassInfo;

// How values of one C++ type read and write JSON. The JSON side is compiled once, in
// Registry.cpp, for every kind of value; what a described class contributes is only where its
// values are and the few operations on their C++ type below, so that describing a class needs
// no more of the JSON library than its name.
struct ValueCodec {
    const char* type = "";  // "int", "int64", "float", "double", "bool", "string", "object", "ref", ...
    Json (*get)(const ValueCodec& self, const void* value) = nullptr;
    bool (*set)(const ValueCodec& self, void* value, const Json& j, const RefResolver& r, std::string& err) = nullptr;

    // Numbers: the width, and for integers the signedness and the range a value may take.
    size_t bytes = 0;
    bool isSigned = false;
    int64_t lo = 0;
    uint64_t hi = 0;
    // References to a behaviour: the behaviour of the kind an object carries, the one referred
    // to, and pointing the reference at one (or none).
    Behaviour* (*pick)(Object* o) = nullptr;
    Behaviour* (*current)(const void* ref) = nullptr;
    void (*point)(void* ref, Behaviour* b) = nullptr;
    // Lists (std::vector, std::array): the element's codec, N for an array (0: any length), and
    // a scratch copy to fill before it replaces the value, so that a bad entry changes nothing.
    const ValueCodec* element = nullptr;
    size_t fixedSize = 0;
    size_t (*count)(const void* list) = nullptr;
    void* (*at)(void* list, size_t i) = nullptr;
    void* (*copy)(const void* list) = nullptr;
    void (*reset)(void* list, size_t n) = nullptr;  // vectors: n fresh entries
    void (*assign)(void* list, void* from) = nullptr;
    void (*destroy)(void* copy) = nullptr;
    // Records: their table of fields.
    const ClassInfo& (*record)() = nullptr;
};

struct FieldInfo {
    std::string name;
    std::string type;  // the codec's type
    bool isArray = false;
    bool constant = false;  // reads give its value, writes fail
    const ValueCodec* codec = nullptr;
    // Where the value is, given the instance (a member) or whatever it is (a global, a constant).
    std::function<void*(const void* instance)> at;
    // For a behaviour's field: the pointer the accessors below take.
    std::function<void*(Behaviour*)> target;

    Json get(const void* instance) const;
    bool set(void* instance, const Json& j, const RefResolver& r, std::string& err) const;
    // Lists: the number of entries, and one entry read or written (the rest kept).
    size_t size(const void* instance) const;
    Json getAt(const void* instance, size_t i) const;
    bool setAt(void* instance, size_t i, const Json& j, const RefResolver& r, std::string& err) const;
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
// A list of two to four numbers onto float slots; slots not given keep their value.
bool parseFloats(const Json& j, float* const* slots, size_t minN, size_t maxN, std::string& err);

// The kinds of value the JSON side knows; codecOf<T>() picks one for T and fills in the rest.
enum class CodecKind { Integer, Floating, Bool, String, Object, Color, Vector, Align, Document, Ref, List, Record };
ValueCodec codecOfKind(CodecKind kind);

template <class T>
const ClassInfo& recordInfo();

template <class T>
struct IsRefType : std::false_type {};
template <class B>
struct IsRefType<Ref<B>> : std::true_type {
    using Target = B;
};
template <class C>
struct ElementAccess {
    static constexpr bool value = false;
};
template <class T>
struct ElementAccess<std::vector<T>> {
    static constexpr bool value = true;
    static constexpr size_t fixed = 0;
    using Elem = T;
};
template <class T, size_t N>
struct ElementAccess<std::array<T, N>> {
    static constexpr bool value = true;
    static constexpr size_t fixed = N;
    using Elem = T;
};

// A JSON document kept as read (members in document order).
using OrderedJson = nlohmann::ordered_json;

// The codec of values of type T, made once.
template <class T>
const ValueCodec& codecOf() {
    static const ValueCodec codec = [] {
        if constexpr (std::is_same_v<T, bool>) {
            return codecOfKind(CodecKind::Bool);
        } else if constexpr (std::is_integral_v<T>) {
            ValueCodec c = codecOfKind(CodecKind::Integer);
            c.type = sizeof(T) == 8 ? "int64" : "int";
            c.bytes = sizeof(T);
            c.isSigned = std::is_signed_v<T>;
            c.lo = static_cast<int64_t>(std::numeric_limits<T>::min());
            c.hi = static_cast<uint64_t>(std::numeric_limits<T>::max());
            return c;
        } else if constexpr (std::is_floating_point_v<T>) {
            static_assert(sizeof(T) == 4 || sizeof(T) == 8);
            ValueCodec c = codecOfKind(CodecKind::Floating);
            c.type = sizeof(T) == 4 ? "float" : "double";
            c.bytes = sizeof(T);
            return c;
        } else if constexpr (std::is_same_v<T, std::string>) {
            return codecOfKind(CodecKind::String);
        } else if constexpr (std::is_same_v<T, ObjRef>) {
            return codecOfKind(CodecKind::Object);
        } else if constexpr (std::is_same_v<T, Color>) {
            return codecOfKind(CodecKind::Color);
        } else if constexpr (std::is_same_v<T, Vec3>) {
            return codecOfKind(CodecKind::Vector);
        } else if constexpr (std::is_same_v<T, Align>) {
            return codecOfKind(CodecKind::Align);
        } else if constexpr (std::is_same_v<T, OrderedJson>) {
            return codecOfKind(CodecKind::Document);
        } else if constexpr (IsRefType<T>::value) {
            using B = typename IsRefType<T>::Target;
            ValueCodec c = codecOfKind(CodecKind::Ref);
            c.pick = [](Object* o) -> Behaviour* { return o->template get<B>(); };
            c.current = [](const void* r) -> Behaviour* { return static_cast<const T*>(r)->get(); };
            c.point = [](void* r, Behaviour* b) { *static_cast<T*>(r) = b ? T(static_cast<B*>(b)) : T(); };
            return c;
        } else if constexpr (ElementAccess<T>::value) {
            using E = typename ElementAccess<T>::Elem;
            ValueCodec c = codecOfKind(CodecKind::List);
            c.element = &codecOf<E>();
            c.fixedSize = ElementAccess<T>::fixed;
            c.count = [](const void* l) { return static_cast<const T*>(l)->size(); };
            c.at = [](void* l, size_t i) -> void* { return &(*static_cast<T*>(l))[i]; };
            c.copy = [](const void* l) -> void* { return new T(*static_cast<const T*>(l)); };
            if constexpr (ElementAccess<T>::fixed == 0) c.reset = [](void* l, size_t n) { *static_cast<T*>(l) = T(n); };
            c.assign = [](void* l, void* from) { *static_cast<T*>(l) = std::move(*static_cast<T*>(from)); };
            c.destroy = [](void* l) { delete static_cast<T*>(l); };
            return c;
        } else if constexpr (Record<T> && !std::is_base_of_v<Behaviour, T>) {
            ValueCodec c = codecOfKind(CodecKind::Record);
            c.record = []() -> const ClassInfo& { return recordInfo<T>(); };
            return c;
        } else {
            static_assert(sizeof(T) == 0, "a field of a type with no JSON form");
        }
    }();
    return codec;
}

// ---- describing a class ------------------------------------------------------------------------

template <class Self>
class Describe {
public:
    explicit Describe(ClassInfo& info) : info_(info) {}

    // A value every instance shares and nothing may change: reads give it, writes fail.
    template <class M>
    Describe& constant(const char* name, const M& value) {
        auto kept = std::make_shared<M>(value);
        FieldInfo& f = add<M>(name, [kept](const void*) -> void* { return kept.get(); });
        f.constant = true;
        return *this;
    }

    // A class-wide variable of the described class: every instance reads and writes the one.
    template <class M>
    Describe& global(const char* name, M* variable) {
        add<M>(name, [variable](const void*) -> void* { return variable; });
        return *this;
    }

    template <class M, class C>
    Describe& field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, Self> || std::is_same_v<C, Self>);
        return at(name, [member](Self& s) -> M& { return s.*member; });
    }

    // A field whose value the instance reaches rather than holds (state it shares with other
    // objects, shown under its own name): `reach` gives the value's storage for an instance.
    template <class Reach>
    Describe& at(const char* name, Reach reach) {
        using M = std::remove_reference_t<std::invoke_result_t<Reach, Self&>>;
        FieldInfo& f =
            add<M>(name, [reach](const void* o) -> void* { return &reach(*static_cast<Self*>(const_cast<void*>(o))); });
        if constexpr (std::is_base_of_v<Behaviour, Self>)
            f.target = [](Behaviour* b) -> void* { return static_cast<Self*>(b); };
        f.isArray = ElementAccess<M>::value;
        return *this;
    }

private:
    template <class M>
    FieldInfo& add(const char* name, std::function<void*(const void*)> at) {
        FieldInfo f;
        f.name = name;
        f.codec = &codecOf<M>();
        f.type = f.codec->type;
        f.at = std::move(at);
        info_.fields.push_back(std::move(f));
        return info_.fields.back();
    }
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
