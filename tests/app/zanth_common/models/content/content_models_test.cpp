// The content items, their wire names and the user-actions models.

#include "app/zanth_common/utils/frozen_time.h"
#include "common/qt_printers.h"
#include "support/json_compare.h"
#include "zanth_common/models/content/cms_activity.h"
#include "zanth_common/models/content/cms_news.h"
#include "zanth_common/models/content/cms_story.h"
#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/dates.h"
#include "zanth_common/utils/ext_date_time.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <gtest/gtest.h>

#include <QProperty>

using namespace zanth;
using testsupport::jsonEquals;

namespace {

// Runs the content models from JSON to object and back and checks their defaults, failures and
// derived texts. Items come mostly from small literals through obj, and the tests compare parsed
// fields, written JSON and equality. Where a result depends on the present moment, ClockPin or the
// Berlin fixture fixes it first, since absent dates are filled from the clock during reading. The
// storage base below is handed to imageUrl, which turns a picture's id into an address. Shared
// chat items may fail quietly, whereas whole feeds throw json::ReadError.
const QString kStorageBase = QStringLiteral("https://portal.test/storage/api/v1");

// Throws when the text is not valid JSON or not an object, so a mistyped literal fails its test at
// once. The object is returned by value and outlives the parsed temporary.
boost::json::object obj(std::string_view text) {
    return boost::json::parse(text).as_object();
}

// Holds the clock at one moment for the life of the object. It has to be a named variable: a
// temporary would release the clock at the end of its own statement.
struct ClockPin {
    explicit ClockPin(QDateTime now) {
        clock::setNow([now] { return now; });
    }
    // Runs also when an ASSERT leaves the test early, so the pinned moment does not reach later
    // tests.
    ~ClockPin() { clock::setNow({}); }
};

} // namespace

TEST(CmsContentTypeWire, WrittenNameAndReadTextOfEveryKind) {
    struct Row {
        CmsContentType type;
        const char* written;
        const char* name;
        // Equals type in each row but promotionalRates, whose written "offers" reads as unknown.
        CmsContentType readBack; // what the written text reads as
        UserActionsObjType objType;
    };
    using T = CmsContentType;
    using O = UserActionsObjType;
    const Row rows[] = {
        {T::news, "news", "news", T::news, O::news},
        {T::stories, "stories", "stories", T::stories, O::stories},
        {T::banner, "BANNER", "banner", T::banner, O::unknown},
        {T::simpleInstruction, "simpleInstruction", "simpleInstruction", T::simpleInstruction,
         O::simpleInstruction},
        {T::sport, "sport", "sport", T::sport, O::sport},
        {T::events, "events", "events", T::events, O::events},
        {T::volunteering, "volunteering", "volunteering", T::volunteering, O::unknown},
        {T::retirementPlan, "RETIREMENT_PLAN", "retirementPlan", T::retirementPlan, O::unknown},
        {T::unknown, "UNKNOWN", "unknown", T::unknown, O::unknown},
        {T::moneyedAssistance, "MONEYED_ASSISTANCE", "moneyedAssistance", T::moneyedAssistance, O::unknown},
        {T::promotionalRates, "offers", "promotionalRates", T::unknown, O::unknown},
        {T::discounts, "discounts", "discounts", T::discounts, O::discounts},
        {T::needHelp, "needHelp", "needHelp", T::needHelp, O::needHelp},
        {T::externalTraining, "externalTraining", "externalTraining", T::externalTraining,
         O::externalTraining},
        {T::internalTraining, "internalTraining", "internalTraining", T::internalTraining,
         O::internalTraining},
        {T::health, "health", "health", T::health, O::unknown},
        {T::education, "education", "education", T::education, O::education},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(cmsContentTypeText(row.type), QString::fromLatin1(row.written));
        EXPECT_EQ(cmsContentTypeName(row.type), QString::fromLatin1(row.name));
        EXPECT_EQ(CmsContentTypeExt::fromType(row.written), row.readBack);
        EXPECT_EQ(UserActionsObjTypeExt::fromType(row.type), row.objType);
    }
    // Reading is case-sensitive and goes by the wire text: PROMOTIONAL_RATES is accepted though
    // the writer gives "offers", while the enumerator's own name is not.
    EXPECT_EQ(CmsContentTypeExt::fromType("PROMOTIONAL_RATES"), T::promotionalRates);
    EXPECT_EQ(CmsContentTypeExt::fromType("News"), T::unknown);
    EXPECT_EQ(CmsContentTypeExt::fromType("promotionalRates"), T::unknown);
}

