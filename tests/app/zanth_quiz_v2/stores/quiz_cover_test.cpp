// The cover's deadline line and button over a handed-over attempt, at pinned moments around its end.
#include "common/manual_timers.h"
#include "zanth_common/utils/dates.h"
#include "zanth_quiz_v2/stores/quiz_cover_state_local.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

namespace zanth::quiz {
namespace {

// Parses the attempt from JSON, so the nested quiz goes through the same reading as the model
// tests.
QuizV2Item attempt(const std::string& json) { return QuizV2Item::fromJson(boost::json::parse(json).as_object()); }

// Deadline and button depend on three things together: the time relative to the end, the attempt's
// status and whether it is completed.
TEST(QuizCover, TheDeadlineAndTheButtonFollowTheEndAndTheStatus) {
    const QDateTime end(QDate(2026, 3, 2), QTime(12, 0), QTimeZone::utc());
    testing_support::ManualTimers timers(end.addSecs(-86400));
    // Derived from the same value that sets the clock below, so the end in the JSON and the
    // offsets in the table cannot drift apart.
    const std::string endText = dates::dateTime2UtcIso8601(end).toStdString();
    struct Case {
        const char* what;
        std::string json;
        qint64 secondsPastEnd;
        std::optional<QString> button;
        QString deadline;
    };
    const QString survey = QStringLiteral("Срок проведения опроса до ");
    // With the end at 12:00:00, a test is still open at 12:00:30 and expired at 12:01:01, so the
    // end minute is not cut short. The outdated attempt has no button although an hour remains:
    // its status decides, not the clock. The completed one offers its results instead of a start.
    const Case cases[] = {
        {"a survey ending tomorrow", R"({"id": 1, "quiz": {"type": "QUESTIONAIRE", "endDate": ")" + endText + R"("}})",
         -86400, QStringLiteral("Начать прохождение опроса"), survey},
        {"a test 30 s past its end", R"({"id": 2, "quiz": {"type": "TEST", "endDate": ")" + endText + R"("}})", 30,
         QStringLiteral("Начать прохождение тестирования"), QStringLiteral("Срок проведения тестирования до ")},
        {"a test 61 s past its end", R"({"id": 3, "quiz": {"type": "TEST", "endDate": ")" + endText + R"("}})", 61,
         std::nullopt, QStringLiteral("Срок проведения тестирования истек")},
        {"an outdated test", R"({"id": 4, "status": "OUTDATED", "quiz": {"type": "TEST", "endDate": ")" + endText + R"("}})",
         -3600, std::nullopt, QStringLiteral("Тестирование завершено")},
        {"a completed one", R"({"id": 5, "completed": true, "quiz": {"type": "TEST", "endDate": ")" + endText + R"("}})",
         -3600, QStringLiteral("Посмотреть результаты"), QStringLiteral("Срок проведения тестирования до ")},
        {"a survey without an end", R"({"id": 6, "quiz": {"type": "QUESTIONAIRE"}})", 0,
         QStringLiteral("Начать прохождение опроса"), survey},
    };
    for (const Case& c : cases) {
        // The clock is moved before the cover is built, so the whole state sees the same moment.
        timers.setNow(end.addSecs(c.secondsPastEnd));
        QuizCoverStateLocal cover({}, 0, false);
        // The attempt is handed over directly, which is why the cover can be built with id 0.
        cover.initialize(attempt(c.json));
        EXPECT_EQ(cover.buttonText(), c.button) << c.what;
        // Only the beginning is compared, leaving out the date that follows, whose text is not
        // checked here.
        EXPECT_TRUE(cover.deadlineText().startsWith(c.deadline)) << c.what << ": " << cover.deadlineText().toStdString();
    }
    QuizCoverStateLocal completed({}, 0, false);
    // This attempt does have an end, so it is completion that hides the line, not a missing date.
    completed.initialize(attempt(R"({"completed": true, "quiz": {"endDate": ")" + endText + R"("}})"));
    EXPECT_FALSE(completed.showsDeadline()) << "a completed attempt shows its status instead";
    QuizCoverStateLocal open({}, 0, false);
    open.initialize(attempt(R"({"quiz": {}})"));
    EXPECT_FALSE(open.showsDeadline()) << "no end, no deadline line";
}

} // namespace
} // namespace zanth::quiz
