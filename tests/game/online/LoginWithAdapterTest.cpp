// The wallet sign-in against the local backend: the fixed message and its signature,
// the preferences written, the short address and the buttons, the refresh and what the
// display shows when it fails, the keypair files and signatures that are refused with
// nothing written, and the logout that keeps the coins and the device.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/core/JsonRecord.hpp"
#include "engine/crypto/Hex.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/TextLabel.hpp"
#include "engine/wallet/TestKeypair.hpp"
#include "engine/wallet/Wallet.hpp"
#include "game/online/ApiFixture.hpp"
#include "game/online/LoginWithAdapter.hpp"
#include "game/online/PlayerBoostingData.hpp"
#include "game/online/SecureDataManager.hpp"
#include "game/online/WalletAddressDisplay.hpp"
#include "game/online/WalletConnector.hpp"
#include "game/online/WalletDisplay.hpp"

using engine::LogLevel;
using engine::PlayerPrefs;
using Nocthar::API;
using Nocthar::LoginWithAdapter;
using Nocthar::WalletAddressDisplay;
using Nocthar::WalletConnector;
using namespace online_test;

namespace {

// The preferences that a logout must remove. Coins and DeviceID are left out on purpose, since the
// tests require them to survive it.
const char* const ONLINE_KEYS[] = {"WalletAddress", "signature",    "JWTToken",    "Version",
                                   "SessionId",     "EnergyRemain", "BoostingData"};

// For messages whose tail varies, such as a path in the temporary directory. Other lines may stand
// before or after the match.
bool HasPrefix(const engine::LogCapture& log, LogLevel level, const std::string& prefix) {
    for (const auto& e : log.Entries())
        if (e.level == level && e.text.rfind(prefix, 0) == 0) return true;
    return false;
}

// Writes the key in the keypair file's form, a JSON array of decimal byte values: two bytes of
// 0x2a become [42,42].
std::string KeypairJson(const std::string& secretKey) {
    std::string s = "[";
    // The cast to unsigned char keeps bytes from 0x80 up positive; where char is signed, 0xff
    // would otherwise be written as -1, outside the range 0-255 that the file allows.
    for (size_t i = 0; i < secretKey.size(); ++i)
        s += (i ? "," : "") + std::to_string(static_cast<unsigned char>(secretKey[i]));
    return s + "]";
}

// The menu's sign-in object: the component with its label and buttons, and the
// wallet's component beside it. The display starts as a guest's.
struct SignInObject {
    LoginWithAdapter* login;
    WalletConnector* connector;
    engine::TextLabel* label;
    engine::Button* connect;
    engine::Button* disconnect;
};

// Puts the fixture's wallet into a keypair file and names that file in the environment, so a login
// uses the same key as the fixture and its address and signature are the values to expect.
class WalletSignInTest : public ApiFixture {
protected:
    // The base must run first, because it derives the wallet whose secret key is written here.
    void SetUp() override {
        ApiFixture::SetUp();
        keypairJson = KeypairJson(wallet.secretKey);
        dir.Write("id.json", keypairJson);
    }

    // The key is searched for in each text form it could take: JSON, hex and Base58, and its first
    // 32 bytes, the seed, as hex. "42,42,42,42" catches even a piece of the JSON array, since the
    // fixture's seed is 32 bytes of 0x2a, which is 42.
    void TearDown() override {
        // No form of either wallet's secret, and neither signature, in any log line.
        const std::vector<std::string> secrets = {
            keypairJson, engine::Hex::Encode(wallet.secretKey), engine::Hex::Encode(wallet.secretKey.substr(0, 32)),
            engine::Base58::Encode(wallet.secretKey), "42,42,42,42", wallet_test::KEYPAIR_JSON,
            wallet_test::SEED_HEX, wallet_test::SIGNATURE_BASE58};
        for (const auto& entry : log.Entries())
            for (const std::string& secret : secrets)
                EXPECT_EQ(entry.text.find(secret), std::string::npos) << "secret in the log: " << entry.text;
        // The base adds its own search for the access tokens and the fixture's signature, then
        // stops the backend.
        ApiFixture::TearDown();
    }

