/*
 * Builds a fixed-size round button with a centred cross on an ink surface. The settings decide
 * once whether it reacts to taps and which name is read out; applyColours then colours it, and
 * again on each theme change. Fill and outline come straight from the settings, so a theme change
 * can alter only the cross, and only when crossColour is unset.
 */
#include "zanth_close_circle_button.h"

#include "zanth_common/ui/primitives/accessible_role.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"

#include <QVBoxLayout>

namespace zanth {

ZanthCloseCircleButton::ZanthCloseCircleButton(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    // The outer widget takes the label as given, test labels included; only the surface's name is
    // filtered further down.
    if (m_settings.semanticLabel && !m_settings.semanticLabel->isEmpty()) {
        setObjectName(*m_settings.semanticLabel);
        setAccessibleName(*m_settings.semanticLabel);
    }
    setFixedSize(side, side);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_surface = new InkSurface;
    m_surface->setObjectName(QStringLiteral("ZanthCloseCircleButtonSurface"));
    // The surface takes the focus, so a screen reader reads the label there; the cross shows no
    // text, so an "@id…" test label (never read) leaves it "Закрыть", what it does.
    const QString label = m_settings.semanticLabel.value_or(QString());
    m_surface->setAccessibleName(label.isEmpty() || accessible::isTestLabel(label) ? QStringLiteral("Закрыть") : label);
    if (m_settings.onTap)
        m_surface->setOnTap(m_settings.onTap);
    // An empty onTap converts to false, so the flag agrees with whether a handler was set just
    // above.
    accessible::setButton(m_surface, bool(m_settings.onTap));
    outer->addWidget(m_surface);
    auto* inner = new QVBoxLayout(m_surface);
    // The side is 30, so margins of 8 leave exactly the 14 of the glyph.
    inner->setContentsMargins(8, 8, 8, 8);
    m_cross = new GlyphIcon(ZanthTheme::iconFamily(), crossGlyph, 14, QColor());
    inner->addWidget(m_cross, 0, Qt::AlignCenter);
    applyColours();
    connect(&m_kit, &KitContext::themeChanged, this, &ZanthCloseCircleButton::applyColours);
}

void ZanthCloseCircleButton::applyColours() {
    Decoration d;
    d.circle = true;
    d.fill = m_settings.fill;
    d.border = Border{m_settings.outline, 1};
    m_surface->setDecoration(d);
    m_cross->setColour(m_settings.crossColour.value_or(qcolor(m_kit.theme().colors().icon)));
}

} // namespace zanth
