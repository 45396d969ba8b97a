/*
 * Asks the user to decline or delegate a calendar meeting, sends the decline and reports how it
 * went. onDeclineEvent() shows either the plain confirmation or DazezCalendarAlertDialog, and both
 * confirms end in declineAndReport(). That hands declineInvite() a report callback, from which
 * reportDecline() closes the asking dialog, then shows the refusal or reloads the calendar, shows
 * the outcome and calls onDone, which leads to onPop(). The dialogs may be gone before an answer
 * arrives, so callbacks hold them through QPointer and copy what they need. The events state's
 * declineNetworkState() is shared by both confirms: its loading flag blocks a second send and its
 * error decides the outcome.
 */
#include "dazez_calendar_answer_dialogs.h"

#include "zanth_calendar/stores/dazez_calendar_alert_dialog_state_local.h"
#include "zanth_calendar/stores/dazez_calendar_events_state.h"
#include "zanth_calendar/stores/dazez_calendar_state.h"
#include "zanth_calendar/ui/dazez_calendar_delegate_event_page.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_checkbox.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/calendar_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zanth::calendar {

namespace {

// Looks the colour up in the theme it is given, so it can serve as a ThemedTextStyle that is
// evaluated again for another theme.
TextStyle descriptionOf(const ZanthTheme& theme) {
    return theme.text(TextRole::bodyLarge).withColour(qcolor(theme.pick(kCalendarChoiceStyle.description)));
}

// Runs while the base class is being constructed, so it reads the caller's inputs and not
// m_inputs, which is not filled yet.
ZanthAlertDialog::Settings choiceSettings(const DazezCalendarAlertDialog::Inputs& inputs) {
    ZanthAlertDialog::Settings s;
    s.title = inputs.title;
    s.level = AlertLevel::attention;
    s.format = AlertFormat::custom;
    s.description = inputs.description;
    s.titlePadding = inputs.titlePadding;
    s.contentPadding = QMargins(20, 20, 20, 20);
    s.descriptionSpacing = 16;
    s.bottomSpacing = 0;
    s.onClose = inputs.onClose;
    // An empty block for now: buildChoice() finds it again through settings().customButtons and
    // puts the two options and the buttons into it.
    s.customButtons = new QWidget;
    return s;
}

// The standard dialog of a refused answer; the answer's error is cleared once it is closed.
QCoro::Task<void> showRefusal(QPointer<ZanthModals> modals, QPointer<DazezCalendarEventsState> events,
                              NetworkState& (DazezCalendarEventsState::*state)()) {
    // The task may start after either object has gone; there is then nothing to show or to clear.
    if (!modals || !events)
        co_return;
    // The getter is passed as a member pointer, so one function can serve different network
    // states. This reference is used only before the wait; afterwards the state is fetched again,
    // and only if the events state still exists.
    NetworkState& network = ((*events).*state)();
    auto showing = modals->showAlertDialog(modals->failureDialog(network.error(), network.requestId()));
    co_await std::move(showing);
    if (events)
        ((*events).*state)().clearError();
}

// Starts the outcome dialog without waiting for it, so the caller goes on to its onDone while the
// dialog may still be open. Without a text the dialog has just its title.
void showDeclined(ZanthModals& modals, std::optional<QString> text, int maxWidth) {
    ZanthAlertDialog::Settings done;
    done.level = AlertLevel::attention;
    done.title = QStringLiteral("Встреча отклонена");
    done.description = std::move(text);
    done.confirmText = QStringLiteral("Хорошо");
    done.format = AlertFormat::singleButton;
    done.maxWidth = maxWidth;
    // The task receives a guarded pointer and checks it before use, rather than keeping the plain
    // reference.
    QPointer<ZanthModals> guarded(&modals);
    spawn(
        &modals,
        [guarded, done = std::move(done)]() mutable -> QCoro::Task<void> {
            if (!guarded)
                co_return;
            auto showing = guarded->showAlertDialog(std::move(done));
            co_await std::move(showing);
        },
        "the decline's outcome");
}

// Once the service heard a decline, sent at once or again from the no-connection page: closes the
// asking dialog and tells the outcome: the refusal, or the reload, the dialog "Встреча отклонена"
// and the way back.
QCoro::Task<void> reportDecline(CalendarServices services, std::function<void()> closeAsking,
                                QPointer<DazezCalendarEventsState> events, std::optional<QString> outcome,
                                int outcomeWidth, std::function<void()> onDone) {
    if (!events)
        co_return;
    // The asking dialog goes first, so neither the refusal nor the outcome is stacked on top of
    // it.
    if (closeAsking)
        closeAsking();
    QPointer<ZanthModals> modals(services.modals);
    // An error text is what marks a refusal. This branch returns early: no reload, no "Встреча
    // отклонена" and no onDone, so the user stays where the meeting was opened and can try again.
    if (!events->declineNetworkState().error().isEmpty()) {
        auto refusing = showRefusal(modals, events, &DazezCalendarEventsState::declineNetworkState);
        co_await std::move(refusing);
        co_return;
    }
    // The reload is started and not awaited, so the outcome and the way back do not depend on how
    // long it takes.
    spawn(events, events->refreshForMonth(false), "the calendar's reload after a decline");
    if (modals)
        showDeclined(*modals, std::move(outcome), outcomeWidth);
    if (onDone)
        onDone();
}

// Sends the decline; without a connection the dialog stays and the report waits for the retry.
QCoro::Task<void> declineAndReport(CalendarServices services, std::function<void()> closeAsking,
                                   QPointer<DazezCalendarEventsState> events, DazezCalendarEvent event,
                                   bool wholeSeries, std::optional<QString> outcome, int outcomeWidth,
                                   std::function<void()> onDone) {
    // Captures copies of all it uses, because it may be called long after the confirm, when a
    // retry finally gets through. It is a plain callback, so it starts the reporting coroutine
    // with spawn instead of awaiting it.
    DazezCalendarEventsState::AnswerReport report = [services, closeAsking, events, outcome, outcomeWidth, onDone] {
        if (events)
            spawn(events.data(), reportDecline(services, closeAsking, events, outcome, outcomeWidth, onDone),
                  "the decline's outcome");
    };
    // Finishing this wait does not by itself mean that the service has answered: the outcome is
    // shown from the report and nothing is concluded here.
    auto declining = events->declineInvite(event, wholeSeries, std::move(report));
    co_await std::move(declining);
}

// A row of the choice: its text and a checkbox; inert without a toggle.
struct ChoiceRow {
    InkSurface* row = nullptr;
    ZanthCheckbox* box = nullptr;
};

// Builds one option from its parts without connecting the row's own tap, which buildChoice() adds
// for an unlocked dialog. Both the row and its box carry the text as their accessible name.
ChoiceRow choiceRow(KitContext& kit, const QString& text, bool value, std::function<void(bool)> toggle,
                    QWidget* parent) {
    ChoiceRow made;
    made.row = new InkSurface(parent);
    made.row->setObjectName(QStringLiteral("DazezCalendarAlertDialogs__choice"));
    made.row->setAccessibleName(text);
    auto* line = new QHBoxLayout(made.row);
    line->setContentsMargins(12, 8, 12, 8);
    line->addWidget(themedText(kit, text, [](const ZanthTheme& t) { return t.text(TextRole::bodyLarge); }, made.row),
                    1, Qt::AlignVCenter);
    ZanthCheckbox::Settings box;
    box.value = value;
    box.shape = ZanthCheckboxShape::roundedRectangle;
    box.semanticLabelCheckbox = text;
    // With no toggle the row also leaves the Tab order, so a locked option cannot be reached by
    // keyboard.
    if (toggle) {
        box.onChanged = toggle;
        made.row->setFocusPolicy(Qt::StrongFocus);
    } else {
        made.row->setFocusPolicy(Qt::NoFocus);
    }
    made.box = new ZanthCheckbox(kit, box, made.row);
    // The row takes the keyboard focus for the pair; a focusable box would make each option two
    // Tab stops.
    made.box->setFocusPolicy(Qt::NoFocus);
    line->addWidget(made.box, 0, Qt::AlignVCenter);
    return made;
}

} // namespace

