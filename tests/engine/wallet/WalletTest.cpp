// The wallet on this desktop: the adapter connects the keypair file that the setting
// names, the login is announced at the next frame, signatures are answered on a later
// frame on the main thread, and every way the file or the connection can fail.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/crypto/Base58.hpp"
#include "engine/crypto/Hex.hpp"
#include "engine/storage/Config.hpp"
#include "engine/wallet/TestKeypair.hpp"
#include "engine/wallet/Wallet.hpp"
#include "engine/wallet/WalletSignRequest.hpp"
#include "support/EngineTest.hpp"
#include "support/TempDir.hpp"

using engine::Wallet;
using engine::WalletSignRequest;
using namespace wallet_test;

namespace {

// A second wallet's file (seed of 32 times 7, public half from the same Python
// package), for a file that changes hands.
std::string OtherKeypairJson() {
    // The public half matches the seed, so this file passes the checks of size and key. What gets
    // refused later is the change of wallet and not a damaged file.
    return "[7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,"
           "234,74,108,99,226,156,82,10,190,245,80,123,19,46,197,249,149,71,118,174,190,190,123,146,"
           "66,30,234,105,20,70,210,44]";
}

// Gives each test its own folder with a valid keypair file and points the settings and environment
// there. A test then changes the file, the environment or the connection and calls Frame to let
// announcements and signatures through.
class WalletTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir.Write("defaults.json", "{\"walletKeypairPath\": \"\"}");
        // Both settings files are looked for in the test's folder, which keeps the user's own
        // settings out of the result.
        engine::Config::SetDefaultsPath(dir / "defaults.json");
        engine::Config::SetUserPath(dir / "user.json");
        dir.Write("id.json", KEYPAIR_JSON);
        // One address is added per login event, so the size of the list counts the events.
        Wallet::OnLogin.Add([this](const engine::WalletAccount& a) { announced.push_back(a.PublicKeyBase58()); });
    }

    // Tests that do not need the reason leave error null.
    bool Connect(std::string* error = nullptr) { return Wallet::LoginWithWalletAdapter(error); }

    // This must stay the first member: the two environment settings below use its path when they
    // are constructed, which happens before SetUp runs. Being destroyed last, the folder also
    // outlives them.
    testing_support::TempDir dir;
    testing_support::ScopedEnv config{"XDG_CONFIG_HOME", dir.Path().c_str()};
    testing_support::ScopedEnv path{"NOCTHAR_WALLET_KEYPAIR_PATH", (dir / "id.json").c_str()};
    std::vector<std::string> announced;
};

TEST_F(WalletTest, TheAdapterConnectsTheKeypairFileAndAnnouncesTheAccountAtTheNextFrame) {
    std::string error;
    ASSERT_TRUE(Connect(&error)) << error;
    ASSERT_TRUE(Wallet::IsConnected());
    EXPECT_EQ(engine::Hex::Encode(Wallet::Account()->PublicKey()), PUBLIC_KEY_HEX);
    EXPECT_EQ(Wallet::Account()->PublicKeyBase58(), ADDRESS);
    // The wallet counts as connected at once, but listeners hear of it only when the next frame
    // runs.
    EXPECT_TRUE(announced.empty());
    Frame();
    EXPECT_EQ(announced, std::vector<std::string>{ADDRESS});
    Frame();
    // A second frame must not repeat the announcement.
    EXPECT_EQ(announced.size(), 1u);

    // Each login is announced; a logout before the next frame drops the announcement.
    ASSERT_TRUE(Connect());
    // Login and logout fall between the same two frames, so the pending announcement has no
    // connected wallet left and the count stays at 1.
    Wallet::Logout();
    Frame();
    EXPECT_EQ(announced.size(), 1u);
    EXPECT_FALSE(Wallet::IsConnected());
    EXPECT_FALSE(Wallet::Account());
}

