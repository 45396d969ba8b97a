/*
 * Runs the form that creates a task or, when a task id is given, edits an existing one.
 * TaskCreationDetailStateLocal prepares a TaskCreationState, and the page follows its flags:
 * rebuild() switches the body between spinner, not-found message and form, and rebuildButton()
 * renews the footer button. That button calls sendRequest(), which awaits the create or edit call.
 * Success comes back as the saved signal and closes the page, while a network failure leads to
 * showError(). The date field takes no typing; eventFilter() turns clicks and keys on it into a
 * date sheet.
 */
#include "zanth_tasks/pages/task_creation_detail.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/date_picker.h"
#include "zanth_common/ui/components/users_picker.h"
#include "zanth_common/ui/components/users_picker_state_local.h"
#include "zanth_common/ui/components/visibility_focusing.h"
#include "zanth_common/ui/components/zanth_text_field.h"
#include "zanth_common/ui/kit/bottom_sheet_page_wrapper.h"
#include "zanth_common/ui/kit/ext_wheel_date_picker.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_circular_progress_indicator.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/kit/zanth_sheet_surface.h"
#include "zanth_common/ui/kit/zanth_switcher.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/clock.h"
#include "zanth_tasks/stores/task_projects_state.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::tasks {

namespace {

constexpr char32_t kDeadlineFieldGlyph = 0xE946;
constexpr char32_t kSavedSnackGlyph = 0xE8F6;
// Starts with a line break because closeSaved() appends it to the one-line result text.
const QString kSavedTracking = QStringLiteral("\nОтслеживать статус можно в разделе Задачи и на главном экране");

// False as soon as the user, the user's upn or the signed-in upn is missing, so two absent values
// do not count as a match. Case is ignored: "ABC" matches "abc".
bool isSignedInUser(const UserPtr& user, const std::optional<QString>& upn) {
    return user && user->upn && upn && user->upn->compare(*upn, Qt::CaseInsensitive) == 0;
}

// A field kept in sight while it has the focus.
QWidget* keptVisible(FocusNode* node, QWidget* field, QWidget* parent) {
    VisibilityFocusing::Settings s;
    s.focusNode = node;
    s.curve = QEasingCurve(QEasingCurve::OutCubic);
    s.durationMs = 150;
    // The field already exists, so the callback ignores the node it is given and hands the field
    // over. The callers pass the focus node of the field's own state, so the wrapper reacts to
    // that field's focus.
    return new VisibilityFocusing(s, [field](FocusNode&) { return field; }, parent);
}

} // namespace

TaskCreationDetailStateLocal::TaskCreationDetailStateLocal(TasksUiContext context, std::optional<ZanthUser> assignee,
                                                           std::optional<QString> description,
                                                           std::optional<std::int64_t> taskId, QObject* parent)
    : QObject(parent), m_c(std::move(context)), m_assignee(std::move(assignee)), m_description(std::move(description)),
      m_taskId(taskId) {
    // The form gets only the services it works with, not the whole UI context. They are read from
    // m_c, because context has been moved from.
    TaskCreationState::Dependencies d;
    d.repository = m_c.repository;
    d.tasks = m_c.tasks;
    d.projects = m_c.projects;
    d.contacts = m_c.contacts;
    d.currentUser = m_c.currentUser;
    m_form = new TaskCreationState(std::move(d), this);
}

// Compares the task's author with the signed-in user; false while no task is loaded.
bool TaskCreationDetailStateLocal::isMy() const {
    const TaskPtr task = m_form->task();
    return task && isSignedInUser(task->author(), m_form->currentUpn());
}

bool TaskCreationDetailStateLocal::isAssignedToMe() const {
    const TaskPtr task = m_form->task();
    return task && isSignedInUser(task->assignee(), m_form->currentUpn());
}

