#pragma once

#include "zanth_common/models/content/cms_base.h"
#include "zanth_common/models/files/storage_file.h"
#include "zanth_common/models/quiz/quiz_v2.h"
#include "zanth_common/models/user/zanth_badge.h"
#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/utils/json.h"

#include <QDateTime>
#include <QList>
#include <QRgb>
#include <QString>
#include <QStringList>

#include <optional>

namespace zanth::motivation {

// A status's small mark: a glyph of the icon font and its colour.
struct MotivationBadge {
    char32_t icon = 0;
    QRgb color = 0;
    bool operator==(const MotivationBadge&) const = default;
};

enum class MotivationCampaignType { shortTerm, longTerm, competition };
enum class MotivationCampaignStatus { completed, draft, created };
enum class MotivationCampaignsFilterType { all, competition, company };
enum class MotivationTaskComplexity { veryEasy, easy, medium, hard, veryHard };
enum class MotivationTaskConfirmationType { manual, automatic };
enum class MotivationTaskExecutionType { unlimited, fixed };
enum class MotivationTaskExecutionStatus {
    all,
    created,
    rejected,
    processing,
    awardedCompetition,
    awarded,
    verification,
    verificationFailed,
    draft
};
enum class TaskType { quizTask, defaultTask };

QString campaignTypeCode(MotivationCampaignType type);
QString campaignTypeLabel(MotivationCampaignType type);
std::optional<MotivationCampaignType> campaignTypeFromCode(const QString& code);
QString campaignStatusCode(MotivationCampaignStatus status);
// Any other text reads as created.
MotivationCampaignStatus campaignStatusFromCode(const QString& code);
QString campaignsFilterLabel(MotivationCampaignsFilterType filter);
// The campaign type codes the filter stands for.
QStringList campaignsFilterCodes(MotivationCampaignsFilterType filter);
QString executionStatusCode(MotivationTaskExecutionStatus status);
QString executionStatusLabel(MotivationTaskExecutionStatus status);
std::optional<MotivationBadge> executionStatusBadge(MotivationTaskExecutionStatus status);
std::optional<MotivationTaskExecutionStatus> executionStatusFromCode(const QString& code);
QString taskComplexityCode(MotivationTaskComplexity value);
QString confirmationTypeCode(MotivationTaskConfirmationType value);
QString executionTypeCode(MotivationTaskExecutionType value);
QString taskTypeCode(TaskType type);

// The last minute of the deadline's day, from which on the record counts as expired.
QDateTime deadlineAt2359(const QDate& day);
// Whole minutes from now to the local deadline are below zero.
bool isPastDeadline(const std::optional<QDateTime>& localDeadline);
// "5 марта 2024 г. 23:59": the deadline texts' date and time.
QString deadlineDateTime(const QDateTime& localDeadline);
// The first picture (jpg, jpeg, png) among the files.
std::optional<StorageFile> firstImageOf(const QList<StorageFile>& files);

struct MotivationCampaign {
    std::int64_t id = 0;
    MotivationCampaignType type = MotivationCampaignType::longTerm;
    QString title;
    std::optional<QString> description;
    std::optional<QString> purpose;
    std::optional<QString> link;
    std::optional<ZanthUser> coordinator;
    // UTC.
    std::optional<QDateTime> deadlineDate;
    QList<StorageFile> files;
    // Local time.
    std::optional<QDateTime> createdAt;
    PublishStatus publishStatus = PublishStatus::draft;
    MotivationCampaignStatus status = MotivationCampaignStatus::created;
    bool isViewed = false;
    bool isFavorite = false;
    bool isLiked = false;
    std::int64_t viewsCount = 0;
    std::int64_t likesCount = 0;
    std::int64_t shareCount = 0;

    // Throws json::ReadError without an integer "id", on an unknown type or a value of the wrong kind.
    static MotivationCampaign fromJson(const boost::json::object& o);
    boost::json::object toJson() const;

    std::optional<StorageFile> firstImage() const { return firstImageOf(files); }
    std::optional<QDateTime> localDeadlineDate() const;
    bool isExpired() const { return isPastDeadline(localDeadlineDate()); }
    std::optional<QString> deadlineText() const;
    std::optional<QString> deadlineDateOrExpired() const;
    std::optional<QString> shortDeadlineDateOrExpired() const;
    // The discussion room of the link: a room id, or the last piece of a room address.
    std::optional<QString> linkAsRoomId() const;

