#pragma once
// Component types by name, so that templates in content can name them.
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Component;

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static bool Add(const std::string& name, Factory factory);
    template <class T>
    static bool Add(const std::string& name) {
        return Add(name, [] { return std::unique_ptr<Component>(std::make_unique<T>()); });
    }
    static std::unique_ptr<Component> Create(const std::string& name);
    static bool Has(const std::string& name);
};

}  // namespace engine

// Registers a component type under its name; place it in the type's .cpp file.
#define ENGINE_REGISTER_COMPONENT(Type) \
    static const bool engine_registered_component_##Type = ::engine::ComponentRegistry::Add<Type>(#Type)
