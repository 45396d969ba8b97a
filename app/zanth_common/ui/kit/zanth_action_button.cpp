#include "zanth_action_button.h"

#include "zanth_common/ui/primitives/accessible_role.h"

#include "zanth_circular_progress_indicator.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QHBoxLayout>

#include <cmath>

namespace zanth {

ZanthActionButton::ZanthActionButton(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    if (m_settings.semanticLabel && !m_settings.semanticLabel->isEmpty()) {
        setObjectName(*m_settings.semanticLabel);
        setAccessibleName(*m_settings.semanticLabel);
    }
    const QString text = m_settings.text.value_or(QString());
    const double vpad = m_settings.loading ? 0 : m_settings.verticalPadding;

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_surface = new InkSurface;
    m_surface->setObjectName(QStringLiteral("ZanthActionButtonSurface"));
    m_surface->setHighlightColour(Qt::transparent);
    // While loading the button looks enabled but takes no press.
    if (m_settings.onTap && !m_settings.loading)
        m_surface->setOnTap(m_settings.onTap);
    // A loading button keeps its enabled colours, but a screen reader hears that a press would
    // do nothing yet.
    accessible::setButton(m_surface, m_settings.onTap && !m_settings.loading);
    m_surface->setProperty(accessible::kBusy, m_settings.loading);
    m_surface->setMinimumHeight(static_cast<int>(std::lround(m_settings.height)));
    m_surface->setMinimumWidth(static_cast<int>(std::lround(m_settings.minWidth.value_or(88))));
    outer->addWidget(m_surface);

    auto* row = new QHBoxLayout(m_surface);
    const int hpad = static_cast<int>(std::lround(m_settings.horizontalPadding + m_settings.contentPadding));
    const int v = static_cast<int>(std::lround(vpad));
    row->setContentsMargins(hpad, v, hpad, v);
    row->setSpacing(10);
    const TextStyle style = captionStyle();
    if (m_settings.icon) {
        const QColor iconColour = m_settings.iconColour.value_or(captionColour());
        auto* icon = new GlyphIcon(ZanthTheme::iconFamily(), *m_settings.icon, 16, iconColour);
        m_caption = new TextView(text, style);
        m_caption->setMaxLines(1);
        m_caption->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        if (m_settings.iconRowAlignment & (Qt::AlignHCenter | Qt::AlignRight))
            row->addStretch();
        row->addWidget(icon, 0, Qt::AlignVCenter);
        row->addWidget(m_caption, 0, Qt::AlignVCenter);
        if (!(m_settings.iconRowAlignment & Qt::AlignRight))
            row->addStretch();
    } else if (m_settings.loading) {
        // As wide as the caption on one line, so the button keeps its width.
        TextBox measure;
        measure.setText(text);
        measure.setStyle(style);
        const int captionWidth = static_cast<int>(std::ceil(measure.sizeForWidth().width()));
        ZanthCircularProgressIndicator::Settings spin;
        spin.background = Qt::transparent;
        spin.size = m_settings.height;
        spin.strokeWidth = 4;
        spin.colour = qcolor(kit.theme().colors().white);
        m_spinner = new ZanthCircularProgressIndicator(kit, spin);
        m_spinner->setObjectName(QStringLiteral("ZanthActionButtonSpinner"));
        m_spinner->setFixedSize(captionWidth, static_cast<int>(std::lround(m_settings.height)));
        row->addStretch();
        row->addWidget(m_spinner);
        row->addStretch();
    } else {
        m_caption = new TextView(text, style);
        m_caption->setAlignment(Qt::AlignHCenter);
        m_caption->setMaxLines(1);
        row->addWidget(m_caption, 1, Qt::AlignVCenter);
    }
    if (m_caption) {
        m_caption->setObjectName(QStringLiteral("ZanthActionButtonCaption"));
        // A button without a press is inactive, and so is its caption: a reader hears it
        // unavailable, and its greyed look is the disabled state's, not a text to be read at 4.5:1.
        m_caption->setEnabled(showsEnabled());
    }
    repaintColours();
    connect(&m_kit, &KitContext::themeChanged, this, &ZanthActionButton::repaintColours);
}

QColor ZanthActionButton::fill() const {
    const ThemeColors& c = m_kit.theme().colors();
    if (!showsEnabled())
        return m_settings.disabledFillColour.value_or(qcolor(c.disabledFill));
    if (m_settings.fillColour)
        return *m_settings.fillColour;
    switch (m_settings.type) {
    case ZanthActionButtonType::main:
        return qcolor(c.brandGreen);
    case ZanthActionButtonType::outlined:
        return qcolor(c.background);
    case ZanthActionButtonType::grayButton:
        return qcolor(c.grayButtonFill);
    }
    return qcolor(c.brandGreen);
}

QColor ZanthActionButton::captionColour() const {
    const ThemeColors& c = m_kit.theme().colors();
    if (!showsEnabled())
        return m_settings.disabledCaptionColour.value_or(qcolor(c.disabledCaption));
    switch (m_settings.type) {
    case ZanthActionButtonType::main:
        return qcolor(c.white);
    case ZanthActionButtonType::grayButton:
        return qcolor(c.grayButtonText);
    case ZanthActionButtonType::outlined:
        break;
    }
    return qcolor(c.primaryText);
}

TextStyle ZanthActionButton::captionStyle() const {
    // A caller's own style keeps its colour on the caller's own fill (the ideas card's green on its
    // pale green); a disabled button shows the shared disabled caption whatever was given.
    if (m_settings.textStyle && showsEnabled())
        return *m_settings.textStyle;
    TextStyle style = m_settings.textStyle.value_or(m_kit.theme().text(TextRole::labelLarge));
    style.colour = captionColour();
    return style;
}

void ZanthActionButton::repaintColours() {
    Decoration d;
    d.fill = fill();
    // The pill's radius is clamped to half the height.
    d.radii = m_settings.cornerRadius.value_or(CornerRadii::all(1e6));
    if (m_settings.greyBorder)
        d.border = Border{qcolor(m_kit.theme().colors().outline), 1};
    else if (m_settings.borderSide)
        d.border = m_settings.borderSide;
    m_surface->setDecoration(d);
    if (m_caption)
        m_caption->setStyle(captionStyle());
}

} // namespace zanth
