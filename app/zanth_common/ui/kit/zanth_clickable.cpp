/*
 * Wraps a child in a pressable, decorated surface and picks one of two reactions during
 * construction. With scaleOnPress a local box paints the decoration and a ScaleTap wraps that box;
 * otherwise one InkSurface carries both the decoration and the reaction. So just one of m_ink and
 * m_scale is set, and the child fills whichever widget is the holder. The outer widget itself
 * paints only the shadows.
 */
#include "zanth_clickable.h"

#include "scale_tap.h"
#include "zanth_common/ui/primitives/ink_surface.h"

#include <QPainter>
#include <QVBoxLayout>

namespace zanth {

namespace {

// The box the scale-tap card shrinks: the clickable's decoration under its child.
class ClickableDecoratedBox : public QWidget {
public:
    explicit ClickableDecoratedBox(Decoration decoration) : m_decoration(std::move(decoration)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        decoration::paint(p, QRectF(rect()), m_decoration);
    }

private:
    Decoration m_decoration;
};

} // namespace

// The radius applies even when the outline does not: a border of radius 8 and width 0 gives a
// rounded fill with no line. Without a border the radii keep their defaults.
Decoration ZanthClickable::decorationFor(const Settings& settings) {
    Decoration d;
    d.fill = settings.background;
    if (settings.border) {
        d.radii = settings.border->radius;
        if (settings.border->width > 0)
            d.border = Border{settings.border->colour, settings.border->width};
    }
    return d;
}

ZanthClickable::ZanthClickable(KitContext& kit, QWidget* child, Settings settings, QWidget* parent)
    : QWidget(parent), m_settings(std::move(settings)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    const Decoration decoration = decorationFor(m_settings);
    QWidget* surface = nullptr;
    QWidget* holder = nullptr;
    if (m_settings.scaleOnPress) {
        holder = new ClickableDecoratedBox(decoration);
        // Stays empty when there is no onLongPress. Wrapping an empty callback would give a
        // function that looks set but throws when called.
        ScaleTap::LongPress longPress;
        if (m_settings.onLongPress) {
            // The card reports where it stands; the clickable's callers never asked for that.
            longPress = [onLongPress = m_settings.onLongPress](double, double) { onLongPress(); };
        }
        m_scale = new ScaleTap(holder, m_settings.onTap, std::move(longPress), ScaleTapType::tap);
        // Passed as a function so that the mode can be asked for later and not frozen here. It
        // holds the kit by reference, so the kit must outlive the card.
        m_scale->setStill([&kit] { return kit.optimizedGraphics(); });
        m_scale->setRingRadii(decoration.radii);
        surface = m_scale;
    } else {
        m_ink = new InkSurface;
        m_ink->setDecoration(decoration);
        if (m_settings.onTap)
            m_ink->setOnTap(m_settings.onTap);
        if (m_settings.onLongPress) {
            auto longPress = m_settings.onLongPress;
            m_ink->setOnLongPress([longPress](QPoint) { longPress(); });
        }
        surface = m_ink;
        holder = m_ink;
    }
    surface->setObjectName(QStringLiteral("ZanthClickableSurface"));
    outer->addWidget(surface);
    // The layout goes on the holder, not on the surface: in the scaling case the child must sit
    // inside the decorated box to shrink together with it.
    auto* inner = new QVBoxLayout(holder);
    inner->setContentsMargins(0, 0, 0, 0);
    if (child)
        inner->addWidget(child);
}

double ZanthClickable::pressScale() const {
    return m_scale ? m_scale->scale() : 1.0;
}

void ZanthClickable::paintEvent(QPaintEvent*) {
    if (m_settings.shadows.isEmpty())
        return;
    QPainter p(this);
    // The same radii as in decorationFor, so the shadow's outline matches the surface. A widget
    // paints before its children, which puts the shadows underneath.
    const CornerRadii radii = m_settings.border ? m_settings.border->radius : CornerRadii{};
    decoration::paintShadows(p, QRectF(rect()), radii, false, m_settings.shadows);
}

} // namespace zanth
