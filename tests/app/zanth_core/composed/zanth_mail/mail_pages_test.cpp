// The mailbox and message pages as their routes build them over the stand's mailbox of
// ivan.petrov, at the stand's day 5 March 2025 in Moscow.
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "common/manual_timers.h"
#include "zanth_common/router/feature_module.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/stores/home/home_sources.h"
#include "zanth_common/stores/workspace_state.h"
#include "zanth_common/ui/components/mail/mail_message_tile.h"
#include "zanth_common/ui/components/swipe_panes.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_badge_count.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_mail/pages/mailbox_message_page.h"
#include "zanth_mail/repository/dazez_mail_repository.h"
#include "zanth_mail/pages/mailbox_page.h"
#include "zanth_mail/stores/dazez_mail_state.h"
#include "zanth_mail/stores/mailbox_message_state.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrlQuery>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <cmath>

#include <ctime>

namespace zanth::mail {
namespace {

using testing_support::runSync;

// Drives the mailbox page and the letter page against a stand server and checks what they show,
// what they request and what the mail store holds. A test usually builds a page through its route,
// pumps the event loop with settleUntil until the shared DazezMailState or the page's own state
// reaches the expected point, then reads widgets, state or the stand's recorded requests. Dialogs
// appear only in tests that call withDialogs first. Counts such as 100, 230, 14 and 12 depend on
// the letters in the stand's mailbox, so a change there changes the expectations here.
class MailPages : public testing_support::SignedInStand {
protected:
    // The zone is switched before the base class sets up, so whatever that creates already sees
    // Moscow local time. The recorded requests are cleared last, so a test counts only those made
    // after its setup.
    void SetUp() override {
        m_oldTz = qgetenv("TZ");
        qputenv("TZ", "Europe/Moscow");
        // The C library keeps the zone it has already read; tzset makes it read TZ again after the
        // variable changes.
        tzset();
        SignedInStand::SetUp();
        // Only the stand gets this fixed day. The test with the manual clock starts from the
        // machine's own current date instead.
        stand.control("PUT", "/_stand/clock", R"({"today": "2025-03-05", "zone": "Europe/Moscow"})");
        // The two addresses differ in the case of their letters, while the stand files the mailbox
        // under the lower-case login "ivan.petrov".
        settings->setUser(boost::json::object{{"userPrincipalName", "ivan.petrov@go.lumo.test"}, {"email", "Ivan.Petrov@go.lumo.test"}});
        stand.clearRequests();
    }
    // Takes things down in the reverse of their dependence: ZanthModals holds a reference to the
    // overlay host, so it leaves the registry before the window that owns the host is destroyed.
    // After a test without withDialogs the window pointer is null and the reset does nothing. The
    // zone changes last, so the base class tears down under the zone it was set up in.
    void TearDown() override {
        ServiceRegistry::instance().unregister<ZanthModals>();
        // A dialog a test left open goes with its window before the kit it paints with.
        m_dialogs.reset();
        SignedInStand::TearDown();
        qputenv("TZ", m_oldTz);
        tzset();
    }
    static DazezMailState& mail() { return ServiceRegistry::instance().get<DazezMailState>(); }
    // Runs the event loop until the condition holds or ten seconds pass. It returns silently in
    // both cases, so the caller has to check the result afterwards. A condition that is true at
    // the start returns without handling a single event; a test that needs further turns of the
    // loop must pump them itself.
    static void settleUntil(const std::function<bool()>& done) {
        QDeadlineTimer deadline(10000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // Finds the route by name and calls its builder directly with the given extra, as the router
    // would pass it. The router's location does not change and the route's redirect is not run,
    // which is why the redirect has its own checks further down. The caller owns the page, and
    // destroying it closes it.
    template <typename Page> std::unique_ptr<Page> build(const char* route, QVariant extra = {}) {
        RouteTable& routes = ServiceRegistry::instance().get<ZanthRouter>().routes();
        const int index = routes.indexOf(QString::fromLatin1(route));
        EXPECT_GE(index, 0) << route;
        RouterState state;
        state.extra = std::move(extra);
        std::unique_ptr<Page> page(qobject_cast<Page*>(routes.at(index).builder(state)));
        EXPECT_TRUE(page) << route;
        // With this attribute show() still sends show events, runs layouts and makes isVisible()
        // true, but puts no window on the screen. The size is set before show, so the first layout
        // already works with it.
        page->setAttribute(Qt::WA_DontShowOnScreen);
        page->resize(800, 1000);
        page->show();
        return page;
    }
    // Collects the texts a user would see under the root. isVisibleTo ignores whether the root
    // itself is shown but leaves out views hidden below it, so collapsed sections are missing. The
    // letter's body is not among them: the tests read it through MailBodyView.
    static QStringList texts(QWidget* root) {
        QStringList out;
        for (TextView* view : root->findChildren<TextView*>())
            if (view->isVisibleTo(root))
                out << view->text();
        return out;
    }
    // Returns the page numbers of the inbox requests in the order the stand recorded them, for
    // example {0, 1} after one further page was loaded. The check on the path's ending drops
    // ".../email/message", and the check on the body drops other folders. A request without a page
    // parameter would also read as 0.
    std::vector<int> inboxPages() {
        std::vector<int> pages;
        for (const auto& r : stand.requests("/lumo-email/api/v1/email"))
            if (r.path.endsWith("/email") && QString::fromUtf8(r.body).contains("\"inbox\""))
                pages.push_back(QUrlQuery(r.query).queryItemValue("page").toInt());
        return pages;
    }
    // Searches only the letters loaded in the current folder, so the mailbox must be loaded first.
    // The first letter with the subject wins, and an empty string means none was found.
    QString hrefOf(const QString& subject) {
        for (const MailboxMessage& m : mail().mailboxState().messages())
            if (m.subject == subject)
                return m.href;
        return {};
    }

    // The window's dialogs layer, so that the pages' dialogs show; gone with the test.
    QWidget& withDialogs() {
        // Call this before the action that should open a dialog. The fixture keeps the window, so
        // the returned reference stays valid until TearDown.
        m_dialogs = std::make_unique<QWidget>();
        m_dialogs->setAttribute(Qt::WA_DontShowOnScreen);
        m_dialogs->resize(800, 900);
        // The window is the host's Qt parent and deletes it; ZanthModals only refers to it.
        auto* host = new ZanthOverlayHost(ServiceRegistry::instance().get<KitContext>(), m_dialogs.get());
        ServiceRegistry::instance().registerSingleton<ZanthModals>(
            std::make_shared<ZanthModals>(ServiceRegistry::instance().get<KitContext>(), *host));
        m_dialogs->show();
        return *m_dialogs;
    }
    // Compares the whole text, not a part of it, so "Внимание" does not match "Внимание!". It
    // returns the label itself and not the button around it, or null when no visible label
    // matches.
    static QWidget* shown(QWidget& root, const QString& text) {
        for (TextView* view : root.findChildren<TextView*>())
            if (view->isVisibleTo(&root) && view->text() == text)
                return view;
        return nullptr;
    }

private:
    // The process's zone as it was before the test, read in SetUp and put back in TearDown.
    QByteArray m_oldTz;
    // Null until a test calls withDialogs.
    std::unique_ptr<QWidget> m_dialogs;
};

// Follows one page through paging, the folders panel and an empty folder. The inbox holds 230
// letters served by the hundred, so pages 0 and 1 are full and page 2 brings the last 30.
TEST_F(MailPages, TheMailboxLoadsTheInboxWithItsBadgeAndPagesAtTheEnd) {
    // Opened before the home page loaded the mail: the page loads the mailbox itself.
    auto page = build<MailboxPage>("mailbox_page");
    // The size alone is not enough to wait for: the scroll below should come when no load is
    // running, so the loading flag has to be down too.
    settleUntil([&] { return mail().mailboxState().messages().size() == 100 && !mail().mailboxState().isLoading(); });
    EXPECT_EQ(page->folderTitle()->text(), QStringLiteral("Входящие"));
    EXPECT_TRUE(page->freshness()->isVisible());
    EXPECT_TRUE(page->freshnessText()->text().startsWith(QStringLiteral("Обновлено: Сегодня, ")));
    ASSERT_TRUE(page->unreadCounter());
    // The second number is the count of letters loaded so far and grows to 200 and 230 below,
    // while the unread count before the slash stays 12.
    EXPECT_EQ(page->unreadCounter()->accessibleName(), QStringLiteral("12/100"));
    EXPECT_EQ(page->list()->rowCount(), 100);
    EXPECT_FALSE(page->emptyView()->isVisible());

    // Bringing the last loaded row into view is what asks for the next page.
    page->list()->scrollToRow(99);
    settleUntil([&] { return mail().mailboxState().messages().size() == 200 && !mail().mailboxState().isLoading(); });
    EXPECT_EQ(inboxPages(), (std::vector<int>{0, 1}));
    ASSERT_TRUE(page->unreadCounter());
    EXPECT_EQ(page->unreadCounter()->accessibleName(), QStringLiteral("12/200"));
    page->list()->scrollToRow(199);
    settleUntil([&] { return mail().mailboxState().messages().size() == 230 && !mail().mailboxState().isLoading(); });
    ASSERT_TRUE(page->unreadCounter());
    EXPECT_EQ(page->unreadCounter()->accessibleName(), QStringLiteral("12/230"));
    // The short third page was the last: reaching the end asks nothing more.
    page->list()->scrollToRow(229);
    // There is no condition to wait for when nothing should happen, so the loop is turned a few
    // times to let an unwanted fourth request show itself.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(inboxPages(), (std::vector<int>{0, 1, 2}));

    // The panel: the standard folders in their order, no trash, the custom ones under "Папки".
    std::unique_ptr<QWidget> panel(page->makeFoldersPanel());
    QStringList rows;
    InkSurface* projects = nullptr;
    InkSurface* old = nullptr;
    // The expected order below is the order in which findChildren walks the panel, so it follows
    // the order of the panel's children. The heading "Папки" is itself one of these surfaces and
    // appears in the list.
    for (InkSurface* row : panel->findChildren<InkSurface*>()) {
        rows << row->accessibleName();
        if (row->accessibleName() == QStringLiteral("Проекты"))
            projects = row;
        if (row->accessibleName() == QStringLiteral("Старое"))
            old = row;
    }
    EXPECT_EQ(rows, (QStringList{"Входящие", "Черновики", "Отправленные", "Папки", "Проекты", "Рассылки", "Старое"}));
    ASSERT_TRUE(projects && old);
    ASSERT_TRUE(projects->trigger());
    settleUntil([&] { return mail().mailboxState().messages().size() == 14 && !mail().mailboxState().isLoading(); });
    EXPECT_EQ(page->folderTitle()->text(), QStringLiteral("Проекты"));
    // The freshness line and the badge belong to the inbox and go away in another folder. The
    // store still keeps the inbox's unread count of 12 while that folder is shown.
    EXPECT_FALSE(page->freshness()->isVisible());
    EXPECT_FALSE(page->unreadCounter());
    EXPECT_EQ(mail().mailboxState().inboxUnreadCount(), 12);

    // A folder without messages shows "Писем нет".
    std::unique_ptr<QWidget> again(page->makeFoldersPanel());
    for (InkSurface* row : again->findChildren<InkSurface*>())
        if (row->accessibleName() == QStringLiteral("Старое"))
            row->trigger();
    settleUntil([&] { return mail().mailboxState().messages().isEmpty(); });
    EXPECT_TRUE(page->emptyView()->isVisible());
    EXPECT_FALSE(page->list()->isVisible());
}

// Checks that the header's position depends on the direction of scrolling and not only on the
// scroll value: the same list can stand at 600 with the header gone and at 585 with a part of it
// back.
TEST_F(MailPages, TheHeaderScrollsAwayWithTheListAndSlidesBackAsItScrollsUp) {
    auto page = build<MailboxPage>("mailbox_page");
    settleUntil([&] { return mail().mailboxState().messages().size() == 100 && !mail().mailboxState().isLoading(); });
    QWidget* header = page->header();
    const int height = header->height();
    // The steps below are written in terms of this height, so a header not yet laid out would make
    // them meaningless.
    ASSERT_GT(height, 0);
    EXPECT_EQ(header->y(), 0);
    EXPECT_EQ(page->list()->rowRect(0).top(), height) << "the first letter starts below the header";
    EXPECT_TRUE(header->isVisible());
    QScrollBar* bar = page->list()->verticalScrollBar();
    struct Step {
        int scroll;
        int headerTop;
    };
    // Down by 20: the header follows the rows up; far down: it is gone; up by 15: 15 of it is back.
    const Step steps[] = {{20, -20}, {600, -height}, {585, 15 - height}, {400, 0}, {0, 0}};
    // The steps build on one another and must run in this order. With a header 120 high, the tops
    // are -20, -120 at 600, -105 at 585 and, after 185 more upwards, 0, where it stops. The
    // figures hold for a header between 20 and 200 high: 20 hides no more than all of it, and the
    // 200 travelled from 600 to 400 bring it back whole.
    for (const Step& step : steps) {
        // setValue emits its signal before it returns, so the header's place can be read at once
        // without running the loop.
        bar->setValue(step.scroll);
        EXPECT_EQ(header->y(), step.headerTop) << "at " << step.scroll;
    }
}

// Marks two unread letters, one by keyboard and one by dragging, and checks that both ways send
// the request, change the store and leave the row where it was.
TEST_F(MailPages, TheKeyboardAndAFullDragMarkARowReadAndKeepIt) {
    auto page = build<MailboxPage>("mailbox_page");
    settleUntil([&] { return mail().mailboxState().messages().size() == 100 && !mail().mailboxState().isLoading(); });
    // Row numbers are collected once, before anything is marked. They stay usable because marking
    // a letter read does not take it out of the list or move it.
    QList<int> unread;
    for (int i = 0; i < mail().mailboxState().messages().size(); ++i)
        if (!mail().mailboxState().messages().at(i).isRead)
            unread << i;
    ASSERT_GE(unread.size(), 2);
    // True only when both sides agree: the stand received a request whose body is this letter's
    // href, and the store has the letter as read. The store alone would not prove that the request
    // was sent.
    const auto marked = [&](int row) {
        const QString href = mail().mailboxState().messages().at(row).href;
        for (const auto& r : stand.requests("/lumo-email/api/v1/email/message"))
            if (QString::fromUtf8(r.body) == href)
                return mail().mailboxState().messages().at(row).isRead;
        return false;
    };
    // The list creates widgets only for rows near the view, so a row may have no tile yet. Ask
    // again after each change and do not keep the pointer, since the row's widget may be replaced.
    const auto tileAt = [&](int row) -> MailMessageTile* {
        QWidget* host = page->list()->widgetForRow(row);
        return host ? host->findChild<MailMessageTile*>() : nullptr;
    };
    stand.clearRequests();

    // By keyboard: the list's current row, Left, then Enter on the uncovered "Прочесть".
    VirtualList* list = page->list();
    list->setFocus(Qt::TabFocusReason);
    list->setCurrentRow(unread.at(0));
    settleUntil([&] { return tileAt(unread.at(0)) != nullptr; });
    ASSERT_TRUE(tileAt(unread.at(0)) && tileAt(unread.at(0))->panes());
    // The key goes to the list, which opens the pane of its current row and hands the focus to the
    // button there. The focus must therefore be on the list and the current row set beforehand.
    QTest::keyClick(list, Qt::Key_Left);
    SwipePanes* panes = tileAt(unread.at(0))->panes();
    QWidget* button = panes->paneButton(SwipePanes::Side::end);
    ASSERT_TRUE(button);
    // The page is never on screen, so never the active window: its own focus child is what counts.
    EXPECT_EQ(page->window()->focusWidget(), button);
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Прочесть"));
    QTest::keyClick(button, Qt::Key_Return);
    settleUntil([&] { return marked(unread.at(0)); });
    EXPECT_TRUE(marked(unread.at(0)));
    EXPECT_EQ(page->window()->focusWidget(), list) << "the focus is back on the list";
    // The store can be up to date before the tile is redrawn, so the tile gets a wait of its own.
    settleUntil([&] { return tileAt(unread.at(0)) && !tileAt(unread.at(0))->showsUnreadDot(); });
    ASSERT_TRUE(tileAt(unread.at(0)));
    EXPECT_FALSE(tileAt(unread.at(0))->showsUnreadDot());
    EXPECT_FALSE(tileAt(unread.at(0))->panes()) << "a read letter offers no pane";

    // A full drag to the left runs the same action; the row stays in the list.
    list->scrollToRow(unread.at(1));
    settleUntil([&] { return tileAt(unread.at(1)) != nullptr; });
    MailMessageTile* dragged = tileAt(unread.at(1));
    ASSERT_TRUE(dragged && dragged->panes());
    QWidget* surface = dragged->surface();
    const QPoint from = surface->rect().center();
    // The screen position is taken once, before the drag. The surface may move under the pointer,
    // and offsets from a fixed start stay right where positions mapped again from the surface
    // would not.
    const QPointF screenFrom = surface->mapToGlobal(QPointF(from));
    QTest::mousePress(surface, Qt::LeftButton, {}, from);
    // Goes left in eight equal steps up to the full width: for a surface 400 wide, 50, 100 and so
    // on to 400. The steps let the drag be recognised and followed, which a single jump might not.
    for (int step = 1; step <= 8; ++step) {
        const QPointF moved(-step * surface->width() / 8.0, 0);
        // A move event names no button that changed but must report the left one as held, or it
        // would not count as a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(from) + moved, screenFrom + moved, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(surface, &move);
    }
    QTest::mouseRelease(surface, Qt::LeftButton, {}, from - QPoint(surface->width(), 0));
    settleUntil([&] { return marked(unread.at(1)); });
    EXPECT_TRUE(marked(unread.at(1)));
    // Both the list and the store still have 100 entries, so the full drag marked the letter and
    // did not remove it.
    EXPECT_EQ(list->rowCount(), 100);
    EXPECT_EQ(mail().mailboxState().messages().size(), 100);
}

TEST_F(MailPages, TheMessageShowsItsPartsAndNeverFetchesTheRemotePicture) {
    // The mailbox is loaded first because hrefOf searches it, and because the letter page shows
    // the name of the open folder, "Входящие".
    runSync(mail().refresh());
    settleUntil([&] { return mail().mailboxState().messages().size() == 100; });
    const QString href = hrefOf(QStringLiteral("Итоги квартала: таблица показателей"));
    ASSERT_FALSE(href.isEmpty());
    // From here on the recorded requests belong to the opened letter, which gives the check on
    // "/mail/remote" its meaning.
    stand.clearRequests();
    auto page = build<MailboxMessagePage>("mailbox_message_page", href);
    // The letter's parts are laid out after its details arrive, later on a loaded machine.
    settleUntil([&] {
        return !page->state().isLoading() && page->state().details() &&
               texts(page.get()).contains(QStringLiteral("Итоги квартала: таблица показателей"));
    });
    const QStringList shown = texts(page.get());
    EXPECT_TRUE(shown.contains(QStringLiteral("Итоги квартала: таблица показателей"))) << shown.join('|').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("9:05, Пн, 3 марта 2025г."))) << shown.join('|').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("От:")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Входящие")));
    // The recipients start collapsed. The toggle shows them and, pressed again, hides them, and
    // the texts are read right after each press without running the loop.
    EXPECT_FALSE(shown.contains(QStringLiteral("Кому:")));
    auto* toggle = page->findChild<InkSurface*>(QStringLiteral("MailboxMessageRecipientsToggle"));
    ASSERT_TRUE(toggle);
    toggle->trigger();
    const QStringList expanded = texts(page.get());
    for (const char* label : {"Кому:", "Копия:", "СК:", "Скрыть"})
        EXPECT_TRUE(expanded.contains(QString::fromUtf8(label))) << label;
    toggle->trigger();
    EXPECT_FALSE(texts(page.get()).contains(QStringLiteral("Кому:")));

