#pragma once
// Memory hooks. This engine has no garbage collector: "collecting" gives the heap's
// free pages back to the system (malloc_trim), and "unloading unused assets" frees
// the device copies made from content that nothing uses now (clips converted for the
// audio device that no voice plays), which are made again on their next use. Content
// assets themselves stay loaded: readers hold them by address.
#include <cstddef>
#include <cstdint>

namespace engine {

class Memory {
public:
    // Bytes the heap has handed out and not taken back, measured without trimming.
    static int64_t HeapBytesInUse();
    // Returns the heap's free memory to the system; true when some was returned.
    static bool Collect();
    // The number of device copies freed.
    static size_t UnloadUnusedAssets();

    static int CollectCount() { return collects_; }
    static int UnloadCount() { return unloads_; }

    // Tests: report this heap size instead of the measured one (-1: measure).
    static void SimulateHeapBytesInUse(int64_t bytes) { simulatedHeap_ = bytes; }
    // Fresh-process state; the settings module runs it with its own reset.
    static void Reset();

private:
    static inline int collects_ = 0;
    static inline int unloads_ = 0;
    static inline int64_t simulatedHeap_ = -1;
};

}  // namespace engine