    static SignInObject MakeSignIn() {
        SignInObject o{};
        engine::GameObject* go = engine::GameObject::Create("WalletSignIn");
        // Label and buttons each get an object of their own, so one can be hidden or destroyed
        // without touching the sign-in or the other parts.
        o.label = engine::GameObject::Create("WalletAddress")->AddComponent<engine::TextLabel>();
        o.connect = engine::GameObject::Create("Connect")->AddComponent<engine::Button>();
        o.disconnect = engine::GameObject::Create("Disconnect")->AddComponent<engine::Button>();
        o.label->SetText("Guest");
        o.disconnect->GetGameObject()->SetActive(false);
        o.login = go->AddComponent<LoginWithAdapter>();
        o.login->walletAddressText = o.label;
        o.login->connectButton = o.connect;
        o.login->disconnectButton = o.disconnect;
        // On the same object as the sign-in, so destroying that object takes both away together.
        o.connector = go->AddComponent<WalletConnector>();
        return o;
    }

    // Fits both ways a sign-in can fail: before anything was drawn, or after the signed-in look
    // was drawn and taken back.
    static void ExpectGuestLook(const SignInObject& o) {
        EXPECT_EQ(o.label->Text(), "Guest");
        EXPECT_TRUE(o.connect->GetGameObject()->ActiveSelf());
        EXPECT_FALSE(o.disconnect->GetGameObject()->ActiveSelf());
    }

    std::string keypairJson;
    // dir is a member of the base class and so exists before this initializer reads it. The
    // variable holds a path, which lets a test swap or remove the file behind it at any moment.
    testing_support::ScopedEnv keypairPath{"NOCTHAR_WALLET_KEYPAIR_PATH", (dir / "id.json").c_str()};
};

TEST(SignInMessageTest, TheMessageIsTheFixedWordingWithTheAddressTwice) {
    namespace w = wallet_test;
    EXPECT_EQ(LoginWithAdapter::SignInMessage(w::DOMAIN, w::ADDRESS), w::SIGN_IN_MESSAGE);
    // The length fixes the spaces and line breaks too: 17 characters of domain, 48 and 26 of
    // wording, and the address twice at 44 make 179.
    EXPECT_EQ(w::SIGN_IN_MESSAGE.size(), 179u);
    // The same wallet always signs the same bytes.
    EXPECT_EQ(LoginWithAdapter::SignInMessage(w::DOMAIN, w::ADDRESS), LoginWithAdapter::SignInMessage(w::DOMAIN, w::ADDRESS));
}

TEST(WalletAddressDisplayTest, TheShortAddressKeepsThreeCharactersAtEachEnd) {
    // Seven characters is the shortest address that is cut: three at each end make six, so ABCDEFG
    // loses just its D.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ABCDEFGHIJKL", "ABC...JKL"},
        {"ABCDEFGHIJ", "ABC...HIJ"},
        {wallet_test::ADDRESS, "9C6...tpj"},
        {"ABCDEFG", "ABC...EFG"},
        // Shorter than 7: shown whole, never cut out of range.
        {"ABCDEF", "ABCDEF"},
        {"AB", "AB"},
        {"", ""},
    };
    for (const auto& [address, shown] : cases) EXPECT_EQ(WalletAddressDisplay::ShortAddress(address), shown) << address;
}

// A display with parts unset is drawn as far as it has them.
class PartialDisplay : public Nocthar::WalletDisplay {
public:
    engine::TextLabel* label = nullptr;
    engine::Button* disconnect = nullptr;
    engine::TextLabel* WalletAddressText() const override { return label; }
    // Missing in every step of the test below, so both looks must cope without a connect button
    // throughout.
    engine::Button* ConnectButton() const override { return nullptr; }
    engine::Button* DisconnectButton() const override { return disconnect; }
};

