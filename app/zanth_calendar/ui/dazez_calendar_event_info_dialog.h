#pragma once

#include "zanth_calendar/ui/calendar_services.h"

#include "zanth_common/models/calendar/dazez_calendar_event.h"
#include "zanth_common/models/settings_groups/ui_value_models.h"
#include "zanth_common/ui/primitives/text_style.h"

#include <QCoroTask>
#include <QList>
#include <QPropertyNotifier>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace zanth {
class KitContext;
class ZanthModals;
struct DazezCalendarNotificationPayload;
} // namespace zanth

namespace zanth::calendar {

class DazezCalendarCurrentEventState;
class DazezCalendarEventsState;

// The event's dates by its kind: "5 марта 2025, 10:00 - 11:30"; a span over midnight on two
// lines; an all-day event or an anniversary its date alone; a reminder its date and time.
QString dazezEventDateText(const DazezCalendarEvent& event);

// One row of avatars: the first three users, then "+" and how many of `count` are not drawn
// (a count of 0 is the number of users). No users, no elements.
QList<QWidget*> buildUsersAvatar(KitContext& kit, const QList<ZanthUser>& users, std::optional<TextStyle> style,
                                 int count);

// An action's leading tile names its picture by these keys, or by an image's path.
inline constexpr auto kAcceptMark = "check";
inline constexpr auto kDeclineMark = "cross";

// What the user may answer to the event from its dialog: nothing but for a coming meeting of
// someone else still unanswered. `dialog` is the info dialog, closed before the follow-ups.
QList<ActionData> dazezCalendarEventQuickActions(QWidget* dialog, CalendarServices services,
                                                 const DazezCalendarEvent& event, DazezCalendarEventsState& events,
                                                 bool showPreload);

// The short coloured notices that confirm an answer.
namespace DazezCalendarSnackBarReactions {
void onAcceptEvent(ZanthModals& modals);
void onTentativeEvent(ZanthModals& modals);
void onDeclineEvent(ZanthModals& modals);
void onDelegateEvent(ZanthModals& modals);
} // namespace DazezCalendarSnackBarReactions

// The event's card, refetched while it is open, and below it the answers the user may give.
class DazezCalendarEventInfoDialog : public QWidget {
    Q_OBJECT
public:
    // `loadForNotice`: the event was built from a tapped notification (see the current event).
    DazezCalendarEventInfoDialog(CalendarServices services, DazezCalendarEvent event, bool showPreload,
                                 QWidget* parent = nullptr, bool loadForNotice = false);
    ~DazezCalendarEventInfoDialog() override;

    DazezCalendarCurrentEventState& state() const { return *m_state; }
    // Whether the actions' panel is offered (the user looks at their own calendar).
    bool showsActions() const;

private:
    void rebuild();
    QWidget* buildCard();
    QWidget* buildActions();

    CalendarServices m_services;
    KitContext& m_kit;
    bool m_showPreload;
    std::unique_ptr<DazezCalendarCurrentEventState> m_state;
    QWidget* m_content = nullptr;
    bool m_rebuildQueued = false;
    std::vector<QPropertyNotifier> m_notifiers;
};

// Opens the event's dialog over the page; ends when it is closed. The unanswered invitations'
// page asks for the month's reload after an answer to show its placeholders.
QCoro::Task<void> showDazezEventInfoDialog(CalendarServices services, DazezCalendarEvent event,
                                           bool showPreload = false, bool loadForNotice = false);

} // namespace zanth::calendar

namespace zanth::calendar {

// The same, started without waiting for its end; nothing without the modals.
void openDazezEventInfo(CalendarServices services, const DazezCalendarEvent& event, bool showPreload = false);

// The event a tapped calendar notification names, as far as its payload tells: its ids, notice,
// title, organiser, start and length.
DazezCalendarEvent dazezEventOfNotification(const DazezCalendarNotificationPayload& payload);

} // namespace zanth::calendar
