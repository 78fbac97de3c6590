/*
 * Runs HTTP transfers on one shared curl multi handle, driven by the frame loop. Start adds a
 * transfer to the multi and to a list of active ones, Poll lets curl work each frame and gives
 * finished transfers their result, and Abort takes one out early. The multi and the list are
 * changed together. The list holds plain pointers, so a transfer must finish or be aborted before
 * it is destroyed.
 */
#include "engine/net/NetModule.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/net/HttpTransfer.hpp"
#include "engine/net/Reachability.hpp"

namespace engine {
namespace {

struct Multi {
    CURLM* handle = nullptr;
    std::vector<HttpRequest::Transfer*> active;
    Multi() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        handle = curl_multi_init();
    }
    ~Multi() {
        // Requests still alive at exit (owned by statics) must not touch a dead multi.
        for (auto* t : active) {
            curl_multi_remove_handle(handle, t->easy);
            t->Fail("shut down");
        }
        if (handle) curl_multi_cleanup(handle);
    }
};

Multi& M() {
    // Built on first use, so the multi is ready even for a caller that runs during static
    // initialisation.
    static Multi m;
    return m;
}

struct NetFrameModule : EngineModule {
    NetFrameModule() { Application::AddModule(this, ModuleSlot::Net); }
    void BeginFrame() override { NetModule::Poll(); }
    void Reset() override { Reachability::Reset(); }
};
NetFrameModule netFrameModule;

}  // namespace

bool NetModule::Start(HttpRequest::Transfer& transfer) {
    auto& m = M();
    if (!m.handle || curl_multi_add_handle(m.handle, transfer.easy) != CURLM_OK) return false;
    m.active.push_back(&transfer);
    // A first step now: name lookup and connection begin in this frame.
    Poll();
    // The Poll above may already have finished the transfer, so true means accepted, not still
    // running.
    return true;
}

void NetModule::Abort(HttpRequest::Transfer& transfer) {
    auto& m = M();
    auto it = std::find(m.active.begin(), m.active.end(), &transfer);
    // A transfer that finished earlier or never started is not in the list, and aborting it does
    // nothing.
    if (it == m.active.end()) return;
    m.active.erase(it);
    curl_multi_remove_handle(m.handle, transfer.easy);
}

void NetModule::Poll() {
    auto& m = M();
    if (!m.handle || m.active.empty()) return;
    int running = 0;
    curl_multi_perform(m.handle, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(m.handle, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        // Handle and result are copied out first: curl_multi_remove_handle ends the life of the
        // message that msg points to.
        CURL* easy = msg->easy_handle;
        const CURLcode code = msg->data.result;
        auto it = std::find_if(m.active.begin(), m.active.end(),
                               [&](const HttpRequest::Transfer* t) { return t->easy == easy; });
        curl_multi_remove_handle(m.handle, easy);
        if (it == m.active.end()) continue;
        HttpRequest::Transfer* t = *it;
        // Erased before Finish, so if Finish starts or aborts transfers and changes the list, no
        // iterator held here is used afterwards.
        m.active.erase(it);
        t->Finish(code);
    }
}

size_t NetModule::ActiveCount() { return M().active.size(); }

}  // namespace engine
