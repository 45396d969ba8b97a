// The quiz definition, the attempt and the list entry read strictly by JSON kind, with their
// defaults, the selection rules of the options and the end of an attempt's last day.
#include "zanth_common/models/quiz/quiz_v2.h"
#include "zanth_common/utils/clock.h"
#include "zanth_quiz_v2/models/quiz_item.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <ctime>

namespace zanth::quiz {
namespace {

namespace bj = boost::json;

// Malformed text or a root that is no object throws from Boost.JSON here, before any model reads
// it, so a typo in a literal does not look like a model's own json::ReadError.
bj::object parseObject(const std::string& text) { return bj::parse(text).as_object(); }

// Pins TZ and the clock for one test.
class ZoneAndClock {
public:
    // The old TZ is saved in the initializer list, so it is read before the body overwrites it.
    explicit ZoneAndClock(const char* zone) : m_old(qgetenv("TZ")) {
        qputenv("TZ", zone);
        // The C library caches the zone, so a changed TZ needs tzset() before local time
        // conversions can be relied on to follow it.
        tzset();
    }
    // Undoes both settings even when an ASSERT leaves the test early. Without it the pinned clock
    // and zone would leak into later tests of the same process.
    ~ZoneAndClock() {
        clock::setNow({});
        qputenv("TZ", m_old);
        tzset();
    }
    // Time stands still at this value until the next call. The lambda keeps its own copy, because
    // it is called long after the argument is gone.
    void at(const QDateTime& now) {
        clock::setNow([now] { return now; });
    }

private:
    // The value of TZ before this guard, written back by the destructor.
    QByteArray m_old;
};

// The fields are read in the zone in force at the call, so under a ZoneAndClock this must be
// called after the guard is built. With Europe/Moscow, local(2024, 3, 1, 12, 0) is 09:00 UTC.
QDateTime local(int y, int m, int d, int h, int min, int s = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min, s), Qt::LocalTime);
}

// Missing keys, nulls and unknown texts are all tolerated here and end as defaults. The next test
// holds the other half of the rule: a value of the wrong JSON kind is an error.
TEST(QuizDefinition, AnEmptyObjectIsADraftSurveyAndUnknownWireTextsTakeDefaults) {
    const QuizV2 bare = QuizV2::fromJson(bj::object());
    EXPECT_EQ(bare.id, 0);
    EXPECT_TRUE(bare.name.isEmpty());
    EXPECT_EQ(bare.status, QuizStatus::draft);
    EXPECT_EQ(bare.type, QuizV2Type::questionaire);
    EXPECT_EQ(bare.topic, QuizTopic::other);
    EXPECT_TRUE(bare.questions.isEmpty());
    EXPECT_FALSE(bare.badge);
    EXPECT_FALSE(bare.endDate);
    const QuizV2 odd = QuizV2::fromJson(parseObject(R"({"type": "POLL", "topic": "COOKING", "status": null,
        "endDate": "не дата", "anonymous": null})"));
    EXPECT_EQ(odd.type, QuizV2Type::questionaire);
    EXPECT_EQ(odd.topic, QuizTopic::other);
    EXPECT_FALSE(odd.endDate) << "a quiz's unreadable end date is no end date";
    // Known texts must still get through, otherwise a reader that returned defaults for everything
    // would pass the checks above.
    EXPECT_EQ(QuizV2::fromJson(parseObject(R"({"type": "TEST", "topic": "SECURITY"})")).topic, QuizTopic::security);
}

TEST(QuizDefinition, AValueOfAnotherKindFailsTheWholeReading) {
    // Kinds are not converted: 5.0 is a double although its value is whole, 18446744073709551615
    // parses as an unsigned integer beyond int64, and "5" is a string. The nested rows show that
    // an error deep inside an option, or in the question it leads to, fails the whole quiz. An
    // option's unreadable date is an error too.
    const char* bad[] = {
        R"({"id": 5.0})",
        R"({"id": 18446744073709551615})",
        R"({"id": "5"})",
        R"({"questions": [1]})",
        R"({"questions": {"id": 1}})",
        R"({"questions": [{"id": 1, "answerOptions": [{"id": "x"}]}]})",
        R"({"questions": [{"id": 1, "answerOptions": [{"id": 2, "updatedDate": "вчера"}]}]})",
        R"({"questions": [{"id": 1, "answerOptions": [{"id": 2, "nextQuestion": {"id": 1.5}}]}]})",
        R"({"minPoints": true})",
    };
    for (const char* text : bad)
        EXPECT_THROW(QuizV2::fromJson(parseObject(text)), json::ReadError) << text;
    // The same bad date on a question or the quiz itself only takes the default.
    EXPECT_NO_THROW(QuizV2::fromJson(parseObject(R"({"endDate": "вчера", "questions": [{"updatedDate": "вчера"}]})")));
    // The largest int64 is still accepted, so the limit lies between this value and the oversized
    // id in the table above.
    EXPECT_EQ(QuizV2::fromJson(parseObject(R"({"id": 9223372036854775807})")).id, INT64_MAX);
}