TEST_F(WalletSignInTest, EachLookDrawsWhatTheDisplayHas) {
    PartialDisplay display;
    // With no part set there is nothing to compare; these two calls pass by returning without
    // touching a null pointer.
    WalletAddressDisplay::ShowSignedIn(display, address);
    WalletAddressDisplay::ShowGuest(display);
    // Parts are added one at a time, so the button is drawn while the label is still missing.
    display.disconnect = engine::GameObject::Create("Disconnect")->AddComponent<engine::Button>();
    WalletAddressDisplay::ShowSignedIn(display, address);
    EXPECT_TRUE(display.disconnect->GetGameObject()->ActiveSelf());
    display.label = engine::GameObject::Create("Address")->AddComponent<engine::TextLabel>();
    WalletAddressDisplay::ShowGuest(display);
    EXPECT_EQ(display.label->Text(), "Guest");
    EXPECT_FALSE(display.disconnect->GetGameObject()->ActiveSelf());
}

TEST_F(WalletSignInTest, TheSignInMessageTakesTheDomainOfTheSetting) {
    EXPECT_EQ(LoginWithAdapter::SignInMessage(wallet_test::ADDRESS), wallet_test::SIGN_IN_MESSAGE);
    // The environment wins over the signInDomain in the fixture's defaults file, and the next call
    // sees it without a restart.
    testing_support::ScopedEnv other("NOCTHAR_SIGN_IN_DOMAIN", "games.example");
    EXPECT_EQ(LoginWithAdapter::SignInMessage("Xy"), "games.example wants you to sign in with your Solana account: Xy"
                                                     "\n\nYou are proving you own Xy");
}

TEST_F(WalletSignInTest, TheSignInHasAnApiOnItsObject) {
    SignInObject o = MakeSignIn();
    // MakeSignIn adds no API, so the sign-in must have supplied one itself, and before the first
    // frame. It is also the one that the static Instance returns.
    ASSERT_NE(o.login->apiInstance, nullptr);
    EXPECT_EQ(o.login->apiInstance, o.login->GetComponent<API>());
    EXPECT_EQ(API::Instance(), o.login->apiInstance);
}

TEST_F(WalletSignInTest, ASignInSignsTheMessageAndTheRefreshStoresTheSessionThenLogoutKeepsCoinsAndDevice) {
    // Set before the login, as the value that neither the sign-in nor the logout may touch.
    PlayerPrefs::SetInt("Coins", 321);
    PlayerPrefs::Save();
    SignInObject o = MakeSignIn();
    Frame();  // the API starts and the device gets its id
    const std::string deviceId = PlayerPrefs::GetString("DeviceID");
    ASSERT_FALSE(deviceId.empty());

    // True means that the wallet connected. The signing and the refresh follow in routines, which
    // Settle runs to their end.
    ASSERT_TRUE(o.connector->Login());
    Settle();

    // What went to the backend: the address and the Base58 signature of the message.
    const auto requests = backend->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/api/player-boosting-data");
    // Compared as text, so the order of the members and the lack of spaces count as well.
    EXPECT_EQ(requests[0].body, "{\"walletAddress\":\"" + address + "\",\"signature\":\"" + signature + "\"}");
    // What the sign-in and the refresh left.
    EXPECT_EQ(PlayerPrefs::GetString("WalletAddress"), address);
    EXPECT_EQ(PlayerPrefs::GetString("signature"), signature);
    ASSERT_EQ(backend->IssuedTokens().size(), 1u);
    EXPECT_EQ(PlayerPrefs::GetString("JWTToken"), backend->IssuedTokens()[0]);
    EXPECT_EQ(PlayerPrefs::GetString("Version"), BACKEND_VERSION);
    EXPECT_EQ(PlayerPrefs::GetInt("EnergyRemain"), 100);
    // The record is stored sealed, so it is read back through SecureDataManager; the ASSERT below
    // stops the test before an empty result is dereferenced.
    const auto record = engine::JsonRecord::FromJson<Nocthar::PlayerBoostingData>(
        Nocthar::SecureDataManager::Instance()->LoadSecureData("BoostingData"));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->WalletAddress, address);
    EXPECT_EQ(record->TotalEnergy, 100);
    EXPECT_EQ(o.label->Text(), address.substr(0, 3) + "..." + address.substr(address.size() - 3));
    EXPECT_FALSE(o.connect->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(o.disconnect->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Connected wallet: " + address));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Message signed successfully. Message: " +
                                                 LoginWithAdapter::SignInMessage(DOMAIN, address)));

    // Logout: the wallet and the online services' keys go, the coins and the device stay.
    o.connector->Logout();
    EXPECT_FALSE(engine::Wallet::IsConnected());
    for (const char* key : ONLINE_KEYS) EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 321);
    EXPECT_EQ(PlayerPrefs::GetString("DeviceID"), deviceId);
    // Starts again from the files, so the same checks now show what the logout left on disk and
    // not just in memory.
    Restart(SETTINGS_TIMEOUT);
    for (const char* key : ONLINE_KEYS) EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 321);
    EXPECT_EQ(PlayerPrefs::GetString("DeviceID"), deviceId);
}

