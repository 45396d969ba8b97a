// The mail stores over the stand's mailbox of ivan.petrov: the inbox's paging and unread count,
// another folder beside the inbox, marking a letter read and its failure, the freshness on the
// folder store's own clock, a refresh that keeps its folder, and an opened letter.
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "common/manual_timers.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_mail/repository/dazez_mail_repository.h"
#include "zanth_mail/stores/dazez_mail_state.h"
#include "zanth_mail/stores/mailbox_message_state.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <QUrlQuery>

namespace zanth::mail {
namespace {

using testing_support::runSync;

// Runs the mail stores against a stand that records HTTP requests, so a test can check both what
// the stores hold and what they asked for. The fixture puts a repository over the signed-in API
// and hands it to a DazezMailState through a callback; letters, paging and the unread count are
// read from its mailbox state through folder(). A test awaits refresh(), then calls settle()
// before reading, because folder loads may still be running. Recorded requests pile up until
// clearRequests(), which therefore comes before a step whose requests are counted.
class MailStores : public testing_support::SignedInStandWithReports {
protected:
    void SetUp() override {
        SignedInStandWithReports::SetUp();
        stand.control("PUT", "/_stand/clock", R"({"today": "2025-03-05", "zone": "Europe/Moscow"})");
        repository = std::make_unique<DazezMailRepository>(api(), userErrors());
        DazezMailState::Collaborators c;
        // Looks the repository up at call time and hands out a bare pointer, so the repository has
        // to outlive the state.
        c.repository = [this] { return repository.get(); };
        c.userEmail = [] { return QStringLiteral("ivan.petrov@go.lumo.test"); };
        state = std::make_unique<DazezMailState>(std::move(c));
        // Whatever was recorded during set-up is dropped, so a test counts from zero.
        stand.clearRequests();
    }
    void TearDown() override {
        // The state goes before the repository its callback points to. The members are declared in
        // the matching order, so plain destruction would also take the state first.
        state.reset();
        repository.reset();
        SignedInStandWithReports::TearDown();
    }

