#include "zanth_style.h"

#include "kit_accessibility.h"
#include "zanth_common/ui/theme/theme_palette.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOptionSlider>

#include <optional>

namespace zanth {

namespace {

std::optional<Brightness>& desktopBrightness() {
    static std::optional<Brightness> seen;
    return seen;
}

Brightness readDesktopBrightness() {
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    return window.lightness() < 128 ? Brightness::dark : Brightness::light;
}

} // namespace

ZanthStyle::ZanthStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int ZanthStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    switch (metric) {
    case PM_ScrollBarExtent:
        return kScrollBarExtent;
    case PM_ScrollBarSliderMin:
        return kScrollBarMinHandle;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QRect ZanthStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                                 const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar)
        return QProxyStyle::subControlRect(control, option, sub, widget);
    const QRect r = bar->rect;
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const int length = horizontal ? r.width() : r.height();
    const int range = bar->maximum - bar->minimum;
    int handle = length;
    if (range > 0) {
        const qint64 page = std::max(1, bar->pageStep);
        handle = int(qint64(length) * page / (qint64(range) + page));
        handle = std::clamp(handle, std::min(length, kScrollBarMinHandle), length);
    }
    const int start = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition,
                                              length - handle, bar->upsideDown);
    auto along = [&](int from, int size) {
        return horizontal ? QRect(r.left() + from, r.top(), size, r.height())
                          : QRect(r.left(), r.top() + from, r.width(), size);
    };
    switch (sub) {
    case SC_ScrollBarAddLine:
    case SC_ScrollBarSubLine:
        return {};
    case SC_ScrollBarGroove:
        return r;
    case SC_ScrollBarSlider:
        return along(start, handle);
    case SC_ScrollBarSubPage:
        return along(0, start);
    case SC_ScrollBarAddPage:
        return along(start + handle, length - start - handle);
    default:
        return {};
    }
}

void ZanthStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                    QPainter* painter, const QWidget* widget) const {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    if (bar->maximum <= bar->minimum)
        return;
    const bool active =
        (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & (State_MouseOver | State_Sunken));
    const QRectF handle =
        QRectF(subControlRect(control, option, SC_ScrollBarSlider, widget)).adjusted(2, 2, -2, -2);
    if (handle.isEmpty())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(bar->palette.color(active ? QPalette::Dark : QPalette::Mid));
    const double radius = std::min(handle.width(), handle.height()) / 2;
    painter->drawRoundedRect(handle, radius, radius);
    painter->restore();
}

int ZanthStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* returnData) const {
    switch (hint) {
    case SH_ScrollBar_LeftClickAbsolutePosition:
        return 1;
    case SH_ScrollBar_ContextMenu:
        return 0;
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

void installKitStyle() {
    if (!qApp || qobject_cast<ZanthStyle*>(QApplication::style()))
        return;
    installKitAccessibility();
    if (!desktopBrightness())
        desktopBrightness() = readDesktopBrightness();
    QApplication::setStyle(new ZanthStyle);
}

Brightness brightnessFor(ThemeMode mode) {
    switch (mode) {
    case ThemeMode::light:
        return Brightness::light;
    case ThemeMode::dark:
        return Brightness::dark;
    case ThemeMode::system:
        break;
    }
    return desktopBrightness().value_or(readDesktopBrightness());
}

void followThemePalette(QWidget* root, KitContext& kit) {
    auto apply = [root, &kit] {
        root->setPalette(themePalette(kit.theme()));
        root->setAutoFillBackground(true);
    };
    apply();
    QObject::connect(&kit, &KitContext::themeChanged, root, apply);
}

void followThemeInApplication(QObject* context, KitContext& kit) {
    auto apply = [&kit] { QApplication::setPalette(themePalette(kit.theme())); };
    apply();
    QObject::connect(&kit, &KitContext::themeChanged, context, apply);
}

} // namespace zanth
