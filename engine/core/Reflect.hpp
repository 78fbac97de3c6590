#pragma once
// Field visiting: a class lists its stored fields once, in declaration order, in
// Reflect(Reflector&); readers fill them from content JSON, writers turn them into
// records. Supported fields: bool, integers, floats, enums, std::string, the vector
// and colour types, std::vector of supported types, nested types with a Reflect
// member, pointers to components and GameObjects (references inside a template) and
// pointers to assets (shared, by path), and types with a ReflectTraits specialisation.
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Asset.hpp"
#include "engine/core/Math.hpp"

namespace engine {

class Component;
class GameObject;

struct EnumEntry {
    int64_t value;
    const char* name;
};
// Specialise to let content name enum values: static std::vector<EnumEntry> Entries().
template <class E>
struct EnumNames {
    static constexpr bool defined = false;
};

struct ComponentTypeInfo {
    const char* name;
    bool (*is)(Component*);
    Component* (*find)(GameObject*);
};
struct AssetTypeInfo {
    const char* name;
    bool (*is)(Asset*);
};

// Finding a component of type C on an object (defined with GameObject).
template <class C>
Component* ComponentFinder(GameObject* g);

template <class T>
struct ReflectTraits;  // specialise: static void Visit(Reflector&, const char* name, T&)

class Reflector {
public:
    virtual ~Reflector() = default;
    virtual bool Reading() const = 0;

    template <class T>
    void operator()(const char* name, T& v);

    // name == nullptr: the next element of the array being visited.
    virtual void Bool(const char* name, bool& v) = 0;
    // A reader refuses a value outside [min, max], the range of the field's own type.
    virtual void Int(const char* name, int64_t& v, int64_t min = std::numeric_limits<int64_t>::min(),
                     int64_t max = std::numeric_limits<int64_t>::max()) = 0;
    virtual void Float(const char* name, double& v, bool single) = 0;
    virtual void String(const char* name, std::string& v) = 0;
    // Fixed-size float tuples (vectors, colours) with their component keys.
    virtual void Floats(const char* name, float* v, int n, const char* const* keys) = 0;
    virtual void Enum(const char* name, int64_t& v, const std::vector<EnumEntry>* names) = 0;
    virtual void ObjectRef(const char* name, GameObject*& v) = 0;
    virtual void ComponentRef(const char* name, Component*& v, const ComponentTypeInfo& type) = 0;
    virtual void AssetRef(const char* name, Asset*& v, const AssetTypeInfo& type) = 0;
    virtual bool BeginObject(const char* name) = 0;
    virtual void EndObject() = 0;
    virtual bool BeginArray(const char* name, size_t& size) = 0;
    virtual void EndArray() = 0;
    // A field-level problem found by a custom visit.
    virtual void Fail(const char* name, const std::string& reason) = 0;
};

namespace reflect_detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
concept HasReflect = requires(T& t, Reflector& r) { t.Reflect(r); };
template <class T>
concept HasTraits = requires(Reflector& r, T& t) { ReflectTraits<T>::Visit(r, "", t); };
}  // namespace reflect_detail

