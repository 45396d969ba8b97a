/*
 * Paints one solid fill whose colour is worked out from the current theme at each paint, so a
 * theme switch needs no more than the repaint connected in the constructor.
 */
#include "zanth_tasks/ui/themed_box.h"

#include "zanth_common/ui/theme/zanth_theme.h"

#include <QPainter>
#include <QPainterPath>

namespace zanth::tasks {

// The kit is kept by reference and read in paintEvent, so it must outlive the box.
ThemedBox::ThemedBox(KitContext& kit, ThemedColour colour, double radius, QMargins inset, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_colour(std::move(colour)), m_radius(radius), m_inset(inset) {
    connect(&kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
}

ThemedBox* ThemedBox::line(KitContext& kit, ThemedColour colour, int inset, QWidget* parent) {
    auto* box = new ThemedBox(kit, std::move(colour), 0, QMargins(inset, 0, inset, 0), parent);
    box->setFixedHeight(1);
    return box;
}

ThemedBox* ThemedBox::divider(KitContext& kit, int inset, QWidget* parent) {
    return line(kit, [](const ZanthTheme& theme) { return qcolor(theme.colors().divider); }, inset, parent);
}

void ThemedBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRectF area = QRectF(rect().marginsRemoved(m_inset));
    const QColor colour = m_colour(m_kit.theme());
    // Without corners the fill goes straight onto the pixels, unsmoothed, which keeps a one-pixel
    // line sharp.
    if (m_radius <= 0) {
        p.fillRect(area, colour);
        return;
    }
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(area, m_radius, m_radius);
    p.fillPath(path, colour);
}

} // namespace zanth::tasks
