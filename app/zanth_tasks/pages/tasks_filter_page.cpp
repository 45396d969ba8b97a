/*
 * Builds the task filter sheet: a header with back and reset, a scrolled column of sections, and a
 * footer with the apply button. The sections edit the states held by the shared filter store, so
 * the page keeps no copy of the filter. They are built once, when that store reports that it is
 * initialized, because they need its picker, interval and search states. From then on bindings
 * carry a replaced filter to the controls and changes of the interval errors to the apply button.
 */
#include "zanth_tasks/pages/tasks_filter_page.h"

#include "zanth_common/router/zanth_router.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/bottom_action_wrapper.h"
#include "zanth_common/ui/kit/flat_text_button.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/kit/zanth_switcher.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/theme_palette.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_tasks/router/tasks_navigation.h"
#include "zanth_tasks/stores/task_projects_state.h"
#include "zanth_common/ui/components/interval_date_picker_state_local.h"
#include "zanth_tasks/stores/tasks_filter_state.h"
#include "zanth_tasks/ui/task_filter_sections.h"
#include "zanth_tasks/ui/themed_box.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zanth::tasks {

TasksFilterPageStateLocal::TasksFilterPageStateLocal(TasksUiContext context, QObject* parent)
    : QObject(parent), m_c(std::move(context)) {}

QCoro::Task<void> TasksFilterPageStateLocal::initialize() {
    // Each store is started only if it is not initialized yet, and the work is spawned on the
    // store itself, not on the page. Neither start is awaited, so this finishes before the loading
    // does; the page waits on bindableIsInitialized() instead.
    if (!m_c.projects->isInitialized())
        spawn(m_c.projects, m_c.projects->initialize(), "TaskProjectsState::initialize");
    if (!m_c.filterState->isInitialized())
        spawn(m_c.filterState, m_c.filterState->initialize(), "TasksFilterState::initialize");
    // With no co_await in the body, this statement is what makes the function a coroutine.
    co_return;
}

