// The mail service's replies as the models read and write them: link kinds, custom folders,
// users' equality, messages' read flag and dates, copy lists and the envelopes.
#include "common/qt_printers.h"
#include "zanth_common/models/mail/mailbox.h"

#include <gtest/gtest.h>

using namespace zanth;

namespace {

boost::json::object mailJson(const char* text) {
    return boost::json::parse(text).as_object();
}

} // namespace

TEST(MailboxModels, ALinkKindIsReadExactlyAndAnOtherOneIsWrittenUnknown) {
    struct Case {
        const char* json;
        MailboxLinkType type;
        const char* written;
    };
    // Matching is by exact case, so "Inbox" is unknown, as are null and a missing rel. None of
    // these fails the reading.
    const Case cases[] = {
        {R"({"rel": "inbox", "href": "h"})", MailboxLinkType::inbox, "inbox"},
        {R"({"rel": "Inbox", "href": "h"})", MailboxLinkType::unknown, "unknown"},
        {R"({"rel": null, "href": "h"})", MailboxLinkType::unknown, "unknown"},
        {R"({"href": "h"})", MailboxLinkType::unknown, "unknown"},
        {R"({"rel": "folders", "href": "h"})", MailboxLinkType::folders, "folders"},
        {R"({"rel": "messages"})", MailboxLinkType::messages, "messages"},
    };
    for (const Case& c : cases) {
        const MailboxLink link = MailboxLink::fromJson(mailJson(c.json));
        EXPECT_EQ(link.rel, c.type) << c.json;
        // The text that was read is not kept: "Inbox" goes out as "unknown", so a link written
        // back can differ from the one received.
        EXPECT_EQ(link.toJson().at("rel"), c.written) << c.json;
    }
    EXPECT_EQ(MailboxLink::fromJson(mailJson(R"({"rel": "sent"})")).href, QString());
    EXPECT_THROW(MailboxLink::fromJson(mailJson(R"({"rel": 3})")), json::ReadError);
}

TEST(MailboxModels, ACustomFolderIsAlwaysOfFoldersAndNeedsItsUnid) {
    const MailboxCustomFolder folder =
        MailboxCustomFolder::fromJson(mailJson(R"({"rel": "inbox", "href": "f", "unid": "U1", "name": "Проекты",
                                                 "links": [{"rel": "messages", "href": "m"}]})"));
    // The "inbox" in the reply is ignored: the kind comes from being a custom folder, and toJson
    // writes no rel.
    EXPECT_EQ(folder.rel(), MailboxLinkType::folders);
    EXPECT_EQ(folderKind(MailboxFolder(folder)), MailboxLinkType::folders);
    EXPECT_EQ(folderName(MailboxFolder(folder)), QStringLiteral("Проекты"));
    ASSERT_TRUE(folder.messagesLink());
    EXPECT_EQ(folder.messagesLink()->href, QStringLiteral("m"));
    EXPECT_FALSE(folder.toJson().contains("rel"));
    EXPECT_FALSE(MailboxCustomFolder::fromJson(mailJson(R"({"unid": "U2", "links": []})")).messagesLink());
    // A name without a unid is refused, while the folder just above, with a unid and no name, was
    // read.
    EXPECT_THROW(MailboxCustomFolder::fromJson(mailJson(R"({"name": "x"})")), json::ReadError);
    // One folder without its id makes the whole reply unreadable.
    const boost::json::value reply = boost::json::parse(R"({"data": [{"unid": "A"}, {"name": "B"}]})");
    EXPECT_THROW(MailboxCustomFoldersResponse::fromJson(&reply), json::ReadError);
}

TEST(MailboxModels, UsersAreEqualByTheirAddressesNotTheirNames) {
    const MailboxUser a = MailboxUser::fromJson(
        mailJson(R"({"displayName": "Анна", "email": "a@x", "distinguishedName": "CN=A", "homeServer": "S"})"));
    MailboxUser b = a;
    b.displayName = QStringLiteral("Соколова Анна");
    EXPECT_EQ(a, b);
    // The home server counts towards equality, so the same address on another server is another
    // user, while a changed display name makes no difference.
    b.homeServer = QStringLiteral("T");
    EXPECT_NE(a, b);
}

