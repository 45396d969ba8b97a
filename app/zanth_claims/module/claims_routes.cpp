/*
 * Connects the claims routes to their pages. A context of pointers and callbacks is made from the
 * registry for each page, so the pages navigate, show dialogs and reach repositories without
 * knowing the registry. Redirects turn back locations that lack what their page needs, and
 * builders then read the type, id or claim from the route's state. A claim itself travels as the
 * route's extra, which a plain link does not carry, so builders that take one must cope with an
 * empty pointer.
 */
#include "zanth_claims/comments/pages/claim_comment_creation_page.h"
#include "zanth_claims/comments/services/claim_comments_repository.h"
#include "zanth_claims/forms/pages/mat_aid_creation_page.h"
#include "zanth_claims/forms/pages/request8888_creation_page.h"
#include "zanth_claims/forms/pages/supply_claim_creation_page.h"
#include "zanth_claims/pages/claims_page.h"
#include "zanth_claims/pages/detail/claim_detail_page.h"
#include "zanth_claims/pages/entry/claim_creation_entry_page.h"
#include "zanth_claims/pages/return_to_work/claim_return_to_work_page.h"
#include "zanth_claims/pages/self_services_workspace_page.h"
#include "zanth_claims/router/claims_navigation.h"
#include "zanth_claims/services/claims_repository.h"
#include "zanth_claims/stores/claims_state.h"
#include "zanth_common/services/repositories/storage_repository.h"
#include "zanth_media/pickers/zanth_media_dialogs.h"
#include "zanth_media/platform/file_picker.h"
#include "zanth_media/module/media_routes.h"
#include "zanth_media/module/viewer_navigation.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/ui/kit/copy_to_clipboard_button.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/utils/async/spawn.h"

#include <QPointer>

