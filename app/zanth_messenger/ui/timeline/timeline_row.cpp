/*
 * Draws the plain rows of the chat timeline: text bubbles, dividers and system lines. The factory
 * sorts an event into one of two kinds and creates the widget for it; setEvent then loads the
 * texts, heightForWidth measures them and paintEvent draws them. Measuring and painting stack the
 * same parts with the same widths and gaps, so a change to one has to be made in the other, or the
 * text no longer fits its bubble.
 */
#include "timeline_row.h"

#include "zanth_common/ui/primitives/accessible_role.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/primitives/text_box.h"
#include "zanth_common/ui/theme/messenger_colors.h"
#include "zanth_common/utils/icu_date_format.h"
#include "zanth_messenger/models/event_views.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/models/timeline.h"
#include "zanth_messenger/ui/messages/message_view_threads.h"

#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

namespace zanth::messenger {

TimelineRow::TimelineRow(QWidget* parent) : QWidget(parent) {
    accessible::setRole(this, QAccessible::ListItem);
    setProperty(accessible::kWhole, true);
}

namespace {

constexpr int kRowSide = 14;    // the list's own inset
constexpr int kBubblePadX = 12; // inside the bubble
constexpr int kBubblePadY = 8;
constexpr int kBubbleLineGap = 4;
constexpr int kRowItemGap = 8; // under every item
constexpr double kBubbleShare = 0.72;
constexpr double kBubbleRadius = 16;
constexpr int kThreadLineHeight = 40;

// A message as plain text: its sender over its body, in a bubble on the sender's side.
class PlainMessageRow final : public TimelineRow {
public:
    PlainMessageRow(KitContext& kit, PlainTimelineRowFactory::OpenThread openThread, QWidget* parent)
        : TimelineRow(parent), m_kit(kit), m_openThread(std::move(openThread)) {
        setObjectName(QStringLiteral("@idMSGText"));
        setAttribute(Qt::WA_OpaquePaintEvent, false);
    }

    // Sets the texts, the side and the thread line afresh, because a recycled row still holds
    // those of its last event. The newer event plays no part in this drawing.
    void setEvent(const Event& event, const std::optional<Event>&) override {
        const ZanthTheme& theme = m_kit.theme();
        m_mine = event.isMine();
        m_sender.setStyle(theme.text(TextRole::titleSmall).withColour(qcolor(theme.colors().accentText)));
        m_sender.setMaxLines(1);
        // An empty sender means that the line is absent: heightForWidth, bubbleRect and paintEvent
        // test for it, so an own message keeps no room for a name.
        m_sender.setText(m_mine ? QString() : event.senderName().value_or(event.senderId()));
        m_body.setStyle(theme.text(TextRole::bodyLarge).withColour(qcolor(theme.colors().bodyText)));
        QString text = event.isDeleted() ? QStringLiteral("Сообщение удалено") : event.body();
        // A message with no body takes the text messageTypeText gives for it, in place of a blank
        // bubble.
        if (text.isEmpty())
            text = messageTypeText(event);
        m_body.setText(text);
        m_time.setStyle(theme.text(TextRole::bodySmall).withColour(qcolor(theme.colors().hintText)));
        m_time.setText(dateMeta(event));
        // A channel's post (or a post with comments) carries the line that opens its thread.
        delete m_thread;
        // The next event may have no thread line, and the height, the bubble's width and
        // placeThreadLine all go by this pointer.
        m_thread = nullptr;
        const std::shared_ptr<Room> room = event.room();
        if (m_openThread && (threadInfoOf(event) || (room && room->isChannel() && event.threadAllowed()))) {
            const QString roomId = event.roomId().value_or(QString());
            const QString eventId = event.eventId();
            // The callback is copied along with the ids, so the press handler depends neither on
            // this row's fields nor on the event it was bound to.
            PlainTimelineRowFactory::OpenThread open = m_openThread;
            m_thread = new MessageViewThreads(
                m_kit, event, [open, roomId, eventId] { open(roomId, eventId); }, this);
            // A child made while its parent is already on screen stays hidden until it is shown,
            // and a recycled row may be bound while visible.
            m_thread->show();
            placeThreadLine();
        }
        setAccessibleName(QStringLiteral("@idMSGMy") +
                          (m_mine ? QStringLiteral("true") : QStringLiteral("false")));
        setAccessibleDescription(text);
        // What a driver of the running program reads of the row.
        setProperty("text", text);
        setProperty("sent", event.isSent());
        updateGeometry();
        update();
    }

