// The image view against the test stand: where the token goes, the cache, the boxes a person sees
// for an empty source or a failure, and which sources load at all.

#include "app/zanth_common/services/settings/settings_fixture.h"
#include "common/qt_printers.h"
#include "support/teststand_process.h"
#include "zanth_common/services/network/image_cache.h"
#include "zanth_common/services/network/image_file_service.h"
#include "zanth_common/services/network/image_request_headers.h"
#include "zanth_common/services/network/network_image_loader.h"
#include "zanth_common/ui/kit/animated_fade.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/vorada_vadi_cached_network_image.h"
#include "zanth_common/ui/kit/zanth_image_services.h"
#include "zanth_common/utils/blurhash.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace zanth;
using testsupport::StandScript;
using testsupport::TestStand;

namespace {

// Each test gets its own stand, settings, kit and cache, since gtest builds a new fixture per
// test. That is what lets the tests count requests and expect a cache size of 0 without clearing
// anything first.
class UIImageViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings =
            testing_support::makeSettings(dir.filePath("prefs.ini"), std::make_shared<InMemorySecureStore>());
        settings->setBackendUri(stand.baseUrl());
        settings->setAccessToken("token-of-now");
        // The services hold a lambda that captures this and dereferences settings when it is
        // called, so the headers follow the settings at the time of a request. The backend address
        // and the token are both set above, before a view can ask for headers.
        services = new ZanthImageServices(kit, loader,
                                          [this](const QString& url, const QMap<QString, QString>& extra) {
                                              return networkImageHeaders(*settings, url, extra);
                                          });
    }

    // No layout sizes these parentless views, so the size is requested by hand. expandedTo takes
    // the larger value in each dimension: a hint of 80x60 stays as it is, while 20x10 asks for
    // 64x48.
    std::unique_ptr<UIImageView> view(UIImageView::Settings s) {
        auto made = std::make_unique<UIImageView>(kit, std::move(s));
        made->resize(made->sizeHint().expandedTo(QSize(64, 48)));
        return made;
    }
    // The common starting point for network views; tests change single fields of the copy they
    // get. The App-Id header is there so that a test can tell extra headers from the token.
    UIImageView::Settings network(const QString& pathAndQuery) const {
        UIImageView::Settings s;
        s.source = stand.url(pathAndQuery).toString();
        s.width = 64;
        s.height = 48;
        s.extraHeaders = {{"App-Id", "portal"}};
        return s;
    }
    // Generous: the stand's 30000x30000 picture takes seconds to make on a busy machine.
    static bool settle(UIImageView& v) {
        // qWaitFor keeps the event loop running, without which no reply would arrive. It returns
        // false after 90 seconds, so callers that rely on the outcome wrap it in ASSERT_TRUE. A
        // view that has already left the loading state returns at once.
        return QTest::qWaitFor([&v] { return v.state() != UIImageView::State::loading; }, 90000);
    }
    void script(const QString& path, int status, const QString& body) {
        StandScript s;
        s.path = path;
        s.status = status;
        s.body = body;
        s.times = 0;
        stand.script(s);
    }
    // grab() paints the widget even while it is hidden, so every call also counts as a paint. The
    // point is read in image pixels, which match widget coordinates at a device pixel ratio of 1.
    static QColor pixel(QWidget& widget, QPoint at) { return widget.grab().toImage().pixelColor(at); }

    QTemporaryDir dir;
    std::shared_ptr<Settings> settings;
    TestStand stand;
    KitContext kit;
    ImageCacheManager cache;
    ImageFileService files;
    // Members are initialised in the order of declaration, so cache and files have to stay above
    // the loader that takes them. In reverse order of destruction the loader then goes before
    // both.
    NetworkImageLoader loader{cache, files};
    ZanthImageServices* services = nullptr;
};

} // namespace

TEST_F(UIImageViewTest, TheBackEndsOwnOriginGetsTheTokenAndAnotherOriginDoesNot) {
    auto own = view(network("/pictures/64x48.png"));
    ASSERT_TRUE(settle(*own));
    EXPECT_EQ(own->state(), UIImageView::State::loaded);
    EXPECT_EQ(pixel(*own, {32, 24}), QColor(0x42, 0xAB, 0x44));

    // Another port is another origin; a second stand serves it.
    TestStand otherStand;
    UIImageView::Settings other = network({});
    other.source = otherStand.url("/pictures/32x32.png").toString();
    auto foreign = view(other);
    ASSERT_TRUE(settle(*foreign));
    EXPECT_EQ(foreign->state(), UIImageView::State::loaded);

    const auto first = stand.requests("/pictures/64x48.png");
    // Exactly one request is asserted before indexing, and it is also the base for the cache check
    // at the end, where the count must still be 1.
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].header(u"authorization"), "Bearer token-of-now");
    EXPECT_EQ(first[0].header(u"App-Id"), "portal");
    const auto second = otherStand.requests("/pictures/32x32.png");
    ASSERT_EQ(second.size(), 1u);
    // The token depends on the origin, the caller's extra headers do not: App-Id reaches both
    // stands. In Qt null is stricter than empty, so a blank value would not pass here.
    EXPECT_TRUE(second[0].header(u"authorization").isNull());
    EXPECT_EQ(second[0].header(u"App-Id"), "portal");

    // A second view of the first picture comes from the cache.
    auto again = view(network("/pictures/64x48.png"));
    ASSERT_TRUE(settle(*again));
    EXPECT_EQ(again->state(), UIImageView::State::loaded);
    EXPECT_EQ(stand.requests("/pictures/64x48.png").size(), 1u);
}

