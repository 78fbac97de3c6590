#pragma once
// A bare HTTP or HTTPS server on 127.0.0.1 and a free port, serving on its own thread,
// for tests of the engine's HTTP client. Handlers that wait use Sleep, which a stop
// cuts short.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/Application.hpp"

namespace testing_support {

class LocalHttpServer {
public:
    // Plain HTTP.
    LocalHttpServer() : server_(std::make_unique<httplib::Server>()) {}
    // HTTPS with this certificate and key.
    LocalHttpServer(X509* cert, EVP_PKEY* key) : server_(std::make_unique<httplib::SSLServer>(cert, key)) {}
    ~LocalHttpServer() { Stop(); }

    httplib::Server& Server() { return *server_; }
    bool Start() {
        server_->set_keep_alive_max_count(1);
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return false;
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        // A stop before the loop runs would be lost and leave it waiting for ever.
        while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    }
    void Stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) {
            server_->stop();
            thread_.join();
        }
    }
    int Port() const { return port_; }
    std::string Url(const std::string& scheme, const std::string& path) const {
        return scheme + "://127.0.0.1:" + std::to_string(port_) + path;
    }
    void Sleep(double seconds) {
        std::unique_lock lock(mutex_);
        wake_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping_; });
    }

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
};

// Runs frames of 1/64 s (with a short real pause between them, so that the network has
// time to move) until done() holds or the real-time limit passes; false on the limit.
inline bool PumpUntil(const std::function<bool()>& done, double limitSeconds = 30.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        engine::Application::RunFrame(1.0 / 64.0);
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

}  // namespace testing_support