QCoro::Task<void> TaskCreationDetailStateLocal::initialize() {
    if (m_c.projects && !m_c.projects->isInitialized())
        spawn(m_c.projects, m_c.projects->initialize(), "TaskProjectsState::initialize");
    QPointer<TaskCreationDetailStateLocal> self(this);
    // Edit mode does not wait for the load: it is tied to the form, and the page follows it
    // through the loading and not-found flags. The presets for assignee and description are not
    // applied here.
    if (m_taskId) {
        spawn(m_form, m_form->initialize(TaskCreationStateMode::edit, m_taskId), "TaskCreationState::initialize");
        co_return;
    }
    // Creation waits for nothing: the presets land on a ready form.
    auto starting = m_form->initialize(TaskCreationStateMode::creation);
    co_await std::move(starting);
    if (!self)
        co_return;
    // Presets go through the same state objects as the user's own input, so the fields show them
    // like anything chosen by hand.
    if (m_assignee && m_form->assigneePickerState())
        m_form->assigneePickerState()->setUsers({*m_assignee});
    if (m_description)
        m_form->setDescription(m_description);
}

// Called from the page's destructor. After the wait nothing here uses this object, which may
// already be deleted.
QCoro::Task<void> TaskCreationDetailStateLocal::dispose() {
    auto disposing = m_form->dispose();
    co_await std::move(disposing);
}

TaskCreationDetail::TaskCreationDetail(TasksUiContext context, std::optional<ZanthUser> assignee,
                                       std::optional<QString> description, std::optional<std::int64_t> taskId,
                                       QWidget* parent)
    : QWidget(parent), m_c(std::move(context)) {
    setObjectName(QStringLiteral("TaskCreationDetail"));
    KitContext& kit = *m_c.kit;
    m_store = new TaskCreationDetailStateLocal(m_c, std::move(assignee), std::move(description), taskId, this);
    const bool editing = taskId.has_value();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    // Created without a parent, as is the footer below. Both are handed to the page wrapper
    // through its settings, while m_body and m_footer stay here as the places to refill.
    m_content = new QWidget;
    m_body = new QVBoxLayout(m_content);
    m_body->setContentsMargins(0, 0, 0, 0);
    auto* footer = new QWidget;
    m_footer = new QVBoxLayout(footer);
    m_footer->setContentsMargins(24, 12, 24, 16);
    BottomSheetPageWrapper::Settings frame;
    // Set once, because the mode follows from the task id and does not change while the page is
    // open.
    frame.title = editing ? QStringLiteral("Изменить задачу") : QStringLiteral("Создать задачу");
    frame.contentPadding = QMargins(24, 16, 24, 24);
    frame.contentColour = qcolor(kit.theme().colors().background);
    frame.children = {m_content};
    frame.bottomAction = footer;
    layout->addWidget(new BottomSheetPageWrapper(kit, std::move(frame), this));

    ZanthCircularProgressIndicator::Settings spinner;
    // Covers the whole page and is in no layout, so resizeEvent() has to size it.
    m_spinner = new ZanthCircularProgressIndicator(kit, spinner, this);
    m_spinner->setObjectName(QStringLiteral("TaskCreationDetail__loading"));
    m_spinner->setAccessibleName(QStringLiteral("Загрузка"));
    m_spinner->hide();

    TaskCreationState& form = m_store->form();
    // Made after the body, footer and spinner exist, because rebuild() and rebuildButton() use
    // them without null checks.
    bindAll(this, {form.bindableIsInitialized(), form.bindableIsLoading(), form.bindableIsNotFound()},
            [this] { rebuild(); });
    // Validity is bound to the button alone, so typing does not rebuild the field being typed
    // into.
    bindAll(this, {form.bindableIsValid(), form.bindableIsInitialized(), form.bindableIsLoading()},
            [this] { rebuildButton(); });
    connect(&form, &TaskCreationState::saved, this, &TaskCreationDetail::closeSaved);
    spawn(this, m_store->initialize(), "TaskCreationDetailStateLocal::initialize");
}