TEST(CmsContentTypeWire, ItemTypeKeyReadsPromotionalRatesAndWritesOffers) {
    const auto activity = BaseCmsActivity::fromJson(obj(R"({"id": 1, "type": "PROMOTIONAL_RATES"})"));
    EXPECT_EQ(activity.contentType, CmsContentType::promotionalRates);
    const auto written = activity.toJson();
    EXPECT_EQ(written.at("type").as_string(), "offers");
    // The kind is lost on a round trip: PROMOTIONAL_RATES is written as offers, and offers reads
    // as unknown.
    EXPECT_EQ(BaseCmsActivity::fromJson(written).contentType, CmsContentType::unknown);
    // An unrecognised status reads as draft rather than throwing.
    EXPECT_EQ(CmsPublishStatus::draft,
              BaseCmsActivity::fromJson(obj(R"({"id": 1, "status": "x"})")).publishStatus);
}

TEST(UserActionsModels, SummaryDefaultsAndEventBody) {
    const auto empty = UserActionsSummary::fromJson(boost::json::object());
    // A null summary and an empty object must give the same value, with zero counts and false
    // flags.
    EXPECT_EQ(empty, UserActionsSummary::doEmptyIfNullFromJson(nullptr));
    EXPECT_TRUE(jsonEquals(R"({"systemCode":"lumo-cms","objId":"","objType":"unknown","likesCount":0,
        "dislikeCount":0,"favouritesCount":0,"viewsCount":0,"commentsCount":0,"sharesCount":0,
        "isLiked":false,"isDisliked":false,"isFavourite":false,"isViewed":false})",
                           boost::json::serialize(empty.toJson())));

    auto promo =
        UserActionsSummary::fromJson(obj(R"({"objType": "promotionalRates", "systemCode": "lumo-users",
        "likesCount": null, "isLiked": true})"));
    EXPECT_EQ(promo.objType, UserActionsObjType::unknown);
    EXPECT_EQ(promo.systemCode, SystemCode::LUMO_USERS);
    EXPECT_EQ(promo.likesCount(), 0);
    EXPECT_TRUE(promo.isLiked());
    auto more = promo;
    more.setViewsCount(1);
    EXPECT_NE(promo, more);

    UserActions event;
    event.objId = "5";
    event.objType = UserActionsObjType::stories;
    event.type = UserActionsType::comment;
    // Comparing the text fixes the key order too, and shows that an unset subtype is written as
    // null rather than left out.
    EXPECT_EQ(boost::json::serialize(event.toJson()),
              R"({"systemCode":"lumo-cms","objId":"5","objType":"stories","type":"COMMENT","subtype":null})");
    EXPECT_EQ(toJsonValue(SystemCode::LUMO_CMS), "lumo-cms");
}

