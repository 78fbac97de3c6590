#include "engine/physics/LayerMask.hpp"

#include <limits>

#include "engine/core/JsonChecks.hpp"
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
            } else if (const auto layer = JsonToInt(e, 0, 31); layer && e.is_number_integer()) {
                bits |= 1u << *layer;
            } else {
                r.Fail(nullptr, path + ": layer " + e.dump() + " is not a layer name or number 0-31");
            }
        }
        m.value = bits;
        return;
    }
    // A mask is 32 bits, given as unsigned or as the signed number with the same bits
    // (-1: every layer); anything wider is refused, not cut.
    int64_t v = m.value;
    r.Int(name, v, std::numeric_limits<int32_t>::min(), std::numeric_limits<uint32_t>::max());
    m.value = static_cast<uint32_t>(v);
}

}  // namespace engine
