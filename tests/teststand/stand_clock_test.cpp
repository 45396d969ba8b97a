/*
 * Checks the stand's clock both through its HTTP control route and directly on StandClock. The
 * fixture runs a stand inside the test process with a dated seed that counts its runs and writes a
 * deadline into the stand's state. A test can therefore set the day by PUT and read back from that
 * state which day and zone the seed saw. The last test needs no server: it pins a clock and
 * resolves offset texts against it.
 */
#include "http_test_client.h"
#include "json_compare.h"
#include "stand.h"

#include <boost/json/object.hpp>

#include <gtest/gtest.h>

#include <QNetworkProxy>
#include <QTemporaryDir>

using teststand::Reply;
using teststand::Request;
using teststand::Stand;
using teststand::StandClock;
using teststandtest::fetch;
using testsupport::jsonEquals;

namespace {

class StandClockRoutes : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fixturesDir.isValid());
        network.setProxy(QNetworkProxy::NoProxy);
        // A dated seed: what it wrote last shows which day it saw.
        stand.addDatedSeed([this](Stand& seeded) {
            // Counting the runs lets a test tell a reseed from a deadline that merely stayed the
            // same.
            ++datedRuns;
            seeded.state()["deadline"] =
                seeded.clock().at(1, QTime(23, 59)).toUTC().toString(Qt::ISODate).toStdString();
        });
        ASSERT_TRUE(stand.listen(0)) << stand.errorString().toStdString();
    }

    QUrl url(const QString& path) const { return QUrl(QString::fromStdString(stand.baseUrl()) + path); }

    // Both at() and as_string() throw when the seed has not written the entry.
    std::string deadline() { return std::string(stand.state().at("deadline").as_string()); }

    QTemporaryDir fixturesDir;
    Stand stand{fixturesDir.path()};
    QNetworkAccessManager network;
    int datedRuns = 0;
};

} // namespace

TEST_F(StandClockRoutes, SettingTheDayReseedsDatedDataAndResetPutsTheMachinesBack) {
    const auto put = fetch(network, "PUT", url("/_stand/clock"),
                           R"({"today": "2026-03-02", "zone": "Europe/Moscow"})",
                           {{"Content-Type", "application/json"}});
    ASSERT_EQ(put.status, 200) << put.body.constData();
    EXPECT_TRUE(jsonEquals(R"({"today": "2026-03-02", "zone": "Europe/Moscow"})", put.body));
    // One run came before the PUT and the second is the reseed that the PUT caused.
    EXPECT_EQ(datedRuns, 2);
    // The seed asks for 23:59 one day after 2026-03-02; Moscow is three hours ahead of UTC, so
    // that is 20:59Z on 3 March.
    EXPECT_EQ(deadline(), "2026-03-03T20:59:00Z");

    // One member alone keeps the other.
    fetch(network, "PUT", url("/_stand/clock"), R"({"zone": "Europe/Berlin"})");
    EXPECT_TRUE(jsonEquals(R"({"today": "2026-03-02", "zone": "Europe/Berlin"})",
                           fetch(network, "GET", url("/_stand/clock")).body));
    // The day is unchanged but Berlin is one hour ahead of UTC in early March, so the same 23:59
    // is now 22:59Z.
    EXPECT_EQ(deadline(), "2026-03-03T22:59:00Z");
    // Control routes are not recorded.
    EXPECT_EQ(stand.log().toJson("").size(), 0u);

    stand.reset();
    // A clock that was never set serves as the reference for the machine's day and zone.
    const StandClock machine;
    EXPECT_EQ(stand.clock().today(), machine.today());
    EXPECT_EQ(stand.clock().zone(), machine.zone());
    EXPECT_EQ(deadline(), machine.at(1, QTime(23, 59)).toUTC().toString(Qt::ISODate).toStdString());
}

TEST_F(StandClockRoutes, ABadBodyIsRefusedAndChangesNothing) {
    fetch(network, "PUT", url("/_stand/clock"), R"({"today": "2026-03-02", "zone": "Europe/Moscow"})");
    // Taken after the valid PUT, so any further run must come from a refused body.
    const int runs = datedRuns;
    for (const char* body : {R"({"today": "2026-3-2"})", R"({"today": "2026-02-30"})", R"({"zone": "Mars/Base"})",
                             R"({"today": 20260302})", R"({"day": "2026-03-02"})", "[]", "not json"}) {
        const auto refused = fetch(network, "PUT", url("/_stand/clock"), body);
        EXPECT_EQ(refused.status, 400) << body;
    }
    EXPECT_EQ(datedRuns, runs);
    EXPECT_TRUE(jsonEquals(R"({"today": "2026-03-02", "zone": "Europe/Moscow"})",
                           fetch(network, "GET", url("/_stand/clock")).body));
    EXPECT_EQ(fetch(network, "DELETE", url("/_stand/clock")).status, 405);

    // null puts the machine's value back.
    fetch(network, "PUT", url("/_stand/clock"), R"({"today": null, "zone": null})");
    // Nulling the zone undoes the Europe/Berlin or Europe/Moscow pin without a reset of the stand.
    EXPECT_EQ(stand.clock().zone(), QTimeZone::systemTimeZone());
}

TEST(StandClock, ResolvesAFixturesOffsetTextsAtTheSetDay) {
    StandClock clock;
    // A false result means the values were accepted; a refused set would make the cases below
    // meaningless.
    ASSERT_FALSE(clock.set(boost::json::object{{"today", "2026-03-29"}, {"zone", "Europe/Berlin"}}));
    const QTimeZone berlin("Europe/Berlin");
    const struct {
        const char* text;
        QDateTime expected;
    } cases[] = {
        {"today", QDateTime(QDate(2026, 3, 29), QTime(0, 0), berlin)},
        {"today+1 09:30", QDateTime(QDate(2026, 3, 30), QTime(9, 30), berlin)},
        {"today-7 23:59:30", QDateTime(QDate(2026, 3, 22), QTime(23, 59, 30), berlin)},
        {"today+0 12:00", QDateTime(QDate(2026, 3, 29), QTime(12, 0), berlin)},
    };
    for (const auto& item : cases) {
        // An unparsable text gives an empty optional, which must be checked before it is
        // dereferenced.
        const std::optional<QDateTime> resolved = clock.resolve(item.text);
        ASSERT_TRUE(resolved) << item.text;
        EXPECT_EQ(*resolved, item.expected) << item.text;
    }
    for (const char* bad : {"tomorrow", "today+", "today*2", "today+1 25:00", "today+x", "2026-03-01"})
        EXPECT_FALSE(clock.resolve(bad)) << bad;
    // The day of the change of daylight saving: the day's local times keep their clock reading.
    EXPECT_EQ(clock.at(0, QTime(12, 0)).toUTC().time(), QTime(10, 0));
    // The day before the change is still one hour ahead of UTC, so noon is 11:00Z; on the day
    // itself noon is 10:00Z.
    EXPECT_EQ(clock.at(-1, QTime(12, 0)).toUTC().time(), QTime(11, 0));
    EXPECT_EQ(clock.now().date(), QDate(2026, 3, 29));
}