// A screen binds to an item's counters and follows what the stores change; a copy does not.
TEST(UserActionsModels, SummaryCountersAndFlagsAreObservable) {
    const CmsNews news = CmsNews::fromJson(obj(R"({"id": 1, "summary": {"likesCount": 4, "viewsCount": 10,
        "favouritesCount": 2, "commentsCount": 3, "sharesCount": 1, "dislikeCount": 5, "isDisliked": true}})"));
    // The summary is held through a pointer, so it can be changed although news is const, and the
    // change is seen through news.
    UserActionsSummary& summary = *news.summary;
    QProperty<QString> shown;
    // Each value() read inside the binding registers that property as a dependency, so a change to
    // any of the ten marks the text stale and the next read recomputes it. The last four digits
    // are liked, viewed, favourite and disliked: 0001 at the start.
    shown.setBinding([&] {
        return QStringLiteral("%1 %2 %3 %4 %5 %6 %7%8%9%10")
            .arg(summary.bindableLikesCount().value())
            .arg(summary.bindableViewsCount().value())
            .arg(summary.bindableFavouritesCount().value())
            .arg(summary.bindableCommentsCount().value())
            .arg(summary.bindableSharesCount().value())
            .arg(summary.bindableDislikeCount().value())
            .arg(int(summary.bindableIsLiked().value()))
            .arg(int(summary.bindableIsViewed().value()))
            .arg(int(summary.bindableIsFavourite().value()))
            .arg(int(summary.bindableIsDisliked().value()));
    });
    // Taken before the changes to show that a copy holds its own values and is not tied to the
    // original.
    const UserActionsSummary before = summary;
    EXPECT_EQ(shown.value(), "4 10 2 3 1 5 0001");

    int notified = 0;
    // The returned handle must stay alive: destroying it removes the callback.
    const auto notifier = summary.bindableLikesCount().addNotifier([&] { ++notified; });
    // A like shows at once, a view after the request.
    summary.setIsLiked(true);
    summary.setLikesCount(summary.likesCount() + 1);
    summary.setIsViewed(true);
    summary.setViewsCount(summary.viewsCount() + 1);
    summary.setIsFavourite(true);
    EXPECT_EQ(shown.value(), "5 11 2 3 1 5 1111");
    // Four other setters ran, yet only the change of likes from 4 to 5 reached this callback.
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(news.summary->isLiked());
    EXPECT_EQ(news.toJson().at("summary").at("viewsCount"), 11);

    EXPECT_EQ(before.likesCount(), 4);
    EXPECT_FALSE(before.isLiked());
    EXPECT_NE(before, summary);
    UserActionsSummary copy = before;
    copy = summary;
    EXPECT_EQ(copy, summary);
    EXPECT_EQ(boost::json::serialize(copy.toJson()), boost::json::serialize(summary.toJson()));
}

TEST(CmsStorySlides, PositionsColoursAndBackgrounds) {
    // The order must match ContentPosition, because the index is cast to it below. "bottonLeft"
    // and "bottomLeft" are two separate wire names, at 6 and 9, and each is written back as it was
    // read.
    const char* const names[] = {"topLeft",     "topCenter",  "topRight",     "centerLeft",  "center",
                                 "centerRight", "bottonLeft", "bottomCenter", "bottomRight", "bottomLeft"};
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(names[i]);
        boost::json::object slide{{"contentPosition", names[i]}};
        const auto item = CmsStoryItem::fromJson(slide);
        EXPECT_EQ(item.contentPosition, static_cast<ContentPosition>(i));
        EXPECT_EQ(item.toJson().at("contentPosition").as_string(), names[i]);
    }
    // An empty or absent position falls back to bottomLeft, but an unknown name, even one
    // differing only in case, and a value that is no text throw.
    EXPECT_EQ(CmsStoryItem::fromJson(obj(R"({"contentPosition": ""})")).contentPosition,
              ContentPosition::bottomLeft);
    EXPECT_EQ(CmsStoryItem::fromJson(obj("{}")).contentPosition, ContentPosition::bottomLeft);
    EXPECT_THROW(CmsStoryItem::fromJson(obj(R"({"contentPosition": "BottomLeft"})")), json::ReadError);
    EXPECT_THROW(CmsStoryItem::fromJson(obj(R"({"contentPosition": 3})")), json::ReadError);

    // Two different fallbacks: an unrecognised colour gives black, an absent one white.
    EXPECT_EQ(CmsStoryItem::fromJson(obj(R"({"contentColor": "red"})")).contentColor,
              StoryItemContentColorType::black);
    EXPECT_EQ(CmsStoryItem::fromJson(obj("{}")).contentColor, StoryItemContentColorType::white);
    EXPECT_EQ(CmsStoryItem::fromJson(obj("{}")).trueTitle(), "Перейти");

    // An image object without a url counts as no picture.
    EXPECT_FALSE(CmsStoryItem::fromJson(obj(R"({"meshStoryItemBackground": {"image": {}}})")).oldImage);
    const auto wrapped =
        CmsStoryItem::fromJson(obj(R"({"meshStoryItemBackground": {"image": {"url": "u"}}})"));
    ASSERT_TRUE(wrapped.oldImage);
    // What the writer leaves reads back too, so a shared story keeps its picture.
    EXPECT_EQ(CmsStoryItem::fromJson(wrapped.toJson()).imageUrl(kStorageBase), "u");
}

