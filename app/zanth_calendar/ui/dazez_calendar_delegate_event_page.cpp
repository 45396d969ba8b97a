/*
 * Shows the dialog in which an invitation is handed on to one colleague, and sends the delegation.
 * DazezCalendarDelegateState holds the chosen user and whether the search panel is wanted; taps
 * only change that state, and its notifiers redraw the field and buttons or open and close the
 * panel through followSelector. The panel lists colleagues from the contacts directory, and each
 * row passes through offers before it can be picked. Sending runs as a coroutine whose outcome is
 * read from the events state's delegate network state, so it can still be reported once the dialog
 * is gone.
 */
#include "dazez_calendar_delegate_event_page.h"

#include "zanth_calendar/stores/dazez_calendar_delegate_state.h"
#include "zanth_calendar/stores/dazez_calendar_events_state.h"
#include "zanth_calendar/stores/dazez_calendar_state.h"
#include "zanth_calendar/ui/dazez_calendar_answer_dialogs.h"
#include "zanth_calendar/ui/dazez_calendar_event_info_dialog.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/contacts_state.h"
#include "zanth_common/ui/components/search_input.h"
#include "zanth_common/ui/components/user_selection_results.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_checkbox.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/kit/decorated_box.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/overlay_layer.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/calendar_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::calendar {

namespace {

constexpr char32_t kDelegateChevron = 59412;
constexpr char32_t kDelegateBack = 59717;
// The colleague search blurs the dialog lightly; the dialog itself blurs the page.
constexpr double kSelectorSigma = 2;

// Runs while the base class is being constructed, before the constructor moves the callbacks into
// m_callbacks, so callbacks.close is still there to copy. The empty customButtons widget is the
// one buildBody later takes from settings() and fills with the whole form.
ZanthAlertDialog::Settings delegateSettings(const DazezCalendarDelegateEventPage::Callbacks& callbacks) {
    ZanthAlertDialog::Settings s;
    s.title = QStringLiteral("Кому делегировать\nприглашение?");
    s.hideImage = true;
    s.format = AlertFormat::custom;
    s.titlePadding = QMargins(0, 8, 0, 16);
    s.contentPadding = QMargins(20, 20, 20, 20);
    s.descriptionSpacing = 0;
    s.bottomSpacing = 0;
    s.onClose = callbacks.close;
    s.customButtons = new QWidget;
    return s;
}

// Ignores case and reads a missing value as an empty one, so two missing values count as the same.
bool sameText(const std::optional<QString>& a, const std::optional<QString>& b) {
    const QString left = a.value_or(QString());
    const QString right = b.value_or(QString());
    return left.compare(right, Qt::CaseInsensitive) == 0;
}

// A row of the series' note: its text and a checkbox that never changes.
QWidget* fixedChoice(KitContext& kit, const QString& text, bool ticked, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("DazezCalendarDelegateEventPage__series"));
    row->setAccessibleName(text);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 4, 12, 4);
    line->addWidget(themedText(kit, text, [](const ZanthTheme& t) { return t.text(TextRole::bodyLarge); }, row), 1);
    ZanthCheckbox::Settings box;
    box.value = ticked;
    box.semanticLabelCheckbox = text;
    auto* check = new ZanthCheckbox(kit, box, row);
    // The box has nothing to switch, so keyboard focus passes over it.
    check->setFocusPolicy(Qt::NoFocus);
    line->addWidget(check);
    return row;
}

} // namespace

DazezCalendarDelegateEventPage::DazezCalendarDelegateEventPage(CalendarServices services, DazezCalendarEvent event,
                                                               Callbacks callbacks, QWidget* parent)
    : ZanthAlertDialog(*services.kit, delegateSettings(callbacks), parent), m_services(services),
      m_kit(*services.kit), m_event(std::move(event)), m_callbacks(std::move(callbacks)),
      m_events(services.calendar->eventsState()) {
    setObjectName(QStringLiteral("DazezCalendarDelegateEventPage"));
    // The state has to exist before buildBody, which hands its raw pointer to the field's tap and
    // reads the selected user from it for the first drawing.
    m_state = std::make_unique<DazezCalendarDelegateState>(m_events, services.contacts);
    buildBody();
    // Registered after buildBody because the handlers touch m_field, m_fieldText and m_buttons,
    // which are created there.
    m_notifiers.push_back(m_state->bindableSelectedUser().addNotifier([this] {
        refreshChoice();
        rebuildButtons();
    }));
    m_notifiers.push_back(m_state->bindableShowSelectUser().addNotifier([this] { followSelector(); }));
    // Colours are written into the field when refreshChoice runs, so a new theme needs the same
    // redraw as a new choice.
    connect(&m_kit, &KitContext::themeChanged, this, [this] {
        refreshChoice();
        rebuildButtons();
    });
}