template <class T>
void Reflector::operator()(const char* name, T& v) {
    using namespace reflect_detail;
    if constexpr (HasTraits<T>) {
        ReflectTraits<T>::Visit(*this, name, v);
    } else if constexpr (std::is_same_v<T, bool>) {
        Bool(name, v);
    } else if constexpr (std::is_enum_v<T>) {
        int64_t i = static_cast<int64_t>(v);
        if constexpr (EnumNames<T>::defined) {
            static const std::vector<EnumEntry> entries = EnumNames<T>::Entries();
            Enum(name, i, &entries);
        } else {
            // Without names any number is taken, but only one the enum's type holds.
            using U = std::underlying_type_t<T>;
            constexpr int64_t lo = std::is_signed_v<U> ? static_cast<int64_t>(std::numeric_limits<U>::min()) : 0;
            constexpr int64_t hi = static_cast<uint64_t>(std::numeric_limits<U>::max()) >
                                           static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
                                       ? std::numeric_limits<int64_t>::max()
                                       : static_cast<int64_t>(std::numeric_limits<U>::max());
            Enum(name, i, nullptr);
            if (i < lo || i > hi) {
                Fail(name, "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
                return;
            }
        }
        v = static_cast<T>(i);
    } else if constexpr (std::is_integral_v<T>) {
        using L = std::numeric_limits<T>;
        constexpr int64_t lo = std::is_signed_v<T> ? static_cast<int64_t>(L::min()) : 0;
        constexpr int64_t hi = static_cast<uint64_t>(L::max()) > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
                                   ? std::numeric_limits<int64_t>::max()
                                   : static_cast<int64_t>(L::max());
        int64_t i = static_cast<int64_t>(v);
        Int(name, i, lo, hi);
        v = static_cast<T>(i);
    } else if constexpr (std::is_floating_point_v<T>) {
        double d = static_cast<double>(v);
        Float(name, d, sizeof(T) == 4);
        v = static_cast<T>(d);
    } else if constexpr (std::is_same_v<T, std::string>) {
        String(name, v);
    } else if constexpr (std::is_same_v<T, Vector2>) {
        static const char* const k[] = {"x", "y"};
        Floats(name, &v.x, 2, k);
    } else if constexpr (std::is_same_v<T, Vector3>) {
        static const char* const k[] = {"x", "y", "z"};
        Floats(name, &v.x, 3, k);
    } else if constexpr (std::is_same_v<T, Vector4>) {
        static const char* const k[] = {"x", "y", "z", "w"};
        Floats(name, &v.x, 4, k);
    } else if constexpr (std::is_same_v<T, Color>) {
        static const char* const k[] = {"r", "g", "b", "a"};
        Floats(name, &v.r, 4, k);
    } else if constexpr (std::is_same_v<T, Vector2Int>) {
        if (BeginObject(name)) {
            (*this)("x", v.x);
            (*this)("y", v.y);
            EndObject();
        }
    } else if constexpr (std::is_same_v<T, GameObject*>) {
        ObjectRef(name, v);
    } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<Component, std::remove_cv_t<std::remove_pointer_t<T>>>) {
        using C = std::remove_cv_t<std::remove_pointer_t<T>>;
        static const ComponentTypeInfo info{
            typeid(C).name(), [](Component* c) { return dynamic_cast<C*>(c) != nullptr; },
            [](GameObject* g) -> Component* { return ComponentFinder<C>(g); }};
        Component* c = const_cast<C*>(v);
        ComponentRef(name, c, info);
        v = static_cast<T>(dynamic_cast<C*>(c));
    } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<Asset, std::remove_cv_t<std::remove_pointer_t<T>>>) {
        using AT = std::remove_cv_t<std::remove_pointer_t<T>>;
        static const AssetTypeInfo info{typeid(AT).name(), [](Asset* a) { return dynamic_cast<AT*>(a) != nullptr; }};
        Asset* a = const_cast<AT*>(v);
        AssetRef(name, a, info);
        v = static_cast<T>(dynamic_cast<AT*>(a));
    } else if constexpr (IsVector<T>::value) {
        size_t n = v.size();
        if (BeginArray(name, n)) {
            if (Reading()) v.resize(n);
            for (auto& e : v) (*this)(nullptr, e);
            EndArray();
        }
    } else if constexpr (HasReflect<T>) {
        if (BeginObject(name)) {
            v.Reflect(*this);
            EndObject();
        }
    } else {
        static_assert(sizeof(T) == 0, "type cannot be reflected");
    }
}

}  // namespace engine

#include "engine/core/GameObject.hpp"

namespace engine {
template <class C>
Component* ComponentFinder(GameObject* g) {
    return g ? g->template GetComponent<C>() : nullptr;
}
}  // namespace engine
