// The mail client against the stand's mailbox of ivan.petrov: the folders, the pages of the inbox,
// the details that mark a letter read, the custom folders' reply that cannot be read, and the
// refusals of the service.
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "zanth_mail/repository/dazez_mail_repository.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace zanth::mail {
namespace {

using testing_support::runSync;

class MailStand : public testing_support::SignedInStandWithReports {
protected:
    void SetUp() override {
        SignedInStandWithReports::SetUp();
        stand.control("PUT", "/_stand/clock", R"({"today": "2025-03-05", "zone": "Europe/Moscow"})");
        stand.clearRequests();
        repository = std::make_unique<DazezMailRepository>(api(), userErrors());
    }
    void TearDown() override {
        repository.reset();
        SignedInStandWithReports::TearDown();
    }

    Mailbox mailbox() {
        const auto result = runSync(repository->fetchMailboxes());
        EXPECT_TRUE(result.isSuccess()) << result.errorMessage().toStdString();
        EXPECT_TRUE(result.items && result.items->size() == 1);
        return result.items && !result.items->isEmpty() ? result.items->first() : Mailbox();
    }
    static MailboxLink linkOf(const Mailbox& mailbox, MailboxLinkType type) {
        for (const MailboxLink& link : mailbox.links)
            if (link.rel == type)
                return link;
        return {};
    }

