// The engine's HTTP client against a bare local server: what is sent, what comes back,
// error statuses, no redirects, the time limit, certificate checks, aborting, and the
// URLs it refuses to contact.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "devbackend/SelfSignedCertificate.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/net/HttpRequest.hpp"
#include "engine/net/NetModule.hpp"
#include "engine/net/Reachability.hpp"
#include "engine/storage/Config.hpp"
#include "support/EngineTest.hpp"
#include "support/LocalHttpServer.hpp"
#include "support/TempDir.hpp"

using engine::HttpRequest;
using testing_support::LocalHttpServer;
using testing_support::PumpUntil;

namespace {

// Gives each test an empty defaults file and a user file path inside a temporary folder, so that
// the settings of the machine do not decide the outcome. The scoped environment override is there
// for the same reason, for the CA file.
class HttpRequestTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir.Write("defaults.json", "{}");
        engine::Config::SetDefaultsPath(dir / "defaults.json");
        engine::Config::SetUserPath(dir / "user.json");
    }
    // Overwrites ca.pem, so an earlier certificate is replaced rather than joined by the new one.
    // The defaults path is set again although it is the same, because the file behind it has
    // changed. Requests meant to use the new trust are created after this call.
    void TrustOnly(const std::string& pem) {
        dir.Write("ca.pem", pem);
        dir.Write("defaults.json", "{\"tlsCaFile\":\"" + (dir / "ca.pem") + "\"}");
        engine::Config::SetDefaultsPath(dir / "defaults.json");
    }
    // Passes on whether the request finished before PumpUntil gave up, so callers assert on it
    // before they read Result().
    static bool Finish(HttpRequest& r) { return PumpUntil([&] { return r.IsDone(); }); }

    testing_support::TempDir dir;
    testing_support::ScopedEnv noCaFile{"NOCTHAR_TLS_CA_FILE", nullptr};
};

// Sends one request from a routine and keeps the result.
class Sender : public engine::Component {
public:
    std::string url;
    engine::HttpResult result;
    bool finished = false;
    // The request is a local of the coroutine and so lives in its frame: when the routine is
    // destroyed, the request goes with it, which the abort test depends on. For the same reason
    // the result is stored in the component before the routine ends, and finished is set last, so
    // whoever sees it true finds the result in place. url must be set before the routine starts.
    engine::Routine Run() {
        HttpRequest request(url, "ping");
        request.Send();
        co_await request.Wait();
        result = request.Result();
        finished = true;
    }
};

TEST_F(HttpRequestTest, PostsTheBodyAndHeadersAndReadsTheReply) {
    LocalHttpServer server;
    // Filled in by the handler and read after Finish has seen the reply, by which time the handler
    // has written them.
    std::string method, body, contentType, custom, expect;
    server.Server().Post("/echo", [&](const httplib::Request& req, httplib::Response& res) {
        method = req.method;
        body = req.body;
        contentType = req.get_header_value("Content-Type");
        custom = req.get_header_value("X-Custom");
        expect = req.get_header_value("Expect");
        res.set_content("{\"ok\":true}", "application/json");
    });
    ASSERT_TRUE(server.Start());
    const std::string payload(5000, 'x');  // above libcurl's Expect threshold of old
    HttpRequest request(server.Url("http", "/echo"), payload);
    request.SetHeader("Content-Type", "text/plain");
    request.SetHeader("content-type", "application/json");  // a second set replaces the first
    request.SetHeader("X-Custom", "a b");
    request.Send();
    // Send only starts the exchange; the reply is picked up while frames are pumped.
    EXPECT_FALSE(request.IsDone());
    ASSERT_TRUE(Finish(request));
    const auto& r = request.Result();
    EXPECT_TRUE(r.success) << r.error;
    EXPECT_EQ(r.responseCode, 200);
    EXPECT_EQ(r.body, "{\"ok\":true}");
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(method, "POST");
    EXPECT_EQ(body, payload);
    // Header names match without regard to case. Had both been sent, the lookup would return the
    // first one, text/plain.
    EXPECT_EQ(contentType, "application/json");
    EXPECT_EQ(custom, "a b");
    // libcurl may add "Expect: 100-continue" to a large POST and then hold the body back while it
    // waits for the server's go-ahead. The lookup gives an empty string for an absent header, so
    // this shows that none was sent.
    EXPECT_EQ(expect, "");
}

