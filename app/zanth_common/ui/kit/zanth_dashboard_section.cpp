/*
 * Builds a section from top to bottom in one column: the header row, the padded child, the gap.
 * Everything happens in the constructor, and parts that the settings leave out are not created, so
 * their accessors return null. Afterwards only the text styles change, as the theme callbacks
 * renew them.
 */
#include "zanth_dashboard_section.h"

#include "flat_text_button.h"
#include "theme_follow.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zanth {

ZanthDashboardSection::ZanthDashboardSection(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent) {
    const ZanthTheme& theme = kit.theme();
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Lets a parent layout ask for the height at a given width, which wrapping content in the
    // child needs.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setSpacing(0);
    if (settings.title) {
        // One function serves the first style and the later theme changes, so the two cannot drift
        // apart. It takes the theme as an argument and captures nothing.
        const auto defaultStyle = [](const ZanthTheme& now) {
            return now.text(TextRole::headlineMedium).withSize(20).withWeight(400).withLineHeight(1.2);
        };
        m_title = new TextView(*settings.title, settings.titleStyle.value_or(defaultStyle(theme)));
        // A style of the caller's stays the caller's to follow.
        if (!settings.titleStyle)
            followThemeStyle(kit, m_title, defaultStyle);
        m_title->setSoftWrap(false);
        m_title->setMaxLines(1);
        m_title->setObjectName(QStringLiteral("@idBlock"));
        m_title->setAccessibleName(QStringLiteral("@idBlock"));
        // Allowed to shrink (and cut), never to push the action away.
        m_title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        header->addWidget(m_title, 0, Qt::AlignVCenter);
        header->addSpacing(12);
    }
    if (settings.afterTitle)
        header->addWidget(settings.afterTitle, 0, Qt::AlignVCenter);
    // Takes up the free width, so the action sits at the right edge even without a title.
    header->addStretch(1);
    if (settings.actionText) {
        FlatTextButton::Settings b;
        b.text = *settings.actionText;
        b.style = theme.text(TextRole::bodyLarge);
        b.style.colour = qcolor(theme.colors().accentText);
        b.onTap = std::move(settings.onAction);
        // Padding 4 all round, moved 4 to the right: the text ends at the section's edge.
        b.padding = QMargins(4, 4, 0, 4);
        m_action = new FlatTextButton(b);
        m_action->setObjectName(QStringLiteral("dashboardSectionAction"));
        // The style set above holds only the colours of the theme at construction; this keeps the
        // label in step afterwards.
        followThemeStyle(kit, m_action->label(), [](const ZanthTheme& now) {
            return now.text(TextRole::bodyLarge).withColour(qcolor(now.colors().accentText));
        });
        header->addWidget(m_action, 0, Qt::AlignVCenter);
    }
    column->addLayout(header);
    if (settings.child) {
        auto* content = new QVBoxLayout;
        // The padding goes round the child alone; the header keeps the full width.
        content->setContentsMargins(settings.contentPadding);
        content->addWidget(settings.child);
        column->addLayout(content);
    }
    // The gap is part of the section's own height, so stacked sections need no spacing between
    // them for it.
    if (settings.bottomGap > 0)
        column->addSpacing(settings.bottomGap);
}

} // namespace zanth