// The default date is the current time without its seconds, raised to the next multiple of five
// minutes.
TEST(QuizDefinition, AQuestionWithoutDateTakesNowRaisedToFiveMinutesAndWritesItInUtc) {
    ZoneAndClock zone("Europe/Moscow");
    struct Case {
        QDateTime now;
        QTime expected;
    };
    // 10:07:42 goes up to 10:10, while 10:10:30 stays at 10:10: the seconds are dropped before
    // raising, otherwise it would become 10:15. The table is built after the guard because local()
    // depends on the zone.
    const Case cases[] = {{local(2024, 5, 6, 10, 7, 42), QTime(10, 10)}, {local(2024, 5, 6, 10, 10, 30), QTime(10, 10)}};
    for (const Case& c : cases) {
        zone.at(c.now);
        const QuestionPtr q = Question::fromJson(parseObject(R"({"id": 3})"));
        EXPECT_EQ(q->updatedDate.time(), c.expected) << c.now.toString().toStdString();
        // 10:10 in Moscow is UTC+3, hence 07:10 with a Z in the written text.
        EXPECT_EQ(json::toQString(q->toJson().at("updatedDate").as_string()), QStringLiteral("2024-05-06T07:10:00.000Z"));
    }
}


// One reading takes the clock once and converts a repeated date once: each question still gets
// its own date, a malformed one the default, and the next reading reads the clock again.
TEST(QuizDefinition, EveryQuestionOfAReadingKeepsItsOwnDate) {
    ZoneAndClock zone("Europe/Moscow");
    // Every default date in this reading must come out as 10:10, since 10:07:42 is raised to the
    // next five minutes.
    zone.at(local(2024, 5, 6, 10, 7, 42));
    const QuizV2 quiz = QuizV2::fromJson(parseObject(R"({"questions": [
        {"id": 1, "updatedDate": "2024-03-01T09:00:00Z"},
        {"id": 2, "updatedDate": "2024-03-01T09:00:00Z"},
        {"id": 3, "updatedDate": "2024-07-01T09:00:00Z"},
        {"id": 4, "updatedDate": "вчера"},
        {"id": 5, "answerOptions": [{"id": 51, "nextQuestion": {"id": 1}}]},
        {"id": 6, "updatedDate": "2024-03-01T09:00:00Z"}]})"));
    // An ASSERT, because the loop below indexes six questions and must not run on a shorter list.
    ASSERT_EQ(quiz.questions.size(), 6);
    // The Z dates move three hours to Moscow time, 09:00 to 12:00. Question 4 has a malformed date
    // and question 5 has none, so both take 10:10. Question 6 repeats the date of 1 and 2 after
    // different ones, which catches a conversion reused for the wrong text.
    const QDateTime expected[] = {local(2024, 3, 1, 12, 0), local(2024, 3, 1, 12, 0), local(2024, 7, 1, 12, 0),
                                  local(2024, 5, 6, 10, 10), local(2024, 5, 6, 10, 10), local(2024, 3, 1, 12, 0)};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(quiz.questions[i]->updatedDate, expected[i]) << "question " << i + 1;
    // The question nested under an option takes the same default as the top-level ones.
    EXPECT_EQ(quiz.questions[4]->answerOptions->at(0)->nextQuestion->updatedDate, local(2024, 5, 6, 10, 10));
    // 11:31 is raised to 11:35. A clock value kept from the first reading would give 10:10 again.
    zone.at(local(2024, 5, 6, 11, 31));
    EXPECT_EQ(QuizV2::fromJson(parseObject(R"({"questions": [{"id": 1}]})")).questions[0]->updatedDate,
              local(2024, 5, 6, 11, 35));
}
// A missing option list and an empty one are different states, and both must survive being written
// back: the first leaves the key out, the second writes [].
TEST(QuizDefinition, TheOptionListAndTheKeysWrittenBack) {
    const QuestionPtr none = Question::fromJson(parseObject(R"({"id": 1})"));
    EXPECT_FALSE(none->answerOptions);
    EXPECT_FALSE(none->toJson().contains("answerOptions"));
    EXPECT_FALSE(none->selectedAnswerOptions());
    const QuestionPtr empty = Question::fromJson(parseObject(R"({"id": 1, "answerOptions": []})"));
    ASSERT_TRUE(empty->toJson().contains("answerOptions"));
    EXPECT_TRUE(empty->toJson().at("answerOptions").as_array().empty());

    const QuestionPtr q = Question::fromJson(parseObject(R"({"id": 1, "answerOptions": [
        {"id": 7, "correct": true, "updatedDate": "2024-05-06T10:00:00Z", "nextQuestion": {"id": 4}},
        {"id": 8, "updatedDate": "2024-05-06T10:00:00"}]})"));
    // Reads an option and writes it again, nested question included, so a key renamed on one side
    // only shows up here.
    const bj::object first = q->answerOptions->at(0)->toJson();
    EXPECT_TRUE(first.at("correct").as_bool()) << "written under \"correct\"";
    EXPECT_FALSE(first.contains("isCorrect"));
    EXPECT_EQ(first.at("nextQuestion").as_object().at("id").as_int64(), 4);
    EXPECT_EQ(json::toQString(first.at("updatedDate").as_string()), QStringLiteral("2024-05-06T10:00:00.000Z"));
    EXPECT_EQ(json::toQString(q->answerOptions->at(1)->toJson().at("updatedDate").as_string()),
              QStringLiteral("2024-05-06T10:00:00.000")) << "a local value keeps no zone";
}

