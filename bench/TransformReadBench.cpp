// World positions read from hierarchies five deep: the kept world poses against the
// walk up the parents with a sine and cosine per level that every read used to do
// (kept here as the reference), in one run, in alternating slices. Two loads: reads
// alone, and frames in which every root moves (as bodies do) before everything is read.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "support/AllocationCounter.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"

namespace {

using engine::Transform;
using engine::Vector3;

constexpr int TREES = 400;
constexpr int DEPTH = 5;
constexpr int SLICES = 30;
constexpr int SLICE_FRAMES = 20;

// ---- the walk, as reads were done before poses were kept ----
struct Affine {
    // A point maps to x' = a*x + c*y + tx and y' = b*x + d*y + ty, while z is only scaled and
    // shifted. The defaults form the identity.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, sz = 1, tz = 0;
    Vector3 Apply(Vector3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, sz * p.z + tz}; }
    // Composes so that `in` acts first and this one second, hence a parent calls it with its
    // child. With a parent of scale 2 and tx 3 and a child of tx 1, the result has tx = 2*1 + 3 =
    // 5.
    Affine Then(const Affine& in) const {
        return {a * in.a + c * in.b, b * in.a + d * in.b, a * in.c + c * in.d, b * in.c + d * in.d,
                a * in.tx + c * in.ty + tx, b * in.tx + d * in.ty + ty, sz * in.sz, sz * in.tz + tz};
    }
};
// Scales first, then turns about z, then shifts, so each matrix column carries one scale factor.
// At 90 degrees with scale (2, 1), the point (1, 0) lands at (0, 2) before the shift.
Affine Local(const Transform& t) {
    const float r = t.LocalRotation() * engine::DEG2RAD;
    const float cs = std::cos(r), sn = std::sin(r);
    const Vector3 s = t.LocalScale(), p = t.LocalPosition();
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, p.x, p.y, s.z, p.z};
}
// Each ancestor is applied on the outside of what has been gathered so far, from the nearest
// parent up to the root; the order matters because these maps do not commute.
Affine WalkWorld(const Transform* t) {
    Affine m = Local(*t);
    for (const Transform* p = t->Parent(); p; p = p->Parent()) m = Local(*p).Then(m);
    return m;
}
// Starts at the parent, since a transform's own rotation and scale do not move its own origin. A
// root's local position is already its world position.
Vector3 WalkPosition(const Transform* t) {
    const Transform* p = t->Parent();
    return p ? WalkWorld(p).Apply(t->LocalPosition()) : t->LocalPosition();
}

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

struct Scene {
    std::vector<Transform*> roots;
    // Where each root was created, index for index with `roots`; moves are offsets from here, so
    // they never accumulate.
    std::vector<Vector3> homes;
    std::vector<Transform*> all;  // every level, in creation order
    // The only input that changes between moves: setting it back makes MoveRoots replay the same
    // poses.
    int frame = 0;

    Scene() {
        for (int i = 0; i < TREES; ++i) {
            Transform* parent = nullptr;
            for (int d = 0; d < DEPTH; ++d) {
                engine::GameObject* go = engine::GameObject::Create("node", parent);
                Transform* t = go->GetTransform();
                // Roots stand 40 to a row with a fractional y, so tree 41 is at (1, 1.025); each
                // deeper level sits 0.5 along its parent's x axis.
                t->SetLocalPosition({d == 0 ? static_cast<float>(i % 40) : 0.5f, d == 0 ? i / 40.0f : 0.0f, 0});
                t->SetLocalRotation(7.0f * d);
                // The x scale grows with depth, to 1.04 at the deepest level, so together with the
                // turns a chain can shear, which the four matrix terms can hold.
                t->SetLocalScale({1.0f + 0.01f * d, 1.0f, 1.0f});
                if (d == 0) {
                    roots.push_back(t);
                    homes.push_back(t->LocalPosition());
                }
                all.push_back(t);
                parent = t;
            }
        }
    }
    void MoveRoots() {
        ++frame;
        for (size_t i = 0; i < roots.size(); ++i) {
            const Vector3 home = homes[i];
            // The x offset cycles through 0 to 0.06, out of step between neighbouring roots.
            roots[i]->SetPosition({home.x + 0.01f * static_cast<float>((frame + i) % 7), home.y, 0});
            roots[i]->SetRotation(static_cast<float>(frame % 360));
        }
    }
};