    // Fetched anew on each call because a test may replace state, which would leave a kept
    // reference dangling.
    MailboxState& folder() { return state->mailboxState(); }
    // Lets the loads started without awaiting run until the store is idle.
    void settle() { settleUntil([this] { return !folder().isLoading() && !state->isLoading(); }); }
    // A load started without awaiting may begin a little later: some time passes first.
    static void settleUntil(const std::function<bool()>& done) {
        // A store whose load has not begun looks just as idle as one that has finished. Without
        // these 300 ms of event processing, done() could be true at once and the test would read
        // old contents.
        QDeadlineTimer least(300);
        while (!least.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Running out of the 10 seconds raises no failure here; a load that hangs shows up in the
        // expectations that follow.
        QDeadlineTimer deadline(10000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // Page numbers in recorded order, repeats included. The folder is looked for as text in the
    // body while the page comes from the query; the path's ending keeps out requests to
    // /email/message.
    std::vector<int> pagesAsked(const QString& folderRel = QStringLiteral("inbox")) {
        std::vector<int> pages;
        for (const auto& r : stand.requests("/lumo-email/api/v1/email"))
            if (r.path.endsWith("/email") && QString::fromUtf8(r.body).contains(folderRel))
                pages.push_back(QUrlQuery(r.query).queryItemValue("page").toInt());
        return pages;
    }
    MailboxLink linkOf(MailboxLinkType type) {
        for (const MailboxLink& link : state->folders())
            if (link.rel == type)
                return link;
        // A folder that is not there gives a default link rather than a failure.
        return {};
    }
    // Builds a successful reply of that many letters with hrefs x0, x1 and so on; a count of 0
    // gives an empty data array, not a missing one.
    static std::string pageOf(int count) {
        boost::json::array data;
        for (int i = 0; i < count; ++i)
            data.push_back({{"subject", "s" + std::to_string(i)}, {"href", "notes://ivan.petrov/inbox/x" + std::to_string(i)}});
        return boost::json::serialize(boost::json::object{{"success", true}, {"data", data}});
    }

    std::unique_ptr<DazezMailRepository> repository;
    std::unique_ptr<DazezMailState> state;
};

TEST_F(MailStores, TheInboxPagesToItsEndAndAnotherFolderKeepsItsCount) {
    runSync(state->refresh());
    settle();
    ASSERT_TRUE(state->currentMailbox());
    EXPECT_TRUE(folder().isCurrentFolderInbox());
    EXPECT_EQ(folder().messages().size(), 100);
    EXPECT_EQ(folder().inboxUnreadCount(), 12);
    EXPECT_EQ(folder().inboxMostRecentMessages().size(), 100);
    EXPECT_EQ(state->customFolders().size(), 3);
    // The 230 letters arrive as 100, 100 and 30. The short third page ends the paging, so pages 0,
    // 1 and 2 are asked and no empty page 3 follows.
    while (folder().canLoadMore())
        runSync(folder().loadMessages());
    EXPECT_EQ(folder().messages().size(), 230);
    EXPECT_EQ(folder().inboxMostRecentMessages().size(), 230);
    EXPECT_EQ(folder().inboxUnreadCount(), 12);
    EXPECT_EQ(pagesAsked(), (std::vector<int>{0, 1, 2}));

    folder().selectFolder(linkOf(MailboxLinkType::sent));
    settle();
    EXPECT_FALSE(folder().isCurrentFolderInbox());
    // Choosing a folder replaces messages(), here with 40 letters, while the inbox's unread count
    // and recent letters are held apart from it and stay at 12 and 230.
    EXPECT_EQ(folder().messages().size(), 40);
    EXPECT_EQ(folder().inboxUnreadCount(), 12);
    EXPECT_EQ(folder().inboxMostRecentMessages().size(), 230);

    // The same folder again does nothing; forced, it reloads from its first page.
    stand.clearRequests();
    folder().selectFolder(linkOf(MailboxLinkType::sent));
    settle();
    EXPECT_TRUE(pagesAsked("sent").empty());
    folder().selectFolder(linkOf(MailboxLinkType::sent), true);
    settle();
    EXPECT_EQ(pagesAsked("sent"), (std::vector<int>{0}));

    // A refresh of the mail keeps a folder the mailbox still has.
    runSync(state->refresh(false));
    settle();
    EXPECT_EQ(folderKind(*folder().currentFolder()), MailboxLinkType::sent);

    // A custom folder reads through its link; one without links asks nothing.
    folder().selectFolder(state->customFolders().at(0));
    settle();
    EXPECT_EQ(folder().messages().size(), 14);
    stand.clearRequests();
    folder().selectFolder(state->customFolders().at(2));
    settle();
    EXPECT_TRUE(stand.requests("/lumo-email/api/v1/email").empty());
}

TEST_F(MailStores, AShortFirstPageAsksNothingMoreAndAFullOneAsksOnceMore) {
    struct Case {
        std::vector<int> replies;
        std::vector<int> asked;
        int page;
        int shown;
    };
    // With 37 letters the first page is short and ends the paging at page 0. With 100 it is full,
    // so page 1 has to be asked; its empty reply leaves 100 letters shown but moves the page to 1.
    const Case cases[] = {{{37}, {0}, 0, 37}, {{100, 0}, {0, 1}, 1, 100}};
    for (const Case& c : cases) {
        DazezMailState::Collaborators collaborators;
        collaborators.repository = [this] { return repository.get(); };
        // A new state per case starts the paging over, so the letters and page of the previous
        // case cannot leak in.
        state = std::make_unique<DazezMailState>(std::move(collaborators));
        for (int count : c.replies) {
            testsupport::StandScript script;
            script.path = "/lumo-email/api/v1/email";
            script.json = pageOf(count);
            // Replies are queued before the first request and used in order: for {100, 0}, page 0
            // gets the full reply and page 1 the empty one.
            stand.script(script);
        }
        stand.clearRequests();
        runSync(state->refresh());
        settle();
        while (folder().canLoadMore())
            runSync(folder().loadMessages());
        EXPECT_EQ(pagesAsked(), c.asked) << c.replies.size();
        EXPECT_EQ(folder().page(), c.page);
        EXPECT_EQ(folder().messages().size(), c.shown);
    }
}

TEST_F(MailStores, MarkingReadShowsAtOnceAndAFailureTurnsItBack) {
    runSync(state->refresh());
    settle();
    // Searches the current list on each call, so after the first letter is marked the same lambda
    // finds a different one. An empty string means no unread letter is left.
    const auto firstUnread = [&] {
        for (const MailboxMessage& m : folder().messages())
            if (!m.isRead)
                return m.href;
        return QString();
    };
    const QString href = firstUnread();
    ASSERT_FALSE(href.isEmpty());
    stand.clearRequests();
    runSync(folder().markMessageAsRead(href));
    EXPECT_EQ(folder().inboxUnreadCount(), 11);
    const auto posted = stand.requests("/lumo-email/api/v1/email/message");
    ASSERT_EQ(posted.size(), 1u);
    // The body is the bare href, not a JSON object around it.
    EXPECT_EQ(QString::fromUtf8(posted[0].body), href);
    // A read one asks nothing.
    runSync(folder().markMessageAsRead(href));
    EXPECT_EQ(stand.requests("/lumo-email/api/v1/email/message").size(), 1u);

    const QString other = firstUnread();
    testsupport::StandScript fail;
    fail.path = "/lumo-email/api/v1/email/message";
    fail.status = 500;
    fail.json = R"({"success": false})";
    stand.script(fail);
    runSync(folder().markMessageAsRead(other));
    EXPECT_TRUE(folder().showMarkAsReadError());
    // The count is 11 from the first letter; 10 here would mean the failed mark was not taken
    // back.
    EXPECT_EQ(folder().inboxUnreadCount(), 11);
    // The letter stands in both the folder's list and the recent inbox letters, so the undo has to
    // reach each of them.
    for (const auto* list : {&folder().messages(), &folder().inboxMostRecentMessages()})
        for (const MailboxMessage& m : *list)
            if (m.href == other) {
                EXPECT_FALSE(m.isRead);
            }
}

TEST_F(MailStores, FreshnessRunsOnTheFolderStoresOwnClock) {
    // The hour is fixed but the date is the machine's own, so that the update falls on today and
    // the label can read "Сегодня, 9:05".
    const QDateTime nineOFive(QDate::currentDate(), QTime(9, 5), Qt::LocalTime);
    testing_support::ManualTimers timers(nineOFive);
    // Made after the manual clock, so its minute clock is the manual one.
    DazezMailState::Collaborators c;
    c.repository = [this] { return repository.get(); };
    DazezMailState own(std::move(c));
    // Before the first successful load there is no update time: the label says unknown and the
    // mail does not count as fresh.
    EXPECT_EQ(own.mailboxState().lastSuccessUpdateHumanize(), QStringLiteral("Обновлено: неизвестно"));
    EXPECT_FALSE(own.mailboxState().isUpdateLast10Minutes());
    runSync(own.refresh());
    // The fixture's settle() watches the other state, so this one is awaited by hand. Letters are
    // required as well, since an idle store may not have started yet.
    settleUntil([&own] { return !own.mailboxState().messages().isEmpty() && !own.mailboxState().isLoading(); });
    EXPECT_EQ(own.mailboxState().lastSuccessUpdateHumanize(), QStringLiteral("Обновлено: Сегодня, 9:05"));
    EXPECT_TRUE(own.mailboxState().isUpdateLast10Minutes());
    // Age counts in whole minutes. From 9:05:00 this leads to 9:15:59, still 10 minutes and fresh;
    // one more second makes it 9:16:00, 11 minutes and stale.
    timers.advance(std::chrono::seconds(10 * 60 + 59));
    EXPECT_TRUE(own.mailboxState().isUpdateLast10Minutes());
    timers.advance(std::chrono::seconds(1));
    EXPECT_FALSE(own.mailboxState().isUpdateLast10Minutes());

    // A date five days back is labelled by its day number instead of "Сегодня". The text between
    // the day and the time is left unchecked.
    const QDateTime older(QDate::currentDate().addDays(-5), QTime(14, 30), Qt::LocalTime);
    EXPECT_TRUE(MailboxState::humanize(older).startsWith(QStringLiteral("Обновлено: ") + QString::number(older.date().day()) + " "));
    EXPECT_TRUE(MailboxState::humanize(older).endsWith(QStringLiteral(", 14:30")));
}

TEST_F(MailStores, AnOpenedLetterLoadsItsDetailsAndShowsReadInTheLists) {
    runSync(state->refresh());
    settle();
    QString href;
    for (const MailboxMessage& m : folder().messages())
        if (m.subject == QStringLiteral("Итоги квартала: таблица показателей"))
            href = m.href;
    ASSERT_FALSE(href.isEmpty());
    // Taken before opening, because opening an unread letter also marks it read and lowers the
    // count by one.
    const int before = folder().inboxUnreadCount();
    // The letter's state works on the folder store it is given, which is how the lists and the
    // count learn that the letter was read.
    MailboxMessageState opened([this] { return repository.get(); }, &folder());
    runSync(opened.initialize(href));
    ASSERT_TRUE(opened.details() && opened.details()->body);
    EXPECT_EQ(folder().inboxUnreadCount(), before - 1);
    EXPECT_FALSE(opened.isShowCopyTo());
    EXPECT_TRUE(opened.toggleShowCopyTo());

    testsupport::StandScript empty;
    empty.path = "/lumo-email/api/v1/email/message";
    // A success without data is no error: there are no details, and the error text stays empty.
    empty.json = R"({"success": true})";
    stand.script(empty);
    MailboxMessageState none([this] { return repository.get(); }, &folder());
    runSync(none.initialize(href));
    EXPECT_FALSE(none.details());
    EXPECT_TRUE(none.error().isEmpty());

    testsupport::StandScript fail;
    fail.path = "/lumo-email/api/v1/email/message";
    // An unsuccessful reply with an empty error list still fails the load, and the error shown is
    // the general text about the letter's details.
    fail.json = R"({"success": false, "errors": []})";
    stand.script(fail);
    MailboxMessageState failed([this] { return repository.get(); }, &folder());
    runSync(failed.initialize(href));
    EXPECT_TRUE(failed.hasNetworkError());
    EXPECT_EQ(failed.error(), QStringLiteral("Не удалось загрузить детали письма"));
}

TEST_F(MailStores, ABrokenCustomFoldersReplyFailsWithItsTextWhileTheInboxLoads) {
    stand.control("PUT", "/_stand/mail/broken-folder", R"({"login": "ivan.petrov", "on": true})");
    runSync(state->refresh());
    settle();
    EXPECT_EQ(state->error(), QStringLiteral("Не удалось загрузить пользовательские почтовые папки"))
        << state->error().toStdString();
    EXPECT_TRUE(state->customFolders().isEmpty());
    EXPECT_EQ(folder().messages().size(), 100);
    // The failure goes to the reports as well as to error(), and it does not stop the inbox from
    // filling its first page of 100.
    EXPECT_FALSE(reports.isEmpty());
}

} // namespace
} // namespace zanth::mail
