/*
 * Turns a TextStyle into the QFont it describes and derives altered copies of a style. The with...
 * methods change a copy and leave their own object as it was, so calls can be chained.
 */
#include "text_style.h"

#include <QtMath>

#include <algorithm>

namespace zanth {

QString emojiFontFamily() {
    return QStringLiteral("Noto Color Emoji");
}

// Line height and colour have no place in a QFont: TextBox reads them from the style itself.
QFont TextStyle::font() const {
    QFont f(family);
    // Pixel sizes are whole; the few fractional sizes (0.6 of a size, say) round to the nearest.
    f.setPixelSize(std::max(1, qRound(sizePx)));
    // Clamped to the range the style documents: 50 gives 100, 1200 gives 900.
    f.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
    f.setItalic(italic);
    f.setUnderline(underline);
    if (letterSpacingPx != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacingPx);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

TextStyle TextStyle::withSize(double px) const {
    TextStyle s = *this;
    s.sizePx = px;
    return s;
}

TextStyle TextStyle::withWeight(int value) const {
    TextStyle s = *this;
    s.weight = value;
    return s;
}

TextStyle TextStyle::withLineHeight(double factor) const {
    TextStyle s = *this;
    s.lineHeight = factor;
    return s;
}

TextStyle TextStyle::withLetterSpacing(double px) const {
    TextStyle s = *this;
    s.letterSpacingPx = px;
    return s;
}

TextStyle TextStyle::withColour(const QColor& value) const {
    TextStyle s = *this;
    s.colour = value;
    return s;
}

TextStyle TextStyle::withUnderline(bool value) const {
    TextStyle s = *this;
    s.underline = value;
    return s;
}

} // namespace zanth
