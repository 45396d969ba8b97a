/*
 * Splits the task form page into a store object and a widget. The store holds the context, the
 * optional presets and the TaskCreationState form, and answers questions about the user's relation
 * to the task. The widget owns the visible controls and exposes them through plain getters beside
 * its store. The assignee, description and task id are all optional, and the widget's constructor
 * defaults each of them to nullopt.
 */
#pragma once

#include "zanth_common/models/user/zanth_user.h"
#include "zanth_tasks/stores/task_creation_state.h"
#include "zanth_tasks/ui/tasks_ui_context.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace zanth {
class UsersPicker;
class ZanthActionButton;
class ZanthCircularProgressIndicator;
class ZanthEmptyResult;
class ZanthSwitcher;
class ZanthTextField;
} // namespace zanth

namespace zanth::tasks {

// The task page's store: it makes the form, starts it in its mode and applies the presets.
class TaskCreationDetailStateLocal : public QObject {
    Q_OBJECT
public:
    TaskCreationDetailStateLocal(TasksUiContext context, std::optional<ZanthUser> assignee,
                                 std::optional<QString> description, std::optional<std::int64_t> taskId,
                                 QObject* parent = nullptr);

    // Dereferences m_form without a check, as isEditing() does, so neither may be called while the
    // pointer is still null.
    TaskCreationState& form() { return *m_form; }
    bool isEditing() const { return m_form->isEditing(); }
    bool isMy() const;
    // Together with isMy() this decides canEditAsAssigneeOnly(). While editing, assigned true and
    // my false gives true; a user who is both author and assignee gets false, and so does anyone
    // when isEditing() is false.
    bool isAssignedToMe() const;
    // An assignee who is not the author may move only the deadline.
    bool canEditAsAssigneeOnly() const { return isEditing() && isAssignedToMe() && !isMy(); }

    // Both calls return a task, so returning from them does not mean the work is finished; only
    // awaiting the task tells that.
    QCoro::Task<void> initialize();
    QCoro::Task<void> dispose();

private:
    TasksUiContext m_c;
    std::optional<ZanthUser> m_assignee;
    std::optional<QString> m_description;
    std::optional<std::int64_t> m_taskId;
    TaskCreationState* m_form = nullptr;
};

// Creating a task, or editing one: title, description, deadline, assignee, importance and
// delegation over the form store, and the button that sends it.
class TaskCreationDetail : public QWidget {
    Q_OBJECT
public:
    TaskCreationDetail(TasksUiContext context, std::optional<ZanthUser> assignee = std::nullopt,
                       std::optional<QString> description = std::nullopt,
                       std::optional<std::int64_t> taskId = std::nullopt, QWidget* parent = nullptr);
    ~TaskCreationDetail() override;

    TaskCreationDetailStateLocal& store() { return *m_store; }
    QString title() const;
    ZanthTextField* titleField() const { return m_titleField; }
    ZanthTextField* descriptionField() const { return m_descriptionField; }
    ZanthTextField* deadlineField() const { return m_deadlineField; }
    UsersPicker* executorPicker() const { return m_picker; }
    ZanthSwitcher* importantSwitch() const { return m_important; }
    ZanthSwitcher* delegationSwitch() const { return m_delegation; }
    ZanthActionButton* sendButton() const { return m_send; }
    // Null unless the task to edit was not found.
    ZanthEmptyResult* emptyResult() const { return m_empty; }
    bool isErrorDialogShowing() const { return m_dialogShowing; }

    void sendRequest();
    void openDatePicker();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void clearBody();
    void buildForm();
    void rebuildButton();
    void showError();
    void closeSaved();

    TasksUiContext m_c;
    TaskCreationDetailStateLocal* m_store = nullptr;
    QVBoxLayout* m_body = nullptr;
    QVBoxLayout* m_footer = nullptr;
    QWidget* m_content = nullptr;
    // The control pointers start null and the getters hand them out as they are. They are raw
    // pointers, not QPointer, so deleting a control does not clear its field; code that removes
    // one must reset the field too.
    ZanthTextField* m_titleField = nullptr;
    ZanthTextField* m_descriptionField = nullptr;
    ZanthTextField* m_deadlineField = nullptr;
    UsersPicker* m_picker = nullptr;
    ZanthSwitcher* m_important = nullptr;
    ZanthSwitcher* m_delegation = nullptr;
    ZanthActionButton* m_send = nullptr;
    ZanthEmptyResult* m_empty = nullptr;
    ZanthCircularProgressIndicator* m_spinner = nullptr;
    bool m_dialogShowing = false;
    bool m_builtLocked = false;
};

} // namespace zanth::tasks
