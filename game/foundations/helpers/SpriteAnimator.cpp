#include "game/foundations/helpers/SpriteAnimator.hpp"

#include <cmath>
#include <utility>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(SpriteAnimator);

void SpriteAnimator::OnCreate() {
    spriteRenderer = GetComponent<engine::SpriteRenderer>();
    // Room for a walk cycle comes with the object, so that a pooled monster made ahead
    // of the fight allocates nothing at its first spawn either.
    spriteSequence.reserve(SEQUENCE_ROOM);
}

void SpriteAnimator::Init(const std::vector<engine::Sprite*>& sequence, float time, bool globalTime) {
    // Copied into the kept storage: a pooled monster re-armed at every spawn allocates
    // nothing once it has held a sequence as long.
    spriteSequence.assign(sequence.begin(), sequence.end());
    frameTime = time;
    useGlobalTime = globalTime;
    Setup();
}

void SpriteAnimator::Setup() {
    const float t = useGlobalTime ? engine::Time::GameTime() : 0.0f;
    animationTime = t;
    const int32_t frame = FrameAt(t);
    if (frame < 0) return;
    currSequenceFrame = frame;
    Show(frame);
}

void SpriteAnimator::StartAnimating(bool reset) {
    if (reset) Setup();
    animating = true;
}

void SpriteAnimator::StopAnimating(bool reset) {
    if (reset) Setup();
    animating = false;
}

void SpriteAnimator::OnUpdate() {
    if (!animating) return;
    const float t = useGlobalTime ? engine::Time::GameTime() : animationTime + engine::Time::DeltaTime();
    animationTime = t;
    const int32_t frame = FrameAt(t);
    if (frame < 0 || frame == currSequenceFrame) return;
    currSequenceFrame = frame;
    Show(frame);
}

int32_t SpriteAnimator::FrameAt(float t) const {
    // An empty sequence or a frame time of 0 has no frame; dividing by it would not
    // give an index at all.
    if (spriteSequence.empty() || !(frameTime > 0)) return -1;
    const double steps = std::floor(static_cast<double>(t / frameTime));
    if (!(steps >= 0) || steps > 2147483647.0) return -1;
    return static_cast<int32_t>(steps) % static_cast<int32_t>(spriteSequence.size());
}

void SpriteAnimator::Show(int32_t frame) {
    if (spriteRenderer) spriteRenderer->SetSprite(spriteSequence[static_cast<size_t>(frame)]);
}

void SpriteAnimator::Reflect(engine::Reflector& r) {
    r("animating", animating);
    r("frameTime", frameTime);
    r("spriteSequence", spriteSequence);
    r("useGlobalTime", useGlobalTime);
}

}  // namespace Nocthar
