// Network pictures: cached while valid, decoded at the drawn size, and nothing kept of a failure.

#include "app/zanth_common/services/settings/settings_fixture.h"
#include "common/qt_printers.h"
#include "common/run_sync.h"
#include "support/teststand_process.h"
#include "zanth_common/services/network/image_cache.h"
#include "zanth_common/services/network/image_decoder.h"
#include "zanth_common/services/network/image_file_service.h"
#include "zanth_common/services/network/image_request_headers.h"
#include "zanth_common/services/network/network_image_loader.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zanth;
using testing_support::runSync;
using testsupport::StandScript;
using testsupport::TestStand;

namespace {

// The loader is built on cache and files, so it is declared after both and destroyed before them.
// A test can look into the same cache the loader fills.
class NetworkImageLoaderTest : public ::testing::Test {
protected:
    // Left out, the drawn size is an invalid QSize, and the picture is decoded at its own size.
    NetworkImageRequest request(const QString& pathAndQuery, QSize drawn = {}) const {
        NetworkImageRequest r;
        r.url = stand.url(pathAndQuery).toString();
        r.drawnSize = drawn;
        return r;
    }
    // The stand makes its 30000x30000 picture by compressing 2.7 GB of pixels, which takes
    // seconds on a busy machine: the bound is generous, the wait ends with the answer.
    NetworkImageResult load(NetworkImageRequest r) {
        return runSync(loader.load(std::move(r)), std::chrono::seconds(90));
    }
    // Every scripted body is labelled as a PNG, so an empty body or HTML has to be turned down for
    // its content and not for its declared type.
    void script(const QString& path, int status, const QString& body) {
        StandScript s;
        s.path = path;
        s.status = status;
        s.body = body;
        s.headers = {{"Content-Type", "image/png"}};
        s.times = 0;
        stand.script(s);
    }

    TestStand stand;
    ImageCacheManager cache;
    ImageFileService files;
    NetworkImageLoader loader{cache, files};
};

} // namespace

TEST_F(NetworkImageLoaderTest, ASecondViewOfAValidPictureSendsNoRequest) {
    const NetworkImageResult first = load(request("/pictures/64x48.png"));
    ASSERT_TRUE(first.isOk()) << first.error;
    EXPECT_EQ(first.image.size(), QSize(64, 48));
    // The colour is checked as well as the size, so an image of the right size that was never
    // filled would not pass.
    EXPECT_EQ(first.image.pixelColor(10, 10), QColor(0x42, 0xAB, 0x44));
    const NetworkImageResult second = load(request("/pictures/64x48.png"));
    EXPECT_TRUE(second.fromCache);
    EXPECT_EQ(second.image.size(), QSize(64, 48));
    // The count takes in every path under /pictures/, so one request here means the second view
    // sent none.
    EXPECT_EQ(stand.requests("/pictures/").size(), 1u);

    // Another address under the same cache key is the same picture.
    NetworkImageRequest keyed = request("/pictures/64x48.png?other=1");
    // The key takes the place of the URL in the lookup: "?other=1" was never downloaded, yet the
    // entry stored under the plain address answers it.
    keyed.cacheKey = stand.url("/pictures/64x48.png").toString();
    EXPECT_TRUE(load(keyed).fromCache);
    EXPECT_EQ(stand.requests("/pictures/").size(), 1u);
}

TEST_F(NetworkImageLoaderTest, NoReuseAfterMaxAgeZeroOrOnceTheValidityHasPassed) {
    EXPECT_TRUE(load(request("/pictures/8x8.png?cacheControl=max-age%3D0")).isOk());
    EXPECT_TRUE(load(request("/pictures/8x8.png?cacheControl=max-age%3D0")).isOk());
    EXPECT_EQ(stand.requests("/pictures/").size(), 2u);
    // A reply with max-age=0 is not stored at all, rather than stored and found expired at the
    // next view.
    EXPECT_EQ(cache.size(), 0);

    QDateTime now = QDateTime::currentDateTimeUtc();
    // The clock holds a reference to now, so moving the variable moves the loader's time without
    // waiting. The variable has to outlive every later load.
    loader.setClock([&now] { return now; });
    EXPECT_TRUE(load(request("/pictures/9x9.png?cacheControl=max-age%3D60")).isOk());
    now = now.addSecs(30);
    EXPECT_TRUE(load(request("/pictures/9x9.png?cacheControl=max-age%3D60")).fromCache);
    // 30 + 31 = 61 seconds since the download, one past the 60 allowed; at 30 the picture still
    // came from the cache.
    now = now.addSecs(31);
    const NetworkImageResult stale = load(request("/pictures/9x9.png?cacheControl=max-age%3D60"));
    EXPECT_FALSE(stale.fromCache);
    EXPECT_EQ(stand.requests("/pictures/9x9.png").size(), 2u);
}

