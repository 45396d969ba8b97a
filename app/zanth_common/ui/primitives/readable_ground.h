#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>

class QWidget;

namespace zanth {

class TextView;

// A text laid over a picture or a frosted ground: where it lies, in the ground's own points, its
// ink and the ratio it must read at (4.5:1, or 3:1 for large text).
struct TextOverGround {
    QRect area;
    QColor ink;
    double ratio = 4.5;
    bool operator==(const TextOverGround&) const = default;
};

// A veil laid over a ground so that the texts on it read: one of the two colours it was offered,
// at an opacity from 0 (none) to 1.
struct GroundShade {
    QColor colour;
    double opacity = 0;
    bool operator==(const GroundShade&) const = default;
};

// The least veil that, laid over `ground` (a picture as painted, at any device ratio), lets every
// text read at its ratio on the part of the ground it is weakest on. A light text is judged on
// the bright end of what lies under it (nine tenths of its pixels are darker) and asks for `dark`
// (the theme's black); a dark text on the dark end, and asks for `light`. A photo of a sunny sky
// under white titles needs much; a dark one none. When texts ask for both, the larger wins.
GroundShade shadeToRead(const QImage& ground, const QList<TextOverGround>& texts, const QColor& dark,
                        const QColor& light);

// The part of a text view its lines are drawn in, in the view's points: from the top, as wide as
// the widest line, placed by the alignment. A title's view may span a whole tile whose picture
// lies beside the text; the ground is what lies under the text.
QRect textLinesArea(const TextView& view);

// The shown texts among `views`, placed on `ground` (a widget they lie over): the part of each
// view its lines fill, its colour and the ratio its size asks for.
QList<TextOverGround> textsOver(const QWidget& ground, const QList<const TextView*>& views);

// WCAG's contrast of two opaque colours, 1 to 21.
double groundContrast(QRgb a, QRgb b);

} // namespace zanth
