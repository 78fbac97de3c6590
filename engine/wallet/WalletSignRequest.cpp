/*
 * Keeps the state of each request in a block shared by the request object and a queue. Send ties
 * the block to the wallet connected at that moment and queues it; AnswerPending later signs
 * through Wallet::SignAs, or RefusePending ends it with a reason. Wait sees the result because
 * both sides look at the same block.
 */
#include "engine/wallet/WalletSignRequest.hpp"

#include <optional>
#include <vector>

#include "engine/wallet/Wallet.hpp"

namespace engine {

struct WalletSignRequest::State {
    std::string message;
    std::optional<WalletAccount> account;  // the wallet asked, from Send on
    bool sent = false;
    bool done = false;
    bool abandoned = false;
    std::string signature;
    std::string error;

    void Refuse(std::string reason) {
        done = true;
        error = std::move(reason);
    }
};

namespace {
// Requests sent and not yet answered, oldest first.
std::vector<std::shared_ptr<WalletSignRequest::State>>& Pending() {
    static std::vector<std::shared_ptr<WalletSignRequest::State>> pending;
    return pending;
}
}  // namespace

WalletSignRequest::WalletSignRequest(std::string message) : state_(std::make_shared<State>()) {
    state_->message = std::move(message);
}

// The queue may still hold the state after the request is gone; the mark makes AnswerPending pass
// it over without signing.
WalletSignRequest::~WalletSignRequest() { state_->abandoned = true; }

void WalletSignRequest::Send() {
    if (state_->sent) return;
    state_->sent = true;
    state_->account = Wallet::Account();
    if (!state_->account) {
        state_->Refuse("no wallet is connected");
        return;
    }
    Pending().push_back(state_);
}

bool WalletSignRequest::IsDone() const { return state_->done; }

Routine WalletSignRequest::Wait() {
    while (state_->sent && !state_->done) co_await NextFrame();
}

// An empty error text is what tells success from refusal, so a refusal needs a non-empty reason.
bool WalletSignRequest::Succeeded() const { return state_->done && state_->error.empty(); }
const std::string& WalletSignRequest::Signature() const { return state_->signature; }
const std::string& WalletSignRequest::Error() const { return state_->error; }

void WalletSignRequest::AnswerPending() {
    auto& pending = Pending();
    if (pending.empty()) return;
    // Requests sent while these are answered wait for the next frame.
    auto batch = std::move(pending);
    // A moved-from vector has no promised contents, so it is emptied before new requests join it.
    pending.clear();
    // Only Send fills the queue, and only after it found an account, so the account is set here.
    for (const auto& state : batch) {
        if (state->abandoned || state->done) continue;
        std::string error;
        if (std::optional<std::string> signature = Wallet::SignAs(*state->account, state->message, &error)) {
            state->signature = std::move(*signature);
            state->done = true;
        } else {
            state->Refuse(std::move(error));
        }
    }
}

void WalletSignRequest::RefusePending(const std::string& reason) {
    auto batch = std::move(Pending());
    Pending().clear();
    for (const auto& state : batch)
        if (!state->done) state->Refuse(reason);
}

size_t WalletSignRequest::PendingCount() { return Pending().size(); }

}  // namespace engine
