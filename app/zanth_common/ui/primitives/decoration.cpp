/*
 * Paints a box's decoration in layers: blurred shadows first, then a gradient or fill, then the
 * border, with one outline builder shaping them all. Blurred shadows are built in device pixels as
 * tinted alpha masks and kept in a cache shared by the whole process. A box large enough for it
 * gets its shadow from a small cached picture cut into nine pieces, and other boxes from a picture
 * of their full size. The cache has no lock and may delete a picture at any insert, so painting
 * belongs on one thread and picture pointers are used at once, not kept.
 */
#include "decoration.h"

#include "box_blur.h"

#include <QCache>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zanth {

Gradient Gradient::vertical(const QColor& top, const QColor& bottom) {
    Gradient g;
    g.start = {0.5, 0};
    g.end = {0.5, 1};
    g.stops = {{0.0, top}, {1.0, bottom}};
    return g;
}

Gradient Gradient::horizontal(const QColor& left, const QColor& right) {
    Gradient g;
    g.start = {0, 0.5};
    g.end = {1, 0.5};
    g.stops = {{0.0, left}, {1.0, right}};
    return g;
}

namespace decoration {

namespace {

QCache<QString, QImage>& decorationShadowCache() {
    // Cost in kilobytes: some 32 MB of shadows.
    static QCache<QString, QImage> cache(32 * 1024);
    return cache;
}

// The blurred shadow of a w x h box, `pad` device pixels larger on every side than the shape.
const QImage* decorationShadowImage(QSizeF size, const CornerRadii& radii, bool circle,
                                    const BoxShadow& shadow, double scale, int pad) {
    // The key holds what the pixels depend on. Spread is already in the size and radii the caller
    // passes, and the offset only moves the picture, so shadows that differ in offset share one.
    const QString key = QStringLiteral("%1x%2|%3,%4,%5,%6|%7|%8|%9|%10|%11")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(radii.topLeft)
                            .arg(radii.topRight)
                            .arg(radii.bottomRight)
                            .arg(radii.bottomLeft)
                            .arg(circle)
                            .arg(shadow.colour.rgba())
                            .arg(shadow.sigma())
                            .arg(scale)
                            .arg(pad);
    auto& cache = decorationShadowCache();
    if (const QImage* hit = cache.object(key))
        return hit;

    const int w = static_cast<int>(std::ceil(size.width() * scale)) + 2 * pad;
    const int h = static_cast<int>(std::ceil(size.height() * scale)) + 2 * pad;
    // The limit keeps the blur's 32-bit running sums from overflowing: 16384 values of 255 << 8
    // add up to about 1.07 billion, below 2^32.
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384)
        return nullptr;
    QImage mask(w, h, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.translate(pad, pad);
        p.scale(scale, scale);
        p.drawPath(shape(QRectF(QPointF(0, 0), size), radii, circle));
    }
    boxBlurAlpha(mask, shadow.sigma() * scale);
    auto* image = new QImage(w, h, QImage::Format_ARGB32_Premultiplied);
    // The solid colour is cut down by the mask, so the two alphas multiply: a colour alpha of 64
    // under a mask value of 128 leaves about 32.
    image->fill(shadow.colour);
    {
        QPainter p(image);
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, mask);
    }
    // Set after the masking: a painter opened on an image with a ratio of 2 would draw the mask at
    // twice its size.
    image->setDevicePixelRatio(scale);
    const int costKb = std::max(1, static_cast<int>(image->sizeInBytes() / 1024));
    // The cache owns the image from here on and deletes it even when it refuses it, so the raw
    // pointer must not be used after this call.
    if (!cache.insert(key, image, costKb))
        return nullptr; // larger than the whole cache; the caller draws no shadow
    return cache.object(key);
}

// A square corner stays square however far the shape grows, while a rounded one follows: 8 grown
// by 4 is 12, 8 shrunk by 10 is 0.
CornerRadii decorationGrow(const CornerRadii& radii, double by) {
    auto grow = [by](double r) { return r > 0 ? std::max(0.0, r + by) : 0.0; };
    return {grow(radii.topLeft), grow(radii.topRight), grow(radii.bottomRight), grow(radii.bottomLeft)};
}

