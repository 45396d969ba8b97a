// The photo viewer: where it opens, its counter in both layouts, the zoom's limit, the arrows and
// the gestures that close it.

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_messenger/pages/gallery/matrix_photo_gallery_page.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

using namespace zanth;
using namespace zanth::messenger;

namespace {

// The photos have no url, so the size announced here is all the viewer has to fit them by. An
// empty caption leaves the field untouched.
QList<PhotoMessage> galleryPhotos(int count, const QString& caption = {}) {
    QList<PhotoMessage> out;
    for (int i = 0; i < count; ++i) {
        PhotoMessage p;
        p.id = QStringLiteral("$p%1").arg(i);
        p.width = 800;
        p.height = 600;
        if (!caption.isEmpty())
            p.caption = caption;
        out << p;
    }
    return out;
}

MatrixPhotoGalleryStateLocal::Params galleryParams(int count, int initial, const QString& caption = {}) {
    MatrixPhotoGalleryStateLocal::Params params;
    params.images = galleryPhotos(count, caption);
    params.initialIndex = initial;
    return params;
}

TEST(PhotoGallery, OpensAtAValidIndexAndCountsInBothLayouts) {
    // With five photos the valid indexes are 0 to 4. Both -1 and 5 open the first photo: an index
    // past the end is not moved back to the last one.
    for (const int initial : {-1, 5, 0}) {
        MatrixPhotoGalleryStateLocal state(galleryParams(5, initial));
        state.initialize();
        EXPECT_EQ(state.index(), 0) << initial;
    }
    KitContext kit;
    MatrixPhotoGalleryPage page(kit, galleryParams(5, 1), {});
    // The width chooses the form of the counter, and index 1 is shown as 2 because people count
    // from one.
    page.resize(500, 800);
    EXPECT_EQ(page.counterText(), QStringLiteral("2 из 5"));
    page.resize(1000, 800);
    EXPECT_EQ(page.counterText(), QStringLiteral("2/5"));

    // A lone photo needs no counter and no arrows, even in the wide layout that shows them for
    // albums, and its caption is held back too although it has one.
    MatrixPhotoGalleryPage single(kit, galleryParams(1, 0, QStringLiteral("Подпись")), {});
    single.resize(1000, 800);
    EXPECT_EQ(single.counterText(), QString());
    EXPECT_FALSE(single.showsArrows());
    EXPECT_FALSE(single.state().showCaption());

    // The album's text stands on every photo over their own captions.
    auto withText = galleryParams(3, 0, QStringLiteral("своя"));
    withText.text = QStringLiteral("Текст альбома");
    MatrixPhotoGalleryStateLocal album(withText);
    album.initialize();
    EXPECT_EQ(album.caption(), QStringLiteral("Текст альбома"));
    EXPECT_TRUE(album.showCaption());
}

TEST(PhotoGallery, ZoomStopsBelowTen) {
    MatrixPhotoGalleryStateLocal state(galleryParams(2, 0));
    state.initialize();
    // The zoom keeps the middle of this area in place, so the size has to be set before the first
    // step.
    state.setConstraints(QSizeF(1000, 800));
    // The expected scale fits steps of 1.1: 24 of them give 9.85, and a 25th would give 10.83,
    // above ten.
    for (int i = 0; i < 24; ++i)
        ASSERT_TRUE(state.zoomIn()) << i;
    EXPECT_NEAR(state.transformation().m11(), 9.85, 0.01);
    // A refused step must leave the transformation exactly as it was, not bring it up to the
    // limit.
    const QTransform before = state.transformation();
    EXPECT_FALSE(state.zoomIn());
    EXPECT_EQ(state.transformation(), before);
    // The centre stays where it was.
    const QPointF scene = before.inverted().map(QPointF(500, 400));
    EXPECT_NEAR(scene.x(), 500, 1e-6);
    EXPECT_NEAR(scene.y(), 400, 1e-6);
}

TEST(PhotoGallery, ArrowsPageAndGesturesClose) {
    KitContext kit;
    kit.setOptimizedGraphics(true);
    int closed = 0;
    // The page opens on the second of two photos, so there is a way back and none forward.
    MatrixPhotoGalleryPage page(kit, galleryParams(2, 1), [&] { ++closed; });
    page.resize(500, 800);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    EXPECT_FALSE(page.state().showNextButton());
    EXPECT_TRUE(page.state().showPrevButton());
    QTest::mouseClick(&page, Qt::LeftButton, {}, page.prevRect().center().toPoint());
    EXPECT_EQ(page.state().index(), 0);
    EXPECT_EQ(page.counterText(), QStringLiteral("1 из 2"));
    EXPECT_FALSE(page.state().showPrevButton());
    EXPECT_FALSE(page.isMoving()); // still graphics: a jump

    // A tap hides the bars and the counter; another brings them back.
    QTest::mouseClick(&page, Qt::LeftButton, {}, QPoint(250, 300));
    EXPECT_FALSE(page.state().showEventInfo());
    EXPECT_EQ(page.counterText(), QString());
    QTest::mouseClick(&page, Qt::LeftButton, {}, QPoint(250, 300));
    EXPECT_TRUE(page.state().showEventInfo());

    // A mouse drag pans and never closes.
    QTest::mousePress(&page, Qt::LeftButton, {}, QPoint(250, 300));
    // A move event names no button of its own. The left button is passed as held, which makes this
    // a drag, and its 100 px are well beyond what closes the page for a finger.
    QMouseEvent move(QEvent::MouseMove, QPointF(250, 400), page.mapToGlobal(QPointF(250, 400)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&page, &move);
    QTest::mouseRelease(&page, Qt::LeftButton, {}, QPoint(250, 400));
    EXPECT_EQ(closed, 0);

    // Two fingers moving far never close; one finger moving 31 px in one update does.
    QPointingDevice* screen = QTest::createTouchDevice();
    // Each touchEvent() sequence is sent when the temporary object dies at the end of the
    // statement, so one line is one update with both fingers in it.
    QTest::touchEvent(&page, screen).press(0, QPoint(200, 300)).press(1, QPoint(300, 300));
    QTest::touchEvent(&page, screen).move(0, QPoint(200, 400)).move(1, QPoint(300, 400));
    QTest::touchEvent(&page, screen).release(0, QPoint(200, 400)).release(1, QPoint(300, 400));
    EXPECT_EQ(closed, 0);
    QTest::touchEvent(&page, screen).press(0, QPoint(250, 300));
    // This update moves the finger by 30 px and does not close; the next, from 330 to 361, moves
    // it by 31 and does. The distance counts within one update and not from the press.
    QTest::touchEvent(&page, screen).move(0, QPoint(250, 330));
    EXPECT_EQ(closed, 0);
    QTest::touchEvent(&page, screen).move(0, QPoint(250, 361));
    // The page closes on the move itself, before the finger is lifted.
    EXPECT_EQ(closed, 1);
    QTest::touchEvent(&page, screen).release(0, QPoint(250, 361));
}

TEST(PhotoGallery, EveryPageIsLoadedAtTheSizeItIsShownAt) {
    KitContext kit;
    kit.setOptimizedGraphics(true);
    MatrixPhotoGalleryPage page(kit, galleryParams(4, 0), {});
    page.resize(500, 800);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // Three steps over four photos, so the page after the current one exists at every step.
    for (int step = 0; step < 3; ++step) {
        const int current = page.state().index();
        ASSERT_NE(page.pictureAt(current), nullptr);
        EXPECT_TRUE(page.pictureAt(current)->isVisible());
        // An 800 x 600 photo fitted whole into 500 x 800.
        const QSize shownSize = page.pictureAt(current)->size();
        // The smaller of 500 / 800 and 800 / 600 is 0.625, which gives 500 x 375.
        EXPECT_EQ(shownSize.width(), 500);
        EXPECT_NEAR(shownSize.height(), 375, 1);
        // The next one waits hidden, already at its size: its picture is requested for it.
        UIImageView* next = page.pictureAt(current + 1);
        ASSERT_NE(next, nullptr) << current;
        EXPECT_FALSE(next->isVisible());
        EXPECT_EQ(next->size(), shownSize) << current + 1;
        QTest::mouseClick(&page, Qt::LeftButton, {}, page.nextRect().center().toPoint());
        // The next round looks at the page after this one, so the test stops if the arrow did not
        // turn it.
        ASSERT_EQ(page.state().index(), current + 1);
    }
}

// The album's pictures are 200 x 160, while their messages announced 800 x 600 and, for the
// third, a portrait 600 x 800: every page, reached by the arrows, is fitted to the window by the
// picture it shows, and again after a resize.
TEST(PhotoGallery, EveryPageIsFittedByItsOwnPictureWhateverItsMessageAnnounced) {
    KitContext kit;
    kit.setOptimizedGraphics(true);
    auto params = galleryParams(3, 0);
    for (PhotoMessage& photo : params.images)
        photo.url = QStringLiteral("packages/zanth_common/assets/images/motivation/campaign.png");
    params.images[2].width = 600;
    params.images[2].height = 800;
    MatrixPhotoGalleryPage page(kit, std::move(params), {});
    page.resize(1000, 700);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // The window's size is read at each call, so the same check holds after the resize. At 1000 x
    // 700 the scale is 4.375 and the picture takes 875 x 700, where the announced 800 x 600 would
    // give about 933 x 700 and the portrait one 525 x 700.
    const auto fittedSize = [&page] {
        const double scale = std::min(page.width() / 200.0, page.height() / 160.0);
        return QSizeF(200 * scale, 160 * scale);
    };
    const auto expectFitted = [&](int index) {
        UIImageView* shown = page.pictureAt(index);
        ASSERT_NE(shown, nullptr) << index;
        // The picture's real size is known once it has loaded, so the geometry is read after that.
        // An ASSERT in a lambda leaves the lambda alone, and the test itself goes on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown->state() == UIImageView::State::loaded; })) << index;
        EXPECT_TRUE(shown->isVisible()) << index;
        EXPECT_NEAR(shown->width(), fittedSize().width(), 1) << index << " at " << page.width();
        EXPECT_NEAR(shown->height(), fittedSize().height(), 1) << index << " at " << page.width();
    };
    expectFitted(0);
    for (int index = 1; index < 3; ++index) {
        QTest::keyClick(&page, Qt::Key_Right);
        ASSERT_EQ(page.state().index(), index);
        expectFitted(index);
    }
    // At 600 x 900 the width sets the limit: the scale is 3 and the picture 600 x 480. It has
    // already loaded, so this checks that a new window size alone fits it again.
    page.resize(600, 900);
    expectFitted(2);
}

TEST(PhotoGallery, PagesMoveWithGraphicsOn) {
    KitContext kit;
    kit.setOptimizedGraphics(false);
    MatrixPhotoGalleryPage page(kit, galleryParams(3, 0), {});
    page.resize(1000, 800);
    QTest::keyClick(&page, Qt::Key_Right);
    // The index changes at once, while the picture is still on its way; code that reads it during
    // the movement gets the new page.
    EXPECT_EQ(page.state().index(), 1);
    EXPECT_TRUE(page.isMoving());
    // The zoom key is pressed before the event loop has run, so it has to work while the page is
    // still moving.
    QTest::keyClick(&page, Qt::Key_Plus);
    EXPECT_GT(page.state().transformation().m11(), 1.0);
}

} // namespace
