/*
 * Nests a fixed-size ink surface in a plain widget and stacks the glyph, and the spinner when
 * loading, on that surface. Taps and the round decoration belong to the surface, while the outer
 * widget only decides how much room is taken around it. All colours go through applyColours(),
 * which runs at the end of construction, on a theme change and when the widget is enabled or
 * disabled.
 */
#include "zanth_icon_button.h"

#include "zanth_common/ui/primitives/accessible_role.h"

#include "kit_metrics.h"
#include "zanth_circular_progress_indicator.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>

#include <algorithm>

namespace zanth {

ZanthIconButton::ZanthIconButton(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    if (m_settings.semanticLabel && !m_settings.semanticLabel->isEmpty()) {
        // The label doubles as the object name, so changing its text also changes what a lookup by
        // name finds.
        setObjectName(*m_settings.semanticLabel);
        setAccessibleName(*m_settings.semanticLabel);
    }
    if (!m_settings.tooltip.isEmpty())
        setToolTip(m_settings.tooltip);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_surface = new InkSurface;
    m_surface->setObjectName(QStringLiteral("ZanthIconButtonSurface"));
    // The surface takes the focus, so a screen reader reads its name: the tooltip, else the label.
    m_surface->setAccessibleName(!m_settings.tooltip.isEmpty() ? m_settings.tooltip
                                                               : m_settings.semanticLabel.value_or(QString()));
    m_surface->setFixedSize(buttonSize());
    if (m_settings.onTap)
        m_surface->setOnTap(m_settings.onTap);
    accessible::setButton(m_surface, bool(m_settings.onTap));
    outer->addWidget(m_surface, 0, m_settings.centred ? Qt::AlignCenter : Qt::Alignment());
    // When centred, the outer widget grows to fill its cell while the surface keeps its fixed size
    // in the middle.
    setSizePolicy(m_settings.centred ? QSizePolicy::Expanding : QSizePolicy::Fixed,
                  m_settings.centred ? QSizePolicy::Expanding : QSizePolicy::Fixed);

    auto* cell = new QGridLayout(m_surface);
    cell->setContentsMargins(0, 0, 0, 0);
    // The glyph starts with an invalid colour; applyColours() below gives it the real one, so it
    // must run after the surface and the glyph exist.
    m_icon = new GlyphIcon(ZanthTheme::iconFamily(), m_settings.icon, m_settings.iconSize, QColor());
    cell->addWidget(m_icon, 0, 0, Qt::AlignCenter);
    if (m_settings.loading) {
        ZanthCircularProgressIndicator::Settings spin;
        spin.background = Qt::transparent;
        spin.strokeWidth = 2;
        m_spinner = new ZanthCircularProgressIndicator(kit, spin);
        m_spinner->setObjectName(QStringLiteral("ZanthIconButtonSpinner"));
        // Shares the glyph's grid cell and is added after it, so it lies on top. Having no
        // alignment, it may fill the whole cell.
        cell->addWidget(m_spinner, 0, 0);
    }
    applyColours();
    connect(&m_kit, &KitContext::themeChanged, this, &ZanthIconButton::applyColours);
}

QSize ZanthIconButton::buttonSize() const {
    const QMargins& p = m_settings.padding;
    // The larger of the two wins on each axis: an icon of 20 with padding 8 + 8 needs 36 and beats
    // a size of 20, while a size of 48 would stay 48.
    const double w = std::max(m_settings.size, m_settings.iconSize + p.left() + p.right());
    const double h = std::max(m_settings.size, m_settings.iconSize + p.top() + p.bottom());
    return QSize(kitPx(w), kitPx(h));
}

QSize ZanthIconButton::sizeHint() const {
    return buttonSize();
}

QColor ZanthIconButton::shownIconColour() const {
    const ThemeColors& c = m_kit.theme().colors();
    // The disabled colour wins over a custom icon colour, whether the callback is missing or the
    // widget is turned off.
    if (!m_settings.onTap || !isEnabled())
        return qcolor(c.disabledIcon);
    return m_settings.iconColour.value_or(qcolor(c.icon));
}

void ZanthIconButton::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        applyColours();
}

void ZanthIconButton::applyColours() {
    Decoration d;
    d.circle = true; // the ink stays inside the round target
    // The border depends on the fill: greyBorder without a background draws nothing.
    if (m_settings.background) {
        d.fill = m_settings.background;
        if (m_settings.greyBorder) {
            const QColor colour = m_settings.borderColour.value_or(qcolor(m_kit.theme().colors().outline));
            d.border = Border{colour, m_settings.borderWidth};
        }
    }
    // The decoration is built from scratch and set whole, so nothing of the former theme's colours
    // is left in it.
    m_surface->setDecoration(d);
    m_icon->setColour(shownIconColour());
}

} // namespace zanth
