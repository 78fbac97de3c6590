#pragma once
// The menu's wallet display as the backend client's sign-out reaction resets it: the
// address label and the connect and disconnect buttons, each possibly unset. The main
// menu implements it; API finds it among the loaded scenes' components.
namespace engine {
class Button;
class TextLabel;
}  // namespace engine

namespace Nocthar {

class WalletDisplay {
public:
    virtual ~WalletDisplay() = default;
    virtual engine::TextLabel* WalletAddressText() const = 0;
    virtual engine::Button* ConnectButton() const = 0;
    virtual engine::Button* DisconnectButton() const = 0;
};

}  // namespace Nocthar
