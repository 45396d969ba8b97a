/*
 * Shows the tasks found for a filter and keeps the page in step with the shared filtered-list
 * store. The constructor builds a stack of skeletons and a scrolled list, binds to the store and
 * then starts the load. After that a change of the loading flag or of the list runs showState,
 * which either shows the skeletons or rebuilds the rows in batches. Errors take their own path,
 * through a dialog whose end also leaves the page. Because the store is shared between visits, its
 * content is ignored until this page's own load has finished.
 */
#include "zanth_tasks/pages/tasks_filter_result.h"

#include "zanth_common/router/zanth_router.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_tasks/stores/filtered_tasks_state.h"
#include "zanth_tasks/stores/setting_filters_state.h"
#include "zanth_tasks/stores/task_projects_state.h"
#include "zanth_tasks/stores/task_smart_filters_state.h"
#include "zanth_tasks/ui/task_list_elements.h"

#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::tasks {

TasksFilterResultStateLocal::TasksFilterResultStateLocal(TasksUiContext context, QObject* parent)
    : QObject(parent), m_c(std::move(context)) {}

// Finishes only when the shared store's load does, so the page can take the end of this task as
// the moment from which the list is its own.
QCoro::Task<void> TasksFilterResultStateLocal::initialize(std::optional<QString> name, std::optional<QString> id,
                                                          TaskFilterPtr filter) {
    auto initializing = m_c.filtered->initialize(std::move(name), std::move(id), std::move(filter));
    co_await std::move(initializing);
}

// Runs from the page's destructor, so nothing here can be awaited. Each task is spawned on the
// store it works on, not on this object, which is destroyed right after.
void TasksFilterResultStateLocal::dispose() {
    spawn(m_c.filtered, m_c.filtered->dispose(), "FilteredTasksState::dispose");
    spawn(m_c.projects, m_c.projects->refresh(true), "TaskProjectsState::refresh");
    spawn(m_c.smartFilters, m_c.smartFilters->refresh(true), "TaskSmartFiltersState::refresh");
    spawn(m_c.settingFilters, m_c.settingFilters->refresh(true), "SettingFiltersState::refresh");
}