TEST(CmsStoryModel, PreviewPictureAndCategory) {
    const auto story = CmsStory::fromJson(obj(R"({"id": 3, "isMainPage": true, "additionalAttributes": {
        "previewImage": {"id": 9}, "category": "sport", "items": [{"id": "a"}]}})"));
    ASSERT_TRUE(story.storyAttributes);
    // The text "sport" reads as undefined, and the writer leaves the category out altogether.
    EXPECT_EQ(story.storyAttributes->category, StoriesCategory::undefined);
    EXPECT_TRUE(story.isMainPage);
    EXPECT_TRUE(story.imageUrl(kStorageBase)->endsWith("/getFile/9"));
    const auto written = story.toJson();
    const auto& attributes = written.at("additionalAttributes").as_object();
    EXPECT_FALSE(attributes.contains("category"));
    // The picture is read under previewImage but written under imageHeader, with its id kept.
    EXPECT_EQ(attributes.at("imageHeader").at("id").as_int64(), 9);
    EXPECT_THROW(CmsStory::fromJson(obj(R"({"id": 3, "additionalAttributes": {"items": [1]}})")),
                 json::ReadError);
}

TEST(CmsDiscountModel, ExpiryLineOnlyOnceTheEndHasPassed) {
    const QDateTime now(QDate(2026, 6, 1), QTime(12, 0));
    ClockPin pin(now);
    const auto discountEnding = [](const std::optional<QDateTime>& end) {
        CmsDiscount d;
        if (end)
            d.eventDate = EventDate(std::nullopt, end);
        return d;
    };
    EXPECT_FALSE(discountEnding(std::nullopt).expireDateString());
    // One minute past the end is enough for the expired text; an end still ahead gives the date,
    // and no end gives no line at all.
    EXPECT_EQ(discountEnding(now.addSecs(-60)).expireDateString(), "Истёк");
    const QDateTime soon = now.addSecs(36 * 3600);
    EXPECT_EQ(discountEnding(soon).expireDateString(), "Действует до " + ExtDateTime::ruGeneralDate(soon));
    EXPECT_EQ(discountEnding(now.addDays(2)).expireDateString(),
              "Действует до " + ExtDateTime::ruGeneralDate(now.addDays(2)));
}

TEST(CmsDiscountModel, WithoutAttributesHasNoContacts) {
    const auto d = CmsDiscount::fromJson(obj(R"({"id": 4, "isMainPage": true})"));
    EXPECT_FALSE(d.attributes);
    // A discount does not take isMainPage from the JSON, unlike the story above, which reads the
    // same key as true.
    EXPECT_FALSE(d.isMainPage);
    EXPECT_EQ(d.coordinator(), "");
    EXPECT_FALSE(d.hasContacts());
    EXPECT_THROW(CmsDiscount::fromJson(obj(R"({"id": 4, "eventDate": "x"})")), json::ReadError);
}

