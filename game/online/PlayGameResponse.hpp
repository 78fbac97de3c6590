#pragma once
// The reply of the play-game report: the run's session id, which later reports carry.
#include <string>

#include "engine/core/Reflect.hpp"

namespace Nocthar {

struct PlayGameResponse {
    std::string sessionId;

    void Reflect(engine::Reflector& r) { r("sessionId", sessionId); }
};

}  // namespace Nocthar
