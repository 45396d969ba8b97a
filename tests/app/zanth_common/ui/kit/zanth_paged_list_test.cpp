// The paged list's faces: placeholders while the first page loads, the error block with its retry
// for a failed first page (kept after the store forgot the error), the empty view only for a page
// that arrived empty, and the loading row that turns into the error block when a next page failed.

#include "zanth_common/ui/kit/zanth_paged_list.h"

#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_retry_view.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/ui/theme/app_fonts.h"

#include <QLabel>
#include <QScrollBar>
#include <QStringListModel>
#include <QTest>
#include <gtest/gtest.h>

using namespace zanth;
using Face = ZanthPagedList::Face;

namespace {

class PagedListTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerAppFonts(); }

    void SetUp() override {
        ZanthPagedList::Settings s;
        s.empty = new QLabel(QStringLiteral("Ничего не найдено"));
        s.loadingRowHeight = 60;
        s.loadMore = [this] { ++loads; };
        s.retry = [this] { ++retries; };
        paged = new ZanthPagedList(kit, s);
        paged->resize(360, 400);
        paged->list()->setModel(&model);
        paged->list()->setRowHeight(50);
        paged->list()->setWidgetRows([](QWidget* parent) { return new QLabel(parent); },
                                     [this](QWidget* w, int row) {
                                         static_cast<QLabel*>(w)->setText(model.index(row).data().toString());
                                     });
        paged->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(paged));
    }
    void TearDown() override { delete paged; }

    void status(bool loading, bool more, const QString& error = {}) {
        paged->setStatus({loading, more, error});
    }
    static QStringList page(int from, int count) {
        QStringList list;
        for (int i = from; i < from + count; ++i)
            list << QStringLiteral("item %1").arg(i);
        return list;
    }
    void pressRetry() {
        ZanthRetryView* block = paged->errorBlock();
        ASSERT_NE(block, nullptr);
        auto* button = qobject_cast<ZanthActionButton*>(block->retryButton());
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return button->isVisible(); }, 5000));
        QTest::mouseClick(button->surface(), Qt::LeftButton);
    }
    void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    KitContext kit;
    QStringListModel model;
    ZanthPagedList* paged = nullptr;
    int loads = 0;
    int retries = 0;
};

TEST_F(PagedListTest, AFailedFirstPageShowsTheErrorBlockUntilTheRetryLoadsIt) {
    EXPECT_EQ(paged->face(), Face::placeholders) << "nothing arrived yet";
    status(true, true);
    EXPECT_EQ(paged->face(), Face::placeholders);
    status(false, true, QStringLiteral("Сервис недоступен"));
    ASSERT_EQ(paged->face(), Face::error);
    ASSERT_NE(paged->errorBlock(), nullptr);
    EXPECT_EQ(paged->errorBlock()->errorView()->text(), QStringLiteral("Сервис недоступен"));
    EXPECT_EQ(static_cast<ZanthActionButton*>(paged->errorBlock()->retryButton())->settings().text,
              QStringLiteral("Повторить"));
    // The failure dialog clears the store's error as it closes: the list still says it failed.
    status(false, true);
    EXPECT_EQ(paged->face(), Face::error);
    EXPECT_EQ(paged->failure(), QStringLiteral("Сервис недоступен"));

    pressRetry();
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(paged->face(), Face::placeholders);
    settle(); // the pressed block goes in a later turn; nothing is left of it
    status(true, true);
    model.setStringList(page(0, 3));
    status(false, false);
    EXPECT_EQ(paged->face(), Face::rows);
    EXPECT_EQ(paged->errorBlock(), nullptr);
}

