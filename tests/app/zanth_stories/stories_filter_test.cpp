#include "zanth_stories/stores/stories_state.h"

#include "common/run_sync.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>

namespace zanth::stories {
namespace {

CmsStory story(std::int64_t id, const char* category, bool mainPage, bool favourite) {
    boost::json::object json{{"id", id}, {"title", "История"}, {"isMainPage", mainPage}};
    if (category)
        json["additionalAttributes"] = boost::json::object{{"category", category}};
    CmsStory s = CmsStory::fromJson(json);
    s.summary->setIsFavourite(favourite);
    return s;
}

TEST(StoriesFilter, AStoryPassesByTheFirstRuleThatApplies) {
    const QList<CmsStory> held{story(1, "competitions", true, false), story(2, "volunteering", false, true),
                               story(3, nullptr, true, false), story(4, "news", false, false)};
    CmsStoriesFilter sport = cmsStoriesFilter();
    sport.section = QStringLiteral("sport");
    CmsStoriesFilter volunteering = cmsStoriesFilter();
    volunteering.section = QStringLiteral("volunteering");
    CmsStoriesFilter notMain = cmsStoriesFilter();
    notMain.isMainPage = false;
    CmsStoriesFilter other = cmsStoriesFilter();
    other.section = QStringLiteral("Истории");
    const struct {
        const char* name;
        CmsStoriesFilter filter;
        QList<std::int64_t> passing;
    } cases[] = {
        {"all stories", cmsStoriesFilter(), {1, 2, 3, 4}},
        {"main page", StoriesState::mainPageFilter(), {1, 3}},
        {"favourites, though not on the main page", StoriesState::favoritesFilter(), {2}},
        {"sport: the competitions", sport, {1}},
        {"volunteering", volunteering, {2}},
        {"isMainPage false alone", notMain, {}},
        {"another section", other, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QList<std::int64_t> passing;
        for (const CmsStory& s : held)
            if (StoriesState::passes(s, c.filter))
                passing << s.id;
        EXPECT_EQ(passing, c.passing);
    }
}

// The store's filtered list shares the held one while every story passes and copies from the first
// that fails: wherever that one stands, the passing stories come in their order.
TEST(StoriesFilter, TheStoresFilteredListHoldsThePassingStoriesInOrderWhereverTheFirstFails) {
    const struct {
        const char* name;
        QList<bool> mainPage;
    } cases[] = {
        {"none held", {}},
        {"all pass", {true, true, true, true}},
        {"the first fails", {false, true, true, true}},
        {"one in the middle fails", {true, true, false, true}},
        {"the last fails", {true, true, true, false}},
        {"every other fails", {false, true, false, true}},
        {"none pass", {false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoriesState store(nullptr, nullptr);
        QList<CmsStory> held;
        QList<std::int64_t> expected;
        for (qsizetype i = 0; i < c.mainPage.size(); ++i) {
            held << story(i + 1, "news", c.mainPage[i], false);
            if (c.mainPage[i])
                expected << i + 1;
        }
        store.updateStories(held);
        QList<std::int64_t> all;
        for (const CmsStory& s : store.filteredStories())
            all << s.id;
        EXPECT_EQ(all.size(), c.mainPage.size()) << "the empty filter passes every story";
        QList<std::int64_t> shown;
        // The filter alone changes: the same held list, read again.
        testing_support::runSync(store.setCurrentFilter(StoriesState::mainPageFilter(), false));
        for (const CmsStory& s : store.filteredStories())
            shown << s.id;
        EXPECT_EQ(shown, expected);
    }
}

// A reply that names a story twice keeps one place for it, whether it lands on an empty store or on
// held stories; its later copy is the one kept.
TEST(StoriesFilter, AStoryTwiceInAReplyIsHeldOnceWithItsLaterCopy) {
    for (const bool heldBefore : {false, true}) {
        SCOPED_TRACE(heldBefore ? "stories held" : "an empty store");
        StoriesState store(nullptr, nullptr);
        if (heldBefore)
            store.updateStories({story(9, "news", true, false)});
        CmsStory later = story(1, "news", true, false);
        later.title = QStringLiteral("Позже");
        store.updateStories({story(1, "news", true, false), story(2, "news", true, false), later});
        QList<std::int64_t> ids;
        for (const CmsStory& s : store.stories())
            ids << s.id;
        EXPECT_EQ(ids, heldBefore ? QList<std::int64_t>({9, 1, 2}) : QList<std::int64_t>({1, 2}));
        for (const CmsStory& s : store.stories()) {
            if (s.id == 1) {
                EXPECT_EQ(s.title, QStringLiteral("Позже"));
            }
        }
    }
}

// A reply merged into held stories keeps the held order, replaces each held story by its copy in the
// reply (the later one when it comes twice) and appends the rest; a held old-format preview stays.
// When the reply names the held stories first, in order (the first page asked again after the filter
// changed), its stories are taken as they are: the held list of thousands is not copied story by story.
TEST(StoriesFilter, AReplyMergedIntoHeldStoriesReplacesThemInPlaceAndAppendsTheRest) {
    const struct {
        const char* name;
        QList<std::int64_t> reply;
        QList<std::int64_t> held;
        QList<std::int64_t> fromTheReply;
        bool takenAsTheyAre;
    } cases[] = {
        {"the same stories again", {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, true},
        {"the held ones, then new ones", {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, true},
        {"another order", {2, 1, 3}, {1, 2, 3}, {1, 2, 3}, false},
        {"fewer than held", {1, 2}, {1, 2, 3}, {1, 2}, false},
        {"a new one twice", {1, 2, 3, 4, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}, false},
        {"a held one again among the new", {1, 2, 3, 5, 1}, {1, 2, 3, 5}, {1, 2, 3, 5}, false},
        {"only new ones", {7, 8}, {1, 2, 3, 7, 8}, {7, 8}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoriesState store(nullptr, nullptr);
        QList<CmsStory> held{story(1, "news", true, false), story(2, "news", true, false),
                             story(3, "news", true, false)};
        auto withPreview = std::make_shared<CmsStoryAttributes>(*held[1].storyAttributes);
        withPreview->meshPreviewImage = ContentMainImage{QStringLiteral("https://cms.test/old-2.png"), {}, {}};
        held[1].storyAttributes = withPreview;
        held[1].attributes = withPreview;
        store.updateStories(held);
        QList<CmsStory> reply;
        for (qsizetype i = 0; i < c.reply.size(); ++i) {
            CmsStory s = story(c.reply[i], "volunteering", true, false);
            s.title = QStringLiteral("Новая %1").arg(i);
            reply << s;
        }
        const QList<CmsStory> sent = reply;
        store.updateStories(reply);
        QList<std::int64_t> ids;
        QList<std::int64_t> replaced;
        for (const CmsStory& s : store.stories()) {
            ids << s.id;
            if (s.title.startsWith(QStringLiteral("Новая")))
                replaced << s.id;
        }
        EXPECT_EQ(ids, c.held);
        EXPECT_EQ(replaced, c.fromTheReply);
        for (const CmsStory& s : store.stories()) {
            SCOPED_TRACE(s.id);
            // The reply's last copy of a story is the one held.
            const auto last = std::find_if(sent.rbegin(), sent.rend(), [&](const CmsStory& r) { return r.id == s.id; });
            if (last == sent.rend()) {
                EXPECT_EQ(s.title, QStringLiteral("История"));
                continue;
            }
            EXPECT_EQ(s.title, last->title);
            ASSERT_TRUE(s.storyAttributes);
            EXPECT_EQ(s.storyAttributes->category, StoriesCategory::volunteering);
            EXPECT_EQ(s.attributes.get(), s.storyAttributes.get()) << "one attributes object under both names";
            if (s.id == 2) {
                ASSERT_TRUE(s.storyAttributes->meshPreviewImage);
                EXPECT_EQ(s.storyAttributes->meshPreviewImage->url, QStringLiteral("https://cms.test/old-2.png"));
            } else {
                EXPECT_FALSE(s.storyAttributes->meshPreviewImage);
                if (c.takenAsTheyAre) {
                    EXPECT_EQ(s.storyAttributes.get(), last->storyAttributes.get()) << "the reply's own story";
                }
            }
        }
    }
}

} // namespace
} // namespace zanth::stories