    std::unique_ptr<DazezMailRepository> repository;
};

TEST_F(MailStand, TheInboxComesInPagesOfAHundredNewestFirst) {
    const Mailbox box = mailbox();
    ASSERT_TRUE(box.owner);
    EXPECT_EQ(box.owner->email, QStringLiteral("Ivan.Petrov@go.lumo.test"));
    const MailboxLink inbox = linkOf(box, MailboxLinkType::inbox);
    int unread = 0;
    QList<int> sizes;
    std::optional<QDateTime> last;
    for (int page = 0; page < 3; ++page) {
        const auto result = runSync(repository->fetchMessages(inbox, page));
        ASSERT_TRUE(result.isSuccess()) << result.errorMessage().toStdString();
        sizes << int(result.items->size());
        for (const MailboxMessage& m : *result.items) {
            ASSERT_TRUE(m.date);
            if (last) {
                EXPECT_LE(*m.date, *last);
            }
            last = m.date;
            if (page == 0 && !m.isRead)
                ++unread;
        }
    }
    EXPECT_EQ(sizes, (QList<int>{100, 100, 30}));
    EXPECT_EQ(unread, 12);
    const auto sent = stand.requests("/lumo-email/api/v1/email");
    ASSERT_EQ(sent.size(), 3u);
    for (std::size_t i = 0; i < sent.size(); ++i) {
        const QUrlQuery query(sent[i].query);
        EXPECT_EQ(query.queryItemValue("page"), QString::number(i));
        EXPECT_EQ(query.queryItemValue("ps"), "100");
        EXPECT_EQ(query.queryItemValue("sortcolumn"), "date");
        EXPECT_EQ(query.queryItemValue("sortorder"), "descending");
        EXPECT_EQ(QJsonDocument::fromJson(sent[i].body).object().value("rel").toString(), "inbox");
    }
}

TEST_F(MailStand, DetailsPostTheBareHrefAndMarkTheLetterRead) {
    const MailboxLink inbox = linkOf(mailbox(), MailboxLinkType::inbox);
    const auto page = runSync(repository->fetchMessages(inbox, 0));
    ASSERT_TRUE(page.items);
    std::optional<MailboxMessage> table;
    for (const MailboxMessage& m : *page.items)
        if (m.subject == QStringLiteral("Итоги квартала: таблица показателей"))
            table = m;
    ASSERT_TRUE(table);
    EXPECT_FALSE(table->isRead);
    stand.clearRequests();
    const auto details = runSync(repository->fetchMessageDetails(table->href));
    ASSERT_TRUE(details.isSuccess()) << details.errorMessage().toStdString();
    const auto posted = stand.requests("/lumo-email/api/v1/email/message");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(QString::fromUtf8(posted[0].body), table->href);
    ASSERT_TRUE(details.data && details.data->body);
    const MailboxMessageDetailsBody& body = *details.data->body;
    EXPECT_TRUE(body.attachment);
    ASSERT_TRUE(body.cc && body.bcc && body.to);
    EXPECT_EQ(body.bcc->size(), 1);
    ASSERT_TRUE(body.date);
    EXPECT_EQ(body.date->toUTC(), QDateTime(QDate(2025, 3, 3), QTime(6, 5), Qt::UTC));
    ASSERT_FALSE(body.content.isEmpty());
    EXPECT_TRUE(body.content.first().data.contains(QStringLiteral("<table>")));
    const auto again = runSync(repository->fetchMessages(inbox, 0));
    for (const MailboxMessage& m : *again.items)
        if (m.href == table->href) {
            EXPECT_TRUE(m.isRead);
        }
}

TEST_F(MailStand, CustomFoldersFailWholeOnOneWithoutUnidWhileTheInboxStillLoads) {
    const Mailbox box = mailbox();
    const MailboxLink folders = linkOf(box, MailboxLinkType::folders);
    const auto good = runSync(repository->fetchCustomFolders(folders));
    ASSERT_TRUE(good.isSuccess());
    ASSERT_EQ(good.items->size(), 3);
    EXPECT_EQ(good.items->at(0).name, QStringLiteral("Проекты"));
    EXPECT_FALSE(good.items->at(2).messagesLink());
    const auto projects = runSync(repository->fetchMessages(*good.items->at(0).messagesLink(), 0, good.items->at(0).name));
    EXPECT_EQ(projects.items->size(), 14);

    stand.control("PUT", "/_stand/mail/broken-folder", R"({"login": "ivan.petrov", "on": true})");
    reports.clear();
    const auto broken = runSync(repository->fetchCustomFolders(folders));
    EXPECT_FALSE(broken.isSuccess());
    EXPECT_EQ(broken.errorMessage(), QStringLiteral("Не удалось загрузить пользовательские почтовые папки"))
        << broken.errorMessage().toStdString();
    EXPECT_EQ(reports.size(), 1);
    EXPECT_TRUE(runSync(repository->fetchMessages(linkOf(box, MailboxLinkType::inbox), 0)).isSuccess());
}

TEST_F(MailStand, RefusalsAndBrokenRepliesEndInTheirFailureTexts) {
    const Mailbox box = mailbox();
    MailboxLink foreign{MailboxLinkType::inbox, QStringLiteral("notes://olga.smirnova/folder/inbox")};
    const auto refused = runSync(repository->fetchMessages(foreign, 0));
    EXPECT_FALSE(refused.isSuccess());
    EXPECT_EQ(runSync(repository->fetchMessageDetails(QStringLiteral("notes://olga.smirnova/inbox/1"))).isSuccess(), false);

    testsupport::StandScript wrong;
    wrong.path = "/lumo-email/api/v1/email";
    wrong.json = R"({"success": true, "data": {"subject": "not a list"}})";
    stand.script(wrong);
    const auto unreadable = runSync(repository->fetchMessages(linkOf(box, MailboxLinkType::sent), 0));
    EXPECT_EQ(unreadable.errorMessage(), QStringLiteral("Не удалось загрузить письма из папки «Отправленные»"))
        << unreadable.errorMessage().toStdString();

    testsupport::StandScript empty;
    empty.path = "/lumo-email/api/v1/email/message";
    empty.json = R"({"success": true})";
    stand.script(empty);
    const auto none = runSync(repository->fetchMessageDetails(QStringLiteral("notes://ivan.petrov/inbox/1")));
    EXPECT_TRUE(none.isSuccess());
    EXPECT_FALSE(none.data);

    EXPECT_TRUE(runSync(repository->cleanTrash(linkOf(box, MailboxLinkType::trash))).data.value_or(false));
    EXPECT_TRUE(runSync(repository->fetchMessages(linkOf(box, MailboxLinkType::trash), 0)).items->isEmpty());

    stand.control("PUT", "/_stand/calendar/registrations", R"({"ivan.petrov": false})");
    const auto locked = runSync(repository->fetchMailboxes());
    EXPECT_FALSE(locked.isSuccess());
}

} // namespace
} // namespace zanth::mail
