#pragma once
// The keyboard keys the engine can report, by name. A game says which of them it reads.
#include <string>
#include <vector>

namespace eng {

enum class Key {
    Space,
    Escape,
    Return,
    Tab,
    Backspace,
    Delete,
    Up,
    Down,
    Left,
    Right,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    LeftAlt,
    RightAlt,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

// "Space", "RightShift", "A", "7", "F5".
std::string keyName(Key k);
// False when no key has that name (names are case-sensitive, as keyName writes them).
bool keyFromName(const std::string& name, Key& out);
// The keys a game reads; an empty list means every key.
bool keyListed(const std::vector<Key>& keys, Key k);

}  // namespace eng
