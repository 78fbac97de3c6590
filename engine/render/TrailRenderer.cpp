/*
 * Records where the object has been and draws the record as a strip of triangles. OnLateUpdate
 * drops points past their lifetime and then, while emitting, adds the current position; Draw turns
 * each point into a left and a right vertex and joins it to the point before. Several ribbons can
 * share the one list: breakPending_ marks the next recorded point as a start, and Draw never joins
 * a start to its predecessor.
 */
#include "engine/render/TrailRenderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/RenderContext.hpp"
#include "engine/render/RenderDevice.hpp"

namespace engine {

ENGINE_REGISTER_COMPONENT(TrailRenderer);

namespace {
Uint8 ToByte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

void TrailRenderer::Reflect(Reflector& r) {
    Renderer::Reflect(r);
    r("time", time_);
    r("startWidth", startWidth_);
    r("endWidth", endWidth_);
    r("startColor", startColor_);
    r("endColor", endColor_);
    r("minVertexDistance", minVertexDistance_);
    r("emitting", emitting_);
}

void TrailRenderer::SetEmitting(bool v) {
    // Only a change from off to on asks for a new ribbon; repeating true leaves the current one
    // whole.
    if (v && !emitting_) breakPending_ = true;
    emitting_ = v;
}

void TrailRenderer::Clear() {
    points_.clear();
    breakPending_ = true;
}

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    points_.reserve(MAX_POINTS);
    breakPending_ = true;
}

void TrailRenderer::OnLateUpdate() {
    const float now = engine::Time::GameTime();
    // Points are stored oldest first, so the expired ones form a run at the front and the scan can
    // stop at the first live point.
    size_t expired = 0;
    while (expired < points_.size() && now - points_[expired].time > time_) ++expired;
    if (expired) points_.erase(points_.begin(), points_.begin() + static_cast<long>(expired));
    if (!emitting_) return;
    const Vector2 p = GetTransform()->Position().XY();
    const bool far = points_.empty() || Vector2::Distance(points_.back().position, p) >= minVertexDistance_;
    // A pending break records a point however close it is to the last one, so a new ribbon begins
    // where emission resumes.
    if (!breakPending_ && !far) return;
    // A full list gives up its oldest point, which shortens the tail before its time is over.
    if (static_cast<int>(points_.size()) >= MAX_POINTS) points_.erase(points_.begin());
    points_.push_back({p, now, breakPending_});
    breakPending_ = false;
}

void TrailRenderer::Draw(RenderContext& ctx) {
    if (points_.size() < 2) return;
    static thread_local std::vector<SDL_Vertex> verts;
    static thread_local std::vector<int> indices;
    verts.clear();
    indices.clear();
    const float now = engine::Time::GameTime();
    for (size_t i = 0; i < points_.size(); ++i) {
        const Point& pt = points_[i];
        // Direction along the ribbon from the neighbours of the same ribbon.
        const bool hasPrev = i > 0 && !pt.startsRibbon;
        const bool hasNext = i + 1 < points_.size() && !points_[i + 1].startsRibbon;
        // A ribbon of one point has no direction and gets no vertices.
        if (!hasPrev && !hasNext) continue;
        const Vector2 a = hasPrev ? points_[i - 1].position : pt.position;
        const Vector2 b = hasNext ? points_[i + 1].position : pt.position;
        const Vector2 d = (b - a).Normalized();
        const Vector2 n{-d.y, d.x};
        // With a lifetime of 0.5 s, a point 0.125 s old has u = 0.25; widths from 0.1 to 0 then
        // give 0.075 in all, so w is 0.0375 to each side.
        const float u = std::clamp((now - pt.time) / time_, 0.0f, 1.0f);  // 0 at the head
        const float w = (startWidth_ + (endWidth_ - startWidth_) * u) * 0.5f;
        const Color c{startColor_.r + (endColor_.r - startColor_.r) * u, startColor_.g + (endColor_.g - startColor_.g) * u,
                      startColor_.b + (endColor_.b - startColor_.b) * u, startColor_.a + (endColor_.a - startColor_.a) * u};
        const SDL_Color sc{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
        const Vector2 l = ctx.ToPixel(pt.position + n * w), r = ctx.ToPixel(pt.position - n * w);
        const int base = static_cast<int>(verts.size());
        verts.push_back({{l.x, l.y}, sc, {0, 0}});
        verts.push_back({{r.x, r.y}, sc, {0, 0}});
        // Two triangles fill the stretch between the previous pair of vertices and this one. A
        // point with hasPrev set follows one with hasNext set, so that point's pair was pushed
        // just before and the offsets -2 and -1 reach it.
        if (hasPrev && base >= 2)
            for (int k : {-2, -1, 0, -1, 1, 0}) indices.push_back(base + k);
    }
    if (indices.empty()) return;
    ctx.device->DrawTriangles(nullptr, verts.data(), static_cast<int>(verts.size()), indices.data(),
                              static_cast<int>(indices.size()));
}

}  // namespace engine