QBrush decorationGradientBrush(const QRectF& rect, const Gradient& gradient) {
    // Fractions become painter coordinates: in a 100x40 box at (10, 20), a start of (0.5, 0) lands
    // on (60, 20).
    auto at = [&rect](QPointF f) {
        return QPointF(rect.left() + f.x() * rect.width(), rect.top() + f.y() * rect.height());
    };
    if (gradient.kind == Gradient::Kind::radial) {
        QRadialGradient radial(at(gradient.centre), gradient.radiusPx);
        radial.setStops(gradient.stops);
        return QBrush(radial);
    }
    QLinearGradient linear(at(gradient.start), at(gradient.end));
    linear.setStops(gradient.stops);
    return QBrush(linear);
}

} // namespace

QPainterPath shape(const QRectF& rect, const CornerRadii& radii, bool circle) {
    QPainterPath path;
    if (circle) {
        const double d = std::min(rect.width(), rect.height());
        path.addEllipse(QRectF(rect.center().x() - d / 2, rect.center().y() - d / 2, d, d));
        return path;
    }
    const double limit = std::min(rect.width(), rect.height()) / 2;
    // The inner max keeps the upper bound from falling below 0 for a rect turned inside out by an
    // inset, as std::clamp needs ordered bounds. In a 100x40 box a radius of 30 becomes 20.
    auto clampR = [limit](double r) { return std::clamp(r, 0.0, std::max(0.0, limit)); };
    const double tl = clampR(radii.topLeft), tr = clampR(radii.topRight);
    const double br = clampR(radii.bottomRight), bl = clampR(radii.bottomLeft);
    if (tl == 0 && tr == 0 && br == 0 && bl == 0) {
        path.addRect(rect);
        return path;
    }
    const double l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    // The outline runs clockwise from the end of the top left corner. Qt measures arc angles
    // counter-clockwise from three o'clock, hence the sweeps of -90.
    path.moveTo(l + tl, t);
    path.lineTo(r - tr, t);
    if (tr > 0)
        path.arcTo(QRectF(r - 2 * tr, t, 2 * tr, 2 * tr), 90, -90);
    path.lineTo(r, b - br);
    if (br > 0)
        path.arcTo(QRectF(r - 2 * br, b - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(l + bl, b);
    if (bl > 0)
        path.arcTo(QRectF(l, b - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(l, t + tl);
    if (tl > 0)
        path.arcTo(QRectF(l, t, 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}

namespace {

// A box's shadow is the same along an edge once past its corners' reach (the rounding and the
// blur): the shadow of a small box of the same corners is built once and its middle row and column
// stretched, so a large card's first paint costs the corners, not its area. False for a box too
// small for it, which is built whole.
bool paintStretchedShadow(QPainter& painter, const QRectF& box, const CornerRadii& radii, const BoxShadow& shadow,
                          double scale, int pad) {
    // One pad is the margin outside the shape, the second is how far the blur reaches inwards past
    // the rounding. With scale 1, pad 17 and radius 12, reach is 47 and core 61, so the image is
    // 61 + 34 = 95 wide: two corner zones of 47 and one middle line.
    const double largest = std::max({radii.topLeft, radii.topRight, radii.bottomRight, radii.bottomLeft});
    const int reach = 2 * pad + static_cast<int>(std::ceil(largest * scale)) + 1; // device pixels
    const int core = 2 * reach + 1 - 2 * pad;                                   // the small box, device
    const double wide = box.width() * scale;
    const double high = box.height() * scale;
    if (wide < core + 2 || high < core + 2)
        return false;
    // The key carries the small box's size, so boxes of different sizes with the same corners,
    // shadow and scale share this entry.
    const QImage* image = decorationShadowImage(QSizeF(core / scale, core / scale), radii, false, shadow, scale, pad);
    if (!image || image->width() < 2 * reach + 1 || image->height() < 2 * reach + 1)
        return false;
    const int side = image->width();
    // Source columns and rows of the image: the corner zone, the one middle line, the far corner zone.
    const int src[4] = {0, reach, reach + 1, side};
    // The far zone is measured from the image's real size, because core / scale * scale can round
    // up to one pixel more than planned.
    const int srcY[4] = {0, reach, reach + 1, image->height()};
    // Their places around the box, in device pixels from the padded box's corner.
    const double totalW = std::ceil(wide) + 2 * pad;
    const double totalH = std::ceil(high) + 2 * pad;
    // A 300 pixel wide box with the numbers above spans 334, so the middle column is stretched
    // from 47 to 287 and the corner zones keep their size.
    const double dst[4] = {0, double(reach), totalW - (side - reach - 1), totalW};
    const double dstY[4] = {0, double(reach), totalH - (image->height() - reach - 1), totalH};
    const QPointF origin = box.topLeft() - QPointF(pad / scale, pad / scale);
    painter.save();
    // Whole source pixels, so the stretched middle line stays the line and no seam shows.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Corners are copied as they are, edge pieces stretch one way and the centre both ways.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const QRectF target(origin + QPointF(dst[col] / scale, dstY[row] / scale),
                                QSizeF((dst[col + 1] - dst[col]) / scale, (dstY[row + 1] - dstY[row]) / scale));
            const QRectF source(src[col], srcY[row], src[col + 1] - src[col], srcY[row + 1] - srcY[row]);
            if (target.width() > 0 && target.height() > 0)
                painter.drawImage(target, *image, source);
        }
    }
    painter.restore();
    return true;
}

} // namespace

// Shadows are drawn in list order, later ones over earlier ones, and also under the box itself, so
// a translucent fill lets them show through.
void paintShadows(QPainter& painter, const QRectF& rect, const CornerRadii& radii, bool circle,
                  const QList<BoxShadow>& shadows) {
    if (shadows.isEmpty() || rect.isEmpty())
        return;
    const double scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    for (const BoxShadow& shadow : shadows) {
        if (shadow.colour.alpha() == 0)
            continue;
        const QRectF box = rect.adjusted(-shadow.spreadRadius, -shadow.spreadRadius, shadow.spreadRadius,
                                         shadow.spreadRadius)
                               .translated(shadow.offset);
        // A negative spread can shrink the shape to nothing, which then casts no shadow.
        if (box.isEmpty())
            continue;
        const CornerRadii grown = decorationGrow(radii, shadow.spreadRadius);
        if (shadow.sigma() <= 0) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(shadow.colour);
            painter.drawPath(shape(box, grown, circle));
            painter.restore();
            continue;
        }
        // Three sigmas hold nearly all of a Gaussian. BoxShadowEffect::boundingRectFor reserves
        // its room by the same rule, so a wider pad here needs a wider margin there.
        const int pad = static_cast<int>(std::ceil(shadow.sigma() * scale * 3)) + 1;
        // A circle has no straight edge to stretch, so it is built whole, as is a box the
        // stretched way turned down.
        if (!circle && paintStretchedShadow(painter, box, grown, shadow, scale, pad))
            continue;
        const QImage* image = decorationShadowImage(box.size(), grown, circle, shadow, scale, pad);
        if (!image)
            continue;
        painter.drawImage(box.topLeft() - QPointF(pad / scale, pad / scale), *image);
    }
}

void paint(QPainter& painter, const QRectF& rect, const Decoration& d) {
    if (rect.isEmpty())
        return;
    paintShadows(painter, rect, d.radii, d.circle, d.shadows);
    const QPainterPath path = shape(rect, d.radii, d.circle);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // A gradient with stops wins over the fill, and one without stops falls back to it.
    if (d.gradient && !d.gradient->stops.isEmpty()) {
        painter.setBrush(decorationGradientBrush(rect, *d.gradient));
        painter.drawPath(path);
    } else if (d.fill && d.fill->alpha() > 0) {
        painter.setBrush(*d.fill);
        painter.drawPath(path);
    }
    if (d.border && d.border->colour.alpha() > 0) {
        // The border lies inside the box, as the box's own edge.
        const double w = d.border->width;
        QPen pen(d.border->colour, w <= 0 ? 0.0 : w);
        pen.setCosmetic(w <= 0);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // The pen straddles its path, so the path moves in by half the width: a 2 pixel border on
        // radius 10 follows radius 9, one pixel inside. A hairline moves by half a device pixel,
        // 0.25 at a ratio of 2.
        const double inset = w <= 0 ? 0.5 / std::max(1.0, painter.device()->devicePixelRatioF()) : w / 2;
        painter.drawPath(
            shape(rect.adjusted(inset, inset, -inset, -inset), decorationGrow(d.radii, -inset), d.circle));
    }
    painter.restore();
}

// Counts pictures, not shadows painted: many large cards of one style can add up to one.
int cachedShadowCount() {
    return decorationShadowCache().count();
}

void clearShadowCache() {
    decorationShadowCache().clear();
}

} // namespace decoration

} // namespace zanth
