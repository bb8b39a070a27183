/*
 * Converts keys to names and back by arithmetic on the enum's order, so letters, digits and
 * function keys must each stay consecutive. keyFromName searches through keyName, which keeps both
 * directions in agreement.
 */
#include "platform/input/Keys.h"

#include <algorithm>

namespace eng {

namespace {

constexpr const char* kNamed[] = {"Space",    "Escape",    "Return",  "Tab",     "Backspace", "Delete",
                                  "Up",       "Down",      "Left",    "Right",   "LeftShift", "RightShift",
                                  "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt"};
// Key::A equals the number of keys before it, 16, so a key added there without a name stops the
// build.
static_assert(sizeof kNamed / sizeof kNamed[0] == static_cast<int>(Key::A), "every named key has its name");

int index(Key k) {
    return static_cast<int>(k);
}

}  // namespace

std::string keyName(Key k) {
    const int i = index(k);
    if (i < index(Key::A)) return kNamed[i];
    if (i <= index(Key::Z)) return std::string(1, static_cast<char>('A' + i - index(Key::A)));
    if (i <= index(Key::Num9)) return std::string(1, static_cast<char>('0' + i - index(Key::Num0)));
    if (i <= index(Key::F12)) return "F" + std::to_string(i - index(Key::F1) + 1);
    // Key::Count ends up here; the search in keyFromName stops before it, so an empty name matches
    // no key.
    return "";
}

bool keyFromName(const std::string& name, Key& out) {
    for (int i = 0; i < index(Key::Count); ++i) {
        if (keyName(static_cast<Key>(i)) == name) {
            out = static_cast<Key>(i);
            return true;
        }
    }
    return false;
}

bool keyListed(const std::vector<Key>& keys, Key k) {
    return keys.empty() || std::find(keys.begin(), keys.end(), k) != keys.end();
}

}  // namespace eng
