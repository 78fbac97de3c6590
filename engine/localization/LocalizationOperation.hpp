#pragma once
// The handle of an operation that completes on a later frame. A routine waits on it
// with: while (!op.IsDone()) co_await NextFrame();
namespace engine {

class LocalizationOperation {
public:
    bool IsDone() const { return done_; }
    // Done, and at least one locale's tables loaded.
    bool Succeeded() const { return done_ && succeeded_; }

private:
    friend class LocalizationSettings;
    bool done_ = false;
    bool succeeded_ = false;
};

}  // namespace engine
