#pragma once
// The phone's own dialogs as the game uses them: the labels are set before every dialog, since
// another part of the game may have changed them, and the message is chosen by the display
// language at the moment of showing. An answer reaches the game on a later frame; a callback
// is dropped, unrun, once its owner is gone.
#include <functional>
#include <string>

#include "platform/scene/Owner.h"

namespace game {

class NativeDialog {
public:
    static bool Japanese();
    // One button, "Close".
    static void ShowOne(eng::Owner owner, const std::string& english, const std::string& japanese,
                        std::function<void()> onClose);
    // "Yes" and "No"; true when "Yes" was chosen.
    static void ShowTwo(eng::Owner owner, const std::string& english, const std::string& japanese,
                        std::function<void(bool)> onAnswer);
    // Opens an outside page; when it cannot be opened, a one-button dialog says so, since
    // otherwise a tap on the link would change nothing on screen.
    static void OpenPage(eng::Owner owner, const std::string& url);
};

}  // namespace game