ZanthActionButton* fillAnswerButtons(KitContext& kit, QWidget* row, const ArgbPair& cancelBorder,
                                     std::function<void()> onCancel, const QString& confirmText,
                                     std::function<void()> onConfirm) {
    // A layout constructed with a widget installs itself on it, so row->layout() below is not
    // null.
    if (!row->layout())
        new QHBoxLayout(row);
    QLayout* line = row->layout();
    // Must be read before the old buttons are hidden, because hiding a focused widget takes its
    // focus away.
    const bool hadFocus = row->isAncestorOf(QApplication::focusWidget());
    // takeAt() hands over the layout item, which is deleted here, but deleting an item leaves its
    // widget alive. The widget is hidden at once so that it does not show beside the new buttons,
    // and is destroyed later, so a rebuild started from a button's own handler does not delete
    // that button under it.
    while (QLayoutItem* item = line->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    // Colours are resolved here once and stored in the buttons' settings, so a change of theme
    // needs another call to this function.
    const ZanthTheme& theme = kit.theme();
    ZanthActionButton::Settings cancel;
    cancel.text = QStringLiteral("Отмена");
    cancel.semanticLabel = cancel.text;
    cancel.type = ZanthActionButtonType::outlined;
    cancel.borderSide = Border{qcolor(theme.pick(cancelBorder)), 1};
    cancel.minWidth = 0;
    cancel.onTap = std::move(onCancel);
    ZanthActionButton::Settings accept;
    accept.text = confirmText;
    accept.semanticLabel = confirmText;
    accept.type = ZanthActionButtonType::main;
    accept.textStyle = theme.text(TextRole::labelLarge).withColour(qcolor(theme.colors().white));
    accept.minWidth = 0;
    accept.onTap = std::move(onConfirm);
    line->addWidget(new ZanthActionButton(kit, cancel, row));
    auto* confirm = new ZanthActionButton(kit, accept, row);
    line->addWidget(confirm);
    // Focus that was on either old button goes to the new confirm, also when it was on "Отмена".
    // If the focus was elsewhere, such as on an option row, it is left there.
    if (hadFocus)
        confirm->setFocus(Qt::OtherFocusReason);
    return confirm;
}

// The base is initialised first, so choiceSettings() reads inputs before they are moved into
// m_inputs. m_state has to exist before buildChoice(), which reads it and connects to it.
DazezCalendarAlertDialog::DazezCalendarAlertDialog(CalendarServices services, Inputs inputs, QWidget* parent)
    : ZanthAlertDialog(*services.kit, choiceSettings(inputs), parent), m_services(services),
      m_kit(*services.kit), m_inputs(std::move(inputs)),
      m_state(std::make_unique<DazezCalendarAlertDialogStateLocal>()),
      m_events(services.calendar->eventsState()) {
    setObjectName(QStringLiteral("DazezCalendarAlertDialog"));
    if (TextView* description = descriptionView()) {
        // A style given by the caller replaces the default description colour.
        ThemedTextStyle style = m_inputs.descriptionStyle ? *m_inputs.descriptionStyle : ThemedTextStyle(descriptionOf);
        followThemeStyle(m_kit, description, std::move(style));
    }
    buildChoice();
}

// Defined here and not in the header, because destroying m_state needs the full type of
// DazezCalendarAlertDialogStateLocal, which the header only declares.
DazezCalendarAlertDialog::~DazezCalendarAlertDialog() = default;

void DazezCalendarAlertDialog::buildChoice() {
    QWidget* block = settings().customButtons;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    DazezCalendarAlertDialogStateLocal* state = m_state.get();
    const bool locked = m_inputs.locked;
    // The series is chosen before the rows are built, so they start out showing the locked state.
    if (locked)
        state->triggerSeriesOfEvents(true);
    ChoiceRow occurrence = choiceRow(
        m_kit, QStringLiteral("Только это вхождение"), state->isCurrentEvent(),
        locked ? std::function<void(bool)>() : [state](bool v) { state->triggerCurrentEvent(v); }, block);
    ChoiceRow series = choiceRow(
        m_kit, QStringLiteral("Для всех вхождений"), locked || state->isSeriesOfEvents(),
        locked ? std::function<void(bool)>() : [state](bool v) { state->triggerSeriesOfEvents(v); }, block);
    if (!locked) {
        // A row tap flips the current value, while the box passes on its new one. Both go through
        // the state, which remains the one source of what is chosen.
        occurrence.row->setOnTap([state] { state->triggerCurrentEvent(!state->isCurrentEvent()); });
        series.row->setOnTap([state] { state->triggerSeriesOfEvents(!state->isSeriesOfEvents()); });
        ZanthCheckbox* one = occurrence.box;
        ZanthCheckbox* all = series.box;
        // The boxes follow the state's switches, so a change made by a row tap or by the state
        // itself shows too. A QPropertyNotifier unsubscribes when destroyed, so they are kept in
        // m_notifiers; that member is declared after m_state and is therefore destroyed before it,
        // while the properties still exist.
        m_notifiers.push_back(state->occurrenceSwitch().bindableValue().addNotifier(
            [one, state] { one->setValue(state->isCurrentEvent()); }));
        m_notifiers.push_back(state->seriesSwitch().bindableValue().addNotifier(
            [all, state] { all->setValue(state->isSeriesOfEvents()); }));
    }
    column->addWidget(occurrence.row);
    column->addSpacing(8);
    column->addWidget(series.row);
    column->addSpacing(24);
    m_buttons = new QWidget(block);
    new QHBoxLayout(m_buttons);
    column->addWidget(m_buttons);
    rebuildButtons();
    // Whether the confirm can be pressed is fixed when it is made, so a change in the choice makes
    // the buttons again.
    m_notifiers.push_back(state->bindableIsChoiceMade().addNotifier([this] { rebuildButtons(); }));
    connect(&m_kit, &KitContext::themeChanged, this, [this] { rebuildButtons(); });
}

void DazezCalendarAlertDialog::rebuildButtons() {
    // Chosen again if it got unset, and before isChoiceMade() is read below, so a locked dialog
    // does not lose its choice.
    if (m_inputs.locked && !m_state->isSeriesOfEvents())
        m_state->triggerSeriesOfEvents(true);
    // The former confirm is on its way to deletion after this call, so m_confirm is replaced each
    // time. A pointer taken from confirmButton() should not be kept across a rebuild.
    m_confirm = fillAnswerButtons(m_kit, m_buttons, kCalendarChoiceStyle.declineCancelBorder, m_inputs.onCancel,
                                  m_inputs.confirmText,
                                  m_state->isChoiceMade() ? std::function<void()>([this] { confirm(); }) : nullptr);
}

void DazezCalendarAlertDialog::confirm() {
    // One decline at a time: a second confirm while it is sent does nothing.
    if (!m_events || m_events->declineNetworkState().isLoading())
        return;
    // Read at the moment of the confirm: the request and the outcome's text then agree, whatever
    // happens to the dialog while the answer is awaited.
    const bool wholeSeries = m_state->isSeriesOfEvents();
    // The report may come after the dialog was dismissed by hand. The guard then skips the cancel
    // callback, which is copied out of m_inputs so that the closure does not reach into a
    // destroyed dialog.
    QPointer<QWidget> self(this);
    std::function<void()> close = [self, cancel = m_inputs.onCancel] {
        if (self && cancel)
            cancel();
    };
    // Started on the events state and not on this dialog, since the report closes the dialog
    // partway through. The outcome repeats the label of the chosen option.
    spawn(m_events,
          declineAndReport(m_services, std::move(close), m_events, m_inputs.event, wholeSeries,
                           wholeSeries ? QStringLiteral("Для всех вхождений") : QStringLiteral("Только это вхождение"),
                           ZanthAlertDialog::Settings{}.maxWidth, m_inputs.onDone),
          "the series decline");
}

namespace DazezCalendarShowDialogReactions {

QCoro::Task<void> onDeclineEvent(CalendarServices services, DazezCalendarEventsState& eventsState,
                                 DazezCalendarEvent event) {
    QPointer<ZanthModals> modals(services.modals);
    QPointer<DazezCalendarEventsState> events(&eventsState);
    if (!modals)
        co_return;
    KitContext* kit = services.kit;
    // The callbacks go into the dialog's inputs before the dialog exists, so they share this
    // holder, which is filled once it is built. The inner QPointer turns null when the dialog is
    // destroyed, and a late or repeated close then does nothing.
    auto holder = std::make_shared<QPointer<QWidget>>();
    const auto close = [kit, holder] {
        if (*holder)
            modalPop(*kit, *holder);
    };
    QWidget* dialog = nullptr;
    if (event.isSeriesOrException()) {
        DazezCalendarAlertDialog::Inputs inputs;
        // Has to be worked out before event is moved away on the next line. A noticeType of "A" or
        // "T" leaves both options open; with another value, or an empty one, the series is fixed.
        inputs.locked = event.noticeType != QLatin1String("A") && event.noticeType != QLatin1String("T");
        inputs.event = std::move(event);
        inputs.title = QStringLiteral("Отклонить встречу");
        inputs.description = QStringLiteral("Как применить эти изменения к записи?");
        inputs.confirmText = QStringLiteral("Отклонить");
        inputs.onClose = close;
        inputs.onCancel = close;
        inputs.onDone = [services] { onPop(services); };
        dialog = new DazezCalendarAlertDialog(services, std::move(inputs));
    } else {
        ZanthAlertDialog::Settings ask;
        ask.level = AlertLevel::attention;
        ask.format = AlertFormat::doubleButton;
        ask.title = QStringLiteral("Отклонить встречу");
        ask.description = QStringLiteral("Вы действительно хотите отклонить встречу?");
        ask.confirmText = QStringLiteral("Отклонить");
        ask.cancelText = QStringLiteral("Отмена");
        // A tap beside the plain confirmation does nothing; its buttons and the cross answer.
        ask.barrierDismissible = false;
        ask.onCancel = close;
        ask.onClose = close;
        // Sends with wholeSeries false and without an outcome text, so the final dialog shows just
        // its title. The loading check matches the one in DazezCalendarAlertDialog::confirm(): a
        // second tap during sending is dropped.
        ask.onConfirm = [services, close, events, event] {
            if (!events || events->declineNetworkState().isLoading())
                return;
            // The outcome as wide as the window allows.
            spawn(events,
                  declineAndReport(services, close, events, event, false, std::nullopt, 100000,
                                   [services] { onPop(services); }),
                  "the meeting's decline");
        };
        auto* alert = new ZanthAlertDialog(*kit, std::move(ask));
        alert->setObjectName(QStringLiteral("DazezCalendarDeclineConfirmation"));
        if (TextView* description = alert->descriptionView())
            followThemeStyle(*kit, description, descriptionOf);
        dialog = alert;
    }
    *holder = dialog;
    // The holder must be filled by now, because close can be called as soon as the dialog is on
    // screen.
    auto showing = modals->showDialog(dialog);
    co_await std::move(showing);
}

QCoro::Task<void> onDelegateEvent(CalendarServices services, DazezCalendarEvent event) {
    QPointer<ZanthModals> modals(services.modals);
    if (!modals)
        co_return;
    KitContext* kit = services.kit;
    auto holder = std::make_shared<QPointer<QWidget>>();
    const auto close = [kit, holder] {
        if (*holder)
            modalPop(*kit, *holder);
    };
    // Sending, cancelling and the cross close the dialog in the same way; only done also leads
    // back to the calendar. The holder works as in onDeclineEvent().
    DazezCalendarDelegateEventPage::Callbacks callbacks;
    callbacks.afterSend = close;
    callbacks.cancel = close;
    callbacks.close = close;
    callbacks.done = [services] { onPop(services); };
    auto* dialog = new DazezCalendarDelegateEventPage(services, std::move(event), std::move(callbacks));
    *holder = dialog;
    auto showing = modals->showDialog(dialog);
    co_await std::move(showing);
}

void onPop(CalendarServices services) {
    auto* router = services.router;
    if (!router)
        return;
    // The calendar's page under either of its names, in whichever navigator holds it.
    for (const char* name : {"dazez_calendar_day", "dazez_calendar", "services_page"})
        for (const NavigatorKind kind : {NavigatorKind::workspace, NavigatorKind::root})
            for (const RouterPage& page : router->pages(kind))
                if (page.state.name == QLatin1String(name)) {
                    // Popping changes the page lists being walked here, so the function returns
                    // straight after it.
                    nav::popUntilRoute(*router, kind, QString::fromLatin1(name));
                    return;
                }
    nav::popUntilFirstRoute(*router);
}

} // namespace DazezCalendarShowDialogReactions

} // namespace zanth::calendar