TasksFilterPage::TasksFilterPage(TasksUiContext context, QWidget* parent) : QWidget(parent), m_c(std::move(context)) {
    setObjectName(QStringLiteral("TasksFilter"));
    KitContext& kit = *m_c.kit;
    // The sheet is made away from the window: its fields take the theme's colours from here.
    followTheme(kit, this, [this](const ZanthTheme& theme) { setPalette(themePalette(theme)); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QWidget* header = tasksPopupHeader(kit, QStringLiteral("Фильтр задач"), QStringLiteral("TasksFilterBackButton"),
                                       [this] { close(); }, this);
    header->setObjectName(QStringLiteral("TasksFilterPage__appBar"));
    header->setFixedHeight(60);
    // The cast is unchecked and relies on tasksPopupHeader() giving its widget a QHBoxLayout. The
    // reset button goes to the end of that row.
    auto* headerLayout = static_cast<QHBoxLayout*>(header->layout());
    FlatTextButton::Settings reset;
    reset.text = QStringLiteral("СБРОСИТЬ");
    reset.style = kit.theme().text(TextRole::labelLarge).withColour(qcolor(kit.theme().colors().accentText));
    reset.padding = QMargins(8, 6, 8, 6);
    TasksFilterState* filterState = m_c.filterState;
    // Calls the store and touches no control of the page. The controls follow through the binding
    // on bindableTaskFilter() set in buildSections().
    reset.onTap = [filterState] { filterState->resetFilter(); };
    m_reset = new FlatTextButton(reset, header);
    m_reset->setObjectName(QStringLiteral("ResetFilter"));
    m_reset->setAccessibleName(QStringLiteral("СБРОСИТЬ"));
    m_reset->setFocusPolicy(Qt::StrongFocus);
    headerLayout->addWidget(m_reset);
    layout->addWidget(header);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("TasksFilterColumn"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No style sheet here: it would reach the fields inside and undo the theme's palette.
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    layout->addWidget(m_scroll, 1);
    auto* footer = new QWidget(this);
    m_footer = new QVBoxLayout(footer);
    m_footer->setContentsMargins(24, 12, 24, 16);
    layout->addWidget(footer);

    m_store = new TasksFilterPageStateLocal(m_c, this);
    spawn(this, m_store->initialize(), "TasksFilterPageStateLocal::initialize");
    // m_open doubles as the mark that the sections exist, so a second notice of initialization
    // does not build them again. The apply button is brought up to date on every call, also before
    // the store is ready.
    bind(this, filterState->bindableIsInitialized(), [this](bool initialized) {
        if (initialized && !m_open)
            buildSections();
        rebuildApply();
    });
}

void TasksFilterPage::buildSections() {
    KitContext& kit = *m_c.kit;
    TasksFilterState& state = *m_c.filterState;
    // With ClickFocus a click on an empty part of the column moves the focus there, which takes it
    // away from the field being edited.
    auto* column = new TasksFocusDropper;
    column->setFocusPolicy(Qt::ClickFocus);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* common = new QWidget(column);
    common->setObjectName(QStringLiteral("TasksFilterPage__commonSectionField"));
    auto* commonLayout = new QVBoxLayout(common);
    commonLayout->setContentsMargins(0, 0, 0, 8);
    commonLayout->setSpacing(0);
    commonLayout->addWidget(new TasksSectionTitle(kit, QStringLiteral("общее"), QMargins(24, 8, 24, 8), common));
    // Makes one row and returns its switch, so that the caller can keep it in a member. The label
    // text serves as the accessible label as well. Capturing by reference is fine here because the
    // lambda is used only inside this function.
    const auto switchRow = [&](const QString& text, const QString& key, std::function<void(bool)> set) {
        auto* row = new QWidget(common);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(24, 4, 24, 4);
        rowLayout->addWidget(
            themedText(kit, text, [](const ZanthTheme& theme) { return theme.text(TextRole::bodyLarge); }, row), 1);
        ZanthSwitcher::Settings s;
        s.key = key;
        s.semanticLabel = text;
        s.onChanged = std::move(set);
        auto* toggle = new ZanthSwitcher(kit, s, row);
        rowLayout->addWidget(toggle);
        commonLayout->addWidget(row);
        return toggle;
    };
    TasksFilterState* store = &state;
    // The handler reads m_open when the switch is used, not when it is made; the member is
    // assigned only after switchRow() returns. It also asks the store for the filter each time, so
    // it writes to the present one after a replacement. Setting a field leaves the filter pointer
    // the same, so the handler moves the switch itself instead of counting on the filter binding.
    m_open = switchRow(QStringLiteral("Только открытые"), QStringLiteral("CupertinoSwitchIsOpened"), [this, store](bool on) {
        store->taskFilter()->setOpen(on);
        m_open->setValue(on);
    });
    m_important = switchRow(QStringLiteral("Только важные"), QStringLiteral("CupertinoSwitchIsImportant"),
                            [this, store](bool on) {
                                store->taskFilter()->setImportant(on);
                                m_important->setValue(on);
                            });
    layout->addWidget(common);
    layout->addWidget(ThemedBox::divider(kit, 24, column));
    // The section takes references to states in the store, so these pointers must not be null.
    // That is why the column waits for initialization.
    m_coworkers = new TaskCoworkersSection(m_c, *state.assigneePickerState(), *state.authorPickerState(), column);
    layout->addWidget(m_coworkers);
    layout->addWidget(ThemedBox::divider(kit, 24, column));
    m_assignment = new TaskIntervalAssignment(m_c, *state.intervalAssignmentState(), column);
    layout->addWidget(m_assignment);
    layout->addWidget(ThemedBox::divider(kit, 24, column));
    // Unlike the assignment section this one is also given the filter object, so showFilter() has
    // to pass it the new one whenever the filter is replaced.
    m_completed = new TaskIntervalCompleted(m_c, *state.intervalCompletedState(), state.taskFilter(), column);
    layout->addWidget(m_completed);
    layout->addWidget(ThemedBox::divider(kit, 24, column));
    m_content = new TasksFilterContent(m_c, *state.searchState(), column);
    layout->addWidget(m_content);
    layout->addSpacing(72);
    layout->addStretch(1);
    m_scroll->setWidget(column);
    // Set after setWidget(), which switches the filling on; the column would otherwise paint its
    // own background over the sheet.
    column->setAutoFillBackground(false);
    // Comes after the sections are made, because showFilter() writes to both switches and to
    // m_completed.
    bind(this, state.bindableTaskFilter(), [this](const TaskFilterPtr&) { showFilter(); });
    bindAll(this, {state.intervalAssignmentState()->bindableError(), state.intervalCompletedState()->bindableError()},
            [this] { rebuildApply(); });
}

void TasksFilterPage::showFilter() {
    const TaskFilterPtr filter = m_c.filterState->taskFilter();
    // Testing m_open is enough for the other controls too, as buildSections() creates them all
    // before it binds this method. With a null filter the controls keep what they show.
    if (!filter || !m_open)
        return;
    m_open->setValue(filter->isOpen());
    m_important->setValue(filter->isImportant());
    m_completed->setFilter(filter);
}

void TasksFilterPage::rebuildApply() {
    const bool enabled = m_c.filterState->isInitialized() && m_c.filterState->hasIntervalsError();
    // Nothing is done while the state stays the same, so the button is not swapped on each notice.
    // Before the store is initialized the flag is false: the first call makes a button without a
    // handler, and the next one returns here. Once the flag turns true, the button is replaced.
    if (m_apply && m_apply->showsEnabled() == enabled)
        return;
    // Deferred deletion keeps the old button alive until control is back in the event loop, so a
    // call that began in its own handler does not destroy it midway.
    if (m_apply)
        m_apply->deleteLater();
    ZanthActionButton::Settings s;
    s.text = QStringLiteral("Применить");
    s.semanticLabel = QStringLiteral("Применить");
    // The tap handler is given only in the enabled state, so a change of state means making a new
    // button with other settings.
    if (enabled)
        s.onTap = [this] { apply(); };
    // Created without a parent; adding it to the layout makes the footer widget its owner.
    m_apply = new ZanthActionButton(*m_c.kit, s);
    m_apply->setObjectName(QStringLiteral("TasksFilterPage__applyButton"));
    m_footer->addWidget(m_apply);
}

void TasksFilterPage::apply() {
    // Repeats the store's check at the moment of the tap, since the button shows the state of its
    // last rebuild. Without a router the tap does nothing.
    if (!m_c.router || !m_c.filterState->hasIntervalsError())
        return;
    goToTasksFilterResult(*m_c.router, m_c.filterState->taskFilter());
}

void TasksFilterPage::close() {
    // Only asks the overlay to close the sheet. The switches have already written to the store's
    // filter, and this method restores nothing.
    modalPop(*m_c.kit, this);
}

} // namespace zanth::tasks
