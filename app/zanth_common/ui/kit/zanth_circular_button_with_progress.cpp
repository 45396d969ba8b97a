/*
 * Lays out a fixed-width column: an outlined circle with a glyph in it, and an optional caption
 * below. The settings decide during construction whether the spinner and the caption exist at all.
 * applyColours runs last, since it needs the circle and the icon, and skips a missing caption. It
 * runs again on each theme change; the spinner listens for that itself.
 */
#include "zanth_circular_button_with_progress.h"

#include "kit_metrics.h"
#include "zanth_circular_progress_indicator.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace zanth {

ZanthCircularButtonWithProgress::ZanthCircularButtonWithProgress(KitContext& kit, Settings settings,
                                                                 QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    setFixedWidth(kitPx(m_settings.totalWidth));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    const int d = kitPx(m_settings.diameter);
    m_circle = new InkSurface;
    m_circle->setObjectName(QStringLiteral("ZanthCircularButtonCircle"));
    // The circle takes the focus; the caption under it names the action.
    m_circle->setAccessibleName(m_settings.label.value_or(QString()));
    m_circle->setFixedSize(d, d);
    if (m_settings.onTap)
        m_circle->setOnTap(m_settings.onTap);
    // Icon and ring are centred in the circle; the icon fits its padding of 8.
    auto* cell = new QGridLayout(m_circle);
    cell->setContentsMargins(0, 0, 0, 0);
    // The default diameter of 36 gives a glyph size of 16. The empty colour only holds the place
    // until applyColours sets the real one.
    m_icon = new GlyphIcon(ZanthTheme::iconFamily(), m_settings.icon, m_settings.diameter / 2 - 2, QColor());
    cell->addWidget(m_icon, 0, 0, Qt::AlignCenter);
    if (m_settings.loading) {
        // The toolkit's ring fills the padded area and is drawn half as large again.
        const double inner = m_settings.diameter - 16;
        ZanthCircularProgressIndicator::Settings spin;
        // The spinner fills its whole square with this colour before drawing the arc, so its
        // default veil would cover the icon.
        spin.background = Qt::transparent;
        // For diameter 36, inner is 20, the box 30 and the stroke 2.25. The spinner keeps its arc
        // inside the box, so the arc's centre line is 27.75 across and stays within the circle.
        spin.size = inner * 1.5;
        spin.strokeWidth = 1.5 * 1.5;
        m_spinner = new ZanthCircularProgressIndicator(kit, spin);
        m_spinner->setObjectName(QStringLiteral("ZanthCircularButtonSpinner"));
        // Sharing cell 0, 0 with the icon makes the two overlap. The spinner is added later and so
        // paints on top, and it lets mouse events through to the circle.
        cell->addWidget(m_spinner, 0, 0, Qt::AlignCenter);
    }
    column->addWidget(m_circle, 0, Qt::AlignHCenter);
    if (m_settings.label) {
        m_caption = new TextView(*m_settings.label, TextStyle());
        m_caption->setObjectName(QStringLiteral("ZanthCircularButtonLabel"));
        m_caption->setAlignment(Qt::AlignHCenter);
        m_caption->setMaxLines(2);
        column->addWidget(m_caption);
    }
    // Takes up spare height, so the circle and caption stay at the top when the widget is given
    // more room than it needs.
    column->addStretch();
    applyColours();
    connect(&m_kit, &KitContext::themeChanged, this, &ZanthCircularButtonWithProgress::applyColours);
}

QSize ZanthCircularButtonWithProgress::sizeHint() const {
    const int w = kitPx(m_settings.totalWidth);
    return QSize(w, heightForWidth(w));
}

void ZanthCircularButtonWithProgress::applyColours() {
    const ZanthTheme& theme = m_kit.theme();
    Decoration d;
    d.circle = true;
    d.fill = qcolor(theme.colors().background);
    d.border = Border{qcolor(theme.colors().outline), 1};
    m_circle->setDecoration(d);
    // A given iconColour outlasts theme changes; without one, black is read from the current theme
    // each time.
    m_icon->setColour(m_settings.iconColour.value_or(qcolor(theme.colors().black)));
    if (m_caption)
        m_caption->setStyle(theme.text(TextRole::titleSmall).withLineHeight(1.0));
}

} // namespace zanth
