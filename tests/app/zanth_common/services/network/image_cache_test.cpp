// The image cache: bytes kept by URL, and the content headers built at each download.

#include "app/zanth_common/services/settings/settings_fixture.h"
#include "common/qt_printers.h"
#include "common/run_sync.h"
#include "support/teststand_process.h"
#include "zanth_common/services/network/http_types.h"
#include "zanth_common/services/network/image_cache.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zanth;
using testing_support::runSync;
using testsupport::TestStand;

namespace {

// The preferences file lies inside dir, so dir is declared before settings and destroyed after it.
class ImageCache : public ::testing::Test {
protected:
    void SetUp() override {
        settings =
            testing_support::makeSettings(dir.filePath("prefs.ini"), std::make_shared<InMemorySecureStore>());
        for (const char* name : {"a", "b", "c"}) {
            testsupport::StandScript image;
            image.path = QString("/images/%1.png").arg(name);
            image.body = QString("bytes of %1").arg(name);
            // A times of 0 lets one script answer repeatedly; picture a is downloaded twice in the
            // first test.
            image.times = 0;
            stand.script(image);
        }
    }
    QString url(const char* name) const { return stand.url(QString("/images/%1.png").arg(name)).toString(); }

    // Settings are read when the provider is called, not when it is built, so a token changed
    // between two downloads shows up in the later one.
    ImageCacheManager::HeadersProvider headersNow = [this](const QString& at) {
        return cmsImageRequestHeaders(*settings, at);
    };

    QTemporaryDir dir;
    std::shared_ptr<Settings> settings;
    TestStand stand;
};

TEST_F(ImageCache, AHitSendsNothingAndTheTokenGoesOnlyToTheBackEndOfItsMoment) {
    ImageCacheManager cache;
    settings->setBackendUri(stand.baseUrl()); // the stand is the back end, `foreign` is not
    settings->setAccessToken("first-token");
    EXPECT_EQ(runSync(cache.getSingleFile(url("a"), headersNow)), "bytes of a");
    EXPECT_EQ(runSync(cache.getSingleFile(url("a"), headersNow)), "bytes of a");
    auto recorded = stand.requests("/images/a.png");
    // Two calls but one request: the second was answered from the kept bytes.
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].header(u"authorization"), "Bearer first-token");
    EXPECT_TRUE(headers::find(cmsImageRequestHeaders(*settings, url("a")), "App-Id"));

    settings->setAccessToken("second-token");
    // Without the removal the next call would be a hit, and the new token would never be seen in a
    // request.
    cache.removeFile(url("a"));
    EXPECT_EQ(runSync(cache.getSingleFile(url("a"), headersNow)), "bytes of a");
    recorded = stand.requests("/images/a.png");
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[1].header(u"authorization"), "Bearer second-token");

    // A picture on another host never gets the token.
    TestStand foreign;
    testsupport::StandScript picture;
    picture.path = "/pictures/p.png";
    picture.body = "foreign bytes";
    foreign.script(picture);
    const QString elsewhere = foreign.url("/pictures/p.png").toString();
    EXPECT_EQ(runSync(cache.getSingleFile(elsewhere, headersNow)), "foreign bytes");
    const auto sent = foreign.requests();
    ASSERT_EQ(sent.size(), 1u);
    // A null string also equals "", so this passes for a missing header as well as an empty one;
    // the lookup in the built list below is what proves absence.
    EXPECT_EQ(sent[0].header(u"authorization"), "");
    EXPECT_TRUE(headers::find(cmsImageRequestHeaders(*settings, elsewhere), "App-Id"));
    EXPECT_FALSE(headers::find(cmsImageRequestHeaders(*settings, elsewhere), "authorization"));
}

TEST_F(ImageCache, TheLeastRecentlyUsedEntryGoesAndAFailureCachesNothing) {
    // Room for two entries. After a, b and a again, b is the one unused for longest, so storing c
    // drops b and keeps a.
    ImageCacheManager cache({}, 2);
    runSync(cache.getSingleFile(url("a")));
    runSync(cache.getSingleFile(url("b")));
    runSync(cache.getSingleFile(url("a"))); // a is now the most recent
    runSync(cache.getSingleFile(url("c")));
    EXPECT_TRUE(cache.cached(url("a")));
    EXPECT_FALSE(cache.cached(url("b")));
    EXPECT_TRUE(cache.cached(url("c")));
    // Still one request for a: its second call was a hit, and a hit alone is enough to renew an
    // entry's place.
    EXPECT_TRUE(stand.requests("/images/a.png").size() == 1u);

    const QString missing = stand.url("/images/missing.png").toString();
    // An error status is thrown out of the cache rather than returned, and nothing is stored under
    // that URL.
    EXPECT_THROW(runSync(cache.getSingleFile(missing)), HttpClientException);
    EXPECT_FALSE(cache.cached(missing));
    // Both a and c are still held here, so the zero below comes from the emptying.
    cache.emptyCache();
    EXPECT_EQ(cache.size(), 0);
}

TEST(CacheManagerWrapperTest, HoldsOneManager) {
    CacheManagerWrapper wrapper;
    // Comparing addresses shows that repeated calls hand out the same object, not a new manager
    // with an empty cache.
    EXPECT_EQ(&wrapper.cacheManger(), &wrapper.cacheManger());
}

} // namespace
