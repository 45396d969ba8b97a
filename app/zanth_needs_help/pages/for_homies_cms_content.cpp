/*
 * Lays out a section's title, its Markdown body and, if it has a room, a link to the chat. All of
 * it is read from the section state once, in the constructor, and nothing here follows later
 * changes, so new content needs a new widget.
 */
#include "for_homies_cms_content.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_link.h"
#include "zanth_common/ui/kit/zanth_markdown_content.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_needs_help/stores/cms_section_state.h"

#include <QVBoxLayout>

namespace zanth::needs_help {

ForHomiesCmsContent::ForHomiesCmsContent(const NeedsHelpPagesContext& c, CmsSectionState& section, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("ForHomiesCmsContent"));
    KitContext& kit = *c.kit;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // Without an item the title is empty and the chat link is left out; the body is read
    // separately, through content().
    const std::optional<BaseSectionContent> item = section.sectionContent();
    auto* title = new TextView(item ? item->title : QString(), kit.theme().text(TextRole::headlineSmall), this);
    title->setObjectName(QStringLiteral("ForHomiesCmsContent__title"));
    column->addWidget(title);

    ZanthMarkdownContent::Settings md;
    md.text = section.content().value_or(QString());
    md.imageHeight = 196;
    md.backendContent = true;
    MarkdownStyleSheet sheet = MarkdownStyleSheet::forTheme(kit.theme());
    sheet.paragraph = kit.theme().text(TextRole::bodyLarge);
    // Every heading level gets the style of the title above, so the Markdown's own levels do not
    // differ in size. This must come after forTheme, which supplies the sheet being changed.
    for (TextStyle& heading : sheet.headings)
        heading = kit.theme().text(TextRole::headlineSmall);
    md.styleSheet = sheet;
    // Copies just the callback, since c is only a reference and may be gone when a picture is
    // tapped. A tap that brings no start index opens the gallery at the first picture.
    md.onImageTap = [open = c.openGallery](QWidget*, const QStringList& urls, std::optional<int> start) {
        if (open)
            open(urls, start.value_or(0));
    };
    column->addWidget(new ZanthMarkdownContent(kit, md, this));

    // A missing item and a missing channel id both end up as an empty string, so one check covers
    // them. Without a room m_chat is not set.
    const QString room = item ? item->messengerChannelId.value_or(QString()) : QString();
    if (!room.isEmpty()) {
        UIImageView::Settings p;
        p.source = QStringLiteral("packages/zanth_common/assets/images/messenger/discuss.png");
        p.width = 18;
        p.height = 18;
        p.fit = BoxFit::contain;
        auto* icon = new UIImageView(kit, p);
        icon->setFixedSize(18, 18);
        ZanthLink::Settings l;
        l.text = QStringLiteral("Обсудить в чате");
        l.leading = icon;
        l.onTap = [open = c.openRoom, room] {
            if (open)
                open(room);
        };
        m_chat = new ZanthLink(kit, l, this);
        m_chat->setObjectName(QStringLiteral("ForHomiesCmsContent__chat"));
        m_chat->setAccessibleName(l.text);
        // Keyboard focus may land on a widget inside the link, and a screen reader announces the
        // focused widget, so those inner stops carry the name too.
        for (QWidget* stop : m_chat->findChildren<QWidget*>())
            if (stop->focusPolicy() & Qt::TabFocus)
                stop->setAccessibleName(l.text);
        column->addWidget(m_chat, 0, Qt::AlignLeft);
    }
    column->addSpacing(24);
}

} // namespace zanth::needs_help
