#pragma once
// A message for the connected wallet to sign. Send starts it and returns at once; the
// wallet answers at the start of a later frame, on the main thread, and a routine
// waits for the answer with
//     co_await request.Wait();
// The answer is the 64-byte Ed25519 signature of the message's bytes, or the reason
// there is none: no wallet connected, the wallet logged out or changed meanwhile, or
// its keypair file gone, unreadable or holding another wallet by then.
//
// Destroying a request that is still waiting abandons it: the routine that owns it may
// be stopped at any time.
#include <memory>
#include <string>

#include "engine/core/Routine.hpp"

namespace engine {

class WalletSignRequest {
public:
    explicit WalletSignRequest(std::string message);
    ~WalletSignRequest();
    WalletSignRequest(const WalletSignRequest&) = delete;
    WalletSignRequest& operator=(const WalletSignRequest&) = delete;

    // Asks the connected wallet (once; later calls do nothing). Without a connected
    // wallet the request ends at once, refused.
    void Send();
    bool IsDone() const;
    // Ends when the answer is in (at once when it already is or nothing was sent).
    Routine Wait();

    bool Succeeded() const;
    // The signature's raw bytes; empty unless it succeeded.
    const std::string& Signature() const;
    // Why it did not succeed; empty when it did.
    const std::string& Error() const;

    // The wallet's side, run by the wallet module: answers every request sent before
    // this frame, and refuses every waiting one when the wallet logs out.
    static void AnswerPending();
    static void RefusePending(const std::string& reason);
    static size_t PendingCount();

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace engine
