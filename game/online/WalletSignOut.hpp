#pragma once
// Signing the connected wallet out, as the backend client does when the backend refuses
// the access token. The wallet SDK's component in the scene implements it; API finds it
// among the loaded scenes' components.
namespace Nocthar {

class WalletSignOut {
public:
    virtual ~WalletSignOut() = default;
    virtual void Logout() = 0;
};

}  // namespace Nocthar