TEST_F(HttpRequestTest, ErrorStatusesAndRedirectsAreFailuresWithTheirCodeAndBody) {
    LocalHttpServer server;
    // Atomic because the handler counts on a server thread while the test reads on its own.
    std::atomic<int> targetHits{0};
    server.Server().Post("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("no such thing", "text/plain");
    });
    server.Server().Post("/moved", [](const httplib::Request&, httplib::Response& res) {
        res.status = 302;
        res.set_header("Location", "/target");
    });
    server.Server().Post("/target", [&](const httplib::Request&, httplib::Response& res) {
        ++targetHits;
        res.set_content("followed", "text/plain");
    });
    ASSERT_TRUE(server.Start());

    HttpRequest missing(server.Url("http", "/missing"), "");
    missing.Send();
    // Started before the first request has finished, so two exchanges are in flight together and
    // each must end with its own result.
    HttpRequest moved(server.Url("http", "/moved"), "");
    moved.Send();
    ASSERT_TRUE(Finish(missing));
    ASSERT_TRUE(Finish(moved));
    EXPECT_FALSE(missing.Result().success);
    EXPECT_EQ(missing.Result().responseCode, 404);
    // A failure by status still carries the server's body, so callers can read error details from
    // it.
    EXPECT_EQ(missing.Result().body, "no such thing");
    EXPECT_EQ(missing.Result().error, "HTTP error 404");
    EXPECT_FALSE(moved.Result().success);
    EXPECT_EQ(moved.Result().responseCode, 302);
    // The 302 named /target as its Location, so zero hits prove that the redirect was reported and
    // not followed.
    EXPECT_EQ(targetHits.load(), 0);
}

TEST_F(HttpRequestTest, AReplyPastTheTimeLimitEndsWithoutAResponse) {
    LocalHttpServer server;
    server.Server().Post("/slow", [&](const httplib::Request&, httplib::Response& res) {
        server.Sleep(20);
        res.set_content("late", "text/plain");
    });
    ASSERT_TRUE(server.Start());
    HttpRequest request(server.Url("http", "/slow"), "");
    request.SetTimeoutSeconds(1);
    request.Send();
    ASSERT_TRUE(Finish(request));
    EXPECT_FALSE(request.Result().success);
    // Code 0 means that no response arrived, which sets a timeout apart from an error status such
    // as 404.
    EXPECT_EQ(request.Result().responseCode, 0);
    EXPECT_NE(request.Result().error.find("timed out"), std::string::npos) << request.Result().error;
}

TEST_F(HttpRequestTest, ARoutineWaitsForTheExchange) {
    LocalHttpServer server;
    server.Server().Post("/r", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content("pong:" + req.body, "text/plain");
    });
    ASSERT_TRUE(server.Start());
    auto* sender = engine::GameObject::Create("sender")->AddComponent<Sender>();
    // Set after the component is created but before the routine starts, since Run builds its
    // request from it.
    sender->url = server.Url("http", "/r");
    sender->StartRoutine(sender->Run());
    EXPECT_FALSE(sender->finished);
    ASSERT_TRUE(PumpUntil([&] { return sender->finished; }));
    EXPECT_TRUE(sender->result.success);
    // The handler puts "pong:" before the body it received, so this text shows that "ping" went
    // out and the answer came back.
    EXPECT_EQ(sender->result.body, "pong:ping");
}

TEST_F(HttpRequestTest, StoppingTheRoutineAbortsTheExchange) {
    LocalHttpServer server;
    server.Server().Post("/slow", [&](const httplib::Request&, httplib::Response&) { server.Sleep(20); });
    ASSERT_TRUE(server.Start());
    auto* go = engine::GameObject::Create("sender");
    auto* sender = go->AddComponent<Sender>();
    sender->url = server.Url("http", "/slow");
    sender->StartRoutine(sender->Run());
    Frames(3);
    // Makes sure that an exchange is really running; without this, the count of 0 below would
    // prove nothing.
    EXPECT_EQ(engine::NetModule::ActiveCount(), 1u);
    // Destroying the object ends its routine and with it the request held in the coroutine frame.
    // The count must drop within two frames, although the handler is still sleeping.
    engine::Destroy(go);
    Frames(2);
    EXPECT_EQ(engine::NetModule::ActiveCount(), 0u);
}

