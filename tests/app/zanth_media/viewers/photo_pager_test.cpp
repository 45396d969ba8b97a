// The viewers' pager and zoom: the zoom's limits and pans, swipes that turn pages and stop at the
// ends, and the plain image viewer over it: its title, its start and what its back arrow hands back.

#include "support/ui/surface_taps.h"
#include "zanth_common/ui/kit/app_bar_back.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_media/viewers/zanth_image_viewer.h"
#include "zanth_media/viewers/zoom_transform.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

using namespace zanth;
using testsupport::settle;
using testsupport::tap;

namespace {

// The steps share one ZoomTransform and build on each other: the refusals hold at scale 1, the
// pans need the zoom reached by the loop, and the last loop brings it back to 1.
TEST(ZoomTransform, ZoomsFromTheFittedPictureToBelowTenAndPansOnlyOverThePicture) {
    ZoomTransform zoom;
    zoom.setViewport(QSizeF(1000, 800));
    EXPECT_FALSE(zoom.zoomBy(0.9)) << "nothing below the fitted picture";
    EXPECT_FALSE(zoom.panBy(QPointF(50, 50))) << "a fitted picture does not move";
    // Zooming about a point keeps the picture's point under it.
    ASSERT_TRUE(zoom.zoomBy(2, QPointF(250, 200)));
    // Scaling by 2 about x = 250 maps x to 2x - 250, so 250 maps to itself, and so does its
    // inverse.
    EXPECT_EQ(zoom.transform().inverted().map(QPointF(250, 200)), QPointF(250, 200));
    int steps = 0;
    // A step that would cross the limit is refused whole, not cut down to the limit, which is why
    // the loop ends below it. With a limit of 10, 2 * 1.1^16 is about 9.19 and one more step would
    // give 10.1.
    while (zoom.zoomBy(1.1))
        ++steps;
    EXPECT_GT(steps, 0);
    EXPECT_LT(zoom.scale(), ZoomTransform::kMaxScale);
    EXPECT_GT(zoom.scale() * 1.1, ZoomTransform::kMaxScale);
    // Pans stop where the picture's edge meets the viewport's.
    const double s = zoom.scale();
    // Far more than the picture can move, so the pan is cut to what is left and still counts as a
    // move. The next one, with nothing left, returns false.
    EXPECT_TRUE(zoom.panBy(QPointF(1e6, 1e6)));
    EXPECT_EQ(zoom.transform().dx(), 0);
    EXPECT_EQ(zoom.transform().dy(), 0);
    EXPECT_FALSE(zoom.panBy(QPointF(10, 10)));
    EXPECT_TRUE(zoom.panBy(QPointF(-1e6, -1e6)));
    // The picture is 1000 * s wide, so its right edge meets the viewport's when its left edge is
    // at 1000 - 1000 * s; at s = 2 that would be -1000.
    EXPECT_NEAR(zoom.transform().dx(), 1000 * (1 - s), 1e-6);
    EXPECT_NEAR(zoom.transform().dy(), 800 * (1 - s), 1e-6);
    // Zooming out past the fitted picture comes back to it.
    while (zoom.zoomBy(0.5)) {
    }
    EXPECT_TRUE(zoom.isIdentity());
    // NaN compares false with every number, so a check for "too small or too large" alone would
    // let it through.
    for (const double bad : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_FALSE(zoom.zoomBy(bad)) << bad;
}

QList<QString> addresses(int count) {
    QList<QString> out;
    for (int i = 0; i < count; ++i)
        out << QStringLiteral("https://stand.example.test/pictures/%1.png").arg(i);
    return out;
}

class ImageViewerTest : public ::testing::Test {
protected:
    // Every viewer opened in one test reports to the same results list. The callback holds the
    // fixture's address, so a viewer must not outlive the fixture; the tests keep theirs in local
    // variables.
    std::unique_ptr<ZanthImageViewer> open(std::optional<QList<QString>> files, std::optional<QList<QString>> urls,
                                           int index) {
        kit.setOptimizedGraphics(true);
        auto viewer = std::make_unique<ZanthImageViewer>(kit, std::move(files), std::move(urls), index,
                                                         [this](QVariant result) { results << result; });
        viewer->resize(600, 800);
        viewer->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(viewer.get()));
        return viewer;
    }
    // One drag of the mouse across the pager, from right to left (to the next picture) or back.
    static void swipe(PhotoPager* pager, int dx) {
        // Starts half the drag away from the middle so that the whole drag stays inside the pager:
        // at a width of 600, dx = -300 runs from x = 450 to x = 150.
        const QPoint from(pager->width() / 2 - dx / 2, pager->height() / 2);
        const QPoint to = from + QPoint(dx, 0);
        QTest::mousePress(pager, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 4; ++step) {
            const QPointF at = from + QPointF(dx * step / 4.0, 0);
            // A move names no button as its cause but reports the left one as held, which is how a
            // drag differs from hovering. sendEvent delivers at once, so all four moves are
            // handled before the release.
            QMouseEvent move(QEvent::MouseMove, at, pager->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QCoreApplication::sendEvent(pager, &move);
        }
        QTest::mouseRelease(pager, Qt::LeftButton, {}, to);
    }
    KitContext kit;
    // One entry for each close: the index from the back arrow, an invalid QVariant from Escape or
    // a fling.
    QList<QVariant> results;
};

TEST_F(ImageViewerTest, SwipedTwiceFromTheSecondTheBackArrowHandsBackTheFourth) {
    auto viewer = open(std::nullopt, addresses(4), 1);
    // The title counts from one, the index from zero.
    EXPECT_EQ(viewer->title(), QStringLiteral("2 из 4"));
    swipe(viewer->pager(), -300);
    swipe(viewer->pager(), -300);
    EXPECT_EQ(viewer->currentIndex(), 3);
    EXPECT_EQ(viewer->appBar()->titleView()->text(), QStringLiteral("4 из 4"));
    // The last picture stops a further swipe.
    swipe(viewer->pager(), -300);
    EXPECT_EQ(viewer->currentIndex(), 3);
    // A short drag turns nothing.
    swipe(viewer->pager(), 60);
    EXPECT_EQ(viewer->currentIndex(), 3);
    auto* back = viewer->appBar()->backButton();
    ASSERT_NE(back, nullptr);
    tap(back);
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results.front(), QVariant(3));
}

TEST_F(ImageViewerTest, ItStartsAtAPictureItHasAndShowsTheFilesOverTheAddresses) {
    // An index past the end falls back to the first picture, not to the nearest one, which would
    // be 2.
    auto outside = open(std::nullopt, addresses(3), 5);
    EXPECT_EQ(outside->currentIndex(), 0);
    EXPECT_EQ(outside->title(), QStringLiteral("1 из 3"));

    // A lone picture gets no "1 из 1".
    auto single = open(std::nullopt, addresses(1), 0);
    EXPECT_EQ(single->title(), QString());
    swipe(single->pager(), -300);
    EXPECT_EQ(single->currentIndex(), 0);

    const QList<QString> files = {QStringLiteral("/tmp/ad-photo-1.jpg"), QStringLiteral("/tmp/ad-photo-2.jpg")};
    // Files win as a whole: the count is their two, and the third address is not appended.
    auto both = open(files, addresses(3), 0);
    EXPECT_EQ(both->count(), 2);
    EXPECT_EQ(both->fileAt(1), files.at(1));
    EXPECT_EQ(both->urlAt(1), std::nullopt);
    auto* picture = qobject_cast<UIImageView*>(both->pager()->pictureAt(0));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->source(), UIImageView::Source::file);

