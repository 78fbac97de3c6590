// The local backend keeps to what a real one would: energy is spent by play-game and a
// run without enough is refused, reports must be for the signed-in wallet, and it
// listens on loopback addresses only.
#include "engine/net/HttpRequest.hpp"
#include "game/online/ApiFixture.hpp"

using engine::HttpRequest;
using namespace online_test;

namespace {

// Posts hand-made requests straight to the backend, so a test can send headers, tokens and bodies
// that are wrong on purpose.
class DevBackendTest : public ApiFixture {
protected:
    // An empty token leaves the Authorization header out altogether, which is a different case
    // from sending an unknown token.
    engine::HttpResult Post(const std::string& path, const std::string& body, const std::string& contentType,
                            const std::string& token) {
        HttpRequest request(backend->BaseUrl() + path, body);
        request.SetHeader("Content-Type", contentType);
        if (!token.empty()) request.SetHeader("Authorization", "Bearer " + token);
        request.Send();
        EXPECT_TRUE(testing_support::PumpUntil([&] { return request.IsDone(); }));
        return request.Result();
    }
    std::string Report(const std::string& json) { return "{\"encryptedData\":\"" + Encrypt(json) + "\"}"; }
};

TEST_F(DevBackendTest, PlayGameSpendsEnergyAndRefusesARunWithoutEnough) {
    // The last value is the remaining energy, 7. It is set before signing in because the sign-in
    // reply carries the record that fills the preferences.
    backend->SetPlayer({address, 1, 0, 0, 0, 10, 7});
    SignIn();
    const std::string token = engine::PlayerPrefs::GetString("JWTToken");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("EnergyRemain"), 7);

    const auto first = Post("/play-game", Report(PlayGameReport(5)), "application/json", token);
    // The first run takes 5 of 7 and leaves 2; the second also asks for 5, so it is refused and
    // the 2 stay.
    EXPECT_EQ(first.responseCode, 200);
    EXPECT_EQ(backend->Player(address)->RemainEnergy, 2);
    const auto second = Post("/play-game", Report(PlayGameReport(5)), "application/json", token);
    EXPECT_EQ(second.responseCode, 403);
    EXPECT_EQ(backend->Player(address)->RemainEnergy, 2);
}

TEST_F(DevBackendTest, RefusesMalformedOrForeignReports) {
    SignIn();
    const std::string token = engine::PlayerPrefs::GetString("JWTToken");
    // A well-formed report that decrypts properly, so that only its wallet can be the reason for
    // the refusal.
    const std::string otherWallet = nlohmann::json{{"walletAddress", "someone-else"}, {"energyConsumption", 1}}.dump();
    // The backend checks the token, then the content type, the body, the decryption and the
    // wallet. Each request here is valid up to the check it is meant to fail, so each status
    // points to one check.
    EXPECT_EQ(Post("/health-check", Report(GameOverReport("HealthCheck", 20)), "text/plain", token).responseCode, 415);
    EXPECT_EQ(Post("/health-check", "{\"encryptedData\":\"not base64!\"}", "application/json", token).responseCode, 400);
    EXPECT_EQ(Post("/health-check", Report(otherWallet), "application/json", token).responseCode, 403);
    EXPECT_EQ(Post("/save-score", Report(GameOverReport("Quit", 0)), "application/json", "").responseCode, 401);
    EXPECT_EQ(Post("/save-score", Report(GameOverReport("Quit", 0)), "application/json", "x" + token).responseCode, 401);
    // The path matches no route, so the 404 comes from the HTTP library and not from a handler.
    EXPECT_EQ(Post("/unknown", "{}", "application/json", token).responseCode, 404);
    // Reports are logged only after every check has passed, so none of the refusals leaves an
    // entry.
    EXPECT_TRUE(backend->Reports().empty());
}

TEST(DevBackendHostTest, ListensOnLoopbackAddressesOnly) {
    devbackend::Options o;
    // Without a key, the ::1 server below would stop at the payload-key check and never try its
    // address.
    o.payloadKey = "k";
    o.host = "0.0.0.0";
    devbackend::DevBackend anywhere(o);
    std::string error;
    EXPECT_FALSE(anywhere.Start(&error));
    EXPECT_NE(error.find("not a loopback address"), std::string::npos);
    o.host = "::1";
    devbackend::DevBackend v6(o);
    // A machine without IPv6 may refuse the address itself; never the rule.
    if (!v6.Start(&error)) EXPECT_EQ(error.find("not a loopback address"), std::string::npos);
    else EXPECT_EQ(v6.BaseUrl().rfind("http://[::1]:", 0), 0u);
}

}  // namespace