TEST_F(HttpRequestTest, HttpsVerifiesTheCertificateAgainstTheTrustedOnes) {
    std::string error;
    auto cert = devbackend::SelfSignedCertificate::Make(&error);
    ASSERT_TRUE(cert.has_value()) << error;
    LocalHttpServer server(cert->Certificate(), cert->Key());
    server.Server().Post("/s", [](const httplib::Request&, httplib::Response& res) { res.set_content("secure", "text/plain"); });
    ASSERT_TRUE(server.Start());

    HttpRequest untrusted(server.Url("https", "/s"), "");
    untrusted.Send();
    ASSERT_TRUE(Finish(untrusted));
    EXPECT_FALSE(untrusted.Result().success);
    // The check fails during the TLS handshake, before any HTTP status exists, so only the error
    // text tells the reason.
    EXPECT_EQ(untrusted.Result().responseCode, 0);
    EXPECT_NE(untrusted.Result().error.find("certificate"), std::string::npos) << untrusted.Result().error;

    // Server and URL stay the same and only the trusted certificate changes, so the success below
    // is owed to that alone.
    TrustOnly(cert->CertificatePem());
    HttpRequest trusted(server.Url("https", "/s"), "");
    trusted.Send();
    ASSERT_TRUE(Finish(trusted));
    EXPECT_TRUE(trusted.Result().success) << trusted.Result().error;
    EXPECT_EQ(trusted.Result().body, "secure");

    // Trusting another certificate does not trust this one.
    auto other = devbackend::SelfSignedCertificate::Make(&error);
    ASSERT_TRUE(other.has_value());
    // Also shows that trust is not carried over: a connection or CA file kept from the successful
    // request would let the next one through.
    TrustOnly(other->CertificatePem());
    HttpRequest wrongTrust(server.Url("https", "/s"), "");
    wrongTrust.Send();
    ASSERT_TRUE(Finish(wrongTrust));
    EXPECT_FALSE(wrongTrust.Result().success);
}

TEST_F(HttpRequestTest, OnlyHttpsOrPlainHttpToALoopbackAddressIsContacted) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://backend.example/api", true},  {"https://10.1.2.3/api", true},
        {"http://127.0.0.1:8787/api", true},    {"http://127.200.1.1/api", true},
        {"http://localhost:1/api", true},       {"http://[::1]:8787/api", true},
        {"HTTP://LOCALHOST/api", true},         {"http://backend.example/api", false},
        {"http://10.1.2.3/api", false},         {"http://128.0.0.1/api", false},
        {"http://127.0.0.1.example/api", false}, {"ftp://127.0.0.1/x", false},
        {"file:///etc/passwd", false},          {"", false},
        {"not a url", false},                   {"http://[::2]/api", false},
    };
    // RefusalOf returns a value when the URL is refused and nothing when it is allowed, hence the
    // negation.
    for (const auto& c : cases) EXPECT_EQ(!HttpRequest::RefusalOf(c.url).has_value(), c.allowed) << c.url;

    HttpRequest refused("http://backend.example/api/x", "secret body");
    refused.Send();
    // Refused inside Send, so the request is done without a single frame and never joins the
    // active exchanges.
    EXPECT_TRUE(refused.IsDone());
    EXPECT_FALSE(refused.Result().success);
    EXPECT_EQ(refused.Result().responseCode, 0);
    EXPECT_NE(refused.Result().error.find("https"), std::string::npos);
    EXPECT_EQ(engine::NetModule::ActiveCount(), 0u);
}

TEST_F(HttpRequestTest, AHeaderWithALineBreakIsNeverSent) {
    HttpRequest request("http://127.0.0.1:9/x", "");
    // CR LF inside a value would end the header line and make the rest a header of its own. The
    // whole request fails instead of going out with an altered value. No server is needed, as
    // nothing is contacted.
    request.SetHeader("Authorization", "Bearer a\r\nX-Injected: 1");
    request.Send();
    EXPECT_TRUE(request.IsDone());
    EXPECT_FALSE(request.Result().success);
    EXPECT_EQ(engine::NetModule::ActiveCount(), 0u);
}

TEST_F(HttpRequestTest, ReachabilityCountsTheLoopbackForLoopbackDestinationsAndCanBeSimulated) {
    EXPECT_TRUE(engine::Reachability::HasNetwork("http://127.0.0.1:8787/api"));
    engine::Reachability::Simulate(false);
    // The simulated state overrides even the loopback, which counted as reachable just before.
    EXPECT_FALSE(engine::Reachability::HasNetwork("http://127.0.0.1:8787/api"));
    EXPECT_FALSE(engine::Reachability::HasNetwork());
    engine::Reachability::Simulate(true);
    // The simulated state also answers for a remote host, so this holds on a machine without a
    // network.
    EXPECT_TRUE(engine::Reachability::HasNetwork("https://backend.example/api"));
    engine::Application::Reset();  // a fresh process simulates nothing
    // Uses a loopback URL again, so that the real answer does not depend on the machine's
    // connection.
    EXPECT_TRUE(engine::Reachability::HasNetwork("http://localhost/api"));
}

}  // namespace
