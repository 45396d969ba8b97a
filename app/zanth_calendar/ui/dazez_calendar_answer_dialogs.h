#pragma once

#include "zanth_calendar/ui/calendar_services.h"

#include "zanth_common/models/calendar/dazez_calendar_event.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/theme/app_colors.h"

#include <QCoroTask>
#include <QPointer>
#include <QPropertyNotifier>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zanth {
class ZanthActionButton;
class ZanthCheckbox;
} // namespace zanth

namespace zanth::calendar {

class DazezCalendarAlertDialogStateLocal;
class DazezCalendarEventsState;

// The button row of an answer's dialog, made again in place: "Отмена" outlined in the border's
// colour, and the confirm, enabled only with a tap. The row keeps the focus it had; returns the
// confirm.
ZanthActionButton* fillAnswerButtons(KitContext& kit, QWidget* row, const ArgbPair& cancelBorder,
                                     std::function<void()> onCancel, const QString& confirmText,
                                     std::function<void()> onConfirm);

// What the choice dialog's confirm does to the event; only the decline is ever asked.
enum class ActionAlertDialogType { decline };

// The decline of a recurring meeting: this occurrence or the whole series. Locked, the series is
// chosen and neither option reacts.
class DazezCalendarAlertDialog : public ZanthAlertDialog {
    Q_OBJECT
public:
    struct Inputs {
        DazezCalendarEvent event{QDateTime(), QDateTime()};
        QString title;
        QMargins titlePadding{0, 28, 0, 16};
        QString description;
        std::optional<ThemedTextStyle> descriptionStyle;
        QString confirmText;
        ActionAlertDialogType type = ActionAlertDialogType::decline;
        bool locked = false;
        // The cross; "Отмена" and a tap beside the card; after a decline that went through.
        std::function<void()> onClose;
        std::function<void()> onCancel;
        std::function<void()> onDone;
    };

    DazezCalendarAlertDialog(CalendarServices services, Inputs inputs, QWidget* parent = nullptr);
    ~DazezCalendarAlertDialog() override;

    DazezCalendarAlertDialogStateLocal& state() const { return *m_state; }
    ZanthActionButton* confirmButton() const { return m_confirm; }

private:
    void buildChoice();
    void rebuildButtons();
    void confirm();

    CalendarServices m_services;
    KitContext& m_kit;
    Inputs m_inputs;
    std::unique_ptr<DazezCalendarAlertDialogStateLocal> m_state;
    QPointer<DazezCalendarEventsState> m_events;
    QWidget* m_buttons = nullptr;
    ZanthActionButton* m_confirm = nullptr;
    std::vector<QPropertyNotifier> m_notifiers;
};

// The follow-ups of a quick action: the decline's question, the delegation, and the way back to
// the calendar once an answer went through.
namespace DazezCalendarShowDialogReactions {
// A series asks for how much of it (DazezCalendarAlertDialog); a single meeting asks to confirm.
// Ends when the dialog is closed.
QCoro::Task<void> onDeclineEvent(CalendarServices services, DazezCalendarEventsState& events,
                                 DazezCalendarEvent event);
// The delegate dialog; ends when it is closed.
QCoro::Task<void> onDelegateEvent(CalendarServices services, DazezCalendarEvent event);
// Back to the calendar's page when it is open, else to the services, else to the first page.
void onPop(CalendarServices services);
} // namespace DazezCalendarShowDialogReactions

} // namespace zanth::calendar
