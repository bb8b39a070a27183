#pragma once
// Modal dialogs drawn over the game, as a phone shows them: one button or two. The answer's
// callback runs on a later frame, never inside the tap that answered. A dialog belongs to the
// object that opened it: once that object is gone (destroyed, or its scene left) the dialog is
// closed and an answer still waiting is dropped.
#include <functional>
#include <string>

#include "platform/scene/Owner.h"

namespace eng {

class Dialogs {
public:
    enum class Answer { Yes, No, Close };

    void setLabels(std::string yes, std::string no, std::string close) {
        yes_ = std::move(yes);
        no_ = std::move(no);
        close_ = std::move(close);
    }
    void showTwoButton(Owner owner, std::string title, std::string message, std::function<void(bool yes)> onAnswer);
    void showOneButton(Owner owner, std::string title, std::string message, std::function<void()> onClose);

    bool isOpen() const { return open_ && !owner_.gone(); }
    bool twoButtons() const { return two_; }
    const std::string& title() const { return title_; }
    const std::string& message() const { return message_; }
    std::string text() const { return title_.empty() ? message_ : title_ + "\n" + message_; }
    const std::string& yesLabel() const { return yes_; }
    const std::string& noLabel() const { return no_; }
    const std::string& closeLabel() const { return close_; }

    // Where the box and its buttons are, in canvas units (origin at the centre, y up), given
    // the canvas size. The renderer draws them there and the window's taps answer there.
    struct Rect {
        float x, y, w, h;  // centre and size
        bool contains(float px, float py) const {
            return px >= x - w / 2 && px <= x + w / 2 && py >= y - h / 2 && py <= y + h / 2;
        }
    };
    struct Layout {
        Rect box, yes, no, close;
    };
    Layout layout(float canvasW, float canvasH) const;
    // Answers the dialog when the canvas point is on one of its buttons.
    bool tap(float canvasX, float canvasY, float canvasW, float canvasH);

    // Closes the dialog; false when none is open or the answer does not fit it
    // (yes/no on a one-button dialog answer it as closed).
    bool answer(Answer a);
    // Runs a pending callback (once per frame, from the main loop).
    void runPending();

private:
    bool open_ = false;
    Owner owner_ = Owner::engine();
    Owner pendingOwner_ = Owner::engine();
    bool two_ = false;
    std::string title_, message_;
    std::string yes_ = "Yes", no_ = "No", close_ = "Close";
    std::function<void(bool)> onAnswer_;
    std::function<void()> onClose_;
    std::function<void()> pending_;
};

}  // namespace eng
