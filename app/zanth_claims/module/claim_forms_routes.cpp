// The routes of the forms with pages of their own: pass blocking with its PIN, and the feedback.
#include "zanth_claims/forms/pages/feedback/feedback_pages.h"
#include "zanth_claims/forms/pages/pass_block/pass_block_pages.h"
#include "zanth_claims/forms/pages/work_and_salary/work_and_salary_creation_page.h"
#include "zanth_claims/stores/claim_reception_points_state.h"
#include "zanth_claims/forms/router/pass_block/pass_block_navigation.h"
#include "zanth_claims/forms/stores/feedback/feedback_state.h"
#include "zanth_claims/forms/stores/pass_block/pass_block_state.h"
#include "zanth_claims/services/claims_repository.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/router_state.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/services/settings/texts_preinstalled.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/utils/async/spawn.h"

#include <QPointer>

namespace zanth::claims {

// Defined in claims_routes.cpp and declared here by hand, so both signatures must change together
// or the link fails.
ClaimsPagesContext claimsPagesContext(ServiceRegistry& registry);

void registerFeedbackState(ServiceRegistry& registry) {
    registry.registerLazySingleton<FeedbackState>([&registry] {
        // The state gets a function instead of the repository itself, so the lookup happens at
        // each use and gives null while no repository is registered. The registry is held by
        // reference and must outlive the state.
        return std::make_shared<FeedbackState>([&registry]() -> ClaimsRepository* {
            return registry.isRegistered<ClaimsRepository>() ? &registry.get<ClaimsRepository>() : nullptr;
        });
    });
}

// Called from the logout step that ClaimsModule::addLogoutSteps installs.
void disposeFeedbackState(ServiceRegistry& registry) {
    // The next user must meet none of this user's feedback.
    if (registry.isRegistered<FeedbackState>())
        registry.get<FeedbackState>().dispose();
}

namespace {

// Starts the push and returns at once, for callbacks that cannot await. The name and the extra are
// copied into the lambda because the caller's references may be gone before the push ends; the
// router is held by reference.
void pushFormRoute(ZanthRouter& router, const QString& name, const QVariant& extra = {}) {
    spawn(&router, [&router, name, extra]() -> QCoro::Task<void> {
        auto pushing = router.pushNamed(name, {}, {}, extra);
        co_await std::move(pushing);
    }, "a claim form's route");
}

// Bundles what the pass-blocking pages need, so that they work through callbacks and never touch
// the registry. It is called anew for each page built.
PassBlockPagesContext passBlockContext(ServiceRegistry& registry) {
    PassBlockPagesContext c;
    c.claims = claimsPagesContext(registry);
    // find may give null, so the storage is optional for the pages, while the router below comes
    // from get and is required.
    c.storage = registry.find<Settings>();
    c.officeSites = TextsPreinstalled::passBlockOfficeSites();
    ZanthRouter* router = &registry.get<ZanthRouter>();
    c.openSending = [router](PassBlockingType type) { goToPassBlockSending(*router, type); };
    // The callback travels as the route's extra, wrapped in a QVariant. The check_pin redirect
    // tests it there and the builder unwraps it, so the type wrapped here must stay the one they
    // ask for.
    c.openPinCheck = [router](PassBlockingType type, PinCheckCallback callback) {
        goToPinCheck(*router, type, QVariant::fromValue(callback));
    };
    c.closePin = [router] { router->pop(); };
    c.popUntilFirstRoute = [router] { nav::popUntilFirstRoute(*router); };
    // The pages may keep these callbacks longer than the modals exist. The QPointer turns null
    // when the modals are destroyed, and the callbacks then do nothing.
    QPointer<ZanthModals> modals(registry.find<ZanthModals>());
    c.showSnackBar = [modals](QString text) {
        if (modals)
            modals->showZanthSnackBar(text);
    };
    c.showInfo = [modals](QString text) {
        if (!modals)
            return;
        ZanthAlertDialog::Settings dialog;
        dialog.description = std::move(text);
        dialog.confirmText = QStringLiteral("Понятно");
        dialog.level = AlertLevel::info;
        dialog.format = AlertFormat::singleButton;
        auto showing = modals->showAlertDialog(std::move(dialog));
        // The task is moved into the lambda and out again at the await, which is why the lambda is
        // mutable and can run only once. The dialog's answer is dropped, as a single button leaves
        // nothing to choose.
        spawn(modals.data(), [showing = std::move(showing)]() mutable -> QCoro::Task<void> {
            const QVariant ignored = co_await std::move(showing);
            Q_UNUSED(ignored);
        }, "the PIN page's alert");
    };
    return c;
}

FeedbackPagesContext feedbackContext(ServiceRegistry& registry) {
    FeedbackPagesContext c;
    c.claims = claimsPagesContext(registry);
    c.feedback = &registry.get<FeedbackState>();
    ZanthRouter* router = &registry.get<ZanthRouter>();
    c.openCreate = [router](ClaimPtr claim) {
        // Without a claim an invalid QVariant is sent, which the create page's builder reads as an
        // empty pointer.
        pushFormRoute(*router, QStringLiteral("feedback_create_page"), claim ? QVariant::fromValue(claim) : QVariant());
    };
    c.openDetail = [router](ClaimPtr claim, qint64 id) {
        // The id goes along with the claim, so the detail page has it even when the claim pointer
        // is empty.
        pushFormRoute(*router, QStringLiteral("feedback_detail_page"), QVariant::fromValue(FeedbackDetailPageParam{id, claim}));
    };
    return c;
}

// Drops the last segment of the path: "/a/b/c" gives "/a/b", and both "/a" and "/" give "/". Empty
// parts are skipped, so a trailing slash does not count as a segment.
QString parentOf(const RouterState& state) {
    QStringList segments = state.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (!segments.isEmpty())
        segments.removeLast();
    return QLatin1Char('/') + segments.join(QLatin1Char('/'));
}

} // namespace

// Attaches page builders to routes that the table knows by name. Each builder captures the
// registry by reference and makes its context when the page opens, so the registry must live as
// long as the table.
void installClaimFormsRoutes(RouteTable& routes, ServiceRegistry& registry) {
    // The redirect admits only the six types of the form.
    routes.setBuilder(QStringLiteral("work_and_salary_creation_page"), [&registry](const RouterState& state) -> QWidget* {
        // The redirect for this route is set in installClaimsRoutes. workBook only stands in when
        // no type could be read, so the optional is never dereferenced empty.
        const std::optional<ClaimType> type = claimTypeFromString(state.queryParameters.value(QStringLiteral("claim_type")));
        WorkAndSalaryPagesContext context{claimsPagesContext(registry), registry.find<ClaimReceptionPointsState>()};
        return new WorkAndSalaryCreationPage(std::move(context), type.value_or(ClaimType::workBook));
    });
    routes.setBuilder(QStringLiteral("pass_block"), [&registry](const RouterState&) -> QWidget* {
        return new PassBlock(passBlockContext(registry));
    });
    routes.setBuilder(QStringLiteral("pass_block_sending"), [&registry](const RouterState& state) -> QWidget* {
        return new PassBlockSending(passBlockContext(registry),
                                    passBlockingTypeFromRoute(state.pathParameter(QStringLiteral("type"))));
    });
    routes.setBuilder(QStringLiteral("check_pin"), [&registry](const RouterState& state) -> QWidget* {
        // An extra of another type would give a default-constructed callback here; the redirect
        // below is what keeps such an opening away.
        return new CheckPinPage(passBlockContext(registry), state.extra.value<PinCheckCallback>());
    });
    // Opened by a link or restored, the PIN page has nobody to answer: the sending page instead.
    if (const int index = routes.indexOf(QStringLiteral("check_pin")); index >= 0)
        routes.at(index).redirect = [](const RouterState& state) -> std::optional<QString> {
            // Both tests are needed: the first refuses an extra of another type or none, the
            // second a callback object of the right type that has no function in it.
            if (!state.extra.canConvert<PinCheckCallback>() || !state.extra.value<PinCheckCallback>().call)
                return parentOf(state);
            return std::nullopt;
        };

    routes.setBuilder(QStringLiteral("feedback_page"), [&registry](const RouterState&) -> QWidget* {
        FeedbackPagesContext context = feedbackContext(registry);
        // The pointer is copied out before the context is moved into the page, because the refresh
        // below still needs it.
        FeedbackState* feedback = context.feedback;
        auto* page = new FeedbackPage(std::move(context));
        // Once per page made: the list starts from its first page each time it opens.
        spawn(page, [feedback] { return feedback->refresh(); }, "FeedbackState::refresh");
        return page;
    });
    routes.setBuilder(QStringLiteral("feedback_create_page"), [&registry](const RouterState& state) -> QWidget* {
        const ClaimPtr claim = state.extra.canConvert<ClaimPtr>() ? state.extra.value<ClaimPtr>() : ClaimPtr();
        // The cast serves only as a test: a claim of another kind is replaced by an empty pointer,
        // and a feedback claim is passed on under its general type.
        const ClaimPtr feedback = std::dynamic_pointer_cast<const FeedbackClaim>(claim) ? claim : ClaimPtr();
        return new FeedbackCreatePage(feedbackContext(registry), feedback);
    });
    routes.setBuilder(QStringLiteral("feedback_detail_page"), [&registry](const RouterState& state) -> QWidget* {
        // Opened without its parameter, as from a link, the page is still built, with id 0 and no
        // claim.
        if (!state.extra.canConvert<FeedbackDetailPageParam>())
            return new FeedbackDetailPage(feedbackContext(registry), 0, ClaimPtr());
        const FeedbackDetailPageParam param = state.extra.value<FeedbackDetailPageParam>();
        return new FeedbackDetailPage(feedbackContext(registry), param.id, param.claim);
    });
}

} // namespace zanth::claims
