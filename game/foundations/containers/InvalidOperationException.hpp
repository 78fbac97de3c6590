#pragma once
// Raised by a container used against its rules (a walk over a list that changed
// under it). It never leaves the foundations: callers that change a list while
// walking it have a bug, and this makes the bug loud instead of silent.
#include <stdexcept>
#include <string>

namespace Nocthar {

class InvalidOperationException : public std::logic_error {
public:
    explicit InvalidOperationException(const std::string& what) : std::logic_error(what) {}
};

}  // namespace Nocthar
