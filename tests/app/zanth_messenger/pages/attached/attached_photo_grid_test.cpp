// The photos tab's grid: columns by the window's width, square cells a pixel apart, only the
// cells in view drawn and their pictures asked for once, the trailing cell that pages, taps and
// the keyboard.

#include "support/ui/surface_taps.h"
#include "zanth_common/ui/kit/collapsing_scroll_view.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_messenger/pages/attached/room_attached_contents_view.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace zanth;
using namespace zanth::messenger;

namespace {

// Dividing by two gives photos 0 and 1 the id $e0, and 2 and 3 the id $e1. An id therefore does
// not single out a photo, and the tests tell photos apart by their url.
QList<PhotoMessage> photos(int count) {
    QList<PhotoMessage> list;
    for (int i = 0; i < count; ++i) {
        PhotoMessage photo;
        photo.id = QStringLiteral("$e%1").arg(i / 2); // two photos per album
        photo.url = QStringLiteral("mxc://lumo.test/p%1").arg(i);
        photo.name = QStringLiteral("p%1.jpg").arg(i);
        list << photo;
    }
    return list;
}

// The grid reports outward through two logs: the urls it asked pictures for and the indexes of the
// cells tapped. Tests drive the widget and then read these.
class PhotoGrid : public ::testing::Test {
protected:
    // The grid in a scrolling column as the details page holds it, its pictures answered at once.
    AttachedPhotoGrid* makeGrid(int photoCount, QSize window) {
        // A second call in the same test destroys the previous scroll area together with its grid,
        // so a pointer returned earlier must not be used after it.
        area = std::make_unique<QScrollArea>();
        area->setWidgetResizable(true);
        area->setFrameShape(QFrame::NoFrame);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        // Without margins the grid gets the full width of the viewport, which the checks on cell
        // positions near the window's edge count on.
        column->setContentsMargins(0, 0, 0, 0);
        auto* grid = new AttachedPhotoGrid(kit, [this](int index) { tapped << index; });
        // The answer arrives inside the request itself, before the source returns, so the grid has
        // to cope with a picture that comes while it is still asking.
        grid->setPhotoSource([this](const PhotoMessage& photo, QSize pixels, std::function<void(QImage)> done) {
            asked << photo.url;
            // A new QImage holds uninitialised pixels, hence the fill before it is handed over.
            QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::darkCyan);
            done(image);
        });
        // The number of columns goes by the window's width, which the grid is told and does not
        // take from its own size.
        grid->setWindowWidth(window.width());
        grid->setPhotos(photos(photoCount));
        column->addWidget(grid);
        // The stretch takes the spare height, so a grid with few photos is not pulled taller than
        // its rows.
        column->addStretch();
        area->setWidget(content);
        area->resize(window);
        area->show();
        // ASSERT_TRUE returns without a value and would not compile in a function that returns a
        // pointer, so a failure here is recorded and the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(area.get()));
        return grid;
    }
    // Members are destroyed in reverse order, so the context declared before the scroll area
    // outlives the widgets built with it.
    KitContext kit;
    std::unique_ptr<QScrollArea> area;
    // Repeated requests are kept, in the order they came, which is what lets a test find a picture
    // asked for twice.
    QStringList asked;
    QList<int> tapped;
};

} // namespace

TEST_F(PhotoGrid, ColumnsFollowTheWindowAndCellsAreSquaresOnePixelApart) {
    struct Case {
        int width;
        int columns;
    };
    // The widths stand on both sides of each step: 639 still has 3 columns and 640 has 4, 766
    // still has 4 and 767 has 5.
    for (const Case c : {Case{639, 3}, Case{640, 4}, Case{766, 4}, Case{767, 5}, Case{768, 5}}) {
        SCOPED_TRACE(c.width);
        AttachedPhotoGrid* grid = makeGrid(12, QSize(c.width, 600));
        EXPECT_EQ(grid->columns(), c.columns);
        const QRect first = grid->cellRect(0);
        EXPECT_EQ(first.width(), first.height());
        // QRect::right() is the last pixel inside the cell, so the next cell begins at right() + 2
        // when one pixel lies between them.
        EXPECT_EQ(grid->cellRect(1).left(), first.right() + 2) << "one pixel between columns";
        EXPECT_EQ(grid->cellRect(c.columns).top(), first.bottom() + 2) << "one pixel between rows";
        // Each column takes the cell and one pixel of gap, except that the last has no gap, and
        // counting starts at zero. Four cells of 159 end at 160 * 4 - 2 = 638.
        EXPECT_EQ(grid->cellRect(c.columns - 1).right(), (first.width() + 1) * c.columns - 2);
        // The width rarely divides evenly among the columns, so a few pixels may be left over at
        // the right edge.
        EXPECT_LE(grid->cellRect(c.columns - 1).right(), grid->width() - 1);
    }
}

