/*
 * Shows a text, with an optional title above it, in a rounded box whose fill and border are both
 * optional. Everything is decided at construction from the settings and the theme.
 */
#include "zanth_info_tip.h"

#include "decorated_box.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QVBoxLayout>

namespace zanth {

ZanthInfoTip::ZanthInfoTip(KitContext& kit, Settings settings, QWidget* parent) : QWidget(parent) {
    const ZanthTheme& theme = kit.theme();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Decoration look;
    look.fill = settings.background.value_or(Qt::transparent);
    look.radii = CornerRadii::all(20);
    // Needs both a colour and a width above 0; a colour alone leaves the box without a border.
    if (settings.borderColour && settings.borderWidth > 0)
        look.border = Border{*settings.borderColour, settings.borderWidth};
    auto* box = new DecoratedBox(look);
    outer->addWidget(box);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(12, 16, 16, 16);
    column->setSpacing(0);
    // A missing and an empty title are treated alike: neither the view nor the 8 pixel gap is
    // added, so the text starts at the top padding.
    if (settings.title && !settings.title->isEmpty()) {
        m_title = new TextView(*settings.title, theme.text(TextRole::headlineSmall)
                                                    .withSize(20)
                                                    .withLineHeight(1.2)
                                                    .withColour(settings.textColour));
        column->addWidget(m_title);
        column->addSpacing(8);
    }
    // A given style replaces the default whole, colour included, so textColour then reaches only
    // the title. The default line height is a factor of the font size: 20 / 14 at size 14 gives
    // lines of 20 pixels.
    const TextStyle style = settings.textStyle.value_or(theme.text(TextRole::titleMedium)
                                                            .withSize(14)
                                                            .withLineHeight(20.0 / 14)
                                                            .withWeight(400)
                                                            .withColour(settings.textColour));
    m_text = new TextView(settings.text, style);
    column->addWidget(m_text);
}

} // namespace zanth
