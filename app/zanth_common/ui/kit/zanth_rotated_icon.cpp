/*
 * Shows a glyph that turns between a resting and an expanded angle, each runAnimation() call
 * reversing the direction. The animation's values are written straight to the icon, whose current
 * angle is the start of the next run.
 */
#include "zanth_rotated_icon.h"

#include "zanth_common/ui/primitives/glyph_icon.h"

#include <QVBoxLayout>

#include <cmath>

namespace zanth {

ZanthRotatedIcon::ZanthRotatedIcon(char32_t glyph, double sizePx, const QColor& colour, QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_icon = new GlyphIcon(ZanthTheme::iconFamily(), glyph, sizePx, colour);
    layout->addWidget(m_icon);
    connect(&m_turn, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { m_icon->setTurns(v.toDouble()); });
}

double ZanthRotatedIcon::turns() const {
    return m_icon->turns();
}

void ZanthRotatedIcon::runAnimation() {
    // From wherever the icon stands, at the speed of a full run.
    const double target = m_expanded ? 0.0 : expandedTurns;
    // Flipped only after the target was chosen from the old state.
    m_expanded = !m_expanded;
    const double from = turns();
    m_turn.stop();
    // The time shrinks with the distance left: an icon caught a quarter of the way open closes in
    // a quarter of durationMs.
    const int ms = static_cast<int>(std::lround(durationMs * std::abs(target - from) / expandedTurns));
    // Distances that round to no time are set directly, so the icon still lands exactly on the
    // target.
    if (ms <= 0) {
        m_icon->setTurns(target);
        return;
    }
    m_turn.setStartValue(from);
    m_turn.setEndValue(target);
    m_turn.setDuration(ms);
    m_turn.start();
}

} // namespace zanth