TEST(CmsActivityModel, DurationPicturesAndContacts) {
    const auto a = BaseCmsActivity::fromJson(obj(R"({"id": 5, "eventDate": {
        "startDateEvent": "2026-05-10T10:00:00", "endDateEvent": "2026-05-10T12:30:00"},
        "additionalAttributes": {"imageHeader": {"id": 7}, "mobilePhone": "79161234567", "workPhone": ""}})"));
    EXPECT_EQ(a.duration(), std::chrono::minutes(150));
    EXPECT_TRUE(a.imageUrl(kStorageBase)->endsWith("/getFile/7"));
    // An empty phone reads as absent, so hasContacts here rests on the mobile number.
    EXPECT_FALSE(a.attributes->workPhone);
    EXPECT_TRUE(a.hasContacts());
    const auto bare =
        BaseCmsActivity::fromJson(obj(R"({"id": 6, "additionalAttributes": {"meshImageHeader": {}}})"));
    EXPECT_FALSE(bare.duration());
    EXPECT_FALSE(bare.oldImage());
    EXPECT_TRUE(bare.attachments().isEmpty());
    EXPECT_FALSE(bare.hasContacts());
    EXPECT_FALSE(bare.toJson().at("isMainPage").as_bool());
}

TEST(CmsNewsModel, ExcerptDatesAndEquality) {
    const QString body200(200, QLatin1Char('a'));
    // Exactly the length that is shown whole; one more character, 201 in all, cuts the text back
    // to 200 and adds the dots.
    boost::json::object json{
        {"id", 1}, {"type", "news"}, {"additionalAttributes", {{"content", json::fromQString(body200)}}}};
    const QDateTime now(QDate(2026, 6, 1), QTime(12, 1, 30));
    ClockPin pin(now);
    const auto news = CmsNews::fromJson(json);
    EXPECT_EQ(news.excerpt(), body200);
    // News keeps contentType unknown even though the JSON carries a type.
    EXPECT_EQ(news.contentType, CmsContentType::unknown);
    // No publish date was given, so the pinned moment is used, rounded up to the next five
    // minutes: 12:01:30 becomes 12:05:00.
    EXPECT_EQ(news.publishedAt, QDateTime(QDate(2026, 6, 1), QTime(12, 5)));
    json["additionalAttributes"].as_object()["content"] = json::fromQString(body200 + "b");
    EXPECT_EQ(CmsNews::fromJson(json).excerpt(), body200 + " ...");

    auto pinned = CmsNews::fromJson(news.toJson());
    EXPECT_EQ(pinned, news);
    // Pinning and tags are outside equality, so two readings of a news item that differ only there
    // still compare equal.
    pinned.isPinned = true;
    pinned.tags = {"x"};
    EXPECT_EQ(pinned, news);
    EXPECT_THROW(CmsNews::fromJson(obj(R"({"id": "1"})")), json::ReadError);
    EXPECT_THROW(CmsNews::fromJson(obj(R"({"id": 1, "sections": [1]})")), json::ReadError);
}

TEST(CmsBaseFilterModel, JsonAndKey) {
    CmsBaseFilter stories = cmsStoriesFilter();
    stories.isMainPage = true;
    // The JSON holds just the fields that are set, whereas uId spells out the unset ones as null,
    // so each field has a fixed place in the key.
    EXPECT_EQ(boost::json::serialize(stories.toJson()), R"({"type":"stories","isMainPage":true})");
    EXPECT_EQ(stories.uId(),
              "typeCmsContentType.stories..contIdsnull..dtOrdernull..isImpnull..isMPtrue..secnull"
              "..tagsnull..contStatnull..periodnull+null..isFavoriteContentnull");
    CmsBaseFilter other = stories;
    other.section = "a";
    EXPECT_NE(other, stories);
    EXPECT_NE(other.uId(), stories.uId());
}

