// The quiz routes read their parameters: the list's filter, a path id that is no number, the
// routing page's exact "true" and its link, and the older set's routes with their own names.
#include "common/manual_timers.h"
#include "zanth_common/router/route_tree.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_quiz_v2/module/quiz_v2_routes.h"
#include "zanth_quiz_v2/pages/quiz_v2_cover_page.h"
#include "zanth_quiz_v2/pages/quiz_v2_page.h"
#include "zanth_quiz_v2/pages/quiz_v2_routing_page.h"
#include "zanth_quiz_v2/pages/quizzes_v2_page.h"
#include "zanth_quiz_v2/stores/quiz_cover_state_local.h"
#include "zanth_quiz_v2/stores/quiz_v2_page_state_local.h"
#include "zanth_quiz_v2/stores/quiz_v2_routing_page_state_local.h"
#include "zanth_quiz_v2/stores/quizzes_v2_page_state_local.h"

#include <gtest/gtest.h>

#include <memory>

namespace zanth::quiz {
namespace {

class QuizRoutes : public ::testing::Test {
protected:
    // The route tree has to be declared before the quiz routes are installed into it. KitContext
    // is registered first, so it is already there for whatever the routes and their pages look up.
    void SetUp() override {
        ServiceRegistry::instance().registerSingleton(std::make_shared<KitContext>());
        routes = declareRouteTree();
        installQuizRoutes(routes, ServiceRegistry::instance());
    }
    // The registry is one shared instance for the process, so services left in it would reach the
    // next test.
    void TearDown() override { ServiceRegistry::instance().reset(); }
    // The page a route builds for a location's parameters.
    std::unique_ptr<QWidget> build(const QString& name, QMap<QString, QString> path, QMap<QString, QString> query = {},
                                   QVariant extra = {}) {
        RouterState state;
        state.name = name;
        state.pathParameters = std::move(path);
        state.queryParameters = std::move(query);
        state.extra = std::move(extra);
        // Calls the route's builder directly, without navigating, so only the reading of
        // parameters is exercised. The returned pointer owns the page, and the page dies with it.
        return std::unique_ptr<QWidget>(routes.at(routes.indexOf(name)).builder(state));
    }
    // Uses EXPECT because an ASSERT cannot be used in a function that returns a value. On a
    // mismatch it therefore returns null, and callers must test the pointer before using it. The
    // pointer is borrowed from the page's owner.
    template <typename T> static T* as(const std::unique_ptr<QWidget>& page) {
        auto* typed = qobject_cast<T*>(page.get());
        EXPECT_TRUE(typed) << (page ? page->objectName().toStdString() : "no page");
        return typed;
    }

