#pragma once

#include "zanth_tasks/models/task_filter.h"
#include "zanth_tasks/ui/tasks_ui_context.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace zanth {
class IntervalDatePicker;
class IntervalDatePickerStateLocal;
class TextView;
class UsersPicker;
class UsersPickerStateLocal;
class ZanthSwitcher;
class ZanthTextField;
class ZanthTextFieldStateLocal;
} // namespace zanth

namespace zanth::tasks {

// A section's heading of the filter page.
class TasksSectionTitle : public QWidget {
    Q_OBJECT
public:
    TasksSectionTitle(KitContext& kit, const QString& text, QMargins padding = QMargins(24, 16, 24, 8),
                      QWidget* parent = nullptr);
};

// A filter form's column: a press on its background takes the focus from the fields.
class TasksFocusDropper : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// The header of a filter pop-up: the back arrow (objectName backKey) running onBack, and the title
// centred in at most two lines. Its layout takes more at its end.
QWidget* tasksPopupHeader(KitContext& kit, const QString& title, const QString& backKey, std::function<void()> onBack,
                          QWidget* parent);

// A titled switch row of the filter forms, added to `into`.
ZanthSwitcher* taskSwitchRow(KitContext& kit, const QString& title, bool value, const QString& key,
                             std::function<void(bool)> onChanged, QVBoxLayout* into, QWidget* parent);

// "Сотрудники": the assignee's and the author's pickers.
class TaskCoworkersSection : public QWidget {
    Q_OBJECT
public:
    TaskCoworkersSection(const TasksUiContext& context, UsersPickerStateLocal& assignee, UsersPickerStateLocal& author,
                         QWidget* parent = nullptr);
    UsersPicker* assigneePicker() const { return m_assignee; }
    UsersPicker* authorPicker() const { return m_author; }

private:
    UsersPicker* m_assignee = nullptr;
    UsersPicker* m_author = nullptr;
};

// The interval of wheel dates of a section, with a dash between its fields.
IntervalDatePicker* taskIntervalPicker(const TasksUiContext& context, IntervalDatePickerStateLocal& state,
                                       QWidget* parent);

// "Дата получения задачи": the planned dates.
class TaskIntervalAssignment : public QWidget {
    Q_OBJECT
public:
    TaskIntervalAssignment(const TasksUiContext& context, IntervalDatePickerStateLocal& state, QWidget* parent = nullptr);
    IntervalDatePicker* picker() const { return m_picker; }

private:
    IntervalDatePicker* m_picker = nullptr;
};

// "Дата выполнения": the switch of a running-out deadline, and the completion dates while it is off.
class TaskIntervalCompleted : public QWidget {
    Q_OBJECT
public:
    TaskIntervalCompleted(const TasksUiContext& context, IntervalDatePickerStateLocal& state, TaskFilterPtr filter,
                          QWidget* parent = nullptr);
    ZanthSwitcher* deadlineSwitch() const { return m_switch; }
    IntervalDatePicker* picker() const { return m_picker; }
    // The filter whose criterion the switch shows.
    void setFilter(TaskFilterPtr filter);

private:
    void toggled(bool value);

    IntervalDatePickerStateLocal& m_state;
    TaskFilterPtr m_filter;
    ZanthSwitcher* m_switch = nullptr;
    IntervalDatePicker* m_picker = nullptr;
};

// "Содержимое": the text to look for.
class TasksFilterContent : public QWidget {
    Q_OBJECT
public:
    TasksFilterContent(const TasksUiContext& context, ZanthTextFieldStateLocal& state, QWidget* parent = nullptr);
    ZanthTextField* field() const { return m_field; }

private:
    ZanthTextField* m_field = nullptr;
};

} // namespace zanth::tasks