TEST_F(UIImageViewTest, AnEmptySourceAndAFailureShowTheGreyBox) {
    // An absent source and a present but empty string are different values of the optional, and
    // both have to be classified as empty.
    for (const std::optional<QString>& source :
         {std::optional<QString>(), std::optional<QString>(QString())}) {
        UIImageView::Settings s;
        s.source = source;
        s.width = 80;
        s.height = 60;
        auto empty = view(s);
        EXPECT_EQ(empty->source(), UIImageView::Source::empty);
        EXPECT_EQ(empty->size(), QSize(80, 60));
        EXPECT_EQ(empty->shownGlyph(), std::optional<char32_t>(59754));
        const QImage shown = empty->grab().toImage();
        // The point (2, 2) lies well outside the centred glyph, so it shows the plain background
        // of the box.
        EXPECT_EQ(shown.pixel(2, 2), 0xFFBDBDBDu);
        int white = 0;
        // The loops cover the 24x24 square in the middle of the 80x60 box: 40 - 12 = 28 to 51
        // across, 30 - 12 = 18 to 41 down. Pure white pixels alone are counted, so blended edges
        // add nothing and the threshold stays low.
        for (int y = 18; y < 42; ++y)
            for (int x = 28; x < 52; ++x)
                white += shown.pixel(x, y) == 0xFFFFFFFFu;
        EXPECT_GT(white, 10) << "the white glyph in the centre";
    }

    // Decoded at four bytes a pixel this picture would take 3.6 GB. The view has to end in the
    // failed state instead of staying in loading.
    auto bomb = view(network("/pictures/30000x30000.png"));
    ASSERT_TRUE(settle(*bomb));
    EXPECT_EQ(bomb->state(), UIImageView::State::failed);
    EXPECT_EQ(pixel(*bomb, {2, 2}).rgba(), 0xFFBDBDBDu);
    EXPECT_EQ(bomb->shownGlyph(), std::nullopt) << "the glyph only with the error icon setting";

    UIImageView::Settings withIcon = network("/pictures/30000x30000.png");
    withIcon.errorIcon = true;
    withIcon.overlay = new QLabel("overlay");
    auto iconBox = view(withIcon);
    ASSERT_TRUE(settle(*iconBox));
    EXPECT_EQ(iconBox->shownGlyph(), std::optional<char32_t>(59754));
    EXPECT_TRUE(iconBox->overlay()->isHidden()) << "the glyph stands in for the overlay";
    // Nothing loaded successfully in this test, so a size of 0 shows that neither attempt at the
    // huge picture left an entry behind.
    EXPECT_EQ(cache.size(), 0);
}

// A kit asset or a picked file that does not load shows the caller's error element, as a failed
// network picture does, and no grey box.
TEST_F(UIImageViewTest, AMissingAssetOrFileShowsTheErrorElement) {
    // The path lies in the fixture's temporary directory and no file is ever written there.
    const QString missingFile = QUrl::fromLocalFile(dir.filePath("gone.png")).toString();
    for (const auto& [source, picked] : {std::pair{QStringLiteral("packages/zanth_common/assets/images/none.png"), false},
                                         std::pair{missingFile, true}}) {
        UIImageView::Settings s;
        s.source = source;
        // The flag matters for the file case: a file address that was not picked is refused by its
        // kind, and the test would then no longer be about a file that cannot be found.
        s.userPickedFile = picked;
        s.width = 64;
        s.height = 48;
        // The error element is a factory, not a widget, so the view creates the label itself. That
        // is why the test looks for it with findChild below.
        s.errorElement = [] { return new QLabel(QStringLiteral("gone.png")); };
        auto failed = view(s);
        ASSERT_TRUE(settle(*failed)) << source.toStdString();
        EXPECT_EQ(failed->state(), UIImageView::State::failed);
        const auto* label = failed->findChild<QLabel*>();
        ASSERT_TRUE(label) << source.toStdString();
        EXPECT_EQ(label->text(), QStringLiteral("gone.png"));
        EXPECT_NE(pixel(*failed, {2, 2}).rgba(), 0xFFBDBDBDu) << source.toStdString();
        EXPECT_EQ(failed->shownGlyph(), std::nullopt);
    }
}

