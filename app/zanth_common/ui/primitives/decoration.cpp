#include "decoration.h"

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

// Blurs an 8-bit alpha mask in place with a separable Gaussian of the sigma (device pixels).
void blurAlphaMask(QImage& mask, double sigma) {
    if (sigma <= 0 || mask.isNull())
        return;
    const int radius = std::max(1, static_cast<int>(std::ceil(sigma * 3)));
    std::vector<float> kernel(2 * radius + 1);
    float total = 0;
    for (int i = -radius; i <= radius; ++i) {
        kernel[i + radius] = std::exp(-(i * i) / static_cast<float>(2 * sigma * sigma));
        total += kernel[i + radius];
    }
    for (float& k : kernel)
        k /= total;

    const int w = mask.width();
    const int h = mask.height();
    std::vector<float> line(std::max(w, h));
    std::vector<float> out(std::max(w, h));
    auto pass = [&](int count, int length, auto read, auto write) {
        for (int c = 0; c < count; ++c) {
            for (int i = 0; i < length; ++i)
                line[i] = read(c, i);
            for (int i = 0; i < length; ++i) {
                float sum = 0;
                const int from = std::max(0, i - radius);
                const int to = std::min(length - 1, i + radius);
                for (int j = from; j <= to; ++j)
                    sum += line[j] * kernel[j - i + radius];
                out[i] = sum;
            }
            for (int i = 0; i < length; ++i)
                write(c, i, out[i]);
        }
    };
    auto put = [](uchar* p, float v) { *p = static_cast<uchar>(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
    pass(
        h, w, [&](int y, int x) { return static_cast<float>(mask.constScanLine(y)[x]); },
        [&](int y, int x, float v) { put(mask.scanLine(y) + x, v); });
    pass(
        w, h, [&](int x, int y) { return static_cast<float>(mask.constScanLine(y)[x]); },
        [&](int x, int y, float v) { put(mask.scanLine(y) + x, v); });
}

QCache<QString, QImage>& decorationShadowCache() {
    // Cost in kilobytes: some 32 MB of shadows.
    static QCache<QString, QImage> cache(32 * 1024);
    return cache;
}

// The blurred shadow of a w x h box, `pad` device pixels larger on every side than the shape.
const QImage* decorationShadowImage(QSizeF size, const CornerRadii& radii, bool circle,
                                    const BoxShadow& shadow, double scale, int pad) {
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
    blurAlphaMask(mask, shadow.sigma() * scale);
    auto* image = new QImage(w, h, QImage::Format_ARGB32_Premultiplied);
    image->fill(shadow.colour);
    {
        QPainter p(image);
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, mask);
    }
    image->setDevicePixelRatio(scale);
    const int costKb = std::max(1, static_cast<int>(image->sizeInBytes() / 1024));
    if (!cache.insert(key, image, costKb))
        return nullptr; // larger than the whole cache; the caller draws no shadow
    return cache.object(key);
}

CornerRadii decorationGrow(const CornerRadii& radii, double by) {
    auto grow = [by](double r) { return r > 0 ? std::max(0.0, r + by) : 0.0; };
    return {grow(radii.topLeft), grow(radii.topRight), grow(radii.bottomRight), grow(radii.bottomLeft)};
}

QBrush decorationGradientBrush(const QRectF& rect, const Gradient& gradient) {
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
    auto clampR = [limit](double r) { return std::clamp(r, 0.0, std::max(0.0, limit)); };
    const double tl = clampR(radii.topLeft), tr = clampR(radii.topRight);
    const double br = clampR(radii.bottomRight), bl = clampR(radii.bottomLeft);
    if (tl == 0 && tr == 0 && br == 0 && bl == 0) {
        path.addRect(rect);
        return path;
    }
    const double l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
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
        const int pad = static_cast<int>(std::ceil(shadow.sigma() * scale * 3)) + 1;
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
        const double inset = w <= 0 ? 0.5 / std::max(1.0, painter.device()->devicePixelRatioF()) : w / 2;
        painter.drawPath(
            shape(rect.adjusted(inset, inset, -inset, -inset), decorationGrow(d.radii, -inset), d.circle));
    }
    painter.restore();
}

int cachedShadowCount() {
    return decorationShadowCache().count();
}

void clearShadowCache() {
    decorationShadowCache().clear();
}

} // namespace decoration

} // namespace zanth
