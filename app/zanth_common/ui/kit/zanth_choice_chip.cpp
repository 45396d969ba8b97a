/*
 * Builds a rounded, tappable chip from its own copy of the settings: a decorated surface holding
 * one text label. The constructor creates both widgets before it calls applyColours, which
 * dereferences them. That method runs again on each theme change, so the colours follow the theme
 * while the layout stays as built. The selected flag picks both the fill and the label colour.
 */
#include "zanth_choice_chip.h"

#include "kit_metrics.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QHBoxLayout>

namespace zanth {

ZanthChoiceChip::ZanthChoiceChip(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_surface = new InkSurface;
    m_surface->setObjectName(QStringLiteral("ZanthChoiceChipSurface"));
    // A screen reader reads the chip's stop by its label.
    m_surface->setAccessibleName(m_settings.label);
    // The toolkit's chip: at least 32 high, 4 around the label's own padding.
    m_surface->setMinimumHeight(32);
    // An empty callback is not passed on, since calling an empty std::function throws.
    if (m_settings.onSelected)
        m_surface->setOnTap(m_settings.onSelected);
    outer->addWidget(m_surface);
    auto* row = new QHBoxLayout(m_surface);
    const int side = 4 + kitPx(m_settings.labelPadding);
    row->setContentsMargins(side, 4, side, 4);
    m_label = new TextView(m_settings.label, TextStyle());
    m_label->setObjectName(QStringLiteral("ZanthChoiceChipLabel"));
    m_label->setMaxLines(5);
    row->addWidget(m_label, 1, Qt::AlignVCenter);
    applyColours();
    connect(&m_kit, &KitContext::themeChanged, this, &ZanthChoiceChip::applyColours);
}

QColor ZanthChoiceChip::background() const {
    const ThemeColors& c = m_kit.theme().colors();
    if (m_settings.selected)
        return qcolor(c.brandGreen);
    // Reached only when unselected. An override stays the same across theme changes; only the
    // fallback follows the theme.
    return m_settings.unselectedBackground.value_or(qcolor(c.scaffoldBackground));
}

void ZanthChoiceChip::applyColours() {
    const ThemeColors& c = m_kit.theme().colors();
    Decoration d;
    d.fill = background();
    d.radii = CornerRadii::all(8);
    m_surface->setDecoration(d);
    const TextStyle style = m_settings.labelStyle.value_or(m_kit.theme().text(TextRole::bodyLarge));
    m_label->setStyle(style.withColour(qcolor(m_settings.selected ? c.white : c.strongText)));
}

} // namespace zanth
