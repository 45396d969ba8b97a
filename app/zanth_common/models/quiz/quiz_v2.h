#pragma once

#include "zanth_common/models/files/storage_file.h"
#include "zanth_common/models/user/zanth_badge.h"
#include "zanth_common/utils/json.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QProperty>
#include <QString>

#include <memory>
#include <optional>

namespace zanth {

enum class QuizStatus { draft, debug, active, archive, deleted };
enum class QuizV2Type { questionaire, test };
enum class QuizTopic {
    sport,
    socialPrograms,
    socialResponsibility,
    corporateUniversity,
    corporateCulture,
    corporateEvents,
    businessProcesses,
    productsServices,
    complianceControl,
    informationTechnology,
    security,
    other
};
enum class QuestionType { single, multiple, matrix };
enum class AnswerType { option, date, text };

// Wire texts; an absent or unknown text reads as the enumeration's default.
QString quizStatusText(QuizStatus status);
QuizStatus quizStatusFromText(const QString& text);
QString quizV2TypeText(QuizV2Type type);
QuizV2Type quizV2TypeFromText(const QString& text);
// "Опрос" or "Тестирование".
QString quizV2TypeName(QuizV2Type type);
QString quizTopicText(QuizTopic topic);
QuizTopic quizTopicFromText(const QString& text);
// The category label of the cover.
QString quizTopicLabel(QuizTopic topic);
QString questionTypeText(QuestionType type);
QuestionType questionTypeFromText(const QString& text);
QString answerTypeText(AnswerType type);
AnswerType answerTypeFromText(const QString& text);

class Question;

// One answer option. The user's choice lives in `isSelected` and `customAnswer`, which the answer
// inputs bind to; the other fields are as read.
class AnswerOption final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isSelected READ isSelected WRITE selectOption BINDABLE bindableIsSelected)
    Q_PROPERTY(QString customAnswer READ customAnswer WRITE setCustomAnswer BINDABLE bindableCustomAnswer)
public:
    AnswerOption();
    ~AnswerOption() override;

    // Throws json::ReadError on a value of the wrong kind or a malformed "updatedDate".
    static std::shared_ptr<AnswerOption> fromJson(const boost::json::object& o);
    boost::json::object toJson() const;

    std::int64_t id = 0;
    std::int64_t number = 0;
    QString text;
    std::int64_t questionId = 0;
    // Only its id is used: the target of a transition.
    std::shared_ptr<Question> nextQuestion;
    std::int64_t value = 0;
    AnswerType type = AnswerType::option;
    // As held: a text with a zone gives UTC, one without local time.
    std::optional<QDateTime> updatedDate;
    bool isCorrect = false;

    bool isSelected() const { return m_isSelected.value(); }
    void selectOption(bool selected) { m_isSelected = selected; }
    QBindable<bool> bindableIsSelected() { return &m_isSelected; }
    QString customAnswer() const { return m_customAnswer.value(); }
    void setCustomAnswer(const QString& text) { m_customAnswer = text; }
    QBindable<QString> bindableCustomAnswer() { return &m_customAnswer; }
    // Whether the option counts as answered: a text or date option needs its text too.
    bool isSelectedTrue() const;

private:
    QProperty<bool> m_isSelected{false};
    QProperty<QString> m_customAnswer;
};

using AnswerOptionPtr = std::shared_ptr<AnswerOption>;

// One question; it owns its options. An absent option list differs from an empty one.
class Question final : public QObject {
    Q_OBJECT
public:
    Question();
    ~Question() override;

    // Throws json::ReadError on a value of the wrong kind.
    static std::shared_ptr<Question> fromJson(const boost::json::object& o);
    boost::json::object toJson() const;

    std::int64_t id = 0;
    std::int64_t number = 0;
    QString text;
    QuestionType type = QuestionType::single;
    // Local time; never absent.
    QDateTime updatedDate;
    bool transitions = false;
    std::optional<StorageFile> fileInfo;
    std::optional<QList<AnswerOptionPtr>> answerOptions;

    // Records a pick: on a single or matrix question only `option` stays selected, on a
    // multiple one it toggles.
    void selectAnswer(const AnswerOption* option);
    // The options that count as answered, in list order; none without a list.
    std::optional<QList<AnswerOptionPtr>> selectedAnswerOptions() const;
    bool hasAnsweredOption() const;
    // "[]" without a selection, else the compact JSON of the selected options.
    QString selectedAnswerOptionsJson() const;
};

using QuestionPtr = std::shared_ptr<Question>;

// A survey or a test as the quiz service describes it. Copies share the questions, whose
// options hold what the user picked.
struct QuizV2 {
    std::int64_t id = 0;
    QString name;
    QString accessId;
    QuizStatus status = QuizStatus::draft;
    QuizV2Type type = QuizV2Type::questionaire;
    QList<QuestionPtr> questions;
    std::optional<ZanthBadge> badge;
    QString description;
    QString notes;
    bool anonymous = false;
    std::int64_t durationMinutes = 0;
    std::int64_t minPoints = 0;
    std::int64_t rewardPoints = 0;
    // Local time.
    std::optional<QDateTime> endDate;
    QuizTopic topic = QuizTopic::other;

    // Throws json::ReadError on a value of the wrong kind; enumerations never fail.
    static QuizV2 fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
};

} // namespace zanth
