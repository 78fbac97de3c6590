#include "engine/core/Transform.hpp"

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneManager.hpp"

namespace engine {
namespace {
using Affine = Affine2D;

Vector3 Apply(const Affine& m, Vector3 p) {
    return {m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty, m.sz * p.z + m.tz};
}

Affine Then(const Affine& outer, const Affine& inner) {  // outer ∘ inner
    Affine r;
    r.a = outer.a * inner.a + outer.c * inner.b;
    r.b = outer.b * inner.a + outer.d * inner.b;
    r.c = outer.a * inner.c + outer.c * inner.d;
    r.d = outer.b * inner.c + outer.d * inner.d;
    r.tx = outer.a * inner.tx + outer.c * inner.ty + outer.tx;
    r.ty = outer.b * inner.tx + outer.d * inner.ty + outer.ty;
    r.sz = outer.sz * inner.sz;
    r.tz = outer.sz * inner.tz + outer.tz;
    return r;
}

inline Vector3 Inverse(const Affine& m, Vector3 p) {
    const float det = m.a * m.d - m.b * m.c;
    const float x = p.x - m.tx, y = p.y - m.ty;
    // Most parents neither scale nor turn: a division by exactly 1 changes no bit, so
    // it is left out (a world write below a pooled object's parent would pay three).
    const float dz = p.z - m.tz;
    const float z = m.sz == 1 ? dz : m.sz != 0 ? dz / m.sz : 0;
    if (det == 0) return {0, 0, z};
    const float lx = m.d * x - m.c * y, ly = -m.b * x + m.a * y;
    if (det == 1) return {lx, ly, z};
    return {lx / det, ly / det, z};
}

bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

Affine Local(Vector3 p, float degrees, Vector3 s) {
    const float r = degrees * DEG2RAD;
    // Most objects never turn: their cosine and sine are exact without the library
    // (the sine of -0 is -0, as r itself).
    const float cs = r == 0 ? 1.0f : std::cos(r), sn = r == 0 ? r : std::sin(r);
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
}  // namespace

void Transform::MarkDirty() {
    dirty_ = true;
    MarkBelow();
}

void Transform::MarkBelow() {
    if (subtreeDirty_) return;
    for (const auto& child : GetGameObject()->children_) {
        Transform* t = child->transform_;
        if (!t->dirty_) t->MarkDirty();
    }
    subtreeDirty_ = true;
}

void Transform::CountPoseEdit() {
    for (Transform* t = this; t; t = t->Parent()) ++t->poseEdits_;
}

const Transform::World& Transform::WorkOutPose() const {
    const Affine local = Local(localPosition_, localRotation_, localScale_);
    if (const Transform* p = Parent()) {
        const World& up = p->Cached();
        p->subtreeDirty_ = false;  // this one below it is clean from here on
        world_.matrix = Then(up.matrix, local);
        world_.rotation = up.rotation + localRotation_;
        world_.scale = Vector3::Scale(localScale_, up.scale);
    } else {
        world_.matrix = local;
        world_.rotation = localRotation_;
        world_.scale = localScale_;
    }
    dirty_ = false;
    return world_;
}

// A root's pose is its local one: read as it is, without working out the sine and
// cosine its kept pose needs (a body written every step is read once).
Vector3 Transform::WorkOutPosition() const {
    if (!Parent()) return localPosition_;
    const Affine& m = Cached().matrix;
    return {m.tx, m.ty, m.tz};
}

Vector3 Transform::LocalFor(Vector3 world) const {
    const Transform* p = Parent();
    return p ? Inverse(p->Cached().matrix, world) : world;
}

void Transform::SetPosition(Vector3 world) {
    const Vector3 local = LocalFor(world);
    if (local.x != localPosition_.x || local.y != localPosition_.y) CountPoseEdit();
    PlaceLocally(local);
}

void Transform::PlaceLocally(Vector3 local) {
    // Bit for bit, so that a zero changing sign is still a change.
    const bool same = SameBits(local.x, localPosition_.x) && SameBits(local.y, localPosition_.y) &&
                      SameBits(local.z, localPosition_.z);
    localPosition_ = local;
    if (dirty_ || same) return;
    // The kept translation as WorkOutPose works it out, the same operations in the
    // same order: the rest of the pose does not depend on the position. A clean
    // transform has a clean parent, so the parent's kept pose is read as it is.
    if (const Transform* p = Parent()) {
        const Affine& up = p->Cached().matrix;
        world_.matrix.tx = up.a * local.x + up.c * local.y + up.tx;
        world_.matrix.ty = up.b * local.x + up.d * local.y + up.ty;
        world_.matrix.tz = up.sz * local.z + up.tz;
    } else {
        world_.matrix.tx = local.x;
        world_.matrix.ty = local.y;
        world_.matrix.tz = local.z;
    }
    MarkBelow();
}

void Transform::SetPositionFromBody(Vector3 world) { PlaceLocally(LocalFor(world)); }

float Transform::WorkOutRotation() const { return Parent() ? Cached().rotation : localRotation_; }

void Transform::SetRotation(float worldDegrees) {
    const Transform* p = Parent();
    const float local = worldDegrees - (p ? p->Rotation() : 0.0f);
    if (local != localRotation_) CountPoseEdit();
    localRotation_ = local;
    Moved();
}

void Transform::SetRotationFromBody(float worldDegrees) {
    const Transform* p = Parent();
    localRotation_ = worldDegrees - (p ? p->Rotation() : 0.0f);
    Moved();
}

Vector3 Transform::WorkOutScale() const { return Parent() ? Cached().scale : localScale_; }

Vector3 Transform::TransformPoint(Vector3 local) const { return Apply(Cached().matrix, local); }
Vector3 Transform::InverseTransformPoint(Vector3 world) const { return Inverse(Cached().matrix, world); }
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
        parent_ = newParent->transform_;
        go->SetSceneRecursive(newParent->scene_);
        newParent->children_.push_back(std::move(owned));
        ++newParent->childEdits_;
        ++GameObject::hierarchyEdits_;
    } else {
        Scene* scene = go->scene_ ? go->scene_ : &SceneManager::ActiveScene();
        go->parent_ = nullptr;
        parent_ = nullptr;
        go->SetSceneRecursive(scene);
        scene->AddRoot(std::move(owned));
    }
    MarkDirty();  // under new ancestors, even when already marked
    CountPoseEdit();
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
    CountPoseEdit();
    Moved();  // a reader may have written them
}

}  // namespace engine
