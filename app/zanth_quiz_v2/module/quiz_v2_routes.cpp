#include "quiz_v2_routes.h"

#include "zanth_common/router/route_table.h"
#include "zanth_common/router/routes.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_quiz_v2/pages/quizzes_v2_page.h"
#include "zanth_quiz_v2/services/quiz_v2_repository.h"
#include "zanth_quiz_v2/ui/quiz_v2_modals_dialogs.h"

namespace zanth::quiz {

namespace {

using Q = QuizzesRoutes;

QuizPagesContext pagesContext(ServiceRegistry& registry) {
    QuizPagesContext c;
    c.kit = &registry.get<KitContext>();
    c.repository = [&registry]() -> QuizV2Repository* { return registry.find<QuizV2Repository>(); };
    c.openRouting = [&registry](std::int64_t id) -> QCoro::Task<QVariant> {
        return registry.get<ZanthRouter>().pushNamed(Q::quizRouting, {}, {{QStringLiteral("id"), QString::number(id)}});
    };
    KitContext* kit = c.kit;
    c.showCompletedDialog = [&registry, kit]() -> QCoro::Task<void> {
        if (ZanthModals* modals = registry.find<ZanthModals>()) {
            auto showing = QuizV2ModalsDialogs::showQuizCompletedDialog(*kit, *modals);
            co_await std::move(showing);
        }
    };
    return c;
}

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
}

} // namespace zanth::quiz
