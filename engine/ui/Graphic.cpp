/*
 * Holds the state that drawn elements share, and finds or adds their rectangle.
 */
#include "engine/ui/Graphic.hpp"

#include "engine/core/Reflect.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

void Graphic::Reflect(Reflector& r) {
    r("color", color_);
    r("raycastTarget", raycastTarget_);
}

void Graphic::OnCreate() { Rect(); }

RectTransform* Graphic::Rect() {
    // The pointer is kept after the first call, so later calls skip the component search.
    if (!rect_) {
        rect_ = GetComponent<RectTransform>();
        if (!rect_) rect_ = GetGameObject()->AddComponent<RectTransform>();
    }
    return rect_;
}

}  // namespace engine
