#pragma once

#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_tasks/models/task.h"
#include "zanth_tasks/ui/tasks_ui_context.h"

#include <QDateTime>
#include <QMargins>
#include <QWidget>

#include <optional>

namespace zanth {
class GlyphIcon;
class ScaleTap;
class TextView;
} // namespace zanth

namespace zanth::tasks {

class TaskStatusExecute;

// A task's row: its status box, title and description, and the today mark when it is due today.
// A tap opens the task, a long press (a hold, a right click, Menu or Shift+F10) its info dialog.
class TaskListItem : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t kTodayGlyph = 0xE8F6;
    static constexpr int kDescriptionLines = 5;

    TaskListItem(TasksUiContext context, TaskPtr task, QWidget* parent = nullptr);

    static QString descriptionText(const Task& task);
    static bool isDueToday(const Task& task);

    const TaskPtr& task() const { return m_task; }
    ScaleTap* tapArea() const { return m_tap; }
    TextView* titleView() const { return m_title; }
    TextView* descriptionView() const { return m_description; }
    GlyphIcon* todayIcon() const { return m_today; }
    TaskStatusExecute* statusBox() const { return m_status; }
    void open();
    void showInfo();

private:
    TasksUiContext m_c;
    TaskPtr m_task;
    ScaleTap* m_tap = nullptr;
    TextView* m_title = nullptr;
    TextView* m_description = nullptr;
    GlyphIcon* m_today = nullptr;
    TaskStatusExecute* m_status = nullptr;
};

// A day's heading in a task list: "Сегодня, 15 мая" for the days that have a word, else "3 мая".
class TaskListDayItem : public QWidget {
    Q_OBJECT
public:
    TaskListDayItem(KitContext& kit, const QDateTime& date, std::optional<QMargins> padding = std::nullopt,
                    QWidget* parent = nullptr);
    static QString headingText(const QDateTime& date);
    TextView* textView() const { return m_text; }

private:
    TextView* m_text = nullptr;
};

// The shimmering placeholder of a task row.
class TaskListItemSkeleton : public SkeletonShapes {
    Q_OBJECT
public:
    explicit TaskListItemSkeleton(KitContext& kit, QWidget* parent = nullptr);
    QList<Shape> shapes() const override;
    QSize sizeHint() const override;
};

} // namespace zanth::tasks
