#include "message_timeline_rows.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/theme/messenger_colors.h"
#include "zanth_messenger/models/event_views.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/models/timeline.h"
#include "zanth_messenger/pages/thread_page/message_view_threads.h"
#include "zanth_messenger/ui/messages/message_view.h"

#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

namespace zanth::messenger {

namespace {

constexpr int kViewRowSide = 14; // the list's own inset
constexpr int kViewRowGap = 8;   // under every item
constexpr int kViewRowThreadLine = 40;

class MessageViewRow final : public TimelineRow {
public:
    MessageViewRow(KitContext& kit, MessageElement element, PlainTimelineRowFactory::OpenThread openThread,
               QWidget* parent)
        : TimelineRow(parent), m_kit(kit), m_element(element), m_openThread(std::move(openThread)) {
        // The names a driver of the running program finds the rows by.
        setObjectName(element == MessageElement::bubble ? QStringLiteral("@idMSGText")
                                                        : QStringLiteral("timelineDivider"));
    }

    MessageView* view() const { return m_view; }

    void setEvent(const Event& event, const std::optional<Event>&) override {
        // The old view may be the one whose tap led here: it goes once its event is handled.
        if (m_view) {
            m_view->hide();
            m_view->setParent(nullptr);
            m_view->deleteLater();
        }
        delete m_thread;
        m_thread = nullptr;
        MessageViewInputs inputs;
        inputs.event = event;
        inputs.room = event.room();
        inputs.showReactions = true;
        m_view = new MessageView(m_kit, std::move(inputs), this);
        const std::shared_ptr<Room> room = event.room();
        if (m_element == MessageElement::bubble && m_openThread &&
            (threadInfoOf(event) || (room && room->isChannel() && event.threadAllowed()))) {
            const QString roomId = event.roomId().value_or(QString());
            const QString eventId = event.eventId();
            PlainTimelineRowFactory::OpenThread open = m_openThread;
            m_thread = new MessageViewThreads(
                m_kit, event, [open, roomId, eventId] { open(roomId, eventId); }, this);
        }
        QString text;
        if (m_element == MessageElement::bubble) {
            text = event.isDeleted() ? QStringLiteral("Сообщение удалено") : event.body();
            if (text.isEmpty())
                text = messageTypeText(event);
            setAccessibleName(QStringLiteral("@idMSGMy") +
                              (event.isMine() ? QStringLiteral("true") : QStringLiteral("false")));
            setProperty("sent", event.isSent());
        } else {
            text = m_element == MessageElement::system ? actionMessageText(event) : QString();
            setAccessibleName(text);
        }
        setAccessibleDescription(text);
        setProperty("text", text);
        place();
        m_view->show();
        if (m_thread)
            m_thread->show();
        updateGeometry();
        update();
    }

    int heightForWidth(int width) const override {
        if (!m_view)
            return kViewRowGap;
        return m_view->heightForWidth(viewWidth(width)) + (m_thread ? kViewRowThreadLine : 0) + kViewRowGap;
    }
    QSize sizeHint() const override { return {320, heightForWidth(320)}; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!isHighlighted())
            return;
        QPainter p(this);
        p.fillRect(rect(), qcolor(messengerColors().jumpHighlight));
    }

    void resizeEvent(QResizeEvent* event) override {
        TimelineRow::resizeEvent(event);
        place();
    }

private:
    void place() {
        if (!m_view)
            return;
        const int viewHeight = m_view->heightForWidth(viewWidth(width()));
        m_view->setGeometry(kViewRowSide, 0, viewWidth(width()), viewHeight);
        if (m_thread) {
            const QRect bubble = m_view->bubbleRect().translated(kViewRowSide, 0);
            m_thread->setGeometry(bubble.left(), viewHeight, std::max(bubble.width(), 180), kViewRowThreadLine);
        }
    }

    static int viewWidth(int width) { return std::max(1, width - kViewRowSide * 2); }

    KitContext& m_kit;
    MessageElement m_element;
    PlainTimelineRowFactory::OpenThread m_openThread;
    MessageView* m_view = nullptr;
    MessageViewThreads* m_thread = nullptr;
};

} // namespace

int MessageTimelineRowFactory::kindOf(const Event& event) const {
    const MessageElement element = dispatchMessage(event).element;
    if (element == MessageElement::dateDivider || element == MessageElement::unreadDivider)
        return dividerKind;
    return int(element);
}

TimelineRow* MessageTimelineRowFactory::create(int kind, QWidget* parent) {
    if (kind == dividerKind)
        return m_plain.create(PlainTimelineRowFactory::divider, parent);
    return new MessageViewRow(m_kit, MessageElement(kind), m_openThread, parent);
}

MessageView* messageViewOf(const TimelineRow* row) {
    const auto* message = dynamic_cast<const MessageViewRow*>(row);
    return message ? message->view() : nullptr;
}

} // namespace zanth::messenger
