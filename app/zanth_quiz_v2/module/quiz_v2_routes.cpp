/*
 * Ties route names to quiz pages and gives each page a QuizPagesContext, a set of functions for
 * navigation, dialogs and page building. A builder runs when its route is opened, reads ids and
 * options from the RouterState and makes a new page with a new context. The context's functions
 * push routes by name, and those for quiz pages lead back to the builders here, so the keys
 * written must match the keys read. The stored functions hold the registry by reference, which
 * must therefore outlive the route table and the pages.
 */
#include "quiz_v2_routes.h"

#include "zanth_common/router/route_table.h"
#include "zanth_common/router/routes.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_content_services.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_quiz_v2/pages/quiz_v2_cover_page.h"
#include "zanth_quiz_v2/pages/quiz_v2_page.h"
#include "zanth_quiz_v2/pages/quiz_v2_results_page.h"
#include "zanth_quiz_v2/pages/quiz_v2_routing_page.h"
#include "zanth_quiz_v2/pages/quizzes_v2_page.h"
#include "zanth_quiz_v2/services/quiz_v2_repository.h"
#include "zanth_quiz_v2/ui/quiz_v2_modals_dialogs.h"

namespace zanth::quiz {

namespace {

using Q = QuizzesRoutes;

QuizPagesContext pagesContext(ServiceRegistry& registry);

// Runs anew for each page. The lambdas capture the registry, the kit or the modals and not c,
// which is a local of this call.
QuizPagesContext pagesContext(ServiceRegistry& registry) {
    QuizPagesContext c;
    c.kit = &registry.get<KitContext>();
    // Looked up on each call, not once here, so the page gets what the registry holds at that
    // moment, which may be nothing.
    c.repository = [&registry]() -> QuizV2Repository* { return registry.find<QuizV2Repository>(); };
    c.openRouting = [&registry](std::int64_t id) -> QCoro::Task<QVariant> {
        // The id travels as a query value, not a path value: 42 becomes id=42, which the
        // quizRouting builder parses back.
        return registry.get<ZanthRouter>().pushNamed(Q::quizRouting, {}, {{QStringLiteral("id"), QString::number(id)}});
    };
    KitContext* kit = c.kit;
    c.showCompletedDialog = [&registry, kit]() -> QCoro::Task<void> {
        // Looked up at the time of showing, whereas the dialogs further down use the pointer found
        // when the context was made. With no modals the task ends with nothing shown.
        if (ZanthModals* modals = registry.find<ZanthModals>()) {
            auto showing = QuizV2ModalsDialogs::showQuizCompletedDialog(*kit, *modals);
            co_await std::move(showing);
        }
    };
    c.openQuestions = [&registry](std::int64_t id, std::optional<QString> campaign) -> QCoro::Task<QVariant> {
        QMap<QString, QString> query;
        // The key is left out when there is no campaign, so that the detail builder reads none
        // rather than an empty text.
        if (campaign)
            query.insert(QStringLiteral("motivationCampaignId"), *campaign);
        return registry.get<ZanthRouter>().pushNamed(Q::quizItemV2detail, {{QStringLiteral("id"), QString::number(id)}},
                                                     query);
    };
    c.openResults = [&registry](std::int64_t id) -> QCoro::Task<QVariant> {
        return registry.get<ZanthRouter>().pushNamed(Q::quizItemV2results, {{QStringLiteral("id"), QString::number(id)}});
    };
    c.close = [&registry](QVariant result) { registry.get<ZanthRouter>().pop(result); };
    c.replaceWithResults = [&registry](std::int64_t id) {
        ZanthRouter* router = &registry.get<ZanthRouter>();
        // Spawned on the router rather than on the page, since the page that asks for this is the
        // one being replaced.
        spawn(router, [router, id]() -> QCoro::Task<void> {
            auto replacing = router->pushReplacementNamed(Q::quizItemV2results, {{QStringLiteral("id"), QString::number(id)}});
            co_await std::move(replacing);
        }, "the finished attempt's results");
    };
    ZanthModals* modals = registry.find<ZanthModals>();
    c.showThankYou = [kit, modals](QString text) -> QCoro::Task<void> {
        if (modals) {
            auto showing = QuizV2ModalsDialogs::showQuizThankYouDialog(*kit, *modals, std::move(text));
            co_await std::move(showing);
        }
    };
    c.showPassed = [kit, modals](QString text, std::function<void()> onResults) -> QCoro::Task<bool> {
        // Without modals there is no dialog to answer, so the caller gets false and onResults is
        // not called.
        if (!modals)
            co_return false;
        auto showing = QuizV2ModalsDialogs::showTestThankYouDialog(*kit, *modals, std::move(text), std::move(onResults));
        co_return co_await std::move(showing);
    };
    c.showNotPassed = [kit, modals](std::function<void()> onResults) -> QCoro::Task<bool> {
        if (!modals)
            co_return false;
        auto showing = QuizV2ModalsDialogs::showQuizNotPassedDialog(*kit, *modals, std::move(onResults));
        co_return co_await std::move(showing);
    };
    c.showFailure = failureDialogAction(modals, QStringLiteral("Хорошо"));
    c.goToCampaign = [&registry](QString campaignId) {
        registry.get<ZanthRouter>().goNamed(QStringLiteral("motivation_campaign_page"),
                                            {{QStringLiteral("campaignId"), campaignId}});
    };
    c.makeResults = [&registry](std::int64_t id, QuizV2Item item, std::optional<QString>) -> QWidget* {
        // The new page's context is made when the page is wanted; made outside the lambda,
        // pagesContext would call itself without end. The item is handed over here, while the
        // results routes pass none.
        return new QuizV2ResultsPage(pagesContext(registry), id, std::move(item), false);
    };
    c.makeQuestions = [&registry](std::int64_t id, std::optional<QString> campaign) -> QWidget* {
        return new QuizV2Page(pagesContext(registry), id, false, std::nullopt, std::move(campaign));
    };
    // The kit may have no content services; storageBase then keeps its default.
    if (const ZanthContentServices* content = ZanthContentServices::of(*kit))
        c.storageBase = content->storage();
    return c;
}

// A path id as a whole number; anything else is 0.
std::int64_t pathId(const RouterState& state) {
    bool ok = false;
    const std::int64_t id = state.pathParameter(QStringLiteral("id")).toLongLong(&ok);
    return ok ? id : 0;
}

// Keeps a missing key apart from an empty value: a link without the key gives none, one with the
// key and no value gives an empty text.
std::optional<QString> query(const RouterState& state, const QString& key) {
    return state.hasQueryParameter(key) ? std::optional<QString>(state.queryParameter(key)) : std::nullopt;
}

} // namespace

void installQuizRoutes(RouteTable& routes, ServiceRegistry& registry) {
    routes.setBuilder(Q::quizzes, [&registry](const RouterState& state) -> QWidget* {
        return new QuizzesV2Page(pagesContext(registry), quizzesFilterFromString(query(state, QStringLiteral("filter"))));
    });
    // The older links keep their two path values and always open on every quiz.
    routes.setBuilder(Q::quizzesActiveAll, [&registry](const RouterState&) -> QWidget* {
        return new QuizzesV2Page(pagesContext(registry), QuizzesFilter::all);
    });
    routes.setBuilder(Q::quizRouting, [&registry](const RouterState& state) -> QWidget* {
        bool ok = false;
        // A missing or unreadable id becomes none here, not 0 as in pathId, because this page can
        // also be opened with a uuid.
        const std::int64_t id = state.queryParameter(QStringLiteral("id")).toLongLong(&ok);
        // avoidCoverPage counts as set for the exact text "true"; "True" or "1" leaves it off.
        return new QuizV2RoutingPage(pagesContext(registry), ok ? std::optional<std::int64_t>(id) : std::nullopt,
                                     query(state, QStringLiteral("uuid")),
                                     state.queryParameter(QStringLiteral("avoidCoverPage")) == QLatin1String("true"),
                                     query(state, QStringLiteral("motivationCampaignId")));
    });
    // Both names get the same builder, as in the loops below. These routes carry the uuid in the
    // path and no id, so the id is none.
    for (const QString& name : {QString(Q::assignQuizDetail), QString(Q::assignQuizDetailOld)})
        routes.setBuilder(name, [&registry](const RouterState& state) -> QWidget* {
            return new QuizV2RoutingPage(pagesContext(registry), std::nullopt,
                                         state.pathParameter(QStringLiteral("uuid")),
                                         state.queryParameter(QStringLiteral("avoidCoverPage")) == QLatin1String("true"),
                                         query(state, QStringLiteral("motivationCampaignId")));
        });
    for (const QString& name : {QString(Q::quizItemCover), QString(Q::quizItemCoverOld)})
        routes.setBuilder(name, [&registry](const RouterState& state) -> QWidget* {
            return new QuizV2CoverPage(pagesContext(registry), pathId(state), std::nullopt, std::nullopt, false);
        });
    // The extra object is the list entry the page was opened with; any other object is none.
    const auto entryOf = [](const RouterState& state) -> std::optional<QuizV2ItemShort> {
        // For an object of another type, value() could return a default entry with id 0 that looks
        // real, so the type is compared first.
        if (state.extra.metaType() == QMetaType::fromType<QuizV2ItemShort>())
            return state.extra.value<QuizV2ItemShort>();
        return std::nullopt;
    };
    // entryOf is captured by value, as the builders run after this function has returned and its
    // locals are gone.
    for (const QString& name : {QString(Q::quizItemV2detail), QString(Q::quizItemV2detailOld)})
        routes.setBuilder(name, [&registry, entryOf](const RouterState& state) -> QWidget* {
            return new QuizV2Page(pagesContext(registry), pathId(state), false, entryOf(state),
                                  query(state, QStringLiteral("motivationCampaignId")));
        });
    for (const QString& name : {QString(Q::quizDetail), QString(Q::quizDetailOld)})
        routes.setBuilder(name, [&registry, entryOf](const RouterState& state) -> QWidget* {
            // Differs from the quizItemV2detail page in the flag, true instead of false, and in
            // passing no campaign even if the link has one.
            return new QuizV2Page(pagesContext(registry), pathId(state), true, entryOf(state), std::nullopt);
        });
    for (const QString& name : {QString(Q::quizItemV2results), QString(Q::quizItemV2resultsOld)})
        routes.setBuilder(name, [&registry](const RouterState& state) -> QWidget* {
            return new QuizV2ResultsPage(pagesContext(registry), pathId(state), std::nullopt, false);
        });
    for (const QString& name : {QString(Q::quizResults), QString(Q::quizResultsOld)})
        routes.setBuilder(name, [&registry](const RouterState& state) -> QWidget* {
            // The last argument is what sets this page apart from the quizItemV2results one; the
            // two pairs of cover routes differ in the same way.
            return new QuizV2ResultsPage(pagesContext(registry), pathId(state), std::nullopt, true);
        });
    for (const QString& name : {QString(Q::quizCover), QString(Q::quizCoverOld)})
        routes.setBuilder(name, [&registry](const RouterState& state) -> QWidget* {
            return new QuizV2CoverPage(pagesContext(registry), pathId(state), std::nullopt, std::nullopt, true);
        });
}

} // namespace zanth::quiz
