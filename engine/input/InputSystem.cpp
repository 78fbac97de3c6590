/*
 * Keeps the registered layouts, the connected pads and the queued state records in one
 * process-wide state, reached through S(). AddDevice picks a layout by match score and copies its
 * controls, format and record size into the new pad, which then no longer depends on the layout
 * entry. QueueStateEvent checks a record against that format and size and only stores it; Update
 * later copies the bytes into the pad. Records name their device by id, not by pointer, so one
 * left over after a removal matches nothing.
 */
#include "engine/input/InputSystem.hpp"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.hpp"

namespace engine {
namespace {

struct LayoutEntry {
    InputControlLayout layout;
    InputDeviceMatcher matcher;
    InputSystem::Factory factory;
    // Resolved once at registration, so that connecting a pad only copies the table.
    std::array<ResolvedControl, GAMEPAD_CONTROL_COUNT> controls;
};

// A record's bytes live in the queue's shared byte buffer.
struct QueuedState {
    int deviceId;
    uint32_t format;
    // An index into the bytes, not a pointer, because the buffer may move as later records are
    // appended.
    size_t offset;
    size_t size;
};

// Two queues used in turn (one filling while the other is applied), so that a steady
// stream of state records reuses their storage instead of allocating per record.
struct StateQueue {
    std::vector<QueuedState> records;
    std::vector<uint8_t> bytes;
    void Clear() {
        records.clear();
        bytes.clear();
    }
};

struct SystemState {
    std::vector<LayoutEntry> layouts;
    std::vector<std::unique_ptr<Gamepad>> devices;
    std::vector<Gamepad*> gamepads;
    StateQueue queue, applying;
    // Ids count up and are not reused until Reset, so a queued record cannot reach a device added
    // after its own was removed.
    int nextId = 1;
};

SystemState& S() {
    // Never destroyed: objects still alive at exit are torn down after static
    // destructors may already have run (see SceneManager), and their hooks use this.
    static SystemState& s = *new SystemState;
    return s;
}

// Null when no matcher scores above 0; otherwise valid until the layout list changes.
const LayoutEntry* BestLayout(const InputDeviceDescription& d) {
    const LayoutEntry* best = nullptr;
    int bestScore = 0;
    for (const auto& e : S().layouts) {
        const int score = e.matcher.MatchScore(d);
        // With scores 2, 3 and 3 in registration order the third entry wins, as an equal score
        // replaces the best so far.
        if (score > 0 && score >= bestScore) {
            best = &e;
            bestScore = score;
        }
    }
    return best;
}

}  // namespace

bool InputSystem::RegisterLayout(const InputControlLayout& layout, const InputDeviceMatcher& matcher, Factory factory) {
    std::vector<std::string> errors;
    auto controls = layout.Resolve(errors);
    if (layout.Name().empty()) errors.push_back("a layout needs a name");
    if (!errors.empty()) {
        for (const auto& e : errors) Log::Error("Input layout error: " + e);
        return false;
    }
    auto& layouts = S().layouts;
    // A layout registered again under its name moves to the end and so counts as the latest on a
    // tie; pads already connected keep their copies.
    std::erase_if(layouts, [&](const LayoutEntry& e) { return e.layout.Name() == layout.Name(); });
    layouts.push_back({layout, matcher, std::move(factory), controls});
    return true;
}

bool InputSystem::HasLayout(const std::string& name) {
    return std::any_of(S().layouts.begin(), S().layouts.end(), [&](const LayoutEntry& e) { return e.layout.Name() == name; });
}

std::string InputSystem::MatchLayout(const InputDeviceDescription& description) {
    const LayoutEntry* e = BestLayout(description);
    return e ? e->layout.Name() : InputControlLayout::Standard().Name();
}

Gamepad* InputSystem::AddDevice(const InputDeviceDescription& description) {
    auto& s = S();
    const LayoutEntry* entry = BestLayout(description);
    std::unique_ptr<Gamepad> pad;
    if (entry) {
        pad = entry->factory();
        pad->controls_ = entry->controls;
        pad->format_ = entry->layout.StateFormat();
        pad->state_.assign(entry->layout.StateSize(), 0);
        pad->layoutName_ = entry->layout.Name();
    } else {
        static const auto standard = [] {
            std::vector<std::string> ignored;
            return InputControlLayout::Standard().Resolve(ignored);
        }();
        pad = std::make_unique<Gamepad>();
        pad->controls_ = standard;
        pad->format_ = GamepadState::FORMAT;
        pad->state_.assign(sizeof(GamepadState), 0);
        pad->layoutName_ = InputControlLayout::Standard().Name();
    }
    pad->deviceId_ = s.nextId++;
    pad->description_ = description;
    pad->name_ = description.product.empty() ? pad->layoutName_ : description.product;
    pad->FinishSetup();
    Gamepad* raw = pad.get();
    s.devices.push_back(std::move(pad));
    s.gamepads.push_back(raw);
    raw->MakeCurrent();
    return raw;
}

void InputSystem::RemoveDevice(InputDevice* device) {
    auto& s = S();
    auto it = std::find_if(s.devices.begin(), s.devices.end(), [&](const auto& d) { return d.get() == device; });
    if (it == s.devices.end()) return;
    const int id = (*it)->DeviceId();
    (*it)->OnRemoved();
    // Only the records go; their bytes stay until the queue is cleared, which keeps the offsets of
    // the other records right.
    std::erase_if(s.queue.records, [&](const QueuedState& q) { return q.deviceId == id; });
    // Done before the erase below, which destroys the pad and would leave a dangling pointer in
    // this list.
    std::erase(s.gamepads, it->get());
    s.devices.erase(it);
}

const std::vector<Gamepad*>& InputSystem::Gamepads() { return S().gamepads; }

bool InputSystem::QueueStateEvent(InputDevice* device, uint32_t format, const void* data, size_t size) {
    auto& s = S();
    auto it = std::find_if(s.devices.begin(), s.devices.end(), [&](const auto& d) { return d.get() == device; });
    if (it == s.devices.end()) {
        Log::Warning("Input state for an unknown device ignored");
        return false;
    }
    Gamepad* pad = it->get();
    if (format != pad->format_ || size != pad->state_.size()) {
        Log::Warning("Input state of the wrong format or size for device " + pad->Name() + " ignored");
        return false;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    // The offset is taken before the bytes go in: two 20-byte records get offsets 0 and 20.
    s.queue.records.push_back({pad->DeviceId(), format, s.queue.bytes.size(), size});
    s.queue.bytes.insert(s.queue.bytes.end(), bytes, bytes + size);
    return true;
}

void InputSystem::Update() {
    auto& s = S();
    if (s.queue.records.empty()) return;
    // Records queued while these apply wait for the next update.
    std::swap(s.queue, s.applying);
    // Records apply in the order they were queued, so a device with several ends up with the last
    // one.
    for (const QueuedState& q : s.applying.records) {
        for (auto& d : s.devices) {
            if (d->DeviceId() != q.deviceId) continue;
            // Same size as the device's record (checked when queued): copied in place.
            const uint8_t* from = s.applying.bytes.data() + q.offset;
            std::copy(from, from + q.size, d->state_.begin());
            d->MakeCurrent();
        }
    }
    s.applying.Clear();
}

void InputSystem::Reset() {
    auto& s = S();
    while (!s.devices.empty()) RemoveDevice(s.devices.back().get());
    s.layouts.clear();
    // Ids start over below, so an old record left here could reach a new device with the same
    // number.
    s.queue.Clear();
    s.applying.Clear();
    s.nextId = 1;
}

}  // namespace engine
