/*
 * Feeds short hand-written JSON to the readers of the ideas models and checks the objects they
 * build, the JSON those objects write back, and the rules computed from them. Nothing here needs a
 * network or an event loop. Readers either fall back to a default or throw json::ReadError, and
 * much of the file pins which member does which. Rules that depend on today's date read a
 * replaceable clock, which is global to the process: a test that sets it puts it back with
 * setNow({}) so that later tests see the real time.
 */
#include "zanth_common/utils/clock.h"
#include "zanth_ideas/models/idea.h"
#include "zanth_ideas/models/idea_filter.h"
#include "zanth_ideas/models/vote.h"
#include "zanth_ideas/services/ideas_repository.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

namespace zanth::ideas {
namespace {

namespace bj = boost::json;

// The text must hold an object at the top level. A typo in it throws a Boost error, not
// json::ReadError, so it cannot pass for a rejection that a test expects.
bj::object obj(const char* text) { return bj::parse(text).as_object(); }

// Joins the names in stored order, each followed by a comma, so an expected string ends with a
// comma too.
std::string keys(const bj::object& o) {
    std::string out;
    for (const auto& [k, v] : o)
        out += std::string(k) + ",";
    return out;
}

const IdeaViewer kIvan{QStringLiteral("ivan.petrov@go.lumo.test"), QStringLiteral("Ivan.Petrov@go.lumo.test")};
// A bare member without braces, to be pasted into an object; further members are appended after it
// with a leading comma.
constexpr const char* kIvanAuthor = R"("author": {"userPrincipalName": "ivan.petrov@go.lumo.test"})";

// The grouped status is worked out, while rawStatus keeps what was read. A draft stays a draft
// whatever its steps say; otherwise the last step decides, so IN_WORK with a final REJECTED step
// gives rejected. With no steps, or a stage nobody knows, the result is review.
TEST(IdeaReaders, TheGroupedStatusComesFromTheDraftMarkOrTheLastStep) {
    struct Case {
        const char* json;
        IdeaGroupedStatus status;
        IdeaStatus raw;
    };
    const Case cases[] = {
        {R"({"status": "NEW"})", IdeaGroupedStatus::review, IdeaStatus::registered},
        {R"({"status": "DRAFT", "progress": [{"status": "COMPLETED"}]})", IdeaGroupedStatus::draft, IdeaStatus::draft},
        {R"({"status": "IN_WORK", "progress": [{"status": "IN_WORK"}, {"status": "REJECTED"}]})",
         IdeaGroupedStatus::rejected, IdeaStatus::inWork},
        {R"({"status": "SOMETHING_NEW", "progress": [{"status": "NOT_A_STAGE"}]})", IdeaGroupedStatus::review,
         IdeaStatus::registered},
    };
    for (const Case& c : cases) {
        const Idea idea = Idea::fromJson(obj(c.json));
        EXPECT_EQ(idea.status(), c.status) << c.json;
        EXPECT_EQ(idea.rawStatus, c.raw) << c.json;
    }
    // An unknown status goes back to the service as "NEW".
    EXPECT_EQ(Idea::fromJson(obj(R"({"status": "SOMETHING_NEW"})")).toJson().at("status"), "NEW");
}

// Present but malformed values fail the read: a fraction or a string for a count, an unknown
// effect type, a category without its name, an object where an array belongs, or a number among
// the files. Null or absent values get a default instead, as the second half shows.
TEST(IdeaReaders, StrictMembersFailTheReadAndLenientOnesFallBack) {
    const char* failing[] = {
        R"({"likesCount": 1.5})",
        R"({"likesCount": "3"})",
        R"({"effectType": "MAGIC"})",
        R"({"category": {"id": 3}})",
        R"({"progress": {"status": "REVIEW"}})",
        R"({"filesInfo": [1]})",
    };
    for (const char* json : failing)
        EXPECT_THROW(Idea::fromJson(obj(json)), json::ReadError) << json;
    const Idea idea = Idea::fromJson(obj(R"({"likesCount": null, "category": {"id": 3, "sName": "Офис"}})"));
    EXPECT_EQ(idea.likesCount, 0);
    EXPECT_EQ(idea.name, QString());
    // An absent effect type falls back to quality, although an unknown one is an error.
    EXPECT_EQ(idea.effectType, IdeaEffectType::quality);
    ASSERT_TRUE(idea.category);
    EXPECT_EQ(idea.category->level, 1);
    EXPECT_EQ(idea.category->order, 1);
}

// There is no partial result: the readable idea with id 1 is lost together with the bad one. Code
// that shows a list can therefore rely on each of its ideas having been read in full.
TEST(IdeaReaders, OneBadIdeaFailsTheWholeList) {
    const bj::value reply = bj::parse(R"({"success": true, "total": 2, "data": [{"id": 1}, {"id": 2, "effectType": "X"}]})");
    EXPECT_THROW(YourIdeasListResponse::fromJson(&reply), json::ReadError);
    const bj::value notObjects = bj::parse(R"({"data": [1, 2]})");
    EXPECT_THROW(YourIdeasListResponse::fromJson(&notObjects), json::ReadError);
}

TEST(IdeaReaders, AttachedImagesHoldTheImagesInFileOrder) {
    const Idea idea = Idea::fromJson(obj(R"({"filesInfo": [{"id": 1, "fileType": "pdf", "filename": "a.pdf"},
                                                          {"id": 2, "fileType": "png", "filename": "b.png"},
                                                          {"id": 3, "filename": "untyped"}]})"));
    const QList<AttachedFile> images = idea.attachedImages(QStringLiteral("https://files.test"));
    ASSERT_EQ(images.size(), 1);
    // Numeric file ids become strings when turned into attached files. The file without a type is
    // not taken for an image.
    EXPECT_EQ(images[0].id, QStringLiteral("2"));
    EXPECT_EQ(idea.indexAtImages(images[0], QStringLiteral("https://files.test")), 0);
    // The pdf is not among the images, yet the answer is 0 and not -1. A caller cannot tell "not
    // found" from "the first image" by this value.
    EXPECT_EQ(idea.indexAtImages(idea.files[0].asAttachedFile(QStringLiteral("https://files.test")),
                                 QStringLiteral("https://files.test")),
              0);
}

// Ideas and categories differ in how they write: an idea drops members that have no value, such as
// the author and the category here, while a category writes parentId and fileInfo as null. Counts
// and flags that were never read are still written, with their defaults.
TEST(IdeaWriters, KeysGoInTheirOrderAndNullsAreLeftOut) {
    const Idea idea = Idea::fromJson(obj(R"({"id": 4, "sName": "Н", "status": "DRAFT", "dCreatedDate": "2025-03-01T10:00:00Z"})"));
    EXPECT_EQ(keys(idea.toJson()), "id,sName,sDescription,status,filesInfo,effectType,dCreatedDate,autoPointsAnswer,"
                                   "isMyRegion,isViewed,viewsCount,isLiked,likesCount,shareCount,isFavorite,progress,"
                                   "biPreliminaryAnswers,");
    IdeaCategory category = IdeaCategory::fromJson(obj(R"({"id": 2, "sName": "Офис"})"));
    EXPECT_EQ(bj::serialize(category.toJson()),
              R"({"id":2,"level":1,"order":1,"parentId":null,"sName":"Офис","fileInfo":null})");
}

// "ideas" carries ids and "ideasFull" carries objects; they are read into separate places, so ids
// alone leave ideas() empty. Ids must be numbers, and the string "4" is refused.
TEST(VoteReaders, IdsAndFullIdeasAreApartAndCountsAreShared) {
    const VotePtr vote = Vote::fromJson(obj(R"({"ideas": [4, 7], "ideasFull": []})"));
    EXPECT_EQ(vote->ideaIds, (QList<std::int64_t>{4, 7}));
    EXPECT_TRUE(vote->ideas().isEmpty());
    EXPECT_TRUE(vote->isAllPrizePlaces);
    EXPECT_EQ(vote->status, VoteStatus::draft);
    EXPECT_THROW(Vote::fromJson(obj(R"({"ideas": ["4"]})")), json::ReadError);

    const VotePtr withIdea = Vote::fromJson(obj(R"({"ideasFull": [{"id": 3, "summary": {"likesCount": 999}}, {"id": 5}]})"));
    const QList<VoteIdea> ideas = withIdea->ideas();
    // A summary without an objId reads as "0", and an idea without any summary still has one that
    // counts 0, so the pointer can be used without a check.
    EXPECT_EQ(ideas[0].summary->objId, QStringLiteral("0"));
    EXPECT_EQ(ideas[1].likesCountCompact(), QStringLiteral("0"));
    EXPECT_EQ(ideas[0].likesCountCompact(), QStringLiteral("999"));
    // A copy of the idea holds the same counter: a vote seen by one holder is seen by all.
    ideas[0].summary->setLikesCount(1000);
    EXPECT_EQ(withIdea->ideas()[0].likesCountCompact(), QStringLiteral("1K"));
}

// From a thousand up, the count is divided and rounded to one decimal, with a comma and without a
// trailing zero: 1530 gives 1,5K and 1000 gives 1K. The unit is chosen before rounding, so 999999
// stays in thousands and reads 1000K, not 1M.
TEST(VoteReaders, CompactCounts) {
    const std::pair<std::int64_t, const char*> cases[] = {{0, "0"},         {999, "999"},       {1000, "1K"},
                                                          {1530, "1,5K"},   {999999, "1000K"}, {1000000, "1M"},
                                                          {2500000, "2,5M"}};
    for (const auto& [count, text] : cases)
        EXPECT_EQ(compactCount(count), QString::fromUtf8(text)) << count;
}

TEST(IdeaFilters, TitlesBodiesAndCopies) {
    YourIdeaFilter organisation = YourIdeaFilter::preset(TypeFilter::exceptMyRegionIdeas);
    EXPECT_EQ(organisation.title(), QStringLiteral("Вся организация"));
    EXPECT_EQ(bj::serialize(organisation.toJson()), R"({"ideasType":"NOT_MY_REGION"})");

    YourIdeaFilter search;
    // A search term that is set but empty differs from one that is not set: it makes this a search
    // filter and is sent as "".
    search.searchTerm = QString();
    EXPECT_EQ(search.title(), QStringLiteral("Поиск: "));
    EXPECT_EQ(bj::serialize(search.toJson()), R"({"searchTerm":""})");

    // The two fields differ in their id, title and final flag. The id is what goes into a body as
    // "type"; the title of a field does not show up in the filter's title below.
    const YourIdeaFilterField kind{QStringLiteral("kind"), QStringLiteral("Вид"), {}, {}, {}, true};
    const YourIdeaFilterField place{QStringLiteral("place"), QStringLiteral("Место"), {}, {}, {}, false};
    YourIdeaFilter custom;
    custom.isCustom = true;
    custom.dateRange = YourIdeasDateRangeType::forWeek;
    custom.fields = FilterFieldChoices{{kind, {{QStringLiteral("a"), QStringLiteral("A")}, {QStringLiteral("b"), QStringLiteral("B")}}}};
    // The title is made of the date range and the titles of the chosen items: a comma without a
    // space between the parts, and the word "и" between the items of one field.
    EXPECT_EQ(custom.title(), QStringLiteral("Фильтр: За неделю,A и B"));
    // A field with nothing chosen still goes out, with no values.
    custom.fields->append({place, {}});
    const bj::object body = custom.toJson();
    EXPECT_EQ(bj::serialize(body.at("fields")), R"([{"type":"kind","values":["a","b"]},{"type":"place","values":[]}])");
    EXPECT_TRUE(body.contains("dateRange"));

    // When no field has a choice, the title is empty and the "fields" key is left out. Compare the
    // body above, where "place" went out empty alongside a field that had choices.
    YourIdeaFilter empty;
    empty.isCustom = true;
    empty.fields = FilterFieldChoices{{kind, {}}};
    EXPECT_EQ(empty.title(), QString());
    EXPECT_FALSE(empty.toJson().contains("fields"));

    YourIdeaFilter drafts = YourIdeaFilter::preset(TypeFilter::myIdeas);
    drafts.status = IdeaStatus::draft;
    const YourIdeaFilter copy = drafts.copyWith(QStringLiteral("7"));
    // copyWith() keeps the type, sets the new search term and drops the status, so searching from
    // the drafts looks through the user's ideas of any status.
    EXPECT_EQ(copy.type, TypeFilter::myIdeas);
    EXPECT_EQ(copy.searchTerm, QStringLiteral("7"));
    EXPECT_FALSE(copy.status);
}

TEST(IdeaFilters, TheWeekRangeCountsFromTheClock) {
    // The time is fixed at 10 June 2025, 15:00 local time; seven days back gives 3 June.
    clock::setNow([] { return QDateTime(QDate(2025, 6, 10), QTime(15, 0)); });
    YourIdeaFilter week;
    week.dateRange = YourIdeasDateRangeType::forWeek;
    const bj::object range = week.toJson().at("dateRange").as_object();
    // The range has to be computed before this line, since toJson() reads the clock when it is
    // called.
    clock::setNow({});
    const QDateTime start = QDateTime::fromString(QString::fromStdString(std::string(range.at("start").as_string())), Qt::ISODateWithMs);
    // Converted to local time before the date is taken, because the same moment can fall on
    // another date in UTC.
    EXPECT_EQ(start.toLocalTime().date(), QDate(2025, 6, 3));
}

// Active wins when both statuses are asked for, and a draft filter has no sort, in which case the
// request leaves the key out. An empty expected text in the table stands for that missing key.
TEST(IdeaFilters, VotingSortsByStatus) {
    struct Case {
        QList<VoteStatus> statuses;
        const char* sort;
    };
    const Case cases[] = {
        {{VoteStatus::active}, R"([{"direction":"ASC","field":"createdDate"}])"},
        {{VoteStatus::completed}, R"([{"direction":"DESC","field":"dateEnd"}])"},
        {{VoteStatus::active, VoteStatus::completed}, R"([{"direction":"ASC","field":"createdDate"}])"},
        {{VoteStatus::draft}, ""},
    };
    for (const Case& c : cases) {
        VoteFilter filter;
        filter.statuses = c.statuses;
        PageInfo page;
        page.size = 3;
        page.sort = filter.fetchSort();
        const bj::object body = fetchVotesRequest(filter, page);
        const auto* sort = body.at("pagination").as_object().if_contains("sort");
        EXPECT_EQ(sort ? bj::serialize(*sort) : std::string(), c.sort);
    }
}

// With the clock at 10 June 15:00, an idea finished on 7 June can still be rated and one finished
// on 2 June cannot, so the window closes somewhere between those ages. Only the author may rate,
// and an idea without an author belongs to nobody.
TEST(IdeaRules, OwnershipFinishAndTheEstimateWindow) {
    clock::setNow([] { return QDateTime(QDate(2025, 6, 10), QTime(15, 0)); });
    auto idea = [](const std::string& extra) {
        return Idea::fromJson(obj(("{" + extra + "}").c_str()));
    };
    const std::string mine = kIvanAuthor;
    const Idea noAuthor = idea(R"("progress": [{"status": "COMPLETED", "date": "2025-06-08T10:00:00"}])");
    EXPECT_FALSE(noAuthor.canEstimate(kIvan));
    EXPECT_FALSE(noAuthor.showEstimate(kIvan));
    // The draft status outweighs the COMPLETED step: the idea is not finished and has no finish
    // date.
    const Idea draft = idea(mine + R"(, "status": "DRAFT", "progress": [{"status": "COMPLETED", "date": "2025-06-08T10:00:00"}])");
    EXPECT_FALSE(draft.isFinished());
    EXPECT_FALSE(draft.finishedDate());
    EXPECT_FALSE(draft.canEstimate(kIvan));
    const Idea recent = idea(mine + R"(, "progress": [{"status": "IN_WORK", "date": "2025-05-01T10:00:00"},
                                                      {"status": "COMPLETED", "date": "2025-06-07T10:00:00"}])");
    // The date comes from the finishing step, not from the first one.
    EXPECT_EQ(recent.finishedDate()->date(), QDate(2025, 6, 7));
    EXPECT_TRUE(recent.canEstimate(kIvan));
    // A rejected idea counts as finished as well, so the window applies to it too.
    const Idea old = idea(mine + R"(, "progress": [{"status": "REJECTED", "date": "2025-06-02T10:00:00"}])");
    EXPECT_TRUE(old.isEstimateExpired());
    EXPECT_FALSE(old.canEstimate(kIvan));
    // Points given automatically are not shown as the author's estimate; the same 4 points without
    // that mark are.
    const Idea rated = idea(mine + R"(, "answerPointsByAuthor": 4, "autoPointsAnswer": true)");
    EXPECT_FALSE(rated.showEstimate(kIvan));
    EXPECT_TRUE(idea(mine + R"(, "answerPointsByAuthor": 4)").showEstimate(kIvan));
    clock::setNow({});
}

