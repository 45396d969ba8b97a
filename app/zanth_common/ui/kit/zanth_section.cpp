/*
 * Lays out two kinds of captioned block, each a column with its caption first. ZanthSection puts a
 * label over an optional value and child in a GapLayout; ZanthSectionNode puts a section title
 * over a list of body widgets in a plain box layout. Both build everything in the constructor, and
 * their getters return the text views made there.
 */
#include "zanth_section.h"

#include "theme_follow.h"
#include "zanth_common/ui/primitives/gap_layout.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_typography.h"

#include <QVBoxLayout>

namespace zanth {

ZanthSection::ZanthSection(KitContext& kit, Settings settings, QWidget* parent) : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    auto* column = new GapLayout(QBoxLayout::TopToBottom, settings.spacing, false, this);
    column->setContentsMargins(0, 0, 0, 0);
    // The style is passed as a function of the theme, not as a ready value, so it can be worked
    // out again for another theme.
    m_label = themedText(
        kit, settings.label,
        [](const ZanthTheme& now) { return now.text(TextRole::bodyLarge).withColour(qcolor(now.colors().mutedOrLight)); },
        nullptr);
    m_label->setObjectName(QStringLiteral("sectionLabel"));
    column->addChild(m_label);
    // An empty value makes no view, so valueView() stays null and its callers must check.
    if (!settings.value.isEmpty()) {
        m_value = themedText(
            kit, settings.value, [](const ZanthTheme& now) { return now.text(TextRole::bodyLarge); }, nullptr);
        m_value->setObjectName(QStringLiteral("sectionValue"));
        column->addChild(m_value);
    }
    if (settings.child)
        column->addChild(settings.child);
}

ZanthSectionNode::ZanthSectionNode(KitContext& kit, Settings settings, QWidget* parent) : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(settings.horizontalPadding, 0, settings.horizontalPadding, 0);
    column->setSpacing(0);
    m_title = ZanthTypography::sectionTitle(kit, settings.title);
    column->addWidget(m_title);
    // The layout's own spacing is 0, so this is the one gap: body parts follow each other
    // directly.
    column->addSpacing(settings.titleGap);
    // as_const keeps the loop from detaching the list.
    for (QWidget* part : std::as_const(settings.body))
        column->addWidget(part);
}

} // namespace zanth
