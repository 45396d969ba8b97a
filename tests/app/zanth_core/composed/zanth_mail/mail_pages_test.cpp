// The mailbox and message pages as their routes build them over the stand's mailbox of
// ivan.petrov, at the stand's day 5 March 2025 in Moscow.
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/stores/workspace_state.h"
#include "zanth_common/ui/components/mail/mail_message_tile.h"
#include "zanth_common/ui/components/swipe_panes.h"
#include "zanth_common/ui/kit/zanth_badge_count.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_mail/pages/mailbox_message_page.h"
#include "zanth_mail/pages/mailbox_page.h"
#include "zanth_mail/stores/dazez_mail_state.h"
#include "zanth_mail/stores/mailbox_message_state.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QScrollBar>
#include <QTest>
#include <QUrlQuery>

#include <ctime>

namespace zanth::mail {
namespace {

class MailPages : public testing_support::SignedInStand {
protected:
    void SetUp() override {
        m_oldTz = qgetenv("TZ");
        qputenv("TZ", "Europe/Moscow");
        tzset();
        SignedInStand::SetUp();
        stand.control("PUT", "/_stand/clock", R"({"today": "2025-03-05", "zone": "Europe/Moscow"})");
        settings->setUser(boost::json::object{{"userPrincipalName", "ivan.petrov@go.lumo.test"}, {"email", "Ivan.Petrov@go.lumo.test"}});
        stand.clearRequests();
    }
    void TearDown() override {
        SignedInStand::TearDown();
        qputenv("TZ", m_oldTz);
        tzset();
    }
    static DazezMailState& mail() { return ServiceRegistry::instance().get<DazezMailState>(); }
    static void settleUntil(const std::function<bool()>& done) {
        QDeadlineTimer deadline(10000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    template <typename Page> std::unique_ptr<Page> build(const char* route, QVariant extra = {}) {
        RouteTable& routes = ServiceRegistry::instance().get<ZanthRouter>().routes();
        const int index = routes.indexOf(QString::fromLatin1(route));
        EXPECT_GE(index, 0) << route;
        RouterState state;
        state.extra = std::move(extra);
        std::unique_ptr<Page> page(qobject_cast<Page*>(routes.at(index).builder(state)));
        EXPECT_TRUE(page) << route;
        page->setAttribute(Qt::WA_DontShowOnScreen);
        page->resize(800, 1000);
        page->show();
        return page;
    }
    static QStringList texts(QWidget* root) {
        QStringList out;
        for (TextView* view : root->findChildren<TextView*>())
            if (view->isVisibleTo(root))
                out << view->text();
        return out;
    }
    std::vector<int> inboxPages() {
        std::vector<int> pages;
        for (const auto& r : stand.requests("/lumo-email/api/v1/email"))
            if (r.path.endsWith("/email") && QString::fromUtf8(r.body).contains("\"inbox\""))
                pages.push_back(QUrlQuery(r.query).queryItemValue("page").toInt());
        return pages;
    }
    QString hrefOf(const QString& subject) {
        for (const MailboxMessage& m : mail().mailboxState().messages())
            if (m.subject == subject)
                return m.href;
        return {};
    }

private:
    QByteArray m_oldTz;
};

TEST_F(MailPages, TheMailboxLoadsTheInboxWithItsBadgeAndPagesAtTheEnd) {
    // Opened before the home page loaded the mail: the page loads the mailbox itself.
    auto page = build<MailboxPage>("mailbox_page");
    settleUntil([&] { return mail().mailboxState().messages().size() == 100 && !mail().mailboxState().isLoading(); });
    EXPECT_EQ(page->folderTitle()->text(), QStringLiteral("Входящие"));
    EXPECT_TRUE(page->freshness()->isVisible());
    EXPECT_TRUE(page->freshnessText()->text().startsWith(QStringLiteral("Обновлено: Сегодня, ")));
    ASSERT_TRUE(page->unreadCounter());
    EXPECT_EQ(page->unreadCounter()->accessibleName(), QStringLiteral("12/100"));
    EXPECT_EQ(page->list()->rowCount(), 100);
    EXPECT_FALSE(page->emptyView()->isVisible());

    page->list()->scrollToRow(99);
    settleUntil([&] { return mail().mailboxState().messages().size() == 200 && !mail().mailboxState().isLoading(); });
    EXPECT_EQ(inboxPages(), (std::vector<int>{0, 1}));
    ASSERT_TRUE(page->unreadCounter());
    EXPECT_EQ(page->unreadCounter()->accessibleName(), QStringLiteral("12/200"));

    // The panel: the standard folders in their order, no trash, the custom ones under "Папки".
    std::unique_ptr<QWidget> panel(page->makeFoldersPanel());
    QStringList rows;
    InkSurface* projects = nullptr;
    InkSurface* old = nullptr;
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

TEST_F(MailPages, TheHeaderScrollsAwayWithTheListAndSlidesBackAsItScrollsUp) {
    auto page = build<MailboxPage>("mailbox_page");
    settleUntil([&] { return mail().mailboxState().messages().size() == 100 && !mail().mailboxState().isLoading(); });
    QWidget* header = page->header();
    const int height = header->height();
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
    for (const Step& step : steps) {
        bar->setValue(step.scroll);
        EXPECT_EQ(header->y(), step.headerTop) << "at " << step.scroll;
    }
}

TEST_F(MailPages, TheKeyboardAndAFullDragMarkARowReadAndKeepIt) {
    auto page = build<MailboxPage>("mailbox_page");
    settleUntil([&] { return mail().mailboxState().messages().size() == 100 && !mail().mailboxState().isLoading(); });
    QList<int> unread;
    for (int i = 0; i < mail().mailboxState().messages().size(); ++i)
        if (!mail().mailboxState().messages().at(i).isRead)
            unread << i;
    ASSERT_GE(unread.size(), 2);
    const auto marked = [&](int row) {
        const QString href = mail().mailboxState().messages().at(row).href;
        for (const auto& r : stand.requests("/lumo-email/api/v1/email/message"))
            if (QString::fromUtf8(r.body) == href)
                return mail().mailboxState().messages().at(row).isRead;
        return false;
    };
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
    const QPointF screenFrom = surface->mapToGlobal(QPointF(from));
    QTest::mousePress(surface, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 8; ++step) {
        const QPointF moved(-step * surface->width() / 8.0, 0);
        QMouseEvent move(QEvent::MouseMove, QPointF(from) + moved, screenFrom + moved, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(surface, &move);
    }
    QTest::mouseRelease(surface, Qt::LeftButton, {}, from - QPoint(surface->width(), 0));
    settleUntil([&] { return marked(unread.at(1)); });
    EXPECT_TRUE(marked(unread.at(1)));
    EXPECT_EQ(list->rowCount(), 100);
    EXPECT_EQ(mail().mailboxState().messages().size(), 100);
}

TEST_F(MailPages, TheMessageShowsItsPartsAndNeverFetchesTheRemotePicture) {
    runSync(mail().refresh());
    settleUntil([&] { return mail().mailboxState().messages().size() == 100; });
    const QString href = hrefOf(QStringLiteral("Итоги квартала: таблица показателей"));
    ASSERT_FALSE(href.isEmpty());
    stand.clearRequests();
    auto page = build<MailboxMessagePage>("mailbox_message_page", href);
    settleUntil([&] { return !page->state().isLoading() && page->state().details(); });
    const QStringList shown = texts(page.get());
    EXPECT_TRUE(shown.contains(QStringLiteral("Итоги квартала: таблица показателей"))) << shown.join('|').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("9:05, Пн, 3 марта 2025г."))) << shown.join('|').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("От:")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Входящие")));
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
    EXPECT_TRUE(page->findChild<InkSurface*>(QStringLiteral("MailboxMessagePage__clip")));
    // Opening it marked it read in the lists.
    for (const MailboxMessage& m : mail().mailboxState().messages())
        if (m.href == href)
            EXPECT_TRUE(m.isRead);
}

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
    EXPECT_FALSE(text.contains(QStringLiteral("alert(2)")));
    EXPECT_FALSE(text.contains(QStringLiteral("вложенная")));
    EXPECT_EQ(text.count(QStringLiteral("Не удалось отобразить таблицу")), 1);

    testsupport::StandScript none;
    none.path = "/lumo-email/api/v1/email/message";
    none.json = R"({"success": true})";
    stand.script(none);
    auto missing = build<MailboxMessagePage>("mailbox_message_page", QStringLiteral("notes://ivan.petrov/inbox/1"));
    settleUntil([&] { return !missing->state().isLoading() && missing->findChild<QWidget*>(QStringLiteral("MailboxMessageNotLoaded")); });
    EXPECT_TRUE(missing->findChild<QWidget*>(QStringLiteral("MailboxMessageNotLoaded")));
    EXPECT_FALSE(missing->state().hasNetworkError());

    // Without the message's href the route goes to the mailbox.
    RouteTable& routes = ServiceRegistry::instance().get<ZanthRouter>().routes();
    const int index = routes.indexOf(QStringLiteral("mailbox_message_page"));
    ASSERT_GE(index, 0);
    RouterState bare;
    bare.path = QStringLiteral("/services/mailbox/message");
    EXPECT_EQ(routes.at(index).redirect(bare), std::optional<QString>(QStringLiteral("/services/mailbox")));
    bare.extra = QStringLiteral("notes://ivan.petrov/inbox/1");
    EXPECT_EQ(routes.at(index).redirect(bare), std::nullopt);
}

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