// Adds up x and y of every transform, which keeps the reads from being optimised away and gives
// Run a value to compare between the two methods.
template <class Read>
double Sum(const Scene& s, Read read) {
    double sum = 0;
    for (const Transform* t : s.all) {
        const Vector3 p = read(t);
        sum += p.x + p.y;
    }
    return sum;
}

struct Result {
    // Total seconds over all slices; `ratios` holds walk time over kept time for each slice.
    double cached = 0, walked = 0;
    std::vector<double> ratios;
    uint64_t allocations = 0;
    double checksumGap = 0;
};

Result Run(Scene& scene, bool move) {
    Result r;
    // Volatile, so the compiler must produce both sums.
    volatile double sink = 0;
    for (int slice = 0; slice < SLICES; ++slice) {
        auto t0 = std::chrono::steady_clock::now();
        double a = 0, b = 0;
        const uint64_t before = bench::AllocationCount();
        const int firstFrame = scene.frame;
        for (int f = 0; f < SLICE_FRAMES; ++f) {
            if (move) scene.MoveRoots();
            a += Sum(scene, [](const Transform* t) { return t->Position(); });
        }
        scene.frame = firstFrame;  // the same poses again for the walk
        auto t1 = std::chrono::steady_clock::now();
        // Covers the kept-pose loop alone, including the root moves when there are any; the growth
        // of `ratios` falls outside it.
        r.allocations += bench::AllocationCount() - before;
        for (int f = 0; f < SLICE_FRAMES; ++f) {
            if (move) scene.MoveRoots();
            b += Sum(scene, WalkPosition);
        }
        auto t2 = std::chrono::steady_clock::now();
        sink = sink + a + b;
        r.cached += Seconds(t0, t1);
        r.walked += Seconds(t1, t2);
        r.ratios.push_back(Seconds(t1, t2) / Seconds(t0, t1));
        // The added 1 keeps the division defined when the walk's sum is zero.
        r.checksumGap = std::max(r.checksumGap, std::fabs(a - b) / (1 + std::fabs(b)));
    }
    // Print takes the middle element as the median, which needs sorted ratios.
    std::sort(r.ratios.begin(), r.ratios.end());
    return r;
}

void Print(const char* name, const Result& r) {
    // 30 slices * 20 frames * 400 trees * 5 levels = 1,200,000 reads for each method.
    const double reads = static_cast<double>(SLICES) * SLICE_FRAMES * TREES * DEPTH;
    std::printf("%s\n", name);
    std::printf("  kept poses  %.1f ns per read\n", r.cached * 1e9 / reads);
    std::printf("  walk        %.1f ns per read\n", r.walked * 1e9 / reads);
    std::printf("  speed-up    %.2fx overall, %.2fx median of %d slices (target at least 3)\n", r.walked / r.cached,
                r.ratios[r.ratios.size() / 2], SLICES);
    std::printf("  allocations while reading with kept poses: %llu; largest relative gap of the sums %.2g\n",
                static_cast<unsigned long long>(r.allocations), r.checksumGap);
}

}  // namespace

int main() {
    engine::Log::SetConsoleEnabled(false);
    engine::ApplicationOptions o;
    o.headless = true;
    engine::Application::Configure(o);
    engine::Application::Reset();
    Scene scene;
    std::printf("%d hierarchies %d deep: %d transforms read per frame\n", TREES, DEPTH, TREES * DEPTH);
    // Runs before the moving load, while the roots still have the poses they were built with.
    Print("reads of unmoved hierarchies", Run(scene, false));
    // Timed with the moves of the roots in both: the speed-up is of whole frames.
    Print("every root moved and turned, then every transform read", Run(scene, true));
    engine::Application::Reset();
    return 0;
}