TEST_F(WalletTest, TheSettingsFolderHoldsTheKeypairWhenNoPathIsSet) {
    // Replaces the fixture's path setting for this test by removing the variable, so the wallet
    // falls back to its place under XDG_CONFIG_HOME.
    testing_support::ScopedEnv unset("NOCTHAR_WALLET_KEYPAIR_PATH", nullptr);
    EXPECT_EQ(*Wallet::KeypairPath(), dir / "nocthar/wallet-keypair.json");
    std::string error;
    // The first try fails because the file does not exist yet. The try after writing it succeeds,
    // so a failure is not remembered.
    EXPECT_FALSE(Connect(&error));
    EXPECT_EQ(error, "no keypair file at " + dir / "nocthar/wallet-keypair.json");
    dir.Write("nocthar/wallet-keypair.json", KEYPAIR_JSON);
    ASSERT_TRUE(Connect(&error)) << error;
    EXPECT_EQ(Wallet::Account()->PublicKeyBase58(), ADDRESS);
}

TEST_F(WalletTest, ARefusedLoginConnectsNothingAndLeavesAConnectedWalletAsItWas) {
    struct Case {
        const char* name;
        const char* pathSetting;  // nullptr: the test's file
        std::string file;
        std::string error;
    };
    // The relative path gets a reason of its own instead of being reported as a missing file.
    const std::vector<Case> cases = {
        {"no file", "/nonexistent/nocthar/id.json", "", "no keypair file at /nonexistent/nocthar/id.json"},
        {"a relative path", "id.json", "", "the setting walletKeypairPath must be an absolute path"},
        {"wrong size", nullptr, "[1,2,3]", "the keypair file holds 3 bytes, not 64"},
        {"not bytes", nullptr, "{}", "the keypair file is not a JSON array of numbers 0-255"},
    };
    // Each case runs twice, once with nothing connected and once with a wallet connected, to show
    // that a refusal changes neither state.
    for (bool connectedBefore : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (connectedBefore ? ", connected before" : ""));
            // Undoes the previous round: the connection is dropped and a damaged file is replaced
            // by the valid one.
            Wallet::Logout();
            dir.Write("id.json", KEYPAIR_JSON);
            if (connectedBefore) {
                ASSERT_TRUE(Connect());
                // Delivers the announcement of the successful login, so that after the clear below
                // the list can only hold what the refused login adds.
                Frame();
            }
            announced.clear();
            testing_support::ScopedEnv setting("NOCTHAR_WALLET_KEYPAIR_PATH",
                                               c.pathSetting ? c.pathSetting : (dir / "id.json").c_str());
            // The file is damaged after the first connection, which needs it valid. Cases without
            // text leave it alone.
            if (!c.file.empty()) dir.Write("id.json", c.file);
            std::string error;
            EXPECT_FALSE(Connect(&error));
            EXPECT_EQ(error, c.error);
            Frame();
            EXPECT_TRUE(announced.empty());
            // With a wallet connected before, it must still be connected; otherwise there must be
            // none.
            EXPECT_EQ(Wallet::IsConnected(), connectedBefore);
        }
    }
}

TEST_F(WalletTest, ASignatureIsAnsweredAtTheNextFrameWithTheWalletsEd25519Signature) {
    ASSERT_TRUE(Connect());
    WalletSignRequest request(SIGN_IN_MESSAGE);
    request.Send();
    // Send queues the request while a wallet is connected; the answer comes with the next frame.
    EXPECT_FALSE(request.IsDone());
    Frame();
    ASSERT_TRUE(request.IsDone());
    ASSERT_TRUE(request.Succeeded()) << request.Error();
    // Ed25519 gives the same signature for the same key and message, so it can be compared byte by
    // byte with a fixed value.
    EXPECT_EQ(engine::Hex::Encode(request.Signature()), SIGNATURE_HEX);
    EXPECT_EQ(engine::Base58::Encode(request.Signature()), SIGNATURE_BASE58);
    EXPECT_TRUE(request.Error().empty());
    EXPECT_EQ(WalletSignRequest::PendingCount(), 0u);
}

// A routine waiting for the signature resumes on the main thread in the frame of the answer.
class Signer : public engine::Component {
public:
    std::string signature;
    std::string error;
    // -1 means the routine has not resumed yet.
    int64_t resumedAtFrame = -1;
    // The message is taken by value because a coroutine outlives the call that starts it; a
    // reference to a temporary would dangle once the routine is suspended.
    engine::Routine Sign(std::string message) {
        // The request lives in the coroutine's frame, so stopping the routine destroys it along
        // with the other locals.
        WalletSignRequest request(std::move(message));
        request.Send();
        co_await request.Wait();
        resumedAtFrame = engine::Time::FrameCount();
        signature = request.Signature();
        error = request.Error();
    }
};