// The store is a child and is deleted only after this body has run, so starting its dispose() here
// still works on a live object.
TaskCreationDetail::~TaskCreationDetail() {
    spawn(m_store, m_store->dispose(), "TaskCreationDetailStateLocal::dispose");
}

QString TaskCreationDetail::title() const {
    return m_store->isEditing() ? QStringLiteral("Изменить задачу") : QStringLiteral("Создать задачу");
}

// Picks what the body shows, in a fixed order: not found first, then nothing new while the form is
// loading or not ready, then the form.
void TaskCreationDetail::rebuild() {
    TaskCreationState& form = m_store->form();
    m_spinner->setVisible(form.isLoading());
    if (m_spinner->isVisible())
        m_spinner->raise();
    // Tested before the readiness check below, so the message also appears when the form never
    // became initialized.
    if (form.isNotFound()) {
        // The message is already there; a further flag change must not stack a second one.
        if (m_empty)
            return;
        clearBody();
        ZanthEmptyResult::Settings s;
        s.title = form.error().isEmpty() ? TaskCreationState::kNotFound : form.error();
        m_empty = new ZanthEmptyResult(*m_c.kit, s, m_content);
        m_body->addWidget(m_empty);
        return;
    }
    // The current body is left in place during loading. A save therefore shows the spinner over
    // the filled-in form instead of emptying it.
    if (!form.isInitialized() || form.isLoading())
        return;
    // Built once the controllers exist, and again when a loaded task locks the fields.
    if (m_titleField && m_builtLocked == m_store->canEditAsAssigneeOnly())
        return;
    // Reached for the first form and when the lock has changed. For example, a form built with
    // m_builtLocked false meets a loaded task for which canEditAsAssigneeOnly() is true: the two
    // values differ, so the fields are made anew as read-only.
    buildForm();
}