// Single and matrix questions hold one pick at a time and keep it when it is picked again.
// Multiple-answer questions toggle each option on its own.
TEST(QuizDefinition, PickingFollowsTheQuestionType) {
    const auto question = [](const char* type) {
        // Each call parses a fresh question, so selections made for one type cannot carry over to
        // the next.
        return Question::fromJson(parseObject(std::string(R"({"type": ")") + type +
                                              R"(", "answerOptions": [{"id": 1}, {"id": 2}, {"id": 3, "type": "TEXT"}]})"));
    };
    for (const char* type : {"SINGLE_ANSWER", "MATRIX_ANSWER"}) {
        const QuestionPtr q = question(type);
        // Option 1 is picked, then option 2 replaces it, then option 2 is picked again and must
        // stay.
        q->selectAnswer(q->answerOptions->at(0).get());
        q->selectAnswer(q->answerOptions->at(1).get());
        q->selectAnswer(q->answerOptions->at(1).get());
        EXPECT_FALSE(q->answerOptions->at(0)->isSelected()) << type;
        EXPECT_TRUE(q->answerOptions->at(1)->isSelected()) << type << ": a second pick keeps it";
    }
    const QuestionPtr multiple = question("MULTIPLE_ANSWERS");
    multiple->selectAnswer(multiple->answerOptions->at(0).get());
    multiple->selectAnswer(multiple->answerOptions->at(1).get());
    multiple->selectAnswer(multiple->answerOptions->at(1).get());
    EXPECT_TRUE(multiple->answerOptions->at(0)->isSelected());
    EXPECT_FALSE(multiple->answerOptions->at(1)->isSelected()) << "a second pick clears it";

    // A text option counts once it holds a text.
    const AnswerOptionPtr text = multiple->answerOptions->at(2);
    // Picked but still without text, so the only option counted is the first one, as the second
    // was cleared above. Once the text is "a" the count rises to 2.
    multiple->selectAnswer(text.get());
    EXPECT_EQ(multiple->selectedAnswerOptions()->size(), 1);
    EXPECT_FALSE(text->isSelectedTrue());
    text->setCustomAnswer(QStringLiteral("a"));
    EXPECT_TRUE(text->isSelectedTrue());
    EXPECT_EQ(multiple->selectedAnswerOptions()->size(), 2);
    // With nothing picked the JSON text is an empty array, not an empty string or null.
    EXPECT_EQ(question("SINGLE_ANSWER")->selectedAnswerOptionsJson(), QStringLiteral("[]"));
}

