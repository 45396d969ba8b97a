#pragma once

// Reading what a page shows in which colours, to check that a page built in one theme and switched
// to the other at run time looks as one built in the other theme.

#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace testsupport {

// Each visible text and glyph below root in tree order with its colour, and each widget that fills
// its own background with that fill: one line each, so that two readings compare line by line.
inline QStringList colourReading(const QWidget* root) {
    QStringList lines;
    const auto argb = [](const QColor& colour) { return colour.name(QColor::HexArgb); };
    for (const QWidget* widget : root->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(root))
            continue;
        if (const auto* text = qobject_cast<const zanth::TextView*>(widget))
            lines << QStringLiteral("text \"%1\" %2").arg(text->text(), argb(text->style().colour));
        else if (const auto* glyph = qobject_cast<const zanth::GlyphIcon*>(widget))
            lines << QStringLiteral("glyph %1 %2").arg(uint(glyph->codePoint()), 0, 16).arg(argb(glyph->colour()));
        if (widget->autoFillBackground())
            lines << QStringLiteral("fill %1 %2").arg(widget->metaObject()->className(),
                                                      argb(widget->palette().color(widget->backgroundRole())));
    }
    return lines;
}

// What differs between two readings, line by line after their longest common run: "switched: …"
// for a line only the first has, "built: …" for one only the second has. Empty when they agree.
inline QStringList readingDifferences(const QStringList& switched, const QStringList& built) {
    const qsizetype n = switched.size();
    const qsizetype m = built.size();
    std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1, 0));
    for (qsizetype i = n - 1; i >= 0; --i)
        for (qsizetype j = m - 1; j >= 0; --j)
            common[i][j] = switched.at(i) == built.at(j) ? common[i + 1][j + 1] + 1
                                                         : std::max(common[i + 1][j], common[i][j + 1]);
    QStringList out;
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && switched.at(i) == built.at(j)) {
            ++i;
            ++j;
        } else if (j == m || (i < n && common[i + 1][j] >= common[i][j + 1])) {
            out << QStringLiteral("switched: ") + switched.at(i++);
        } else {
            out << QStringLiteral("built: ") + built.at(j++);
        }
    }
    return out;
}

// How many pixels of two pictures of one size differ by more than tolerance in a channel; every
// pixel when the sizes differ.
inline int differingPixels(const QImage& a, const QImage& b, int tolerance = 24) {
    if (a.size() != b.size())
        return std::max(a.width() * a.height(), b.width() * b.height());
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row);
            const QRgb q = y.pixel(column, row);
            count += std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance ||
                     std::abs(qBlue(p) - qBlue(q)) > tolerance;
        }
    return count;
}

} // namespace testsupport
