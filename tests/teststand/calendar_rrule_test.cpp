// The stand's recurrence expansion against python-dateutil (scripts/rrule-oracle.py), and the
// rules it refuses or cuts short.
#include "calendar/rrule_expander.h"
#include "clone_paths.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

using namespace teststand::calendar;

namespace {

QDateTime utc(const QString& text) {
    return QDateTime::fromString(text, Qt::ISODate).toUTC();
}

QString utcText(const QDateTime& value) {
    return value.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss'Z'"));
}

} // namespace

TEST(CalendarRRule, TheStandExpandsAsDateutilDoes) {
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        GTEST_SKIP() << "no python3";
    QProcess oracle;
    oracle.start(QStringLiteral("python3"), {testsupport::sourceDir() + QStringLiteral("/scripts/rrule-oracle.py")});
    ASSERT_TRUE(oracle.waitForFinished(60000));
    if (oracle.exitCode() == 77)
        GTEST_SKIP() << "python3-dateutil is not installed";
    ASSERT_EQ(oracle.exitCode(), 0) << oracle.readAllStandardError().toStdString();
    const QJsonArray cases = QJsonDocument::fromJson(oracle.readAllStandardOutput()).object().value("cases").toArray();
    // The BYSETPOS and date-UNTIL cases among them.
    ASSERT_GE(cases.size(), 35);
    for (const QJsonValue& value : cases) {
        const QJsonObject c = value.toObject();
        const std::string name = c.value("name").toString().toStdString();
        std::string error;
        const auto rule = parseRRule(c.value("rule").toString().toStdString(), error);
        ASSERT_TRUE(rule) << name << ": " << error;
        const QTimeZone zone(c.value("zone").toString().toUtf8());
        const QDateTime start(QDate::fromString(c.value("start").toString().left(10), Qt::ISODate),
                              QTime::fromString(c.value("start").toString().mid(11), QStringLiteral("HH:mm")), zone);
        std::vector<QDateTime> exceptions;
        for (const QJsonValue& e : c.value("except").toArray())
            exceptions.push_back(utc(e.toString()));
        const Expansion expansion = expand(*rule, start, zone, exceptions, utc(c.value("from").toString()),
                                           utc(c.value("to").toString()));
        QStringList got;
        for (const QDateTime& s : expansion.starts)
            got << utcText(s);
        QStringList expected;
        for (const QJsonValue& s : c.value("starts").toArray())
            expected << s.toString();
        EXPECT_EQ(got, expected) << name;
        EXPECT_FALSE(expansion.truncated) << name;
    }
}

TEST(CalendarRRule, RefusedAndBoundedRules) {
    std::string error;
    for (const char* text : {"FREQ=HOURLY", "FREQ=MONTHLY;BYDAY=MO;BYSETPOS=0", "FREQ=MONTHLY;BYSETPOS=-1x", "FREQ=MONTHLY;BYMONTHDAY=0", "FREQ=YEARLY;BYMONTH=x",
                             "COUNT=3", "FREQ=WEEKLY;BYDAY=XX", "FREQ=DAILY;INTERVAL=0", "FREQ=DAILY;COUNT"}) {
        EXPECT_FALSE(parseRRule(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    const QTimeZone moscow("Europe/Moscow");
    const QDateTime start(QDate(2024, 1, 1), QTime(9, 0), moscow);
    // A billion occurrences cost what the window costs.
    const auto daily = parseRRule("FREQ=DAILY;COUNT=999999999", error);
    ASSERT_TRUE(daily);
    const Expansion window = expand(*daily, start, moscow, {}, utc("2026-01-01T00:00:00Z"), utc("2026-01-08T00:00:00Z"));
    EXPECT_EQ(window.starts.size(), 7u);
    const Expansion capped = expand(*daily, start, moscow, {}, start, utc("2027-01-01T00:00:00Z"), 100);
    EXPECT_EQ(capped.starts.size(), 100u);
    EXPECT_TRUE(capped.truncated);
    // A day no year has ends with the window, not never.
    const auto never = parseRRule("FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30", error);
    ASSERT_TRUE(never);
    EXPECT_TRUE(expand(*never, start, moscow, {}, start, utc("2100-01-01T00:00:00Z")).starts.empty());
}
