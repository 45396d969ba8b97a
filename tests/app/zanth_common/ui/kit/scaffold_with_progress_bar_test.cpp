// The reading page and its progress bar: the pages-left texts, jumping by the slider, hiding the
// bar by a tap, and a document that cannot be read.

#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/ui/kit/horizontal_text_progress_bar.h"
#include "zanth_common/ui/kit/scaffold_with_progress_bar.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_markdown_content.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace zanth;

namespace {

// Checks the progress bar alone first, then the whole reading page around it. On the page the
// scroll bar and the slider drive each other: a scroll creates the bar and sets its percent, and a
// press on the slider moves the scroll bar. A tap on the content toggles the bar. The page gets
// its document through a read callback, so a test can hand in a long text, a short one or none,
// and failures come back through the event bus and the crash callback.
TEST(HorizontalTextProgressBarTest, PagesLeftInRussianPluralsAndTheFinalText) {
    struct Case {
        int count;
        int current;
        QString text;
    };
    // The number left is count - current, and the word form follows the Russian rules: 30 - 9 = 21
    // takes the singular because it ends in 1, while 20 - 8 = 12 takes the same form as 5 although
    // it ends in 2. Equal numbers give the final text, and a current page past the count gives an
    // empty string.
    for (const Case& c : QList<Case>{{7, 7, "Все прочтено"},
                                     {7, 4, "Осталось 3 страницы"},
                                     {7, 6, "Осталась 1 страница"},
                                     {10, 5, "Осталось 5 страниц"},
                                     {30, 9, "Осталась 21 страница"},
                                     {20, 8, "Осталось 12 страниц"},
                                     {7, 8, ""}}) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(HorizontalTextProgressBar::remainingText(c.count, c.current, "Все прочтено"), c.text);
    }
}

TEST(HorizontalTextProgressBarTest, TheSliderReportsTheShareUnderThePointer) {
    KitContext kit;
    QList<int> changes;
    HorizontalTextProgressBar::Settings s;
    s.pagesCount = 7;
    s.currentPage = 2;
    s.percent = 30;
    s.onChanged = [&](int value) { changes.append(value); };
    HorizontalTextProgressBar bar(kit, s);
    bar.resize(300, bar.sizeHint().height());
    bar.show();
    EXPECT_GE(bar.height(), HorizontalTextProgressBar::kMinHeight);
    const QRectF track = bar.trackRect();
    // The mouse events go to the child that lies under the track. The points are in the bar's
    // coordinates and are passed on unchanged, which relies on the child starting at the bar's own
    // corner.
    QWidget* face = bar.childAt(track.center().toPoint());
    ASSERT_NE(face, nullptr);
    // A press 10 past the right end is held to 100 rather than reported as more.
    QTest::mousePress(face, Qt::LeftButton, {}, QPoint(int(track.right()) + 10, int(track.center().y())));
    QTest::mouseMove(face, QPoint(int(track.left() + track.width() / 2), int(track.center().y())));
    QTest::mouseRelease(face, Qt::LeftButton, {}, QPoint(int(track.left()) - 10, int(track.center().y())));
    ASSERT_GE(changes.size(), 2);
    EXPECT_EQ(changes[0], 100);
    // The pointer is truncated to whole pixels, so the middle of the track may come out one
    // percent off.
    EXPECT_NEAR(changes[1], 50, 1);

    // The thumb sits at the percent, in yellow to its left and white to its right.
    const QImage shown = bar.grab().toImage();
    const int y = int(track.center().y());
    // The percent given in the settings is 30, so a sample at 15 % falls left of the thumb and one
    // at 80 % right of it.
    EXPECT_EQ(shown.pixel(int(track.left() + track.width() * 0.15), y), HorizontalTextProgressBar::kActive);
    EXPECT_EQ(shown.pixel(int(track.left() + track.width() * 0.8), y), 0xFFFFFFFFu);
}

class ReadingPageTest : public ::testing::Test {
protected:
    // Builds and shows a page over the given text. With no document the read callback fills in the
    // error and returns nothing, which is how a failed load looks to the page. The crash callback
    // writes into the fixture, so the page must not outlive it.
    std::unique_ptr<ScaffoldWithProgressBar> make(std::optional<QString> document) {
        ScaffoldWithProgressBar::Settings s;
        s.document = "docs/history.md";
        s.picture = "";
        s.title = "История компании";
        s.read = [document](const QString& path, QString& error) -> std::optional<QString> {
            if (!document)
                error = "Unable to load asset: " + path;
            return document;
        };
        s.bus = &EventBus::instance();
        s.reportCrash = [this](const QString& error) { crashes.append(error); };
        auto page = std::make_unique<ScaffoldWithProgressBar>(kit, std::move(s));
        page->resize(480, 640);
        page->show();
        // The second pass picks up work that the first one may have queued, so the tests start
        // from a settled page.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return page;
    }
    static QString longDocument() {
        QString text = "# История\n\n";
        for (int i = 0; i < 80; ++i)
            text += QString("Абзац %1: компания росла и менялась, а вместе с ней и люди.\n\n").arg(i);
        return text;
    }