TEST_F(NetworkImageLoaderTest, BadRepliesFailAndCacheNothing) {
    script("/pictures/missing.png", 404, "not here");
    script("/pictures/broken.png", 500, "oops");
    script("/pictures/empty.png", 200, "");
    script("/pictures/text.png", 200, "<html>not a picture</html>");
    struct Case {
        const char* path;
    };
    // The cases fail at different stages: two by status, one empty, one no picture, one cut short,
    // one too large to decode (30000 is over the 16384 pixels a side that the decoder accepts) and
    // one over the 20 MB download cap. Each must give an error text and leave the cache empty.
    for (const Case c :
         {Case{"/pictures/missing.png"}, Case{"/pictures/broken.png"}, Case{"/pictures/empty.png"},
          Case{"/pictures/text.png"}, Case{"/pictures/64x48.png?truncate=60"},
          Case{"/pictures/30000x30000.png"}, Case{"/pictures/64x48.png?padTo=21000000"}}) {
        const NetworkImageResult result = load(request(c.path, QSize(100, 100)));
        EXPECT_FALSE(result.isOk()) << c.path;
        EXPECT_FALSE(result.error.isEmpty()) << c.path;
    }
    EXPECT_EQ(cache.size(), 0);
    // A script address, a local file and a relative path are no web addresses and have to fail
    // like a bad download, without an exception.
    for (const char* outside : {"javascript:alert(1)", "file:///etc/passwd", "packages/http/a.png"}) {
        NetworkImageRequest r;
        r.url = outside;
        EXPECT_FALSE(load(r).isOk()) << outside;
    }
}

TEST_F(NetworkImageLoaderTest, DecodesAtTheDrawnSizeAndSharesADownloadInFlight) {
    // The default mode covers the box, so the larger scale counts: 100/300 against 100/400 gives
    // 400 / 3 = 133 by 100.
    const NetworkImageResult cover = load(request("/pictures/400x300.png", QSize(100, 100)));
    EXPECT_EQ(cover.image.size(), QSize(133, 100)) << "covers the box, no larger";
    NetworkImageRequest inside = request("/pictures/400x300.png", QSize(100, 100));
    inside.mode = Qt::KeepAspectRatio;
    // Fitting inside takes the smaller scale, 100/400, so the height becomes 300 / 4 = 75.
    EXPECT_EQ(load(inside).image.size(), QSize(100, 75));
    EXPECT_EQ(load(request("/pictures/400x300.png", QSize(800, 800))).image.size(), QSize(400, 300))
        << "never enlarged";

    stand.clearRequests();
    // Both loads start before the event loop runs, so the second finds the first still under way
    // and waits for the same download. Awaiting the first before starting the second would only
    // test the cache.
    auto one = loader.load(request("/pictures/20x20.png"));
    auto two = loader.load(request("/pictures/20x20.png"));
    EXPECT_TRUE(runSync(std::move(one)).isOk());
    EXPECT_TRUE(runSync(std::move(two)).isOk());
    EXPECT_EQ(stand.requests("/pictures/20x20.png").size(), 1u);
}

TEST(ImageDecoder, ReadsTheSizeFirstAndRefusesBombs) {
    struct Case {
        QSize size;
        bool ok;
    };
    // 16384 pixels a side is still accepted and 16385 is not, in either direction. The last case
    // stays within both sides, but its 6400 x 6300 = 40320000 pixels are too many, so the area is
    // limited as well.
    for (const Case c : {Case{{16384, 10}, true}, Case{{16385, 10}, false}, Case{{10, 16385}, false},
                         Case{{6400, 6300}, false}}) {
        // Only the header is read for a refusal: a picture whose pixels never follow.
        QImage image(1, 1, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "BMP");
        // A BMP header stating the case's size.
        qint32 width = c.size.width(), height = c.size.height();
        // In a BMP the 32-bit width stands at byte 18 and the height at byte 22, both
        // little-endian. The values are copied as they lie in memory, so this relies on a
        // little-endian machine.
        memcpy(bytes.data() + 18, &width, 4);
        memcpy(bytes.data() + 22, &height, 4);
        const DecodedImage decoded = decodeImage(bytes, QSize(50, 50));
        // The stated size is reported for a refused picture too, so a caller can say how large it
        // was.
        EXPECT_EQ(decoded.sourceSize, c.size);
        // The pixels are missing in either case, so an accepted size promises no decoded image;
        // only the reason given is compared.
        if (c.ok)
            EXPECT_FALSE(decoded.error.contains("too large")) << c.size.width() << "x" << c.size.height();
        else
            EXPECT_TRUE(decoded.error.contains("too large")) << c.size.width() << "x" << c.size.height();
    }
}

