/*
 * Creates one choice chip per title in a wrapping layout and ties each to its index. The selected
 * flags are read once, at construction.
 */
#include "zanth_chips.h"

#include "zanth_choice_chip.h"
#include "zanth_common/ui/primitives/flow_layout.h"

namespace zanth {

ZanthChips::ZanthChips(KitContext& kit, const QStringList& titles, const QList<bool>& selected,
                       OnSelected onSelected, QWidget* parent)
    : QWidget(parent) {
    auto* wrap = new FlowLayout(this, 8, 8);
    wrap->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < titles.size(); ++i) {
        ZanthChoiceChip::Settings s;
        s.label = titles[i];
        // The flag list may be shorter than the titles; chips beyond its end are unselected.
        s.selected = i < selected.size() && selected[i];
        // Each chip keeps its own copy of the callback and its index, as i changes with the loop.
        if (onSelected)
            s.onSelected = [onSelected, i] { onSelected(i); };
        s.labelStyle = kit.theme().text(TextRole::bodyLarge).withSize(12).withLineHeight(16.0 / 12);
        s.labelPadding = 12;
        auto* chip = new ZanthChoiceChip(kit, s);
        chip->setObjectName(QStringLiteral("ZanthChip%1").arg(i));
        wrap->addWidget(chip);
        m_chips << chip;
    }
}

} // namespace zanth