// The replies cover different ways to fail: an error status, a success status with no body, a
// success status with a body that is no picture, and a picture requested with the truncate query.
// A status of 200 alone must not be enough to show or cache something.
TEST_F(UIImageViewTest, BadRepliesGiveTheErrorBoxAndCacheNothing) {
    script("/pictures/missing.png", 404, "no");
    script("/pictures/broken.png", 500, "oops");
    script("/pictures/empty.png", 200, "");
    script("/pictures/page.png", 200, "<html>hello</html>");
    for (const char* path : {"/pictures/missing.png", "/pictures/broken.png", "/pictures/empty.png",
                             "/pictures/page.png", "/pictures/64x48.png?truncate=70"}) {
        auto failed = view(network(path));
        ASSERT_TRUE(settle(*failed)) << path;
        EXPECT_EQ(failed->state(), UIImageView::State::failed) << path;
        EXPECT_EQ(pixel(*failed, {2, 2}).rgba(), 0xFFBDBDBDu) << path;
    }
    EXPECT_EQ(cache.size(), 0);
}

TEST_F(UIImageViewTest, ContentSourcesOutsideHttpAndTheKitsAssetsNeverLoad) {
    // This local directory hides the fixture member of the same name, the image file service, for
    // the rest of the test.
    QTemporaryDir files;
    QImage picked(20, 10, QImage::Format_RGB32);
    picked.fill(Qt::blue);
    const QString path = files.filePath("picked.png");
    ASSERT_TRUE(picked.save(path));
    const QString fileUrl = QUrl::fromLocalFile(path).toString();

    struct Case {
        QString source;
        bool picked;
        UIImageView::Source kind;
    };
    for (const Case& c : {
             Case{"javascript:alert(1)", false, UIImageView::Source::refused},
             Case{fileUrl, false, UIImageView::Source::refused},
             Case{fileUrl, true, UIImageView::Source::file},
             Case{"ftp://example.test/a.png", false, UIImageView::Source::refused},
             Case{"packages/zanth_common/assets/images/http_logo.png", false, UIImageView::Source::asset},
             Case{"packages/../../secret.png", false, UIImageView::Source::refused},
             Case{"https://", false, UIImageView::Source::refused},
         }) {
        EXPECT_EQ(UIImageView::sourceKind(c.source, c.picked), c.kind) << c.source.toStdString();
    }

    UIImageView::Settings content;
    content.source = fileUrl;
    content.width = 20;
    content.height = 10;
    auto refused = view(content);
    // There is no settle here: a refused source has to be failed as soon as the view is built,
    // with no loading phase.
    EXPECT_EQ(refused->state(), UIImageView::State::failed);
    // One changed flag on otherwise equal settings makes the same file load, so the refusal above
    // cannot come from the file or its path.
    content.userPickedFile = true;
    auto shown = view(content);
    ASSERT_TRUE(settle(*shown));
    EXPECT_EQ(shown->state(), UIImageView::State::loaded);
    EXPECT_EQ(pixel(*shown, {10, 5}), QColor(Qt::blue));
    EXPECT_TRUE(stand.requests().empty()) << "nothing went to the network";

    // A missing asset: the error box, and the report when an overlay is laid over it.
    QStringList reported;
    // The callback has to be in place before the view is built, because the report is expected by
    // the time view() returns, with no event loop in between.
    services->setAssetFailed([&](const QString& source) { reported << source; });
    UIImageView::Settings asset;
    asset.source = "packages/zanth_common/assets/images/none.png";
    asset.overlay = new QLabel("x");
    auto missing = view(asset);
    EXPECT_EQ(missing->state(), UIImageView::State::failed);
    // Comparing the whole list also checks that the source was reported once.
    EXPECT_EQ(reported, QStringList{"packages/zanth_common/assets/images/none.png"});
}