DazezCalendarDelegateEventPage::~DazezCalendarDelegateEventPage() {
    // The notifiers capture this. With them dropped first, closing the panel below cannot run
    // followSelector on a dialog that is being destroyed.
    m_notifiers.clear();
    if (m_selectorRoute)
        m_selectorRoute->closeNow();
}

// Tells whether a colleague may receive the invitation: not the current user, not the organizer
// and not someone already taking part. An empty isCurrentUser skips the first test. One match is
// enough to refuse, so a participant's address written in other letter case still rules the
// candidate out.
bool DazezCalendarDelegateEventPage::offers(const DazezCalendarEvent& event, const ZanthUser& candidate,
                                            const std::function<bool(const ZanthUser&)>& isCurrentUser) {
    if (isCurrentUser && isCurrentUser(candidate))
        return false;
    // The invitation is handed on by e-mail: a colleague without one cannot take it.
    if (!hasMail(candidate))
        return false;
    // Without an organizer, or with one lacking an address, this stays empty, and sameText could
    // then match only a candidate whose own address is empty.
    const std::optional<QString> initiatorMail = event.organizator ? event.organizator->email : std::nullopt;
    if (sameText(candidate.email, initiatorMail))
        return false;
    // Either identifier is enough: a participant listed under another address is still recognised
    // by an equal upn.
    for (const ZanthUser& participant : event.participants())
        if (sameText(candidate.email, participant.email) || sameText(candidate.upn, participant.upn))
            return false;
    return true;
}

// Builds one row for the results list, which calls it through rowBuilder. The list expects a
// widget for each user, so a refused colleague gets a nearly invisible one instead of a null
// pointer.
QWidget* DazezCalendarDelegateEventPage::buildUser(const ZanthUser& user) {
    zanth::Settings* settings = m_services.settings;
    // The signed-in user is looked up at each call. Without settings or a signed-in user nobody
    // counts as the current user, and the remaining tests of offers decide.
    const auto isMe = [settings](const ZanthUser& u) {
        const std::optional<ZanthUser> me = settings ? settings->zanthUser() : std::nullopt;
        return me && u.isCurrentUser(me->upn, me->email);
    };
    if (!offers(m_event, user, isMe)) {
        // One pixel high: the results list keeps its estimate for a row measured at none.
        auto* none = new QWidget;
        none->setFixedHeight(1);
        return none;
    }
    DazezCalendarDelegateState* state = m_state.get();
    // The user is copied into the handler because the reference ends with this call. On a tap the
    // choice is stored before the panel is dismissed, so the field already carries the new name
    // when followSelector gives it the focus.
    return ZanthListTile::user(m_kit, user, [state, user] {
        state->setUser(user);
        state->triggerShowSelect(false);
    });
}

