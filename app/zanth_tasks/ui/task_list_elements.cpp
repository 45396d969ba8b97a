/*
 * Draws the parts of a task list: the task's row, the day's heading and the loading placeholder. A
 * task row creates its widgets once and then updates them in place through one refresh function,
 * which runs on changes of the task and of the theme. Its tap goes to the router and its long
 * press starts the info dialog's coroutine. The heading and the placeholder are not bound to a
 * task.
 */
#include "zanth_tasks/ui/task_list_elements.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/scale_tap.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_tasks/ui/task_info_dialog.h"
#include "zanth_tasks/ui/task_quick_actions.h"
#include "zanth_tasks/ui/themed_box.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace zanth::tasks {

QString TaskListItem::descriptionText(const Task& task) {
    const QString description = task.description();
    return description.isEmpty() ? QStringLiteral("Описание отсутствует") : description;
}

// The deadline is moved to local time before the day is judged: at UTC+3, 22:30 UTC on 14 May is
// 01:30 on 15 May and counts for the 15th. A task without a deadline is not due today.
bool TaskListItem::isDueToday(const Task& task) {
    const std::optional<QDateTime> deadline = task.deadline();
    return deadline && ExtDateTime::isToday(deadline->toLocalTime());
}

// The task must not be null: it is dereferenced here without a check.
TaskListItem::TaskListItem(TasksUiContext context, TaskPtr task, QWidget* parent)
    : QWidget(parent), m_c(std::move(context)), m_task(std::move(task)) {
    setObjectName(QStringLiteral("TaskListItem"));
    KitContext& kit = *m_c.kit;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The card starts without a parent because the ScaleTap created below wraps it, and only that
    // goes into the outer layout.
    auto* card = new QWidget;
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 12, 24, 12);
    row->setSpacing(8);
    m_status = new TaskStatusExecute(m_c, m_task, QMargins(0, 0, 0, 0), card);
    row->addWidget(m_status, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_title = themedText(kit, m_task->title(), [](const ZanthTheme& theme) { return theme.text(TextRole::bodyMedium); },
                         card);
    // The limit named for the description holds for the title as well, so either text takes at
    // most five lines.
    m_title->setMaxLines(kDescriptionLines);
    m_title->setEllipsis(true);
    m_description = themedText(kit, descriptionText(*m_task), [](const ZanthTheme& theme) {
        return theme.text(TextRole::bodySmall).withColour(qcolor(theme.colors().hintText));
    }, card);
    m_description->setMaxLines(kDescriptionLines);
    m_description->setEllipsis(true);
    texts->addWidget(m_title);
    texts->addWidget(m_description);
    row->addLayout(texts, 1);
    m_today = new GlyphIcon(ZanthTheme::iconFamily(), kTodayGlyph, 16, qcolor(kit.theme().colors().icon), card);
    followThemeColour(kit, m_today, [](const ZanthTheme& theme) { return qcolor(theme.colors().icon); });
    m_today->setFixedSize(20, 20);
    m_today->setAccessibleName(QStringLiteral("Срок сегодня"));
    row->addWidget(m_today, 0, Qt::AlignTop);
    m_tap = new ScaleTap(card, [this] { open(); }, [this](double, double) { showInfo(); });
    m_tap->setObjectName(QStringLiteral("TaskListItemTap"));
    outer->addWidget(m_tap);

    // Touches the texts, the tap area and the glyph, so it must be connected only after all of
    // them exist.
    const auto applyTitle = [this] {
        m_title->setText(m_task->title());
        m_description->setText(descriptionText(*m_task));
        m_tap->setAccessibleName(m_task->title());
        // An invisible glyph keeps its place, so rows with and without it line up.
        const bool today = isDueToday(*m_task);
        m_today->setColour(today ? qcolor(m_c.kit->theme().colors().icon) : QColor(Qt::transparent));
        // A hidden mark also loses its name, so that a screen reader does not announce it.
        m_today->setAccessibleName(today ? QStringLiteral("Срок сегодня") : QString());
    };
    bindAll(this, {m_task->bindable_title(), m_task->bindable_description(), m_task->bindable_executionPlan()},
            applyTitle);
    // A new theme gives the glyph the icon colour again; this puts the transparent one back in
    // rows that are not due today.
    connect(&kit, &KitContext::themeChanged, this, applyTitle);
}

void TaskListItem::open() {
    if (m_c.router)
        nav::goToTaskDetail(*m_c.router, m_task->id.value_or(0));
}

void TaskListItem::showInfo() {
    // show() takes its own copies of the context and the task, so the open dialog does not depend
    // on this row's members.
    spawn(this, TaskInfoDialog::show(m_c, m_task), "TaskListItem::showInfo");
}

// The word and the date are both made from the same local time, so they cannot name different
// days.
QString TaskListDayItem::headingText(const QDateTime& date) {
    const QDateTime local = date.toLocalTime();
    const QString day = ExtDateTime::ruMonthDay(local);
    if (const std::optional<QString> prefix = ExtDateTime::ruFormatPrefix(local))
        return *prefix + QStringLiteral(", ") + day;
    return day;
}

TaskListDayItem::TaskListDayItem(KitContext& kit, const QDateTime& date, std::optional<QMargins> padding,
                                 QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("TaskListDayItem"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding.value_or(QMargins(24, 24, 24, 4)));
    layout->setSpacing(6);
    m_text = themedText(kit, headingText(date),
                        [](const ZanthTheme& theme) { return theme.text(TextRole::bodyMedium).withWeight(500); }, this);
    setAccessibleName(m_text->text());
    layout->addWidget(m_text);
    layout->addWidget(ThemedBox::divider(kit, 0, this));
}

TaskListItemSkeleton::TaskListItemSkeleton(KitContext& kit, QWidget* parent) : SkeletonShapes(kit, parent) {
    setObjectName(QStringLiteral("TaskListItemSkeleton"));
    setAccessibleName(QStringLiteral("Загрузка"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QList<SkeletonShapes::Shape> TaskListItemSkeleton::shapes() const {
    // The bar starts at 72. At a width of 360 on a wider screen it is 360 - 126 = 234 long and
    // ends at 306; at 150 the result would be 24, so the minimum of 40 applies.
    const double barWidth = std::max(40.0, std::min(screenWidth(), double(width())) - 126);
    return {
        Shape{QRectF(16, 14, 4, 44), 2, false},
        Shape{QRectF(32, 14, 24, 24), 6, false},
        Shape{QRectF(72, 16, barWidth, 12), 6, false},
        Shape{QRectF(72, 40, 16, 16), 8, true},
    };
}

// The height fits the tallest shape: 14 above it, 44 of its own and 14 below. The fixed vertical
// policy keeps the row at this height, so change it together with shapes().
QSize TaskListItemSkeleton::sizeHint() const {
    return QSize(360, 72);
}

} // namespace zanth::tasks