namespace zanth::claims {

namespace {

// The kit, the state and the router are required and fetched at once. Repositories are wrapped in
// functions that look them up at each call and may give null, so the pages must test the result.
// The callbacks hold the registry and the router without owning them, so both must outlive the
// pages.
ClaimsPagesContext pagesContext(ServiceRegistry& registry) {
    ClaimsPagesContext c;
    c.kit = &registry.get<KitContext>();
    c.state = &registry.get<ClaimsState>();
    ZanthRouter* router = &registry.get<ZanthRouter>();
    c.goToClaimsWorkspace = [router] { nav::goToClaimsWorkspace(*router); };
    c.goToClaimMaterialAidPage = [router] { goToClaimMaterialAidPage(*router); };
    c.goToPassBlock = [router] { goToPassBlock(*router); };
    c.goToClaimsListPage = [router](ClaimsEntryType entry) { goToClaimsListPage(*router, entry); };
    c.openClaim = [router](qint64 id, ClaimsEntryType entry) { goToClaimDetailPage(*router, id, entry); };
    // Shared by the dialog and snack bar callbacks below. It turns null when the modals are
    // destroyed, so a late call is dropped instead of reaching a dead object.
    QPointer<ZanthModals> modals(registry.find<ZanthModals>());
    KitContext* kit = c.kit;
    // A coroutine: the texts are taken by value so that they live in its frame while the dialog is
    // open. A caller that awaits it goes on once the task of showAlertDialog is done.
    c.showError = [modals, kit](QString error, QString requestId) -> QCoro::Task<void> {
        // Leaving before the copy button is created matters, since without the modals there would
        // be no dialog to take the new button.
        if (!modals)
            co_return;
        ZanthAlertDialog::Settings dialog;
        dialog.title = QStringLiteral("Произошла ошибка");
        dialog.description = error;
        dialog.level = AlertLevel::error;
        dialog.format = AlertFormat::singleButton;
        dialog.copyButton = new CopyToClipboardButton(*kit, requestId, QStringLiteral("x-request-id"));
        dialog.confirmText = QStringLiteral("Хорошо");
        auto showing = modals->showAlertDialog(std::move(dialog));
        co_await std::move(showing);
    };
    // A plain pointer, null when no modals are registered. It does not follow their destruction
    // the way the callbacks' QPointer does.
    c.modals = modals.data();
    c.create = [router](ClaimsEntryType entry) { goToClaimCreation(*router, entry); };
    c.repository = [&registry]() -> ClaimsRepository* {
        return registry.isRegistered<ClaimsRepository>() ? &registry.get<ClaimsRepository>() : nullptr;
    };
    c.commentsRepository = [&registry]() -> ClaimCommentsRepository* {
        return registry.isRegistered<ClaimCommentsRepository>() ? &registry.get<ClaimCommentsRepository>() : nullptr;
    };
    c.storage = [&registry]() -> StorageRepository* {
        return registry.isRegistered<StorageRepository>() ? &registry.get<StorageRepository>() : nullptr;
    };
    c.picker = [&registry]() -> FilePicker* { return registry.find<FilePicker>(); };
    c.storageBase = [&registry] {
        // An empty base address stands for a storage that is not registered.
        return registry.isRegistered<StorageRepository>() ? registry.get<StorageRepository>().baseUrl() : QString();
    };
    c.openFiles = [&registry, router](QList<AttachedFile> files, int index) {
        // The hooks are made at each opening, so they reflect what the registry holds at that
        // moment.
        nav::goToOpenAttachedFiles(*router, files, index, attachedFilesHooks(registry));
    };
    c.pickPhotos = [&registry](bool fromCamera) {
        return ZanthMediaDialogs::goToPhotosSelectionPage(mediaDialogsContext(registry), true, fromCamera);
    };
    // The claims' pages stand on the workspace's navigator, beside the shell.
    c.popUntilRoute = [router](QString name) { nav::popUntilRoute(*router, NavigatorKind::workspace, name); };
    c.popUntilAnyRoute = [router](QStringList names) {
        // Popping stops at whichever comes first: a route that checkFirstRoute accepts or one of
        // the listed names. The first test gives it an end even when none of the names is on the
        // navigator.
        nav::popUntil(*router, NavigatorKind::workspace, [names](const ObservedRoute& route, bool isFirst) {
            return nav::checkFirstRoute(route, isFirst) || names.contains(route.name);
        });
    };
    c.back = [router] { router->pop(); };
    c.openReturnToWork = [router](ClaimPtr claim, bool serviceDesk) { goToClaimReturnToWork(*router, claim, serviceDesk); };
    c.openComment = [router](std::int64_t claimId, QString type, std::optional<ClaimComment> comment) {
        goToClaimCommentCreationPage(*router, claimId, type, std::move(comment));
    };
    c.goToRequest8888CreationPage = [router](ClaimType type, ClaimPtr claim) {
        goToRequest8888CreationPage(*router, type, std::move(claim));
    };
    c.goToMatAidCreationPage = [router](ClaimPtr claim) { goToMatAidCreationPage(*router, std::move(claim)); };
    c.goToSupplyClaimCreationPage = [router](ClaimType type) { goToSupplyClaimCreationPage(*router, type); };
    c.goToWorkAndSalaryCreationPage = [router](ClaimType type) { goToWorkAndSalaryCreationPage(*router, type); };
    c.showSuccess = [modals](QString text) {
        if (modals)
            modals->showZanthSuccessSnackBar(text);
    };
    // Read from the settings at each call, so a change of user is picked up by pages already open.
    // The result is none when there are no settings, no user or no department; the tests run in
    // that order because each one guards the next access.
    c.unitGuid = [&registry]() -> std::optional<QString> {
        Settings* settings = registry.find<Settings>();
        const std::optional<ZanthUser> user = settings ? settings->zanthUser() : std::nullopt;
        if (!user || !user->department)
            return std::nullopt;
        return user->department->guid;
    };
    c.goNamed = [router](QString name) { router->goNamed(name); };
    // Follows the same steps as unitGuid, so both are none under the same conditions.
    c.unitName = [&registry]() -> std::optional<QString> {
        Settings* settings = registry.find<Settings>();
        const std::optional<ZanthUser> user = settings ? settings->zanthUser() : std::nullopt;
        if (!user || !user->department)
            return std::nullopt;
        return user->department->name;
    };
    return c;
}

// Gives an empty pointer when the extra is missing or holds something else, for instance after
// opening by a link.
ClaimPtr claimOf(const RouterState& state) {
    return state.extra.canConvert<ClaimPtr>() ? state.extra.value<ClaimPtr>() : ClaimPtr();
}

// The parent of the location: its path without the last segment.
QString parentLocation(const RouterState& state) {
    // For "/services/self-services/claims/supply/42" the result is
    // "/services/self-services/claims/supply". A path with one segment or none gives "/", since
    // the leading slash is put back even when nothing is left to join.
    QStringList segments = state.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (!segments.isEmpty())
        segments.removeLast();
    return QLatin1Char('/') + segments.join(QLatin1Char('/'));
}

// Replaces the redirect of a named route, so a second call for the same name wins. A name that the
// table does not hold is skipped without a message, and the test also keeps a negative index away
// from at().
void setRedirect(RouteTable& routes, const QString& name, Redirect redirect) {
    const int index = routes.indexOf(name);
    if (index >= 0)
        routes.at(index).redirect = std::move(redirect);
}

} // namespace

// Opens the file-local pagesContext to claim_forms_routes.cpp, whose pages build their own
// contexts around this one.
ClaimsPagesContext claimsPagesContext(ServiceRegistry& registry) { return pagesContext(registry); }

// Sets redirects and builders on routes found by name. For most pages the two work as a pair: the
// redirect turns back a location with missing data, and the builder relies on that or has a
// fallback of its own. Changing one calls for a look at the other.
void installClaimsRoutes(RouteTable& routes, ServiceRegistry& registry) {
    routes.setBuilder(QStringLiteral("self_services_workspace"), [&registry](const RouterState&) -> QWidget* {
        ClaimsPagesContext context = pagesContext(registry);
        // Taken out before the context is moved into the page, as the initialization below still
        // needs the state.
        ClaimsState* state = context.state;
        auto* page = new SelfServicesWorkspacePage(std::move(context));
        // Runs for each page built, so reopening the workspace starts the state's initialization
        // again.
        spawn(page, [state] { return state->initialize(); }, "SelfServicesWorkspacePage::initialize");
        return page;
    });
    routes.setBuilder(QStringLiteral("claims"), [&registry](const RouterState&) -> QWidget* {
        return new ClaimsWorkspacePage(pagesContext(registry));
    });
    // Two route names, claim_material_aid_page and material_aid, lead to the same entry type,
    // since the list can be reached at two locations.
    const QList<QPair<QString, ClaimsEntryType>> lists{
        {QStringLiteral("claim_supply_page"), ClaimsEntryType::supplyRequests},
        {QStringLiteral("claim_material_aid_page"), ClaimsEntryType::materialAid},
        {QStringLiteral("recruitment_page"), ClaimsEntryType::recruitment},
        {QStringLiteral("work_and_salary"), ClaimsEntryType::workAndSalary},
        {QStringLiteral("request_8888"), ClaimsEntryType::request8888},
        {QStringLiteral("material_aid"), ClaimsEntryType::materialAid},
    };
    for (const auto& [name, entry] : lists) {
        // The builder runs long after this function has returned and `lists` is gone, so it must
        // hold its own copy of the entry.
        const ClaimsEntryType e = entry;
        routes.setBuilder(name, [&registry, e](const RouterState&) -> QWidget* {
            return new ClaimsPage(pagesContext(registry), e);
        });
        // The six lists are one page to the deep links.
        if (const int index = routes.indexOf(name); index >= 0)
            routes.at(index).fixedPageKey = QStringLiteral("claims-page");
    }
    // Creation routes without the type they need go back to their list.
    setRedirect(routes, QStringLiteral("supply_claim_creation_page"), [](const RouterState& state) -> std::optional<QString> {
        // Only the presence of the parameter is tested. A code that is present but unknown passes,
        // and the builder further down shows the claims workspace for it.
        if (!state.queryParameters.contains(QStringLiteral("claim_type")))
            return QStringLiteral("/services/self-services/claims/supply");
        return std::nullopt;
    });
    setRedirect(routes, QStringLiteral("recruitment_claim_creation_page"), [](const RouterState& state) -> std::optional<QString> {
        // The same test as for supply, with the recruitment list as the place to return to.
        if (!state.queryParameters.contains(QStringLiteral("claim_type")))
            return QStringLiteral("/services/self-services/claims/recruitment");
        return std::nullopt;
    });
    setRedirect(routes, QStringLiteral("work_and_salary_creation_page"), [](const RouterState& state) -> std::optional<QString> {
        const std::optional<ClaimType> type = claimTypeFromString(state.queryParameters.value(QStringLiteral("claim_type")));
        // Stricter than the two above: the type must be known and belong to the work or salary
        // group. The empty case is tested first, so the optional is not dereferenced without a
        // value.
        if (!type || !(workTypes().contains(*type) || salaryTypes().contains(*type)))
            return QStringLiteral("/services/self-services/work-and-salary");
        return std::nullopt;
    });
    setRedirect(routes, QStringLiteral("request8888_claim_creation_page"), [](const RouterState& state) -> std::optional<QString> {
        const std::optional<ClaimType> type = claimTypeFromString(state.queryParameters.value(QStringLiteral("claim_type")));
        // As with work and salary, a known type from another group is turned back too, because
        // this form is made for the types of request8888ClaimTypes only.
        if (!type || !request8888ClaimTypes().contains(*type))
            return QStringLiteral("/services/self-services/request-8888");
        return std::nullopt;
    });
    // A detail location without its claim's id shows the list one level up.
    for (const char* name : {"claim_supply_detail", "claim_material_detail", "claim_recruitment_detail",
                             "work_and_salary_detail", "request_8888_detail", "material_aid_detail"}) {
        setRedirect(routes, QString::fromLatin1(name), [](const RouterState& state) -> std::optional<QString> {
            // Only an empty id is turned back. One that is no number, such as "abc", passes, and
            // the detail builder then hands id 0 to the page.
            if (state.pathParameter(QStringLiteral("id")).isEmpty())
                return parentLocation(state);
            return std::nullopt;
        });
    }
    for (const char* name : {"claim_return_to_work", "request_8888_return_to_work"}) {
        setRedirect(routes, QString::fromLatin1(name), [](const RouterState& state) -> std::optional<QString> {
            // Tests only that some extra came along. Its type is sorted out by claimOf in the
            // builder, which gives an empty pointer for anything but a claim.
            if (!state.extra.isValid())
                return parentLocation(state);
            return std::nullopt;
        });
    }

    for (const char* name : {"claim_supply_detail", "claim_material_detail", "claim_recruitment_detail",
                             "work_and_salary_detail", "request_8888_detail", "material_aid_detail"}) {
        routes.setBuilder(QString::fromLatin1(name), [&registry](const RouterState& state) -> QWidget* {
            bool ok = false;
            // "42" gives 42, while a text that is no whole number clears ok and the page receives
            // 0. The claim from the extra is passed beside the id, as it may be empty.
            const qint64 id = state.pathParameter(QStringLiteral("id")).toLongLong(&ok);
            return new ClaimDetailPage(pagesContext(registry), ok ? id : 0, claimOf(state),
                                       state.queryParameter(QStringLiteral("type")));
        });
    }
    for (const char* name : {"request_8888_comment_creation_page", "request_8888_comment_edit_page"}) {
        routes.setBuilder(QString::fromLatin1(name), [&registry](const RouterState& state) -> QWidget* {
            // The conversion result needs no test here: the redirect set below refuses an id that
            // is no number.
            const qint64 id = state.pathParameter(QStringLiteral("id")).toLongLong();
            std::optional<ClaimComment> comment;
            if (state.extra.canConvert<ClaimComment>())
                comment = state.extra.value<ClaimComment>();
            // The mode in the query counts only when a comment came with the route. An edit
            // location opened without one therefore starts in create mode, as there is nothing to
            // edit.
            const CreateClaimCommentsMode mode =
                comment ? createClaimCommentsModeFromQuery(state.queryParameter(QStringLiteral("mode")))
                        : CreateClaimCommentsMode::create;
            return new ClaimCommentCreationPage(pagesContext(registry), id, mode, comment);
        });
        // A comment needs its claim: without the claim's id the thread is shown again.
        setRedirect(routes, QString::fromLatin1(name), [](const RouterState& state) -> std::optional<QString> {
            bool ok = false;
            state.pathParameter(QStringLiteral("id")).toLongLong(&ok);
            // Stricter than the detail routes: an empty id and one like "abc" both fail the
            // conversion and lead one level up.
            if (!ok)
                return parentLocation(state);
            return std::nullopt;
        });
    }
    for (const char* name : {"claim_return_to_work", "request_8888_return_to_work"}) {
        routes.setBuilder(QString::fromLatin1(name), [&registry](const RouterState& state) -> QWidget* {
            // The redirect above has already ensured that an extra is present, so here it only has
            // to be unwrapped.
            return new ClaimReturnToWorkPage(pagesContext(registry), claimOf(state));
        });
    }
    routes.setBuilder(QStringLiteral("request8888_claim_creation_page"), [&registry](const RouterState& state) -> QWidget* {
        const std::optional<ClaimType> type = claimTypeFromString(state.queryParameters.value(QStringLiteral("claim_type")));
        // The redirect lets only types of this form through. workplace8888 is the fallback that
        // spares the builder an empty optional, and the claim may be empty, as when a new request
        // is created.
        return new Request8888CreationPage(pagesContext(registry), type.value_or(ClaimType::workplace8888), claimOf(state));
    });
    // One form serves every supply subtype and the recruitment request; the material-aid reasons
    // reach the supply route too and get their own form.
    for (const char* name : {"supply_claim_creation_page", "recruitment_claim_creation_page"}) {
        routes.setBuilder(QString::fromLatin1(name), [&registry](const RouterState& state) -> QWidget* {
            const std::optional<ClaimType> type = claimTypeFromString(state.queryParameters.value(QStringLiteral("claim_type")));
            // A code the app does not know reads as no type at all.
            if (!type)
                return new ClaimsWorkspacePage(pagesContext(registry));
            // These two types have a form of their own, so they must be picked out before the
            // general supply page below, which would otherwise take them as well.
            if (type == ClaimType::childBirth || type == ClaimType::death) {
                const ClaimPtr claim = claimOf(state);
                // The claim is passed on only if its type matches the one in the query. With
                // childBirth in the query and a death claim in the extra, the form gets an empty
                // pointer. The claim is tested for null before its type is read.
                return new MatAidCreationPage(pagesContext(registry), claim && claim->claimType == *type ? claim : ClaimPtr());
            }
            return new SupplyClaimCreationPage(pagesContext(registry), *type);
        });
    }
    for (const char* name : {"maid_creation_page", "claim_maid_creation_page"}) {
        routes.setBuilder(QString::fromLatin1(name), [&registry](const RouterState& state) -> QWidget* {
            // Only a material-aid claim is continued here.
            const ClaimPtr claim = claimOf(state);
            // These routes name no type in the query, so either of the two material-aid types is
            // accepted, and any other claim is replaced by an empty pointer.
            const bool matAid = claim && (claim->claimType == ClaimType::childBirth || claim->claimType == ClaimType::death);
            return new MatAidCreationPage(pagesContext(registry), matAid ? claim : ClaimPtr());
        });
    }
    for (const char* name : {"supply_entry_selections", "request_8888_entry_selections", "work_and_salary_entry_selections"}) {
        // The three names share one page, which receives only the context: the entry type is not
        // passed here.
        routes.setBuilder(QString::fromLatin1(name), [&registry](const RouterState&) -> QWidget* {
            return new ClaimCreationEntryPage(pagesContext(registry));
        });
    }
}

} // namespace zanth::claims