TEST(MailboxModels, AMessageWithoutReadIsUnreadAndADateThatDoesNotParseIsNone) {
    const MailboxMessage plain = MailboxMessage::fromJson(mailJson(R"({"subject": "s", "href": "h"})"));
    EXPECT_FALSE(plain.isRead);
    EXPECT_FALSE(plain.date);
    EXPECT_FALSE(MailboxMessage::fromJson(mailJson(R"({"date": ""})")).date);
    // Text that is no date is treated like an empty one: the field stays empty and the message is
    // still read.
    EXPECT_FALSE(MailboxMessage::fromJson(mailJson(R"({"date": "вчера"})")).date);
    const MailboxMessage dated = MailboxMessage::fromJson(mailJson(R"({"date": "2025-03-03T09:05:00+03:00", "read": true})"));
    ASSERT_TRUE(dated.date);
    EXPECT_TRUE(dated.isRead);
    // 09:05 at +03:00 is 06:05 UTC. The date is written in UTC with milliseconds and a Z, so the
    // offset it arrived with is gone after a round trip.
    EXPECT_EQ(dated.date->toUTC(), QDateTime(QDate(2025, 3, 3), QTime(6, 5), Qt::UTC));
    EXPECT_EQ(dated.toJson().at("date"), "2025-03-03T06:05:00.000Z");
    // Unlike an unreadable date text, a wrong JSON type throws: here a number for the subject,
    // then a list for the sender.
    EXPECT_THROW(MailboxMessage::fromJson(mailJson(R"({"subject": 5})")), json::ReadError);
    EXPECT_THROW(MailboxMessage::fromJson(mailJson(R"({"from": []})")), json::ReadError);
}

TEST(MailboxModels, AnAbsentCopyListAndAnEmptyOneStayDifferent) {
    // Both lists are optional: a missing key stays without a list and is written as null, while []
    // stays an empty list and is written as []. Code that looks only at the size would merge the
    // two.
    const MailboxMessageDetailsBody absent = MailboxMessageDetailsBody::fromJson(mailJson(R"({"to": [{"email": "a"}]})"));
    const MailboxMessageDetailsBody empty = MailboxMessageDetailsBody::fromJson(mailJson(R"({"cc": []})"));
    EXPECT_FALSE(absent.cc);
    ASSERT_TRUE(absent.to);
    EXPECT_EQ(absent.to->size(), 1);
    ASSERT_TRUE(empty.cc);
    EXPECT_TRUE(empty.cc->isEmpty());
    EXPECT_FALSE(empty.to);
    EXPECT_TRUE(empty.toJson().at("to").is_null());
    EXPECT_TRUE(empty.toJson().at("cc").as_array().empty());
}

TEST(MailboxModels, MailboxesRepliesWithoutDataHaveNoMailboxes) {
    // The mailboxes are lacking at different depths: data is null, data is empty, data is missing.
    // The combined check below covers them, since data must exist before mailboxes is looked at.
    // With no success key the reply counts as successful.
    for (const char* text : {R"({"data": null})", R"({"data": {}})", R"({})"}) {
        const boost::json::value reply = boost::json::parse(text);
        const MailboxesResponse read = MailboxesResponse::fromJson(&reply);
        EXPECT_TRUE(read.success) << text;
        EXPECT_FALSE(read.data && read.data->mailboxes) << text;
    }
    const boost::json::value full = boost::json::parse(
        R"({"success": true, "errors": [], "data": {"mailboxes": [{"owner": {"email": "o"}, "links": [{"rel": "inbox", "href": "i"}]}]}, "page": 0, "total": 1, "limit": 1})");
    const MailboxesResponse read = MailboxesResponse::fromJson(&full);
    ASSERT_TRUE(read.data && read.data->mailboxes);
    EXPECT_EQ(read.data->mailboxes->first().links.first().rel, MailboxLinkType::inbox);
    // The owner came with an email only, and the fields it lacked are written as empty strings, so
    // the output holds more keys than the input.
    EXPECT_EQ(boost::json::serialize(read.toJson()),
              R"({"success":true,"errors":[],"data":{"mailboxes":[{"owner":{"displayName":"","email":"o","distinguishedName":"","homeServer":""},"links":[{"rel":"inbox","href":"i"}]}]},"page":0,"total":1,"limit":1})");
    const boost::json::value wrong = boost::json::parse(R"({"data": {"mailboxes": {}}})");
    EXPECT_THROW(MailboxesResponse::fromJson(&wrong), json::ReadError);
}

TEST(MailboxModels, ThePanelListsTheFoldersAReaderGoesToInItsOrder) {
    EXPECT_EQ(mailbox_link_type::displayOrder(MailboxLinkType::inbox), 0);
    EXPECT_EQ(mailbox_link_type::displayOrder(MailboxLinkType::drafts), 1);
    EXPECT_EQ(mailbox_link_type::displayOrder(MailboxLinkType::sent), 2);
    EXPECT_EQ(mailbox_link_type::displayOrder(MailboxLinkType::outbox), 3);
    // A kind outside the order gives an empty result, which is not the same as place 0, held by
    // inbox. Trash shows that having a title does not give a kind a place in the panel.
    for (MailboxLinkType unlisted : {MailboxLinkType::trash, MailboxLinkType::folders, MailboxLinkType::messages, MailboxLinkType::unknown})
        EXPECT_FALSE(mailbox_link_type::displayOrder(unlisted));
    EXPECT_EQ(mailbox_link_type::title(MailboxLinkType::unknown), QString());
    EXPECT_EQ(mailbox_link_type::title(MailboxLinkType::trash), QStringLiteral("Корзина"));
}
