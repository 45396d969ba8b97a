/*
 * Shows one task in full, on a page that switches between a spinner, an empty result and a
 * scrolled content column. The page's store asks the shared tasks store to select the task by id,
 * and nothing comes back directly: the page watches the loading flag and the selected task there.
 * showState() picks what is visible and binds to the fields of the selected task, and those
 * bindings run rebuildContent(), which builds the whole column anew.
 */
#include "zanth_tasks/pages/task_detail_page.h"

#include "zanth_common/router/zanth_router.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_circular_progress_indicator.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/tasks_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_tasks/stores/tasks_state.h"
#include "zanth_tasks/ui/task_info_dialog.h"
#include "zanth_tasks/ui/task_quick_actions.h"
#include "zanth_tasks/ui/themed_box.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace zanth::tasks {

namespace {

// These code points lie in Unicode's private use area, so they have a shape only in an icon font.
// infoRow() draws them with ZanthTheme::iconFamily() for that reason.
constexpr char32_t kDoneGlyph = 0xE858;
constexpr char32_t kPriorityGlyph = 0xE94B;
constexpr char32_t kDeadlineGlyph = 0xE946;

// An icon and a text in the colour the theme gives.
QWidget* infoRow(KitContext& kit, char32_t glyph, const QString& text, ThemedColour colour, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    // The icon starts with the current theme's colour, and the same function is then handed on for
    // later themes and used for the text. A fixed QColor would keep the old theme's value.
    auto* icon = new GlyphIcon(ZanthTheme::iconFamily(), glyph, 18, colour(kit.theme()), row);
    followThemeColour(kit, icon, colour);
    layout->addWidget(icon, 0, Qt::AlignVCenter);
    layout->addWidget(themedText(kit, text, [colour](const ZanthTheme& theme) {
        return theme.text(TextRole::bodyMedium).withColour(colour(theme));
    }, row), 1);
    return row;
}

// Joins the reports in decision order, one per line. Missing reports and those of only white space
// are skipped, but a kept report is not trimmed. For example "Done", a blank one, none and "Sent"
// give two lines, "Done" and "Sent". With nothing to show the result is empty, and
// rebuildContent() then adds no report text.
QString reportsText(const Task& task) {
    QStringList reports;
    for (const Decision& decision : task.decisions()) {
        const std::optional<QString> report = decision.report();
        if (report && !report->trimmed().isEmpty())
            reports << *report;
    }
    return reports.join(QLatin1Char('\n'));
}

} // namespace

TaskDetailPageStateLocal::TaskDetailPageStateLocal(TasksUiContext context, std::int64_t id, QObject* parent)
    : QObject(parent), m_c(std::move(context)), m_id(id) {}

// The outcome is not returned to the page, which learns of it through the bindings on isLoading
// and selectedTask. No member is touched after the await.
QCoro::Task<void> TaskDetailPageStateLocal::initialize() {
    auto selecting = m_c.tasks->setSelectedTaskById(m_id);
    co_await std::move(selecting);
}

