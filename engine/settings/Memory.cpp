#include "engine/settings/Memory.hpp"

#include <malloc.h>

#include "engine/audio/AudioSystem.hpp"

namespace engine {

int64_t Memory::HeapBytesInUse() {
    if (simulatedHeap_ >= 0) return simulatedHeap_;
    const struct mallinfo2 info = mallinfo2();
    // Small blocks from the arenas plus the large ones mapped on their own.
    return static_cast<int64_t>(info.uordblks) + static_cast<int64_t>(info.hblkhd);
}

bool Memory::Collect() {
    ++collects_;
    return malloc_trim(0) != 0;
}

size_t Memory::UnloadUnusedAssets() {
    ++unloads_;
    return AudioSystem::ReleaseIdleClipData();
}

void Memory::Reset() {
    collects_ = 0;
    unloads_ = 0;
    simulatedHeap_ = -1;
}

}  // namespace engine
