#pragma once
// The pop-up in which the player picks one ability of a level-up offer. It stops game
// time while open and queues offers that arrive while it is busy.
//
// Only what the character's level-up needs is declared so far: the offer itself comes
// with the abilities, which give Open(bool) its body; until then no scene holds a
// dialog.
#include "game/foundations/ui/DialogBox.hpp"

namespace Nocthar {

class AbilitySelectionDialog : public DialogBox {
public:
    using DialogBox::Open;
    // Shows a new level-up offer. With nothing to offer and failsafe set it leaves the
    // failsafe chest one unit above the player and closes at once.
    virtual void Open(bool failsafe) = 0;
    // True from Open until the last queued offer is closed.
    bool MenuOpen() const { return menuOpen; }

protected:
    bool menuOpen = false;
};

}  // namespace Nocthar
