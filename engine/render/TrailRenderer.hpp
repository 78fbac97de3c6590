#pragma once
// A ribbon behind a moving object: while emitting it records the object's position
// every minVertexDistance; each point lives `time` seconds of scaled time, and the
// ribbon narrows and fades from the start width and colour at the head to the end
// ones at the tail. Stopping the emission and starting it again begins a new ribbon,
// so a jump while not emitting leaves no streak.
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

class TrailRenderer : public Renderer {
public:
    static constexpr int MAX_POINTS = 256;

    bool Emitting() const { return emitting_; }
    void SetEmitting(bool v);
    void Clear();
    float Time() const { return time_; }
    void SetTime(float t) { time_ = t > 0 ? t : 0.0001f; }
    float StartWidth() const { return startWidth_; }
    void SetStartWidth(float w) { startWidth_ = w; }
    float EndWidth() const { return endWidth_; }
    void SetEndWidth(float w) { endWidth_ = w; }
    Color StartColor() const { return startColor_; }
    void SetStartColor(Color c) { startColor_ = c; }
    Color EndColor() const { return endColor_; }
    void SetEndColor(Color c) { endColor_ = c; }
    float MinVertexDistance() const { return minVertexDistance_; }
    void SetMinVertexDistance(float d) { minVertexDistance_ = d; }
    int PositionCount() const { return static_cast<int>(points_.size()); }

    void OnEnable() override;
    void OnLateUpdate() override;
    void Draw(RenderContext& ctx) override;
    void Reflect(Reflector& r) override;

private:
    struct Point {
        Vector2 position;
        float time;
        bool startsRibbon;
    };

    float time_ = 0.5f;
    float startWidth_ = 0.1f;
    float endWidth_ = 0;
    Color startColor_ = Color::White();
    Color endColor_{1, 1, 1, 0};
    float minVertexDistance_ = 0.05f;
    bool emitting_ = true;
    bool breakPending_ = true;
    std::vector<Point> points_;  // oldest first
};

}  // namespace engine
