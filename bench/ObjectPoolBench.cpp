// 2,000 shots taken from a pool and returned every frame, against the same shots
// created and destroyed every frame, in one run (alternating slices of frames). Each
// shot has a moving component, a kinematic body and a trigger circle. Counts the heap
// allocations of both ways; the pooled frames should have none once warm. Each slice
// ends with every shot returned or destroyed, so that the two ways never overlap.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "support/AllocationCounter.hpp"
#include "support/Headless.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/ObjectPool.hpp"
#include "engine/core/ObjectRef.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace {

constexpr int SHOTS = 2000;
constexpr int WARMUP_FRAMES = 30;
constexpr int SLICES = 20;
constexpr int SLICE_FRAMES = 10;
constexpr double DT = 0.02;

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

struct Shot : engine::Component {
    engine::Vector2 velocity{3, 1};
    void OnUpdate() override {
        engine::Transform* t = GetTransform();
        const engine::Vector3 p = t->LocalPosition();
        t->SetLocalPosition({p.x + velocity.x * 0.02f, p.y + velocity.y * 0.02f, p.z});
    }
};

engine::GameObject* MakeShot() {
    engine::GameObject* go = engine::GameObject::Create("shot");
    go->AddComponent<Shot>();
    go->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
    auto* c = go->AddComponent<engine::CircleCollider2D>();
    c->SetRadius(0.1f);
    c->SetIsTrigger(true);
    return go;
}

engine::Vector3 Spot(int i) { return {static_cast<float>(i % 50) * 0.5f, static_cast<float>(i / 50) * 0.5f, 0}; }

class Pooled {
public:
    Pooled()
        : pool_([] {
                    engine::GameObject* go = MakeShot();
                    go->SetActive(false);
                    return go;
                },
                [](engine::GameObject* go) { go->SetActive(true); },
                [](engine::GameObject* go) { go->SetActive(false); },
                [](engine::GameObject* go) { engine::Destroy(go); }, true, SHOTS, SHOTS * 2) {
        refs_.reserve(SHOTS);
    }
    // Last frame's shots go back, this frame's come out, then the frame runs.
    void Frame() {
        for (const auto& ref : refs_)
            if (engine::GameObject* go = ref.Get()) pool_.Release(go);
        refs_.clear();
        for (int i = 0; i < SHOTS; ++i) {
            engine::GameObject* go = pool_.Get();
            go->GetTransform()->SetPosition(Spot(i));
            refs_.emplace_back(go);  // what a spawner keeps
        }
        engine::Application::RunFrame(DT);
    }
    // The end of a slice: every shot back, so the other way runs alone.
    void Finish() {
        for (const auto& ref : refs_)
            if (engine::GameObject* go = ref.Get()) pool_.Release(go);
        refs_.clear();
        engine::Application::RunFrame(0);
    }
    int Count() const { return pool_.CountAll(); }

private:
    engine::ObjectPool<engine::GameObject> pool_;
    std::vector<engine::ObjectRef<engine::GameObject>> refs_;
};

class Fresh {
public:
    Fresh() { out_.reserve(SHOTS); }
    // Last frame's shots are destroyed (at this frame's end), this frame's are made.
    void Frame() {
        for (engine::GameObject* go : out_) engine::Destroy(go);
        out_.clear();
        for (int i = 0; i < SHOTS; ++i) {
            engine::GameObject* go = MakeShot();
            go->GetTransform()->SetPosition(Spot(i));
            out_.push_back(go);
        }
        engine::Application::RunFrame(DT);
    }
    void Finish() {
        for (engine::GameObject* go : out_) engine::Destroy(go);
        out_.clear();
        engine::Application::RunFrame(0);
    }

private:
    std::vector<engine::GameObject*> out_;
};

}  // namespace

int main() {
    bench::ConfigureHeadless(DT);
    engine::Application::Reset();

    Pooled pooled;
    Fresh fresh;
    for (int i = 0; i < WARMUP_FRAMES; ++i) pooled.Frame();
    pooled.Finish();
    for (int i = 0; i < WARMUP_FRAMES; ++i) fresh.Frame();
    fresh.Finish();
    double pooledSeconds = 0, freshSeconds = 0;
    uint64_t pooledAllocs = 0, freshAllocs = 0;
    std::vector<double> ratios;
    for (int s = 0; s < SLICES; ++s) {
        auto t0 = std::chrono::steady_clock::now();
        uint64_t a0 = bench::AllocationCount();
        for (int f = 0; f < SLICE_FRAMES; ++f) pooled.Frame();
        pooled.Finish();
        auto t1 = std::chrono::steady_clock::now();
        uint64_t a1 = bench::AllocationCount();
        for (int f = 0; f < SLICE_FRAMES; ++f) fresh.Frame();
        fresh.Finish();
        auto t2 = std::chrono::steady_clock::now();
        uint64_t a2 = bench::AllocationCount();
        pooledSeconds += Seconds(t0, t1);
        freshSeconds += Seconds(t1, t2);
        pooledAllocs += a1 - a0;
        freshAllocs += a2 - a1;
        ratios.push_back(Seconds(t1, t2) / Seconds(t0, t1));
    }
    std::sort(ratios.begin(), ratios.end());
    const int frames = SLICES * SLICE_FRAMES;
    std::printf("%d shots (mover, kinematic body, trigger circle) spawned and returned per frame\n", SHOTS);
    std::printf("pooled          %.3f ms per frame, %.1f heap allocations per frame (pool holds %d)\n",
                pooledSeconds * 1000.0 / frames, static_cast<double>(pooledAllocs) / frames, pooled.Count());
    std::printf("created/destroyed %.3f ms per frame, %.1f heap allocations per frame\n",
                freshSeconds * 1000.0 / frames, static_cast<double>(freshAllocs) / frames);
    std::printf("pooled is %.2fx faster overall, %.2fx median of %d slices\n", freshSeconds / pooledSeconds,
                ratios[ratios.size() / 2], SLICES);
    engine::Application::Reset();
    return 0;
}