    // A member, so it exists before SetUp runs and is still alive during TearDown.
    testing_support::ManualTimers timers;
    RouteTable routes;
};

TEST_F(QuizRoutes, TheListOpensOnTheFilterItsLinkNames) {
    struct Case {
        const char* route;
        QMap<QString, QString> query;
        QuizzesFilter filter;
    };
    // An unknown filter text and a missing one both open the full list. The last row shows that
    // quizzes_active_all ignores the filter in its query: "tests" still gives all.
    const Case cases[] = {
        {"quizzes", {{QStringLiteral("filter"), QStringLiteral("tests")}}, QuizzesFilter::tests},
        {"quizzes", {{QStringLiteral("filter"), QStringLiteral("done")}}, QuizzesFilter::completed},
        {"quizzes", {{QStringLiteral("filter"), QStringLiteral("Tests")}}, QuizzesFilter::all},
        {"quizzes", {}, QuizzesFilter::all},
        {"quizzes_active_all", {{QStringLiteral("filter"), QStringLiteral("tests")}}, QuizzesFilter::all},
    };
    for (const Case& c : cases) {
        const auto page = build(QString::fromLatin1(c.route), {}, c.query);
        if (auto* list = as<QuizzesV2Page>(page)) {
            EXPECT_EQ(list->state().currentFilter(), c.filter) << c.route << " " << c.query.value("filter").toStdString();
        }
    }
}

// The state is inspected straight after each page is built, so these checks cover what the page
// takes from its location and whether it starts loading at once.
TEST_F(QuizRoutes, IdsByQuizAndTheRoutingPagesParameters) {
    struct CoverCase {
        const char* route;
        const char* id;
        std::int64_t expected;
        bool byQuiz;
    };
    // An id that is no number becomes 0 instead of preventing the page from being built. The same
    // "15" is a quiz id on quiz_cover and quiz_cover_old but not on quiz_item_cover, which is what
    // byQuiz tells apart.
    const CoverCase covers[] = {{"quiz_cover", "abc", 0, true},
                                {"quiz_cover", "15", 15, true},
                                {"quiz_item_cover", "15", 15, false},
                                {"quiz_cover_old", "15", 15, true}};
    for (const CoverCase& c : covers) {
        const auto page = build(QString::fromLatin1(c.route), {{QStringLiteral("id"), QString::fromLatin1(c.id)}});
        if (auto* cover = as<QuizV2CoverPage>(page)) {
            EXPECT_EQ(cover->state().id(), c.expected) << c.route;
            EXPECT_EQ(cover->state().byQuiz(), c.byQuiz) << c.route;
        }
    }
    // Passes a string as the extra, where a list entry could be handed over. The page must ignore
    // it and still take id 15 from the path.
    const auto detail = build(QStringLiteral("quiz_detail_old"), {{QStringLiteral("id"), QStringLiteral("15")}}, {},
                              QVariant(QStringLiteral("no list entry")));
    if (auto* flow = as<QuizV2Page>(detail)) {
        EXPECT_EQ(flow->state().id(), 15);
        EXPECT_TRUE(flow->state().byQuiz());
        EXPECT_FALSE(flow->state().loader().isShortLoaded()) << "an extra of another type is no list entry";
    }

    // A well-formed value, in contrast to "../x" in the table below, which must not start a load.
    const QString uuid = QStringLiteral("7a1d5e90-2c3b-4f18-b6a4-0e9c8d7f6b22");
    struct RoutingCase {
        QMap<QString, QString> query;
        std::optional<std::int64_t> id;
        bool avoids;
        bool loads;
    };
    // Only the exact text "true" skips the cover page, so "TRUE" does not. A numeric id is enough
    // to load even beside a malformed uuid. With neither a numeric id nor a well-formed uuid, as
    // in the "abc" row and the last one, nothing is loaded.
    const RoutingCase routings[] = {
        {{{QStringLiteral("uuid"), uuid}, {QStringLiteral("avoidCoverPage"), QStringLiteral("true")}}, std::nullopt, true, true},
        {{{QStringLiteral("uuid"), uuid}, {QStringLiteral("avoidCoverPage"), QStringLiteral("TRUE")}}, std::nullopt, false, true},
        {{{QStringLiteral("id"), QStringLiteral("abc")}}, std::nullopt, false, false},
        {{{QStringLiteral("id"), QStringLiteral("101")}, {QStringLiteral("uuid"), QStringLiteral("../x")}}, 101, false, true},
        {{{QStringLiteral("uuid"), QStringLiteral("../x")}}, std::nullopt, false, false},
    };
    for (const RoutingCase& c : routings) {
        const auto page = build(QStringLiteral("quiz_routing"), {}, c.query);
        if (auto* routing = as<QuizV2RoutingPage>(page)) {
            EXPECT_EQ(routing->id(), c.id);
            EXPECT_EQ(routing->avoidsCoverPage(), c.avoids);
            EXPECT_EQ(routing->state().isLoading(), c.loads) << "a load started";
            // With nothing to load, the page must show its failure view immediately rather than
            // wait for an answer that will not come.
            if (!c.loads) {
                EXPECT_EQ(routing->shows(), QuizV2RoutingPage::Shows::failure);
            }
        }
    }
    // Here the uuid comes from the path and not from the query, and the campaign id is kept as
    // text. The page has no numeric id, so the uuid alone must start the load.
    const auto assigned = build(QStringLiteral("assign_quiz_detail"), {{QStringLiteral("uuid"), uuid}},
                                {{QStringLiteral("motivationCampaignId"), QStringLiteral("8")}});
    if (auto* routing = as<QuizV2RoutingPage>(assigned)) {
        EXPECT_FALSE(routing->id());
        EXPECT_EQ(routing->motivationCampaignId(), QStringLiteral("8"));
        EXPECT_TRUE(routing->state().isLoading());
    }
}

} // namespace
} // namespace zanth::quiz
