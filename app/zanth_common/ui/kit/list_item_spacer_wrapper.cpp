/*
 * Hands the given widgets, in list order, to a top-to-bottom gap layout without margins,
 * left-aligned rather than stretched across the column.
 */
#include "list_item_spacer_wrapper.h"

#include "zanth_common/ui/primitives/gap_layout.h"

namespace zanth {

ListItemSpacerWrapper::ListItemSpacerWrapper(int spacing, const QList<QWidget*>& children, QWidget* parent)
    : QWidget(parent), m_spacing(spacing) {
    auto* column = new GapLayout(QBoxLayout::TopToBottom, spacing, false, this);
    column->setContentsMargins(0, 0, 0, 0);
    for (QWidget* child : children)
        column->addChild(child, 0, Qt::AlignLeft);
}

} // namespace zanth