// Each kind looks only at its own data. Quality needs an expected text that is more than blanks
// and ignores the figures; economy needs figures with a result and ignores the text.
TEST(IdeaRules, EffectSections) {
    struct Case {
        const char* json;
        bool section;
    };
    const Case cases[] = {
        {R"({"effectType": "QUALITY", "sExpected": "  "})", false},
        {R"({"effectType": "QUALITY", "sExpected": "Быстрее"})", true},
        {R"({"effectType": "QUALITY", "economicEffect": {"operationPerDay": 1, "timePerOperation": 1, "calculatedEconomy": 80275, "totalEconomy": 80275}})", false},
        {R"({"effectType": "ECONOMY", "sExpected": "Быстрее"})", false},
        {R"({"effectType": "ECONOMY", "economicEffect": {"operationPerDay": 0, "timePerOperation": 3, "calculatedEconomy": 0, "totalEconomy": 0}})", false},
        {R"({"effectType": "ECONOMY", "economicEffect": {"operationPerDay": 10, "timePerOperation": 3, "calculatedEconomy": 2408250, "totalEconomy": 2408250}})", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Idea::fromJson(obj(c.json)).showEffectSection(), c.section) << c.json;
    // Takes the last row of the table by index, so a row added or moved above it changes what is
    // tested here.
    const Idea economy = Idea::fromJson(obj(cases[5].json));
    EXPECT_EQ(economy.economicEffect->prettifyTotalEconomy(), QStringLiteral("2 408 250 рублей"));
}

TEST(IdeaCategories, SortedByLevelThenOrder) {
    QList<IdeaCategory> categories;
    // Ids are built as level * 10 + order, so the input is 21, 13, 11 and the sorted result can be
    // read from the ids: 11, 13, 21.
    for (auto [level, order] : {std::pair{2, 1}, {1, 3}, {1, 1}})
        categories.append(IdeaCategory{level * 10 + order, level, order, {}, QStringLiteral("к"), {}});
    sortCategories(categories);
    EXPECT_EQ(categories[0].id, 11);
    EXPECT_EQ(categories[1].id, 13);
    EXPECT_EQ(categories[2].id, 21);
}

// The trailing Z is kept as UTC. Text that is no ISO date fails the read instead of leaving the
// date empty.
TEST(SuccessIdeas, TheReleaseDateMustBeIso) {
    const SuccessIdea story = SuccessIdea::fromJson(obj(R"({"id": 1, "title": "Т", "releaseDate": "2025-03-14T09:00:00Z"})"));
    EXPECT_EQ(story.releaseDate->timeSpec(), Qt::UTC);
    EXPECT_EQ(story.votes, 0);
    EXPECT_THROW(SuccessIdea::fromJson(obj(R"({"id": 1, "title": "Т", "releaseDate": "в марте"})")), json::ReadError);
}

// A reply without "success" counts as successful, and a field without "items" or "multiple" gets
// an empty list and false. Writing back spells these defaults out, so the output holds more than
// the input. A field without a title is refused.
TEST(FilterFields, ReadAndWriteBack) {
    const bj::value reply = bj::parse(R"({"fields": [{"id": "k", "title": "Вид"}]})");
    const FetchIdeasFilter filters = FetchIdeasFilter::fromJson(&reply);
    EXPECT_TRUE(filters.success);
    ASSERT_EQ(filters.fields.size(), 1);
    EXPECT_FALSE(filters.fields[0].multiple);
    EXPECT_EQ(bj::serialize(filters.toJson()),
              R"({"success":true,"errors":[],"page":0,"total":0,"limit":0,"fields":[{"id":"k","title":"Вид","items":[],"multiple":false}]})");
    const bj::value broken = bj::parse(R"({"fields": [{"id": "k"}]})");
    EXPECT_THROW(FetchIdeasFilter::fromJson(&broken), json::ReadError);
}

} // namespace
} // namespace zanth::ideas