TEST_F(PagedListTest, TheEmptyViewIsOnlyForAPageThatArrivedEmpty) {
    struct Case {
        const char* what;
        QString error;
        Face face;
    };
    const Case cases[] = {
        {"arrived empty", {}, Face::empty},
        {"failed", QStringLiteral("Внутренняя ошибка"), Face::error},
        {"failed with no text", QStringLiteral(" "), Face::error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        status(true, true);
        status(false, false, c.error);
        EXPECT_EQ(paged->face(), c.face);
        if (c.face == Face::error) {
            EXPECT_EQ(paged->errorBlock()->errorView()->text(),
                      c.error.trimmed().isEmpty() ? QStringLiteral("Произошла ошибка") : c.error);
        }
    }
    // The last item gone: the list that becomes empty shows its empty view.
    status(true, true);
    model.setStringList(page(0, 1));
    status(false, false);
    EXPECT_EQ(paged->face(), Face::rows);
    model.removeRows(0, 1);
    EXPECT_EQ(paged->face(), Face::empty);
    // A list built over rows its store had loaded before it, without a load of its own: the last
    // of them gone, it is empty, not still to load.
    paged->restart();
    model.setStringList(page(0, 2));
    status(false, false);
    EXPECT_EQ(paged->face(), Face::rows);
    model.removeRows(0, 2);
    EXPECT_EQ(paged->face(), Face::empty);
}

TEST_F(PagedListTest, TheLoadingRowAsksForTheNextPageAndAFailedOneBecomesTheErrorBlockAtTheEnd) {
    status(true, true);
    model.setStringList(page(0, 10)); // 500 of rows in a 400 view
    status(false, true);
    VirtualList* list = paged->list();
    settle();
    EXPECT_EQ(loads, 0) << "the loading row is below the view";
    EXPECT_TRUE(list->isEndRowShown());
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    ASSERT_TRUE(QTest::qWaitFor([&] { return loads == 1; }, 5000));
    EXPECT_EQ(list->endRow()->geometry().top(), list->rowRect(9).bottom() + 1);
    EXPECT_EQ(list->endRow()->geometry().bottom(), list->viewport()->height() - 1);
    EXPECT_TRUE(paged->loadingRow()->isVisible());

    status(true, true);
    status(false, true, QStringLiteral("Таймаут"));
    EXPECT_EQ(paged->face(), Face::rows) << "the rows that came stay";
    ASSERT_NE(paged->errorBlock(), nullptr);
    EXPECT_EQ(paged->errorBlock()->errorView()->text(), QStringLiteral("Таймаут"));
    EXPECT_FALSE(paged->loadingRow()->isVisible());
    // Scrolling over the failed end asks nothing: the retry is the block's button.
    list->verticalScrollBar()->setValue(0);
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    settle();
    EXPECT_EQ(loads, 1);
    pressRetry();
    EXPECT_EQ(retries, 1);
    settle();
    EXPECT_TRUE(paged->loadingRow()->isVisible());
    status(true, true);
    model.setStringList(page(0, 20));
    status(false, false);
    settle();
    EXPECT_FALSE(list->isEndRowShown()) << "the last page came: the list ends with its rows";
    EXPECT_EQ(loads, 1);
}

// The loading row asks as soon as its first pixels show; when that page fails, its error block is
// taller than those pixels, and the rows scroll on so that "Повторить" shows without another scroll.
TEST_F(PagedListTest, AFailedNextPageAskedAtTheViewsEdgeScrollsItsErrorBlockIntoView) {
    status(true, true);
    model.setStringList(page(0, 10));
    status(false, true);
    VirtualList* list = paged->list();
    settle();
    QScrollBar* bar = list->verticalScrollBar();
    // The rows' end 10 px above the view's bottom: the loading row's top 10 px show.
    bar->setValue(list->rowRect(9).bottom() + 1 + bar->value() - (list->viewport()->height() - 10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return loads == 1; }, 5000));
    ASSERT_GT(list->endRowRect().bottom(), list->viewport()->height());
    const int before = bar->value();

    status(true, true);
    status(false, true, QStringLiteral("Таймаут"));
    ASSERT_NE(paged->errorBlock(), nullptr);
    EXPECT_GT(bar->value(), before);
    EXPECT_LE(list->endRowRect().bottom(), list->viewport()->height() - 1) << "the block shows whole";
    const QWidget* button = paged->errorBlock()->retryButton();
    const QRect shown(button->mapTo(list->viewport(), QPoint(0, 0)), button->size());
    EXPECT_TRUE(list->viewport()->rect().contains(shown)) << "the button spans y " << shown.top() << ".." << shown.bottom();
    settle();
    EXPECT_EQ(loads, 1) << "the scroll asks for nothing";

    // A failure that comes with the end out of view leaves the rows where the user put them.
    pressRetry();
    settle();
    bar->setValue(0);
    status(true, true);
    status(false, true, QStringLiteral("Снова таймаут"));
    EXPECT_EQ(bar->value(), 0);
}

} // namespace