TaskDetailPage::TaskDetailPage(TasksUiContext context, std::int64_t id, QWidget* parent)
    : QWidget(parent), m_c(std::move(context)), m_id(id) {
    setObjectName(QStringLiteral("TaskDetailPage"));
    KitContext& kit = *m_c.kit;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Просмотр задачи");
    bar.backButtonKey = QStringLiteral("TaskDetailBackButton");
    // The kit's back arrow closes the page through the router.
    if (ZanthRouter* router = m_c.router)
        bar.onBack = [router] { router->pop(); };
    layout->addWidget(new ZanthAppBar(kit, bar, this));
    auto* body = new QWidget(this);
    // A QStackedLayout shows one of its widgets at a time, and the first one added becomes
    // current. The spinner is therefore what stands there until showState() chooses.
    m_stack = new QStackedLayout(body);
    ZanthCircularProgressIndicator::Settings spinner;
    spinner.background = Qt::transparent;
    spinner.size = 36;
    m_spinner = new ZanthCircularProgressIndicator(kit, spinner, body);
    m_spinner->setObjectName(QStringLiteral("TaskDetailLoading"));
    m_spinner->setAccessibleName(QStringLiteral("Загрузка"));
    m_stack->addWidget(m_spinner);
    ZanthEmptyResult::Settings empty;
    empty.picture = QStringLiteral("packages/zanth_common/assets/images/dialogs/empty_results.png");
    empty.title = QStringLiteral("Не удалось загрузить данные");
    empty.description = QStringLiteral("Возможно эта задача была отменена");
    m_empty = new ZanthEmptyResult(kit, empty, body);
    m_empty->setObjectName(QStringLiteral("TaskDetailNotFound"));
    m_stack->addWidget(m_empty);
    m_scroll = new QScrollArea(body);
    m_scroll->setObjectName(QStringLiteral("TaskDetailContent"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the viewport instead of keeping its own, which fits with
    // the horizontal bar being switched off.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_scroll->viewport()->setAutoFillBackground(false);
    m_stack->addWidget(m_scroll);
    layout->addWidget(body, 1);

    m_store = new TaskDetailPageStateLocal(m_c, id, this);
    TasksState& tasks = *m_c.tasks;
    // Bound only after the three stacked widgets exist, because showState() uses all of them, and
    // before the load is spawned, so that a change of the loading flag made by the load itself is
    // not missed.
    bindAll(this, {tasks.bindableIsLoading(), tasks.bindableSelectedTask()}, [this] { showState(); });
    spawn(this, m_store->initialize(), "TaskDetailPageStateLocal::initialize");
}

bool TaskDetailPage::showsSpinner() const {
    return m_stack->currentWidget() == m_spinner;
}

void TaskDetailPage::showState() {
    TasksState& tasks = *m_c.tasks;
    // Loading is tested before the task, so a task still selected from earlier is not brought up
    // while another one loads.
    if (tasks.isLoading()) {
        m_stack->setCurrentWidget(m_spinner);
        return;
    }
    const TaskPtr task = tasks.selectedTask();
    if (!task) {
        m_stack->setCurrentWidget(m_empty);
        return;
    }
    // One object per shown task serves as the context of its bindings and is replaced on each
    // pass; with the page as context, bindings to earlier tasks would pile up. The old object
    // lives until the event loop deletes it. A late call from it does no harm to the content,
    // since rebuildContent() reads the selected task afresh.
    if (m_taskWatch)
        m_taskWatch->deleteLater();
    m_taskWatch = new QObject(this);
    // This binding is the only caller of rebuildContent(). A task field newly shown there must
    // also be listed here, or a change to it will not redraw the page.
    bindAll(m_taskWatch, {task->bindable_title(), task->bindable_description(), task->bindable_status(),
                          task->bindable_isImportant(), task->bindable_executionPlan(), task->bindable_executionFact(),
                          task->bindable_author(), task->bindable_assignee(), task->bindable_decisions()},
            [this] { rebuildContent(); });
    m_stack->setCurrentWidget(m_scroll);
}

void TaskDetailPage::rebuildContent() {
    const TaskPtr task = m_c.tasks->selectedTask();
    // With no task selected the previous content is left in place; showState() is what covers it
    // with the empty result.
    if (!task)
        return;
    KitContext& kit = *m_c.kit;
    // Read before the old content is taken out, because replacing the widget changes the scroll
    // bar's range and value.
    const int scrolled = m_scroll->verticalScrollBar() ? m_scroll->verticalScrollBar()->value() : 0;
    // Made without a parent, since setWidget() below hands it to the scroll area.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 16, 24, 24);
    column->setSpacing(16);

    const RangePtr fact = task->executionFact();
    // The badge needs a finished task, a fact range and an end in that range. The order matters:
    // fact is tested before it is dereferenced, and the end before its local time is taken. Only
    // the date is put in lower case, so the first word keeps its capital.
    if (task->isDone() && fact && fact->end()) {
        const QString text = QStringLiteral("Завершена ") + ExtDateTime::ruFormatYearMonthDay(fact->end()->toLocalTime()).toLower();
        auto* badge = infoRow(kit, kDoneGlyph, text, [](const ZanthTheme& theme) { return qcolor(theme.colors().accentText); },
                              content);
        badge->setObjectName(QStringLiteral("TaskDoneBadge"));
        // Maximum keeps the badge from growing past its size hint, so it stays a compact label at
        // the right edge.
        badge->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        column->addWidget(badge, 0, Qt::AlignRight);
    }
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(12);
    if (task->isInProgress())
        titleRow->addWidget(new TaskStatusExecute(m_c, task, QMargins(0, 4, 0, 0), content), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(8);
    auto* title = themedText(kit, task->title(), [](const ZanthTheme& theme) { return theme.text(TextRole::headlineSmall); },
                             content);
    title->setObjectName(QStringLiteral("TaskDetailTitle"));
    texts->addWidget(title);
    const auto grey = [](const ZanthTheme& theme) {
        return theme.text(TextRole::bodyMedium).withColour(qcolor(theme.colors().hintText));
    };
    if (!task->description().isEmpty()) {
        auto* description = themedText(kit, task->description(), grey, content);
        description->setObjectName(QStringLiteral("TaskDetailDescription"));
        texts->addWidget(description);
    }
    if (const QString reports = reportsText(*task); !reports.isEmpty()) {
        auto* report = themedText(kit, reports, grey, content);
        report->setObjectName(QStringLiteral("TaskDetailReports"));
        texts->addWidget(report);
    }
    titleRow->addLayout(texts, 1);
    column->addLayout(titleRow);
    column->addWidget(ThemedBox::divider(kit, 0, content));
    if (task->isImportant()) {
        column->addWidget(infoRow(kit, kPriorityGlyph, QStringLiteral("Высокая важность"),
                                  [](const ZanthTheme& theme) { return qcolor(theme.colors().errorText); }, content));
    } else {
        column->addWidget(infoRow(kit, kPriorityGlyph, QStringLiteral("Обычный приоритет"),
                                  [](const ZanthTheme& theme) { return qcolor(theme.colors().bodyText); }, content));
    }
    column->addWidget(infoRow(kit, kDeadlineGlyph, task->deadlineFormat(),
                              [](const ZanthTheme& theme) { return qcolor(theme.pick(kTasksStyle.deadline)); }, content));
    column->addWidget(taskPersonLink(m_c, QStringLiteral("Автор:"), task->author(), QStringLiteral("TaskAuthorLink"), content));
    column->addWidget(
        taskPersonLink(m_c, QStringLiteral("Исполнитель:"), task->assignee(), QStringLiteral("TaskAssigneeLink"), content));
    column->addWidget(ThemedBox::divider(kit, 0, content));
    // Only the heading depends on there being actions for this user. The TaskQuickActions widget
    // below is added in either case, so quickActions() also returns it for a task without a
    // heading.
    if (TaskQuickActions::hasQuickActions(*task, m_c.upn())) {
        auto* heading = themedText(kit, QStringLiteral("Быстрые действия"), [](const ZanthTheme& theme) {
            return theme.text(TextRole::labelLarge).withColour(qcolor(theme.colors().hintText));
        }, content);
        heading->setUpperCase(true);
        heading->setObjectName(QStringLiteral("TaskQuickActionsHeading"));
        heading->setAccessibleName(QStringLiteral("БЫСТРЫЕ ДЕЙСТВИЯ"));
        column->addWidget(heading);
    }
    ZanthRouter* router = m_c.router;
    // The callback may run after the page is gone. The QPointer is null by then, and the pop is
    // skipped; otherwise it would close whichever page is on top at that moment.
    QPointer<TaskDetailPage> self(this);
    m_actions = new TaskQuickActions(m_c, task, [router, self] {
        if (router && self)
            router->pop();
    }, content);
    column->addWidget(m_actions);
    column->addStretch(1);
    // takeWidget() passes ownership back to the caller, so the old content must be deleted here.
    // It has to come before setWidget(), which would delete the old widget at once. deleteLater()
    // lets a control in the old content finish its handler if that handler changed the task and so
    // led to this rebuild.
    if (QWidget* old = m_scroll->takeWidget())
        old->deleteLater();
    m_scroll->setWidget(content);
    // Has to follow setWidget(), because QScrollArea turns the widget's background filling on
    // there.
    content->setAutoFillBackground(false);
    m_content = content;
    // The scroll bar clamps the value to its range. If 300 was saved and the maximum is now 180,
    // the page ends up at 180.
    if (m_scroll->verticalScrollBar())
        m_scroll->verticalScrollBar()->setValue(scrolled);
}

} // namespace zanth::tasks
