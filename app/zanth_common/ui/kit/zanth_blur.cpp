/*
 * Lays a blurring, tinted glass over a child widget. The layout sizes the child, while the resize
 * handler sizes the glass by hand and, with a radius, masks the whole widget.
 */
#include "zanth_blur.h"

#include "zanth_common/ui/primitives/backdrop_blur.h"

#include <QPainterPath>
#include <QRegion>
#include <QVBoxLayout>

namespace zanth {

ZanthBlur::ZanthBlur(KitContext& kit, QWidget* child, const QColor& overlayColour,
                     std::optional<double> cornerRadius, QWidget* parent)
    : QWidget(parent), m_tint(overlayColour), m_radius(cornerRadius.value_or(0)) {
    // The given alpha is scaled, not replaced: 0.8 becomes 0.4.
    m_tint.setAlphaF(m_tint.alphaF() * 0.5);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child)
        layout->addWidget(child);
    // Not in the layout: it lies over the child, which it blurs.
    m_glass = new BackdropBlur(sigma, this);
    m_glass->setObjectName(QStringLiteral("ZanthBlurGlass"));
    m_glass->setTint(m_tint);
    m_glass->setCornerRadius(m_radius);
    // The kit is captured by reference, so it must outlive the glass.
    m_glass->setEffectsOff([&kit] { return kit.optimizedGraphics(); });
    // Clicks pass through the glass to the child below.
    m_glass->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_glass->raise();
}

void ZanthBlur::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_glass->setGeometry(rect());
    // Raised again so that siblings added since construction do not cover the glass.
    m_glass->raise();
    if (m_radius > 0) {
        // The child is clipped to the corners as well.
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        setMask(QRegion(shape.toFillPolygon().toPolygon()));
    }
}

} // namespace zanth
