#include "engine/core/Transform.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneManager.hpp"

namespace engine {
namespace {
// A 2D affine map (rotation, scale, translation) plus an independent depth axis.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1;  // x' = a x + c y + tx ; y' = b x + d y + ty
    float tx = 0, ty = 0;
    float sz = 1, tz = 0;

    Vector3 Apply(Vector3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, sz * p.z + tz}; }
    Vector2 ApplyDir(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine Then(const Affine& inner) const {  // this ∘ inner
        Affine r;
        r.a = a * inner.a + c * inner.b;
        r.b = b * inner.a + d * inner.b;
        r.c = a * inner.c + c * inner.d;
        r.d = b * inner.c + d * inner.d;
        r.tx = a * inner.tx + c * inner.ty + tx;
        r.ty = b * inner.tx + d * inner.ty + ty;
        r.sz = sz * inner.sz;
        r.tz = sz * inner.tz + tz;
        return r;
    }
    Vector3 Inverse(Vector3 p) const {
        const float det = a * d - b * c;
        const float x = p.x - tx, y = p.y - ty;
        if (det == 0) return {0, 0, sz != 0 ? (p.z - tz) / sz : 0};
        return {(d * x - c * y) / det, (-b * x + a * y) / det, sz != 0 ? (p.z - tz) / sz : 0};
    }
};

Affine Local(const Transform& t) {
    const float r = t.LocalRotation() * DEG2RAD;
    const float cs = std::cos(r), sn = std::sin(r);
    const Vector3 s = t.LocalScale();
    const Vector3 p = t.LocalPosition();
    Affine m;
    m.a = cs * s.x;
    m.b = sn * s.x;
    m.c = -sn * s.y;
    m.d = cs * s.y;
    m.tx = p.x;
    m.ty = p.y;
    m.sz = s.z;
    m.tz = p.z;
    return m;
}

Affine World(const Transform* t) {
    Affine m = Local(*t);
    for (const Transform* p = t->Parent(); p; p = p->Parent()) m = Local(*p).Then(m);
    return m;
}
}  // namespace

Transform* Transform::Parent() const {
    GameObject* p = GetGameObject()->Parent();
    return p ? p->GetTransform() : nullptr;
}

Vector3 Transform::Position() const {
    const Transform* p = Parent();
    return p ? World(p).Apply(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    const Transform* p = Parent();
    localPosition_ = p ? World(p).Inverse(world) : world;
}

float Transform::Rotation() const {
    float r = localRotation_;
    for (const Transform* p = Parent(); p; p = p->Parent()) r += p->localRotation_;
    return r;
}

void Transform::SetRotation(float worldDegrees) {
    const Transform* p = Parent();
    localRotation_ = worldDegrees - (p ? p->Rotation() : 0.0f);
}

Vector3 Transform::LossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* p = Parent(); p; p = p->Parent()) s = Vector3::Scale(s, p->localScale_);
    return s;
}

Vector3 Transform::TransformPoint(Vector3 local) const { return World(this).Apply(local); }
Vector3 Transform::InverseTransformPoint(Vector3 world) const { return World(this).Inverse(world); }
Vector2 Transform::TransformDirection(Vector2 local) const {
    const float r = Rotation() * DEG2RAD;
    return {std::cos(r) * local.x - std::sin(r) * local.y, std::sin(r) * local.x + std::cos(r) * local.y};
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GameObject* go = GetGameObject();
    GameObject* newParent = parent ? parent->GetGameObject() : nullptr;
    if (newParent == go->parent_) return;
    for (GameObject* a = newParent; a; a = a->parent_)
        if (a == go) return;  // no cycles
    const Vector3 worldPos = Position();
    const float worldRot = Rotation();
    const Vector3 worldScale = LossyScale();

    std::unique_ptr<GameObject> owned = go->DetachFromOwner();
    if (!owned) return;
    ++reparentCount_;
    if (newParent) {
        go->parent_ = newParent;
        go->SetSceneRecursive(newParent->scene_);
        newParent->children_.push_back(std::move(owned));
        ++newParent->childEdits_;
    } else {
        Scene* scene = go->scene_ ? go->scene_ : &SceneManager::ActiveScene();
        go->parent_ = nullptr;
        go->SetSceneRecursive(scene);
        scene->AddRoot(std::move(owned));
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vector3 ps = parent ? parent->LossyScale() : Vector3::One();
        localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                       ps.z != 0 ? worldScale.z / ps.z : 0};
    }
    go->PropagateActive(go->ParentActive());
    Runtime::Reparented(go);
}

size_t Transform::ChildCount() const { return GetGameObject()->ChildCount(); }
Transform* Transform::Child(size_t i) const { return GetGameObject()->Child(i)->GetTransform(); }
Transform* Transform::Find(std::string_view path) const {
    GameObject* g = GetGameObject()->Find(path);
    return g ? g->GetTransform() : nullptr;
}
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->Parent())
        if (t == ancestor) return true;
    return false;
}

void Transform::Reflect(Reflector& r) {
    r("position", localPosition_);
    r("rotation", localRotation_);
    r("scale", localScale_);
}

}  // namespace engine
