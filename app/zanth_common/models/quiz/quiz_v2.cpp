/*
 * Converts quizzes between Boost.JSON objects and the model and records what the user picks.
 * Reading descends from the quiz to its questions, their options and the question an option leads
 * to, which is read by the same code again. A ReadScope opened at every level lets one reading
 * share its date conversions on a thread. Enumerations pass through the text tables and fall back
 * on unknown input, while a list element that is no object throws and abandons the whole reading.
 * Picks live in the shared options, so answers are collected and written from there.
 */
#include "quiz_v2.h"

#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/dates.h"
#include "zanth_common/utils/ext_date_time.h"

namespace zanth {

namespace bj = boost::json;

namespace {

// Pairs an enumerator with its wire text. The order of rows matters in one respect: textOf answers
// with the first row for a value that has none.
template <typename E> struct Wire {
    E value;
    const char* text;
};

const Wire<QuizStatus> kStatuses[] = {{QuizStatus::draft, "DRAFT"},
                                      {QuizStatus::debug, "DEBUG"},
                                      {QuizStatus::active, "ACTIVE"},
                                      {QuizStatus::archive, "ARCHIVE"},
                                      {QuizStatus::deleted, "DELETED"}};

// `text` is plain ASCII and is decoded as Latin-1, while `label` is Cyrillic and has to be decoded
// as UTF-8. Swapping the decoders would garble the label.
struct TopicRow {
    QuizTopic value;
    const char* text;
    const char* label;
};

const TopicRow kTopics[] = {
    {QuizTopic::sport, "SPORT", "Спорт"},
    {QuizTopic::socialPrograms, "SOCIAL_PROGRAMS", "Социальные программы"},
    {QuizTopic::socialResponsibility, "SOCIAL_RESPONSIBILITY", "Социальная ответственность"},
    {QuizTopic::corporateUniversity, "CORPORATE_UNIVERSITY", "Корпоративный университет"},
    {QuizTopic::corporateCulture, "CORPORATE_CULTURE", "Корпоративная культура"},
    {QuizTopic::corporateEvents, "CORPORATE_EVENTS", "Корпоративные мероприятия"},
    {QuizTopic::businessProcesses, "BUSINESS_PROCESSES", "Бизнес-процессы"},
    {QuizTopic::productsServices, "PRODUCTS_SERVICES", "Продукты и услуги"},
    {QuizTopic::complianceControl, "COMPLIANCE_CONTROL", "Комплаенс-контроль"},
    {QuizTopic::informationTechnology, "INFORMATION_TECHNOLOGY", "Информационные технологии"},
    {QuizTopic::security, "SECURITY", "Безопасность"},
    {QuizTopic::other, "OTHER", "Прочее"},
};

const Wire<QuestionType> kQuestionTypes[] = {{QuestionType::single, "SINGLE_ANSWER"},
                                             {QuestionType::multiple, "MULTIPLE_ANSWERS"},
                                             {QuestionType::matrix, "MATRIX_ANSWER"}};

const Wire<AnswerType> kAnswerTypes[] = {
    {AnswerType::option, "OPTION"}, {AnswerType::date, "DATE"}, {AnswerType::text, "TEXT"}};

// Taking the array by reference lets N be deduced, so a new row needs no count changed anywhere.
template <typename E, std::size_t N> QString textOf(const Wire<E> (&table)[N], E value) {
    for (const auto& row : table)
        if (row.value == value)
            return QString::fromLatin1(row.text);
    // Reached only by a value without a row, such as an enumerator added to the header but not to
    // the table. It then goes out as the first row, e.g. "DRAFT" for a status.
    return QString::fromLatin1(table[0].text);
}

// The match is exact and case-sensitive: "ACTIVE" gives active, but "active" or an empty text
// gives `fallback`.
template <typename E, std::size_t N> E valueOf(const Wire<E> (&table)[N], const QString& text, E fallback) {
    for (const auto& row : table)
        if (text == QLatin1String(row.text))
            return row.value;
    return fallback;
}

// A text that does not convert gives the same empty result as a missing key, so the caller cannot
// tell the two apart.
std::optional<QDateTime> localDate(const bj::object& o, bj::string_view key) {
    const std::optional<QString> text = json::optionalString(o, key);
    return text ? dates::str2DateTimeLocalNullable(*text) : std::nullopt;
}

// One reading of a reply shares what its questions' dates cost: each local time is a zone lookup
// (a stat of the zone file while TZ is unset), so the clock is read once for every question
// without a date and each nested transition target, and a date text repeated from the question
// before (questions saved together) is converted once.
class ReadScope {
public:
    // Only the outermost scope on a thread installs its cache. The ones opened by nested fromJson
    // calls find the pointer set, stay non-owners and use the outer cache.
    ReadScope() {
        if (!t_current) {
            t_current = &m_dates;
            m_owner = true;
        }
    }
    // Also runs when a ReadError unwinds the stack. Without the reset the thread's next reading
    // would use a pointer into a frame that is gone.
    ~ReadScope() {
        if (m_owner)
            t_current = nullptr;
    }
    // A copy of an owner would be an owner too and would clear the pointer while the first one is
    // still in use.
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;