TEST(CmsChatItems, AMalformedSharedItemFailsAloneWhileFeedsStayStrict) {
    // For a story four of the six entries fail: a text id, a bare number, a numeric tag and an
    // unknown slide position. Items 1 and 4 remain, in their order.
    const auto list =
        boost::json::parse(R"([{"id": 1, "title": "a"}, {"id": "bad"}, 7, {"id": 2, "tags": [3]},
        {"id": 3, "additionalAttributes": {"items": [{"contentPosition": "nowhere"}]}}, {"id": 4}])")
            .as_array();
    const auto stories = readChatItems<CmsStory>(list);
    ASSERT_EQ(stories.size(), 2);
    EXPECT_EQ(stories[0].id, 1);
    EXPECT_EQ(stories[1].id, 4);
    EXPECT_EQ(readChatItems<CmsNews>(list).size(), 3); // news has no slides
    // Broken JSON and attributes of the wrong kind both come back empty instead of throwing.
    EXPECT_FALSE(readChatItem<CmsDiscount>(QStringLiteral("{not json")));
    EXPECT_FALSE(readChatItem<BaseCmsActivity>(QStringLiteral(R"({"id": 1, "additionalAttributes": 5})")));
    EXPECT_TRUE(readChatItem<BaseCmsActivity>(QStringLiteral(R"({"id": 1})")));

    const boost::json::value feed = {{"success", true}, {"data", list}};
    // The same list inside a feed fails the whole reply instead of losing its malformed items.
    EXPECT_THROW(CmsStoriesResponse::fromJson(&feed), json::ReadError);
}

TEST(CmsCategoriesResponseModel, TextsOnlyAndAnEmptyListWithoutData) {
    const auto read = [](const char* text) {
        const boost::json::value json = boost::json::parse(text);
        return CmsCategoriesResponse::fromJson(&json);
    };
    const auto full = read(R"({"success": true, "errors": [], "page": 1, "total": 12, "limit": 10,
                               "data": ["Спорт", "Здоровье"]})");
    EXPECT_TRUE(full.success);
    EXPECT_EQ(full.data, QStringList({"Спорт", "Здоровье"}));
    EXPECT_EQ(full.page, 1);
    EXPECT_EQ(full.total, 12);
    EXPECT_EQ(full.limit, 10);
    for (const char* empty : {R"({"success": true})", R"({"success": true, "data": null})"})
        EXPECT_TRUE(read(empty).data.isEmpty()) << empty;
    // One entry that is no text, a list that is no list or a total given as text fails the whole
    // reply; nothing is skipped or converted.
    for (const char* bad : {R"({"data": ["a", 1]})", R"({"data": [null]})", R"({"data": "a"})",
                            R"({"total": "12", "data": []})"})
        EXPECT_THROW(read(bad), json::ReadError) << bad;
}

// Like every other reply reader: absent or null is an empty page, anything but an object fails.
TEST(CmsListReplies, AReplyThatIsNoObjectFailsTheReader) {
    const auto readAll = [](const boost::json::value* json) {
        CmsNewsResponse::fromJson(json);
        CmsStoriesResponse::fromJson(json);
        CmsDiscountsResponse::fromJson(json);
        CmsActivitiesResponse::fromJson(json);
        CmsCategoriesResponse::fromJson(json);
    };
    for (const char* bad : {"[]", R"([{"id": 1}])", "\"data\"", "7", "true"}) {
        const boost::json::value json = boost::json::parse(bad);
        EXPECT_THROW(CmsNewsResponse::fromJson(&json), json::ReadError) << bad;
        EXPECT_THROW(CmsStoriesResponse::fromJson(&json), json::ReadError) << bad;
        EXPECT_THROW(CmsDiscountsResponse::fromJson(&json), json::ReadError) << bad;
        EXPECT_THROW(CmsActivitiesResponse::fromJson(&json), json::ReadError) << bad;
        EXPECT_THROW(CmsCategoriesResponse::fromJson(&json), json::ReadError) << bad;
    }
    // A null pointer and a pointer to JSON null are separate inputs, and the readers must accept
    // both.
    const boost::json::value null = nullptr;
    EXPECT_NO_THROW(readAll(nullptr));
    EXPECT_NO_THROW(readAll(&null));
    EXPECT_TRUE(CmsNewsResponse::fromJson(&null).success);
    EXPECT_TRUE(CmsNewsResponse::fromJson(&null).data.isEmpty());
}