TasksFilterResult::TasksFilterResult(TasksUiContext context, std::optional<QString> name, std::optional<QString> id,
                                     TaskFilterPtr filter, QWidget* parent)
    : QWidget(parent), m_c(std::move(context)), m_name(std::move(name)), m_id(std::move(id)) {
    setObjectName(QStringLiteral("TasksFilterResult"));
    KitContext& kit = *m_c.kit;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = title();
    bar.backButtonKey = QStringLiteral("TasksFilterResultBackButton");
    // The kit's back arrow closes the page through the router.
    if (ZanthRouter* router = m_c.router)
        bar.onBack = [router] { router->pop(); };
    m_bar = new ZanthAppBar(kit, bar, this);
    layout->addWidget(m_bar);

    auto* body = new QWidget(this);
    m_stack = new QStackedLayout(body);
    m_skeletons = new QWidget(body);
    m_skeletons->setObjectName(QStringLiteral("TasksFilterResultLoading"));
    auto* skeletonColumn = new QVBoxLayout(m_skeletons);
    skeletonColumn->setContentsMargins(0, 0, 0, 0);
    skeletonColumn->setSpacing(0);
    for (int i = 0; i < kSkeletonRows; ++i)
        skeletonColumn->addWidget(new TaskListItemSkeleton(kit, m_skeletons));
    skeletonColumn->addStretch(1);
    m_stack->addWidget(m_skeletons);
    m_scroll = new QScrollArea(body);
    m_scroll->setObjectName(QStringLiteral("TasksFilterResultList"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_scroll->viewport()->setAutoFillBackground(false);
    // Has no parent yet: setWidget below gives it to the scroll area, which then owns it.
    m_list = new QWidget;
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 24, 0, 24);
    m_listLayout->setSpacing(0);
    ZanthEmptyResult::Settings empty;
    empty.picture = QStringLiteral("packages/zanth_common/assets/images/dialogs/empty_results.png");
    empty.title = QStringLiteral("По вашему запросу ничего не найдено");
    empty.topGap = 0;
    // Stays in the layout for the page's whole life and is only hidden when there are rows.
    // buildRows takes its index as the place after which rows begin.
    m_empty = new ZanthEmptyResult(kit, empty, m_list);
    m_empty->setObjectName(QStringLiteral("TasksFilterResultEmpty"));
    m_listLayout->addWidget(m_empty);
    m_listLayout->addStretch(1);
    m_scroll->setWidget(m_list);
    m_list->setAutoFillBackground(false);
    m_stack->addWidget(m_scroll);
    layout->addWidget(body, 1);

    m_store = new TasksFilterResultStateLocal(m_c, this);
    FilteredTasksState& filtered = *m_c.filtered;
    // The widgets must all exist by now, because a binding also calls its handler once as it is
    // made. That first call finds m_started false and shows the skeletons.
    bindAll(this, {filtered.bindableIsLoading(), filtered.bindableFilteredListTaskItem()}, [this] { showState(); });
    // The heading can depend on either the loaded filter or the setting filters' titles, and both
    // may arrive after the bar was built.
    bindAll(this, {filtered.bindableCurrentTaskFilter(), m_c.settingFilters->bindableIsInitialized()},
            [this] { m_bar->titleView()->setText(title()); });
    // The dialog waits for the next turn of the event loop, outside the store's change
    // notification. The timer is tied to the page, so it is dropped if the page goes first.
    bind(this, filtered.bindableError(), [this](const QString& error) {
        if (!error.isEmpty())
            QTimer::singleShot(0, this, [this] { maybeShowError(); });
    });
    QPointer<TasksFilterResult> self(this);
    spawn(this, [self, store = m_store, name = m_name, id = m_id, filter]() -> QCoro::Task<void> {
        auto initializing = store->initialize(name, id, filter);
        co_await std::move(initializing);
        // The page can be closed during the load, so no member may be touched before this check.
        if (!self)
            co_return;
        // A loading flag that fell during the load was still answered with skeletons, as m_started
        // was false. Hence the explicit showState after setting it.
        self->m_started = true;
        self->showState();
    }, "TasksFilterResultStateLocal::initialize");
}

TasksFilterResult::~TasksFilterResult() {
    // The store is a child of this widget, and children are deleted after this body, so the
    // pointer is still valid here.
    m_store->dispose();
}

// Without name and id the heading is fixed; with only an id it is the loaded filter's own title;
// with a name it is looked up in the setting filters. Where the chosen source has no title yet,
// the loading text stands in until a binding sets the heading again.
QString TasksFilterResult::title() const {
    std::optional<QString> chosen;
    if (!m_name && !m_id) {
        chosen = QStringLiteral("Результаты выгрузки");
    } else if (!m_name) {
        const TaskFilterPtr current = m_c.filtered->currentTaskFilter();
        chosen = current ? current->title() : std::nullopt;
    } else {
        chosen = m_c.settingFilters->titleByName(m_name);
    }
    return chosen.value_or(QStringLiteral("Загрузка"));
}

bool TasksFilterResult::showsSkeleton() const {
    return m_stack->currentWidget() == m_skeletons;
}

void TasksFilterResult::showState() {
    // The store's list is the last page's until this page's load has begun.
    if (!m_started || m_c.filtered->isLoading()) {
        m_stack->setCurrentWidget(m_skeletons);
        return;
    }
    // The rows are replaced while the list is still behind the skeletons, so the last result does
    // not flash up when loading ends.
    rebuildList();
    m_stack->setCurrentWidget(m_scroll);
}

void TasksFilterResult::rebuildList() {
    for (QWidget* row : std::as_const(m_rows)) {
        m_listLayout->removeWidget(row);
        row->deleteLater();
    }
    m_rows.clear();
    // A copy of the store's list: later batches index into it, so a change in the store cannot
    // shift the items under m_built.
    m_pending = m_c.filtered->filteredListTaskItem();
    m_built = 0;
    // Marks any batch still queued for the old list as stale; its timer sees another number and
    // does nothing.
    ++m_generation;
    m_empty->setVisible(m_pending.isEmpty());
    // The first screenful is built at once; the rest follows in later turns, so a long list
    // paints without waiting for rows nobody sees yet.
    buildRows(kFirstRows);
}

void TasksFilterResult::buildRows(int count) {
    KitContext& kit = *m_c.kit;
    // Rows go above the trailing stretch.
    int at = m_listLayout->indexOf(m_empty) + 1 + static_cast<int>(m_rows.size());
    // With 50 items the first call builds up to 16, the next turn up to 40, and the third stops at
    // 50 rather than 64.
    const qsizetype end = std::min<qsizetype>(m_pending.size(), m_built + count);
    m_list->setUpdatesEnabled(false);
    for (; m_built < end; ++m_built) {
        const model::TaskListItem& item = m_pending[m_built];
        QWidget* row = nullptr;
        if (item.isDay()) {
            // The first heading has no gap above it, as the list's own top margin of 24 already
            // gives one.
            const QMargins padding(24, m_built == 0 ? 0 : 24, 24, 4);
            row = new TaskListDayItem(kit, *item.date, padding, m_list);
        } else if (item.task) {
            row = new TaskListItem(m_c, item.task, m_list);
        }
        // An item that is neither a day nor a task gives no row, yet m_built still moves past it
        // so the list can complete. That is why the insert position counts m_rows and not m_built.
        if (!row)
            continue;
        m_listLayout->insertWidget(at++, row);
        m_rows << row;
    }
    m_list->setUpdatesEnabled(true);
    if (m_built < m_pending.size()) {
        const quint64 generation = m_generation;
        QTimer::singleShot(0, this, [this, generation] {
            if (generation == m_generation)
                buildRows(kLaterRows);
        });
    }
}

// Runs a turn after the error was reported, so it looks again: the error may be gone by now, or a
// dialog may already be up.
void TasksFilterResult::maybeShowError() {
    FilteredTasksState& filtered = *m_c.filtered;
    ZanthModals* modals = m_c.modals.data();
    if (m_dialogShowing || filtered.error().isEmpty() || !modals)
        return;
    m_dialogShowing = true;
    KitContext& kit = *m_c.kit;
    ZanthAlertDialog::Settings s = modals->failureDialog(filtered.error(), filtered.requestId());
    s.barrierDismissible = false;
    // The handlers are needed before the dialog exists, so they share a holder that is filled in
    // once it has been made. It holds a weak pointer, so a dialog already deleted is not popped.
    auto holder = std::make_shared<QPointer<QWidget>>();
    s.onConfirm = [&kit, holder] {
        if (*holder)
            modalPop(kit, *holder);
    };
    s.onClose = s.onConfirm;
    auto* dialog = new ZanthAlertDialog(kit, std::move(s));
    *holder = dialog;
    QPointer<TasksFilterResult> self(this);
    ZanthRouter* router = m_c.router;
    spawn(this, [self, modals, dialog, router]() -> QCoro::Task<void> {
        auto showing = modals->showDialog(dialog);
        co_await std::move(showing);
        // If the page went away while the dialog was up, the pop below must not run, or it would
        // close some other page.
        if (!self)
            co_return;
        self->m_dialogShowing = false;
        // Confirming the failure leaves the page too.
        if (router)
            router->pop();
    }, "TasksFilterResult::showError");
}

} // namespace zanth::tasks
