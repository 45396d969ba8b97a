/*
 * Makes a row or column whose gaps are spacer items put in by hand as children arrive, with the
 * layout's own margins and spacing held at zero. Both add methods run beforeChild before they
 * append, then count the child and, when asked, close with a trailing spacer.
 */
#include "gap_layout.h"

namespace zanth {

GapLayout::GapLayout(QBoxLayout::Direction direction, int gap, bool gapAfterLast, QWidget* parent)
    : QBoxLayout(direction, parent), m_gap(gap), m_gapAfterLast(gapAfterLast) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

void GapLayout::beforeChild() {
    if (m_trailing) {
        // removeItem takes the spacer out of the layout without freeing it, hence the delete. Left
        // in place, it would double the gap before the next child.
        removeItem(m_trailing);
        delete m_trailing;
        m_trailing = nullptr;
    }
    if (m_children > 0 && m_gap > 0)
        addSpacing(m_gap);
}

void GapLayout::addChild(QWidget* widget, int stretch, Qt::Alignment alignment) {
    beforeChild();
    addWidget(widget, stretch, alignment);
    ++m_children;
    if (m_gapAfterLast && m_gap > 0) {
        const bool horizontal = direction() == LeftToRight || direction() == RightToLeft;
        m_trailing = horizontal ? new QSpacerItem(m_gap, 0, QSizePolicy::Fixed, QSizePolicy::Minimum)
                                : new QSpacerItem(0, m_gap, QSizePolicy::Minimum, QSizePolicy::Fixed);
        addItem(m_trailing);
    }
}

void GapLayout::addChildLayout(QLayout* layout, int stretch) {
    beforeChild();
    addLayout(layout, stretch);
    ++m_children;
    if (m_gapAfterLast && m_gap > 0) {
        const bool horizontal = direction() == LeftToRight || direction() == RightToLeft;
        m_trailing = horizontal ? new QSpacerItem(m_gap, 0, QSizePolicy::Fixed, QSizePolicy::Minimum)
                                : new QSpacerItem(0, m_gap, QSizePolicy::Minimum, QSizePolicy::Fixed);
        addItem(m_trailing);
    }
}

} // namespace zanth
