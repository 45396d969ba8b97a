/*
 * Carries a user's report on one task from opening to acceptance. initialize clears the former
 * task and loads the new one; initForm then builds and publishes the field stores and fills them
 * from an unfinished report; completeTask creates or updates the report and goes on to upload and
 * scan request when it has files. Coroutines that write state after a wait hold a guard of the
 * shared lifetime, which reset restarts, so steps of an earlier task stop there.
 * m_currentTaskExecution ties the later steps together: update, upload, scan and delete all work
 * on its id.
 */
#include "motivation_task_state.h"

#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/repositories/storage_repository.h"
#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_media/stores/attach_files_state.h"
#include "zanth_motivation/services/motivation_repository.h"
#include "zanth_motivation/stores/motivation_campaigns_state.h"
#include "zanth_motivation/stores/motivation_profile_state.h"

#include <QPointer>

namespace zanth::motivation {

namespace {

const QString kSystemCode = QStringLiteral("lumo-nm");

// A missing field gives nullopt and an empty one gives an empty string, so a competition report,
// whose form has no comment field, passes no comment at all.
std::optional<QString> textOf(const ZanthTextFieldStateLocal* field) {
    return field ? std::optional<QString>(field->text()) : std::nullopt;
}

// A null field is skipped, so callers may name fields the current form does not have, as
// deleteTaskExecution does.
void fillField(ZanthTextFieldStateLocal* field, const QString& text) {
    if (!field)
        return;
    field->setText(text);
    field->setControllerText(text);
}

bool anyStored(const QList<StorageFile>& files, FileStatus status) {
    for (const StorageFile& file : files)
        if (file.fileStatus == status)
            return true;
    return false;
}

} // namespace

QString motivationAlertDialogTypeName(MotivationAlertDialogType type) {
    // Indexed by the enum's numeric value, so the names must keep the order and number of the
    // MotivationAlertDialogType entries; an entry added there needs its name here.
    static const char* const names[] = {"none", "draft", "verificationFailed", "virusFile", "errorFile"};
    return QStringLiteral("MotivationAlertDialogType.") + QLatin1String(names[static_cast<int>(type)]);
}

std::optional<std::int64_t> measurementValueOf(const QString& text) {
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    // The whole text has to be a decimal integer within 64 bits: "42" gives 42, while "4.5" and
    // "abc" clear ok and give nullopt.
    const qlonglong value = text.toLongLong(&ok);
    return ok ? std::optional<std::int64_t>(value) : std::nullopt;
}

MotivationTaskState::MotivationTaskState(MotivationServices services, Links links, QObject* parent)
    : NetworkState(parent), m_services(std::move(services)), m_links(std::move(links)) {
    // Evaluated again when a property it has read changes, which is why it goes through the
    // bindable accessors of the field stores. The store pointers are properties too, so publishing
    // or clearing a set of fields also updates the result.
    m_isFormValidated.setBinding([this] {
        const std::optional<MotivationTask>& task = m_task.value();
        // A task without a campaign id can never be confirmed, since completeTask sends that id
        // along with a new report.
        if (!task || !task->campaignId)
            return false;
        AttachFilesState* attach = m_attach.value();
        if (!attach || !attach->bindableIsAttachFormValid().value())
            return false;
        const bool hasNewFiles = !attach->bindableFiles().value().isEmpty();
        if (m_isCompetition.value()) {
            ZanthTextFieldStateLocal* value = m_measurement.value();
            if (!value || value->bindableIsEmpty().value())
                return false;
            // Zero is refused just as unreadable text is: "0" and "abc" keep the form invalid,
            // while "12" passes once there is a new or a stored file.
            const std::optional<std::int64_t> number = measurementValueOf(value->bindableText().value());
            return number && *number != 0 && (hasNewFiles || !attach->bindableStorageFiles().value().isEmpty());
        }
        // Outside a competition one of three is enough: a comment, a link or a new file. Files
        // already stored do not count here.
        ZanthTextFieldStateLocal* comment = m_comment.value();
        ZanthTextFieldStateLocal* link = m_link.value();
        return (comment && !comment->bindableIsEmpty().value()) || (link && !link->bindableIsEmpty().value()) ||
               hasNewFiles;
    });
}

MotivationTaskState::~MotivationTaskState() {
    // A plain value replaces the binding, so from here on the flag no longer depends on the field
    // stores that go down with this object.
    m_isFormValidated.setValue(false);
}

void MotivationTaskState::setTask(std::optional<MotivationTask> task) {
    // Observers compare by identity too: they see the task go and the new one come.
    m_task = std::nullopt;
    m_task = std::move(task);
}

bool MotivationTaskState::isReadyToComplete() const {
    const std::optional<MotivationTask>& task = m_task.value();
    // Only a loaded task that has expired blocks completion; with no task loaded the answer is
    // true.
    return !(task && task->isExpired());
}

bool MotivationTaskState::isShowCanEditButton() const {
    // Looks at the report the page was opened with, not at the one loadTaskExecution finds, so the
    // button can be decided before the form is built.
    if (!isReadyToComplete() || !m_taskExecution)
        return false;
    const MotivationTaskExecutionStatus status = m_taskExecution->status;
    if (status != MotivationTaskExecutionStatus::draft && status != MotivationTaskExecutionStatus::verificationFailed)
        return false;
    const std::optional<MotivationCampaign>& campaign = m_taskExecution->campaign;
    // A report that came without its campaign cannot be edited, because the campaign's deadline
    // and status are then unknown.
    return campaign && !campaign->isExpired() && campaign->status != MotivationCampaignStatus::completed;
}

QString MotivationTaskState::actionButtonText() const {
    const std::optional<MotivationTask>& task = m_task.value();
    if (!task || task->taskType != TaskType::quizTask)
        return QStringLiteral("Подтвердить выполнение");
    // A quiz task whose quiz data is missing gets the same wording as a quiz that is not a test.
    const bool test = task->quiz && task->quiz->type == QuizV2Type::test;
    return QStringLiteral("Перейти к ") + (test ? QStringLiteral("тестированию") : QStringLiteral("опросу"));
}

void MotivationTaskState::askDialog(MotivationAlertDialogType type) {
    // The type is set before the flag and in the same batch, so whoever opens a dialog on the flag
    // reads the type that belongs to it.
    const PropertyBatch batch;
    m_dialogType = type;
    m_isShowAlertDialog = true;
}

// The retry is used only for a lost connection, and the store's own error is then left untouched.
// Any other failure drops the retry and keeps the message, with an empty request id when the
// result carries none.
void MotivationTaskState::fail(const BaseLoadResult& result, std::function<void()> retryIt) {
    if (result.noConnection) {
        EventBus::instance().post(NoInternetConnectionException::make(this, std::move(retryIt)));
        return;
    }
    const PropertyBatch batch;
    setError(result.errorMessage());
    setRequestId(result.requestId.value_or(QString()));
}

// Serves the steps that take no arguments; loadTask has to remember its task id and therefore
// calls retryOf itself.
std::function<void()> MotivationTaskState::retry(QCoro::Task<void> (MotivationTaskState::*step)(), const char* what) {
    return retryOf(this, [step](MotivationTaskState& s) { return (s.*step)(); }, what);
}

QCoro::Task<void> MotivationTaskState::initialize(std::int64_t taskId,
                                                  std::optional<MotivationTaskExecution> taskExecution) {
    // Has to come first: reset clears m_taskExecution, so a report stored before it would be lost,
    // and it restarts the lifetime from which loadTask takes its guard.
    reset();
    // Held before the task arrives: the page builds its buttons from both as soon as the task is there.
    m_taskExecution = std::move(taskExecution);
    auto loading = loadTask(taskId);
    co_await std::move(loading);
}

void MotivationTaskState::reset() {
    // A load or send of the task opened before has nothing to write into this one.
    m_lifetime.restart();
    const PropertyBatch batch;
    m_taskExecution.reset();
    m_hasJustSuccessfullyCompleted = false;
    // Drops the fields without building new ones. The pointers stay null until initForm publishes
    // its set, and the form counts as invalid meanwhile.
    replaceFields(false, false);
    m_confirmInProcess = false;
    setLoading(false);
    m_isUpdateTaskExecution = false;
    m_sentNewFiles = false;
    m_sentFiles = false;
    m_dialogType = MotivationAlertDialogType::none;
    m_currentTaskExecution.reset();
    m_task = std::nullopt;
}

void MotivationTaskState::replaceFields(bool isCompetition, bool create) {
    // The old stores go after this turn of the loop: a form still on screen reads them until it is rebuilt.
    QList<QObject*> old{m_commentOwned.release(), m_linkOwned.release(), m_measurementOwned.release(),
                        m_attachOwned.release()};
    // The published pointers are cleared before the old stores are scheduled for deletion, so
    // nobody can reach a dying store through this object. New stores are not published here;
    // publishFields does that later.
    m_comment = nullptr;
    m_link = nullptr;
    m_measurement = nullptr;
    m_attach = nullptr;
    for (QObject* o : old)
        if (o)
            o->deleteLater();
    if (!create)
        return;
    AttachFilesState::Collaborators collaborators;
    // The callback holds a copy of the storage function and nothing of this object, and it asks
    // for the repository only when a file is really being deleted.
    auto storage = m_services.storage;
    collaborators.deleteStored = [storage](QString id) -> QCoro::Task<LoadResult<bool>> {
        StorageRepository* repository = storage ? storage() : nullptr;
        if (!repository)
            co_return LoadResult<bool>::failure(QStringLiteral("Не удалось удалить файл"));
        auto deleting = repository->deleteFileById(std::move(id));
        co_return co_await std::move(deleting);
    };
    collaborators.picker = m_services.picker;
    m_attachOwned = std::make_unique<AttachFilesState>(
        QStringList{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("pdf")},
        kReportMaxFilesMb, kReportMaxFiles, std::move(collaborators));
    // A competition form has just the measurement field, any other form just comment and link. The
    // remaining pointers stay null, and code that reads the fields must allow for that.
    if (isCompetition) {
        m_measurementOwned = std::make_unique<ZanthTextFieldStateLocal>();
    } else {
        m_commentOwned = std::make_unique<ZanthTextFieldStateLocal>();
        m_linkOwned = std::make_unique<ZanthTextFieldStateLocal>();
    }
}

void MotivationTaskState::publishFields() {
    // Grouped so that the form sees the whole new set together and not a mix of new and null
    // stores.
    const PropertyBatch batch;
    m_attach = m_attachOwned.get();
    m_comment = m_commentOwned.get();
    m_link = m_linkOwned.get();
    m_measurement = m_measurementOwned.get();
}

QCoro::Task<void> MotivationTaskState::loadTask(std::int64_t taskId) {
    const auto guard = m_lifetime.guard();
    {
        const PropertyBatch batch;
        begin();
        m_task = std::nullopt;
    }
    MotivationRepository* repository = m_services.repo();
    // Starts as a failure, so a missing repository ends in the same error handling as a failed
    // request. The other requests in this class begin the same way.
    auto result = LoadResult<MotivationTask>::failure(noServiceText());
    if (repository) {
        auto fetching = repository->fetchTaskById(taskId);
        result = co_await std::move(fetching);
    }
    // During the wait reset may have opened another task, or this object may be gone; either way
    // nothing here may be written any more.
    if (!guard.alive())
        co_return;
    const PropertyBatch batch;
    if (result.isSuccess() && result.data)
        setTask(*result.data);
    finish(result, retryOf(this, [taskId](MotivationTaskState& s) { return s.loadTask(taskId); },
                           "MotivationTaskState::loadTask"));
}

// Call it after the task has loaded: the search at its end needs the task's id and finds nothing
// without it. Each call replaces the field stores, so text and files entered before are dropped.
QCoro::Task<void> MotivationTaskState::initForm(bool isCompetition) {
    m_isCompetition = isCompetition;
    replaceFields(isCompetition, true);
    const auto guard = m_lifetime.guard();
    // The fields are shown only once their controllers exist.
    const QList<QPointer<ZanthTextFieldStateLocal>> fields{m_commentOwned.get(), m_linkOwned.get(),
                                                           m_measurementOwned.get()};
    for (const QPointer<ZanthTextFieldStateLocal>& field : fields) {
        // Null for a field this kind of form lacks, and also for one deleted during an earlier
        // wait, because a QPointer clears itself when its object is destroyed.
        if (!field)
            continue;
        auto starting = field->initialize();
        co_await std::move(starting);
        if (!guard.alive())
            co_return;
    }
    publishFields();
    auto searching = loadTaskExecution();
    co_await std::move(searching);
}

QCoro::Task<void> MotivationTaskState::loadTaskExecution() {
    const auto guard = m_lifetime.guard();
    begin();
    const std::optional<MotivationTask> task = m_task.value();
    MotivationRepository* repository = m_services.repo();
    if (!task) {
        // finish is not reached on this path, so the loading state has to be ended by hand.
        setLoading(false);
        co_return;
    }
    auto result = ListLoadResult<MotivationTaskExecution>::failure(noServiceText());
    if (repository) {
        // Asks for the first page only and for just the two statuses that isShowCanEditButton also
        // accepts as editable.
        auto fetching = repository->fetchTaskExecutions(
            0, kExecutionsPageSize,
            {MotivationTaskExecutionStatus::verificationFailed, MotivationTaskExecutionStatus::draft}, task->id);
        result = co_await std::move(fetching);
    }
    if (!guard.alive())
        co_return;
    const PropertyBatch batch;
    if (result.isSuccess() && result.items && !result.items->isEmpty()) {
        // If several unfinished reports come back, the first one is worked on and the others are
        // ignored.
        const MotivationTaskExecution found = result.items->first();
        m_currentTaskExecution = found;
        // A report without a measured value leaves the field empty instead of showing 0, which the
        // form check would refuse anyway.
        if (m_isCompetition.value())
            fillField(m_measurement.value(), found.measurementValue ? QString::number(*found.measurementValue) : QString());
        else {
            fillField(m_comment.value(), found.comment);
            fillField(m_link.value(), found.link);
        }
        // Stored files are kept apart from newly picked ones: completeTask uploads only the new
        // ones, but checks the stored ones for a bad status before it sends.
        if (!found.files.isEmpty() && m_attach.value())
            m_attach.value()->storageFilesState().setStorageFiles(found.files);
        if (found.status == MotivationTaskExecutionStatus::verificationFailed)
            m_dialogType = MotivationAlertDialogType::verificationFailed;
        else if (found.status == MotivationTaskExecutionStatus::draft)
            m_dialogType = MotivationAlertDialogType::draft;
        // Together with m_currentTaskExecution this makes the next completeTask update the found
        // report instead of creating another.
        m_isUpdateTaskExecution = true;
        m_isShowAlertDialog = true;
    }
    finish(result, retry(&MotivationTaskState::loadTaskExecution, "MotivationTaskState::loadTaskExecution"));
}

QCoro::Task<void> MotivationTaskState::completeTask() {
    clearError();
    // A second confirmation while the first is on its way would send a second report.
    if (m_confirmInProcess.value())
        co_return;
    const std::optional<MotivationTask> task = m_task.value();
    if (!isFormValidated() || !task) {
        setError(QStringLiteral("Заполните все обязательные поля"));
        co_return;
    }
    const auto guard = m_lifetime.guard();
    m_confirmInProcess = true;
    AttachFilesState* attach = m_attach.value();
    const QList<StorageFile> stored = attach ? attach->storageFiles() : QList<StorageFile>();
    // A bad stored file stops the confirmation before any request goes out. Rejected is looked for
    // first, so its dialog wins when both kinds are present.
    if (anyStored(stored, FileStatus::rejected))
        askDialog(MotivationAlertDialogType::virusFile);
    else if (anyStored(stored, FileStatus::error))
        askDialog(MotivationAlertDialogType::errorFile);
    else {
        // Taken before the waits, so the request and the decisions after it rest on the form as it
        // was when the user confirmed, even if it is edited meanwhile.
        const QList<AttachedFile> picked = attach ? attach->files() : QList<AttachedFile>();
        const std::optional<QString> comment = textOf(m_comment.value());
        const std::optional<QString> link = textOf(m_link.value());
        const std::optional<std::int64_t> value =
            m_measurement.value() ? measurementValueOf(m_measurement.value()->text()) : std::nullopt;
        MotivationRepository* repository = m_services.repo();
        LoadResult<MotivationTaskExecution> created = LoadResult<MotivationTaskExecution>::failure(noServiceText());
        LoadResult<bool> updated = LoadResult<bool>::failure(noServiceText());
        // Both are needed. A failed creation can set the flag while no report is held, and the
        // next attempt then still creates one.
        const bool updating = m_isUpdateTaskExecution && m_currentTaskExecution;
        if (repository && updating) {
            // An update says only whether there are files, new or stored; a creation, below, lists
            // the path and name of each new file.
            auto sending = repository->updateTaskExecution(comment, !picked.isEmpty() || !stored.isEmpty(), link,
                                                           value, m_currentTaskExecution->id);
            updated = co_await std::move(sending);
        } else if (repository) {
            QList<PickedFile> files;
            for (const AttachedFile& file : picked)
                files.append(PickedFile{file.path, file.name()});
            auto sending = repository->completeTask(task->campaignId.value_or(0), comment, files, link, value, task->id);
            created = co_await std::move(sending);
        }
        if (!guard.alive())
            co_return;
        // The two result types share this base, so success and failure are handled once for
        // whichever request was chosen. Without a repository it refers to the prepared failure.
        const BaseLoadResult& result = updating ? static_cast<const BaseLoadResult&>(updated) : created;
        if (result.isSuccess()) {
            // The created report has to be held before the next steps, because upload and scan
            // take its id from here.
            if (!updating && created.data)
                m_currentTaskExecution = *created.data;
            m_sentNewFiles = !picked.isEmpty();
            m_sentFiles = !picked.isEmpty() || !stored.isEmpty();
            // New files are uploaded first, and the upload asks for the scan itself. With stored
            // files alone the scan is asked for directly. A report without files is finished at
            // once and shown as created, not as in verification.
            if (!picked.isEmpty()) {
                auto uploading = uploadFilesTaskExecution();
                co_await std::move(uploading);
            } else if (!stored.isEmpty()) {
                auto scanning = filesScanTaskExecution();
                co_await std::move(scanning);
            } else {
                const PropertyBatch batch;
                m_hasJustSuccessfullyCompleted = true;
                refreshProfileTaskExecutions(MotivationTaskExecutionStatus::created);
                m_dialogType = MotivationAlertDialogType::none;
            }
            if (!guard.alive())
                co_return;
        } else {
            fail(result, retry(&MotivationTaskState::completeTask, "MotivationTaskState::completeTask"));
            // After a lost connection the flag stays as it was, so the retry repeats the same kind
            // of request.
            if (!result.noConnection)
                m_isUpdateTaskExecution = true;
        }
    }
    // Reached after success, failure and both file dialogs. The returns for an ended guard skip
    // it: reset has already cleared the flag, and by then it may belong to the next task's send.
    m_confirmInProcess = false;
}

QCoro::Task<void> MotivationTaskState::uploadFilesTaskExecution() {
    if (!m_currentTaskExecution) {
        m_hasJustSuccessfullyCompleted = false;
        co_return;
    }
    const auto guard = m_lifetime.guard();
    AttachFilesState* attach = m_attach.value();
    StorageRepository* storage = m_services.storage ? m_services.storage() : nullptr;
    if (attach && storage) {
        // A file leaves the new ones only by the storage's answer for it; a name alone proves nothing.
        auto uploading = uploadAttachedFiles(*attach, *storage, QString::number(m_currentTaskExecution->id),
                                             StorageObjType::motivationTask, kSystemCode);
        const FilesUploadResult sent = co_await std::move(uploading);
        if (!guard.alive())
            co_return;
        // The pointer is compared first, so a store replaced during the wait is not read. The scan
        // follows only if no new file is left and none failed; every other outcome, a missing
        // storage included, falls through to the error dialog below.
        if (m_attach.value() == attach && attach->files().isEmpty() && sent.failedFiles.isEmpty()) {
            auto scanning = filesScanTaskExecution();
            co_await std::move(scanning);
            co_return;
        }
    }
    const PropertyBatch batch;
    // Files the storage accepted have left this list by now, so only the remaining ones are
    // marked, and only they go up at the next confirmation.
    if (AttachFilesState* now = m_attach.value())
        now->setFilesIsError(now->files());
    askDialog(MotivationAlertDialogType::errorFile);
    // The report itself already exists, so confirming again must update it; creating would leave
    // two reports for one task.
    m_isUpdateTaskExecution = true;
}

QCoro::Task<void> MotivationTaskState::filesScanTaskExecution() {
    clearError();
    if (!m_currentTaskExecution)
        co_return;
    const auto guard = m_lifetime.guard();
    MotivationRepository* repository = m_services.repo();
    auto result = LoadResult<bool>::failure(noServiceText());
    if (repository) {
        auto asking = repository->filesScanById(m_currentTaskExecution->id);
        result = co_await std::move(asking);
    }
    if (!guard.alive())
        co_return;
    if (!result.isSuccess()) {
        // The retry repeats the scan request alone, since the report and its files have already
        // been accepted.
        fail(result, retry(&MotivationTaskState::filesScanTaskExecution, "MotivationTaskState::filesScanTaskExecution"));
        co_return;
    }
    const PropertyBatch batch;
    // For a report with files, success is announced only here, once the scan request has been
    // accepted; completeTask announces it itself when there are no files.
    m_hasJustSuccessfullyCompleted = true;
    refreshProfileTaskExecutions(MotivationTaskExecutionStatus::verification);
    m_dialogType = MotivationAlertDialogType::none;
}

// Shows the sent report in the profile's list without waiting for the service, then has the list
// fetched again. A report already listed is replaced where it stands; otherwise a placeholder goes
// to the top, and only that one uses the status argument.
void MotivationTaskState::refreshProfileTaskExecutions(MotivationTaskExecutionStatus status) {
    MotivationProfileState* profile = m_links.profile ? m_links.profile() : nullptr;
    if (!profile)
        return;
    QList<MotivationTaskExecution> list = profile->taskExecutions();
    qsizetype found = -1;
    if (m_currentTaskExecution)
        for (qsizetype i = 0; i < list.size() && found < 0; ++i)
            if (list[i].id == m_currentTaskExecution->id)
                found = i;
    if (found >= 0) {
        list[found] = *m_currentTaskExecution;
    } else {
        const std::optional<MotivationTask> task = m_task.value();
        MotivationTaskExecution placeholder;
        // The placeholder's campaign stays unset when the campaigns store is absent or does not
        // hold the task's campaign.
        if (MotivationCampaignsState* campaigns = m_links.campaigns ? m_links.campaigns() : nullptr; campaigns && task)
            for (const MotivationCampaign& c : campaigns->campaigns())
                if (task->campaignId && c.id == *task->campaignId) {
                    placeholder.campaign = c;
                    break;
                }
        // The id is 0 when the creation succeeded but returned no report.
        placeholder.id = m_currentTaskExecution ? m_currentTaskExecution->id : 0;
        placeholder.creditedPoints = task ? task->reward : 0;
        placeholder.status = status;
        placeholder.task = task;
        list.insert(0, placeholder);
    }
    profile->setTaskExecutions(list);
    // Spawned after the local list is set, so the new entry is visible at once and the sending
    // step does not wait for the refresh.
    spawn(profile, profile->refreshTaskExecutions(), "MotivationProfileState::refreshTaskExecutions");
}

QCoro::Task<void> MotivationTaskState::deleteTaskExecution() {
    const auto guard = m_lifetime.guard();
    begin();
    MotivationRepository* repository = m_services.repo();
    if (!m_currentTaskExecution) {
        setLoading(false);
        co_return;
    }
    auto result = LoadResult<bool>::failure(noServiceText());
    if (repository) {
        auto deleting = repository->deleteTaskExecution(m_currentTaskExecution->id);
        result = co_await std::move(deleting);
    }
    if (!guard.alive())
        co_return;
    const PropertyBatch batch;
    // The form is emptied only after the service has confirmed the deletion; a failure leaves the
    // user's text and files in place for the retry.
    if (result.isSuccess()) {
        fillField(m_comment.value(), QString());
        fillField(m_link.value(), QString());
        fillField(m_measurement.value(), QString());
        if (AttachFilesState* attach = m_attach.value()) {
            QStringList paths;
            for (const AttachedFile& file : attach->files())
                paths << file.path;
            // New files, their error marks and the stored files are held separately, so each has
            // to be cleared on its own.
            attach->removeAttached(paths);
            attach->setFilesIsError({});
            attach->storageFilesState().setStorageFiles({});
        }
        // With no report held, the next completeTask creates a new one even if
        // m_isUpdateTaskExecution is still set.
        m_currentTaskExecution.reset();
        m_dialogType = MotivationAlertDialogType::none;
    }
    finish(result, retry(&MotivationTaskState::deleteTaskExecution, "MotivationTaskState::deleteTaskExecution"));
}

// Closes the published field stores one after another but does not delete them; that is left to
// replaceFields or the destructor.
QCoro::Task<void> MotivationTaskState::dispose() {
    {
        const PropertyBatch batch;
        m_confirmInProcess = false;
        setLoading(false);
    }
    m_isUpdateTaskExecution = false;
    // Collected before the first wait, after which no member is read. A store deleted while
    // another is being closed turns null here and is skipped.
    QPointer<ZanthTextFieldStateLocal> fields[] = {m_comment.value(), m_link.value(), m_measurement.value()};
    QPointer<AttachFilesState> attach = m_attach.value();
    for (const QPointer<ZanthTextFieldStateLocal>& field : fields) {
        if (!field)
            continue;
        auto disposing = field->dispose();
        co_await std::move(disposing);
    }
    if (attach) {
        auto disposing = attach->dispose();
        co_await std::move(disposing);
    }
}

} // namespace zanth::motivation
