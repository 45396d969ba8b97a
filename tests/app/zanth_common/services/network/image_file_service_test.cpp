// Picture downloads: validity from "cache-control", the MIME map, ten at a time, the 20 MB cap and
// where redirects may go.

#include "common/qt_printers.h"
#include "common/run_sync.h"
#include "support/teststand_process.h"
#include "zanth_common/services/network/image_file_service.h"

#include <QCoroTask>
#include <gtest/gtest.h>

#include <vector>

using namespace zanth;
using testing_support::runSync;
using testsupport::StandScript;
using testsupport::TestStand;

TEST(ImageValidity, CacheControlDirectivesInOrder) {
    // A fixed start makes the distance in seconds exact, with no tolerance for the running clock.
    const QDateTime at = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    struct Case {
        const char* header;
        qint64 seconds;
    };
    // Directives apply from left to right and the last one wins: "max-age=60, no-cache" ends at 0
    // and the reverse at 60. A max-age that is no number or is negative counts as absent and
    // leaves the seven days, 604800 seconds.
    for (const Case& c : {
             Case{"max-age=60, no-cache", 0},
             Case{"no-cache, max-age=60", 60},
             Case{"max-age=0", 0}, // no reuse, not the 7 days of an absent header
             Case{"", 7 * 24 * 3600},
             Case{"public, MAX-AGE=120", 120},
             Case{"max-age=abc", 7 * 24 * 3600},
             Case{"max-age=-5", 7 * 24 * 3600},
         }) {
        EXPECT_EQ(at.secsTo(imageValidTill(at, QString::fromLatin1(c.header))), c.seconds) << c.header;
    }
}

TEST(ImageFileExtension, MappedTypesTheirSubtypeOrNothing) {
    struct Case {
        const char* type;
        const char* extension;
    };
    // Letter case and anything after ";" are ignored. A type outside the map falls back to its
    // subtype, so "application/x-example" gives ".x-example", and an empty type gives an empty
    // extension without a lone dot.
    for (const Case& c : {
             Case{"image/jpeg", ".jpg"},
             Case{"image/jpeg; charset=binary", ".jpg"},
             Case{"IMAGE/PNG", ".png"},
             Case{"application/vnd.openxmlformats-officedocument.wordprocessingml.document", ".docx"},
             Case{"audio/x-aac", ".aac"},
             Case{"audio/midi audio/x-midi", ".midi"},
             Case{"image/vnd.microsoft.icon", ".ico"},
             Case{"application/x-example", ".x-example"},
             Case{"", ""},
         }) {
        EXPECT_EQ(fileExtensionForContentType(QString::fromLatin1(c.type)), c.extension) << c.type;
    }
}

class ImageFileServiceTest : public ::testing::Test {
protected:
    // The query is appended as given, so callers escape their values: in "max-age%3D90" the
    // escaped "=" stays part of the cacheControl value.
    QString picture(const QString& query = {}) const {
        return stand.url("/pictures/40x30.png" + (query.isEmpty() ? QString() : "?" + query)).toString();
    }

    TestStand stand;
    ImageFileService files;
};

TEST_F(ImageFileServiceTest, AReplyCarriesItsHeadersValidityAndExtension) {
    const ImageFileResponse reply = runSync(
        files.get(picture("cacheControl=max-age%3D90&etag=abc"), {{"App-Id", "portal"}, {"X-Probe", "1"}}));
    ASSERT_TRUE(reply.isOk()) << reply.error;
    EXPECT_TRUE(reply.content.startsWith("\x89PNG"));
    EXPECT_EQ(reply.contentLength, reply.content.size());
    EXPECT_EQ(reply.eTag, "abc");
    EXPECT_EQ(reply.fileExtension, ".png");
    // The validity was counted from the download and the clock has moved on since, hence the two
    // seconds of tolerance.
    EXPECT_NEAR(QDateTime::currentDateTimeUtc().secsTo(reply.validTill), 90, 2);
    const auto recorded = stand.requests("/pictures/");
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].header(u"App-Id"), "portal");
    // A null value, unlike an empty one, means the header was not sent at all.
    EXPECT_TRUE(recorded[0].header(u"authorization").isNull());

    StandScript missing;
    missing.path = "/pictures/gone.png";
    missing.status = 404;
    missing.body = "no";
    stand.script(missing);
    // An error status comes back as an ordinary response with its code; get() does not throw for
    // it, so callers have to check isOk().
    const ImageFileResponse notFound = runSync(files.get(stand.url("/pictures/gone.png").toString(), {}));
    EXPECT_EQ(notFound.statusCode, 404);
    EXPECT_FALSE(notFound.isOk());
}

