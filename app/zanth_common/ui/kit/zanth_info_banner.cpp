/*
 * Resolves the banner's colours from the settings and the theme, then lays out two texts on a
 * surface that handles the tap itself. The colours are worked out once, during construction, and
 * the fill comes first because the action's text colour is derived from it.
 */
#include "zanth_info_banner.h"

#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/app_colors.h"
#include "zanth_common/ui/theme/kit_styles.h"
#include "zanth_common/ui/theme/theme_palette.h"

#include <QBoxLayout>

namespace zanth {

ZanthInfoBanner::ZanthInfoBanner(KitContext& kit, Settings settings, QWidget* parent) : InkSurface(parent) {
    const ZanthTheme& theme = kit.theme();
    QColor fill;
    // An explicit background wins in both themes; the tint made from the text colour is used only
    // in the light one.
    if (settings.background) {
        fill = *settings.background;
    } else if (theme.isDark()) {
        fill = QColor::fromRgba(kNoticeStyle.bannerFill);
    } else {
        fill = QColor::fromRgba(withOpacity(settings.textColour.rgba(), 0.12));
    }
    Decoration look;
    look.fill = fill;
    look.radii = CornerRadii::all(10);
    look.border = Border{settings.borderColour.value_or(QColor::fromRgba(app_colors::orangeLightColor)), 1};
    setDecoration(look);
    if (settings.onTap)
        setOnTap(settings.onTap);

    const bool horizontal = settings.axis == Qt::Horizontal;
    auto* box = new QBoxLayout(horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
    box->setContentsMargins(16, 16, 16, 16);
    box->setSpacing(4);
    const TextStyle body = theme.text(TextRole::bodyLarge);
    m_message = new TextView(
        settings.message,
        body.withLetterSpacing(0.2).withSize(settings.messageFontSize).withColour(settings.messageColour));
    m_message->setAlignment(Qt::AlignHCenter);
    // The action's accent on a wash of its own reads about 2:1 in the light theme (the orange of
    // the invitations); it takes a tone of its hue that reads on the fill, and keeps its own
    // where that reads already.
    const QColor action = QColor::fromRgba(
        readableInk(settings.textColour.rgba(), laidOver(fill.rgba(), theme.colors().background)));
    m_action = new TextView(settings.actionLabel, body.withColour(action));
    m_action->setAlignment(Qt::AlignHCenter);
    // The texts let mouse events through, so a press on a word reaches the banner like one beside
    // it.
    for (TextView* text : {m_message, m_action})
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (horizontal) {
        // Maximum stops each text from growing past its hint, which leaves the spare width to the
        // stretch between them and pushes the two to opposite edges.
        m_message->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
        m_action->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
        box->addWidget(m_message, 0, Qt::AlignVCenter);
        box->addStretch(1);
        box->addWidget(m_action, 0, Qt::AlignVCenter);
    } else {
        box->addWidget(m_message);
        box->addWidget(m_action);
    }
}

} // namespace zanth
