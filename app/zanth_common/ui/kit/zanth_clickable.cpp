#include "zanth_clickable.h"

#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/scale_surface.h"

#include <QPainter>
#include <QVBoxLayout>

namespace zanth {

namespace {

// A scale surface that paints the clickable's decoration under its child.
class ClickableScaleSurface : public ScaleSurface {
public:
    explicit ClickableScaleSurface(Decoration decoration) : m_decoration(std::move(decoration)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        decoration::paint(p, QRectF(rect()), m_decoration);
    }

private:
    Decoration m_decoration;
};

} // namespace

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
    if (m_settings.scaleOnPress) {
        m_scale = new ClickableScaleSurface(decoration);
        m_scale->setStill([&kit] { return kit.optimizedGraphics(); });
        if (m_settings.onTap)
            m_scale->setOnTap(m_settings.onTap);
        if (m_settings.onLongPress) {
            auto longPress = m_settings.onLongPress;
            m_scale->setOnLongPress([longPress](QPoint) { longPress(); });
        }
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
    }
    surface->setObjectName(QStringLiteral("ZanthClickableSurface"));
    outer->addWidget(surface);
    auto* inner = new QVBoxLayout(surface);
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
    const CornerRadii radii = m_settings.border ? m_settings.border->radius : CornerRadii{};
    decoration::paintShadows(p, QRectF(rect()), radii, false, m_settings.shadows);
}

} // namespace zanth