    auto* body = page->findChild<MailBodyView*>();
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->toPlainText().contains(QStringLiteral("Не удалось отобразить таблицу")));
    EXPECT_FALSE(body->toPlainText().contains(QStringLiteral("134")));
    EXPECT_TRUE(stand.requests("/mail/remote").empty());
    // The clip is expected for this letter and absent for the empty one in a later test.
    EXPECT_TRUE(page->findChild<InkSurface*>(QStringLiteral("MailboxMessagePage__clip")));
    // Opening it marked it read in the lists.
    for (const MailboxMessage& m : mail().mailboxState().messages())
        if (m.href == href) {
            EXPECT_TRUE(m.isRead);
        }
}

// The stand's letters sign off with their sender's name; no letter keeps a mark of the fixture.
TEST_F(MailPages, ALetterEndsWithItsSendersNameAndNoLetterShowsAMark) {
    runSync(mail().refresh());
    settleUntil([&] { return mail().mailboxState().messages().size() == 100; });
    const QString href = hrefOf(QStringLiteral("Изменения в графике отпусков"));
    ASSERT_FALSE(href.isEmpty());
    auto page = build<MailboxMessagePage>("mailbox_message_page", href);
    settleUntil([&] { return !page->state().isLoading() && page->state().details() && page->findChild<MailBodyView*>(); });
    ASSERT_TRUE(page->findChild<MailBodyView*>());
    // Trimmed because the check below looks at the very end of the text, where trailing blank
    // lines would get in the way.
    const QString text = page->findChild<MailBodyView*>()->toPlainText().trimmed();
    // The sender's name comes from the stand's stored letter and not from the page, so the page is
    // compared with its source. Letters are keyed there by the same href the page was opened with.
    const auto state = boost::json::parse(stand.control("GET", "/_stand/mail").toStdString());
    const auto& letters = state.at("mailboxes").at("ivan.petrov").at("letters").as_object();
    const auto& stored = letters.at(href.toStdString()).at("body");
    const QString sender = QString::fromStdString(std::string(stored.at("from").at("displayName").as_string()));
    ASSERT_FALSE(sender.isEmpty());
    EXPECT_TRUE(text.endsWith(QStringLiteral("С уважением,\n") + sender)) << text.toStdString();
    // Goes through every letter stored for this mailbox, not just the opened one or those in the
    // inbox. A failure names the letter's key and the mark that was left.
    for (const auto& [key, letter] : letters) {
        for (const auto& part : letter.at("body").at("content").as_array()) {
            const std::string data(part.at("data").as_string());
            for (const char* mark : {"{from}", "{standUrl}", "{n}"})
                EXPECT_EQ(data.find(mark), std::string::npos) << std::string(key) << " " << mark;
        }
    }
}

// Covers a letter without content, one whose markup must not reach the text, a reply that carries
// no letter, and opening the route without an href.
TEST_F(MailPages, EmptyContentScriptsAndABrokenReplyHaveTheirTexts) {
    runSync(mail().refresh());
    settleUntil([&] { return mail().mailboxState().messages().size() == 100; });
    auto empty = build<MailboxMessagePage>("mailbox_message_page", hrefOf(QStringLiteral("Пустое письмо")));
    settleUntil([&] { return !empty->state().isLoading() && empty->state().details(); });
    ASSERT_TRUE(empty->findChild<MailBodyView*>());
    EXPECT_EQ(empty->findChild<MailBodyView*>()->toPlainText().trimmed(), QStringLiteral("Содержимое письма отсутствует"));
    EXPECT_FALSE(empty->findChild<InkSurface*>(QStringLiteral("MailboxMessagePage__clip")));

    auto links = build<MailboxMessagePage>("mailbox_message_page", hrefOf(QStringLiteral("Ссылки на материалы")));
    settleUntil([&] { return !links->state().isLoading() && links->state().details(); });
    const QString text = links->findChild<MailBodyView*>()->toPlainText();
    // The script's code must not turn up as readable text. The notice for a table must appear
    // exactly once in this letter.
    EXPECT_FALSE(text.contains(QStringLiteral("alert(2)")));
    EXPECT_FALSE(text.contains(QStringLiteral("вложенная")));
    EXPECT_EQ(text.count(QStringLiteral("Не удалось отобразить таблицу")), 1);

    // The reply succeeds but has no data. It is scripted before the page is built, since the page
    // asks for its letter on its own.
    testsupport::StandScript none;
    none.path = "/lumo-email/api/v1/email/message";
    none.json = R"({"success": true})";
    stand.script(none);
    auto missing = build<MailboxMessagePage>("mailbox_message_page", QStringLiteral("notes://ivan.petrov/inbox/1"));
    settleUntil([&] { return !missing->state().isLoading() && missing->findChild<QWidget*>(QStringLiteral("MailboxMessageNotLoaded")); });
    EXPECT_TRUE(missing->findChild<QWidget*>(QStringLiteral("MailboxMessageNotLoaded")));
    // A reply without a letter shows the "not loaded" view but is kept apart from a network error.
    EXPECT_FALSE(missing->state().hasNetworkError());

    // Without the message's href the route goes to the mailbox.
    RouteTable& routes = ServiceRegistry::instance().get<ZanthRouter>().routes();
    // The redirect is called by hand, because build() goes straight to the builder. Without an
    // extra it answers with the mailbox's path; with an href it answers nullopt, which means the
    // route stays as asked.
    const int index = routes.indexOf(QStringLiteral("mailbox_message_page"));
    ASSERT_GE(index, 0);
    RouterState bare;
    bare.path = QStringLiteral("/services/mailbox/message");
    EXPECT_EQ(routes.at(index).redirect(bare), std::optional<QString>(QStringLiteral("/services/mailbox")));
    bare.extra = QStringLiteral("notes://ivan.petrov/inbox/1");
    EXPECT_EQ(routes.at(index).redirect(bare), std::nullopt);
}

TEST_F(MailPages, TheMarkerTurnsRedFromTheEleventhMinuteAndAFailedMarkSaysSoOnce) {
    // Today's date with a fixed time: the label says "Сегодня" whatever day the test runs, and the
    // time reads 9:05.
    const QDateTime nineOFive(QDate::currentDate(), QTime(9, 5), Qt::LocalTime);
    testing_support::ManualTimers timers(nineOFive);
    // A mail store made after the manual clock: its minute clock is that one; the calendar is never
    // initialised.
    DazezMailState::Collaborators c;
    // The store is separate, but its repository is the registered one, so its requests still reach
    // the stand.
    c.repository = [] { return ServiceRegistry::instance().find<DazezMailRepository>(); };
    DazezMailState own(std::move(c));
    // Declared before the page, as is the store, so that both outlive it: the hook writes into
    // this list by reference.
    QStringList snacks;
    MailboxPageHooks hooks;
    hooks.showSnackBar = [&snacks](const QString& text, char32_t) { snacks << text; };
    MailboxPage page(ServiceRegistry::instance().get<KitContext>(), own, std::move(hooks));
    page.setAttribute(Qt::WA_DontShowOnScreen);
    page.resize(800, 1000);
    page.show();
    settleUntil([&] { return own.mailboxState().messages().size() == 100 && !own.mailboxState().isLoading(); });
    EXPECT_EQ(page.freshnessText()->text(), QStringLiteral("Обновлено: Сегодня, 9:05"));
    EXPECT_EQ(page.freshnessText()->style().colour, QColor::fromRgba(0xFF42AB44));
    // 659 seconds after the load is 9:15:59, ten whole minutes, and the colour is unchanged. One
    // second more makes 660, eleven whole minutes, and the marker turns red.
    timers.advance(std::chrono::seconds(10 * 60 + 59));
    EXPECT_EQ(page.freshnessText()->style().colour, QColor::fromRgba(0xFF42AB44));
    timers.advance(std::chrono::seconds(1));
    EXPECT_EQ(page.freshnessText()->style().colour, QColor::fromRgba(0xFFF23030)) << "red from the eleventh minute";

    // Scripted only after the mailbox has loaded, so that the failure meets the request that marks
    // a letter.
    testsupport::StandScript fail;
    fail.path = "/lumo-email/api/v1/email/message";
    fail.status = 500;
    stand.script(fail);
    QString href;
    for (const MailboxMessage& m : own.mailboxState().messages())
        if (!m.isRead && href.isEmpty())
            href = m.href;
    const int unread = own.mailboxState().inboxUnreadCount();
    runSync(own.mailboxState().markMessageAsRead(href));
    settleUntil([&] { return !snacks.isEmpty(); });
    // The wait above ends at the first message. These extra turns give a repeated one time to
    // arrive, and the comparison with a list of one then proves it was said once.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(snacks, QStringList{QStringLiteral("Не удалось отметить письмо как прочтенное")});
    // The count is compared with the value taken before the attempt, so a failed mark must leave
    // the store as it was.
    EXPECT_EQ(own.mailboxState().inboxUnreadCount(), unread) << "unread again in the inbox's list";
    for (const MailboxMessage& m : own.mailboxState().messages())
        if (m.href == href) {
            EXPECT_FALSE(m.isRead);
        }
}

TEST_F(MailPages, ALettersFrameTitleAttachmentNoticeAndFailureDialog) {
    QWidget& dialogs = withDialogs();
    // Opened before any folder was: "Почта" (a reply without data shows no dialog).
    testsupport::StandScript none;
    none.path = "/lumo-email/api/v1/email/message";
    none.json = R"({"success": true})";
    stand.script(none);
    auto first = build<MailboxMessagePage>("mailbox_message_page", QStringLiteral("notes://ivan.petrov/inbox/1"));
    // The frame a finished load puts in is shown by its layout on a later turn of the loop, which
    // a loaded machine may not reach within the load's own turn: wait for the title itself.
    settleUntil([&] { return !first->state().isLoading() && shown(*first, QStringLiteral("Почта")); });
    EXPECT_TRUE(shown(*first, QStringLiteral("Почта")));
    EXPECT_TRUE(dialogs.findChildren<ZanthAlertDialog*>().isEmpty());
    // The first page goes before the mailbox is loaded, so it plays no part in what follows.
    first.reset();

    runSync(mail().refresh());
    settleUntil([&] { return mail().mailboxState().messages().size() == 100; });
    const QString href = hrefOf(QStringLiteral("Итоги квартала: таблица показателей"));
    auto page = build<MailboxMessagePage>("mailbox_message_page", href);
    settleUntil([&] { return !page->state().isLoading() && page->state().details(); });
    auto* clip = page->findChild<InkSurface*>(QStringLiteral("MailboxMessagePage__clip"));
    ASSERT_TRUE(clip);
    // Counts every request so far, whatever its path, so that any download started by the clip
    // would show as a difference.
    const std::size_t before = stand.requests("/").size();
    clip->trigger();
    settleUntil([&] { return shown(dialogs, QStringLiteral("Внимание")) != nullptr; });
    ASSERT_TRUE(shown(dialogs, QStringLiteral("Внимание")));
    EXPECT_TRUE(shown(dialogs, QStringLiteral("Хорошо")));
    QString notice;
    // The notice has a name in quotes in its middle, so it is found by its opening words and
    // checked at its beginning and end only.
    for (TextView* view : dialogs.findChildren<TextView*>())
        if (view->text().startsWith(QStringLiteral("Для просмотра вложений")))
            notice = view->text();
    EXPECT_TRUE(notice.startsWith(QStringLiteral("Для просмотра вложений пожалуйста перейдите в клиент DazezNotes на вашем рабочем комьютере.\n\nПросмотр вложений в \"")))
        << notice.toStdString();
    EXPECT_TRUE(notice.endsWith(QStringLiteral("\" не доступен, приносим свои извинения за неудобства.")));
    EXPECT_EQ(stand.requests("/").size(), before) << "nothing is downloaded";
    // The dialogs have to be gone before the failure below, so that its texts are not mixed with
    // those of the notice.
    for (auto* dialog : dialogs.findChildren<ZanthAlertDialog*>())
        dialog->close();
    ASSERT_FALSE(shown(dialogs, QStringLiteral("Внимание")));
    page.reset();

    // From a custom folder: "Папки", not the folder's name.
    mail().mailboxState().selectFolder(mail().customFolders().value(0));
    settleUntil([&] { return mail().mailboxState().messages().size() == 14 && !mail().mailboxState().isLoading(); });
    auto custom = build<MailboxMessagePage>("mailbox_message_page", mail().mailboxState().messages().first().href);
    settleUntil([&] { return !custom->state().isLoading() && custom->state().details() && shown(*custom, QStringLiteral("Папки")); });
    EXPECT_TRUE(shown(*custom, QStringLiteral("Папки")));
    EXPECT_FALSE(shown(*custom, mail().customFolders().value(0).name));
    custom.reset();

    // A failure: "Произошла ошибка" with the error, and the content says the letter did not load.
    testsupport::StandScript fail;
    fail.path = "/lumo-email/api/v1/email/message";
    fail.status = 500;
    stand.script(fail);
    auto failed = build<MailboxMessagePage>("mailbox_message_page", href);
    settleUntil([&] { return shown(dialogs, QStringLiteral("Произошла ошибка")) != nullptr; });
    EXPECT_TRUE(shown(dialogs, QStringLiteral("Произошла ошибка")));
    // The visible texts are joined, because the error may be only a part of a longer label, which
    // shown() would not match.
    QStringList said;
    for (TextView* view : dialogs.findChildren<TextView*>())
        if (view->isVisibleTo(&dialogs))
            said << view->text();
    EXPECT_TRUE(said.join('|').contains(QStringLiteral("Не удалось загрузить детали письма"))) << said.join('|').toStdString();
    EXPECT_TRUE(failed->findChild<QWidget*>(QStringLiteral("MailboxMessageNotLoaded")));
}

// A tap on a link of a letter: one the program will not open ("javascript:") is offered for
// copying only; a web link still asks before it goes out.
TEST_F(MailPages, ALinkThatCannotBeOpenedIsOfferedForCopyingOnlyAndAWebLinkAsksFirst) {
    QWidget& dialogs = withDialogs();
    // The stand adds the letter and answers with its href, so the page can open it without loading
    // the mailbox. In a raw string the backslashes stay in the text, and JSON needs them before
    // the quotes of the HTML attributes.
    const QByteArray added = stand.control("POST", "/_stand/mail/messages", R"({"login": "ivan.petrov", "subject": "Ссылки разного рода",
        "body": "<p><a href=\"javascript:alert(document.cookie)\">js link</a></p><p><a href=\"https://example.com/doc\">web link</a></p>"})");
    const QString href = QString::fromStdString(std::string(boost::json::parse(added.toStdString()).at("href").as_string()));
    auto page = build<MailboxMessagePage>("mailbox_message_page", href);
    settleUntil([&] { return !page->state().isLoading() && page->state().details() && page->findChild<MailBodyView*>(); });
    auto* body = page->findChild<MailBodyView*>();
    ASSERT_TRUE(body);
    // Clicks on words in the letter. The cursor is put two characters into the match, for "js
    // link" just after "js", so that the click lands inside the link and not on its edge.
    // cursorRect is in viewport coordinates, hence the click goes to the viewport. A failed ASSERT
    // here leaves only this lambda, not the test.
    const auto tapOn = [&](const QString& words) {
        QTextCursor found = body->document()->find(words);
        ASSERT_FALSE(found.isNull()) << words.toStdString();
        found.setPosition(found.selectionStart() + 2);
        const QPoint at = body->cursorRect(found).center();
        QTest::mouseClick(body->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    };
    tapOn(QStringLiteral("js link"));
    settleUntil([&] { return shown(dialogs, QStringLiteral("Скопировать ссылку")) != nullptr; });
    ASSERT_TRUE(shown(dialogs, QStringLiteral("Скопировать ссылку")));
    EXPECT_TRUE(shown(dialogs, QStringLiteral("javascript:alert(document.cookie)")));
    // The address is shown in full, but no "Открыть" is offered for it.
    EXPECT_FALSE(shown(dialogs, QStringLiteral("Открыть")));
    // shown() gives the label, while the press belongs to the surface around it, so the surface is
    // found by the label it contains.
    for (auto* surface : dialogs.findChildren<InkSurface*>())
        if (surface->isVisibleTo(&dialogs) && shown(*surface, QStringLiteral("Скопировать ссылку")))
            surface->trigger();
    settleUntil([&] { return shown(dialogs, QStringLiteral("Скопировать ссылку")) == nullptr; });
    // The first dialog must be closed before the second tap, or its texts could be taken for the
    // new one's.
    ASSERT_FALSE(shown(dialogs, QStringLiteral("Скопировать ссылку")));

    tapOn(QStringLiteral("web link"));
    settleUntil([&] { return shown(dialogs, QStringLiteral("Открыть")) != nullptr; });
    QWidget* open = shown(dialogs, QStringLiteral("Открыть"));
    ASSERT_TRUE(open);
    for (auto* surface : dialogs.findChildren<InkSurface*>())
        if (surface->isVisibleTo(&dialogs) && shown(*surface, QStringLiteral("Открыть")))
            surface->trigger();
    // "Открыть" leads to a second question and not straight out. Its title has an exclamation
    // mark, unlike the title of the attachment notice, and the site's name is expected in
    // capitals.
    settleUntil([&] { return shown(dialogs, QStringLiteral("Внимание!")) != nullptr; });
    EXPECT_TRUE(shown(dialogs, QStringLiteral("Внимание!")));
    EXPECT_TRUE(shown(dialogs, QStringLiteral("Вы уверенны, что хотите выполнить переход на внешний ресурс «EXAMPLE.COM»?")));
}

// A picture is never loaded, and takes no room: the text lies as it would without it.
TEST_F(MailPages, APictureNotLoadedLeavesNoBlankBand) {
    // Stores a letter with the given HTML, opens it and returns the height of its laid-out text,
    // or -1 if the layout never came. The letter is built as a JSON object so that quotes in the
    // HTML are escaped by the serialiser.
    const auto bodyHeight = [&](const char* html) {
        boost::json::object letter{{"login", "ivan.petrov"}, {"subject", "Картинка"}, {"body", html}};
        const QByteArray added = stand.control("POST", "/_stand/mail/messages", QByteArray::fromStdString(boost::json::serialize(letter)));
        const QString href = QString::fromStdString(std::string(boost::json::parse(added.toStdString()).at("href").as_string()));
        auto page = build<MailboxMessagePage>("mailbox_message_page", href);
        // The body is measured once the page's layout has given it its width: on a loaded machine
        // the new view can still stand at its default size, its text not yet laid out.
        const auto laidOut = [&] {
            // A text document has a width of -1 until one is set, so a positive width shows that
            // the layout has reached the body.
            auto* body = page->findChild<MailBodyView*>();
            return body && body->document()->textWidth() > 0 ? body : nullptr;
        };
        settleUntil([&] { return !page->state().isLoading() && page->state().details() && laidOut(); });
        auto* body = laidOut();
        return body ? body->document()->size().height() : -1.0;
    };
    const double plain = bodyHeight("<p>до</p><p>после</p>");
    const double pictured = bodyHeight(R"(<p>до</p><img width="200" height="100" src="https://example.com/a.png"><p>после</p>)");
    // Rules out the -1 of a letter that was not laid out, so two failed measurements cannot pass
    // as equal heights.
    ASSERT_GT(plain, 0);
    // A few pixels of difference are allowed. Room kept for the picture's declared height of 100
    // would go far beyond them.
    EXPECT_LT(std::abs(pictured - plain), 8.0) << plain << " / " << pictured;
}

TEST_F(MailPages, WithoutThePasswordATapShowsTheDialogAndWithoutMailThePageCloses) {
    QWidget& dialogs = withDialogs();
    ZanthRouter& router = ServiceRegistry::instance().get<ZanthRouter>();
    // This test goes through the real router, so the PIN, the unlocked session and the initialised
    // workspace are set before it is sent to the mailbox. The check of the location below confirms
    // that it arrived.
    settings->setPinCode(QStringLiteral("13579"));
    settings->setUnlocked(true);
    ServiceRegistry::instance().get<WorkspaceState>().setInitialized(true);
    router.go(QStringLiteral("/services/mailbox"));
    settleUntil([&] { return router.location() == QStringLiteral("/services/mailbox"); });
    ASSERT_EQ(router.location(), QStringLiteral("/services/mailbox"));

    // A source whose check finishes at once and leaves the password still required, so the gate
    // has to ask for it. The bindable points into this object, which the shared pointer in
    // FeatureSources keeps alive.
    struct Required final : HomeDazezNotesSource {
        QCoro::Task<void> checkPasswordRequirement() override { co_return; }
        QBindable<bool> bindablePassEntryRequired() override { return &required; }
        QProperty<bool> required{true};
    };
    ServiceRegistry::instance().get<FeatureSources>().dazezNotes = std::make_shared<Required>();
    // The letter's page waits behind the gate: the dialog appears and the router's location stays
    // the mailbox until a password is given.
    nav::goToMailboxMessagePage(dazezPasswordGate(ServiceRegistry::instance()), QStringLiteral("notes://ivan.petrov/inbox/1"));
    settleUntil([&] { return shown(dialogs, QStringLiteral("Введите пароль для Dazez Notes")) != nullptr; });
    EXPECT_TRUE(shown(dialogs, QStringLiteral("Введите пароль для Dazez Notes")));
    EXPECT_EQ(router.location(), QStringLiteral("/services/mailbox")) << "nothing is pushed";
    ServiceRegistry::instance().get<FeatureSources>().dazezNotes.reset();

    // With the mail switched off the page closes itself after its first frame.
    settings->setMailEnabled(false);
    // The page is built outside the router, yet closing itself moves the router, which still
    // stands at the mailbox, up to "/services".
    auto page = build<MailboxPage>("mailbox_page");
    settleUntil([&] { return router.location() != QStringLiteral("/services/mailbox"); });
    EXPECT_EQ(router.location(), QStringLiteral("/services"));
}

// Checks the date line's format without a page or the stand, since the function is static. The
// fixture is not used, so the zone is set and put back here. 3 March 2025 is a Monday, hence "Пн";
// the hour has no leading zero, while the minutes keep two digits, "9:05".
TEST(MailboxMessagePageDate, TheDateLineReadsTimeWeekdayDayMonthAndYear) {
    const QByteArray old = qgetenv("TZ");
    qputenv("TZ", "Europe/Moscow");
    tzset();
    EXPECT_EQ(MailboxMessagePage::dateLine(QDateTime(QDate(2025, 3, 3), QTime(9, 5), Qt::LocalTime)),
              QStringLiteral("9:05, Пн, 3 марта 2025г."));
    qputenv("TZ", old);
    tzset();
}

} // namespace
} // namespace zanth::mail
