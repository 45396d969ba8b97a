#include "zanth_stories/stores/stories_state.h"

#include "common/run_sync.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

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

} // namespace
} // namespace zanth::stories