// The last day is the calendar date as written in the UTC text, not that instant converted to
// local time. 21:00Z on 31 May is already 1 June in Moscow and still 31 May in New York, yet both
// must give 31 May 23:59 local.
TEST(QuizAttempt, TheEndDayEndsAt2359LocalInEveryZone) {
    for (const char* zoneName : {"Europe/Moscow", "America/New_York"}) {
        // Built inside the loop, so the original zone is back before the next one is saved and
        // set.
        ZoneAndClock zone(zoneName);
        const QuizV2ItemShort item =
            QuizV2ItemShort::fromJson(parseObject(R"({"id": 1, "endDate": "2024-05-31T21:00:00Z"})"));
        ASSERT_TRUE(item.localEndDate()) << zoneName;
        EXPECT_EQ(*item.localEndDate(), local(2024, 5, 31, 23, 59)) << zoneName;
        // Half a minute past 23:59:00 is still open: the final minute counts in full, and expiry
        // is seen at midnight.
        zone.at(local(2024, 5, 31, 23, 59, 30));
        EXPECT_FALSE(item.isExpired()) << zoneName;
        zone.at(local(2024, 6, 1, 0, 0));
        EXPECT_TRUE(item.isExpired()) << zoneName;
        // The opposite case: 00:30Z on 1 June is still 31 May in New York, but the end day stays 1
        // June.
        const QuizV2Item late = QuizV2Item::fromJson(parseObject(R"({"endDate": "2024-06-01T00:30:00Z"})"));
        EXPECT_EQ(*late.localEndDate(), local(2024, 6, 1, 23, 59)) << zoneName;
    }
    // With an unreadable or a missing end date there is nothing to run out, so neither entry is
    // expired.
    EXPECT_FALSE(QuizV2ItemShort::fromJson(parseObject(R"({"endDate": "скоро"})")).isExpired());
    EXPECT_FALSE(QuizV2Item::fromJson(bj::object()).isExpired());
}

TEST(QuizAttempt, EnvelopesAnswersAndFilters) {
    // The envelopes are read through a pointer, so each parsed value is a named local that
    // outlives the call.
    const bj::value failed = bj::parse(R"({"success": false})");
    EXPECT_THROW(QuizV2ItemResponse::fromJson(&failed), json::ReadError) << "no data: unreadable, not a refusal";
    const bj::value dataList = bj::parse(R"({"data": []})");
    EXPECT_THROW(QuizV2ItemResponse::fromJson(&dataList), json::ReadError);
    // A missing "success" reads as true once data is there, and the status text "DONE" ends as
    // active.
    const bj::value one = bj::parse(R"({"data": {"id": 4, "status": "DONE"}})");
    EXPECT_TRUE(QuizV2ItemResponse::fromJson(&one).success);
    EXPECT_EQ(QuizV2ItemResponse::fromJson(&one).data.status, QuizV2ItemStatus::active);
    // Unlike the single-item envelope, the list envelope accepts missing data and reports it as an
    // absent list.
    const bj::value emptyList = bj::parse(R"({"total": 0})");
    EXPECT_FALSE(QuizItemListResponse::fromJson(&emptyList).data);
    const bj::value wrongTotal = bj::parse(R"({"total": 5.0, "data": []})");
    EXPECT_THROW(QuizItemListResponse::fromJson(&wrongTotal), json::ReadError);

    const AnswerItemShort answer = AnswerItemShort::fromJson(parseObject(R"({"questionId": 3})"));
    EXPECT_FALSE(answer.id);
    // The unset id is left out while the empty option list is still written. Comparing the
    // serialized text also fixes the order of the keys.
    EXPECT_EQ(bj::serialize(answer.toJson()), R"({"questionId":3,"answerOptions":[]})");

    struct Case {
        std::optional<QString> text;
        QuizzesFilter filter;
    };
    // Matching is case-sensitive, so "Tests" falls back to all, just as a missing text does.
    const Case cases[] = {{QStringLiteral("done"), QuizzesFilter::completed},
                          {QStringLiteral("survey"), QuizzesFilter::questionnaires},
                          {QStringLiteral("tests"), QuizzesFilter::tests},
                          {QStringLiteral("new"), QuizzesFilter::active},
                          {QStringLiteral("Tests"), QuizzesFilter::all},
                          {std::nullopt, QuizzesFilter::all}};
    for (const Case& c : cases)
        EXPECT_EQ(quizzesFilterFromString(c.text), c.filter) << c.text.value_or(QStringLiteral("-")).toStdString();
}

} // namespace
} // namespace zanth::quiz