void TaskCreationDetail::clearBody() {
    // takeAt() hands the item to the caller, so it is deleted here; deleting it does not delete
    // its widget, which is why that is done separately. Stretch items have no widget. The loop
    // ends when takeAt() returns null.
    while (QLayoutItem* item = m_body->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    // The widgets may live until the event loop runs again, but the members are cleared now.
    // rebuild() reads the null title field as "no form yet", and eventFilter() stops matching the
    // old date field.
    m_titleField = m_descriptionField = m_deadlineField = nullptr;
    m_picker = nullptr;
    m_important = m_delegation = nullptr;
    m_empty = nullptr;
}

void TaskCreationDetail::buildForm() {
    KitContext& kit = *m_c.kit;
    TaskCreationState& form = m_store->form();
    clearBody();
    // When locked, the title and description are read-only, the people picker is disabled and the
    // switches get no handler. The deadline can still be changed. The value is remembered so that
    // rebuild() can tell when it no longer fits.
    const bool locked = m_store->canEditAsAssigneeOnly();
    m_builtLocked = locked;
    m_body->setSpacing(24);

    ZanthTextField::Settings title;
    title.label = QStringLiteral("Задача");
    title.semanticLabel = QStringLiteral("Задача");
    title.readOnly = locked;
    title.showCounter = false;
    title.maxLines = 1;
    title.textInputAction = TextInputAction::next;
    // The field is attached to the form's titleState(), which outlives this widget, so a rebuilt
    // field goes on with the same state.
    m_titleField = new ZanthTextField(kit, *form.titleState(), title);
    m_titleField->setObjectName(QStringLiteral("TaskNameField"));
    if (QWidget* editor = m_titleField->editor())
        editor->setObjectName(QStringLiteral("@idTaskTitleField"));
    m_body->addWidget(keptVisible(form.titleState()->focusNode(), m_titleField, m_content));

    ZanthTextField::Settings description;
    description.label = m_store->isEditing() ? QStringLiteral("Описание задачи") : QStringLiteral("Добавьте описание задачи");
    description.semanticLabel = description.label;
    description.readOnly = locked;
    description.showCounter = false;
    description.minLines = 5;
    description.maxLines = 5;
    m_descriptionField = new ZanthTextField(kit, *form.descriptionState(), description);
    m_descriptionField->setObjectName(QStringLiteral("TaskDescriptionField"));
    if (QWidget* editor = m_descriptionField->editor())
        editor->setObjectName(QStringLiteral("@idDescriptionField"));
    m_body->addWidget(keptVisible(form.descriptionState()->focusNode(), m_descriptionField, m_content));

    ZanthTextField::Settings date;
    date.label = QStringLiteral("Дата выполнения");
    date.semanticLabel = QStringLiteral("Дата выполнения");
    date.showCounter = false;
    date.maxLines = 1;
    auto* calendar = new GlyphIcon(ZanthTheme::iconFamily(), kDeadlineFieldGlyph, 16, qcolor(kit.theme().colors().icon));
    calendar->setFixedSize(24, 24);
    // The colour passed to the constructor fits the theme of this moment; this keeps the icon in
    // step when the theme changes.
    followThemeColour(kit, calendar, [](const ZanthTheme& theme) { return qcolor(theme.colors().icon); });
    date.suffix = calendar;
    m_deadlineField = new ZanthTextField(kit, *form.dateState(), date);
    m_deadlineField->setObjectName(QStringLiteral("TaskDeadlineField"));
    if (QLineEdit* edit = m_deadlineField->lineEdit()) {
        // Never typed into: a click, Enter, Space or Down opens the date sheet.
        edit->setReadOnly(true);
        edit->setObjectName(QStringLiteral("@idDateInput"));
        // A read-only line edit still receives mouse and key events. With the filter installed,
        // they pass through eventFilter() before the edit sees them.
        edit->installEventFilter(this);
    }
    m_body->addWidget(m_deadlineField);

    auto* people = new QWidget(m_content);
    auto* peopleLayout = new QVBoxLayout(people);
    peopleLayout->setContentsMargins(0, 0, 0, 0);
    peopleLayout->setSpacing(12);
    // Without a contacts store there is nobody to choose from, so the picker is left out and
    // m_picker stays null.
    if (m_c.contacts) {
        UsersPicker::Settings picker;
        picker.label = QStringLiteral("Выберите исполнителя");
        picker.semanticLabel = QStringLiteral("Выберите исполнителя");
        picker.disabled = locked;
        m_picker = new UsersPicker(kit, *form.assigneePickerState(), *m_c.contacts, m_c.modals.data(), picker, people);
        m_picker->setObjectName(QStringLiteral("TaskExecutorPicker"));
        if (QLineEdit* edit = m_picker->lineEdit())
            edit->setObjectName(QStringLiteral("@idSelectUser"));
        peopleLayout->addWidget(m_picker);
    }
    // Used below without a null check, which relies on buildForm() being called only for an
    // initialized form.
    const TaskPtr task = form.task();
    // Captures this method's locals by reference, so it may be called only while buildForm() runs.
    // The tap handler it creates lives longer and therefore takes holder and set by value.
    const auto switchRow = [&](const QString& text, const QString& key, bool value,
                               std::function<void(bool)> set) -> ZanthSwitcher* {
        auto* row = new QWidget(people);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->addWidget(
            themedText(kit, text, [](const ZanthTheme& theme) { return theme.text(TextRole::bodyLarge); }, row), 1,
            Qt::AlignVCenter);
        ZanthSwitcher::Settings s;
        s.key = key;
        s.value = value;
        s.semanticLabel = text;
        // Lets the handler reach the switch, which is created only after its settings are
        // complete; it is filled right after construction.
        auto holder = std::make_shared<QPointer<ZanthSwitcher>>();
        // A locked form keeps the switch as it is: without a handler it takes no taps.
        if (!locked) {
            s.onChanged = [holder, set = std::move(set)](bool on) {
                set(on);
                if (*holder)
                    (*holder)->setValue(on);
            };
        }
        auto* toggle = new ZanthSwitcher(kit, s, row);
        *holder = toggle;
        rowLayout->addWidget(toggle, 0, Qt::AlignVCenter);
        peopleLayout->addWidget(row);
        return toggle;
    };
    m_important = switchRow(QStringLiteral("Пометить как важную"), QStringLiteral("TaskImportantToggler"),
                            task->isImportant(), [&form](bool on) { form.setImportant(on); });
    m_delegation = switchRow(QStringLiteral("Разрешить делегирование"), QStringLiteral("TaskDisableDelegationToggler"),
                             task->canDelegate(), [&form](bool on) { form.setDelegation(on); });
    m_body->addWidget(people);
    // Spare height goes below the fields, so they stay together at the top.
    m_body->addStretch(1);
}

// Called on each change of validity, readiness or loading, but replaces the button only if it
// would look or act differently.
void TaskCreationDetail::rebuildButton() {
    TaskCreationState& form = m_store->form();
    const bool enabled = form.isInitialized() && form.isValid();
    // Loading counts only once a button exists, so the very first one is a plain button, even if a
    // task is still being loaded at that time.
    const bool loading = form.isLoading() && m_send;
    // Example: a valid form is sent. The button shows enabled and stays so, but its loading
    // setting is false while loading is now true, so it is replaced. If validity then changes
    // during the call, enabled || loading stays true and loading is unchanged, so the button is
    // kept.
    if (m_send && m_send->showsEnabled() == (enabled || loading) && m_send->settings().loading == loading)
        return;
    // deleteLater() lets the old button finish its own tap handler when that tap is what changed
    // the form's state.
    if (m_send)
        m_send->deleteLater();
    ZanthActionButton::Settings s;
    s.text = title();
    s.semanticLabel = title();
    s.loading = loading;
    // While a call runs the button has no handler, so pressing it again sends nothing.
    if (enabled && !loading)
        s.onTap = [this] { sendRequest(); };
    m_send = new ZanthActionButton(*m_c.kit, s);
    m_send->setObjectName(QStringLiteral("TaskCreationButton"));
    if (InkSurface* surface = m_send->surface())
        surface->setObjectName(QStringLiteral("@idCreateTaskBtn"));
    m_footer->addWidget(m_send);
}

// Success is not handled here: it arrives through the saved signal, which is connected to
// closeSaved().
void TaskCreationDetail::sendRequest() {
    TaskCreationState& form = m_store->form();
    // Guards direct calls as well, since this method can be reached without the button.
    if (form.isLoading())
        return;
    QPointer<TaskCreationDetail> self(this);
    spawn(this, [self, &form]() -> QCoro::Task<void> {
        auto sending = form.isEditing() ? form.editTask() : form.createTask();
        co_await std::move(sending);
        // form is captured by reference and belongs to the page's store, so after the wait it may
        // be used only once the page is known to exist.
        if (!self)
            co_return;
        if (form.hasNetworkError()) {
            // After the frame that ends the call.
            QTimer::singleShot(0, self.data(), [self] {
                if (self)
                    self->showError();
            });
        }
    }, "TaskCreationDetail::sendRequest");
}

void TaskCreationDetail::showError() {
    TaskCreationState& form = m_store->form();
    ZanthModals* modals = m_c.modals.data();
    // Skips the dialog if one is already up, if there is no text to show or if there is no modal
    // service.
    if (m_dialogShowing || form.error().isEmpty() || !modals)
        return;
    m_dialogShowing = true;
    KitContext& kit = *m_c.kit;
    ZanthAlertDialog::Settings s = modals->failureDialog(form.error(), form.requestId());
    // The confirm handler is created before the dialog it has to close, so it finds the dialog
    // through this holder, filled after construction.
    auto holder = std::make_shared<QPointer<QWidget>>();
    s.onConfirm = [&kit, holder] {
        if (*holder)
            modalPop(kit, *holder);
    };
    auto* dialog = new ZanthAlertDialog(kit, std::move(s));
    *holder = dialog;
    QPointer<TaskCreationDetail> self(this);
    spawn(this, [self, modals, dialog, &form]() -> QCoro::Task<void> {
        auto showing = modals->showDialog(dialog);
        co_await std::move(showing);
        if (!self)
            co_return;
        // Both are reset only after the dialog has closed. With the error emptied, a stray
        // showError() shows nothing, and the next failure can open a new dialog.
        self->m_dialogShowing = false;
        form.clearError();
    }, "TaskCreationDetail::showError");
}

// The text and the modals pointer are taken before the pop, which may remove this page. After it
// only locals are used, so do not add member access below the pop.
void TaskCreationDetail::closeSaved() {
    const QString text =
        (m_store->isEditing() ? QStringLiteral("Задача изменена.") : QStringLiteral("Задача создана.")) + kSavedTracking;
    ZanthModals* modals = m_c.modals.data();
    if (m_c.router)
        nav::popUntilFirstRoute(*m_c.router);
    if (modals) {
        ZanthModals::SnackBarOptions options;
        options.iconData = kSavedSnackGlyph;
        modals->showZanthSnackBar(text, options);
    }
}

void TaskCreationDetail::openDatePicker() {
    ZanthModals* modals = m_c.modals.data();
    if (!modals)
        return;
    TaskCreationState& form = m_store->form();
    // Nothing before today; a deadline already passed starts the wheels on today.
    const QDateTime today(clock::now().toLocalTime().date(), QTime(0, 0), Qt::LocalTime);
    // The task is dereferenced unchecked. The date field that leads here is made by buildForm(),
    // so the form has been initialized by then.
    const std::optional<QDateTime> deadline = form.task()->deadline();
    DatePicker::Settings picker;
    picker.minimumDate = today;
    // A deadline two days ahead starts the wheels on that day. Yesterday's deadline, or none,
    // starts them on today's midnight, so the initial date is not below minimumDate.
    picker.initialDate = deadline && *deadline > today ? *deadline : today;
    // The sheet can still be open when the page and its form are gone; a date confirmed then is
    // dropped.
    QPointer<TaskCreationState> guarded(&form);
    picker.onConfirm = [guarded](const QDateTime& date) {
        if (guarded)
            guarded->setDeadline(date);
    };
    auto* content = new DatePicker(*m_c.kit, std::move(picker));
    content->setObjectName(QStringLiteral("TaskDatePicker"));
    if (ExtWheelDatePicker* wheel = content->wheel())
        wheel->setObjectName(QStringLiteral("@idDatePicker"));
    ZanthSheetSurface::Settings surface;
    surface.content = content;
    surface.scrolls = false;
    // The sheet's own result is thrown away, because the chosen date has already arrived through
    // onConfirm.
    spawn(this, modals->showSheet(std::move(surface)).then([](const QVariant&) {}), "TaskCreationDetail::openDatePicker");
}

// Handles only the date field's line edit. The null check comes first, since clearBody() drops the
// field while events for the old edit may still arrive. Returning true keeps the event from the
// edit.
bool TaskCreationDetail::eventFilter(QObject* watched, QEvent* event) {
    if (m_deadlineField && watched == m_deadlineField->lineEdit()) {
        // The sheet opens on release. The press is passed through, so the edit still takes the
        // focus as usual.
        if (event->type() == QEvent::MouseButtonRelease) {
            openDatePicker();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Other keys, Tab among them, go on to the edit, so keyboard navigation through the
            // form keeps working.
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space || key == Qt::Key_Down ||
                key == Qt::Key_F4) {
                openDatePicker();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Escape leaves the page without saving. Without a router it is treated like any other key and
// goes to the base class.
void TaskCreationDetail::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && m_c.router) {
        m_c.router->pop();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TaskCreationDetail::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The spinner is in no layout, so without this line it would keep its old size when the page
    // is resized.
    m_spinner->setGeometry(rect());
}

} // namespace zanth::tasks
