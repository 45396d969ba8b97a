// Reading and writing help requests and section items, and which requests count as accomplished.
#include "app/zanth_common/utils/frozen_time.h"
#include "zanth_common/utils/json.h"
#include "zanth_needs_help/models/cms_needs_help.h"
#include "zanth_needs_help/repository/needs_help_repository.h"
#include "zanth_needs_help/stores/needs_help_state.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

namespace zanth::needs_help {
namespace {

// A literal that is not JSON, or whose root is not an object, throws here, so a typo in test data
// ends the test at once instead of passing as an empty request.
boost::json::object objectOf(const char* text) { return boost::json::parse(text).as_object(); }

constexpr const char* kStorage = "https://stand.example.invalid/storage/api/v1";

TEST(CmsNeedsHelpModel, ReadsAHelpRequestAndWritesItBack) {
    // The input leaves out "type" and the summary and carries a status no enum value matches, so
    // one read exercises three defaults. It also gives contacts one entry without the usual person
    // data, and the read below expects that list to come out empty.
    const auto json = objectOf(R"({"id": 9, "title": "Лечение", "status": "SOMETHING", "sections": "Москва",
        "isPinned": true, "folderId": 4, "topicNotification": false, "regions": [{"code": "77", "name": "Москва"}],
        "createAt": "2024-05-14T21:30:00Z", "inArchiveDate": "2024-06-01T12:00:00Z",
        "additionalAttributes": {"content": "**Текст**", "recipient": "Орлов Максим", "bankCardNumber": "abcd efgh",
          "contacts": [{"login": "x"}], "imageHeader": {"id": 9400, "filename": "family.png"}}})");
    const CmsNeedsHelpInfo read = CmsNeedsHelpInfo::fromJson(json);
    EXPECT_EQ(read.contentType, CmsContentType::needHelp) << "an absent type reads as a help request";
    ASSERT_TRUE(read.summary);
    EXPECT_EQ(read.summary->objType, UserActionsObjType::needHelp) << "an absent summary is a help request's";
    EXPECT_EQ(read.publishStatus, CmsPublishStatus::draft) << "an unknown status reads as a draft";
    EXPECT_EQ(read.sections, QStringLiteral("Москва"));
    EXPECT_TRUE(read.isPinned);
    EXPECT_EQ(read.folderId, 4);
    EXPECT_EQ(read.topicNotification, false);
    EXPECT_FALSE(read.messageNotification);
    ASSERT_EQ(read.regions.size(), 1);
    ASSERT_TRUE(read.additionalAttributes);
    // The addresses are compared, not the contents: both members must lead to one object, and an
    // equal copy would fail.
    EXPECT_EQ(read.attributes.get(), read.additionalAttributes.get());
    EXPECT_EQ(read.additionalAttributes->recipient, QStringLiteral("Орлов Максим"));
    EXPECT_EQ(read.additionalAttributes->bankCardNumber, QStringLiteral("abcd efgh"));
    EXPECT_TRUE(read.additionalAttributes->contacts.isEmpty());
    ASSERT_TRUE(read.imageUrl(QString::fromLatin1(kStorage)));
    // Only the file id 9400 is looked for, so the rest of the storage address can change without
    // touching this test.
    EXPECT_TRUE(read.imageUrl(QString::fromLatin1(kStorage))->contains(QStringLiteral("9400")));