    QString bodyText() const { return m_body.text(); }

    // The bubble plus the 8 kept free under it. An own message with a body 20 high and a time 16
    // high gives 8 + 20 + 4 + 16 + 8 = 56, so 64 for the row; a sender 18 high adds 22 and a
    // thread line adds 40.
    int heightForWidth(int width) const override {
        const double inner = innerWidth(width);
        double h = kBubblePadY * 2 + m_body.sizeForWidth(inner).height() + kBubbleLineGap +
                   m_time.sizeForWidth(inner).height();
        if (!m_sender.text().isEmpty())
            h += m_sender.sizeForWidth(inner).height() + kBubbleLineGap;
        if (m_thread)
            h += kThreadLineHeight;
        return int(std::ceil(h)) + kRowItemGap;
    }
    QSize sizeHint() const override { return {320, heightForWidth(320)}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ZanthTheme& theme = m_kit.theme();
        const MessengerColors& colours = messengerColors();
        const double inner = innerWidth(width());
        const QRectF bubble = bubbleRect();
        const double left = bubble.left();
        // The highlight covers the full row, the gap under the bubble included, and is filled
        // first so that the bubble lies over it.
        if (isHighlighted())
            p.fillRect(rect(), qcolor(colours.jumpHighlight));
        QPainterPath path;
        path.addRoundedRect(bubble, kBubbleRadius, kBubbleRadius);
        p.fillPath(path, qcolor(m_mine ? theme.pick(colours.ownBubbleLight, colours.ownBubbleDark)
                                       : theme.pick(colours.otherBubbleLight, colours.otherBubbleDark)));
        double y = kBubblePadY;
        const double x = left + kBubblePadX;
        if (!m_sender.text().isEmpty()) {
            m_sender.paint(p, QRectF(x, y, inner, 1000));
            y += m_sender.sizeForWidth(inner).height() + kBubbleLineGap;
        }
        m_body.paint(p, QRectF(x, y, inner, 100000));
        y += m_body.sizeForWidth(inner).height() + kBubbleLineGap;
        m_time.paint(p, QRectF(x, y, inner, 1000));
    }

    void resizeEvent(QResizeEvent* event) override {
        TimelineRow::resizeEvent(event);
        placeThreadLine();
    }

private:
    // The bubble shrinks to its widest line. In a row 400 wide a body 100 wide makes it 124: at x
    // 14 for others, at 400 - 14 - 124 = 262 for an own message. With a thread line the content
    // counts as at least 180 wide, unless the row itself allows less.
    QRectF bubbleRect() const {
        const double inner = innerWidth(width());
        double contentWidth =
            std::max({m_body.sizeForWidth(inner).width(), m_time.sizeForWidth(inner).width(),
                      m_sender.text().isEmpty() ? 0.0 : m_sender.sizeForWidth(inner).width()});
        if (m_thread)
            contentWidth = std::max(contentWidth, 180.0);
        const double bubbleWidth = std::min(inner, contentWidth) + kBubblePadX * 2;
        const double left = m_mine ? width() - kRowSide - bubbleWidth : kRowSide;
        return QRectF(left, 0, bubbleWidth, height() - kRowItemGap);
    }

    void placeThreadLine() {
        if (!m_thread)
            return;
        // QRect::bottom() is the last row of pixels inside the rectangle, so in a bubble 100 high
        // the line starts at 99 - 40 = 59.
        const QRect bubble = bubbleRect().toRect();
        m_thread->setGeometry(bubble.left(), bubble.bottom() - kThreadLineHeight, bubble.width(),
                              kThreadLineHeight);
    }

    // The width the text wraps at. For a row 400 wide: floor(372 * 0.72) = 267, less 24 of
    // padding, gives 243. The floor of 40 keeps the width positive for a row not laid out yet,
    // where the sum is negative.
    static double innerWidth(int width) {
        return std::max(40.0, std::floor((width - kRowSide * 2) * kBubbleShare) - kBubblePadX * 2);
    }

