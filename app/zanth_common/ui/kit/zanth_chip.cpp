/*
 * Builds a chip of fixed height from a surface, a label and an optional remove button. The
 * constructor creates the parts without colours on the surface and label, then applyColours fills
 * these in and runs again on each theme change. Both the label and the cross ask labelColour for
 * their colour, so the choice is made in one place.
 */
#include "zanth_chip.h"

#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_icon_button.h"

#include <QHBoxLayout>

namespace zanth {

ZanthChip::ZanthChip(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    // Fits one label line of 16 between the row's margins of 6.
    setFixedHeight(28);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_surface = new InkSurface;
    m_surface->setObjectName(QStringLiteral("ZanthChipSurface"));
    if (m_settings.onTap)
        m_surface->setOnTap(m_settings.onTap);
    outer->addWidget(m_surface);
    auto* row = new QHBoxLayout(m_surface);
    // With a cross at the end the right margin is halved.
    row->setContentsMargins(12, 6, m_settings.onRemove ? 6 : 12, 6);
    row->setSpacing(4);
    // The empty style is a placeholder until applyColours sets the real one.
    m_label = new TextView(m_settings.label, TextStyle());
    m_label->setObjectName(QStringLiteral("ZanthChipLabel"));
    m_label->setMaxLines(1);
    row->addWidget(m_label, 0, Qt::AlignVCenter);
    if (m_settings.onRemove) {
        ZanthIconButton::Settings cross;
        cross.onTap = m_settings.onRemove;
        cross.icon = 59397;
        cross.iconSize = 12;
        cross.size = 12;
        cross.iconColour = labelColour();
        cross.tooltip = QStringLiteral("Удалить");
        cross.padding = QMargins();
        m_remove = new ZanthIconButton(kit, cross);
        m_remove->setObjectName(QStringLiteral("ZanthChipRemove"));
        row->addWidget(m_remove, 0, Qt::AlignVCenter);
    }
    // Must follow the creation of the surface and the label, which it uses without a null check.
    applyColours();
    connect(&m_kit, &KitContext::themeChanged, this, &ZanthChip::applyColours);
}

void ZanthChip::applyColours() {
    const ThemeColors& c = m_kit.theme().colors();
    Decoration d;
    // Selection overrides a custom fill. That fill is a fixed colour and stays the same when the
    // theme changes.
    d.fill = m_settings.selected ? qcolor(c.brandGreen) : m_settings.fill.value_or(qcolor(c.background));
    d.radii = CornerRadii::all(8);
    m_surface->setDecoration(d);
    m_label->setStyle(m_kit.theme()
                          .text(TextRole::bodyLarge)
                          .withSize(12)
                          .withLineHeight(16.0 / 12)
                          .withColour(labelColour()));
}

// The cross takes the label's colour: a white one vanished on an unselected chip.
QColor ZanthChip::labelColour() const {
    const ThemeColors& c = m_kit.theme().colors();
    // Selection is tested first, so accentLabel has no effect on a selected chip.
    if (m_settings.selected)
        return qcolor(c.white);
    return qcolor(m_settings.accentLabel ? c.brandGreen : c.secondaryText);
}

} // namespace zanth