// Fills the custom widget from top to bottom: label, field, the note for a series, then the
// buttons. It is called once, from the constructor; later changes go through refreshChoice and
// rebuildButtons.
void DazezCalendarDelegateEventPage::buildBody() {
    QWidget* block = settings().customButtons;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The label of the calendar's form fields.
    auto* label = themedText(
        m_kit, QStringLiteral("Участники"),
        [](const ZanthTheme& t) {
            return t.text(TextRole::titleSmall).withLineHeight(1.4).withColour(qcolor(t.pick(kCalendarStyle.fieldLabel)));
        },
        block);
    label->setObjectName(QStringLiteral("DazezCalendarEventFormPage__label"));
    column->addWidget(label);
    column->addSpacing(4);
    auto* field = new InkSurface(block);
    field->setObjectName(QStringLiteral("DazezCalendarDelegateEventPage__field"));
    field->setFocusPolicy(Qt::StrongFocus);
    DazezCalendarDelegateState* state = m_state.get();
    // The tap only asks for the panel; followSelector opens it when the state's notifier fires.
    field->setOnTap([state] { state->triggerShowSelect(true); });
    auto* line = new QHBoxLayout(field);
    line->setContentsMargins(12, 12, 12, 12);
    line->setSpacing(8);
    auto* text = new TextView(QString(), m_kit.theme().text(TextRole::bodyLarge), field);
    text->setMaxLines(1);
    text->setEllipsis(true);
    // The text and the chevron let mouse events through, so a click on either lands on the field
    // and counts as its tap.
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_fieldText = text;
    line->addWidget(text, 1, Qt::AlignVCenter);
    auto* chevron = new GlyphIcon(ZanthTheme::iconFamily(), kDelegateChevron, 16, qcolor(kCalendarChoiceStyle.chevron), field);
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(chevron, 0, Qt::AlignVCenter);
    m_field = field;
    column->addWidget(field);
    column->addSpacing(20);
    if (m_event.isSeriesOrException()) {
        // A delegation hands on the whole invitation: the note says so and cannot be changed.
        auto* note = themedText(
            m_kit, QStringLiteral("Как применить эти изменения к записи?"),
            [](const ZanthTheme& t) {
                return t.text(TextRole::bodyLarge).withColour(qcolor(t.pick(kCalendarChoiceStyle.description)));
            },
            block);
        note->setAlignment(Qt::AlignHCenter);
        column->addWidget(note);
        column->addSpacing(16);
        column->addWidget(fixedChoice(m_kit, QStringLiteral("Только это вхождение"), false, block));
        column->addSpacing(8);
        column->addWidget(fixedChoice(m_kit, QStringLiteral("Для всех вхождений"), true, block));
    }
    column->addSpacing(24);
    // Only the empty row is made here; rebuildButtons fills it, and does so again after each
    // change of choice or theme.
    m_buttons = new QWidget(block);
    auto* row = new QHBoxLayout(m_buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    column->addWidget(m_buttons);
    // Both need the widgets created above, so they come last.
    refreshChoice();
    rebuildButtons();
}

// Draws the field from the theme and the selected user: the short name in the normal colour, or
// the prompt in the description colour when nobody is chosen.
void DazezCalendarDelegateEventPage::refreshChoice() {
    const ZanthTheme& theme = m_kit.theme();
    Decoration look;
    look.fill = qcolor(theme.colors().background);
    look.radii = CornerRadii::all(8);
    look.border = Border{qcolor(kCalendarChoiceStyle.fieldBorder), 1};
    // The casts here and below rely on buildBody having stored an InkSurface in m_field and a
    // TextView in m_fieldText; changing either type there means changing it here.
    static_cast<InkSurface*>(m_field)->setDecoration(look);
    const std::optional<ZanthUser> user = m_state->selectedUser();
    auto* text = static_cast<TextView*>(m_fieldText);
    if (user) {
        const QString name = user->shortName();
        // Trimming serves only the test: a name of nothing but spaces gives the fallback word,
        // while any other name is shown untrimmed.
        text->setText(name.trimmed().isEmpty() ? QStringLiteral("Неизвестный") : name);
        text->setStyle(theme.text(TextRole::bodyLarge));
    } else {
        text->setText(QStringLiteral("добавить участника"));
        text->setStyle(theme.text(TextRole::bodyLarge).withColour(qcolor(theme.pick(kCalendarChoiceStyle.description))));
    }
    // Read back from the text view, so this must follow the branches above; a screen reader then
    // hears the name or prompt that is on screen.
    m_field->setAccessibleName(QStringLiteral("Участники, ") + text->text());
}

// Whether sending is possible is settled when the buttons are built: an invalid state passes an
// empty handler. A new choice therefore has to rebuild them, not just repaint them.
void DazezCalendarDelegateEventPage::rebuildButtons() {
    m_send = fillAnswerButtons(m_kit, m_buttons, kCalendarChoiceStyle.delegateCancelBorder, m_callbacks.cancel,
                               QStringLiteral("Отправить"),
                               m_state->isValid() ? std::function<void()>([this] { send(); }) : nullptr);
}

// The panel's widget while it is open, otherwise null, also when a route is still held but no
// longer open.
QWidget* DazezCalendarDelegateEventPage::selector() const {
    return m_selectorRoute && m_selectorRoute->isOpen() ? m_selectorRoute->content() : nullptr;
}

// Brings the panel in line with showSelectUser. It is the one place that opens the panel, and the
// back button, a picked colleague and an outside dismissal all come through here as well.
void DazezCalendarDelegateEventPage::followSelector() {
    const bool open = m_state->showSelectUser();
    if (!open) {
        if (m_selectorRoute) {
            // Moving the route out empties m_selectorRoute before close() runs, so a call that
            // comes back here during the closing finds nothing left to close.
            std::shared_ptr<OverlayRoute> route = std::move(m_selectorRoute);
            route->close();
        }
        // Focus goes back to the field that opened the panel, but not when the dialog is hidden.
        if (m_field && isVisible())
            m_field->setFocus(Qt::OtherFocusReason);
        return;
    }
    auto* modals = m_services.modals;
    // An open panel is not doubled, and without an overlay host or a contacts directory there is
    // nothing to show. buildSelector depends on this test, as it dereferences contacts().
    if (m_selectorRoute || !modals || !m_state->contacts())
        return;
    OverlayRoute::Options options = modals->host().dialogOptions();
    options.kind = OverlayRoute::Kind::free;
    options.placement = Qt::AlignCenter;
    options.margin = 16;
    // The barrier has no colour of its own, so only the blur sets the panel apart, yet a click on
    // it still dismisses the panel.
    options.barrier = Qt::transparent;
    options.blurSigma = kSelectorSigma;
    options.dismissOnEscape = true;
    options.dismissOnBarrier = true;
    m_selectorRoute = modals->host().show(buildSelector(), options);
    QPointer<DazezCalendarDelegateEventPage> self(this);
    // The coroutine holds the route weakly and lets go of its locked pointer before waiting, so
    // the wait does not itself keep the route alive.
    std::weak_ptr<OverlayRoute> shown = m_selectorRoute;
    spawn(
        this,
        [self, shown]() -> QCoro::Task<void> {
            std::shared_ptr<OverlayRoute> route = shown.lock();
            if (!route)
                co_return;
            auto waiting = route->result();
            route.reset();
            co_await std::move(waiting);
            // Closed beside the panel or with Escape: the state hears of it.
            if (self && self->m_selectorRoute == shown.lock()) {
                // The comparison spares a newer panel: if this one was closed and another opened
                // meanwhile, m_selectorRoute holds a different route. Resetting before the trigger
                // means followSelector finds no route to close and only returns the focus.
                self->m_selectorRoute.reset();
                self->m_state->triggerShowSelect(false);
            }
        },
        "the delegate's colleague search");
}

QWidget* DazezCalendarDelegateEventPage::buildSelector() {
    ContactsState& contacts = *m_state->contacts();
    auto* panel = new DecoratedBox;
    panel->setObjectName(QStringLiteral("DazezCalendarDelegateEventPage__selector"));
    Decoration look;
    look.fill = qcolor(m_kit.theme().colors().background);
    look.radii = CornerRadii::all(8);
    look.shadows = QList<BoxShadow>{BoxShadow{qcolor(kCalendarChoiceStyle.selectorShadow), QPointF(0, 4), 16, 0}};
    panel->setDecoration(look);
    QPointer<DecoratedBox> guarded(panel);
    connect(&m_kit, &KitContext::themeChanged, panel, [guarded, this] {
        if (!guarded)
            return;
        // Starts from the present decoration, so the corners and the shadow stay and only the fill
        // changes.
        Decoration again = guarded->decoration();
        again.fill = qcolor(m_kit.theme().colors().background);
        guarded->setDecoration(again);
    });
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(8);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    ZanthIconButton::Settings back;
    back.icon = kDelegateBack;
    back.size = 20;
    back.iconSize = 20;
    back.semanticLabel = QStringLiteral("Назад");
    DazezCalendarDelegateState* state = m_state.get();
    back.onTap = [state] { state->triggerShowSelect(false); };
    top->addWidget(new ZanthIconButton(m_kit, back, panel), 0, Qt::AlignVCenter);
    // The directory's own text: what was searched before shows again.
    auto* text = new TextEditingController(contacts.searchController().text(), panel);
    // The directory is not owned by the panel, so each handler below checks that it still exists.
    QPointer<ContactsState> directory(&contacts);
    connect(text, &TextEditingController::valueChanged, panel, [text, directory] {
        // An equal text is not set again, which spares the directory's controller a needless
        // change.
        if (directory && directory->searchController().text() != text->text())
            directory->searchController().setText(text->text());
    });
    SearchInput::Settings search;
    search.hint = QStringLiteral("Поиск по ФИО");
    search.semanticLabel = search.hint;
    search.textCapitalization = TextCapitalization::words;
    // Each change of the text searches the directory for it.
    search.onChanged = [directory](const QString& typed) {
        if (!directory)
            return;
        // search() is given no text, so the directory's controller must hold the typed one before
        // it is called.
        if (directory->searchController().text() != typed)
            directory->searchController().setText(typed);
        spawn(directory.data(), directory->search(), "the delegate's search");
    };
    search.onSearch = [directory] {
        if (directory)
            spawn(directory.data(), directory->search(), "the delegate's search");
    };
    search.onClear = [directory] {
        if (directory)
            spawn(directory.data(), directory->clearSearch(), "the delegate's search cleared");
    };
    auto* input = new SearchInput(m_kit, *text, search, panel);
    top->addWidget(input, 1);
    column->addLayout(top);
    UserSelectionResults::Settings results;
    // The rows call back into this dialog through a plain this, so the panel must not outlive it;
    // the destructor closes the route for that reason.
    results.rowBuilder = [this](const ZanthUser& user) { return buildUser(user); };
    results.showFavoritesTitle = false;
    results.alwaysShowSearchResults = true;
    // The dialog's window is measured, since the panel has no parent yet. With a maxWidth of 400,
    // a window 1000 wide gives 432, one 300 wide gives 268 and one 220 wide gives the minimum of
    // 200. std::clamp needs its bounds in order, so maxWidth must be at least 168.
    const QWidget* window = this->window();
    // Two fifths of the window's height but no less than 120: a window 800 high gives 320, one 250
    // high gives 120 instead of 100.
    results.height = std::max(120, int((window ? window->height() : 600) * 0.4));
    column->addWidget(new UserSelectionResults(m_kit, contacts, results, panel));
    // The window less 32, and on a wide window no wider than the dialog's card allows.
    if (window)
        panel->setFixedWidth(std::clamp(window->width() - 32, 200, settings().maxWidth + 32));
    // Waits for the event loop, by which time followSelector has passed the panel to the overlay
    // host; a widget not yet shown cannot take the focus. With input as the context, the call is
    // dropped if the field is destroyed first.
    QTimer::singleShot(0, input, [input] {
        if (input->lineEdit())
            input->lineEdit()->setFocus(Qt::OtherFocusReason);
    });
    return panel;
}

namespace {

// Reports a finished delegation. The parameters are taken by value because the coroutine can
// outlast its caller, and the dialog, events state and modals are weak pointers because each may
// disappear meanwhile.
QCoro::Task<void> reportDelegation(QPointer<DazezCalendarDelegateEventPage> self,
                                   QPointer<DazezCalendarEventsState> events, QPointer<ZanthModals> modals,
                                   DazezCalendarDelegateEventPage::Callbacks callbacks) {
    if (!events)
        co_return;
    // Called on success and failure alike, but only while the dialog exists.
    if (self && callbacks.afterSend)
        callbacks.afterSend();
    NetworkState& network = events->delegateNetworkState();
    if (!network.error().isEmpty()) {
        if (!modals)
            co_return;
        auto showing = modals->showAlertDialog(modals->failureDialog(network.error(), network.requestId()));
        co_await std::move(showing);
        // The events state may have gone while the failure dialog was up, so it is checked and
        // asked again instead of using network. The error is cleared only now, after its text and
        // request id were used.
        if (events)
            events->delegateNetworkState().clearError();
        co_return;
    }
    // The reload is not awaited, so the snack bar and the done callback do not wait for fresh
    // events. done is called even when the dialog has already closed.
    spawn(events, events->refreshForMonth(false), "the calendar's reload after a delegation");
    if (modals)
        DazezCalendarSnackBarReactions::onDelegateEvent(*modals);
    if (callbacks.done)
        callbacks.done();
}

} // namespace

void DazezCalendarDelegateEventPage::send() {
    // One delegation at a time: a second press while it is sent does nothing.
    if (!m_events || m_events->delegateNetworkState().isLoading())
        return;
    // The report may run after the dialog has closed, so it captures weak pointers and a copy of
    // the callbacks, never this.
    QPointer<DazezCalendarDelegateEventPage> self(this);
    QPointer<DazezCalendarEventsState> events = m_events;
    QPointer<ZanthModals> modals(m_services.modals);
    DazezCalendarDelegateState* state = m_state.get();
    Callbacks callbacks = m_callbacks;
    // Once the service heard it, at once or from the no-connection page's retry after this dialog
    // was closed.
    std::function<void()> report = [self, events, modals, callbacks] {
        if (events)
            spawn(events.data(), reportDelegation(self, events, modals, callbacks), "the delegation's outcome");
    };
    spawn(
        m_events,
        [state, event = m_event, report]() -> QCoro::Task<void> {
            auto sending = state->delegateEvent(event, report);
            co_await std::move(sending);
        },
        "the invitation's delegation");
}

} // namespace zanth::calendar
