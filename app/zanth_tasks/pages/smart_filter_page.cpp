/*
 * Runs the page that creates, edits and deletes a smart filter. The local store looks up the
 * filter and starts the form, while bindings on the loading, initialized, edit mode and validity
 * flags call rebuild() and rebuildSave(). The app bar and the save button are replaced on such
 * calls, but the form body is built once. Saving and deleting go through the shared
 * TaskSmartFiltersState in coroutines that hold the page by QPointer, since it can be destroyed
 * while they wait. A finished save closes the page through the saved signal, a finished delete
 * closes it directly, and a failure is read from the shared store's error.
 */
#include "zanth_tasks/pages/smart_filter_page.h"

#include "zanth_common/ui/primitives/focus_order.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/visibility_focusing.h"
#include "zanth_common/ui/components/zanth_text_field.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_circular_progress_indicator.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/kit/zanth_switcher.h"
#include "zanth_common/ui/theme/theme_palette.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_tasks/stores/task_projects_state.h"
#include "zanth_tasks/stores/task_smart_filters_state.h"
#include "zanth_tasks/ui/task_filter_sections.h"
#include "zanth_tasks/ui/themed_box.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zanth::tasks {

namespace {

constexpr char32_t kSmartFilterDeleteGlyph = 0xE85E;

} // namespace

SmartFilterPageStateLocal::SmartFilterPageStateLocal(TasksUiContext context, std::optional<QString> smartFilterId,
                                                     QObject* parent)
    : NetworkState(parent), m_c(std::move(context)), m_id(std::move(smartFilterId)) {
    // Reads contacts from m_c, because context has already been moved from. The form is a child of
    // this store and is deleted with it.
    m_form = new SmartFilterState(m_c.contacts, this);
}

QCoro::Task<void> SmartFilterPageStateLocal::initialize() {
    // The project list is loaded on the side: nothing here waits for it, and the work is tied to
    // the projects store, not to this page.
    if (m_c.projects && !m_c.projects->isInitialized())
        spawn(m_c.projects, m_c.projects->initialize(), "TaskProjectsState::initialize");
    // The store can be destroyed during either wait below, so no member may be touched after a
    // co_await until self has been checked.
    QPointer<SmartFilterPageStateLocal> self(this);
    TaskFilterPtr found;
    // Without an id found stays null, and a null filter makes the form start a new one. The
    // loading flag is raised only for a lookup; for a new filter the page relies on the form's own
    // initialized flag.
    if (m_id && m_c.smartFilters) {
        setLoading(true);
        auto finding = m_c.smartFilters->getFilterById(*m_id);
        found = co_await std::move(finding);
        if (!self)
            co_return;
    }
    // An id not found even after the reload opens an empty new filter.
    auto starting = m_form->initialize(found);
    co_await std::move(starting);
    // Loading ends after the form has started and not right after the lookup, so the page does not
    // show an edited filter's fields before they are filled.
    if (self)
        setLoading(false);
}

// Started by the page's destructor. Nothing here touches this store after the wait, so the store
// may be gone by the time the form's task finishes.
QCoro::Task<void> SmartFilterPageStateLocal::dispose() {
    auto disposing = m_form->dispose();
    co_await std::move(disposing);
}

