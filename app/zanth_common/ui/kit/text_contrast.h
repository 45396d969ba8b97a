#pragma once

#include <QImage>
#include <QList>
#include <QString>

class QPainterPath;
class QWidget;

namespace zanth {

class ZanthTheme;

// One text of a window that reads under its least ratio on what lies under it: 4.5:1, or 3:1 for
// large text (24 px, or 18.7 px bold) and the icon font's glyphs.
struct LowContrast {
    QString text;
    QString detail; // "#ffffff on #f3f4f7, 1.10:1"
    QString kept;   // the kit's pair it is, when the design keeps it under its ratio on purpose
};

// The kit's texts of the window as its picture shows them: each visible, enabled text that is not
// covered (its ink shows in the picture), its colour against the colour most of its box shows.
// The pairs the kit keeps on purpose in theme (the main button's white on green) say which they are.
QList<LowContrast> lowContrastTexts(QWidget& window, const QImage& picture, const ZanthTheme& theme);

// A layer that dims the page beneath it (a guided tour's dim round its hole) says where, in its own
// coordinates: the page's texts there are not what the reader reads, as under a dialog; the layer's
// own texts, those above it and the page's texts in the hole are judged.
void setDimmedArea(QWidget& layer, const QPainterPath& area);

} // namespace zanth