TEST_F(WalletSignInTest, TheSignatureIsTheOneAnIndependentToolMakesForTheSameKeypair) {
    // Replaces the file from SetUp before the login, so the fixture's address and signature do not
    // apply in this test.
    dir.Write("id.json", wallet_test::KEYPAIR_JSON);
    SignInObject o = MakeSignIn();
    ASSERT_TRUE(o.connector->Login());
    Settle();
    // The fixture's expected signature is made with engine::Ed25519; this fixed value does not
    // depend on that code.
    EXPECT_EQ(PlayerPrefs::GetString("signature"), wallet_test::SIGNATURE_BASE58);
    // The backend checked it against the address and signed the wallet in.
    EXPECT_EQ(PlayerPrefs::GetString("WalletAddress"), wallet_test::ADDRESS);
    EXPECT_EQ(o.label->Text(), "9C6...tpj");
}

TEST_F(WalletSignInTest, AFailedRefreshAfterAGoodSignatureShowsTheGuestItLeft) {
    struct Case {
        const char* name;
        devbackend::Faults faults;
    };
    // Each case starts from default faults and sets a single field, so a failure points to one
    // cause.
    std::vector<Case> cases(4);
    cases[0] = {"status 500", {}};
    cases[0].faults.status = 500;
    cases[1] = {"a body that is not JSON", {}};
    cases[1].faults.garbageBody = true;
    cases[2] = {"a record under another key", {}};
    cases[2].faults.wrongKeyRecord = true;
    cases[3] = {"a dropped connection", {}};
    cases[3].faults.dropConnection = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case begins as a new process with a sign-in object of its own, while the
        // preferences file carries over.
        Restart(SETTINGS_TIMEOUT);
        backend->SetFaults(c.faults);
        SignInObject o = MakeSignIn();
        ASSERT_TRUE(o.connector->Login());
        Settle();
        EXPECT_TRUE(log.Contains(LogLevel::Info, "Connected wallet: " + address));
        // The sign-in had stored the real address; the failed refresh replaced it with "guest",
        // and the display must follow what is stored, not what it drew earlier.
        EXPECT_EQ(PlayerPrefs::GetString("WalletAddress"), "guest");
        ExpectGuestLook(o);
    }
}

TEST_F(WalletSignInTest, ARefusedKeypairFileIsTheLoginErrorWithNothingWritten) {
    std::string otherHalf = wallet.secretKey;
    // Byte 63 is the last of the public half, bytes 32 to 63. Flipping one bit there leaves the
    // seed intact but no longer matching its public key.
    otherHalf[63] = static_cast<char>(otherHalf[63] ^ 1);
    struct Case {
        const char* name;
        std::string file;  // "" for no file
        std::string error;
    };
    const std::vector<Case> cases = {
        {"no file", "", "Error during login: no keypair file at " + dir / "id.json"},
        {"wrong size", "[1,2,3]", "Error during login: the keypair file holds 3 bytes, not 64"},
        {"not an array of bytes", "\"" + engine::Base58::Encode(wallet.secretKey) + "\"",
         "Error during login: the keypair file is not a JSON array of numbers 0-255"},
        {"a public half of another wallet", KeypairJson(otherHalf),
         "Error during login: the keypair file's public key does not match its secret key"},
    };
    SignInObject o = MakeSignIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing first gives the "no file" case its missing file. When there is nothing to
        // remove, the call returns false and does not throw.
        std::filesystem::remove(dir / "id.json");
        if (!c.file.empty()) dir.Write("id.json", c.file);
        log.Clear();
        // The file is checked inside Login itself, so the refusal is known at once, before any
        // frame runs.
        EXPECT_FALSE(o.connector->Login());
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
        // There is no event to wait for when nothing should happen; a few frames give a wrongly
        // announced login the time to show up.
        Frames(4);
        EXPECT_FALSE(engine::Wallet::IsConnected());
        EXPECT_FALSE(PlayerPrefs::HasKey("WalletAddress"));
        EXPECT_FALSE(PlayerPrefs::HasKey("signature"));
        EXPECT_FALSE(HasPrefix(log, LogLevel::Info, "Connected wallet: "));
        ExpectGuestLook(o);
    }
    // Counted over all the cases: a refused keypair sends nothing to the backend.
    EXPECT_TRUE(backend->Requests().empty());
}

