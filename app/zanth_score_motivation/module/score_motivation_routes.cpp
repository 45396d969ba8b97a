/*
 * Builds the score feature's pages for the router and hands each one its services in a single
 * context. A builder makes a new context every time its route is shown, while the shared store
 * inside it stays the same. Pages open one another through startPush, by route name, with
 * arguments in the query or in `extra`; the target's builder reads them back, so both ends must
 * agree on keys and types. The transactions route also has a redirect for arrivals without its
 * argument.
 */
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_score_motivation/module/score_motivation_wiring.h"
#include "zanth_score_motivation/pages/score_motivation_main_page.h"
#include "zanth_score_motivation/pages/score_thresholds_page.h"
#include "zanth_score_motivation/pages/score_transactions_page.h"
#include "zanth_score_motivation/services/score_motivation_repository.h"

#include <QPointer>

namespace zanth::score {

namespace {

// Lets plain callbacks start a push without waiting for it; whatever the pushed page returns is
// dropped.
void startPush(ZanthRouter& router, const QString& name, const QMap<QString, QString>& query, const QVariant& extra) {
    auto pushing = router.pushNamed(name, {}, query, extra);
    spawn(
        &router, [pushing = std::move(pushing)]() mutable -> QCoro::Task<void> { co_await std::move(pushing); },
        "a score page's push");
}

// The context holds bare pointers to the kit, the store, the registry and the router, so all of
// them must outlive the page. The repository is looked up anew on each call.
ScorePagesContext pagesContext(ServiceRegistry& registry) {
    ScorePagesContext c;
    c.kit = &registry.get<KitContext>();
    c.appState = &registry.get<ScoreMotivationState>();
    c.mailboxes = supportMailboxes();
    ServiceRegistry* r = &registry;
    c.collaborators = [r] { return stateCollaborators(*r); };
    c.repository = [r] { return r->find<ScoreMotivationRepository>(); };
    c.showSheet = [r](QWidget* content) { showSheet(*r, content); };
    // Looked up once, when the context is made, and held weakly because a page may ask for a popup
    // after the modals are gone.
    QPointer<ZanthModals> modals(registry.find<ZanthModals>());
    c.showPopup = [modals](QWidget* content) -> QCoro::Task<QVariant> {
        if (!modals) {
            // Nobody else will take the widget now, so it is deleted here, and the page gets an
            // invalid QVariant as the answer.
            delete content;
            co_return QVariant();
        }
        auto showing = modals->showPopup(content);
        co_return co_await std::move(showing);
    };
    ZanthRouter* router = &registry.get<ZanthRouter>();
    // The position type goes into the query and the mailbox into `extra`. No mailbox is sent as an
    // invalid QVariant, which the route's builder turns back into nullopt.
    c.openThresholds = [router](const QString& positionType, const std::optional<QString>& mailbox) {
        startPush(*router, QStringLiteral("score-motivation-thresholds-page"),
                  {{QStringLiteral("positionType"), positionType}}, mailbox ? QVariant(*mailbox) : QVariant());
    };
    // The whole parameter travels by value in `extra`; the builder and the redirect below both
    // look for exactly this type.
    c.openTransactions = [router](const ScoreMotivationTransactionsPageParam& param) {
        startPush(*router, QStringLiteral("score-motivation-transactions-page"), {}, QVariant::fromValue(param));
    };
    c.close = [router] { router->pop(); };
    return c;
}

} // namespace

// The widget has no parent yet, so the caller must place it or delete it.
QWidget* buildScoreMainPage(ServiceRegistry& registry, std::function<void()> startIntro) {
    return new ScoreMotivationMainPage(pagesContext(registry), std::move(startIntro));
}

void installScoreRoutes(RouteTable& routes, ServiceRegistry& registry) {
    routes.setBuilder(QStringLiteral("score-motivation-main-page"), [&registry](const RouterState&) -> QWidget* {
        return new ScoreMotivationMainPage(pagesContext(registry));
    });
    routes.setBuilder(QStringLiteral("score-motivation-thresholds-page"), [&registry](const RouterState& state) -> QWidget* {
        // Without an extra the page names no mailbox.
        const std::optional<QString> mailbox =
            state.extra.isValid() && !state.extra.isNull() ? std::optional<QString>(state.extra.toString()) : std::nullopt;
        // If the query has no such key, the page gets an empty position type.
        return new ScoreMotivationThresholdsPage(pagesContext(registry),
                                                 state.queryParameters.value(QStringLiteral("positionType")), mailbox);
    });
    routes.setBuilder(QStringLiteral("score-motivation-transactions-page"), [&registry](const RouterState& state) -> QWidget* {
        // value() would give a default parameter for an `extra` of another type; the redirect
        // below is there for that case.
        return new ScoreMotivationTransactionsPage(pagesContext(registry),
                                                   state.extra.value<ScoreMotivationTransactionsPageParam>());
    });
    // The transactions need their group: without one the thresholds are shown.
    if (const int index = routes.indexOf(QStringLiteral("score-motivation-transactions-page")); index >= 0)
        routes.at(index).redirect = [](const RouterState& state) -> std::optional<QString> {
            // An invalid `extra` cannot be converted, so opening the path without an argument
            // leads to the thresholds. A push from openTransactions carries the parameter and gets
            // nullopt, meaning no redirect.
            if (!state.extra.canConvert<ScoreMotivationTransactionsPageParam>())
                return QStringLiteral("/services/score-motivation/thresholds");
            return std::nullopt;
        };
}

} // namespace zanth::score
