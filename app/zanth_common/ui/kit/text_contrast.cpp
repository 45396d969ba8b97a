#include "text_contrast.h"

#include "zanth_common/ui/primitives/overlay_layer.h"
#include "zanth_common/ui/primitives/readable_ground.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/theme_palette.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <QGraphicsOpacityEffect>
#include <QHash>
#include <QPainterPath>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace zanth {

namespace {

bool fadedOrHidden(const QWidget* view, const QWidget* window) {
    for (const QWidget* w = view; w && w != window; w = w->parentWidget()) {
        if (const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(w->graphicsEffect()))
            if (effect->isEnabled() && effect->opacity() < 0.99)
                return true;
    }
    return false;
}

// A text of the page under a layer (a dialog's barrier, a sheet, a notice over it) is not what
// the reader reads there; the layer's own texts are. The widget the window shows at the text's
// centre says which: the frame of a layer the text is not in covers it.
bool underALayer(const QWidget* view, const QRect& seen, QWidget& window) {
    QWidget* hit = window.childAt(view->mapTo(&window, seen.center()));
    for (QWidget* w = hit; w && w != &window; w = w->parentWidget())
        if (qobject_cast<OverlayLayer*>(w->parentWidget()))
            return w != view && !w->isAncestorOf(view);
    return false;
}

constexpr const char* kDimmedArea = "zanthDimmedArea";

// Whether `above` is drawn over `view`: neither holds the other, and under their nearest common
// ancestor the branch of `above` comes later in the stacking order.
bool drawnOver(const QWidget* above, const QWidget* view) {
    if (above == view || above->isAncestorOf(view) || view->isAncestorOf(above))
        return false;
    for (const QWidget* branch = above; branch->parentWidget(); branch = branch->parentWidget()) {
        const QWidget* common = branch->parentWidget();
        if (!common->isAncestorOf(view))
            continue;
        const QWidget* other = view;
        while (other->parentWidget() != common)
            other = other->parentWidget();
        const QObjectList& children = common->children();
        return children.indexOf(branch) > children.indexOf(other);
    }
    return false;
}

// A text of the page under a dimming layer's area (setDimmedArea).
bool underADim(const QWidget* view, const QRect& seen, QWidget& window, const QList<QWidget*>& dims) {
    for (const QWidget* dim : dims) {
        if (!dim->isVisibleTo(&window) || !drawnOver(dim, view))
            continue;
        const QPainterPath area = dim->property(kDimmedArea).value<QPainterPath>();
        if (area.contains(QPointF(dim->mapFrom(&window, view->mapTo(&window, seen.center())))))
            return true;
    }
    return false;
}

int distance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// The kit's pair kept under its ratio that this ink on this ground is, or none.
QString keptPair(QRgb shown, QRgb ground, const ZanthTheme& theme) {
    const QRgb page = theme.colors().background | 0xFF000000u;
    for (const TextOnBackground& pair : kitTextPairs(theme)) {
        if (!pair.kept)
            continue;
        const QRgb background = laidOver(pair.background, page);
        if (distance(background, ground) <= 3 && distance(laidOver(pair.text, background), shown) <= 3)
            return QString::fromUtf8(pair.name);
    }
    return {};
}

} // namespace

void setDimmedArea(QWidget& layer, const QPainterPath& area) {
    layer.setProperty(kDimmedArea, QVariant::fromValue(area));
}

QList<LowContrast> lowContrastTexts(QWidget& window, const QImage& picture, const ZanthTheme& theme) {
    QList<LowContrast> found;
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const double scale = image.devicePixelRatio() > 0 ? image.devicePixelRatio() : 1.0;
    QList<QWidget*> dims;
    for (QWidget* w : window.findChildren<QWidget*>())
        if (w->property(kDimmedArea).isValid())
            dims.append(w);
    for (TextView* view : window.findChildren<TextView*>()) {
        if (!view->isVisibleTo(&window) || !view->isEnabled() || view->shownText().trimmed().isEmpty() ||
            fadedOrHidden(view, &window))
            continue;
        const QColor colour = view->style().colour;
        if (colour.alpha() < 128)
            continue;
        const QRect seen = view->visibleRegion().boundingRect().intersected(textLinesArea(*view));
        if (seen.width() < 4 || seen.height() < 4)
            continue;
        const QRect inWindow(view->mapTo(&window, seen.topLeft()), seen.size());
        const QRect box = QRect(std::lround(inWindow.x() * scale), std::lround(inWindow.y() * scale),
                                std::lround(inWindow.width() * scale), std::lround(inWindow.height() * scale))
                              .intersected(image.rect());
        if (box.isEmpty() || underALayer(view, seen, window) || underADim(view, seen, window, dims))
            continue;
        // The ground is what most of the box shows; the ink must show somewhere in it, or
        // something covers the text.
        QHash<QRgb, int> counts;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = box.left(); x <= box.right(); ++x)
                ++counts[line[x] | 0xFF000000u];
        }
        // The ink's own pixels are no ground: on a gradient, where no colour of the ground repeats
        // much, they would be the box's commonest colour. When they fill most of the box, the text
        // is as good as its ground, which then is their colour.
        const QRgb ink = colour.rgb() | 0xFF000000u;
        const auto isInk = [&](QRgb pixel) { return colour.alpha() == 255 && distance(pixel, ink) <= 2; };
        qint64 inkPixels = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (isInk(it.key()))
                inkPixels += it.value();
        const bool skipInk = inkPixels * 2 < qint64(box.width()) * box.height();
        QRgb ground = 0;
        int most = -1;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > most && !(skipInk && isInk(it.key()))) {
                most = it.value();
                ground = it.key();
            }
        const double a = colour.alphaF();
        const QRgb shown = qRgb(int(std::lround(colour.red() * a + qRed(ground) * (1 - a))),
                                int(std::lround(colour.green() * a + qGreen(ground) * (1 - a))),
                                int(std::lround(colour.blue() * a + qBlue(ground) * (1 - a))));
        bool inkShows = false;
        for (auto it = counts.cbegin(); it != counts.cend() && !inkShows; ++it)
            inkShows = distance(it.key(), shown) <= 24;
        if (!inkShows)
            continue;
        const double ratio = contrastRatio(shown | 0xFF000000u, ground);
        // A glyph of the icon font is a picture, which reads at 3:1 as large text does.
        const bool large = view->style().sizePx >= 24 || (view->style().sizePx >= 18.66 && view->style().weight >= 700) ||
                           view->style().family == ZanthTheme::iconFamily();
        if (ratio >= (large ? 3.0 : 4.5))
            continue;
        found.append({view->shownText().simplified().left(60),
                      QStringLiteral("%1 on %2, %3:1")
                          .arg(QColor(shown).name(), QColor(ground).name())
                          .arg(ratio, 0, 'f', 2),
                      keptPair(shown, ground, theme)});
    }
    return found;
}

} // namespace zanth
