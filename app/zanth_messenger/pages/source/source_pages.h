#pragma once

#include "zanth_messenger/models/event.h"
#include "zanth_messenger/models/room.h"

#include <QWidget>

#include <functional>

namespace zanth {
class KitContext;
class PullToRefresh;
} // namespace zanth

namespace zanth::messenger {

class MessengerState;

// "Название комнаты" and the like, or the JSON block's caption and its text.
struct SourceRow {
    QString caption;
    QString value;
    bool json = false;
};

// The rows of a room's source page, in their order: missing or blank values are left out.
QList<SourceRow> roomSourceRows(const Room& room);
// The rows of an event's source page, the whole event last.
QList<SourceRow> eventSourceRows(const Event& event);
// "MessengerGuestAccess.canJoin": the enumeration's name, a point and the value's name.
QString sourceEnumText(MessengerGuestAccess value);
QString sourceEnumText(HistoryVisibility value);
QString sourceEnumText(JoinRules value);

// The properties and raw JSON of one room, for those who look into the messenger's data. Values
// are copied by a tap; JSON shows as plain monospace text, so that no address in it is fetched.
class RoomSourcePage : public QWidget {
    Q_OBJECT
public:
    // refresh fetches the room again; the page does not wait for it.
    RoomSourcePage(KitContext& kit, RoomPtr room, std::function<void()> close, std::function<void()> refresh,
                   QWidget* parent = nullptr);
    QStringList captions() const;
    PullToRefresh* pullToRefresh() const { return m_pull; }

private:
    PullToRefresh* m_pull = nullptr;
};

// The identifiers, dates, sender and raw JSON of one event, with copying.
class MessengerEventSourcePage : public QWidget {
    Q_OBJECT
public:
    MessengerEventSourcePage(KitContext& kit, Event event, std::function<void()> close, QWidget* parent = nullptr);
    QStringList captions() const;
};

} // namespace zanth::messenger
