#pragma once
// A flip-book on the object's sprite renderer: frame = floor(t / frameTime) modulo the
// sequence length, t being the game clock (useGlobalTime) or the animator's own clock,
// which advances by scaled frame time only while it animates. The shown sprite changes
// only when the frame index does.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/foundations/helpers/AnimationSequence.hpp"

namespace Nocthar {

class SpriteAnimator : public engine::Component {
public:
    engine::SpriteRenderer* SpriteRenderer() const { return spriteRenderer; }

    void Init(const std::vector<engine::Sprite*>& spriteSequence, float frameTime, bool useGlobalTime);
    // Restarts the clock and shows the frame for it.
    void Setup();
    void StartAnimating(bool reset);
    void StopAnimating(bool reset);
    void StartAnimation(bool reset) { StartAnimating(reset); }
    void StopAnimation(bool reset) { StopAnimating(reset); }

    int32_t CurrentFrame() const { return currSequenceFrame; }
    bool Animating() const { return animating; }
    float AnimationTime() const { return animationTime; }

    void OnCreate() override;
    void OnUpdate() override;
    void Reflect(engine::Reflector& r) override;

private:
    static constexpr size_t SEQUENCE_ROOM = 8;
    // -1 while the sequence or frame time cannot give a frame.
    int32_t FrameAt(float t) const;
    void Show(int32_t frame);

    engine::SpriteRenderer* spriteRenderer = nullptr;
    bool animating = false;
    float frameTime = 0;
    std::vector<engine::Sprite*> spriteSequence;
    std::map<std::string, AnimationSequence> animationsByName;
    int32_t currSequenceFrame = 0;
    bool useGlobalTime = false;
    float animationTime = 0;
};

}  // namespace Nocthar
