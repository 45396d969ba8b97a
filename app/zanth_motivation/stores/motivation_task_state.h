#pragma once

#include "zanth_common/utils/async/lifetime.h"
#include "zanth_media/stores/attach_files_state.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_motivation/models/campaign_models.h"
#include "zanth_motivation/stores/motivation_services.h"

#include <QProperty>

#include <memory>
#include <optional>

namespace zanth::motivation {

class MotivationCampaignsState;
class MotivationProfileState;

// Which dialog the report form shows next.
enum class MotivationAlertDialogType { none, draft, verificationFailed, virusFile, errorFile };
QString motivationAlertDialogTypeName(MotivationAlertDialogType type);

// The report form's limits: what the attachment store of a report takes.
inline constexpr int kReportMaxFiles = 5;
inline constexpr double kReportMaxFilesMb = 25.0;

// One task and the user's report on it: the task loaded for its page, the unfinished report of
// that task found when the form opens, the form's fields and files, and the send that creates or
// updates the report, uploads its new files and asks for their virus check. One per module; every
// opening of a task or competition page starts it afresh.
class MotivationTaskState : public NetworkState {
public:
    struct Links {
        std::function<MotivationProfileState*()> profile;
        std::function<MotivationCampaignsState*()> campaigns;
    };

    MotivationTaskState(MotivationServices services, Links links, QObject* parent = nullptr);
    ~MotivationTaskState() override;

    std::optional<MotivationTask> task() const { return m_task; }
    // Stored even when it compares equal to the held one: equality looks at a task's identity only.
    void setTask(std::optional<MotivationTask> task);
    QBindable<std::optional<MotivationTask>> bindableTask() { return &m_task; }
    bool hasJustSuccessfullyCompleted() const { return m_hasJustSuccessfullyCompleted; }
    void setHasJustSuccessfullyCompleted(bool value) { m_hasJustSuccessfullyCompleted = value; }
    QBindable<bool> bindableHasJustSuccessfullyCompleted() { return &m_hasJustSuccessfullyCompleted; }
    bool confirmInProcess() const { return m_confirmInProcess; }
    void setConfirmInProcess(bool value) { m_confirmInProcess = value; }
    QBindable<bool> bindableConfirmInProcess() { return &m_confirmInProcess; }
    MotivationAlertDialogType motivationDialogType() const { return m_dialogType; }
    void setMotivationDialogType(MotivationAlertDialogType type) { m_dialogType = type; }
    QBindable<MotivationAlertDialogType> bindableMotivationDialogType() { return &m_dialogType; }
    bool isShowAlertDialog() const { return m_isShowAlertDialog; }
    void setShowAlertDialog(bool value) { m_isShowAlertDialog = value; }
    QBindable<bool> bindableIsShowAlertDialog() { return &m_isShowAlertDialog; }
    bool isCompetition() const { return m_isCompetition; }
    QBindable<bool> bindableIsCompetition() { return &m_isCompetition; }
    // Null until initForm, and after reset.
    AttachFilesState* attachState() const { return m_attach; }
    QBindable<AttachFilesState*> bindableAttachState() { return &m_attach; }
    ZanthTextFieldStateLocal* commentFieldState() const { return m_comment; }
    ZanthTextFieldStateLocal* linkFieldState() const { return m_link; }
    ZanthTextFieldStateLocal* measurementFieldState() const { return m_measurement; }

    // The report the page was opened with.
    const std::optional<MotivationTaskExecution>& taskExecution() const { return m_taskExecution; }
    // The report being worked on: the unfinished one found, or the one just created.
    const std::optional<MotivationTaskExecution>& currentTaskExecution() const { return m_currentTaskExecution; }
    bool isUpdateTaskExecution() const { return m_isUpdateTaskExecution; }

    // What the last accepted report carried: new files it uploaded, files at all (new or stored).
    // The pages beneath the form choose their notice by it, after the form's new files are gone.
    bool sentNewFiles() const { return m_sentNewFiles; }
    bool sentFiles() const { return m_sentFiles; }

    bool isFormValidated() const { return m_isFormValidated; }
    QBindable<bool> bindableIsFormValidated() { return &m_isFormValidated; }
    // Read at every call: the deadline passes while a page is open.
    bool isReadyToComplete() const;
    bool isShowCanEditButton() const;
    // The task page's main button.
    QString actionButtonText() const;

    QCoro::Task<void> initialize(std::int64_t taskId, std::optional<MotivationTaskExecution> taskExecution = {});
    void reset();
    QCoro::Task<void> initForm(bool isCompetition);
    QCoro::Task<void> loadTaskExecution();
    QCoro::Task<void> completeTask();
    QCoro::Task<void> deleteTaskExecution();
    QCoro::Task<void> dispose();

private:
    QCoro::Task<void> loadTask(std::int64_t taskId);
    QCoro::Task<void> uploadFilesTaskExecution();
    QCoro::Task<void> filesScanTaskExecution();
    void askDialog(MotivationAlertDialogType type);
    // A missing connection goes to the no-connection page with the retry; anything else is shown.
    void fail(const BaseLoadResult& result, std::function<void()> retry);
    std::function<void()> retry(QCoro::Task<void> (MotivationTaskState::*step)(), const char* what);
    void refreshProfileTaskExecutions(MotivationTaskExecutionStatus status);
    void replaceFields(bool isCompetition, bool create);
    void publishFields();

    MotivationServices m_services;
    Links m_links;
    Lifetime m_lifetime;
    std::optional<MotivationTaskExecution> m_taskExecution;
    std::optional<MotivationTaskExecution> m_currentTaskExecution;
    bool m_isUpdateTaskExecution = false;
    bool m_sentNewFiles = false;
    bool m_sentFiles = false;
    std::unique_ptr<ZanthTextFieldStateLocal> m_commentOwned;
    std::unique_ptr<ZanthTextFieldStateLocal> m_linkOwned;
    std::unique_ptr<ZanthTextFieldStateLocal> m_measurementOwned;
    std::unique_ptr<AttachFilesState> m_attachOwned;
    QProperty<std::optional<MotivationTask>> m_task;
    QProperty<bool> m_hasJustSuccessfullyCompleted{false};
    QProperty<bool> m_confirmInProcess{false};
    QProperty<MotivationAlertDialogType> m_dialogType{MotivationAlertDialogType::none};
    QProperty<bool> m_isShowAlertDialog{false};
    QProperty<bool> m_isCompetition{false};
    QProperty<AttachFilesState*> m_attach{nullptr};
    QProperty<ZanthTextFieldStateLocal*> m_comment{nullptr};
    QProperty<ZanthTextFieldStateLocal*> m_link{nullptr};
    QProperty<ZanthTextFieldStateLocal*> m_measurement{nullptr};
    QProperty<bool> m_isFormValidated{false};
};

// The measured value as sent: absent for an empty text, else its digits as a whole number.
std::optional<std::int64_t> measurementValueOf(const QString& text);

} // namespace zanth::motivation
