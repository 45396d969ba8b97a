/*
 * Builds a 44-size icon button around a 24-size glyph, hands it the caller's callback as its tap
 * handler, and reuses the tooltip text as the accessible name, so both stay the same.
 */
#include "your_ideas_faq_button.h"

#include "zanth_common/ui/kit/zanth_icon_button.h"

namespace zanth::ideas {

namespace {
constexpr char32_t kFaqGlyph = 59754;
}

QWidget* yourIdeasFaqButton(KitContext& kit, std::function<void()> open) {
    ZanthIconButton::Settings settings;
    settings.icon = kFaqGlyph;
    settings.iconSize = 24;
    settings.size = 44;
    settings.tooltip = QStringLiteral("Часто задаваемые вопросы");
    settings.onTap = std::move(open);
    auto* button = new ZanthIconButton(kit, settings);
    button->setObjectName(QStringLiteral("YourIdeasFaqButton"));
    button->setAccessibleName(settings.tooltip);
    return button;
}

} // namespace zanth::ideas