TEST_F(PhotoGrid, ThousandsOfPhotosDrawOnlyTheCellsInViewAndAskForEachPictureOnce) {
    AttachedPhotoGrid* grid = makeGrid(3000, QSize(1280, 720));
    ASSERT_EQ(grid->columns(), 5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->lastPaintedCells() > 0; }, 5000));
    const int cell = grid->cellSize() + 1;
    // Beyond the whole rows that fit, two more may be cut by the top and bottom edges. With cells
    // of 255 and their gap, 720 / 256 is 2, so at most 4 rows of 5 make 20 cells.
    const int inView = (720 / cell + 2) * 5;
    EXPECT_LE(grid->lastPaintedCells(), inView);
    EXPECT_LE(asked.size(), inView) << "pictures are asked for the cells drawn, not for all 3000";
    EXPECT_TRUE(asked.contains("mxc://lumo.test/p0"));
    EXPECT_FALSE(asked.contains("mxc://lumo.test/p2999"));

    // Drawn again: nothing asked twice.
    const int before = int(asked.size());
    // repaint() draws before it returns, so the number of requests can be compared on the next
    // line.
    grid->repaint();
    EXPECT_EQ(asked.size(), before);
    // removeDuplicates() returns how many entries it took out; zero means that no url was logged
    // twice.
    EXPECT_EQ(asked.removeDuplicates(), 0);

    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    // The drawing after a scroll comes through the event loop, so the last photo's request has to
    // be waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked.contains("mxc://lumo.test/p2999"); }, 5000));
    // The jump to the end may add one more view of cells and two rows to spare. Loading the rows
    // passed over would go far beyond this bound.
    EXPECT_LE(asked.size(), 2 * inView + 10);
}

TEST_F(PhotoGrid, TheTrailingCellAsksForTheNextPageOncePerPageAndRetriesWhenFailed) {
    // Four photos at five columns leave the fifth place of the first row to the trailing cell, so
    // it is in view at once.
    AttachedPhotoGrid* grid = makeGrid(4, QSize(800, 600));
    int needed = 0;
    int retried = 0;
    grid->setOnNeedMore([&] { ++needed; });
    grid->setOnRetry([&] { ++retried; });
    grid->setTrailing(AttachedPhotoGrid::Trailing::placeholder);
    EXPECT_EQ(grid->cellCount(), 5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return needed == 1; }, 5000));
    // Drawing is what sets off the ask, so the grid is drawn once more, and pending events are run
    // to let a delayed ask show up before the count is read.
    grid->repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(needed, 1) << "drawn again with the same photos: no second ask";

    // The trailing cell is still a placeholder; the longer list alone allows the next ask.
    grid->setPhotos(photos(8));
    ASSERT_TRUE(QTest::qWaitFor([&] { return needed == 2; }, 5000)) << "a new page, a new ask";

    grid->setTrailing(AttachedPhotoGrid::Trailing::retry);
    QCoreApplication::processEvents();
    // Eight photos take the cells 0 to 7, so the trailing cell has index 8.
    const QPoint trailing = grid->cellRect(8).center();
    QTest::mouseClick(grid, Qt::LeftButton, {}, trailing);
    EXPECT_EQ(retried, 1);
    // In the retry state the grid waits for a tap, and that tap reaches the retry callback without
    // also counting as a need for more.
    EXPECT_EQ(needed, 2);
}

TEST_F(PhotoGrid, ACellOpensItsPhotoByTapOrByTheKeyboard) {
    AttachedPhotoGrid* grid = makeGrid(10, QSize(800, 600));
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(7).center());
    EXPECT_EQ(tapped, QList<int>{7});
    // The pixel between two cells is no cell.
    QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(grid->cellRect(0).right() + 1, 5));
    EXPECT_EQ(tapped, QList<int>{7});

    // The keyboard goes on from the cell tapped: left to 6, up a row to 1.
    ASSERT_EQ(grid->columns(), 5);
    tapped.clear();
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Left);
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(grid->currentCell(), 1);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(tapped, QList<int>{1});
    // From cell 1 the first press goes to 6. The second would go to 11, past the last of ten
    // photos, and stops at 9.
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->currentCell(), 9) << "held at the last cell";
}

TEST_F(PhotoGrid, TheKeyboardsCellScrollsIntoViewInTheDetailsCollapsingView) {
    // 60 photos at 5 columns: twelve rows of about 160, far taller than the view.
    auto* grid = new AttachedPhotoGrid(kit, [this](int index) { tapped << index; });
    grid->setPhotoSource([](const PhotoMessage&, QSize pixels, std::function<void(QImage)> done) {
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::darkCyan);
        done(image);
    });
    grid->setWindowWidth(800);
    grid->setPhotos(photos(60));
    CollapsingScrollView::Settings settings;
    // An empty header with both extents at zero leaves the whole view to the grid, so scrolling
    // moves the cells from the first pixel.
    settings.header = new QWidget;
    settings.maxExtent = 0;
    settings.minExtent = 0;
    settings.content = grid;
    settings.zoomOnOverscroll = false;
    CollapsingScrollView view(std::move(settings));
    view.resize(800, 500);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    grid->setFocus();
    // The cell's rectangle is moved into the viewport's coordinates and must lie wholly inside; a
    // cell cut by an edge does not count as shown.
    const auto shown = [&](int cell) {
        const QRect rect(grid->mapTo(view.viewport(), grid->cellRect(cell).topLeft()), grid->cellRect(cell).size());
        return view.viewport()->rect().contains(rect);
    };
    // Ten rows of five lead from cell 0 to 50. At about 160 a row its top lies near 1600, far
    // below a view of 500, so the key has to scroll.
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->currentCell(), 50);
    EXPECT_GT(view.verticalScrollBar()->value(), 0);
    EXPECT_TRUE(shown(50)) << "the cell reached is in view";
    // The way back checks scrolling upwards, where the cell reached is cut off at the top and not
    // at the bottom.
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(grid->currentCell(), 0);
    EXPECT_TRUE(shown(0));
}
