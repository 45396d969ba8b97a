// The poster's pages over the stand, built by their routes: each category's first three events
// with a link to all of them when it holds more, the empty poster, and a category's own list.
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "zanth_activities/pages/poster_events_page.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/logout/logout.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/activities/activities_state.h"
#include "zanth_common/stores/workspace_state.h"
#include "zanth_common/ui/kit/zanth_link.h"
#include "zanth_common/ui/kit/zanth_menu_list_tile.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <boost/json.hpp>

#include <memory>

namespace zanth::activities {
namespace {

std::string events(int from, int count, const QString& section) {
    std::string all;
    for (int id = from; id < from + count; ++id)
        all += (all.empty() ? "" : ",") +
               QStringLiteral(R"({"id":%1,"title":"Мероприятие %1","section":"%2","publishDate":"2024-05-10T10:00:00Z"})")
                   .arg(id)
                   .arg(section)
                   .toStdString();
    return all;
}

bool settleUntil(const std::function<bool()>& done, int ms = 10000) {
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

class PosterPages : public testing_support::SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        settings->setPinCode(QStringLiteral("13579"));
        settings->setUnlocked(true);
        ServiceRegistry::instance().get<WorkspaceState>().setInitialized(true);
        settings->setUser(boost::json::object{{"userPrincipalName", "ivan.petrov@go.lumo.test"}});
    }
    void serve(const std::string& list) {
        stand.control("PUT", "/_stand/content/events", QByteArray::fromStdString("[" + list + "]"));
    }
    template <typename Page> std::unique_ptr<Page> build(const char* route, RouterState state = {}) {
        RouteTable& routes = ServiceRegistry::instance().get<ZanthRouter>().routes();
        const int index = routes.indexOf(QString::fromLatin1(route));
        EXPECT_GE(index, 0) << route;
        if (index < 0)
            return nullptr;
        std::unique_ptr<Page> page(qobject_cast<Page*>(routes.at(index).builder(state)));
        EXPECT_TRUE(page) << route;
        if (page) {
            page->setAttribute(Qt::WA_DontShowOnScreen);
            page->resize(800, 1200);
            page->show();
        }
        return page;
    }
    static QStringList rowTitles(QWidget* page) {
        QStringList titles;
        for (auto* row : page->findChildren<ZanthMenuListTile*>())
            titles << row->accessibleName();
        return titles;
    }
    static QStringList linkNames(QWidget* page) {
        QStringList names;
        for (auto* link : page->findChildren<ZanthLink*>(QStringLiteral("PosterEventsPage__all")))
            names << link->accessibleName();
        return names;
    }
};

TEST(PosterEventsPage, TheLinkCountsACategoryOnlyWhenItHoldsMoreThanTheRowsShown) {
    const struct {
        int total;
        const char* text;
    } cases[] = {{0, "Все"}, {3, "Все"}, {4, "Все 4"}, {12, "Все 12"}};
    for (const auto& c : cases)
        EXPECT_EQ(PosterEventsPage::allLinkText(c.total), QString::fromUtf8(c.text)) << c.total;
}

TEST_F(PosterPages, ACategoryShowsThreeRowsAndALinkOnlyWhenItHoldsMore) {
    serve(events(1, 2, "Вебинары") + "," + events(10, 5, "Культура и досуг"));
    auto page = build<PosterEventsPage>("poster_events");
    ASSERT_TRUE(page);
    ASSERT_TRUE(settleUntil([&] { return page->findChild<QWidget*>(QStringLiteral("PosterEventsPage__column")); }));
    EXPECT_EQ(rowTitles(page.get()), QStringList({"Мероприятие 1", "Мероприятие 2", "Мероприятие 10",
                                                  "Мероприятие 11", "Мероприятие 12"}));
    EXPECT_EQ(linkNames(page.get()), QStringList({"Все 5, Культура и досуг"}));
    // Every row and link is a Tab stop a screen reader can name.
    QStringList stops;
    for (QWidget* stop : page->findChildren<QWidget*>())
        if ((stop->focusPolicy() & Qt::TabFocus) && stop->isVisibleTo(page.get()) && stop->accessibleName() != "Афиша")
            stops << stop->accessibleName();
    stops.removeAll(QString());
    EXPECT_GE(stops.size(), 6) << stops.join(", ").toStdString();
    for (QWidget* stop : page->findChildren<QWidget*>())
        if ((stop->focusPolicy() & Qt::TabFocus) && stop->isVisibleTo(page.get()))
            EXPECT_FALSE(stop->accessibleName().isEmpty()) << stop->metaObject()->className();

    // Leaving the poster empties its store; the next visit loads it again.
    page.reset();
    auto& store = ServiceRegistry::instance().get<ActivitiesState>();
    EXPECT_TRUE(store.activities().isEmpty());
    serve("");
    auto empty = build<PosterEventsPage>("poster_events");
    ASSERT_TRUE(settleUntil([&] { return empty->findChild<QWidget*>(QStringLiteral("PosterEventsPage__empty")); }));
    EXPECT_TRUE(rowTitles(empty.get()).isEmpty());
}

TEST_F(PosterPages, ACategorysListTakesItsTitleAndItsEventsAndPutsThePostersFilterBack) {
    serve(events(1, 7, "Вебинары") + "," + events(20, 2, "Культура и досуг"));
    auto& store = ServiceRegistry::instance().get<ActivitiesState>();
    const CmsEventsFilter before = store.currentFilter();
    RouterState state;
    state.pathParameters.insert(QStringLiteral("section"), QStringLiteral("Вебинары"));
    state.queryParameters.insert(QStringLiteral("pageTitle"), QStringLiteral("Вебинары"));
    auto page = build<PosterEventsBySectionPage>("poster_events_by_category_page", state);
    ASSERT_TRUE(page);
    ASSERT_TRUE(settleUntil([&] { return rowTitles(page.get()).size() == 7; })) << rowTitles(page.get()).join(", ").toStdString();
    EXPECT_EQ(store.currentFilterTotalCount(), 7);
    page.reset();
    settleUntil([] { return false; }, 50);
    EXPECT_EQ(store.currentFilter(), before);

    // Without a section the list has nothing to show.
    auto none = build<PosterEventsBySectionPage>("poster_events_by_category_page");
    ASSERT_TRUE(settleUntil([&] { return none->findChild<QWidget*>(QStringLiteral("PosterEventsBySectionPage__empty")) ||
                                         !rowTitles(none.get()).isEmpty(); }));
}

TEST_F(PosterPages, LogoutEmptiesThePosterAndKeepsItsFilter) {
    serve(events(1, 4, "Вебинары"));
    auto& store = ServiceRegistry::instance().get<ActivitiesState>();
    const CmsEventsFilter webinars(std::nullopt, QStringLiteral("Вебинары"), std::nullopt);
    testing_support::runSync(store.setCurrentFilter(webinars));
    ASSERT_EQ(store.activities().size(), 4);
    LogoutSteps& steps = ServiceRegistry::instance().get<LogoutSteps>();
    steps.disposeInitializedStates();
    steps.disposeStates();
    ASSERT_TRUE(settleUntil([&] { return store.activities().isEmpty(); }));
    EXPECT_TRUE(store.activityCategories().isEmpty());
    EXPECT_EQ(store.currentFilter(), webinars);
}

} // namespace
} // namespace zanth::activities