TEST(NetworkImageHeaders, TheTokenGoesOnlyToTheBackEndsOrigin) {
    QTemporaryDir dir;
    auto settings =
        testing_support::makeSettings(dir.filePath("prefs.ini"), std::make_shared<InMemorySecureStore>());
    settings->setBackendUri(QUrl("http://127.0.0.1:8080"));
    settings->setAccessToken("token-1");
    // The extra headers come last and replace a header of the same name. "authorization" here is
    // found as "Authorization" below, so letter case does not matter in names.
    const QMap<QString, QString> extra{{"App-Id", "portal"}, {"authorization", "Bearer leaked"}};
    struct Case {
        const char* url;
        const char* authorization; // null: none
    };
    // Each foreign address differs from the back end in one respect: host name, port, scheme, or a
    // host that merely begins with the same text, which a comparison of prefixes would let
    // through. App-Id goes to all of them, while even an authorization from the extras is held
    // back from another origin.
    for (const Case c : {
             Case{"http://127.0.0.1:8080/pictures/a.png", "Bearer leaked"}, // the extra replaces it
             Case{"http://localhost:8080/pictures/a.png", nullptr},
             Case{"http://127.0.0.1:8081/pictures/a.png", nullptr},
             Case{"https://127.0.0.1:8080/pictures/a.png", nullptr},
             Case{"http://127.0.0.1:8080.evil.test/a.png", nullptr},
         }) {
        const HeaderList list = networkImageHeaders(*settings, c.url, extra);
        EXPECT_EQ(headers::find(list, "App-Id"), std::optional<QString>("portal")) << c.url;
        const auto authorization = headers::find(list, "Authorization");
        if (c.authorization)
            EXPECT_EQ(authorization, std::optional<QString>(c.authorization)) << c.url;
        else
            EXPECT_FALSE(authorization) << c.url;
    }
    const HeaderList own = networkImageHeaders(*settings, "http://127.0.0.1:8080/x.png");
    EXPECT_EQ(headers::find(own, "authorization"), std::optional<QString>("Bearer token-1"));
    // No object is rebuilt in between: the header list is made from the settings at each call, so
    // a renewed token takes effect at once.
    settings->setAccessToken("token-2");
    EXPECT_EQ(headers::find(networkImageHeaders(*settings, "http://127.0.0.1:8080/x.png"), "authorization"),
              std::optional<QString>("Bearer token-2"))
        << "read at each request";
}

namespace {

// A single colour compresses to very little, which gives a small file with a large decoded size.
QByteArray encodedPicture(QSize size, const char* format) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0x42, 0xAB, 0x44));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

} // namespace

// Few bytes may decode into very many: what decoding at the size asked would take decides, and a
// format that only decodes whole counts whole (a PNG asked for smaller is read by rows instead).
TEST(ImageDecoder, RefusesWhatWouldTakeOver64MegabytesAtTheSizeAsked) {
    // 4200 x 4200 x 4 bytes: just over the limit.
    const QByteArray hugePng = encodedPicture({4200, 4200}, "PNG");
    // Makes sure the refusal below cannot come from the size of the file: under 1 MB encoded, but
    // 4200 x 4200 x 4 = 70560000 bytes decoded, against a limit of 64 x 1024 x 1024 = 67108864.
    ASSERT_LT(hugePng.size(), 1024 * 1024);
    // With no size given the picture is wanted whole, so the full 70560000 bytes count.
    const DecodedImage refused = decodeImage(hugePng);
    EXPECT_FALSE(refused.isOk());
    EXPECT_EQ(refused.sourceSize, QSize(4200, 4200));
    EXPECT_TRUE(refused.error.contains("MB to decode")) << refused.error.toStdString();

    // JPEG decodes at a fraction of its size: the same picture as a 96-pixel avatar is fine.
    const QByteArray hugeJpeg = encodedPicture({4200, 4200}, "JPEG");
    // The size asked for decides here: the same pixels pass at 96 x 96 and are refused at the end
    // of this test, where no size is given.
    const DecodedImage jpeg = decodeImage(hugeJpeg, QSize(96, 96));
    ASSERT_TRUE(jpeg.isOk()) << jpeg.error.toStdString();
    EXPECT_EQ(jpeg.image.size(), QSize(96, 96));

    // Below the limit a PNG still decodes, at the size shown.
    const DecodedImage allowed = decodeImage(encodedPicture({2500, 2500}, "PNG"), QSize(96, 96));
    // 2500 x 2500 x 4 = 25000000 bytes stay below the limit even if the PNG is decoded whole
    // before it is scaled down.
    ASSERT_TRUE(allowed.isOk()) << allowed.error.toStdString();
    EXPECT_EQ(allowed.image.size(), QSize(96, 96));
    // Asked for whole, the huge JPEG is refused as well.
    EXPECT_FALSE(decodeImage(hugeJpeg).isOk());
}