TEST_F(WalletTest, ARoutineWaitsForTheSignatureWithoutHoldingUpFrames) {
    ASSERT_TRUE(Connect());
    auto* signer = engine::GameObject::Create("signer")->AddComponent<Signer>();
    const int64_t asked = engine::Time::FrameCount();
    signer->StartRoutine(signer->Sign(SIGN_IN_MESSAGE));
    // The routine has run up to its wait and returned control, so nothing is stored yet.
    EXPECT_EQ(signer->resumedAtFrame, -1);
    // Two frames are run although one is enough: a routine that resumed a frame late would then
    // show asked + 2.
    Frames(2);
    EXPECT_EQ(signer->resumedAtFrame, asked + 1);
    EXPECT_EQ(engine::Hex::Encode(signer->signature), SIGNATURE_HEX);

    // Stopped while it waits: the request is abandoned and nothing calls into it.
    signer->StartRoutine(signer->Sign("again"));
    signer->StopAllRoutines();
    // The request was sent before the stop, and its entry stays in the queue. The next frame
    // removes it, although the request object is already gone.
    EXPECT_EQ(WalletSignRequest::PendingCount(), 1u);
    Frame();
    EXPECT_EQ(WalletSignRequest::PendingCount(), 0u);
}

TEST_F(WalletTest, ASignatureIsRefusedWhenTheWalletOrItsFileIsGoneOrChanged) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas below cannot capture and get the folder as an
        // argument.
        void (*change)(const testing_support::TempDir&);
        std::string error;
    };
    // Each change happens between sending and answering. The cases that touch the file show that
    // it is read again for signing and not just at login.
    const std::vector<Case> cases = {
        {"logged out", [](const testing_support::TempDir&) { Wallet::Logout(); },
         "the wallet was logged out before it signed"},
        {"file removed", [](const testing_support::TempDir& d) { std::filesystem::remove(d / "id.json"); },
         "no keypair file at "},
        {"file damaged", [](const testing_support::TempDir& d) { d.Write("id.json", "[1,2]"); },
         "the keypair file holds 2 bytes, not 64"},
        {"another wallet's file", [](const testing_support::TempDir& d) { d.Write("id.json", OtherKeypairJson()); },
         "the keypair file no longer holds the connected wallet"},
        {"another wallet connected",
         [](const testing_support::TempDir& d) {
             d.Write("id.json", OtherKeypairJson());
             // ASSERT_TRUE needs a function returning void and leaves only this lambda on failure,
             // not the test around it.
             ASSERT_TRUE(Wallet::LoginWithWalletAdapter());
         },
         "another wallet was connected before it signed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores the first wallet and its file, whatever the previous case left behind.
        dir.Write("id.json", KEYPAIR_JSON);
        ASSERT_TRUE(Connect());
        WalletSignRequest request(SIGN_IN_MESSAGE);
        request.Send();
        c.change(dir);
        Frame();
        ASSERT_TRUE(request.IsDone());
        EXPECT_FALSE(request.Succeeded());
        // A refused request carries a reason and no partial signature.
        EXPECT_TRUE(request.Signature().empty());
        EXPECT_NE(request.Error().find(c.error), std::string::npos) << request.Error();
    }

    // With no wallet at all the request is refused at once.
    Wallet::Logout();
    WalletSignRequest unasked("hello");
    unasked.Send();
    // No Frame call comes before this check, unlike in the cases above.
    EXPECT_TRUE(unasked.IsDone());
    EXPECT_EQ(unasked.Error(), "no wallet is connected");
}

TEST_F(WalletTest, TheSameWalletConnectedAgainStillAnswersWhatWasAsked) {
    ASSERT_TRUE(Connect());
    WalletSignRequest request(SIGN_IN_MESSAGE);
    request.Send();
    // The second login does not cancel the pending request: what counts is that the connected
    // wallet has the same key, not that it is the same login.
    ASSERT_TRUE(Connect());
    Frame();
    EXPECT_TRUE(request.Succeeded()) << request.Error();
    // Two logins before one frame give two announcements; they are not merged.
    EXPECT_EQ(announced, (std::vector<std::string>{ADDRESS, ADDRESS}));
}

}  // namespace