TEST_F(WalletSignInTest, AWalletThatDoesNotSignIsTheLoginErrorWithNothingWritten) {
    SignInObject o = MakeSignIn();
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas cannot capture and get the directory as an
        // argument.
        void (*change)(const testing_support::TempDir&);
        std::string error;
    };
    const std::vector<Case> cases = {
        {"the file changed hands", [](const testing_support::TempDir& d) { d.Write("id.json", wallet_test::KEYPAIR_JSON); },
         "Error during login: the keypair file no longer holds the connected wallet"},
        {"the file went", [](const testing_support::TempDir& d) { std::filesystem::remove(d / "id.json"); },
         "Error during login: no keypair file at "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before has replaced or removed the file, so the good one is put back for the
        // login.
        dir.Write("id.json", keypairJson);
        ASSERT_TRUE(o.connector->Login());
        Frame();  // the login is announced and the message goes to the wallet
        EXPECT_TRUE(log.Contains(LogLevel::Info, "Connected wallet: " + address));
        // The change falls between connecting and signing. The wallet reads the file again to
        // sign, and so notices that the key is another one or gone.
        c.change(dir);
        Settle();
        EXPECT_TRUE(HasPrefix(log, LogLevel::Error, c.error));
        EXPECT_FALSE(HasPrefix(log, LogLevel::Info, "Message signed successfully"));
        // Both preferences wait for a good signature, so a login that fails here leaves neither of
        // them behind.
        EXPECT_FALSE(PlayerPrefs::HasKey("WalletAddress"));
        EXPECT_FALSE(PlayerPrefs::HasKey("signature"));
        ExpectGuestLook(o);
    }
    EXPECT_TRUE(backend->Requests().empty());
}

TEST_F(WalletSignInTest, ADisabledSignInHearsNoLoginAndAnEnabledOneSignsEachLoginApart) {
    SignInObject o = MakeSignIn();
    o.login->SetEnabled(false);
    ASSERT_TRUE(o.connector->Login());
    // The wallet does connect here; what must stay away is the sign-in's reaction to it.
    Frames(4);
    EXPECT_FALSE(HasPrefix(log, LogLevel::Info, "Connected wallet: "));
    EXPECT_FALSE(PlayerPrefs::HasKey("WalletAddress"));

    // Two logins a frame apart: two sign-ins, each to its end.
    o.login->SetEnabled(true);
    ASSERT_TRUE(o.connector->Login());
    Frame();
    // The first sign-in is still under way. Each login has its own routine, so the second neither
    // replaces nor cancels it.
    ASSERT_TRUE(o.connector->Login());
    Settle();
    // Two and not three: enabling the component does not make up for the login it missed while
    // disabled.
    EXPECT_EQ(log.Count("Connected wallet: " + address), 2);
    EXPECT_EQ(backend->Requests().size(), 2u);
    EXPECT_EQ(backend->IssuedTokens().size(), 2u);
    EXPECT_EQ(PlayerPrefs::GetString("WalletAddress"), address);
}

