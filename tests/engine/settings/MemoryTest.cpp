/*
 * Checks the heap measure, the counters of collect and unload requests, and the release of
 * converted audio data. The heap size can be measured or replaced by a simulated figure, which
 * holds until Application::Reset.
 */
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/MixerAudioBackend.hpp"
#include "engine/settings/Memory.hpp"
#include "support/EngineTest.hpp"

using namespace engine;

class MemoryTest : public testing_support::EngineTest {};

TEST_F(MemoryTest, HeapSizeFollowsAllocationsAndCanBeSimulated) {
    // The sanitizer's allocator keeps its own books: the measure is glibc's.
#if !defined(__SANITIZE_ADDRESS__)
    const int64_t before = Memory::HeapBytesInUse();
    EXPECT_GT(before, 0);
    {
        // 64 << 20 is 67,108,864 bytes; the inner scope frees them before the last measurement.
        auto block = std::make_unique<std::vector<char>>(64 << 20, 'x');
        EXPECT_GE(Memory::HeapBytesInUse(), before + (64 << 20));
    }
    EXPECT_LT(Memory::HeapBytesInUse(), before + (64 << 20));
#endif
    // 3072 << 20 is 3,221,225,472, too large for a 32-bit int, hence the ll suffix.
    Memory::SimulateHeapBytesInUse(3072ll << 20);
    EXPECT_EQ(Memory::HeapBytesInUse(), 3072ll << 20);
    Application::Reset();
    EXPECT_NE(Memory::HeapBytesInUse(), 3072ll << 20);
}

TEST_F(MemoryTest, CollectAndUnloadAreCounted) {
    Memory::Collect();
    Memory::Collect();
    EXPECT_EQ(Memory::CollectCount(), 2);
    EXPECT_EQ(Memory::UnloadUnusedAssets(), 0u) << "no audio device open: nothing to free";
    EXPECT_EQ(Memory::UnloadCount(), 1);
}

TEST_F(MemoryTest, TheMixerFreesConvertedClipsThatNoVoicePlays) {
    // Has to be set before the backend opens, since SDL picks its driver then.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto backend = MixerAudioBackend::Open(error);
    if (!backend) GTEST_SKIP() << "no dummy audio driver: " << error;
    AudioClip looping(22050, std::vector<int16_t>(22050, 1000));
    AudioClip stopped(22050, std::vector<int16_t>(22050, 500));
    const uint32_t a = backend->Play(looping, 1, true, {});
    const uint32_t b = backend->Play(stopped, 1, false, {});
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    backend->Stop(b);
    EXPECT_EQ(backend->ReleaseIdleClipData(), 1u);
    EXPECT_TRUE(backend->IsAlive(a)) << "the playing clip keeps its data";
    EXPECT_EQ(backend->ReleaseIdleClipData(), 0u);
    // A freed clip is converted again when it plays next.
    const uint32_t again = backend->Play(stopped, 1, false, {});
    EXPECT_NE(again, 0u);
    EXPECT_TRUE(backend->IsAlive(again));
    backend->StopAll();
    // Both clips are idle now: the looping one was just stopped, and the other was converted again
    // by its second Play.
    EXPECT_EQ(backend->ReleaseIdleClipData(), 2u);
    // Closes the mixer while the clips still exist; as later locals they would otherwise be
    // destroyed before it.
    backend.reset();
    unsetenv("SDL_AUDIODRIVER");
}
