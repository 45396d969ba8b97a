#pragma once

#include "zanth_common/models/settings_groups/users_settings_groups.h"
#include "zanth_messenger/models/event.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

namespace zanth {
class KitContext;
}

namespace zanth::messenger {

// The server's marks of a collapsed run of state events, read from an event's unsigned data.
bool isCollapsedStateEvent(const Event& event);
std::int64_t collapsedStateEventCount(const Event& event);
// "im.zanth_plaza.removed_counter" as an integer, text or number; 1 when absent or no number.
std::int64_t removedCounter(const Event& event);

// "Сообщение удалено", "3 сообщения удалено", "5 сообщений удалено".
QString deletedMessageText(std::int64_t count);
// A call's duration in whole minutes, else seconds; none below one second.
std::optional<QString> prettifyCallDuration(std::optional<std::int64_t> seconds);

// What a call event's line shows: the icon, its colour and the text.
struct CallLine {
    enum class Icon { outgoing, incoming, missed, missedOutgoing, callEnd };
    Icon icon = Icon::callEnd;
    QColor colour;
    QString text;
    bool operator==(const CallLine&) const = default;
};
// None for an event that is no call event.
std::optional<CallLine> callLineOf(const Event& event);

// The centred line of a state event, with the count of the collapsed run it heads; a collapsed
// event takes no space.
class SystemMessageView : public QWidget {
    Q_OBJECT
public:
    SystemMessageView(KitContext& kit, const Event& event, MessengerScale scale,
                      std::function<void(const QString& eventId)> onUnfold = {}, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    QString moreText() const { return m_more; }
    bool isTappable() const { return bool(m_onUnfold) && !m_more.isEmpty(); }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRect boxFor(int width) const;

    KitContext& m_kit;
    QString m_eventId;
    QString m_text;
    QString m_more;
    bool m_hidden = false;
    bool m_struck = false;
    MessengerScale m_scale;
    std::function<void(const QString&)> m_onUnfold;
};

// The struck-out line left in place of one or several deleted messages.
class MessageDeletedView : public QWidget {
    Q_OBJECT
public:
    MessageDeletedView(KitContext& kit, const Event& event, QWidget* parent = nullptr);
    QString text() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitContext& m_kit;
    QString m_text;
};

// The line of a call event: icon, text, duration in brackets, time.
class MessageAudioCallView : public QWidget {
    Q_OBJECT
public:
    MessageAudioCallView(KitContext& kit, CallLine line, std::optional<QString> duration, QString time,
                         MessengerScale scale, QWidget* parent = nullptr);
    const CallLine& line() const { return m_line; }
    std::optional<QString> durationText() const { return m_duration; }
    int iconSize() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitContext& m_kit;
    CallLine m_line;
    std::optional<QString> m_duration;
    QString m_time;
    MessengerScale m_scale;
};

} // namespace zanth::messenger
