// Reading and writing a sport text, its equality and its discussion room.
#include "zanth_common/utils/json.h"
#include "zanth_sport/models/cms_sport.h"
#include "zanth_sport/repository/cms_sport_repository.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

namespace zanth::sport {
namespace {

// The text must hold an object at the top level. It is returned by value because the parsed
// document is a temporary that ends with this statement.
boost::json::object objectOf(const char* text) { return boost::json::parse(text).as_object(); }

TEST(CmsSportModel, ReadsItsOwnKeysAndWritesThemBack) {
    const CmsSport read = CmsSport::fromJson(objectOf(R"({"id": 5, "title": "Спорт", "status": "PUBLISH",
        "messengerChannelId": "!corpSport:lumo.test", "mobileAppVersion": "4.2", "isPinned": true,
        "isSentNotification": false, "folderId": 12, "regions": [{"code": "77", "name": "Москва"}],
        "sections": "Спорт", "inArchiveDate": "2026-03-01T10:00:00Z", "deleted": true,
        "additionalAttributes": {"content": "# Текст"}})"));
    EXPECT_EQ(read.contentType, CmsContentType::sport);
    // The JSON above has no summary key, yet the pointer is dereferenced: reading has to create a
    // summary of the sport type by itself.
    EXPECT_EQ(read.summary->objType, UserActionsObjType::sport) << "the empty summary is the sport's";
    EXPECT_TRUE(read.isPinned);
    EXPECT_FALSE(read.successNotification);
    // A flag sent as false reads as false, while the absent messageNotification stays nullopt, so
    // "no" and "not given" remain distinct.
    EXPECT_EQ(read.isSentNotification, false);
    EXPECT_EQ(read.messageNotification, std::nullopt);
    EXPECT_TRUE(read.deleted);
    EXPECT_EQ(read.folderId, 12);
    ASSERT_EQ(read.regions.size(), 1);
    EXPECT_EQ(read.regions[0].name, QStringLiteral("Москва"));
    EXPECT_TRUE(read.inArchiveDate);
    EXPECT_EQ(read.mobileAppVersion, QStringLiteral("4.2"));
    ASSERT_TRUE(read.attributes);
    EXPECT_EQ(read.attributes->content, QStringLiteral("# Текст"));

    const boost::json::object written = read.toJson();
    EXPECT_FALSE(written.contains("messageNotification")) << "unset flags stay out";
    EXPECT_EQ(written.at("folderId"), 12);
    // The round trip goes through equality, so it reveals a lost key only for fields that equality
    // compares; the changed folderId below shows that 12 and 13 differ.
    EXPECT_EQ(CmsSport::fromJson(written), read);
    CmsSport other = read;
    other.folderId = 13;
    EXPECT_FALSE(other == read) << "its own fields count in the equality";
}

// An empty string, a null and a missing key all give nullopt, so callers need to test only whether
// a room is present.
TEST(CmsSportModel, OnlyANonEmptyChannelIsADiscussionRoom) {
    const struct {
        const char* json;
        std::optional<QString> room;
    } cases[] = {
        {R"({"id": 1, "messengerChannelId": "!corpSport:lumo.test"})", QStringLiteral("!corpSport:lumo.test")},
        {R"({"id": 1, "messengerChannelId": ""})", std::nullopt},
        {R"({"id": 1, "messengerChannelId": null})", std::nullopt},
        {R"({"id": 1})", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(CmsSport::fromJson(objectOf(c.json)).discussionRoom(), c.room);
    }
}

// The three replies break at different depths: data is an object and not a list, an item lacks its
// id, and a region is the number 5 and not an object. One bad item refuses the whole reply; it is
// not skipped.
TEST(CmsSportModel, AMalformedReplyIsRefused) {
    for (const char* text : {R"({"data": {"id": 1}})", R"({"data": [{"title": "без id"}]})",
                             R"({"data": [{"id": 1, "regions": [5]}]})"}) {
        SCOPED_TRACE(text);
        const boost::json::value reply = boost::json::parse(text);
        EXPECT_THROW(CmsSportResponse::fromJson(&reply), json::ReadError);
    }
    // Compared as serialized text, so the order of the keys counts here as well as their values.
    EXPECT_EQ(boost::json::serialize(CmsSportRepository::searchBody()),
              R"({"contentInfo":{"type":"sport"},"pageInfo":{"page":0,"size":5,"sort":[{"direction":"DESC","field":"publishDate"}]}})");
}

} // namespace
} // namespace zanth::sport
