/*
 * Drives the form that creates or edits a task: the fields write into one working task, and a
 * binding over that task decides whether it can be sent. initialize builds the field stores,
 * connects them and, in edit mode, replaces the empty task with a copy of the stored one.
 * createTask and editTask share send, which calls the repository, passes a success on to the task
 * list and emits saved. dispose disconnects the fields and ends the lifetime that waiting steps
 * check.
 */
#include "zanth_tasks/stores/task_creation_state.h"

#include "zanth_common/models/zanth_date_time_range.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/ui/components/users_picker_state_local.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_tasks/repository/task_repository.h"
#include "zanth_tasks/stores/task_projects_state.h"
#include "zanth_tasks/stores/tasks_state.h"
#include "zanth_common/stores/base/binding_storage.h"

namespace zanth::tasks {

TaskCreationState::TaskCreationState(Dependencies dependencies, QObject* parent)
    : NetworkState(parent), m_d(std::move(dependencies)) {
    reserveBindingStorage(this, m_task, m_initialized, m_isValid, m_notFound);
    m_task = std::make_shared<Task>();
    // A new task needs a project, deadline, assignee and a title that is more than spaces; "  "
    // trims to nothing and fails. In edit mode the project is not required, but the task must
    // belong to the current user.
    m_isValid.setBinding([this] {
        const TaskPtr t = m_task.value();
        if (!t)
            return false;
        const UserPtr assignee = t->assignee();
        // A new task needs a project; an edited one keeps whatever it has, none included.
        const bool projectNeeded = m_mode != TaskCreationStateMode::edit;
        if ((projectNeeded && !t->project()) || !t->deadline() || t->title().trimmed().isEmpty() || !assignee)
            return false;
        // Only the author saves more than the deadline of an existing task.
        return m_mode != TaskCreationStateMode::edit || t->isMine(currentUpn());
    });
}

TaskCreationState::~TaskCreationState() = default;

// Empty when there is no user provider, no current user or no UPN on that user.
std::optional<QString> TaskCreationState::currentUpn() const {
    const std::optional<ZanthUser> me = m_d.currentUser ? m_d.currentUser() : std::nullopt;
    return me ? me->upn : std::nullopt;
}

bool TaskCreationState::isDeadlineFilled() const {
    const TaskPtr t = m_task;
    return t && t->deadline().has_value();
}

QString TaskCreationState::missingUpnText(bool editing, const QString& fullName) {
    return (editing ? QStringLiteral("Не удалось отредактировать задачу.\n") : QStringLiteral("Не удалось создать задачу.\n")) +
           QStringLiteral("У исполнителя ") + fullName +
           QStringLiteral(" отсутствует UPN. Пожалуйста сообщите о проблеме вашему руководителю.");
}

// Serves both typing and code. The comparison ends the round trip: typing calls this through
// textChanged, finds the field already equal and does not write it again, which would raise the
// signal anew.
void TaskCreationState::setName(const QString& text) {
    m_task.value()->setTitle(text);
    if (m_title && m_title->controller() && m_title->controller()->text() != text)
        m_title->setControllerText(text);
}

// An absent description is stored as an empty string, and the field is written under the same
// condition as in setName.
void TaskCreationState::setDescription(const std::optional<QString>& text) {
    const QString value = text.value_or(QString());
    m_task.value()->setDescription(value);
    if (m_description && m_description->controller() && m_description->controller()->text() != value)
        m_description->setControllerText(value);
}

void TaskCreationState::setProject(const std::optional<TaskProject>& project) {
    m_task.value()->setProject(project ? std::make_shared<const TaskProject>(*project) : nullptr);
    m_projectController.setText(project ? project->name : QString());
}

// No value counts as false; the return value is what was stored.
bool TaskCreationState::setImportant(std::optional<bool> value) {
    m_task.value()->setImportant(value.value_or(false));
    return value.value_or(false);
}

bool TaskCreationState::setDelegation(std::optional<bool> value) {
    m_task.value()->setCanDelegate(value.value_or(false));
    return value.value_or(false);
}

// The chosen day becomes a range without a start that ends at 23:59 local time: 5 May 10:00 is
// stored as 5 May 23:59. Without a date the task gets a range with neither end, and the field is
// emptied.
void TaskCreationState::setDeadline(const std::optional<QDateTime>& date) {
    const std::optional<QDateTime> end =
        date ? std::optional<QDateTime>(ExtDateTime::setTime(date->toLocalTime(), 23, 59)) : std::nullopt;
    m_task.value()->setExecutionPlan(std::make_shared<ZanthDateTimeRange>(std::nullopt, end));
    if (m_date)
        m_date->setControllerText(end ? ExtDateTime::generalDate(*end) : QString());
}

// The field stores are made anew on each call. Their signals are connected after they have
// started, and the stored task is loaded after that, so showTask can work through the connected
// fields.
QCoro::Task<void> TaskCreationState::initialize(TaskCreationStateMode mode, std::optional<std::int64_t> taskId) {
    // dispose ended the lifetime; without a restart the guard taken next would be dead and the
    // form would stop at its first check.
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    const auto guard = m_lifetime.guard();
    m_initialized = true;
    m_mode = mode;
    m_notFound = false;
    // A fresh task makes the validity read the mode again.
    m_task = std::make_shared<Task>();
    m_title = std::make_unique<ZanthTextFieldStateLocal>();
    m_description = std::make_unique<ZanthTextFieldStateLocal>();
    m_date = std::make_unique<ZanthTextFieldStateLocal>();
    auto date = m_date->initialize();
    co_await std::move(date);
    auto title = m_title->initialize();
    co_await std::move(title);
    auto description = m_description->initialize();
    co_await std::move(description);
    if (!guard.alive())
        co_return;
    m_assignee = std::make_unique<UsersPickerStateLocal>(m_d.contacts, UsersPickerStateLocal::ConfirmAction{}, true);
    QList<ZanthUser> first;
    if (const UserPtr assignee = m_task.value()->assignee())
        first << *assignee;
    else if (const std::optional<ZanthUser> me = m_d.currentUser ? m_d.currentUser() : std::nullopt)
        first << *me;
    auto picker = m_assignee->initialize(first);
    co_await std::move(picker);
    if (!guard.alive())
        co_return;
    // Takes the first selected user, or none, which makes the form invalid. The task is looked up
    // at each call, so the handler stays correct after m_task is replaced by the loaded copy.
    const auto applyAssignee = [this] {
        const QList<ZanthUser> users = m_assignee->selectedUsers();
        m_task.value()->setAssignee(users.isEmpty() ? nullptr : std::make_shared<const ZanthUser>(users.first()));
    };
    m_reactions << connect(m_assignee.get(), &UsersPickerStateLocal::selectedUsersChanged, this, applyAssignee);
    // The initial selection was made before the connection, so it has to be carried over once by
    // hand.
    applyAssignee();
    m_reactions << connect(m_title.get(), &ZanthTextFieldStateLocal::textChanged, this,
                           [this] { setName(m_title->text()); });
    m_reactions << connect(m_description.get(), &ZanthTextFieldStateLocal::textChanged, this,
                           [this] { setDescription(m_description->text()); });

    if (mode == TaskCreationStateMode::edit) {
        setLoading(true);
        // A missing id is looked up as 0.
        auto loading = m_d.tasks->getTaskById(taskId.value_or(0));
        const TaskPtr found = co_await std::move(loading);
        if (!guard.alive())
            co_return;
        if (!found) {
            setError(kNotFound);
            setPayload(QString());
            m_notFound = true;
        } else {
            // A copy, so edits in the form do not touch the task held by the list before it is
            // saved.
            m_task = found->copyWith();
            showTask();
        }
        setLoading(false);
    }
    followProjects();
}

// The loaded copy in the fields: the controllers are written only where they differ.
void TaskCreationState::showTask() {
    const TaskPtr t = m_task;
    const ProjectPtr project = t->project();
    // Writes the text alone, since the loaded task already holds its project.
    m_projectController.setText(project ? project->name : QString());
    setName(t->title());
    setDescription(t->description());
    const std::optional<QDateTime> deadline = t->deadline();
    m_date->setControllerText(deadline ? ExtDateTime::generalDate(*deadline) : QString());
    // A task without assignee opens with an empty picker and stays unsendable until one is chosen.
    const UserPtr assignee = t->assignee();
    // A changed selection runs the connected handler, which writes the assignee back into the
    // loaded task.
    m_assignee->setUsers(assignee ? QList<ZanthUser>{*assignee} : QList<ZanthUser>{});
}

// A new task goes into the first project. An edited one keeps exactly its own, also when it has
// none: the form has no project field, so taking the first would move the task into a project
// its author never chose.
void TaskCreationState::followProjects() {
    if (!m_d.projects || m_mode == TaskCreationStateMode::edit)
        return;
    // Runs at once for projects already loaded and again whenever the project list changes, so a
    // list that arrives late still fills in the project.
    const auto apply = [this] { setProject(m_d.projects->firstTaskProject()); };
    m_reactions << connect(m_d.projects, &TaskProjectsState::allProjectChanged, this, apply);
    apply();
}

QCoro::Task<void> TaskCreationState::createTask() {
    auto sending = send(false);
    co_await std::move(sending);
}

QCoro::Task<void> TaskCreationState::editTask() {
    auto sending = send(true);
    co_await std::move(sending);
}

// Checks the assignee, sends the task and, when finish accepts the result, updates the task list
// before emitting saved, so listeners find the list already current.
QCoro::Task<void> TaskCreationState::send(bool editing) {
    // One call at a time: a second press while the first runs sends nothing.
    if (isLoading() || !m_initialized)
        co_return;
    clearError();
    const TaskPtr task = m_task;
    const UserPtr assignee = task->assignee();
    // Goes further than the form's validity, which asks for an assignee but not for a UPN. This
    // failure is reported without calling the repository.
    if (!assignee || !assignee->upn || assignee->upn->trimmed().isEmpty()) {
        setError(missingUpnText(editing, assignee ? assignee->fullName() : QString()));
        co_return;
    }
    const auto guard = m_lifetime.guard();
    begin();
    // The retry may be run after this store is destroyed; the pointer is then null and nothing
    // happens. Otherwise it sends whatever the form holds at that moment.
    QPointer<TaskCreationState> self(this);
    const auto retry = [self, editing] {
        if (self)
            spawn(self.data(), editing ? self->editTask() : self->createTask(), "TaskCreationState::send");
    };
    if (editing) {
        auto saving = m_d.repository->editTask(task);
        const LoadResult<bool> result = co_await std::move(saving);
        if (!guard.alive())
            co_return;
        if (finish(result, retry)) {
            // The list gets its own copy, so further edits in the form do not show there unsaved.
            m_d.tasks->updateCurrentTask(task->copyWith());
            Q_EMIT saved();
        }
    } else {
        auto creating = m_d.repository->createTask(task);
        const LoadResult<TaskPtr> result = co_await std::move(creating);
        if (!guard.alive())
            co_return;
        if (finish(result, retry)) {
            // A reply without its task adds nothing to the home list.
            if (result.data && *result.data)
                m_d.tasks->appendNewTask(*result.data);
            Q_EMIT saved();
        }
    }
}

QCoro::Task<void> TaskCreationState::dispose() {
    // Lowered first, so send refuses new calls during the waits below. The reactions are cut
    // before the fields are reset, as an emptied picker would otherwise write into the task.
    m_initialized = false;
    for (const QMetaObject::Connection& reaction : std::as_const(m_reactions))
        disconnect(reaction);
    m_reactions.clear();
    m_lifetime.end();
    m_projectController.clear();
    // An empty task rather than null, because the setters dereference m_task without a check.
    m_task = std::make_shared<Task>();
    // The field stores may be missing: initialize may not have run, or may have stopped before the
    // picker was made.
    if (m_assignee) {
        m_assignee->reset();
        auto picker = m_assignee->dispose();
        co_await std::move(picker);
    }
    if (m_title) {
        auto title = m_title->dispose();
        co_await std::move(title);
    }
    if (m_description) {
        auto description = m_description->dispose();
        co_await std::move(description);
    }
    if (m_date) {
        auto date = m_date->dispose();
        co_await std::move(date);
    }
}

} // namespace zanth::tasks
