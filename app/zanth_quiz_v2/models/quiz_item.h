#pragma once

#include "zanth_common/models/base_response.h"
#include "zanth_common/models/quiz/quiz_v2.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace zanth::quiz {

enum class QuizV2ItemStatus { active, outdated, completed };
QString quizV2ItemStatusText(QuizV2ItemStatus status);
QuizV2ItemStatus quizV2ItemStatusFromText(const QString& text);

// The list's chips, in chip order.
enum class QuizzesFilter { all, questionnaires, tests, active, completed };
std::optional<QuizV2ItemStatus> quizzesFilterStatus(QuizzesFilter filter);
std::optional<QuizV2Type> quizzesFilterType(QuizzesFilter filter);
QString quizzesFilterLabel(QuizzesFilter filter);
// The filter a link's query value names; case-sensitive, anything else is `all`.
QuizzesFilter quizzesFilterFromString(const std::optional<QString>& text);

struct QuizItemSummary {
    bool success = false;
    std::int64_t totalAnswers = 0;
    std::int64_t correctAnswers = 0;

    static QuizItemSummary fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
};

struct AnswerOptionSelected {
    std::int64_t id = 0;
    QString text;
    bool correct = false;

    static AnswerOptionSelected fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
};

struct AnswerItemShort {
    std::optional<std::int64_t> id;
    std::int64_t questionId = 0;
    QList<AnswerOptionSelected> answerOptions;

    static AnswerItemShort fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
};

// The last minute of the end date's own (UTC) day, as local time; none without an end.
std::optional<QDateTime> quizLocalEndDate(const std::optional<QDateTime>& endDate);
// Whether `moment` lies at least one whole minute before now; never without a moment.
bool quizMomentPassed(const std::optional<QDateTime>& moment);
// Whether the end date's day is over.
inline bool quizEndPassed(const std::optional<QDateTime>& endDate) {
    return quizMomentPassed(quizLocalEndDate(endDate));
}

// An assigned quiz in full: the employee's attempt.
struct QuizV2Item {
    std::int64_t id = 0;
    std::optional<QuizV2> quiz;
    std::int64_t receivedPoints = 0;
    std::int64_t totalPoints = 0;
    std::int64_t rewardPoints = 0;
    std::int64_t totalQuestions = 0;
    // Local time.
    std::optional<QDateTime> updatedDate;
    bool completed = false;
    QuizV2ItemStatus status = QuizV2ItemStatus::active;
    // A trial run, whatever the quiz's type.
    bool test = false;
    std::optional<QuizItemSummary> summary;
    std::optional<QList<AnswerItemShort>> answerItems;
    // UTC.
    std::optional<QDateTime> endDate;

    static QuizV2Item fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
    std::optional<QDateTime> localEndDate() const { return quizLocalEndDate(endDate); }
    bool isExpired() const { return quizEndPassed(endDate); }
};

// An assigned quiz as the list sends it.
struct QuizV2ItemShort {
    std::int64_t id = 0;
    std::int64_t quizId = 0;
    QuizV2Type quizType = QuizV2Type::questionaire;
    QuizV2ItemStatus status = QuizV2ItemStatus::active;
    QString name;
    QString description;
    std::int64_t receivedPoints = 0;
    std::int64_t totalPoints = 0;
    std::int64_t rewardPoints = 0;
    std::int64_t totalQuestions = 0;
    std::optional<QDateTime> updatedDate;
    bool completed = false;
    bool test = false;
    std::optional<QDateTime> endDate;

    static QuizV2ItemShort fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
    std::optional<QDateTime> localEndDate() const { return quizLocalEndDate(endDate); }
    bool isExpired() const { return quizEndPassed(endDate); }
};

struct QuizV2ItemResponse : BaseResponse {
    QuizV2Item data;
    // Throws json::ReadError when "data" is absent, null or no object.
    static QuizV2ItemResponse fromJson(const boost::json::value* json);
};

struct QuizItemListResponse : BaseListResponse {
    std::optional<QList<QuizV2ItemShort>> data;
    static QuizItemListResponse fromJson(const boost::json::value* json);
};

} // namespace zanth::quiz

Q_DECLARE_METATYPE(zanth::quiz::QuizV2ItemShort)
Q_DECLARE_METATYPE(zanth::quiz::QuizV2Item)
