#pragma once

#include "zanth_calendar/ui/calendar_services.h"

#include "zanth_common/models/calendar/dazez_calendar_event.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"

#include <QPointer>
#include <QPropertyNotifier>

#include <functional>
#include <memory>
#include <vector>

namespace zanth {
class OverlayRoute;
class ZanthActionButton;
} // namespace zanth

namespace zanth::calendar {

class DazezCalendarDelegateState;
class DazezCalendarEventsState;

// The dialog in which the invitee hands the invitation on to a colleague picked from the
// directory; over it, while open, the colleague search.
class DazezCalendarDelegateEventPage : public ZanthAlertDialog {
    Q_OBJECT
public:
    struct Callbacks {
        // Once the request ended, whatever came of it; "Отмена" and a tap beside the card; the
        // cross; after a delegation that went through.
        std::function<void()> afterSend;
        std::function<void()> cancel;
        std::function<void()> close;
        std::function<void()> done;
    };

    DazezCalendarDelegateEventPage(CalendarServices services, DazezCalendarEvent event, Callbacks callbacks,
                                   QWidget* parent = nullptr);
    ~DazezCalendarDelegateEventPage() override;

    DazezCalendarDelegateState& state() const { return *m_state; }
    ZanthActionButton* sendButton() const { return m_send; }
    // The colleague search while it is open.
    QWidget* selector() const;
    // The search's row for the candidate: an empty box for me, the initiator and the participants.
    QWidget* buildUser(const ZanthUser& user);
    // Whether the candidate may be offered at all.
    static bool offers(const DazezCalendarEvent& event, const ZanthUser& candidate,
                       const std::function<bool(const ZanthUser&)>& isCurrentUser);

private:
    void buildBody();
    void refreshChoice();
    void rebuildButtons();
    void followSelector();
    QWidget* buildSelector();
    void send();

    CalendarServices m_services;
    KitContext& m_kit;
    DazezCalendarEvent m_event;
    Callbacks m_callbacks;
    std::unique_ptr<DazezCalendarDelegateState> m_state;
    QPointer<DazezCalendarEventsState> m_events;
    QWidget* m_field = nullptr;
    QWidget* m_fieldText = nullptr;
    QWidget* m_buttons = nullptr;
    ZanthActionButton* m_send = nullptr;
    std::shared_ptr<OverlayRoute> m_selectorRoute;
    std::vector<QPropertyNotifier> m_notifiers;
};

} // namespace zanth::calendar
