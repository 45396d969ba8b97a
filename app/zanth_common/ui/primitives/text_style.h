#pragma once

#include <QColor>
#include <QFont>
#include <QString>

namespace zanth {

// How a run of text looks: the font's values and the colour, in logical pixels.
struct TextStyle {
    QString family;
    double sizePx = 14;
    int weight = 400; // 100..900
    // Height of a line as a factor of the size; 0 keeps the font's own line height.
    double lineHeight = 0;
    double letterSpacingPx = 0;
    QColor colour = Qt::black;
    bool italic = false;
    bool underline = false;

    QFont font() const;

    TextStyle withSize(double px) const;
    TextStyle withWeight(int value) const;
    TextStyle withLineHeight(double factor) const;
    TextStyle withLetterSpacing(double px) const;
    TextStyle withColour(const QColor& value) const;
    TextStyle withUnderline(bool value = true) const;

    bool operator==(const TextStyle&) const = default;
};

// The colour emoji font, asked first for every run of emoji whatever the text's own family.
QString emojiFontFamily();

} // namespace zanth
