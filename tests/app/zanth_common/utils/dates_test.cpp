#include "common/qt_printers.h"
#include "frozen_time.h"
#include "zanth_common/utils/dates.h"
#include "zanth_common/utils/json.h"

#include <boost/json.hpp>

#include <gtest/gtest.h>

using namespace zanth::dates;
using std::chrono::milliseconds;
using std::chrono::seconds;

class DatesTest : public testing_support::FrozenTimeTest {};

TEST_F(DatesTest, ReadsIsoTextsInEveryZoneForm) {
    struct Case {
        const char* text;
        QDateTime expectedLocal;
    };
    const Case cases[] = {
        {"2024-03-05T10:00:00Z", local(2024, 3, 5, 13, 0)},
        {"2024-03-05T10:00:00.250Z", local(2024, 3, 5, 13, 0, 0, 250)},
        {"2024-03-05T10:00:00+01:00", local(2024, 3, 5, 12, 0)},
        {"2024-03-05T10:00:00", local(2024, 3, 5, 10, 0)},
        {"2024-03-05", local(2024, 3, 5)},
    };
    for (const Case& c : cases) {
        const auto parsed = str2DateTimeLocalNullable(QString::fromLatin1(c.text));
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(*parsed, c.expectedLocal) << c.text;
        EXPECT_EQ(parsed->timeSpec(), Qt::LocalTime) << c.text;
        EXPECT_EQ(parsed->time(), c.expectedLocal.time()) << c.text;
        const auto utc = str2DateTimeUtcNullable(QString::fromLatin1(c.text));
        ASSERT_TRUE(utc);
        EXPECT_EQ(utc->timeSpec(), Qt::UTC);
        EXPECT_EQ(*utc, c.expectedLocal) << c.text;
    }
}

TEST_F(DatesTest, UnreadableTextsAreNullOrNowRoundedUp) {
    freezeAt(local(2024, 5, 15, 10, 57, 40));
    for (const QString& text : {QString(), QStringLiteral("abc"), QStringLiteral("2024-13-45T99:00:00Z")}) {
        EXPECT_FALSE(str2DateTimeLocalNullable(text)) << text;
        EXPECT_FALSE(str2DateTimeUtcNullable(text)) << text;
        EXPECT_EQ(str2DateTimeLocal(text), local(2024, 5, 15, 11, 0)) << text;
    }
}

TEST_F(DatesTest, WritesUtcIsoWithMilliseconds) {
    EXPECT_EQ(dateTime2UtcIso8601(local(2024, 3, 5, 13, 0, 1, 7)), "2024-03-05T10:00:01.007Z");
    EXPECT_FALSE(dateTime2UtcIso8601(std::optional<QDateTime>()));
    const auto list = listDateTime2UtcIso8601(QList<QDateTime>{local(2024, 1, 1, 3, 0)});
    ASSERT_TRUE(list);
    EXPECT_EQ(*list, QStringList{"2024-01-01T00:00:00.000Z"});
    EXPECT_FALSE(listDateTime2UtcIso8601(std::nullopt));
}

TEST_F(DatesTest, DateOnlyKeepsTheValuesOwnDay) {
    EXPECT_EQ(dtToIso8601DateOnly(local(2024, 3, 5, 23, 30)), "2024-03-05");
    EXPECT_FALSE(dtToIso8601DateOnly(std::nullopt));
}

TEST_F(DatesTest, ListOfTextsUsesTextFormsAndFallback) {
    freezeAt(local(2024, 5, 15, 10, 55));
    const boost::json::value list = boost::json::parse(R"(["2024-03-05T10:00:00Z", null, 5])");
    const QList<QDateTime> values = listStr2DateTimeLocal(&list);
    ASSERT_EQ(values.size(), 3);
    EXPECT_EQ(values[0], local(2024, 3, 5, 13, 0));
    EXPECT_EQ(values[1], local(2024, 5, 15, 10, 55));
    EXPECT_EQ(values[2], local(2024, 5, 15, 10, 55));
    EXPECT_TRUE(listStr2DateTimeLocal(nullptr).isEmpty());
}

TEST_F(DatesTest, TimeStampsAndSecondTexts) {
    EXPECT_EQ(timeStamp2DateTimeNullable(QStringLiteral("1709632800000")), local(2024, 3, 5, 13, 0));
    EXPECT_FALSE(timeStamp2DateTimeNullable(QStringLiteral("12.5")));
    EXPECT_FALSE(timeStamp2DateTimeNullable(QString()));
    EXPECT_THROW(timeStamp2DateTimeNullable(QStringLiteral("8640000000000001")), std::out_of_range);

    const boost::json::value ninety = boost::json::parse(R"("90")");
    const boost::json::value number = boost::json::parse("90");
    const boost::json::value fraction = boost::json::parse("1.5");
    EXPECT_EQ(secondsStr2Duration(&ninety), seconds(90));
    EXPECT_EQ(secondsStr2Duration(&number), seconds(90));
    EXPECT_EQ(secondsStr2Duration(&fraction), Duration::zero());
    EXPECT_EQ(secondsStr2Duration(nullptr), Duration::zero());
    EXPECT_EQ(secondsStr2Duration(QStringLiteral("abc")), Duration::zero());
    EXPECT_EQ(duration2SecondsStr(milliseconds(1900)), "1");
    EXPECT_EQ(duration2SecondsStr(milliseconds(-1900)), "-1");
}
