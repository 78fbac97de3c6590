// The local backend on a loopback address, until interrupted:
//   devbackend [--port N] [--tls] [--host 127.0.0.1|::1] [--report-log FILE]
//              [--cert-out FILE]
// The payload key and the sign-in domain are the game's own settings ("payloadKey",
// "signInDomain": content/settings.json, the user's settings file, NOCTHAR_* variables),
// so that the game and this backend agree.
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "devbackend/DevBackend.hpp"
#include "engine/core/Application.hpp"
#include "engine/storage/Config.hpp"

namespace {
volatile std::sig_atomic_t interrupted = 0;
void OnSignal(int) { interrupted = 1; }

int Usage(const std::string& bad) {
    std::cerr << "devbackend: unknown or incomplete option '" << bad << "'\n"
              << "usage: devbackend [--port N] [--tls] [--host ADDRESS] [--report-log FILE] [--cert-out FILE]\n";
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    devbackend::Options options;
    options.port = 8787;
    options.payloadKey = engine::Config::GetString("payloadKey");
    options.signInDomain = engine::Config::GetString("signInDomain");
    options.gameVersion = engine::Application::Version();
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--tls") options.tls = true;
        else if (a == "--port" && hasValue) options.port = std::atoi(argv[++i]);
        else if (a == "--host" && hasValue) options.host = argv[++i];
        else if (a == "--report-log" && hasValue) options.reportLogPath = argv[++i];
        else if (a == "--cert-out" && hasValue) options.certificatePath = argv[++i];
        else return Usage(a);
    }
    if (options.tls && options.certificatePath.empty()) options.certificatePath = "devbackend-cert.pem";

    devbackend::DevBackend backend(options);
    std::string error;
    if (!backend.Start(&error)) {
        std::cerr << "devbackend: " << error << "\n";
        return 1;
    }
    std::cout << "devbackend: serving " << backend.BaseUrl() << "\n";
    if (options.tls) std::cout << "devbackend: certificate in " << options.certificatePath << "\n";
    if (!options.reportLogPath.empty()) std::cout << "devbackend: reports in " << options.reportLogPath << "\n";
    std::cout.flush();
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    while (!interrupted) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    backend.Stop();
    return 0;
}
