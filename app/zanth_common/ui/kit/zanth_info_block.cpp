/*
 * Stacks one bullet row per item inside a decorated box, or collapses to nothing when the list is
 * empty. The row list doubles as the state: the size hints test it to tell an empty block from a
 * filled one.
 */
#include "zanth_info_block.h"

#include "decorated_box.h"
#include "property_with_icon.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/app_colors.h"
#include "zanth_common/ui/theme/kit_styles.h"
#include "zanth_common/ui/theme/text_tones.h"

#include <QVBoxLayout>

namespace zanth {

ZanthInfoBlock::ZanthInfoBlock(KitContext& kit, QList<ZanthInfoBlockItem> items, QWidget* parent)
    : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Returns before the box is made, so no padding or border shows. The rows stay empty, which
    // makes both size hints report 0 by 0.
    if (items.isEmpty()) {
        setFixedSize(0, 0);
        return;
    }
    Decoration look;
    look.fill = QColor::fromRgba(kit.theme().isDark() ? app_colors::blueColorDull : kNoticeStyle.infoBlockLight);
    const QColor blue = QColor::fromRgba(kit.theme().pick(infoBlockBlue));
    look.border = Border{QColor::fromRgba(kit.theme().pick(infoBlockBorder)), 0.5};
    look.radii = CornerRadii::all(20);
    auto* box = new DecoratedBox(look);
    outer->addWidget(box);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(12, 16, 12, 16);
    column->setSpacing(12);
    for (const ZanthInfoBlockItem& item : items) {
        PropertyWithIcon::Settings row;
        row.text = item.text;
        // The text and its bullet take the same blue, chosen for the theme in force at
        // construction.
        row.colour = blue;
        row.leading = new TextView(QStringLiteral("•"),
                                   kit.theme().text(TextRole::bodyLarge).withSize(16).withColour(blue));
        auto* property = new PropertyWithIcon(kit, row);
        m_rows.append(property);
        column->addWidget(property);
    }
}

QSize ZanthInfoBlock::sizeHint() const {
    // With rows present, the base class takes the hint from the layout, which covers the box's
    // margins and the 12 pixel gaps.
    return m_rows.isEmpty() ? QSize(0, 0) : QWidget::sizeHint();
}

QSize ZanthInfoBlock::minimumSizeHint() const {
    return m_rows.isEmpty() ? QSize(0, 0) : QWidget::minimumSizeHint();
}

} // namespace zanth
