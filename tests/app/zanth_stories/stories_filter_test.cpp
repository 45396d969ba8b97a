#include "zanth_stories/stores/stories_state.h"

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

} // namespace
} // namespace zanth::stories