// The order matters: rebuild() and rebuildSave() use the store, both layouts, the scroll area and
// the spinner without null checks, so all of them have to exist before the bindings are made.
SmartFilterPage::SmartFilterPage(TasksUiContext context, std::optional<QString> smartFilterId, QWidget* parent)
    : QWidget(parent), m_c(std::move(context)) {
    setObjectName(QStringLiteral("SmartFilterPage"));
    KitContext& kit = *m_c.kit;
    followTheme(kit, this, [this](const ZanthTheme& theme) { setPalette(themePalette(theme)); });
    setAutoFillBackground(true);
    m_store = new SmartFilterPageStateLocal(m_c, std::move(smartFilterId), this);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("SmartFilterPage__column"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Neither the scroll area nor its viewport paints a background, so the page's own themed one
    // shows through.
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_layout->addWidget(m_scroll, 1);
    auto* footer = new QWidget(this);
    m_footer = new QVBoxLayout(footer);
    m_footer->setContentsMargins(24, 12, 24, 16);
    m_layout->addWidget(footer);
    ZanthCircularProgressIndicator::Settings spinner;
    // A child of the scroll area but in no layout: it lies over the content, and rebuild() gives
    // it its geometry by hand.
    m_spinner = new ZanthCircularProgressIndicator(kit, spinner, m_scroll);
    m_spinner->setObjectName(QStringLiteral("SmartFilterPage__loading"));

    SmartFilterState& form = m_store->form();
    bindAll(this, {m_store->bindableIsLoading(), form.bindableIsInitialized(), form.bindableIsEditMode()},
            [this] { rebuild(); });
    // Validity is bound only here. Typing that makes the form valid or invalid replaces the button
    // but leaves the app bar alone.
    bindAll(this, {form.bindableIsValid(), m_store->bindableIsLoading(), form.bindableIsInitialized()},
            [this] { rebuildSave(); });
    if (m_c.smartFilters) {
        // The shared store reports saves to all its listeners, so the signal's filter is compared
        // by pointer with this form's own. A save of another filter, or a null one, leaves this
        // page open.
        connect(m_c.smartFilters, &TaskSmartFiltersState::saved, this, [this](const TaskFilterPtr& filter) {
            if (filter && filter == m_store->form().smartFilter())
                close();
        });
    }
    // Started last, when the bindings and the saved connection are in place to follow what it
    // changes.
    spawn(this, m_store->initialize(), "SmartFilterPageStateLocal::initialize");
}

// Child objects are deleted only after this body, by the base class, so m_store is still valid
// when dispose() is called.
SmartFilterPage::~SmartFilterPage() {
    spawn(m_store, m_store->dispose(), "SmartFilterPageStateLocal::dispose");
}

QString SmartFilterPage::title() const {
    return m_store->form().isEditMode() ? QStringLiteral("Изменить смарт-фильтр") : QStringLiteral("Новый смарт-фильтр");
}

// Runs on every change of the bound flags. The app bar is made anew each time, since its title and
// delete button depend on the mode; the body is built on the first call that finds the form ready.
void SmartFilterPage::rebuild() {
    KitContext& kit = *m_c.kit;
    SmartFilterState& form = m_store->form();
    const bool loading = m_store->isLoading() || !form.isInitialized();
    if (m_appBar) {
        // Out of the Tab order at once: it goes only with the next turn of the loop.
        m_appBar->hide();
        m_appBar->deleteLater();
    }
    ZanthAppBar::Settings bar;
    bar.title = title();
    if (ZanthRouter* router = m_c.router)
        bar.onBack = [router] { router->pop(); };
    // Cleared before the test, so deleteButton() also gives null while a filter is still loading,
    // not the button of the bar just discarded.
    m_delete = nullptr;
    if (form.isEditMode() && !loading) {
        ZanthIconButton::Settings remove;
        remove.icon = kSmartFilterDeleteGlyph;
        remove.iconSize = 20;
        remove.size = 24;
        remove.semanticLabel = QStringLiteral("Удалить смарт-фильтр");
        remove.tooltip = QStringLiteral("Удалить смарт-фильтр");
        remove.onTap = [this] { askDelete(); };
        auto* button = new ZanthIconButton(kit, remove);
        button->setObjectName(QStringLiteral("SmartFilterPage__delete"));
        m_delete = button;
        bar.actions << button;
    }
    auto* appBar = new ZanthAppBar(kit, bar, this);
    appBar->setObjectName(QStringLiteral("SmartFilterPage__appBar"));
    // Index 0 keeps the bar above the scroll area. The old bar may still be in the layout at this
    // point, but it is hidden and takes no room.
    m_layout->insertWidget(0, appBar);
    // Made anew above the form: its buttons come before the form's fields and the footer's for Tab.
    chainTabOrder({appBar, m_scroll, m_footer->parentWidget()});
    m_appBar = appBar;
    m_spinner->setVisible(loading);
    m_spinner->setGeometry(m_scroll->rect());
    // Later calls stop here and refresh only the bar and the spinner, so a field keeps its focus
    // and cursor when a flag changes.
    if (loading || m_built)
        return;
    m_built = true;

    // A click on an empty part of the form lands on this widget, which accepts focus by click and
    // so takes it from the field being edited.
    auto* column = new TasksFocusDropper;
    column->setFocusPolicy(Qt::ClickFocus);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* common = new QWidget(column);
    common->setObjectName(QStringLiteral("SmartFilterPage__commonSectionField"));
    auto* commonLayout = new QVBoxLayout(common);
    commonLayout->setContentsMargins(0, 0, 0, 8);
    commonLayout->setSpacing(0);
    commonLayout->addWidget(new TasksSectionTitle(kit, QStringLiteral("общее"), QMargins(24, 8, 24, 8), common));
    VisibilityFocusing::Settings visibility;
    visibility.focusNode = form.titleState()->focusNode();
    visibility.curve = QEasingCurve(QEasingCurve::OutCubic);
    visibility.durationMs = 150;
    // The callback sets m_titleField, so titleField() stays null until VisibilityFocusing asks for
    // the field. It is given the title state's own focus node, so the wrapper and the field follow
    // the same focus.
    auto* focusing = new VisibilityFocusing(visibility, [this, &kit, &form](FocusNode& node) -> QWidget* {
        ZanthTextField::Settings s;
        s.label = QStringLiteral("Название фильтра*");
        s.semanticLabel = QStringLiteral("Название фильтра*");
        s.focusNode = &node;
        s.showCounter = false;
        s.maxLines = 1;
        m_titleField = new ZanthTextField(kit, *form.titleState(), s);
        m_titleField->setObjectName(QStringLiteral("TitleField"));
        if (QWidget* editor = m_titleField->editor())
            editor->setObjectName(QStringLiteral("TitleField__editor"));
        return m_titleField;
    }, common);
    focusing->setObjectName(QStringLiteral("SmartFilterPage__titleField"));
    focusing->setContentsMargins(24, 0, 24, 8);
    commonLayout->addWidget(focusing);
    // The two switches write straight into the form's filter object, the same one save() hands to
    // the store. There is no separate copy to apply later or to roll back.
    const TaskFilterPtr filter = form.smartFilter();
    // The handler reaches the switch through this->m_open when it is tapped, because the member is
    // not assigned yet while taskSwitchRow() runs. It writes the filter first and then sets the
    // switch to match.
    m_open = taskSwitchRow(kit, QStringLiteral("Только открытые"), filter->isOpen(), QStringLiteral("CupertinoSwitchIsOpened"),
                           [this, filter](bool on) {
                               filter->setOpen(on);
                               m_open->setValue(on);
                           }, commonLayout, common);
    m_important = taskSwitchRow(kit, QStringLiteral("Только важные"), filter->isImportant(),
                                QStringLiteral("CupertinoSwitchIsImportant"), [this, filter](bool on) {
                                    filter->setImportant(on);
                                    m_important->setValue(on);
                                }, commonLayout, common);
    layout->addWidget(common);
    // The inputs are dereferenced without a check; the return above keeps this code from running
    // before the form is initialized.
    TaskFilterInputs& inputs = *form.inputs();
    layout->addWidget(ThemedBox::divider(kit, 24, column));
    layout->addWidget(new TaskCoworkersSection(m_c, *inputs.assignee, *inputs.author, column));
    layout->addWidget(ThemedBox::divider(kit, 24, column));
    m_assignment = new TaskIntervalAssignment(m_c, *inputs.assignment, column);
    layout->addWidget(m_assignment);
    layout->addWidget(ThemedBox::divider(kit, 24, column));
    m_completed = new TaskIntervalCompleted(m_c, *inputs.completed, filter, column);
    layout->addWidget(m_completed);
    layout->addWidget(ThemedBox::divider(kit, 24, column));
    layout->addWidget(new TasksFilterContent(m_c, *inputs.search, column));
    layout->addSpacing(72);
    // Takes up spare height, so the sections stay at the top when the window is taller than the
    // form.
    layout->addStretch(1);
    m_scroll->setWidget(column);
    // Has to come after setWidget(), which turns background filling on for the widget it is given.
    // Set earlier, it would be undone and the column would cover the page's background.
    column->setAutoFillBackground(false);
    m_spinner->raise();
}

// The button is replaced as a whole, because its text depends on the mode and its handler on
// validity.
void SmartFilterPage::rebuildSave() {
    SmartFilterState& form = m_store->form();
    const bool loading = m_store->isLoading() || !form.isInitialized();
    // Deletion waits for the event loop, so the pointer is cleared at once and saveButton() does
    // not return a button that is about to go.
    if (m_save) {
        m_save->deleteLater();
        m_save = nullptr;
    }
    // No on-screen keyboard hides it here: it shows whenever the page is not loading.
    if (loading)
        return;
    ZanthActionButton::Settings s;
    s.text = form.isEditMode() ? QStringLiteral("Сохранить") : QStringLiteral("Создать");
    s.semanticLabel = s.text;
    // An invalid form gets a button without a tap handler. When validity changes, the binding
    // calls this method again and the new button gets one.
    if (form.isValid())
        s.onTap = [this] { save(); };
    m_save = new ZanthActionButton(*m_c.kit, s);
    m_save->setObjectName(QStringLiteral("SmartFilterPage__saveButton"));
    m_footer->addWidget(m_save);
}

void SmartFilterPage::save() {
    TaskSmartFiltersState* smart = m_c.smartFilters;
    SmartFilterState& form = m_store->form();
    // One call at a time; a reload of the list running meanwhile does not hold the save back.
    if (!smart || !form.isValid() || m_saving)
        return;
    // Raised before the call starts and lowered once it returns, whether it worked or failed, so a
    // second press in between does not send the filter twice.
    m_saving = true;
    QPointer<SmartFilterPage> self(this);
    // The filter and the mode are taken at the moment of the press, so the coroutine does not have
    // to reach them through the page.
    const TaskFilterPtr filter = form.smartFilter();
    const bool editing = form.isEditMode();
    // The lambda is handed over uncalled. A coroutine reads its captures from the lambda object,
    // so that object has to live until the coroutine ends; calling it here would leave them in a
    // temporary.
    spawn(this, [self, smart, filter, editing]() -> QCoro::Task<void> {
        auto saving = editing ? smart->edit(filter) : smart->create(filter);
        co_await std::move(saving);
        if (self)
            self->m_saving = false;
        // Success closes the page through the store's signal; a lost connection keeps it open.
        if (self && !smart->error().isEmpty()) {
            // Null means there is nothing else to close after the dialog, so the user is back on
            // the form and can try again.
            auto showing = self->showError(nullptr);
            co_await std::move(showing);
        }
    }, "SmartFilterPage::save");
}

// Shows the shared store's error and finishes when the dialog is closed; then it also closes
// thenClose, if that still exists. While one failure dialog is up, a second call returns at once
// and shows nothing.
QCoro::Task<void> SmartFilterPage::showError(QPointer<QWidget> thenClose) {
    TaskSmartFiltersState* smart = m_c.smartFilters;
    ZanthModals* modals = m_c.modals.data();
    if (!smart || !modals || m_dialogShowing)
        co_return;
    m_dialogShowing = true;
    KitContext& kit = *m_c.kit;
    ZanthAlertDialog::Settings s = modals->failureDialog(smart->error(), smart->requestId());
    // The confirm handler needs the dialog, but the dialog is made from settings that already
    // contain the handler. The shared holder breaks this circle: it is filled after construction,
    // and its QPointer turns null if the dialog is destroyed first.
    auto holder = std::make_shared<QPointer<QWidget>>();
    s.onConfirm = [&kit, holder] {
        if (*holder)
            modalPop(kit, *holder);
    };
    auto* dialog = new ZanthAlertDialog(kit, std::move(s));
    *holder = dialog;
    QPointer<SmartFilterPage> self(this);
    auto showing = modals->showDialog(dialog);
    co_await std::move(showing);
    // Done before the page is checked: the error lives in the shared store and would otherwise
    // stay there after this page has gone.
    smart->clearError();
    if (!self)
        co_return;
    m_dialogShowing = false;
    if (thenClose)
        modalPop(kit, thenClose);
}

// Asks before deleting, and only in edit mode, since a filter still being created has nothing
// stored to remove.
void SmartFilterPage::askDelete() {
    ZanthModals* modals = m_c.modals.data();
    TaskSmartFiltersState* smart = m_c.smartFilters;
    if (!modals || !smart || !m_store->form().isEditMode())
        return;
    KitContext& kit = *m_c.kit;
    ZanthAlertDialog::Settings s;
    s.title = QStringLiteral("Удалить смарт-фильтр");
    s.description = QStringLiteral("Вы уверены что хотите удалить смарт-фильтр?");
    s.level = AlertLevel::error;
    s.format = AlertFormat::doubleButton;
    s.confirmText = QStringLiteral("Удалить");
    s.cancelText = QStringLiteral("Отмена");
    auto holder = std::make_shared<QPointer<QWidget>>();
    QPointer<SmartFilterPage> self(this);
    const TaskFilterPtr filter = m_store->form().smartFilter();
    // Confirming starts the removal but does not close the dialog. It stays up until the result is
    // known, so a failure can be shown on top of it.
    s.onConfirm = [self, smart, filter, holder, &kit] {
        if (!self)
            return;
        spawn(self.data(), [self, smart, filter, holder, &kit]() -> QCoro::Task<void> {
            auto removing = smart->remove(filter);
            co_await std::move(removing);
            if (!self)
                co_return;
            if (!smart->error().isEmpty()) {
                // The page stays; the confirmation closes after the failure is read.
                auto showing = self->showError(*holder);
                co_await std::move(showing);
                co_return;
            }
            // The confirmation is popped before the page, so it does not stay behind without the
            // page that opened it.
            if (*holder)
                modalPop(kit, *holder, true);
            self->close();
        }, "SmartFilterPage::delete");
    };
    auto* dialog = new ZanthAlertDialog(kit, std::move(s));
    *holder = dialog;
    // This coroutine only keeps the dialog showing. Its result is ignored, because the decision is
    // handled in onConfirm; cancelling therefore changes nothing.
    spawn(this, [modals, dialog]() -> QCoro::Task<void> {
        auto showing = modals->showDialog(dialog);
        co_await std::move(showing);
    }, "SmartFilterPage::askDelete");
}

// The common way out for a finished save, a finished delete and Escape. Without a router it does
// nothing.
void SmartFilterPage::close() {
    if (m_c.router)
        m_c.router->pop();
}

// Escape gets here only when the focused child has not used it itself. It leaves without asking,
// even if there are unsaved changes.
void SmartFilterPage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace zanth::tasks
