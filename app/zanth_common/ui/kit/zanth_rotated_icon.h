#pragma once

#include "kit_context.h"

#include <QVariantAnimation>
#include <QWidget>

namespace zanth {

class GlyphIcon;

// The chevron of an expandable tile or section: runAnimation() turns it half a turn (300 ms,
// linearly) and back on the next call. The owner calls it when the user opens or closes the
// section; the icon watches nothing itself.
class ZanthRotatedIcon : public QWidget {
    Q_OBJECT
public:
    static constexpr int durationMs = 300;
    static constexpr double expandedTurns = 0.5;

    ZanthRotatedIcon(char32_t glyph, double sizePx, const QColor& colour, QWidget* parent = nullptr);

    void runAnimation();
    bool isExpanded() const { return m_expanded; }
    // 0 is the icon's own orientation, 0.5 half a turn.
    double turns() const;
    bool isAnimating() const { return m_turn.state() == QAbstractAnimation::Running; }
    GlyphIcon* icon() const { return m_icon; }

private:
    bool m_expanded = false;
    GlyphIcon* m_icon = nullptr;
    QVariantAnimation m_turn;
};

} // namespace zanth
