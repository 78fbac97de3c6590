#pragma once
// The gravity of every throw, in world units per second squared.
class PhysicsConstants {
public:
    static constexpr float g() { return 9.8f; }
};