    const boost::json::object written = read.toJson();
    EXPECT_EQ(written.at("sections"), "Москва");
    EXPECT_EQ(written.at("type"), "needHelp");
    // A key the input did not have must stay out of the output, rather than being written as null
    // or false.
    EXPECT_FALSE(written.contains("isSentNotification"));
    // Reading the written object again must give an equal request. This covers only what
    // operator== compares, which is why the next lines drop one field from a copy and expect the
    // two to differ.
    EXPECT_EQ(CmsNeedsHelpInfo::fromJson(written), read);
    CmsNeedsHelpInfo other = read;
    other.inArchiveDate.reset();
    EXPECT_FALSE(other == read);
}

TEST(CmsNeedsHelpModel, PicturesFallBackFromTheOldImageToTheHeaderFile) {
    // The order of choice is the old picture's url, then the header file's id, then nothing. In
    // the first case both are present and the old url wins although 9400 is there too; in the
    // second the old picture is an empty object, so 9401 is used. A null attributes text leaves
    // the whole key out.
    const struct {
        const char* attributes;
        std::optional<QString> expected; // a part of the address
    } cases[] = {
        {R"({"meshImageHeader": {"url": "https://old.example.invalid/a.png"}, "imageHeader": {"id": 9400}})",
         QStringLiteral("https://old.example.invalid/a.png")},
        {R"({"meshImageHeader": {}, "imageHeader": {"id": 9401}})", QStringLiteral("9401")},
        {R"({"meshImageHeader": {}})", std::nullopt},
        {nullptr, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes ? c.attributes : "none");
        boost::json::object json{{"id", 1}};
        if (c.attributes)
            json["additionalAttributes"] = boost::json::parse(c.attributes);
        const auto url = CmsNeedsHelpInfo::fromJson(json).imageUrl(QString::fromLatin1(kStorage));
        // This has to be an ASSERT: once both sides agree on having a value, *c.expected below can
        // be read whenever url is set.
        ASSERT_EQ(url.has_value(), c.expected.has_value());
        if (url) {
            EXPECT_TRUE(url->contains(*c.expected)) << url->toStdString();
        }
    }
}

TEST(CmsNeedsHelpModel, AMalformedRequestIsRefused) {
    // Each text has a single fault: no id, an id given as text, a card number given as a number, a
    // numeric region code, a flag given as text. A wrong type is refused even in an optional key,
    // unlike an unknown status, which falls back to a draft.
    for (const char* text : {R"({"title": "без id"})", R"({"id": "7"})",
                             R"({"id": 1, "additionalAttributes": {"bankCardNumber": 2202200000000001}})",
                             R"({"id": 1, "regions": [{"code": 1}]})", R"({"id": 1, "isPinned": "yes"})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(CmsNeedsHelpInfo::fromJson(objectOf(text)), json::ReadError);
    }
    const boost::json::value reply = boost::json::parse(R"({"success": true, "data": [{"id": 1}, {"title": "x"}]})");
    EXPECT_THROW(NeedsHelpListResponse::fromJson(&reply), json::ReadError) << "one bad item fails the page";
}

TEST(CmsNeedsHelpModel, ASectionItemReadsTheCommonKeysOnly) {
    // An absent type reads as unknown here, whereas a help request takes needHelp. The version key
    // is present in the input and must still be left unread.
    const CmsSectionContent bare = CmsSectionContent::fromJson(objectOf(R"({"id": 3, "mobileAppVersion": "1.0"})"));
    EXPECT_EQ(bare.contentType, CmsContentType::unknown);
    EXPECT_FALSE(bare.mobileAppVersion);
    EXPECT_FALSE(bare.imageUrl(QString::fromLatin1(kStorage)));
    const CmsSectionContent full = CmsSectionContent::fromJson(objectOf(
        R"({"id": 4, "type": "volunteering", "messengerChannelId": "!room:lumo.test",
            "additionalAttributes": {"content": "## Текст", "imageHeader": {"id": 9402}}})"));
    EXPECT_EQ(full.contentType, CmsContentType::volunteering);
    EXPECT_EQ(full.messengerChannelId, QStringLiteral("!room:lumo.test"));
    EXPECT_TRUE(full.imageUrl(QString::fromLatin1(kStorage)));
}

TEST(CmsNeedsHelpModel, TheSearchesAskTheNewestFirst) {
    // The comparison is on the serialized text, so the order of the keys counts as well as their
    // values. Help requests are asked for 100 at a time, a section for its single newest item.
    EXPECT_EQ(boost::json::serialize(NeedsHelpRepository::searchBody()),
              R"({"contentInfo":{"type":"needHelp"},"pageInfo":{"page":0,"size":100,"sort":[{"direction":"DESC","field":"publishDate"}]}})");
    EXPECT_EQ(boost::json::serialize(NewCmsSectionRepository::searchBody(CmsContentType::volunteering)),
              R"({"contentInfo":{"type":"volunteering"},"pageInfo":{"page":0,"size":1,"sort":[{"direction":"DESC","field":"publishDate"}]}})");
}

class NeedsHelpDates : public testing_support::FrozenTimeTest {};

TEST_F(NeedsHelpDates, ARequestIsAccomplishedOnceItsArchiveDayHasPassed) {
    // Five minutes past midnight puts the clock just beyond a day boundary. An archive time of
    // 00:00 today already lies in the past, yet must not count as accomplished, because whole
    // local days are compared and not instants.
    freezeAt(local(2024, 5, 15, 0, 5));
    const QDate today = clock::now().date();
    const struct {
        const char* name;
        std::optional<QDateTime> archive;
        bool achieved;
    } cases[] = {
        {"none", std::nullopt, false},
        {"today at midnight", local(2024, 5, 15, 0, 0), false},
        {"today late", local(2024, 5, 15, 23, 59), false},
        {"yesterday late", local(2024, 5, 14, 23, 59), true},
        {"last year", local(2023, 5, 15, 12, 0), true},
        {"tomorrow", local(2024, 5, 16, 0, 0), false},
        // 21:30 UTC the day before is already the 15th in Moscow.
        {"today by the local clock only", QDateTime(QDate(2024, 5, 14), QTime(21, 30), Qt::UTC), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CmsNeedsHelpInfo item;
        item.inArchiveDate = c.archive;
        EXPECT_EQ(NeedsHelpState::isAchieved(item, today), c.achieved);
    }
}

TEST_F(NeedsHelpDates, TheCreationDayIsWrittenInDigitsAndFollowsTheDate) {
    CmsNeedsHelpInfo item;
    EXPECT_FALSE(item.formatedCreatedDate());
    EXPECT_EQ(item.toString(), QStringLiteral("formatedCreatedDate: null"));
    item.createdAt = local(2024, 3, 5, 10, 0);
    EXPECT_EQ(item.formatedCreatedDate(), QStringLiteral("05.03.2024"));
    const CmsNeedsHelpInfo copy = item;
    EXPECT_EQ(copy.formatedCreatedDate(), QStringLiteral("05.03.2024"));
    // The text was already asked for with the earlier date, so a value remembered from that first
    // call would still say 05.03.2024 and fail here.
    item.createdAt = local(2024, 12, 31, 10, 0);
    EXPECT_EQ(item.formatedCreatedDate(), QStringLiteral("31.12.2024"));
}

} // namespace
} // namespace zanth::needs_help