namespace {

// Berlin changes to summer time in the night to 30 March 2025 and back in the night to 26 October.
class BerlinNewsReplies : public testing_support::FrozenTimeTest {
protected:
    void SetUp() override {
        // The base runs first, so that Berlin is the zone left in force when the test body starts;
        // tzset makes the C library take up the changed TZ.
        FrozenTimeTest::SetUp();
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }
};

// A reply of news reads its dates through one reading of the system zone: the same instants, dates,
// wall clocks and shown texts as a reading as local time, on both sides of each change of time and of
// midnight, and written back as the same texts; a date missing from any item is the same rounded
// present moment.
TEST_F(BerlinNewsReplies, AReplyReadsItsDatesAsLocalTimeDoesAcrossTheChangesOfTime) {
    // Ninety seconds before clocks jump from 02:00 to 03:00, so rounding the present moment up to
    // five minutes lands on the jump itself.
    freezeAt(local(2025, 3, 30, 1, 58, 30));
    // 01:00Z on 30 March is 03:00 in Berlin, one minute after 01:59; on 26 October 00:59Z is 02:59
    // and 01:00Z is 02:00 again. 02:30 on 30 March does not exist there, the +05:00 text is 09:00
    // in Berlin, and the last one has no time.
    const char* texts[] = {"2025-03-30T00:59:00.000Z", "2025-03-30T01:00:00.000Z", "2025-03-29T22:59:59.999Z",
                           "2025-10-26T00:59:00.000Z", "2025-10-26T01:00:00.000Z", "2025-03-30T02:30:00",
                           "2025-03-30T12:00:00+05:00", "2025-10-26"};
    boost::json::array data;
    for (std::size_t i = 0; i < std::size(texts); ++i)
        data.push_back(boost::json::object{{"id", i + 1}, {"createAt", texts[i]}, {"publishDate", texts[i]}, {"updateAt", nullptr}});
    const boost::json::value json = boost::json::object{{"success", true}, {"total", 8}, {"data", std::move(data)}};
    const CmsNewsResponse reply = CmsNewsResponse::fromJson(&json);
    // Stops here on a wrong count, since the loop below indexes the reply.
    ASSERT_EQ(reply.data.size(), qsizetype(std::size(texts)));
    // Taken while the clock is frozen, so it matches the moment the reader filled in for missing
    // dates.
    const QDateTime now = ExtDateTime::round5Minutes(clock::now());
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        SCOPED_TRACE(texts[i]);
        const CmsNews& news = reply.data[qsizetype(i)];
        // The reader of a single text serves as the reference for the dates read as part of a
        // whole reply.
        const QDateTime expected = *dates::str2DateTimeLocalNullable(QString::fromLatin1(texts[i]));
        for (const QDateTime& read : {news.createdAt, news.publishedAt}) {
            // Equal instants are not enough: the same instant held in another zone could show
            // another date and time, so the wall clock is compared as well.
            EXPECT_EQ(read.toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
            EXPECT_EQ(read.date(), expected.date());
            EXPECT_EQ(read.time(), expected.time());
            EXPECT_EQ(ExtDateTime::ruFormatAtWithoutYear(read), ExtDateTime::ruFormatAtWithoutYear(expected));
            EXPECT_EQ(ExtDateTime::ruDayMonthYearDotDelimeter(read), ExtDateTime::ruDayMonthYearDotDelimeter(expected));
        }
        EXPECT_EQ(news.toJson().at("publishDate"), CmsNews::fromJson(news.toJson()).toJson().at("publishDate"));
        // An item read alone must equal the one read as part of a reply.
        EXPECT_EQ(news, CmsNews::fromJson(boost::json::object{{"id", i + 1}, {"createAt", texts[i]},
                                                              {"publishDate", texts[i]}, {"updateAt", nullptr}}));
        EXPECT_EQ(news.updatedAt, now) << "a null date";
        EXPECT_EQ(news.expiratedAt, now) << "an absent date";
        EXPECT_EQ(news.updatedAt.time(), now.time());
    }
}

} // namespace
