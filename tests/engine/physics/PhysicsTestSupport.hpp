/*
 * Builds small physics scenes and turns the contact hooks they fire into text that tests can
 * compare. The helpers add components to an object and return them for further changes.
 * ContactRecorder writes its lines to one shared journal, which the fixture clears before a test
 * and Take empties between steps.
 */
#pragma once
// Small helpers for the physics tests: objects with bodies and colliders, and a
// component that writes down every contact hook it receives.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/Collision2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "support/EngineTest.hpp"

namespace physics_test {

using namespace engine;

// Lines like "zone TE ball": receiver object, hook, the other collider's object.
inline std::vector<std::string>& Journal() {
    // A local static of an inline function is one vector for the whole test program, so lines
    // outlive a test unless something clears them.
    static std::vector<std::string> j;
    return j;
}

struct ContactRecorder : Component {
    void Note(const char* hook, Collider2D* other) {
        Journal().push_back(GetGameObject()->Name() + " " + hook + " " + other->GetGameObject()->Name());
    }
    void OnTriggerEnter(Collider2D* o) override { Note("TE", o); }
    void OnTriggerStay(Collider2D* o) override { Note("TS", o); }
    void OnTriggerExit(Collider2D* o) override { Note("TX", o); }
    void OnCollisionEnter(const Collision2D& c) override {
        // Kept by value, so the details can be read after the hook returns; the next enter, stay
        // or exit overwrites them.
        lastCollision = c;
        Note("CE", c.collider);
    }
    void OnCollisionStay(const Collision2D& c) override {
        lastCollision = c;
        Note("CS", c.collider);
    }
    void OnCollisionExit(const Collision2D& c) override {
        lastCollision = c;
        Note("CX", c.collider);
    }
    Collision2D lastCollision;
};

inline GameObject* Place(const char* name, Vector2 at, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->GetTransform()->SetPosition(Vector3(at, 0));
    return go;
}

inline CircleCollider2D* AddCircle(GameObject* go, float radius, bool trigger = false) {
    auto* c = go->AddComponent<CircleCollider2D>();
    c->SetRadius(radius);
    c->SetIsTrigger(trigger);
    return c;
}

inline BoxCollider2D* AddBox(GameObject* go, Vector2 size, bool trigger = false) {
    auto* c = go->AddComponent<BoxCollider2D>();
    c->SetSize(size);
    c->SetIsTrigger(trigger);
    return c;
}

inline Rigidbody2D* AddBody(GameObject* go, RigidbodyType2D type = RigidbodyType2D::Dynamic) {
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->SetBodyType(type);
    return rb;
}

class PhysicsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Drops lines left by an earlier test in the same process.
        Journal().clear();
    }
    // One frame holding exactly one fixed step.
    static void Step(int n = 1) { Frames(n, 0.02); }
    // The swap hands the lines over and leaves the journal empty, so a second call returns only
    // what was recorded since the first.
    static std::vector<std::string> Take() {
        std::vector<std::string> j;
        j.swap(Journal());
        return j;
    }
};

}  // namespace physics_test
