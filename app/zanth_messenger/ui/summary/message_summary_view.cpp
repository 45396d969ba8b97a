/*
 * Shows one event as a compact icon and text. An event goes through setEvent, which picks a glyph,
 * passes the text through summaryText and ends in relayout; a missing event clears both.
 * summaryText strips the marks first, then caps the length, and only then shortens mentions, so
 * the pattern search works on a short string. The icon's visibility is the shared state that
 * sizeHint, heightForWidth and relayout read, and the three must reserve the same room for it.
 */
#include "message_summary_view.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/utils/text_utils.h"
#include "zanth_messenger/models/event.h"
#include "zanth_messenger/models/messenger_root.h"
#include "zanth_messenger/models/timeline.h"

#include <QRegularExpression>

namespace zanth::messenger {

namespace {
constexpr int kIconSize = 18;
constexpr int kIconGap = 4;
} // namespace

QString searchUserTags(const QString& text, const QString& serverName) {
    // Without a server name the pattern would have nothing to tell a mention's server part by.
    if (serverName.isEmpty())
        return text;
    // A user part never holds a blank, a colon or a bracket; a display name no closing bracket.
    const QRegularExpression mention(QStringLiteral("@([^\\s:()@]+):") + QRegularExpression::escape(serverName) +
                                     QStringLiteral("\\(([^)]*)\\)"));
    QString result;
    result.reserve(text.size());
    qsizetype position = 0;
    auto it = mention.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        // Copies the plain text since the previous match, then the name alone. With server "srv",
        // "hi @ann:srv(Ann B), ok" yields "hi ", then "@Ann B", and the tail ", ok" is added after
        // the loop.
        result += QStringView(text).mid(position, match.capturedStart() - position);
        result += QLatin1Char('@');
        result += match.captured(2);
        position = match.capturedEnd();
    }
    result += QStringView(text).mid(position);
    return result;
}

QString summaryText(const Event& event, const QString& serverName) {
    // A summary shows a line or two of the message and elides the rest: a long message is cut
    // long before, so that the row never lays out, measures and draws hundreds of kilobytes.
    constexpr qsizetype kMostChars = 500;
    QString text = text::cleanString(messageTypeText(event));
    if (text.size() > kMostChars) {
        qsizetype cut = kMostChars;
        // Lengths count UTF-16 units. If unit 499 is the first half of a surrogate pair, the cut
        // moves to 499, so no half character is left at the end.
        if (text.at(cut - 1).isHighSurrogate())
            --cut;
        text.truncate(cut);
    }
    return searchUserTags(text, serverName);
}

MessageSummaryView::MessageSummaryView(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    m_icon = new GlyphIcon(ZanthTheme::iconFamily(), 0, kIconSize, m_settings.colour, this);
    m_icon->hide();
    m_text = new TextView(this);
    // Needs both children to exist, since it styles the text and colours the icon.
    applyStyle();
    m_text->setMaxLines(m_settings.maxLines);
    m_text->setEllipsis(true);
}

void MessageSummaryView::setColour(const QColor& colour) {
    m_settings.colour = colour;
    applyStyle();
}

void MessageSummaryView::applyStyle() {
    TextStyle style = m_kit.theme().text(TextRole::titleMedium).withWeight(400).withLineHeight(1.3333333333333333);
    style.colour = m_settings.colour;
    style.sizePx = 12;
    m_text->setStyle(style);
    m_icon->setColour(m_settings.colour);
}

void MessageSummaryView::setEvent(const std::optional<Event>& event) {
    if (!event) {
        m_icon->hide();
        m_text->setText(QString());
        relayout();
        return;
    }
    const std::optional<MessageTypeIcon> icon = typeIcon(*event);
    m_icon->setVisible(icon && icon->kind == MessageTypeIcon::Kind::glyph && icon->codePoint != 0);
    // isVisibleTo ignores whether the parent is on screen yet, where isVisible would be false
    // before the first show. When it is true the condition above has held, so icon has a value to
    // dereference.
    if (m_icon->isVisibleTo(this))
        m_icon->setCodePoint(icon->codePoint);
    m_text->setText(summaryText(*event, messengerRoot().serverId()));
    relayout();
}

QSize MessageSummaryView::sizeHint() const {
    const int iconWidth = m_icon->isVisibleTo(this) ? kIconSize + kIconGap : 0;
    const QSize text = m_text->sizeHint();
    return {iconWidth + text.width(), std::max(text.height(), m_icon->isVisibleTo(this) ? kIconSize : 0)};
}

int MessageSummaryView::heightForWidth(int width) const {
    // Must match relayout: with an icon, a width of 100 leaves 100 - 22 = 78 for the text. The
    // floor of 1 keeps a very narrow widget from asking for a zero or negative width.
    const int iconWidth = m_icon->isVisibleTo(this) ? kIconSize + kIconGap : 0;
    return std::max(m_text->heightForWidth(std::max(1, width - iconWidth)),
                    m_icon->isVisibleTo(this) ? kIconSize : 0);
}

void MessageSummaryView::resizeEvent(QResizeEvent*) {
    relayout();
}

void MessageSummaryView::relayout() {
    int left = 0;
    if (m_icon->isVisibleTo(this)) {
        m_icon->setGeometry(0, 0, kIconSize, kIconSize);
        left = kIconSize + kIconGap;
    }
    const int w = std::max(1, width() - left);
    m_text->setGeometry(left, 0, w, m_text->heightForWidth(w));
    // The content may have changed the size hint, so the enclosing layout is told to ask again.
    updateGeometry();
}

} // namespace zanth::messenger
