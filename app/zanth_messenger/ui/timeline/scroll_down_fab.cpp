/*
 * Floats a round button over a list, with a count badge over its top edge. The constructor places
 * the button once, at x 4, y 8 in the fixed 48 by 52 widget. setCount then deletes and rebuilds
 * the badge as the count changes, so that a badge exists just while the stored count is above 0.
 */
#include "scroll_down_fab.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_badge_count.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"

namespace zanth::messenger {

namespace {

constexpr char32_t kScrollDownGlyph = 59412;
constexpr int kScrollDownBadgeHeight = 16;

} // namespace

ScrollDownFab::ScrollDownFab(KitContext& kit, std::function<void()> onPressed, QWidget* parent)
    : QWidget(parent), m_kit(kit) {
    setObjectName(QStringLiteral("RoomPage__scrollDownFab"));
    setFixedSize(kWidth, kHeight);
    const ZanthTheme& theme = kit.theme();
    ZanthIconButton::Settings down;
    down.icon = kScrollDownGlyph;
    down.iconSize = 24;
    down.size = kButton;
    down.background = qcolor(theme.colors().background);
    down.iconColour = qcolor(theme.colors().brandGreen);
    down.onTap = std::move(onPressed);
    m_button = new ZanthIconButton(kit, down, this);
    m_button->setAccessibleName(QStringLiteral("Прокрутить вниз"));
    m_button->setGeometry((kWidth - kButton) / 2, kButtonTop, kButton, kButton);
}

// A pointer taken from badge() dies with the next change of the count, as the old badge is deleted
// here.
void ScrollDownFab::setCount(std::optional<long long> count) {
    if (count && *count <= 0)
        count.reset();
    if (count == m_count && (m_badge != nullptr) == count.has_value())
        return;
    m_count = count;
    delete m_badge;
    m_badge = nullptr;
    if (!count)
        return;
    ZanthBadgeCount::Settings settings;
    settings.count = *count;
    settings.height = kScrollDownBadgeHeight;
    m_badge = new ZanthBadgeCount(m_kit, settings, this);
    m_badge->setObjectName(QStringLiteral("RoomPage__scrollDownBadge"));
    const QSize size = m_badge->sizeHint();
    // Capped at the widget's 48, since a child is clipped to its parent; a badge 30 wide stands at
    // x 18, y 4.
    const int width = std::min(kWidth, size.width());
    // Over the button's top edge, towards its right.
    m_badge->setGeometry(kWidth - width, kButtonTop - 4, width, size.height());
    m_badge->show();
    m_badge->raise();
}

} // namespace zanth::messenger
