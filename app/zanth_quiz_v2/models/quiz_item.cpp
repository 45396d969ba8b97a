/*
 * Turns the quiz service's JSON into attempts and list entries and back, and holds the rules for
 * their status, filters and end dates. A reply's fromJson checks the outer object, reads the
 * envelope and then hands data to the nested types' own fromJson, with arrays of objects passing
 * through readObjects. The toJson functions mirror this and leave out optional values that are not
 * set. Statuses go both ways through one table, and the expiry checks combine quizLocalEndDate
 * with quizMomentPassed.
 */
#include "quiz_item.h"

#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/dates.h"

namespace zanth::quiz {

namespace bj = boost::json;

namespace {

// Serves both directions, so a status is written with the same text it is read from. A new status
// needs a row here, or it is written as ACTIVE.
const std::pair<QuizV2ItemStatus, const char*> kItemStatuses[] = {{QuizV2ItemStatus::active, "ACTIVE"},
                                                                  {QuizV2ItemStatus::outdated, "OUTDATED"},
                                                                  {QuizV2ItemStatus::completed, "COMPLETED"}};

std::optional<QDateTime> localDate(const bj::object& o, bj::string_view key) {
    const std::optional<QString> text = json::optionalString(o, key);
    return text ? dates::str2DateTimeLocalNullable(*text) : std::nullopt;
}

std::optional<QDateTime> utcDate(const bj::object& o, bj::string_view key) {
    const std::optional<QString> text = json::optionalString(o, key);
    return text ? dates::str2DateTimeUtcNullable(*text) : std::nullopt;
}

// Leaves the key out when there is no date, rather than writing null. Both dates of an item go out
// as UTC text, so updatedDate, held in local time, is converted on the way.
void putDate(bj::object& o, bj::string_view key, const std::optional<QDateTime>& value) {
    if (value)
        o[key] = json::fromQString(dates::dateTime2UtcIso8601(*value));
}

template <typename T, typename F> QList<T> readObjects(const bj::array& list, F&& read) {
    QList<T> out;
    out.reserve(qsizetype(list.size()));
    for (const bj::value& element : list) {
        // get_object does not check the kind itself, so this test must come first. One wrong
        // element fails the whole list: no partial list is returned.
        if (!element.is_object())
            throw json::ReadError("a list element is not an object");
        out << read(element.get_object());
    }
    return out;
}

} // namespace

QString quizV2ItemStatusText(QuizV2ItemStatus status) {
    for (const auto& [value, text] : kItemStatuses)
        if (value == status)
            return QString::fromLatin1(text);
    return QStringLiteral("ACTIVE");
}

// The match is exact and case-sensitive: "COMPLETED" gives completed, while "completed", an empty
// text or an unknown status falls back to active.
QuizV2ItemStatus quizV2ItemStatusFromText(const QString& text) {
    for (const auto& [value, wire] : kItemStatuses)
        if (text == QLatin1String(wire))
            return value;
    return QuizV2ItemStatus::active;
}

// Together with quizzesFilterType this splits a chip into two criteria, of which at most one is
// set: tests gives a type and no status, completed gives a status and no type, and all gives
// neither.
std::optional<QuizV2ItemStatus> quizzesFilterStatus(QuizzesFilter filter) {
    switch (filter) {
    case QuizzesFilter::active:
        return QuizV2ItemStatus::active;
    case QuizzesFilter::completed:
        return QuizV2ItemStatus::completed;
    default:
        return std::nullopt;
    }
}

std::optional<QuizV2Type> quizzesFilterType(QuizzesFilter filter) {
    switch (filter) {
    case QuizzesFilter::questionnaires:
        return QuizV2Type::questionaire;
    case QuizzesFilter::tests:
        return QuizV2Type::test;
    default:
        return std::nullopt;
    }
}

QString quizzesFilterLabel(QuizzesFilter filter) {
    switch (filter) {
    case QuizzesFilter::all:
        return QStringLiteral("Все");
    case QuizzesFilter::questionnaires:
        return QStringLiteral("Опросы");
    case QuizzesFilter::tests:
        return QStringLiteral("Тестирования");
    case QuizzesFilter::active:
        return QStringLiteral("Новые");
    case QuizzesFilter::completed:
        return QStringLiteral("Пройденные");
    }
    // Reached just by a value outside the enum. The switch has no default, so compilers can warn
    // when a new chip lacks a label.
    return {};
}

QuizzesFilter quizzesFilterFromString(const std::optional<QString>& text) {
    if (!text)
        return QuizzesFilter::all;
    const auto in = [&](std::initializer_list<const char*> names) {
        for (const char* name : names)
            if (*text == QLatin1String(name))
                return true;
        return false;
    };
    // Several words lead to the same chip: "survey" and "questions" both give questionnaires,
    // while "Survey" matches nothing and ends at all.
    if (in({"questionnaire", "questionary", "questionnaires", "question", "questions", "survey"}))
        return QuizzesFilter::questionnaires;
    if (in({"test", "tests", "testing"}))
        return QuizzesFilter::tests;
    if (in({"active", "new"}))
        return QuizzesFilter::active;
    if (in({"complete", "completed", "done", "passed"}))
        return QuizzesFilter::completed;
    return QuizzesFilter::all;
}

QuizItemSummary QuizItemSummary::fromJson(const bj::object& o) {
    QuizItemSummary s;
    s.success = json::boolean(o, "success", false);
    s.totalAnswers = json::integer(o, "totalAnswers", 0);
    s.correctAnswers = json::integer(o, "correctAnswers", 0);
    return s;
}

bj::object QuizItemSummary::toJson() const {
    return bj::object{{"success", success}, {"totalAnswers", totalAnswers}, {"correctAnswers", correctAnswers}};
}

AnswerOptionSelected AnswerOptionSelected::fromJson(const bj::object& o) {
    AnswerOptionSelected a;
    a.id = json::integer(o, "id", 0);
    a.text = json::string(o, "text");
    a.correct = json::boolean(o, "correct", false);
    return a;
}

bj::object AnswerOptionSelected::toJson() const {
    bj::object o;
    o["id"] = id;
    o["text"] = json::fromQString(text);
    o["correct"] = correct;
    return o;
}

AnswerItemShort AnswerItemShort::fromJson(const bj::object& o) {
    AnswerItemShort a;
    // Tested first so that a missing id stays none instead of becoming 0; toJson then leaves it
    // out again.
    if (const auto* v = o.if_contains("id"); !json::isAbsent(v))
        a.id = json::integer(o, "id", 0);
    a.questionId = json::integer(o, "questionId", 0);
    if (const bj::array* list = json::optionalArray(o, "answerOptions"))
        a.answerOptions = readObjects<AnswerOptionSelected>(*list, AnswerOptionSelected::fromJson);
    return a;
}

bj::object AnswerItemShort::toJson() const {
    bj::object o;
    if (id)
        o["id"] = *id;
    o["questionId"] = questionId;
    // The list is written even when empty, unlike id, so an answer read without answerOptions is
    // written with an empty array.
    bj::array list;
    for (const AnswerOptionSelected& option : answerOptions)
        list.push_back(option.toJson());
    o["answerOptions"] = std::move(list);
    return o;
}

std::optional<QDateTime> quizLocalEndDate(const std::optional<QDateTime>& endDate) {
    if (!endDate)
        return std::nullopt;
    // The day is taken in UTC and then reused as a local day, without shifting the moment. An end
    // at 22:30 UTC on the 10th gives 23:59 local on the 10th, even where local clocks then read
    // 01:30 on the 11th.
    const QDate day = endDate->toUTC().date();
    return QDateTime(day, QTime(23, 59), Qt::LocalTime);
}

// secsTo is negative once the moment is behind now. At 59 seconds past, -59 / 60 is 0 and the
// moment has not passed; at 60 seconds, -60 / 60 is -1 and it has. A local end of 23:59 therefore
// passes at 00:00, just when its day is over.
bool quizMomentPassed(const std::optional<QDateTime>& moment) {
    if (!moment)
        return false;
    // Whole minutes, cut toward zero: half a minute past still counts as open.
    return clock::now().secsTo(*moment) / 60 < 0;
}

QuizV2Item QuizV2Item::fromJson(const bj::object& o) {
    QuizV2Item item;
    item.id = json::integer(o, "id", 0);
    if (const bj::object* quiz = json::optionalObject(o, "quiz"))
        item.quiz = QuizV2::fromJson(*quiz);
    item.receivedPoints = json::integer(o, "receivedPoints", 0);
    item.totalPoints = json::integer(o, "totalPoints", 0);
    item.rewardPoints = json::integer(o, "rewardPoints", 0);
    item.totalQuestions = json::integer(o, "totalQuestions", 0);
    item.updatedDate = localDate(o, "updatedDate");
    item.completed = json::boolean(o, "completed", false);
    item.status = quizV2ItemStatusFromText(json::string(o, "status"));
    item.test = json::boolean(o, "test", false);
    if (const bj::object* summary = json::optionalObject(o, "summary"))
        item.summary = QuizItemSummary::fromJson(*summary);
    if (const bj::array* list = json::optionalArray(o, "answerItems"))
        item.answerItems = readObjects<AnswerItemShort>(*list, AnswerItemShort::fromJson);
    item.endDate = utcDate(o, "endDate");
    return item;
}

bj::object QuizV2Item::toJson() const {
    bj::object o;
    o["id"] = id;
    if (quiz)
        o["quiz"] = quiz->toJson();
    o["receivedPoints"] = receivedPoints;
    o["totalPoints"] = totalPoints;
    o["rewardPoints"] = rewardPoints;
    o["totalQuestions"] = totalQuestions;
    putDate(o, "updatedDate", updatedDate);
    o["completed"] = completed;
    o["status"] = json::fromQString(quizV2ItemStatusText(status));
    o["test"] = test;
    if (summary)
        o["summary"] = summary->toJson();
    // None writes no key, while an empty list writes an empty array, so the two stay distinct in
    // the JSON.
    if (answerItems) {
        bj::array list;
        for (const AnswerItemShort& answer : *answerItems)
            list.push_back(answer.toJson());
        o["answerItems"] = std::move(list);
    }
    putDate(o, "endDate", endDate);
    return o;
}

QuizV2ItemShort QuizV2ItemShort::fromJson(const bj::object& o) {
    QuizV2ItemShort item;
    item.id = json::integer(o, "id", 0);
    item.quizId = json::integer(o, "quizId", 0);
    item.quizType = quizV2TypeFromText(json::string(o, "quizType"));
    item.status = quizV2ItemStatusFromText(json::string(o, "status"));
    item.name = json::string(o, "name");
    item.description = json::string(o, "description");
    item.receivedPoints = json::integer(o, "receivedPoints", 0);
    item.totalPoints = json::integer(o, "totalPoints", 0);
    item.rewardPoints = json::integer(o, "rewardPoints", 0);
    item.totalQuestions = json::integer(o, "totalQuestions", 0);
    item.updatedDate = localDate(o, "updatedDate");
    item.completed = json::boolean(o, "completed", false);
    item.test = json::boolean(o, "test", false);
    item.endDate = utcDate(o, "endDate");
    return item;
}

bj::object QuizV2ItemShort::toJson() const {
    bj::object o;
    o["id"] = id;
    o["quizId"] = quizId;
    o["quizType"] = json::fromQString(quizV2TypeText(quizType));
    o["status"] = json::fromQString(quizV2ItemStatusText(status));
    o["name"] = json::fromQString(name);
    o["description"] = json::fromQString(description);
    o["receivedPoints"] = receivedPoints;
    o["totalPoints"] = totalPoints;
    o["rewardPoints"] = rewardPoints;
    o["totalQuestions"] = totalQuestions;
    putDate(o, "updatedDate", updatedDate);
    o["completed"] = completed;
    o["test"] = test;
    putDate(o, "endDate", endDate);
    return o;
}

QuizV2ItemResponse QuizV2ItemResponse::fromJson(const bj::value* json) {
    if (!json || !json->is_object())
        throw json::ReadError("the reply is not a JSON object");
    QuizV2ItemResponse response;
    readEnvelope(json->get_object(), response);
    // Here data is required: a caller gets either an item read from the reply or an exception, not
    // a default item with id 0 that looks like a real one.
    const auto* data = json->get_object().if_contains("data");
    if (!data || !data->is_object())
        throw json::ReadError("\"data\" of the quiz reply is not an object");
    response.data = QuizV2Item::fromJson(data->get_object());
    return response;
}

QuizItemListResponse QuizItemListResponse::fromJson(const bj::value* json) {
    if (!json || !json->is_object())
        throw json::ReadError("the reply is not a JSON object");
    QuizItemListResponse response;
    readListEnvelope(json->get_object(), response);
    // Here data may be missing: it then stays none, which differs from an empty list. A single
    // element that is no object still fails the whole reply.
    if (const bj::array* list = json::optionalArray(json->get_object(), "data"))
        response.data = readObjects<QuizV2ItemShort>(*list, QuizV2ItemShort::fromJson);
    return response;
}

} // namespace zanth::quiz
