/*
 * Fills a GapLayout once from the settings: the axis gives the direction, the cross alignment is
 * passed with each child, and spare length goes to stretches before or after the children.
 */
#include "gap.h"

#include "kit_metrics.h"
#include "zanth_common/ui/primitives/gap_layout.h"

namespace zanth {

Gap::Gap(Settings settings, const QList<QWidget*>& children, QWidget* parent)
    : QWidget(parent), m_settings(settings) {
    const bool horizontal = m_settings.axis == Qt::Horizontal;
    m_layout = new GapLayout(horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom,
                             kitPx(std::max(0.0, m_settings.gap)), m_settings.gapAfterLast, this);
    // Stays empty for stretch, as a Qt box layout lets an item without alignment fill its cell.
    Qt::Alignment cross;
    switch (m_settings.crossAxisAlignment) {
    case CrossAxisAlignment::stretch:
        break;
    case CrossAxisAlignment::center:
        cross = horizontal ? Qt::AlignVCenter : Qt::AlignHCenter;
        break;
    case CrossAxisAlignment::start:
        cross = horizontal ? Qt::AlignTop : Qt::AlignLeft;
        break;
    case CrossAxisAlignment::end:
        cross = horizontal ? Qt::AlignBottom : Qt::AlignRight;
        break;
    }
    const bool fill = m_settings.mainAxisSize == MainAxisSize::max;
    // Start gets only the closing stretch, end only this one, and center both, which share the
    // slack equally. With MainAxisSize::min neither is added, so mainAxisAlignment has no effect.
    if (fill && m_settings.mainAxisAlignment != MainAxisAlignment::start)
        m_layout->addStretch();
    for (QWidget* child : children)
        m_layout->addChild(child, 0, cross);
    if (fill && m_settings.mainAxisAlignment != MainAxisAlignment::end)
        m_layout->addStretch();
    // The minimum main-axis size: exactly the children and gaps.
    const QSizePolicy::Policy along = fill ? QSizePolicy::Preferred : QSizePolicy::Maximum;
    setSizePolicy(horizontal ? along : QSizePolicy::Preferred, horizontal ? QSizePolicy::Preferred : along);
}

} // namespace zanth
