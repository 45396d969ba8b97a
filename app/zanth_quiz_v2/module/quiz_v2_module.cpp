/*
 * Plugs the quizzes into the app through three hooks: a registry row for the repository, the page
 * routes, and the action for a tapped quiz notification. The functions stored by these hooks run
 * later and hold the registry by reference, so it must outlive them.
 */
#include "zanth_quiz_v2/quiz_v2_module.h"

#include "zanth_common/models/notifications/notification_payload.h"
#include "zanth_common/router/notification_taps.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_quiz_v2/module/quiz_v2_routes.h"
#include "zanth_quiz_v2/services/quiz_v2_repository.h"

namespace zanth::quiz {

namespace {

void registerRepository(ServiceRegistry& registry) {
    // The factory fetches ApiClient and UserErrors when the repository is first asked for, so this
    // row does not need theirs to be registered earlier.
    registry.registerLazySingleton<QuizV2Repository>(
        [&registry] { return std::make_shared<QuizV2Repository>(registry.get<ApiClient>(), registry.get<UserErrors>()); });
}

} // namespace

std::vector<RegistryRow> QuizV2Module::rows(const ModuleContext&) const {
    return {{"QuizV2Repository", registerRepository}};
}

void QuizV2Module::installRoutes(RouteTable& routes, ServiceRegistry& registry) const {
    installQuizRoutes(routes, registry);
}

void QuizV2Module::addNotificationTaps(NotificationTaps& taps, ServiceRegistry& registry) const {
    taps.add(AppEntryType::quizes, [&registry](const NotificationPayload& tap) {
        ZanthRouter& router = registry.get<ZanthRouter>();
        bool isNumber = false;
        // An entry id of "42" opens the cover page of 42; a missing id, or text that does not fit
        // an int, opens the quizzes page instead.
        const int id = tap.entryId ? tap.entryId->toInt(&isNumber) : 0;
        if (isNumber) {
            nav::goToQuizCoverPage(router, id);
            return;
        }
        spawn(&router, [&router]() -> QCoro::Task<void> {
            auto opening = nav::goToAllQuizesV2Page(router, true);
            co_await std::move(opening);
        }, "the quizzes' notice");
    });
}

} // namespace zanth::quiz
