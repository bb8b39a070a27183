/*
 * Keeps one dialog at a time and separates answering it from running its callback. A show call
 * replaces whatever was there, answer moves the matching callback into a single pending slot, and
 * runPending calls it later if the owner still exists.
 */
#include "platform/device/Dialogs.h"

namespace eng {

void Dialogs::showTwoButton(Owner owner, std::string title, std::string message, std::function<void(bool)> onAnswer) {
    open_ = true;
    owner_ = std::move(owner);
    two_ = true;
    title_ = std::move(title);
    message_ = std::move(message);
    onAnswer_ = std::move(onAnswer);
    onClose_ = nullptr;
}

void Dialogs::showOneButton(Owner owner, std::string title, std::string message, std::function<void()> onClose) {
    open_ = true;
    owner_ = std::move(owner);
    two_ = false;
    title_ = std::move(title);
    message_ = std::move(message);
    onClose_ = std::move(onClose);
    onAnswer_ = nullptr;
}

bool Dialogs::answer(Answer a) {
    if (!isOpen()) return false;
    open_ = false;
    // The answer keeps its own copy of the owner, since a new dialog may replace owner_ before
    // runPending is called.
    pendingOwner_ = owner_;
    if (two_) {
        auto cb = std::move(onAnswer_);
        bool yes = a == Answer::Yes;
        if (cb) pending_ = [cb, yes] { cb(yes); };
    } else {
        auto cb = std::move(onClose_);
        if (cb) pending_ = cb;
    }
    return true;
}

Dialogs::Layout Dialogs::layout(float canvasW, float /*canvasH*/) const {
    Layout l;
    float w = canvasW * 0.8f;
    l.box = {0, 0, w, 200};
    float bw = w * 0.4f;
    // On a canvas 360 wide, w is 288 and each button 115.2, centred 63.36 either side of the
    // middle.
    l.yes = {-w * 0.22f, -70, bw, 40};
    l.no = {w * 0.22f, -70, bw, 40};
    l.close = {0, -70, bw, 40};
    return l;
}

bool Dialogs::tap(float x, float y, float canvasW, float canvasH) {
    if (!isOpen()) return false;
    Layout l = layout(canvasW, canvasH);
    if (two_) {
        if (l.yes.contains(x, y)) return answer(Answer::Yes);
        if (l.no.contains(x, y)) return answer(Answer::No);
    } else if (l.close.contains(x, y)) {
        return answer(Answer::Close);
    }
    return false;
}

void Dialogs::runPending() {
    if (!pending_) return;
    // Emptied before the call, so a pending callback set during cb() is not wiped afterwards.
    auto cb = std::move(pending_);
    pending_ = nullptr;
    if (!pendingOwner_.gone()) cb();
}

}  // namespace eng
