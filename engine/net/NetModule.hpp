#pragma once
// The network's place in the frame loop: one libcurl multi handle for every HTTP
// exchange, advanced without blocking at the start of each frame, before the per-frame
// hooks and routines that read the results.
#include <cstddef>

#include "engine/net/HttpRequest.hpp"

namespace engine {

class NetModule {
public:
    // False (nothing started) when libcurl refuses the transfer.
    static bool Start(HttpRequest::Transfer& transfer);
    static void Abort(HttpRequest::Transfer& transfer);
    // Moves every transfer on as far as it can go now, and ends those that are done.
    static void Poll();
    static size_t ActiveCount();
};

}  // namespace engine