    // An empty list of files is still a given list, so the viewer shows nothing instead of turning
    // to the addresses.
    auto none = open(QList<QString>(), addresses(3), 0);
    EXPECT_EQ(none->count(), 0);
    EXPECT_EQ(none->title(), QString());
    EXPECT_EQ(none->pager()->pictureAt(0), nullptr);

    // Escape closes without a value.
    QTest::keyClick(both->pager(), Qt::Key_Escape);
    // Four viewers are open here, but only the one that got the key has reported.
    ASSERT_EQ(results.size(), 1);
    EXPECT_FALSE(results.front().isValid());
}

TEST_F(ImageViewerTest, TheKeysPageAndZoomAndPagingOpensTheNextPictureFitted) {
    auto viewer = open(std::nullopt, addresses(3), 0);
    PhotoPager* pager = viewer->pager();
    QTest::keyClick(pager, Qt::Key_Plus);
    QTest::keyClick(pager, Qt::Key_Plus);
    // Each key press multiplies the scale by 1.1, and 1.1 * 1.1 = 1.21.
    EXPECT_NEAR(pager->zoom().scale(), 1.21, 1e-9);
    // A zoomed picture pans under a drag instead of turning.
    const QTransform before = pager->zoom().transform();
    swipe(pager, -300);
    EXPECT_EQ(viewer->currentIndex(), 0);
    EXPECT_NE(pager->zoom().transform(), before);
    // The key turns the page even while the picture is zoomed, unlike the drag above.
    QTest::keyClick(pager, Qt::Key_Right);
    EXPECT_EQ(viewer->currentIndex(), 1);
    EXPECT_TRUE(pager->zoom().isIdentity());
    QTest::keyClick(pager, Qt::Key_Left);
    EXPECT_EQ(viewer->currentIndex(), 0);
}

TEST_F(ImageViewerTest, FingersSpreadingZoomAndOneFingerMovingFastUpOrDownCloses) {
    auto viewer = open(std::nullopt, addresses(2), 0);
    PhotoPager* pager = viewer->pager();
    QPointingDevice* screen = QTest::createTouchDevice();
    QTest::touchEvent(pager, screen).press(0, QPoint(250, 300)).press(1, QPoint(350, 300));
    // The gap grows from 100 to 200 while the middle drops by 80, more than the 31 that closes
    // with one finger below. Each touchEvent statement sends its event when its temporary ends, so
    // both fingers move in one event.
    QTest::touchEvent(pager, screen).move(0, QPoint(200, 380)).move(1, QPoint(400, 380));
    QTest::touchEvent(pager, screen).release(0, QPoint(200, 380)).release(1, QPoint(400, 380));
    EXPECT_NEAR(pager->zoom().scale(), 2.0, 1e-6) << "the fingers twice as far apart";
    EXPECT_TRUE(results.isEmpty()) << "a pinch never closes";
    EXPECT_EQ(viewer->currentIndex(), 0);

    QTest::touchEvent(pager, screen).press(0, QPoint(300, 300));
    // 31 pixels with no wait between the events make a fast move. The picture is still at scale 2
    // from the pinch, so a zoomed picture closes this way too.
    QTest::touchEvent(pager, screen).move(0, QPoint(300, 331));
    QTest::touchEvent(pager, screen).release(0, QPoint(300, 331));
    ASSERT_EQ(results.size(), 1);
    EXPECT_FALSE(results.front().isValid());
}

} // namespace
