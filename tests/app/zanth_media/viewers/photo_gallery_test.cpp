// The photo gallery: its store's titles, previews and strip offsets, and the page driven by its
// own thumbnails, taps and keys: which picture shows, what the bars say, how the strip moves.

#include "support/ui/surface_taps.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_media/viewers/photo_gallery_page.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace zanth;
using testsupport::settle;
using testsupport::tap;

namespace {

const QString kBackend = QStringLiteral("https://portal.example.test");

QList<QString> pictures(int count) {
    QList<QString> out;
    for (int i = 0; i < count; ++i)
        out << kBackend + QStringLiteral("/pictures/%1.png").arg(i);
    return out;
}

PhotoGalleryState::Params galleryOf(int count, int initial, std::optional<QString> title = std::nullopt) {
    PhotoGalleryState::Params params;
    params.urls = pictures(count);
    params.initialIndex = initial;
    params.title = std::move(title);
    params.backendUrl = kBackend;
    return params;
}

TEST(PhotoGalleryState, TitlesCountThePicturesOrTakeTheGivenOne) {
    struct Case {
        int count;
        int initial;
        std::optional<QString> title;
        QString shown;
        int index;
    };
    const Case cases[] = {
        {5, 2, std::nullopt, QStringLiteral("3 из 5"), 2},
        {5, 2, QStringLiteral("Не для альбома"), QStringLiteral("3 из 5"), 2},
        {5, 7, std::nullopt, QStringLiteral("1 из 5"), 0},
        {5, -1, std::nullopt, QStringLiteral("1 из 5"), 0},
        {1, 0, QStringLiteral("Жизнь офиса"), QStringLiteral("Жизнь офиса"), 0},
        {1, 0, std::nullopt, QString(), 0},
    };
    for (const Case& c : cases) {
        PhotoGalleryState state(galleryOf(c.count, c.initial, c.title));
        EXPECT_EQ(state.index(), -1);
        state.initialize();
        EXPECT_EQ(state.index(), c.index) << c.count << " at " << c.initial;
        EXPECT_EQ(state.title(), c.shown) << c.count << " at " << c.initial;
    }
}

TEST(PhotoGalleryState, OnlyTheBackEndsWebPicturesAskForTheirPreview) {
    const QString pictures = kBackend + QStringLiteral("/pictures/x");
    const struct {
        QString url;
        QString preview;
    } cases[] = {
        {pictures, pictures + QStringLiteral("?preview=true")},
        {pictures + QStringLiteral("?size=40"), pictures + QStringLiteral("?size=40&preview=true")},
        {pictures + QStringLiteral("?preview=true"), pictures + QStringLiteral("?preview=true")},
        {QStringLiteral("https://cdn.other.test/a.png"), QStringLiteral("https://cdn.other.test/a.png")},
        {QStringLiteral("http://portal.example.test/a.png"), QStringLiteral("http://portal.example.test/a.png")},
        {QStringLiteral("file:///home/user/photo.jpg"), QStringLiteral("file:///home/user/photo.jpg")},
        {QStringLiteral("images/banner.png"), QStringLiteral("images/banner.png")},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PhotoGalleryState::previewOf(c.url, kBackend), c.preview) << c.url.toStdString();
    // Without a known back end nothing is taken for its picture.
    EXPECT_EQ(PhotoGalleryState::previewOf(pictures, QString()), pictures);
}

TEST(PhotoGalleryState, TheStripCentresTheChosenThumbnailAndNeverScrollsBeforeTheStart) {
    PhotoGalleryState state(galleryOf(40, 0));
    state.initialize();
    state.setMiniCarouselSize(QSize(300, 50));
    EXPECT_EQ(state.widthForIndex(0), 62);
    EXPECT_EQ(state.widthForIndex(1), 26);
    EXPECT_EQ(state.offsetToIndex(0), 0);
    EXPECT_EQ(state.offsetToIndex(3), 62 + 8 + 2 * (26 + 8));
    EXPECT_EQ(state.miniCarouselTarget(), 0) << "the first one cannot be centred";

    QList<double> scrolls;
    QList<int> jumps;
    QObject::connect(&state, &PhotoGalleryState::stripScrollRequested, [&](double at) { scrolls << at; });
    QObject::connect(&state, &PhotoGalleryState::pagerJumpRequested, [&](int at) { jumps << at; });
    state.onPageChanged(20);
    // Twenty thumbnails of 26 and their gaps before it, its 62 centred in 300.
    ASSERT_EQ(scrolls.size(), 1);
    EXPECT_DOUBLE_EQ(scrolls.front(), 20 * (26 + 8) - 150 + 31);
    EXPECT_EQ(jumps, QList<int>{20});
    state.onPageChanged(20);
    EXPECT_EQ(scrolls.size(), 1) << "the same picture again changes nothing";

    state.toggleInfoHidden();
    state.dispose();
    EXPECT_EQ(state.index(), 0);
    EXPECT_FALSE(state.isInfoHidden());
    EXPECT_EQ(state.miniCarouselWidth(), 0);
}

class PhotoGalleryPageTest : public ::testing::Test {
protected:
    std::unique_ptr<PhotoGalleryPage> open(PhotoGalleryState::Params params, QSize size = QSize(800, 600)) {
        auto page = std::make_unique<PhotoGalleryPage>(kit, std::move(params), [this] { ++closed; });
        page->resize(size);
        page->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        return page;
    }
    KitContext kit;
    int closed = 0;
};

TEST_F(PhotoGalleryPageTest, AThumbnailShowsItsPictureAtOnceAndTheStripFollowsOver200Ms) {
    auto page = open(galleryOf(5, 2));
    EXPECT_EQ(page->titleText(), QStringLiteral("3 из 5"));
    EXPECT_EQ(page->pager()->currentIndex(), 2);
    PhotoGalleryStrip* strip = page->strip();
    ASSERT_NE(strip, nullptr);
    ASSERT_NE(strip->thumbnailAt(3), nullptr);
    EXPECT_EQ(strip->thumbnailAt(2)->width(), 62);

    QTest::mouseClick(strip->thumbnailAt(3), Qt::LeftButton);
    settle(1);
    EXPECT_EQ(page->titleText(), QStringLiteral("4 из 5"));
    EXPECT_EQ(page->pager()->currentIndex(), 3);
    EXPECT_FALSE(page->pager()->isMoving()) << "a thumbnail jumps, it does not slide";
    EXPECT_TRUE(strip->isAnimating());
    EXPECT_LT(strip->thumbnailAt(3)->width(), 62);
    QTest::qWait(PhotoGalleryState::kAnimationMs + 150);
    EXPECT_FALSE(strip->isAnimating());
    EXPECT_EQ(strip->thumbnailAt(3)->width(), 62);
    EXPECT_EQ(strip->thumbnailAt(2)->width(), 26);
    // Five fit: the strip shrinks to them, centred.
    EXPECT_EQ(strip->width(), 62 + 4 * 26 + 4 * 8);
    EXPECT_EQ(strip->mapTo(page.get(), QPoint(strip->width() / 2, 0)).x(), page->width() / 2);
}

TEST_F(PhotoGalleryPageTest, ALongStripScrollsTheChosenThumbnailToItsMiddle) {
    auto page = open(galleryOf(60, 0), QSize(500, 700));
    PhotoGalleryStrip* strip = page->strip();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->width(), 500 - 2 * 24);
    page->state().onPageChanged(30);
    QTest::qWait(PhotoGalleryState::kAnimationMs + 150);
    QWidget* chosen = strip->thumbnailAt(30);
    ASSERT_NE(chosen, nullptr);
    EXPECT_NEAR(chosen->geometry().center().x(), strip->width() / 2.0, 1.5);
    // The last ones cannot reach the middle: the strip stops at its end.
    page->state().onPageChanged(59);
    QTest::qWait(PhotoGalleryState::kAnimationMs + 150);
    EXPECT_DOUBLE_EQ(strip->scrollOffset(), strip->largestOffset());
    ASSERT_NE(strip->thumbnailAt(59), nullptr);
    EXPECT_EQ(strip->thumbnailAt(59)->geometry().right(), strip->width() - 1);
}