    bool operator==(const MotivationCampaign& other) const;
};

struct MotivationTaskInfo {
    std::int64_t id = 0;
    QString fileTag;
    QString description;
    QList<StorageFile> filesInfo;

    static MotivationTaskInfo fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
    // "Приз за 2 место" of the tag task.place2.
    QString title() const;
    bool operator==(const MotivationTaskInfo& other) const {
        return id == other.id && fileTag == other.fileTag && description == other.description;
    }
};

struct MotivationTask {
    std::int64_t id = 0;
    std::optional<std::int64_t> campaignId;
    TaskType taskType = TaskType::defaultTask;
    QString title;
    QString category;
    std::optional<QString> description;
    std::int64_t reward = 0;
    std::optional<QString> terms;
    std::optional<QString> additionalInfo;
    // UTC.
    std::optional<QDateTime> deadlineDate;
    std::optional<MotivationTaskComplexity> complexity;
    std::optional<MotivationTaskConfirmationType> confirmationType;
    std::optional<MotivationTaskExecutionType> executionType;
    std::optional<std::int64_t> numberExecutions;
    std::optional<ZanthUser> coordinator;
    std::optional<ZanthBadge> badge;
    QList<StorageFile> files;
    QList<MotivationTaskInfo> infos;
    std::optional<QString> unitOfMeasure;
    std::optional<QString> measurementName;
    std::optional<QDateTime> createdAt;
    PublishStatus publishStatus = PublishStatus::draft;
    std::optional<QuizV2> quiz;
    bool isViewed = false;
    bool isFavorite = false;
    bool isLiked = false;
    std::int64_t viewsCount = 0;
    std::int64_t likesCount = 0;
    std::int64_t shareCount = 0;

    static MotivationTask fromJson(const boost::json::object& o);
    boost::json::object toJson() const;

    std::optional<StorageFile> firstImage() const { return firstImageOf(files); }
    std::optional<QDateTime> localDeadlineDate() const;
    bool isExpired() const { return isPastDeadline(localDeadlineDate()); }
    std::optional<QString> shortDeadlineDateOrExpired() const;
    std::optional<QString> deadlineText() const;
    std::optional<QString> deadlineDateOrExpired() const;
    QString pageTitle() const;
    QString listTileTitle() const;
    std::int64_t listTileReward() const;
    // The badge a tile shows: the quiz's for a quiz task that has one, else the task's.
    std::optional<ZanthBadge> tileBadge() const;
    bool isQuizDraft() const;
    QList<MotivationTaskInfo> prizes() const;

    bool operator==(const MotivationTask& other) const;
};

struct MotivationTaskExecution {
    std::int64_t id = 0;
    MotivationTaskExecutionStatus status = MotivationTaskExecutionStatus::created;
    std::optional<MotivationCampaign> campaign;
    std::optional<MotivationTask> task;
    std::optional<ZanthUser> author;
    std::optional<QDateTime> createdAt;
    QString comment;
    QString link;
    std::int64_t creditedPoints = 0;
    std::optional<std::int64_t> measurementValue;
    std::optional<QString> rejectionReason;
    QList<StorageFile> files;

    // Throws json::ReadError without a known "status".
    static MotivationTaskExecution fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
    bool operator==(const MotivationTaskExecution& other) const {
        return id == other.id && status == other.status;
    }
};

// The category title of the campaign page; empty for an unknown code.
QString taskCategoryTitle(const QString& code);

namespace detail {
std::int64_t requiredId(const boost::json::object& o);
std::optional<std::int64_t> optionalInteger(const boost::json::object& o, boost::json::string_view key);
// Readers shared by the module's records: a date text read as local or UTC time (a text that does
// not parse is absent, a value that is no text fails); lists of nested records.
std::optional<QDateTime> localDate(const boost::json::object& o, boost::json::string_view key);
std::optional<QDateTime> utcDate(const boost::json::object& o, boost::json::string_view key);
QList<StorageFile> files(const boost::json::object& o, boost::json::string_view key);
boost::json::array filesJson(const QList<StorageFile>& files);
std::optional<ZanthUser> user(const boost::json::object& o, boost::json::string_view key);
std::optional<ZanthBadge> badge(const boost::json::object& o, boost::json::string_view key);
void putDate(boost::json::object& o, boost::json::string_view key, const std::optional<QDateTime>& value);
void putText(boost::json::object& o, boost::json::string_view key, const std::optional<QString>& value);
} // namespace detail

} // namespace zanth::motivation