    KitContext kit;
    QStringList crashes;
};

TEST_F(ReadingPageTest, TheBarAppearsAtTheFirstScrollJumpsToTheEndAndHidesOnATap) {
    auto page = make(longDocument());
    ASSERT_EQ(page->bodyState(), "document");
    EXPECT_EQ(page->progressBar(), nullptr) << "no bar before the first scroll";
    QScrollBar* scroll = page->scrollArea()->verticalScrollBar();
    ASSERT_GT(scroll->maximum(), 0);
    // A quarter rounded up: the whole percentage rounds down to 25 whatever the range.
    scroll->setValue((scroll->maximum() + 3) / 4);
    ASSERT_NE(page->progressBar(), nullptr);
    const int pages = *page->pagesCount();
    // Pages count the distance that can be scrolled, not the whole text: a range of 1800 in a
    // viewport of 600 makes 3, although the text is four viewports tall.
    EXPECT_EQ(pages, int(std::lround(double(scroll->maximum()) / page->scrollArea()->viewport()->height())));
    // With a maximum of 1001 the value is 1004 / 4 = 251, or 25.07 %, which gives 25. Plain
    // division would give 250, or 24.98 %, and so 24.
    EXPECT_EQ(*page->percent(), 25);

    // Dragging the slider to its end reaches the end of the document and reads "all read".
    HorizontalTextProgressBar* bar = page->progressBar();
    const QRectF track = bar->trackRect();
    QWidget* face = bar->childAt(track.center().toPoint());
    // 4 pixels past the end of the track still count as 100 %, and the scroll bar has moved by the
    // time the click returns.
    QTest::mouseClick(face, Qt::LeftButton, {}, QPoint(int(track.right()) + 4, int(track.center().y())));
    EXPECT_EQ(scroll->value(), scroll->maximum());
    EXPECT_EQ(*page->percent(), 100);
    // The final text needs the current page to equal the page count, so this also checks that the
    // last position is numbered as the last page.
    EXPECT_EQ(HorizontalTextProgressBar::remainingText(bar->settings().pagesCount,
                                                       bar->settings().currentPage, "Все прочтено"),
              "Все прочтено");
    EXPECT_LE(bar->geometry().bottom(), page->height());

    // A tap on the content hides the bar below the window; the next scroll brings it back.
    QWidget* text = page->content();
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(40, 20));
    EXPECT_FALSE(page->isProgressBarShown());
    // Hiding moves the bar below the page's edge and does not delete it, so the pointer taken
    // earlier stays usable.
    EXPECT_GT(bar->geometry().bottom(), page->height());
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(40, 20));
    EXPECT_TRUE(page->isProgressBarShown()) << "a second tap shows it again";
    // Hidden once more, so that the scroll that follows is what brings the bar back. It goes from
    // the maximum to 0, since setting an unchanged value would emit no signal.
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(40, 20));
    scroll->setValue(0);
    EXPECT_TRUE(page->isProgressBarShown());
    EXPECT_EQ(*page->percent(), 0);
}

TEST_F(ReadingPageTest, AMissingDocumentShowsNothingFoundAndPostsAnUnshownFailure) {
    QList<AppException> posted;
    // Subscribed before the page is made, because the page reads its document while make() runs.
    // The bus is shared by the whole process, and the handler writes into posted, which is
    // declared first and so outlives the subscription.
    const Subscription subscription = EventBus::instance().subscribe<AppException>(
        nullptr, [&](const AppException& e) { posted.append(e); });
    auto page = make(std::nullopt);
    QCoreApplication::processEvents();
    EXPECT_EQ(page->bodyState(), "empty");
    auto* empty = page->findChild<ZanthEmptyResult*>();
    ASSERT_NE(empty, nullptr);
    ASSERT_NE(empty->titleView(), nullptr);
    EXPECT_EQ(empty->titleView()->text(), "По вашему запросу ничего не найдено");
    ASSERT_EQ(posted.size(), 1);
    EXPECT_FALSE(posted[0].show);
    // The text is the one the read callback put into its error argument, path included, carried
    // over unchanged.
    EXPECT_EQ(posted[0].error, std::optional<QString>("Unable to load asset: docs/history.md"));
    EXPECT_EQ(crashes.size(), 1);
    EXPECT_EQ(page->progressBar(), nullptr);
}

TEST_F(ReadingPageTest, AShortDocumentHasNoPagesToScroll) {
    auto page = make("Коротко.");
    QScrollBar* scroll = page->scrollArea()->verticalScrollBar();
    EXPECT_EQ(scroll->maximum(), 0);
    // With nothing to scroll, every percentage means position 0, and the jump must cope with a
    // range of zero.
    page->jumpToPercent(100);
    EXPECT_EQ(scroll->value(), 0);
}

} // namespace
