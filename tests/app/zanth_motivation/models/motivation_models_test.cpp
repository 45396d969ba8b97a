/*
 * Checks how campaign, task, product, order and wallet models are read from JSON, what they fall
 * back to when a key is missing, and which Russian texts and dates they derive from it. A test
 * usually parses a small literal with object(), passes it to a model's fromJson and compares
 * fields, derived values or the serialized text. Tests that replace the current moment or the time
 * zone run on a fixture that holds both overrides and undoes them afterwards. Within such a test
 * the zone has to be set before any local time is built, because local times are computed from the
 * zone in force at that point.
 */
#include "zanth_common/utils/clock.h"
#include "zanth_motivation/models/campaign_models.h"
#include "zanth_motivation/models/market_models.h"
#include "zanth_motivation/models/wallet_models.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <gtest/gtest.h>

#include <QTimeZone>

#include <cstdlib>

namespace zanth::motivation {
namespace {

// Returns by value, so the object outlives the temporary that parse creates. Malformed text throws
// Boost's own exception rather than json::ReadError, so a typo in a literal cannot pass for a
// rejected model.
boost::json::object object(const char* text) {
    return boost::json::parse(text).as_object();
}

// The clock override and the TZ variable belong to the whole process, so whatever a test changes
// here would reach the tests that run after it.
class ClockPinned : public ::testing::Test {
protected:
    // GoogleTest runs this even when a fatal ASSERT ends the test body early, so the restoring
    // belongs here and not at the end of each test.
    void TearDown() override {
        clock::setNow({});
        if (m_zoneSet) {
            if (m_oldZone)
                qputenv("TZ", *m_oldZone);
            else
                qunsetenv("TZ");
            // The C library keeps the zone it last read, so a changed TZ takes effect reliably
            // only after tzset.
            tzset();
        }
    }
    void setZone(const char* zone) {
        // Only the first call saves the old value. A test that loops over zones would otherwise
        // save "UTC" on its second call and restore that instead of the original.
        if (!m_zoneSet) {
            m_zoneSet = true;
            if (qEnvironmentVariableIsSet("TZ"))
                m_oldZone = qgetenv("TZ");
        }
        qputenv("TZ", zone);
        tzset();
    }
    void setNow(const QDateTime& now) {
        // The lambda holds its own copy because it is called after this method has returned and
        // the argument may be gone.
        clock::setNow([now] { return now; });
    }

private:
    bool m_zoneSet = false;
    // Empty means TZ was not set at all, which differs from being set to an empty string, so the
    // two are restored by different calls.
    std::optional<QByteArray> m_oldZone;
};

TEST(MotivationCampaign, OnlyAnIdReadsAsAnOpenEndedDraftWithDefaults) {
    const MotivationCampaign c = MotivationCampaign::fromJson(object(R"({"id": 4})"));
    // The missing type falls back to longTerm, and that type is what makes the deadline texts
    // below read as unlimited.
    EXPECT_EQ(c.type, MotivationCampaignType::longTerm);
    EXPECT_EQ(c.title, QString());
    EXPECT_EQ(c.status, MotivationCampaignStatus::created);
    EXPECT_EQ(c.publishStatus, PublishStatus::draft);
    EXPECT_TRUE(c.files.isEmpty());
    EXPECT_FALSE(c.isLiked || c.isViewed || c.isFavorite);
    EXPECT_EQ(c.viewsCount + c.likesCount + c.shareCount, 0);
    EXPECT_EQ(c.deadlineText(), QStringLiteral("Кампания активна бессрочно"));
    EXPECT_EQ(c.shortDeadlineDateOrExpired(), QStringLiteral("Не ограничен"));
    // The comparison is on exact text, so it also fixes the key order and shows that an absent
    // deadline is left out instead of being written as null.
    EXPECT_EQ(boost::json::serialize(c.toJson()),
              R"({"id":4,"type":"LONG_TERM","sName":"","filesInfo":[],"publishStatus":"draft","status":"CREATED",)"
              R"("isViewed":false,"isFavorite":false,"isLiked":false,"viewsCount":0,"likesCount":0,"shareCount":0})");
}

TEST(MotivationCampaign, ReadingFailsOnWhatItCannotStandFor) {
    // In order: no id, an id of the wrong type, a fractional id, an unknown type, an unknown
    // publish status, a file entry that is not an object, and a count of 2^64, one more than an
    // unsigned 64-bit integer can hold.
    for (const char* text : {R"({"sName": "x"})", R"({"id": "4"})", R"({"id": 4.5})", R"({"id": 4, "type": "YEARLY"})",
                             R"({"id": 4, "publishStatus": "gone"})", R"({"id": 4, "filesInfo": [1]})",
                             R"({"id": 4, "viewsCount": 18446744073709551616})"})
        EXPECT_THROW(MotivationCampaign::fromJson(object(text)), json::ReadError) << text;
    // An unknown status and a date that does not parse are no failure.
    const MotivationCampaign c =
        MotivationCampaign::fromJson(object(R"({"id": 4, "status": "ARCHIVED", "dDateCompletion": "soon"})"));
    EXPECT_EQ(c.status, MotivationCampaignStatus::created);
    EXPECT_FALSE(c.deadlineDate);
}

TEST_F(ClockPinned, ACampaignExpiresAtTheFirstMinuteAfterItsDayInAnyZone) {
    for (const char* zone : {"UTC", "Europe/Moscow", "America/New_York", "Asia/Tokyo"}) {
        setZone(zone);
        // Both moments fall on 5 March in UTC: the second is 22:00Z. In Tokyo the first is already
        // 06:30 on 6 March, yet the expected deadline stays 23:59 local time on 5 March, so the
        // day must not shift with the zone.
        for (const char* deadline : {"2024-03-05T21:30:00Z", "2024-03-06T01:00:00+03:00"}) {
            MotivationCampaign c = MotivationCampaign::fromJson(object(
                (std::string(R"({"id": 1, "type": "SHORT_TERM", "dDateCompletion": ")") + deadline + "\"}").c_str()));
            ASSERT_TRUE(c.localDeadlineDate()) << zone;
            EXPECT_EQ(*c.localDeadlineDate(), QDateTime(QDate(2024, 3, 5), QTime(23, 59), Qt::LocalTime)) << zone;
            // Half a minute past 23:59 still counts as active, because the whole last minute
            // belongs to the campaign. Expiry starts at 00:00 on the next day.
            setNow(QDateTime(QDate(2024, 3, 5), QTime(23, 59, 30), Qt::LocalTime));
            EXPECT_FALSE(c.isExpired()) << zone << deadline;
            // ICU keeps the year and its "г." together with a narrow no-break space.
            EXPECT_EQ(c.deadlineDateOrExpired(), QStringLiteral("Кампания активна до 5 марта 2024\u202Fг. 23:59"));
            setNow(QDateTime(QDate(2024, 3, 6), QTime(0, 0), Qt::LocalTime));
            EXPECT_TRUE(c.isExpired()) << zone << deadline;
            EXPECT_EQ(c.deadlineDateOrExpired(), QStringLiteral("Срок действия кампании истёк"));
            EXPECT_EQ(c.shortDeadlineDateOrExpired(), QStringLiteral("Истёк"));
            // The texts are worked out from the current type at each call, so changing it on the
            // same object is enough. A longTerm campaign ignores its past date altogether.
            c.type = MotivationCampaignType::competition;
            EXPECT_EQ(c.deadlineDateOrExpired(), QStringLiteral("Срок действия соревнования истёк"));
            c.type = MotivationCampaignType::longTerm;
            EXPECT_EQ(c.deadlineDateOrExpired(), QStringLiteral("Кампания активна бессрочно"));
            EXPECT_EQ(c.shortDeadlineDateOrExpired(), QStringLiteral("Не ограничен"));
        }
    }
}

TEST_F(ClockPinned, ADateReadsAsTheSameLocalMomentWhateverItsShape) {
    setZone("Asia/Yekaterinburg");
    // Has to come after setZone, since it reads the zone that the expected values are built in.
    const QTimeZone zone = QTimeZone::systemTimeZone();
    // The zone is five hours ahead of UTC, so 21:30Z becomes 02:30 on the next day, and
    // 21:30+03:00, which is 18:30Z, becomes 23:30 on the same day. A bare date means local
    // midnight, not UTC midnight, which would show as 05:00. A day that does not exist, such as 30
    // February, gives no date.
    const struct {
        const char* text;
        std::optional<QDateTime> expected;
    } cases[] = {
        {"2024-03-05T21:30:00Z", QDateTime(QDate(2024, 3, 6), QTime(2, 30), zone)},
        {"2024-03-05T21:30:00.250Z", QDateTime(QDate(2024, 3, 6), QTime(2, 30, 0, 250), zone)},
        {"2024-03-05T21:30:00+03:00", QDateTime(QDate(2024, 3, 5), QTime(23, 30), zone)},
        {"2024-03-05", QDateTime(QDate(2024, 3, 5), QTime(0, 0), zone)},
        {"2024-02-30T10:00:00Z", std::nullopt},
        {"not a date", std::nullopt},
    };
    for (const auto& c : cases) {
        boost::json::object o{{"date", c.text}};
        const std::optional<QDateTime> read = detail::localDate(o, "date");
        // Fatal on a mismatch, because the checks below dereference the expected value.
        ASSERT_EQ(read.has_value(), c.expected.has_value()) << c.text;
        if (read) {
            // The instant alone is not enough: a date left in UTC would pass this check and still
            // show the wrong day and hour, so the date and time are compared too.
            EXPECT_EQ(read->toMSecsSinceEpoch(), c.expected->toMSecsSinceEpoch()) << c.text;
            EXPECT_EQ(read->date(), c.expected->date()) << c.text;
            EXPECT_EQ(read->time(), c.expected->time()) << c.text;
        }
    }
    // An explicit null and a missing key both read as no date, without an error.
    EXPECT_FALSE(detail::localDate(boost::json::object{{"date", nullptr}}, "date"));
    EXPECT_FALSE(detail::localDate(boost::json::object{}, "date"));
}

TEST(MotivationCampaign, ARoomLinkGivesItsRoomId) {
    // The room id is the last path segment, trimmed, with "--" turned into ":", so "!abc--srv"
    // gives "!abc:srv". A blank link gives an empty string, while no link at all gives no value.
    const struct {
        const char* link;
        std::optional<QString> room;
    } cases[] = {
        {"https://host/x/!abc--srv", QStringLiteral("!abc:srv")},
        {"  http://chat.example.org/#/room/!abc--srv  ", QStringLiteral("!abc:srv")},
        {"!abc--srv", QStringLiteral("!abc:srv")},
        {"   ", QString()},
        {nullptr, std::nullopt},
    };
    for (const auto& c : cases) {
        MotivationCampaign campaign;
        if (c.link)
            campaign.link = QString::fromUtf8(c.link);
        EXPECT_EQ(campaign.linkAsRoomId(), c.room) << (c.link ? c.link : "none");
    }
}

TEST_F(ClockPinned, AQuizTaskTakesItsQuizForTitleRewardAndDeadline) {
    setZone("Europe/Moscow");
    setNow(QDateTime(QDate(2024, 3, 1), QTime(12, 0), Qt::LocalTime));
    // The task's own name, price of 10 and end date of 20 March are all present but give way to
    // the quiz's name, 70 points and 9 March 22:30Z.
    const MotivationTask quiz = MotivationTask::fromJson(object(
        R"({"id": 3, "taskType": "QUIZ_TASK", "sName": "Task", "lPrice": 10, "dEndDate": "2024-03-20T10:00:00Z",
            "quiz": {"name": "Знаете ли вы продукты", "type": "TEST", "status": "DRAFT", "rewardPoints": 70,
                     "endDate": "2024-03-09T22:30:00Z"}})"));
    EXPECT_EQ(quiz.pageTitle(), QStringLiteral("Тестирование"));
    EXPECT_EQ(quiz.listTileTitle(), QStringLiteral("Знаете ли вы продукты"));
    EXPECT_EQ(quiz.listTileReward(), 70);
    EXPECT_TRUE(quiz.isQuizDraft());
    // The quiz's end is held in local time: 01:30 of 10 March in Moscow.
    EXPECT_EQ(quiz.localDeadlineDate(), QDateTime(QDate(2024, 3, 10), QTime(23, 59), Qt::LocalTime));
    // Without a quiz object the same task type falls back to its own name and price.
    const MotivationTask plain = MotivationTask::fromJson(object(R"({"id": 3, "taskType": "QUIZ_TASK", "sName": "Task",
                                                                     "lPrice": 10})"));
    EXPECT_EQ(plain.pageTitle(), QStringLiteral("Task"));
    EXPECT_EQ(plain.listTileReward(), 10);
    EXPECT_FALSE(plain.isQuizDraft());
}

TEST(MotivationTask, PrizesAreThePlacedInfosInPlaceOrder) {
    // The entries arrive as place 3, then place 1, and the tags with no place number are dropped.
    // The number in a title comes from the tag and not from the position, so the second prize is
    // still for place 3.
    const MotivationTask t = MotivationTask::fromJson(object(
        R"({"id": 1, "infos": [{"id": 1, "fileTag": "task.place3"}, {"id": 2, "fileTag": "task.place1"},
                               {"id": 3, "fileTag": "task.placeX"}, {"id": 4, "fileTag": "other"}]})"));
    const QList<MotivationTaskInfo> prizes = t.prizes();
    ASSERT_EQ(prizes.size(), 2);
    EXPECT_EQ(prizes[0].title(), QStringLiteral("Приз за 1 место"));
    EXPECT_EQ(prizes[1].title(), QStringLiteral("Приз за 3 место"));
}

TEST(MotivationTaskExecution, AStatusIsRequiredAndTheWriterKeepsItsOrder) {
    // Unlike a campaign, which falls back to a default, an execution rejects both a missing and an
    // unknown status.
    EXPECT_THROW(MotivationTaskExecution::fromJson(object(R"({"id": 1})")), json::ReadError);
    EXPECT_THROW(MotivationTaskExecution::fromJson(object(R"({"id": 1, "status": "LOST"})")), json::ReadError);
    const MotivationTaskExecution e = MotivationTaskExecution::fromJson(object(R"({"id": 1, "status": "POINTS_AWARDED"})"));
    EXPECT_EQ(e.comment, QString());
    EXPECT_EQ(boost::json::serialize(e.toJson()),
              R"({"id":1,"status":"POINTS_AWARDED","sReport":"","sLink":"","numberCreditedBagels":0,"filesInfo":[]})");
    // The two awarded statuses share one label, so a reader cannot tell them apart by text.
    EXPECT_EQ(executionStatusLabel(MotivationTaskExecutionStatus::awardedCompetition),
              executionStatusLabel(MotivationTaskExecutionStatus::awarded));
    EXPECT_EQ(executionStatusBadge(MotivationTaskExecutionStatus::awarded), (MotivationBadge{0xE85B, 0xFF42AB44}));
    EXPECT_FALSE(executionStatusBadge(MotivationTaskExecutionStatus::draft));
}

TEST(MotivationProduct, AProductNotCalledAvailableIsNotAndNamesItsCampaigns) {
    const struct {
        const char* campaigns;
        QString text;
    } cases[] = {
        {"[]", QStringLiteral("Этот товар доступен только при участии в кампании")},
        {R"([{"id": 1, "sName": "A"}])", QStringLiteral("Этот товар доступен только при участии в кампании «A»")},
        {R"([{"id": 1, "sName": "A"}, {"id": 2, "sName": "B"}])",
         QStringLiteral("Этот товар доступен только при участии в кампаниях «A», «B»")},
    };
    for (const auto& c : cases) {
        // The literal has no availability key, so this also fixes the default: a product is
        // unavailable until the data says otherwise. The wording changes from singular to plural
        // with the second campaign.
        const MotivationProduct p = MotivationProduct::fromJson(
            object((std::string(R"({"id": 7, "selectedCampaigns": )") + c.campaigns + "}").c_str()));
        EXPECT_TRUE(p.isUnavailable);
        EXPECT_EQ(p.unavailableText(), c.text);
    }
    // A fractional price is an error and is not rounded or cut to 1.
    EXPECT_THROW(MotivationProduct::fromJson(object(R"({"id": 7, "price": 1.5})")), json::ReadError);
}

TEST(MotivationOrder, HistoryStatusesAndDatesMustRead) {
    const MotivationOrder o = MotivationOrder::fromJson(
        object(R"({"id": 1, "product": {"id": 2}, "orderHistories": [{"id": 5, "date": "2024-03-05T10:00:00Z"}]})"));
    // A history entry without a status reads as created, whereas an unknown status or an
    // unreadable date in it throws below. An order with no history has no current status.
    EXPECT_EQ(o.currentStatus(), MotivationOrderStatus::created);
    // Shown in local time like every date of the module: held as the local wall clock.
    EXPECT_EQ(o.orderHistories[0].date->toUTC(), QDateTime(QDate(2024, 3, 5), QTime(10, 0), Qt::UTC));
    // QDateTime equality compares instants only, so the wall clock is checked separately. The
    // expected time goes through toLocalTime because this test sets no zone and has to hold on any
    // machine.
    EXPECT_EQ(o.orderHistories[0].date->time(), QDateTime(QDate(2024, 3, 5), QTime(10, 0), Qt::UTC).toLocalTime().time());
    EXPECT_FALSE(MotivationOrder::fromJson(object(R"({"id": 1, "product": {"id": 2}})")).currentStatus());
    for (const char* bad : {R"({"id": 1, "product": {"id": 2}, "orderHistories": [{"id": 5, "status": "LOST"}]})",
                            R"({"id": 1, "product": {"id": 2}, "orderHistories": [{"id": 5, "date": "soon"}]})",
                            R"({"id": 1})"})
        EXPECT_THROW(MotivationOrder::fromJson(object(bad)), json::ReadError) << bad;
}

TEST(MotivationWallet, TypesStatisticsAndAmounts) {
    // A missing type and an unknown one both read as added.
    EXPECT_EQ(MotivationWalletTransaction::fromJson(object(R"({"id": 1})")).historyType,
              MotivationWalletTransactionType::added);
    EXPECT_EQ(MotivationWalletTransaction::fromJson(object(R"({"id": 1, "historyType": "GIFT"})")).historyType,
              MotivationWalletTransactionType::added);
    // Spending arrives negative and is shown positive, so -150 becomes 150, and the missing income
    // becomes 0.
    const MotivationWalletStatistic s = MotivationWalletStatistic::fromJson(object(R"({"spendingAmount": -150})"));
    const MotivationWalletStats stats = s.asMap();
    ASSERT_EQ(stats.size(), 2);
    EXPECT_EQ(stats[0], std::make_pair(MotivationWalletTransactionType::added, std::int64_t(0)));
    EXPECT_EQ(stats[1], std::make_pair(MotivationWalletTransactionType::writtenOff, std::int64_t(150)));
    // This is the lowest 64-bit value, whose positive counterpart does not fit the type, so
    // reading refuses it.
    EXPECT_THROW(MotivationWalletStatistic::fromJson(object(R"({"spendingAmount": -9223372036854775808})")),
                 json::ReadError);
    // With no title or award of its own, the transaction takes its name and amount from the
    // ordered product, and WRITE_OFF supplies the minus sign.
    const MotivationWalletTransaction order = MotivationWalletTransaction::fromJson(object(
        R"({"id": 2, "historyType": "WRITE_OFF", "order": {"id": 3, "product": {"id": 4, "name": "Кружка", "price": 150}}})"));
    EXPECT_EQ(order.title(), QStringLiteral("Кружка"));
    EXPECT_EQ(order.amountAsString(), QStringLiteral("-150"));
    const MotivationWalletTransaction titled =
        MotivationWalletTransaction::fromJson(object(R"({"id": 3, "title": "Бонус", "award": 20})"));
    EXPECT_EQ(titled.title(), QStringLiteral("Бонус"));
    EXPECT_EQ(titled.amountAsString(), QStringLiteral("+20"));
    EXPECT_FALSE(titled.isHeader());
}

TEST_F(ClockPinned, OperationsGetOneHeaderPerDayWhateverTheirFields) {
    setNow(QDateTime(QDate(2024, 3, 10), QTime(12, 0), Qt::LocalTime));
    // Builds an operation at a local hour in March 2024 and sends it through UTC text, as the wire
    // format has it. The extra text is placed before the closing brace, so it has to begin with a
    // comma.
    auto at = [](int id, int day, int hour, const char* extra = "") {
        const QDateTime date(QDate(2024, 3, day), QTime(hour, 0), Qt::LocalTime);
        return MotivationWalletTransaction::fromJson(object(
            (R"({"id": )" + std::to_string(id) + R"(, "date": ")" + date.toUTC().toString(Qt::ISODate).toStdString() +
             "\"" + extra + "}")
                .c_str()));
    };
    // Midnight and a title-only operation are operations like any other.
    const QList<MotivationWalletTransaction> grouped =
        groupByDay({at(1, 5, 10), at(2, 5, 9, R"(, "title": "Только название")"), at(3, 4, 18), at(4, 4, 0)});
    ASSERT_EQ(grouped.size(), 6);
    const bool headers[] = {true, false, false, true, false, false};
    // The zeros stand at header rows and are not compared.
    const std::int64_t ids[] = {0, 1, 2, 0, 3, 4};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(grouped[i].isHeader(), headers[i]) << i;
        if (!headers[i]) {
            EXPECT_EQ(grouped[i].id, ids[i]) << i;
        }
    }
    EXPECT_EQ(grouped[0].date, QDateTime(QDate(2024, 3, 5), QTime(0, 0), Qt::LocalTime));
    EXPECT_EQ(grouped[3].date, QDateTime(QDate(2024, 3, 4), QTime(0, 0), Qt::LocalTime));
}

} // namespace
} // namespace zanth::motivation