    KitContext& m_kit;
    PlainTimelineRowFactory::OpenThread m_openThread;
    MessageViewThreads* m_thread = nullptr;
    bool m_mine = false;
    TextBox m_sender;
    TextBox m_body;
    TextBox m_time;
};

// The day divider, the unread divider and a system line (a member joined, the room was made).
class PlainDividerRow final : public TimelineRow {
public:
    PlainDividerRow(KitContext& kit, QWidget* parent) : TimelineRow(parent), m_kit(kit) {
        setObjectName(QStringLiteral("timelineDivider"));
    }

    // System lines come to this row as well as the two dividers, and are told apart by having the
    // class of an ordinary event.
    void setEvent(const Event& event, const std::optional<Event>&) override {
        const ZanthTheme& theme = m_kit.theme();
        m_unread = event.eventClass() == EventClass::unreadDivider;
        const bool system = event.eventClass() == EventClass::event;
        m_text.setAlignment(Qt::AlignHCenter);
        m_text.setMaxLines(system ? 3 : 1);
        m_text.setStyle(
            theme.text(system ? TextRole::bodyMedium : TextRole::bodyLarge)
                .withColour(qcolor(m_unread ? theme.colors().typographyGrey : theme.colors().hintText)));
        // "Today" is judged at the moment of binding; a divider left on screen past midnight keeps
        // its text until it is given an event again.
        if (system)
            m_text.setText(actionMessageText(event));
        else
            m_text.setText(
                m_unread ? QStringLiteral("Непрочитанные сообщения")
                         : messageDateDividerText(event.originServerTs(), QDateTime::currentDateTime()));
        setProperty("text", m_text.text());
        setAccessibleName(m_text.text());
        updateGeometry();
        update();
    }

    QString text() const { return m_text.text(); }

    int heightForWidth(int width) const override {
        // The text wraps at the width paintEvent gives it, 16 in from both sides. The 8 is 4 above
        // and 4 below it, so a text 20 high makes a row of 36.
        return int(std::ceil(m_text.sizeForWidth(width - 32).height())) + 8 + kRowItemGap;
    }
    QSize sizeHint() const override { return {320, heightForWidth(320)}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (m_unread)
            p.fillRect(QRect(0, 0, width(), height() - kRowItemGap),
                       qcolor(m_kit.theme().pick(m_kit.theme().colors().grayButtonFill,
                                                 m_kit.theme().colors().background)));
        m_text.paint(p, QRectF(16, 4, width() - 32, height()));
    }

private:
    KitContext& m_kit;
    bool m_unread = false;
    TextBox m_text;
};

} // namespace

int PlainTimelineRowFactory::kindOf(const Event& event) const {
    const EventClass kind = event.eventClass();
    // A system message has to be asked about separately, as its class does not set it apart from a
    // message. The kinds decide which recycled widget an event may get, so they must match what
    // create() makes.
    if (kind == EventClass::dateDivider || kind == EventClass::unreadDivider || event.isSystemMessage())
        return divider;
    return message;
}

TimelineRow* PlainTimelineRowFactory::create(int kind, QWidget* parent) {
    if (kind == divider)
        return new PlainDividerRow(m_kit, parent);
    return new PlainMessageRow(m_kit, m_openThread, parent);
}

QString messageDateDividerText(const QDateTime& sent, const QDateTime& now) {
    // Both times go to local time before their days are compared, or a message sent near midnight
    // could fall on the wrong side of it.
    const QDateTime local = sent.toLocalTime();
    const QDateTime today = now.toLocalTime();
    if (local.date() == today.date())
        return QStringLiteral("Сегодня");
    // Goes by the calendar year and not by the distance: on 2 January a message of 30 December
    // already shows its year.
    if (local.date().year() == today.date().year())
        return icu_format::formatSkeleton(local, QStringLiteral("MMMMd"));
    return icu_format::formatSkeleton(local, QStringLiteral("yMMMMd"));
}

} // namespace zanth::messenger
