#pragma once
// The game scene's in-run notice, through which the backend client tells the player of
// a refused session or a network error. The run director's component implements it;
// API finds it among the loaded scenes' components.
#include <string>

namespace Nocthar {

class InRunNotices {
public:
    virtual ~InRunNotices() = default;
    virtual void ShowNotification(const std::string& message) = 0;
};

}  // namespace Nocthar
