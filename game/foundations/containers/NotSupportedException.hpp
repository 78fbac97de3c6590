#pragma once
// Raised by an operation a type offers only for its interface's sake (restarting a
// walk).
#include <stdexcept>
#include <string>

namespace Nocthar {

class NotSupportedException : public std::logic_error {
public:
    explicit NotSupportedException(const std::string& what) : std::logic_error(what) {}
};

}  // namespace Nocthar
