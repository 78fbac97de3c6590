#pragma once
// The thrown objects of one template.
#include "game/battle/throwables/Throwable.hpp"
#include "game/battle/pools/TypedPool.hpp"

namespace Nocthar {

class ThrowablePool : public TypedPool<Throwable> {
protected:
    void Bind(Throwable* element) override;
};

}  // namespace Nocthar