TEST_F(PhotoGalleryPageTest, EveryTabStopIsNamed) {
    auto page = open(galleryOf(5, 2));
    int stops = 0;
    for (QWidget* widget : page->findChildren<QWidget*>()) {
        if (!widget->isVisible() || !(widget->focusPolicy() & Qt::TabFocus))
            continue;
        ++stops;
        EXPECT_FALSE(widget->accessibleName().isEmpty()) << widget->metaObject()->className();
    }
    // The back arrow, the picture and the five thumbnails.
    EXPECT_EQ(stops, 7);
}

TEST_F(PhotoGalleryPageTest, OnePictureHasNoStripAndTheGivenTitle) {
    auto titled = open(galleryOf(1, 0, QStringLiteral("Жизнь офиса")));
    EXPECT_EQ(titled->strip(), nullptr);
    EXPECT_EQ(titled->stripPanel(), nullptr);
    EXPECT_EQ(titled->titleText(), QStringLiteral("Жизнь офиса"));
    auto untitled = open(galleryOf(1, 0));
    EXPECT_EQ(untitled->titleText(), QString());
}

TEST_F(PhotoGalleryPageTest, ATapHidesTheBarAndTheStripAndTheNextBringsThemBack) {
    auto page = open(galleryOf(3, 0));
    ASSERT_TRUE(page->appBar()->isVisible());
    ASSERT_TRUE(page->stripPanel()->isVisible());
    QTest::mouseClick(page->pager(), Qt::LeftButton, {}, QPoint(400, 300));
    settle();
    EXPECT_TRUE(page->state().isInfoHidden());
    EXPECT_FALSE(page->appBar()->isVisible());
    EXPECT_FALSE(page->stripPanel()->isVisible());
    EXPECT_EQ(page->titleText(), QString());
    QTest::mouseClick(page->pager(), Qt::LeftButton, {}, QPoint(400, 300));
    settle();
    EXPECT_TRUE(page->appBar()->isVisible());
    EXPECT_TRUE(page->stripPanel()->isVisible());
    EXPECT_EQ(closed, 0);
    // The bar's own arrow and Escape close it, once.
    QTest::keyClick(page->pager(), Qt::Key_Escape);
    EXPECT_EQ(closed, 1);
}

TEST_F(PhotoGalleryPageTest, FiveHundredAddressesMakeOnlyWhatIsInView) {
    auto page = open(galleryOf(500, 250), QSize(1280, 800));
    EXPECT_EQ(page->titleText(), QStringLiteral("251 из 500"));
    int pictures = 0;
    for (int i = 0; i < 500; ++i)
        pictures += page->pager()->pictureAt(i) ? 1 : 0;
    EXPECT_EQ(pictures, 3) << "the picture shown and its neighbours";
    // The chosen thumbnail is in view from the start, and only its neighbours in view are made.
    ASSERT_NE(page->strip()->thumbnailAt(250), nullptr);
    EXPECT_TRUE(page->strip()->thumbnailAt(250)->isVisible());
    EXPECT_LE(page->strip()->madeCount(), 1280 / (26 + 8) + 2);
    QTest::keyClick(page->pager(), Qt::Key_Right);
    settle(1);
    EXPECT_EQ(page->titleText(), QStringLiteral("252 из 500"));
}

} // namespace