    QDateTime questionDate(const bj::object& o) const {
        // Goes through the shared pointer and not through m_dates, which stays empty in a nested
        // scope.
        Dates& dates = *t_current;
        if (const std::optional<QString> text = json::optionalString(o, "updatedDate")) {
            // Only the last converted text is remembered. The texts A, A, B, A cost three
            // conversions: the second A is a hit, the last one is not, because B has replaced it.
            if (dates.lastRead && *text == dates.lastText)
                return *dates.lastRead;
            // A text that does not convert is not remembered and falls through to the clock value
            // below, so a malformed question date does not fail the reply.
            if (std::optional<QDateTime> read = dates::str2DateTimeLocalNullable(*text)) {
                dates.lastText = *text;
                dates.lastRead = read;
                return *read;
            }
        }
        // Filled at the first question that needs it, so all undated questions of one reading
        // carry the same time, however long the reading takes.
        if (!dates.fallback)
            dates.fallback = ExtDateTime::round5Minutes(clock::now());
        return *dates.fallback;
    }

private:
    struct Dates {
        std::optional<QDateTime> fallback;
        QString lastText;
        std::optional<QDateTime> lastRead;
    };
    // One pointer per thread, so readings that run in parallel on different threads do not see
    // each other's cache.
    static thread_local Dates* t_current;
    Dates m_dates;
    bool m_owner = false;
};

thread_local ReadScope::Dates* ReadScope::t_current = nullptr;

// Each element must be an object.
template <typename F> void eachObject(const bj::array& list, bj::string_view key, F&& read) {
    for (const bj::value& element : list) {
        // Stops at the first wrong element. Those before it have already been passed to `read`,
        // but the exception keeps the callers here from returning a half-filled object.
        if (!element.is_object())
            throw json::ReadError("\"" + std::string(key) + "\" holds an element that is not an object");
        read(element.get_object());
    }
}

// The text of a value held as it was read: UTC ends in "Z", local time has no zone.
QString isoAsHeld(const QDateTime& value) {
    return value.timeSpec() == Qt::UTC ? value.toString(Qt::ISODateWithMs)
                                       : value.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

} // namespace

QString quizStatusText(QuizStatus status) { return textOf(kStatuses, status); }
QuizStatus quizStatusFromText(const QString& text) { return valueOf(kStatuses, text, QuizStatus::draft); }

QString quizV2TypeText(QuizV2Type type) {
    return type == QuizV2Type::test ? QStringLiteral("TEST") : QStringLiteral("QUESTIONAIRE");
}

// Only the exact text "TEST" gives a test; any other text, the empty one included, gives a
// questionaire.
QuizV2Type quizV2TypeFromText(const QString& text) {
    return text == QLatin1String("TEST") ? QuizV2Type::test : QuizV2Type::questionaire;
}

QString quizV2TypeName(QuizV2Type type) {
    return type == QuizV2Type::test ? QStringLiteral("Тестирование") : QStringLiteral("Опрос");
}

QString quizTopicText(QuizTopic topic) {
    for (const TopicRow& row : kTopics)
        if (row.value == topic)
            return QString::fromLatin1(row.text);
    // For a topic without a row the answer is the last row's text, where textOf would give the
    // first. This agrees with quizTopicFromText, which falls back to `other` as well.
    return QStringLiteral("OTHER");
}

QuizTopic quizTopicFromText(const QString& text) {
    for (const TopicRow& row : kTopics)
        if (text == QLatin1String(row.text))
            return row.value;
    return QuizTopic::other;
}

QString quizTopicLabel(QuizTopic topic) {
    for (const TopicRow& row : kTopics)
        if (row.value == topic)
            return QString::fromUtf8(row.label);
    return QStringLiteral("Прочее");
}

QString questionTypeText(QuestionType type) { return textOf(kQuestionTypes, type); }
QuestionType questionTypeFromText(const QString& text) {
    return valueOf(kQuestionTypes, text, QuestionType::single);
}
QString answerTypeText(AnswerType type) { return textOf(kAnswerTypes, type); }
AnswerType answerTypeFromText(const QString& text) { return valueOf(kAnswerTypes, text, AnswerType::option); }

AnswerOption::AnswerOption() = default;
AnswerOption::~AnswerOption() = default;

std::shared_ptr<AnswerOption> AnswerOption::fromJson(const bj::object& o) {
    // The scope is not used by name here, but it must be open before the nested question is read.
    // If an option is read on its own, this scope is the owner of the cache.
    const ReadScope scope;
    auto option = std::make_shared<AnswerOption>();
    option->id = json::integer(o, "id", 0);
    option->number = json::integer(o, "number", 0);
    option->text = json::string(o, "text");
    option->questionId = json::integer(o, "questionId", 0);
    // The target is read in full, with its own options and their targets, so the depth of
    // recursion follows the nesting of the JSON.
    if (const bj::object* next = json::optionalObject(o, "nextQuestion"))
        option->nextQuestion = Question::fromJson(*next);
    option->value = json::integer(o, "value", 0);
    option->type = answerTypeFromText(json::string(o, "type"));
    if (const std::optional<QString> date = json::optionalString(o, "updatedDate")) {
        // Strict, unlike the question's and the quiz's dates: a malformed one fails the reply.
        option->updatedDate = dates::parseIso8601(*date);
        if (!option->updatedDate)
            throw json::ReadError("\"updatedDate\" of an answer option is no date-time");
    }
    option->isCorrect = json::boolean(o, "correct", false);
    // The pick and the typed text are read back too, so an option written by toJson returns with
    // the user's answer.
    option->m_isSelected = json::boolean(o, "isSelected", false);
    option->m_customAnswer = json::string(o, "customAnswer");
    return option;
}

// Writes the keys fromJson reads. An absent transition target or date is left out of the object
// and not written as null.
bj::object AnswerOption::toJson() const {
    bj::object o;
    o["id"] = id;
    o["number"] = number;
    o["text"] = json::fromQString(text);
    o["questionId"] = questionId;
    // Writing recurses through the targets, so the chain of transitions must not lead back to
    // itself. Objects built by fromJson form a tree and meet this.
    if (nextQuestion)
        o["nextQuestion"] = nextQuestion->toJson();
    o["value"] = value;
    o["type"] = json::fromQString(answerTypeText(type));
    if (updatedDate)
        o["updatedDate"] = json::fromQString(isoAsHeld(*updatedDate));
    o["correct"] = isCorrect;
    o["isSelected"] = isSelected();
    o["customAnswer"] = json::fromQString(customAnswer());
    return o;
}

// A date or text option that is selected but has an empty custom text does not count as answered.
// The text is not trimmed, so a single space is enough to count.
bool AnswerOption::isSelectedTrue() const {
    if (type == AnswerType::option)
        return isSelected();
    return isSelected() && !customAnswer().isEmpty();
}

Question::Question() = default;
Question::~Question() = default;

std::shared_ptr<Question> Question::fromJson(const bj::object& o) {
    const ReadScope scope;
    auto question = std::make_shared<Question>();
    question->id = json::integer(o, "id", 0);
    question->number = json::integer(o, "number", 0);
    question->text = json::string(o, "text");
    question->type = questionTypeFromText(json::string(o, "type"));
    // Read before the options, whose transition targets use the same cache. If a question dated A
    // holds a target dated B, the next question dated A has to be converted again.
    question->updatedDate = scope.questionDate(o);
    question->transitions = json::boolean(o, "transitions", false);
    if (const bj::object* file = json::optionalObject(o, "fileInfo"))
        question->fileInfo = StorageFile::fromJson(*file);
    // A missing key leaves the list unset, while an empty array sets an empty list. toJson keeps
    // the difference: no key in the first case, [] in the second.
    if (const bj::array* list = json::optionalArray(o, "answerOptions")) {
        QList<AnswerOptionPtr> options;
        options.reserve(qsizetype(list->size()));
        eachObject(*list, "answerOptions", [&](const bj::object& item) { options << AnswerOption::fromJson(item); });
        question->answerOptions = std::move(options);
    }
    return question;
}

bj::object Question::toJson() const {
    bj::object o;
    o["id"] = id;
    o["number"] = number;
    o["text"] = json::fromQString(text);
    o["type"] = json::fromQString(questionTypeText(type));
    o["updatedDate"] = json::fromQString(dates::dateTime2UtcIso8601(updatedDate));
    o["transitions"] = transitions;
    if (fileInfo)
        o["fileInfo"] = fileInfo->toJson();
    if (answerOptions) {
        bj::array list;
        for (const AnswerOptionPtr& option : *answerOptions)
            list.push_back(option->toJson());
        o["answerOptions"] = std::move(list);
    }
    return o;
}

// Options are compared by address and not by id, so the pointer must come from this question's own
// list. On a single or matrix question a foreign pointer clears every option. A null pointer
// changes nothing, and custom texts are left as they are.
void Question::selectAnswer(const AnswerOption* option) {
    if (!answerOptions || !option)
        return;
    // Toggling touches the picked option alone: two picks of it in a row restore the state before
    // the first.
    if (type == QuestionType::multiple) {
        for (const AnswerOptionPtr& candidate : *answerOptions)
            if (candidate.get() == option)
                candidate->selectOption(!candidate->isSelected());
        return;
    }
    // The options change one after another in list order, and bindings can run in between. With A
    // before B, moving the pick from B to A leaves both selected for a moment; moving it from A to
    // B leaves neither.
    for (const AnswerOptionPtr& candidate : *answerOptions)
        candidate->selectOption(candidate.get() == option);
}

// Unset without an option list and empty when nothing is answered. The result shares the option
// objects, so changing one changes the question.
std::optional<QList<AnswerOptionPtr>> Question::selectedAnswerOptions() const {
    if (!answerOptions)
        return std::nullopt;
    QList<AnswerOptionPtr> selected;
    for (const AnswerOptionPtr& option : *answerOptions)
        if (option->isSelectedTrue())
            selected << option;
    return selected;
}

// Applies the same test as selectedAnswerOptions but stops at the first hit and builds no list.
bool Question::hasAnsweredOption() const {
    if (!answerOptions)
        return false;
    for (const AnswerOptionPtr& option : *answerOptions)
        if (option->isSelectedTrue())
            return true;
    return false;
}

// An unset list and an empty selection both end as "[]". Each entry is the whole option object,
// including its custom text.
QString Question::selectedAnswerOptionsJson() const {
    const std::optional<QList<AnswerOptionPtr>> selected = selectedAnswerOptions();
    bj::array list;
    if (selected)
        for (const AnswerOptionPtr& option : *selected)
            list.push_back(option->toJson());
    return json::serialize(list);
}

QuizV2 QuizV2::fromJson(const bj::object& o) {
    // The outermost scope of a full reading, which makes the date cache last across all questions
    // of the quiz.
    const ReadScope scope;
    QuizV2 quiz;
    quiz.id = json::integer(o, "id", 0);
    quiz.name = json::string(o, "name");
    quiz.accessId = json::string(o, "accessId");
    quiz.status = quizStatusFromText(json::string(o, "status"));
    quiz.type = quizV2TypeFromText(json::string(o, "type"));
    // A missing list and an empty one both give no questions here, unlike the option list of a
    // question.
    if (const bj::array* list = json::optionalArray(o, "questions")) {
        quiz.questions.reserve(qsizetype(list->size()));
        eachObject(*list, "questions", [&](const bj::object& item) { quiz.questions << Question::fromJson(item); });
    }
    if (const auto* badge = json::optionalObject(o, "badge"))
        quiz.badge = ZanthBadge::fromJson(*badge);
    quiz.description = json::string(o, "description");
    quiz.notes = json::string(o, "notes");
    quiz.anonymous = json::boolean(o, "anonymous", false);
    quiz.durationMinutes = json::integer(o, "durationMinutes", 0);
    quiz.minPoints = json::integer(o, "minPoints", 0);
    quiz.rewardPoints = json::integer(o, "rewardPoints", 0);
    // Lenient: an end date that does not convert is dropped, and the quiz then reads as one
    // without an end date.
    quiz.endDate = localDate(o, "endDate");
    quiz.topic = quizTopicFromText(json::string(o, "topic"));
    return quiz;
}

// Enumerations go out as the value held. A status text that was unknown on reading has become
// draft and is written as "DRAFT", so the received text does not survive a round trip.
bj::object QuizV2::toJson() const {
    bj::object o;
    o["id"] = id;
    o["name"] = json::fromQString(name);
    o["accessId"] = json::fromQString(accessId);
    o["status"] = json::fromQString(quizStatusText(status));
    o["type"] = json::fromQString(quizV2TypeText(type));
    bj::array list;
    for (const QuestionPtr& question : questions)
        list.push_back(question->toJson());
    // Written even when there are no questions, whereas the badge and the end date below get a key
    // only when they are set.
    o["questions"] = std::move(list);
    if (badge)
        o["badge"] = badge->toJson();
    o["description"] = json::fromQString(description);
    o["notes"] = json::fromQString(notes);
    o["anonymous"] = anonymous;
    o["durationMinutes"] = durationMinutes;
    o["minPoints"] = minPoints;
    o["rewardPoints"] = rewardPoints;
    if (endDate)
        o["endDate"] = json::fromQString(dates::dateTime2UtcIso8601(*endDate));
    o["topic"] = json::fromQString(quizTopicText(topic));
    return o;
}

} // namespace zanth
