/*
 * Drives the comments page of a news item through its widgets, with the stand answering its
 * requests. The fixture replaces the page's outside services with callbacks that record snacks,
 * errors, opened profiles and closings, so a test acts on the page and then reads those lists and
 * the stand's request log. Opening waits for the page's state to be initialized and then lets
 * events run on. The tests cover which comments get a row, sending, focus, the banner's scroll
 * threshold and a failed load.
 */
#include "news_stand.h"

#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/ui/components/zanth_text_field_long.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_clickable.h"
#include "zanth_common/ui/kit/zanth_content_services.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_news/pages/news_item_comments_page.h"
#include "zanth_news/repository/cms_comments_repository.h"
#include "zanth_news/stores/cms_comments_state.h"
#include "zanth_news/stores/news_comments_state.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QScrollBar>

namespace zanth::news::testing {
namespace {

inline const QString kHistorySearch = QStringLiteral("/lumo-history-comments-backend/api/v1/history/search");
inline const QString kHistoryAdd = QStringLiteral("/lumo-history-comments-backend/api/v1/history/add");

class NewsCommentsPage : public NewsStand {
protected:
    void SetUp() override {
        NewsStand::SetUp();
        auto* content = new ZanthContentServices(kit);
        content->backendUrl = [] { return QStringLiteral("https://cms.example"); };
        content->storageBaseUrl = [] { return QStringLiteral("https://storage.example/api"); };
    }
    void TearDown() override {
        // The page must go while the services it was given still exist; events it left behind are
        // run before the base fixture is torn down.
        page.reset();
        QCoreApplication::processEvents();
        NewsStand::TearDown();
    }
    NewsDetailServices services() {
        NewsDetailServices s;
        s.cards.kit = &kit;
        s.news = &news();
        s.item = &item();
        s.favorites = &favorites();
        s.successSnack = [this](const QString& text) { snacks << text; };
        // There is no co_await in the body, so the error is recorded as soon as the page calls
        // this.
        s.showError = [this](QString error, QString) -> QCoro::Task<void> {
            errors << error;
            co_return;
        };
        s.openProfile = [this](const QString& upn) { profiles << upn; };
        s.commentsRepository = [] { return &registry().get<CmsCommentsRepository>(); };
        // The viewer is looked up at the time of the call, so a test can change viewerUpn and open
        // the page again as someone else.
        s.viewer = [this]() -> std::pair<std::optional<QString>, std::optional<QString>> { return {viewerUpn, {}}; };
        s.close = [this](QWidget*) { ++closed; };
        return s;
    }
    void open(std::int64_t id) {
        page = std::make_unique<NewsItemCommentsPage>(services(), id, std::nullopt);
        page->resize(800, 700);
        page->show();
        ASSERT_TRUE(waitUntil([this] { return page->state().isInitialized(); }));
        settle();
    }
    // Runs events for the whole time given, even if nothing happens. It suits checks that
    // something does not occur, such as a second error, where waitUntil would have no condition to
    // wait for.
    void settle(int ms = 100) {
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    int rowsOf(NewsCommentsRow::Kind kind) {
        int n = 0;
        for (int i = 0; i < page->rows().rowCount(); ++i)
            n += page->rows().item(i).kind == kind;
        return n;
    }
    QString headline() {
        auto* text = page->findChild<TextView*>(QStringLiteral("NewsCommentsHeadline"));
        // Without a headline widget the text is empty, which fails the comparison instead of
        // crashing.
        return text ? text->text() : QString();
    }

    KitContext kit;
    // Stands for the router's view the program shows pages in: it takes the focus on a click.
    std::unique_ptr<QWidget> router;
    // In the focus test the page becomes a child of the router. It has to be destroyed before the
    // router, which would otherwise delete it as its child and leave this pointer to delete it
    // again. TearDown resets it first, and the declaration order gives the same sequence.
    std::unique_ptr<NewsItemCommentsPage> page;
    std::optional<QString> viewerUpn = QStringLiteral("olga.smirnova@go.lumo.test");
    QStringList snacks, errors, profiles;
    int closed = 0;
};

TEST_F(NewsCommentsPage, AnItemOfFortyCommentsShowsThePublishedAfterOneRequest) {
    open(1001);
    // Of the 40 comments the stand holds for this item, two are pending and one is rejected, which
    // leaves 37 rows.
    EXPECT_EQ(rowsOf(NewsCommentsRow::Kind::comment), 37) << "the pending and the rejected take no room";
    EXPECT_EQ(rowsOf(NewsCommentsRow::Kind::more), 0) << "a page of fewer than 50 ends the paging";
    EXPECT_EQ(headline(), QStringLiteral("Начало обсуждения"));
    EXPECT_EQ(stand.requests(kHistorySearch).size(), 1u);
    EXPECT_FALSE(page->veil()->isVisible());
    EXPECT_EQ(closed, 0);
}

TEST_F(NewsCommentsPage, AnItemWithoutCommentsSaysSoAndOneClosedToThemCloses) {
    open(1004);
    EXPECT_EQ(headline(), QStringLiteral("Комментариев пока нет"));
    EXPECT_EQ(rowsOf(NewsCommentsRow::Kind::comment), 0);
    EXPECT_EQ(closed, 0);
    page.reset();
    open(102);
    EXPECT_TRUE(waitUntil([this] { return closed == 1; })) << "comments are not taken on this item";
}

TEST_F(NewsCommentsPage, OwnBubblesAreTintedAndOnlyOthersNamesOpenTheProfile) {
    open(1001);
    // The newest comment's author reads the page.
    ASSERT_EQ(page->rows().item(2).kind, NewsCommentsRow::Kind::comment);
    // The author is taken from the loaded data, so the test depends on no particular name. The
    // page is then opened again, because the viewer has to be known when the bubbles are built.
    viewerUpn = page->rows().item(2).comment->userDto->upn;
    page.reset();
    open(1001);
    // findChildren sees only widgets that exist, so the row is brought into view before the
    // bubbles are looked up.
    page->list()->scrollToRow(2);
    settle();
    QList<QWidget*> own = page->findChildren<QWidget*>(QStringLiteral("NewsOwnComment"));
    QList<QWidget*> others = page->findChildren<QWidget*>(QStringLiteral("NewsComment"));
    ASSERT_FALSE(own.isEmpty());
    ASSERT_FALSE(others.isEmpty());
    EXPECT_TRUE(own[0]->findChildren<ZanthClickable*>().isEmpty()) << "one's own name does nothing";
    auto* name = others[0]->findChild<ZanthClickable*>();
    ASSERT_TRUE(name);
    name->inkSurface()->trigger();
    ASSERT_EQ(profiles.size(), 1);
    EXPECT_NE(profiles[0], *viewerUpn);
}

TEST_F(NewsCommentsPage, ACommentIsSentAsTypedAndOnlyTheModerationIsAnnounced) {
    open(1003);
    const int shown = rowsOf(NewsCommentsRow::Kind::comment);
    ZanthTextFieldStateLocal& field = page->state().commentsState()->field();
    field.setText(QStringLiteral("   "));
    settle();
    EXPECT_FALSE(page->sendButton()->isEnabled()) << "spaces alone are no comment";
    // Off, it looks off: the kit's disabled fill and icon, never the green of a button to press.
    const auto fillOf = [this] { return page->sendButton()->surface()->decoration().fill.value_or(QColor()); };
    // If the surface had no fill at all, fillOf would give an invalid colour and the comparison
    // would fail.
    EXPECT_EQ(fillOf(), qcolor(kit.theme().colors().disabledFill));
    EXPECT_EQ(page->sendButton()->shownIconColour(), qcolor(kit.theme().colors().disabledIcon));
    field.setText(QStringLiteral(" hi "));
    settle();
    EXPECT_EQ(fillOf(), qcolor(kit.theme().colors().brandGreen));
    EXPECT_EQ(page->sendButton()->shownIconColour(), QColor(Qt::white));
    ASSERT_TRUE(page->sendButton()->isEnabled());
    EXPECT_TRUE(page->sendButton()->surface()->focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(page->sendButton()->objectName(), QStringLiteral("NewsCommentSend"));
    EXPECT_EQ(page->field()->accessibleName(), QStringLiteral("Комментарий"));
    page->sendButton()->surface()->trigger();
    ASSERT_TRUE(waitUntil([this] { return !snacks.isEmpty(); }));
    // The checks that follow are about things that must not appear, an error or a new row, so the
    // page gets time to show them after the snack.
    settle(200);
    EXPECT_EQ(snacks, QStringList{QStringLiteral("Комментарий на модерации")});
    EXPECT_TRUE(errors.isEmpty());
    const auto adds = stand.requests(kHistoryAdd);
    ASSERT_EQ(adds.size(), 1u);
    // The quotes are part of the searched text: they prove that the spaces at both ends were sent
    // and not trimmed.
    EXPECT_NE(adds[0].body.indexOf("\"text\":\" hi \""), -1) << adds[0].body.toStdString();
    EXPECT_EQ(rowsOf(NewsCommentsRow::Kind::comment), shown) << "the comment under moderation is held, not shown";
    EXPECT_TRUE(field.text().isEmpty());
}

TEST_F(NewsCommentsPage, TheFirstCommentStartsTheDiscussionAndAPressOnTheOffSendKeepsTheFocus) {
    open(1004);
    router = std::make_unique<QWidget>();
    // This parent accepts focus on a click, so a press that the disabled button let through would
    // move the focus here. Without such a parent the focus check below would prove little.
    router->setFocusPolicy(Qt::StrongFocus);
    auto* column = new QVBoxLayout(router.get());
    page->setParent(router.get());
    column->addWidget(page.get());
    router->resize(800, 700);
    router->show();
    router->activateWindow();
    // Without an active window no widget holds the keyboard focus, and the checks on focusWidget
    // could not work.
    ASSERT_TRUE(QTest::qWaitForWindowActive(router.get()));
    EXPECT_EQ(headline(), QStringLiteral("Комментариев пока нет"));

    // The field holds the focus; a click on the send button, off with the field empty.
    auto* edit = qobject_cast<QAbstractScrollArea*>(page->field()->focusProxy());
    ASSERT_TRUE(edit);
    // A scroll area receives mouse presses on its viewport, so the click is sent there and not to
    // the area itself.
    QTest::mouseClick(edit->viewport(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return page->field()->isAncestorOf(QApplication::focusWidget()); }));
    ASSERT_FALSE(page->sendButton()->isEnabled());
    QTest::mouseClick(page->sendButton()->surface(), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(page->field()->isAncestorOf(QApplication::focusWidget())) << "the press took the focus away";
    // The keys go to whichever widget has the focus now, so the text reaching the field shows that
    // typing can simply go on after the press.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("First"));
    ZanthTextFieldStateLocal& field = page->state().commentsState()->field();
    ASSERT_TRUE(waitUntil([&] { return field.text() == QStringLiteral("First"); }))
        << field.text().toStdString();

    ASSERT_TRUE(waitUntil([this] { return page->sendButton()->isEnabled(); }));
    page->sendButton()->surface()->trigger();
    ASSERT_TRUE(waitUntil([this] { return !snacks.isEmpty(); }));
    ASSERT_FALSE(page->state().commentsState()->comments().isEmpty()) << "the store holds the pending comment";
    // The headline follows the comments the store holds, not the visible rows: one pending comment
    // is enough to change it while the row count stays at 0.
    EXPECT_TRUE(waitUntil([this] { return headline() == QStringLiteral("Начало обсуждения"); })) << headline().toStdString();
    EXPECT_EQ(rowsOf(NewsCommentsRow::Kind::comment), 0) << "the pending comment itself takes no room";
}

TEST_F(NewsCommentsPage, TheBannerComesPastOffset96AndGoesAtIt) {
    open(1001);
    // The limit is exclusive: 96 hides the banner and 97 shows it, and returning to 96 hides it
    // again. No events are run between setting the bar and checking, so state and banner must
    // follow within the same call.
    QScrollBar* bar = page->list()->verticalScrollBar();
    const struct {
        int offset;
        bool shown;
    } steps[] = {{96, false}, {97, true}, {96, false}, {300, true}, {0, false}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.offset);
        bar->setValue(step.offset);
        EXPECT_EQ(page->state().isScrollingDown(), step.shown);
        EXPECT_EQ(page->bannerShown(), step.shown);
    }
}

TEST_F(NewsCommentsPage, AFailedLoadShowsItsErrorOnce) {
    testsupport::StandScript script;
    script.method = QStringLiteral("POST");
    script.path = kHistorySearch;
    script.status = 500;
    script.json = R"({"success":false,"errors":[]})";
    // The reply is scripted before the page opens, because opening is what sends the search.
    stand.script(script);
    open(1001);
    ASSERT_TRUE(waitUntil([this] { return !errors.isEmpty(); }));
    settle(200);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(page->state().commentsState()->error().isEmpty()) << "read once, then cleared";
}

// Only the number 1 itself takes the singular. 21 also ends in 1 and still reads in the plural, so
// the whole number decides and not its last digit.
TEST(NewsReaders, OneReaderReadsInTheSingular) {
    EXPECT_EQ(newsReadersText(0), QStringLiteral("0 прочитали"));
    EXPECT_EQ(newsReadersText(1), QStringLiteral("1 прочитал"));
    EXPECT_EQ(newsReadersText(21), QStringLiteral("21 прочитали"));
}

} // namespace
} // namespace zanth::news::testing