TEST_F(WalletSignInTest, AnAddressOfTenCharactersIsStoredButNeitherShownNorSent) {
    SignInObject o = MakeSignIn();
    // Starts the routine directly, past the wallet and the signing, so address and signature can
    // be made-up texts of the length wanted.
    o.login->StartRoutine(o.login->GetPlayerBoostingData("ABCDEFGHIJ", "sig-of-ten"));
    Settle();
    EXPECT_EQ(PlayerPrefs::GetString("WalletAddress"), "ABCDEFGHIJ");
    EXPECT_EQ(PlayerPrefs::GetString("signature"), "sig-of-ten");
    ExpectGuestLook(o);
    EXPECT_TRUE(backend->Requests().empty());

    // One more character: shown, then sent; the backend refuses the signature, and the
    // display ends on the guest the refresh left.
    o.login->StartRoutine(o.login->GetPlayerBoostingData("ABCDEFGHIJK", "sig-of-eleven"));
    // Read without a frame in between: the routine runs up to its first wait as soon as it is
    // started.
    EXPECT_EQ(o.label->Text(), "ABC...IJK");
    EXPECT_TRUE(o.disconnect->GetGameObject()->ActiveSelf());
    Settle();
    // The count covers the whole test, so it also confirms that the address of ten characters was
    // not sent.
    EXPECT_EQ(backend->Requests().size(), 1u);
    EXPECT_EQ(PlayerPrefs::GetString("WalletAddress"), "guest");
    ExpectGuestLook(o);
}

TEST_F(WalletSignInTest, ARefusedAccessTokenLogsTheConnectedWalletOut) {
    PlayerPrefs::SetInt("Coins", 55);
    SignInObject o = MakeSignIn();
    ASSERT_TRUE(o.connector->Login());
    Settle();
    ASSERT_EQ(PlayerPrefs::GetString("WalletAddress"), address);
    ASSERT_TRUE(engine::Wallet::IsConnected());

    // The client still holds its stored token, so it learns of the refusal from the answer to the
    // next report.
    backend->RevokeTokens();
    API::GameOver(Encrypt(GameOverReport("Victory", 600)));
    Settle();
    // The refusal reaches past the preferences: the wallet itself is disconnected, with the same
    // keys removed as by a logout from the menu.
    EXPECT_FALSE(engine::Wallet::IsConnected());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Wallet logged out after the access token was refused"));
    for (const char* key : ONLINE_KEYS) EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 55);
}

TEST_F(WalletSignInTest, LeavingTheSceneDuringTheRefreshEndsTheSignIn) {
    backend->SetFaults(devbackend::Faults{"", 0, false, false, 2.0, false});
    SignInObject o = MakeSignIn();
    ASSERT_TRUE(o.connector->Login());
    // The label changes when the signed-in look is drawn, which places the destruction after the
    // signing and before the refresh has ended.
    ASSERT_TRUE(testing_support::PumpUntil([&] { return o.label->Text() != "Guest"; }));
    // Label and buttons live on other objects, so they can still be read after this.
    engine::Destroy(o.login->GetGameObject());
    // Settle waits until no routine is live, so it would time out if one outlived the destroyed
    // object.
    Settle();
    // The preferences of the sign-in stay; nothing draws on the display afterwards.
    EXPECT_EQ(PlayerPrefs::GetString("WalletAddress"), address);
    EXPECT_EQ(o.label->Text(), address.substr(0, 3) + "..." + address.substr(address.size() - 3));
}

TEST_F(WalletSignInTest, APartOfTheDisplayDestroyedDuringTheRefreshIsSkipped) {
    backend->SetFaults(devbackend::Faults{"", 500, false, false, 0.5, false});
    SignInObject o = MakeSignIn();
    ASSERT_TRUE(o.connector->Login());
    // The disconnect button shows that the signed-in look is drawn and the refresh is still to be
    // answered.
    ASSERT_TRUE(testing_support::PumpUntil([&] { return o.disconnect->GetGameObject()->ActiveSelf(); }));
    engine::Destroy(o.label->GetGameObject());
    Settle();
    // The refresh failed: the buttons that are left show the guest.
    EXPECT_EQ(PlayerPrefs::GetString("WalletAddress"), "guest");
    // The buttons are checked one by one because ExpectGuestLook would read the destroyed label.
    EXPECT_TRUE(o.connect->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(o.disconnect->GetGameObject()->ActiveSelf());
}

}  // namespace
