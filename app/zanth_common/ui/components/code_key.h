#pragma once

class QKeyEvent;

namespace zanth {

// What a key press means to a screen on which a numeric code is typed on the physical keyboard.
struct CodeKey {
    enum Kind { none, digit, backspace };
    Kind kind = none;
    int value = 0; // the digit, for `digit`

    bool operator==(const CodeKey&) const = default;
};

// Held keys (auto-repeat) mean nothing. A digit key of the main row or the keypad counts only when
// the character it types is that digit, so Shift+1 ("!") does not. Backspace deletes one digit.
CodeKey readCodeKey(const QKeyEvent& event);

} // namespace zanth