TEST_F(ImageFileServiceTest, TenDownloadsRunAtOnceAndTheRestWaitTheirTurn) {
    StandScript slow;
    slow.path = "/pictures/slow.png";
    slow.body = "x";
    slow.delayMs = 300;
    slow.times = 0;
    stand.script(slow);
    // QCoro tasks start when created, not when awaited, so the limit has already been applied by
    // the time the loop below ends.
    std::vector<QCoro::Task<ImageFileResponse>> tasks;
    for (int i = 0; i < 12; ++i)
        tasks.push_back(files.get(stand.url(QString("/pictures/slow.png?n=%1").arg(i)).toString(), {}));
    // Nothing has finished yet, since the event loop has not run: of 12 downloads 10 are under way
    // and 2 are queued.
    EXPECT_EQ(files.running(), 10);
    EXPECT_EQ(files.waiting(), 2);
    // Waiting for one task runs the event loop for all of them, so finished downloads free their
    // places and the two queued ones start.
    for (auto& task : tasks)
        EXPECT_EQ(runSync(std::move(task)).statusCode, 200);
    EXPECT_EQ(files.running(), 0);
    EXPECT_EQ(stand.requests("/pictures/slow.png").size(), 12u);
}

TEST_F(ImageFileServiceTest, ABodyOver20MbFailsAndAFiveMbOneArrives) {
    // 21000000 is over 20 MB in either reading, 20000000 or 20 x 1024 x 1024 = 20971520 bytes.
    const ImageFileResponse big = runSync(files.get(picture("padTo=21000000"), {}));
    EXPECT_FALSE(big.isOk());
    // The part already received is not handed out with the failure.
    EXPECT_TRUE(big.content.isEmpty());
    const ImageFileResponse fine = runSync(files.get(picture("padTo=5000000"), {}));
    EXPECT_TRUE(fine.isOk()) << fine.error;
    EXPECT_EQ(fine.content.size(), 5000000);
}

TEST_F(ImageFileServiceTest, ARedirectToAnotherOriginIsFollowedOnlyWithoutTheToken) {
    // Another port is another origin; a second stand serves it.
    TestStand other;
    const QString elsewhere = other.url("/pictures/40x30.png").toString();
    StandScript moved;
    moved.path = "/pictures/moved.png";
    moved.status = 302;
    moved.headers = {{"Location", elsewhere}};
    moved.times = 0;
    stand.script(moved);
    const QString from = stand.url("/pictures/moved.png").toString();

    const ImageFileResponse plain = runSync(files.get(from, {{"App-Id", "portal"}}));
    EXPECT_TRUE(plain.isOk()) << plain.error;
    EXPECT_EQ(other.requests("/pictures/40x30.png").size(), 1u);

    // The first fetch did reach the other stand; clearing its record lets the check below speak
    // for the second fetch alone.
    other.clearRequests();
    const ImageFileResponse withToken = runSync(files.get(from, {{"authorization", "Bearer secret"}}));
    // The whole download fails; the service does not drop the header and follow the redirect
    // without it.
    EXPECT_FALSE(withToken.isOk());
    EXPECT_TRUE(other.requests("/pictures/40x30.png").empty()) << "the token never reached the other origin";
}
