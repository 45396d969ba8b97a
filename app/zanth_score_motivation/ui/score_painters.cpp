/*
 * Builds the vector shapes of the score screens and draws their bitmap pictures. The path
 * functions are pure geometry: they work out points from the size they are given and leave colours
 * and painting to the caller. Pictures go through scoreAsset(), which keeps them in a cache for
 * the whole process, and drawCovering(), which crops them to the target; ScoreAssetPicture joins
 * the two in a widget.
 */
#include "score_painters.h"

#include <QHash>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <array>

namespace zanth::score {

QPainterPath starPath(const QRectF& box) {
    // The upper-left flank in fractions of the box; the other three mirror it.
    const auto at = [&box](double fx, double fy, bool mirrorX, bool mirrorY) {
        // In a 10 by 10 box at the origin, (0.4, 0.28) becomes (4, 2.8), or (6, 2.8) when mirrored
        // in x.
        const double x = mirrorX ? 1 - fx : fx;
        const double y = mirrorY ? 1 - fy : fy;
        return QPointF(box.left() + x * box.width(), box.top() + y * box.height());
    };
    QPainterPath path;
    path.moveTo(at(0.5, 0, false, false));
    // Top tip to left tip, then left to bottom, bottom to right, right to top.
    const std::array<std::pair<bool, bool>, 4> quadrants{{{false, false}, {false, true}, {true, true}, {true, false}}};
    for (std::size_t i = 0; i < quadrants.size(); ++i) {
        const auto [mx, my] = quadrants[i];
        // The flank from the top tip to the left tip; even quadrants run it forwards, odd backwards.
        const bool forwards = i % 2 == 0;
        // Each flank must start at the tip where the previous one ended, because cubicTo continues
        // from the current point. Alternating the direction keeps the outline one unbroken loop.
        if (forwards) {
            path.cubicTo(at(0.48, 0, mx, my), at(0.45, 0.02, mx, my), at(0.45, 0.04, mx, my));
            path.lineTo(at(0.4, 0.28, mx, my));
            path.cubicTo(at(0.39, 0.34, mx, my), at(0.34, 0.39, mx, my), at(0.28, 0.4, mx, my));
            path.lineTo(at(0.04, 0.45, mx, my));
            path.cubicTo(at(0.02, 0.45, mx, my), at(0, 0.48, mx, my), at(0, 0.5, mx, my));
        } else {
            path.cubicTo(at(0, 0.48, mx, my), at(0.02, 0.45, mx, my), at(0.04, 0.45, mx, my));
            path.lineTo(at(0.28, 0.4, mx, my));
            path.cubicTo(at(0.34, 0.39, mx, my), at(0.39, 0.34, mx, my), at(0.4, 0.28, mx, my));
            path.lineTo(at(0.45, 0.04, mx, my));
            path.cubicTo(at(0.45, 0.02, mx, my), at(0.48, 0, mx, my), at(0.5, 0, mx, my));
        }
    }
    path.closeSubpath();
    return path;
}

QList<QPainterPath> starDecoration(double width, double height) {
    QList<QPainterPath> stars;
    // The horizontal place scales with the card while the star's size does not: at a width of 312
    // it starts at 192.
    stars << starPath(QRectF(width * 192 / 312, 5, 10, 10));
    QPainterPath canvas;
    canvas.addRect(QRectF(0, 0, width, height));
    stars << starPath(QRectF(width / 2, height - 25, 20, 20)).intersected(canvas);
    QTransform turn;
    // The calls apply to points in reverse, so the star first turns by 16 degrees about its box's
    // top left corner and then moves into place. At a width of 312 its right tip reaches about
    // 318, which is why it is cut to the canvas.
    turn.translate(width - 17, height - 50);
    turn.rotateRadians(0.2792526803190927);
    stars << turn.map(starPath(QRectF(0, 0, 28, 28))).intersected(canvas);
    return stars;
}

QPainterPath pointLetterPath(double side) {
    const double w = 0.45 * side * 5.2 / 7;
    const double h = 0.45 * side;
    const QRectF box((side - w) / 2, (side - h) / 2, w, h);
    const auto rect = [&box](double x0, double y0, double x1, double y1) {
        return QRectF(box.left() + x0 * box.width(), box.top() + y0 * box.height(), (x1 - x0) * box.width(),
                      (y1 - y0) * box.height());
    };
    QPainterPath letter;
    letter.setFillRule(Qt::OddEvenFill);
    QPainterPath bar;
    bar.addRect(rect(0.04, 0, 0.9, 0.11));
    QPainterPath stem;
    stem.addRect(rect(0.04, 0, 0.2, 1));
    // The bowl: from the stem out to its rounded right side, with its hole.
    const QRectF outer = rect(0.04, 0.4, 1.04, 1);
    QPainterPath bowl;
    bowl.moveTo(outer.topLeft());
    bowl.lineTo(QPointF(box.left() + 0.7 * box.width(), outer.top()));
    // The control points lie on the right edge, but such a curve covers only three quarters of the
    // way to them: from 0.7 towards 1.04 it peaks at 0.955 of the box's width.
    bowl.cubicTo(QPointF(outer.right(), outer.top()), QPointF(outer.right(), outer.bottom()),
                 QPointF(box.left() + 0.7 * box.width(), outer.bottom()));
    bowl.lineTo(outer.bottomLeft());
    bowl.closeSubpath();
    // The hole begins at 0.2, where the stem ends, so cutting it out leaves the stem at full
    // thickness.
    const QRectF inner = rect(0.2, 0.51, 0.85, 0.89);
    QPainterPath hole;
    hole.moveTo(inner.topLeft());
    hole.lineTo(QPointF(inner.left() + 0.75 * inner.width(), inner.top()));
    hole.cubicTo(QPointF(inner.right(), inner.top()), QPointF(inner.right(), inner.bottom()),
                 QPointF(inner.left() + 0.75 * inner.width(), inner.bottom()));
    hole.lineTo(inner.bottomLeft());
    hole.closeSubpath();
    return bar.united(stem).united(bowl).subtracted(hole);
}

// The notch is 107.35 wide and centred, its right half mirroring the left. For a width of 360 and
// a height of 120 it runs from x = 126.325 to 233.675 and its roof is at y = 70.34.
QPainterPath stackingCardClip(double w, double h) {
    const double b = w / 2 - 53.675;
    const double c = w / 2 + 53.675;
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(0, 120);
    path.lineTo(w / 2 - 53.68, 120);
    path.cubicTo(b + 6.396, h, b + 11.818, h - 4.703, b + 13.227, h - 14.5707);
    path.cubicTo(b + 16.1, h - 34.7015, b + 33.34, h - 49.6552, w / 2, h - 49.6552);
    path.cubicTo(c - 33.34, h - 49.6552, c - 16.1, h - 34.7015, c - 13.227, h - 14.5707);
    path.cubicTo(c - 11.817, h - 4.703, c - 6.36, h, c, h);
    path.lineTo(w, h);
    path.lineTo(w, 0);
    path.closeSubpath();
    return path;
}

// A picture that fails to load is cached too, as a null image, and is not tried again. The
// reference points into the shared hash, so use it before asking for another path.
const QImage& scoreAsset(const QString& path) {
    static QHash<QString, QImage> read;
    auto found = read.find(path);
    if (found == read.end())
        found = read.insert(path, QImage(QStringLiteral(":/") + path));
    return *found;
}

void drawCovering(QPainter& painter, const QImage& picture, const QRectF& box) {
    // Also keeps the divisions below away from zero sizes.
    if (picture.isNull() || box.isEmpty())
        return;
    // The larger ratio fills the box on both axes. A 200 by 100 picture in a 100 by 100 box gets
    // scale 1, and the source is the middle 100 by 100, starting at x = 50.
    const double scale = std::max(box.width() / picture.width(), box.height() / picture.height());
    const QSizeF shown(box.width() / scale, box.height() / scale);
    const QRectF source(QPointF((picture.width() - shown.width()) / 2, (picture.height() - shown.height()) / 2), shown);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(box, picture, source);
    painter.restore();
}

ScoreAssetPicture::ScoreAssetPicture(const QString& path, QSize size, QWidget* parent)
    : QWidget(parent), m_path(path) {
    setFixedSize(size);
}

void ScoreAssetPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The picture is fetched when painting, so nothing is read for a widget that is never shown.
    drawCovering(p, scoreAsset(m_path), QRectF(rect()));
}

} // namespace zanth::score
