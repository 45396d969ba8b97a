#include "readable_ground.h"

#include "text_view.h"

#include <QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zanth {

namespace {

double channel(int value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(QRgb rgb) {
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

QRgb mixed(QRgb top, double alpha, QRgb below) {
    const auto mix = [alpha](int t, int b) { return int(std::lround(t * alpha + b * (1 - alpha))); };
    return qRgb(mix(qRed(top), qRed(below)), mix(qGreen(top), qGreen(below)), mix(qBlue(top), qBlue(below)));
}

// The luminances of the ground under an area, each with its colour, sorted dark to light; a few
// thousand samples judge a title's ground as well as all of its pixels.
std::vector<std::pair<double, QRgb>> groundUnder(const QImage& ground, const QRect& area) {
    std::vector<std::pair<double, QRgb>> seen;
    const double ratio = ground.devicePixelRatio() > 0 ? ground.devicePixelRatio() : 1.0;
    const QRect pixels = QRect(int(std::floor(area.x() * ratio)), int(std::floor(area.y() * ratio)),
                               int(std::ceil(area.width() * ratio)), int(std::ceil(area.height() * ratio)))
                             .intersected(ground.rect());
    if (pixels.isEmpty())
        return seen;
    const int step = std::max(1, int(std::sqrt(double(pixels.width()) * pixels.height() / 4096.0)));
    for (int y = pixels.top(); y <= pixels.bottom(); y += step) {
        const QRgb* line = reinterpret_cast<const QRgb*>(ground.constScanLine(y));
        for (int x = pixels.left(); x <= pixels.right(); x += step) {
            const QRgb pixel = line[x];
            // What the picture leaves clear is not its ground.
            if (qAlpha(pixel) < 128)
                continue;
            const QRgb opaque = qUnpremultiply(pixel) | 0xFF000000u;
            seen.emplace_back(luminance(opaque), opaque);
        }
    }
    std::sort(seen.begin(), seen.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return seen;
}

// What the reader sees of a text on a ground veiled with `veil` at `opacity`.
double readsAt(const TextOverGround& text, QRgb ground, QRgb veil, double opacity) {
    const QRgb veiled = mixed(veil, opacity, ground);
    const QRgb ink = mixed(text.ink.rgb(), text.ink.alphaF(), veiled);
    return groundContrast(ink, veiled);
}

} // namespace

double groundContrast(QRgb a, QRgb b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

GroundShade shadeToRead(const QImage& ground, const QList<TextOverGround>& texts, const QColor& dark,
                        const QColor& light) {
    GroundShade shade{dark, 0};
    if (ground.isNull())
        return shade;
    const QImage pixels = ground.format() == QImage::Format_ARGB32_Premultiplied
                              ? ground
                              : ground.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A little over the ratio: the text's own edges and the rounding of a colour to whole values
    // take a few hundredths off what the reader gets.
    constexpr double kMargin = 0.1;
    constexpr double kStep = 0.01;
    for (const TextOverGround& text : texts) {
        if (text.ink.alpha() == 0)
            continue;
        const auto seen = groundUnder(pixels, text.area);
        if (seen.empty())
            continue;
        // A light text is as weak as the ground's bright end lets it be, a dark one as its dark
        // end; one glint or one shadow alone does not count. Light is what reads better on black
        // than on white (a luminance above 0.179), whatever the ground.
        const QRgb middle = seen[seen.size() / 2].second;
        const bool lightInk = luminance(mixed(text.ink.rgb(), text.ink.alphaF(), middle)) > 0.179;
        const QRgb weakest =
            lightInk ? seen[std::min(seen.size() - 1, seen.size() * 9 / 10)].second : seen[seen.size() / 10].second;
        const QRgb veil = (lightInk ? dark : light).rgb();
        double needed = 0;
        while (needed < 1 && readsAt(text, weakest, veil, needed) < text.ratio + kMargin)
            needed = std::min(1.0, needed + kStep);
        if (needed > shade.opacity)
            shade = GroundShade{lightInk ? dark : light, needed};
    }
    return shade;
}

QRect textLinesArea(const TextView& view) {
    const QSizeF lines = view.box().sizeForWidth(view.width());
    const int w = std::clamp(int(std::ceil(lines.width())), 1, std::max(1, view.width()));
    const int h = std::clamp(int(std::ceil(lines.height())), 1, std::max(1, view.height()));
    const Qt::Alignment alignment = view.box().alignment();
    int x = 0;
    if (alignment & Qt::AlignRight)
        x = view.width() - w;
    else if (alignment & Qt::AlignHCenter)
        x = (view.width() - w) / 2;
    return QRect(x, 0, w, h);
}

QList<TextOverGround> textsOver(const QWidget& ground, const QList<const TextView*>& views) {
    QList<TextOverGround> texts;
    const QWidget* window = ground.window();
    for (const TextView* view : views) {
        if (!view || view->window() != window || !view->isVisibleTo(window) || view->shownText().trimmed().isEmpty())
            continue;
        const QRect lines = textLinesArea(*view);
        const QPoint at = ground.mapFrom(window, view->mapTo(window, lines.topLeft()));
        const QRect area = QRect(at, lines.size()).intersected(ground.rect());
        if (area.isEmpty())
            continue;
        const TextStyle& style = view->style();
        const bool large = style.sizePx >= 24 || (style.sizePx >= 18.66 && style.weight >= 700);
        texts.append({area, style.colour, large ? 3.0 : 4.5});
    }
    return texts;
}

} // namespace zanth
