#pragma once

#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/stores/base/lifecycle.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_tasks/models/task.h"
#include "zanth_tasks/models/task_project.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QProperty>

#include <functional>
#include <memory>
#include <optional>

namespace zanth {
class ContactsState;
class UsersPickerStateLocal;
class ZanthTextFieldStateLocal;
} // namespace zanth

namespace zanth::tasks {

class TaskProjectsState;
class TaskRepository;
class TasksState;

enum class TaskCreationStateMode { creation, edit };

// The form of one opening of the task page: a working copy of a new or loaded task kept in step
// with its fields, whether it may be sent, and the sending. Nothing reaches the stored tasks
// before a save succeeds.
class TaskCreationState : public NetworkState, public Disposable {
    Q_OBJECT
public:
    struct Dependencies {
        TaskRepository* repository = nullptr;
        TasksState* tasks = nullptr;
        TaskProjectsState* projects = nullptr;
        // Null: the picker clears no search.
        ContactsState* contacts = nullptr;
        std::function<std::optional<ZanthUser>()> currentUser;
    };

    static inline const QString kNotFound = QStringLiteral("Задача не найдена");

    explicit TaskCreationState(Dependencies dependencies, QObject* parent = nullptr);
    ~TaskCreationState() override;

    TaskCreationStateMode mode() const { return m_mode; }
    bool isEditing() const { return m_mode == TaskCreationStateMode::edit; }
    TaskPtr task() const { return m_task; }
    QBindable<TaskPtr> bindableTask() { return &m_task; }
    bool isInitialized() const { return m_initialized; }
    QBindable<bool> bindableIsInitialized() { return &m_initialized; }
    bool isValid() const { return m_isValid; }
    QBindable<bool> bindableIsValid() { return &m_isValid; }
    bool isDeadlineFilled() const;
    // The task to edit could not be found: the page shows that instead of the form.
    bool isNotFound() const { return m_notFound; }
    QBindable<bool> bindableIsNotFound() { return &m_notFound; }
    std::optional<QString> currentUpn() const;

    // Null before initialize().
    ZanthTextFieldStateLocal* titleState() const { return m_title.get(); }
    ZanthTextFieldStateLocal* descriptionState() const { return m_description.get(); }
    UsersPickerStateLocal* assigneePickerState() const { return m_assignee.get(); }
    // The deadline as "dd.MM.yy"; its field is read-only and opens the date sheet.
    ZanthTextFieldStateLocal* dateState() const { return m_date.get(); }
    TextEditingController& projectController() { return m_projectController; }

    void setName(const QString& text);
    void setDescription(const std::optional<QString>& text);
    void setProject(const std::optional<TaskProject>& project);
    bool setImportant(std::optional<bool> value);
    bool setDelegation(std::optional<bool> value);
    // The day's last minute, local time; none clears the deadline.
    void setDeadline(const std::optional<QDateTime>& date);

    QCoro::Task<void> initialize(TaskCreationStateMode mode = TaskCreationStateMode::creation,
                                 std::optional<std::int64_t> taskId = std::nullopt);
    QCoro::Task<void> createTask();
    QCoro::Task<void> editTask();
    QCoro::Task<void> dispose() override;

    // "Не удалось создать задачу.\nУ исполнителя ... отсутствует UPN. ..." and its edit form.
    static QString missingUpnText(bool editing, const QString& fullName);

Q_SIGNALS:
    void taskChanged();
    void isInitializedChanged();
    void isValidChanged();
    void isNotFoundChanged();
    // A save went through, also one repeated from the no-connection page.
    void saved();

private:
    QCoro::Task<void> send(bool editing);
    void showTask();
    void followProjects();

    Dependencies m_d;
    Lifetime m_lifetime;
    TaskCreationStateMode m_mode = TaskCreationStateMode::creation;
    std::unique_ptr<ZanthTextFieldStateLocal> m_title;
    std::unique_ptr<ZanthTextFieldStateLocal> m_description;
    std::unique_ptr<ZanthTextFieldStateLocal> m_date;
    std::unique_ptr<UsersPickerStateLocal> m_assignee;
    TextEditingController m_projectController;
    QList<QMetaObject::Connection> m_reactions;
    Q_OBJECT_BINDABLE_PROPERTY(TaskCreationState, TaskPtr, m_task, &TaskCreationState::taskChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(TaskCreationState, bool, m_initialized, false,
                                         &TaskCreationState::isInitializedChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(TaskCreationState, bool, m_isValid, false, &TaskCreationState::isValidChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(TaskCreationState, bool, m_notFound, false,
                                         &TaskCreationState::isNotFoundChanged)
};

} // namespace zanth::tasks
