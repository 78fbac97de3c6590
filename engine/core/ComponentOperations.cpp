#include "engine/core/ComponentOperations.hpp"

#include <vector>

#include "engine/core/Component.hpp"

namespace engine {
namespace {
struct Operation {
    std::string name;
    std::function<bool(Component&)> is;
    ComponentOperations::Call call;
};

std::vector<Operation>& Operations() {
    static std::vector<Operation> ops;
    return ops;
}
}  // namespace

bool ComponentOperations::Add(const char* name, std::function<bool(Component&)> is, Call call) {
    Operations().push_back({name, std::move(is), std::move(call)});
    return true;
}

ComponentOperations::Call ComponentOperations::Find(Component& component, const std::string& name) {
    // The latest registration wins, so a derived class's own operation of a name is
    // found before its base's when it registered after it.
    const auto& ops = Operations();
    for (auto it = ops.rbegin(); it != ops.rend(); ++it)
        if (it->name == name && it->is(component)) return it->call;
    return {};
}

}  // namespace engine