TEST_F(UIImageViewTest, BlurHashWhileLoadingAndItsDecodingSize) {
    // The longer side becomes 32 and the other keeps the proportion: for 200x100 the height is 100
    // * 32 / 200 = 16. With one side unknown there is no proportion to keep, and the size is a
    // 32x32 square.
    EXPECT_EQ(UIImageView::blurHashSize(200, 100), QSize(32, 16));
    EXPECT_EQ(UIImageView::blurHashSize(100, 200), QSize(16, 32));
    EXPECT_EQ(UIImageView::blurHashSize(std::nullopt, 100), QSize(32, 32));

    StandScript slow;
    slow.path = "/pictures/slow.png";
    slow.body = "late";
    // The delay holds the view in its loading state long enough for the checks below, which look
    // at it before any reply has come.
    slow.delayMs = 500;
    slow.times = 0;
    stand.script(slow);
    QImage source(32, 32, QImage::Format_RGB32);
    source.fill(QColor(200, 30, 30));

    UIImageView::Settings s = network("/pictures/slow.png");
    s.blurHash = blurhash::encode(source, 4, 3);
    // A placeholder is set next to the BlurHash so that the two compete for the same place.
    s.placeholder = [] { return new QLabel("placeholder"); };
    auto hashed = view(s);
    ASSERT_NE(hashed->networkImage()->shown(), nullptr);
    EXPECT_EQ(qobject_cast<QLabel*>(hashed->networkImage()->shown()), nullptr) << "the BlurHash wins";
    // BlurHash is lossy, so the red of 200 is checked against a looser bound of 150 instead of an
    // exact colour.
    EXPECT_GT(pixel(*hashed, {32, 24}).red(), 150);

    s.blurHash = QStringLiteral("not a hash");
    auto bad = view(s);
    const QColor badPixel = pixel(*bad, {2, 2});
    EXPECT_EQ(badPixel.rgba(), 0xFFBDBDBDu) << "a bad BlurHash gives the error box";
    // Both views wait for their late replies before they are destroyed. The results are ignored
    // because the outcome of these loads is not under test.
    settle(*hashed);
    settle(*bad);
}

TEST_F(UIImageViewTest, ACircleIsClippedAndTheLoadedActionRunsAtEachPaint) {
    UIImageView::Settings s = network("/pictures/48x48.png");
    s.width = 48;
    s.shape = UIImageView::Shape::circle;
    // The counter is declared before the view whose callback refers to it, so it also outlives the
    // view.
    int painted = 0;
    s.onLoaded = [&] { ++painted; };
    auto circle = view(s);
    ASSERT_TRUE(settle(*circle));
    const QImage first = circle->grab().toImage();
    // The circle has its centre at (24, 24) and a radius of 24. The corner pixel (1, 1) is about
    // 32.5 away and falls outside, while (24, 1) is 23 away and stays inside.
    EXPECT_NE(first.pixelColor(1, 1), QColor(0x42, 0xAB, 0x44)) << "the corner is cut";
    EXPECT_EQ(first.pixelColor(24, 1), QColor(0x42, 0xAB, 0x44)) << "the edge's middle is not";
    EXPECT_EQ(first.pixelColor(24, 24), QColor(0x42, 0xAB, 0x44));
    // A grab may paint more than once, so the count is remembered and the second grab has to raise
    // it, whatever its value was.
    const int once = painted;
    EXPECT_GE(once, 1);
    circle->grab();
    EXPECT_GT(painted, once);
}

// A hero picture carries its tag, by which the navigator flies it between pages, and arrives
// with its page at half opacity, fading in; other pictures appear as they are.
TEST_F(UIImageViewTest, AHeroPictureIsTaggedByItsAddressAndFadesInFromHalf) {
    for (const bool hero : {true, false}) {
        SCOPED_TRACE(hero);
        UIImageView::Settings s = network("/pictures/48x48.png");
        s.hero = hero;
        auto picture = view(s);
        EXPECT_EQ(picture->heroTag(), hero ? *s.source : QString());
        // For a picture without a tag the property reads as an empty string whether it is unset or
        // empty, so one comparison serves both passes of the loop.
        EXPECT_EQ(picture->property(UIImageView::kHeroTagProperty).toString(), picture->heroTag())
            << "where the navigator's flights find it";
        picture->show();
        auto* fade = picture->findChild<AnimatedFade*>();
        ASSERT_EQ(fade != nullptr, hero);
        if (hero) {
            EXPECT_TRUE(fade->isAnimating());
            EXPECT_GE(fade->opacity(), 0.5);
            // The fade is read right after show(), before the event loop runs again. The range up
            // to 0.75 leaves room for the time that has passed since the start at 0.5.
            EXPECT_LT(fade->opacity(), 0.75);
            EXPECT_TRUE(QTest::qWaitFor([fade] { return !fade->isAnimating(); }, 10000));
            EXPECT_EQ(fade->opacity(), 1.0);
        }
        ASSERT_TRUE(settle(*picture));
        EXPECT_EQ(picture->state(), UIImageView::State::loaded);
    }
    UIImageView::Settings asset;
    asset.source = QStringLiteral("packages/zanth_common/assets/images/dialogs/dialog_error.png");
    // The flag is set on an asset too, so the empty tag below comes from the kind of source and
    // not from the setting.
    asset.hero = true;
    auto still = view(asset);
    EXPECT_TRUE(still->heroTag().isEmpty()) << "only a network picture flies";
}
