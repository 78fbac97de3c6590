#include "engine/physics/LayerMask.hpp"

#include "engine/core/JsonReader.hpp"

namespace engine {

void ReflectTraits<LayerMask>::Visit(Reflector& r, const char* name, LayerMask& m) {
    if (!r.Reading()) {
        int64_t v = m.value;
        r.Int(name, v);
        return;
    }
    auto* reader = dynamic_cast<JsonReader*>(&r);
    const nlohmann::json* j = reader ? reader->Peek(name) : nullptr;
    if (j && j->is_array()) {
        const std::string path = reader->Skip(name);
        uint32_t bits = 0;
        for (const auto& e : *j) {
            if (e.is_string() && LayerNames::Find(e.get<std::string>()) >= 0) {
                bits |= 1u << LayerNames::Find(e.get<std::string>());
            } else if (e.is_number_integer() && e.get<int>() >= 0 && e.get<int>() < 32) {
                bits |= 1u << e.get<int>();
            } else {
                r.Fail(nullptr, path + ": layer " + e.dump() + " is not a layer name or number 0-31");
            }
        }
        m.value = bits;
        return;
    }
    int64_t v = m.value;
    r.Int(name, v);
    m.value = static_cast<uint32_t>(v);
}

}  // namespace engine
