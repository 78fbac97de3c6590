/*
 * Draws numbers from one generator state shared by every caller, so the order of calls decides
 * what each one gets. Each public draw first asks TakeScripted for a queued value and advances the
 * generator only when the queue is empty.
 */
#include "engine/core/Random.hpp"

#include <stdexcept>

namespace engine {
namespace {
template <class T>
bool TakeScripted(std::deque<Random::Scripted>& script, T& out) {
    if (script.empty()) return false;
    // Only the front entry counts: with an int in front, a float draw throws and leaves it queued,
    // so a script must match the order of draws.
    if (!std::holds_alternative<T>(script.front())) {
        throw std::logic_error("scripted random value of the wrong kind");
    }
    out = std::get<T>(script.front());
    script.pop_front();
    return true;
}
}  // namespace

// PCG32 (O'Neill): small, fast, good statistics.
uint32_t Random::NextU32() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + (inc_ | 1);
    const uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const uint32_t rot = static_cast<uint32_t>(old >> 59u);
    // With rot 0 the left shift would be 32, which is undefined; the mask makes it 0.
    return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
}

void Random::Seed(uint64_t seed) {
    state_ = 0;
    inc_ = (seed << 1u) | 1u;
    NextU32();
    state_ += seed ^ 0x853c49e6748fea9bULL;
    NextU32();
}

float Random::Value() {
    float scripted;
    if (TakeScripted(script_, scripted)) return scripted;
    return UnitFromBits(NextU32());
}

float Random::Range(float a, float b) {
    float scripted;
    if (TakeScripted(script_, scripted)) return scripted;
    const float u = UnitFromBits(NextU32());
    const float v = a + (b - a) * u;
    // Rounding in a + (b - a) can miss b, so u of 1 returns b itself.
    return u >= 1.0f ? b : v;
}

int Random::Range(int a, int b) {
    int scripted;
    if (TakeScripted(script_, scripted)) return scripted;
    if (b <= a) return a;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    // Lemire's multiply-shift bounded draw with rejection: no modulo bias.
    uint64_t m = static_cast<uint64_t>(NextU32()) * span;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < span) {
        // For span 6 the threshold is 4: a low part under 4 is redrawn, leaving each result
        // equally likely.
        const uint32_t threshold = static_cast<uint32_t>((0x100000000ULL - span) % span);
        while (low < threshold) {
            m = static_cast<uint64_t>(NextU32()) * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int>(a + static_cast<int64_t>(m >> 32));
}

Vector2 Random::InsideUnitCircle() {
    Vector2 scripted;
    if (TakeScripted(script_, scripted)) return scripted;
    for (;;) {
        const float x = static_cast<float>(NextU32()) / 4294967296.0f * 2.0f - 1.0f;
        const float y = static_cast<float>(NextU32()) / 4294967296.0f * 2.0f - 1.0f;
        if (x * x + y * y <= 1.0f) return {x, y};
    }
}

Vector2 Random::UnitDirection() { return InsideUnitCircle().Normalized(); }

// Appends behind values still queued; ClearScript drops leftovers.
void Random::Script(std::initializer_list<Scripted> values) {
    for (const auto& v : values) script_.push_back(v);
}

void Random::ClearScript() { script_.clear(); }

size_t Random::ScriptedRemaining() { return script_.size(); }

}  // namespace engine
