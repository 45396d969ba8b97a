/*
 * Connects the ideas feature to the app: it registers the repository and the store, builds the
 * pages' contexts, installs the routes and hooks into logout and notification taps. The registry
 * is the shared centre. Each context function gathers objects and callbacks from it, and the route
 * builders pass the result to a new page. Navigation goes the other way: the goTo functions push a
 * route name with path parameters and an optional extra object, which the matching builder
 * unpacks. The callbacks keep references to the registry, so it must outlive routes, pages and
 * store.
 */
#include "zanth_ideas/ideas_module.h"

#include "zanth_common/models/notifications/notification_payload.h"
#include "zanth_common/router/notification_taps.h"
#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/logout/logout.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/services/settings/texts_preinstalled.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_media/platform/file_picker.h"
#include "zanth_media/pickers/zanth_media_dialogs.h"
#include "zanth_media/module/media_routes.h"
#include "zanth_media/module/viewer_navigation.h"
#include "zanth_common/services/repositories/storage_repository.h"
#include "zanth_ideas/pages/idea_creation_page.h"
#include "zanth_ideas/pages/idea_detail_page.h"
#include "zanth_ideas/pages/idea_estimate_page.h"
#include "zanth_ideas/pages/your_idea_notifications_page.h"
#include "zanth_ideas/pages/your_ideas_faq_page.h"
#include "zanth_ideas/pages/your_ideas_vote_pages.h"
#include "zanth_ideas/pages/your_ideas_workspace_page.h"
#include "zanth_ideas/services/ideas_repository.h"
#include "zanth_ideas/stores/idea_create_or_edit_state.h"
#include "zanth_ideas/stores/your_ideas_state.h"
#include "zanth_ideas/stores/your_ideas_vote_state.h"

#include <QPointer>

namespace zanth::ideas {

namespace {

// The stored record is parsed on each call instead of being kept, so the answer follows a change
// of user. No record, or one that cannot be read, gives an empty viewer instead of an error.
IdeaViewer signedInViewer(ServiceRegistry& registry) {
    const auto record = registry.get<Settings>().user();
    if (!record)
        return {};
    try {
        const ZanthUser user = ZanthUser::fromJson(*record);
        return {user.upn, user.email};
    } catch (const std::exception&) {
        return {};
    }
}

RepositoryLookup repositoryLookup(ServiceRegistry& registry) {
    // The lookup is resolved at each use, not when the context is built. It gives null while no
    // repository is registered, so its users must be ready for that.
    return [&registry]() -> IdeasRepository* {
        return registry.isRegistered<IdeasRepository>() ? &registry.get<IdeasRepository>() : nullptr;
    };
}

void registerRepository(ServiceRegistry& registry) {
    // The factory runs when the repository is first asked for; the API client and the error texts
    // must be obtainable by then.
    registry.registerLazySingleton<IdeasRepository>([&registry] {
        return std::make_shared<IdeasRepository>(registry.get<ApiClient>(), registry.get<UserErrors>());
    });
}

void registerState(ServiceRegistry& registry) {
    registry.registerLazySingleton<YourIdeasState>([&registry] {
        YourIdeasState::Collaborators c;
        // The store receives a way to find the repository and the viewer, not the objects
        // themselves, so creating it needs neither a repository nor a signed-in user.
        c.repository = repositoryLookup(registry);
        c.viewer = [&registry] { return signedInViewer(registry); };
        return std::make_shared<YourIdeasState>(std::move(c));
    });
}

QString signedInFirstName(ServiceRegistry& registry) {
    const auto record = registry.get<Settings>().user();
    if (!record)
        return {};
    try {
        return ZanthUser::fromJson(*record).name;
    } catch (const std::exception&) {
        return {};
    }
}

// Collects what the wizard needs. The kit and the router are fetched right away and must be
// registered before the page opens, while the repository, storage, ideas store and picker are
// looked up when used.
IdeaCreationContext creationContext(ServiceRegistry& registry) {
    IdeaCreationContext context;
    context.kit = &registry.get<KitContext>();
    context.modals = registry.find<ZanthModals>();
    context.store.repository = repositoryLookup(registry);
    context.store.storage = [&registry]() -> StorageRepository* {
        return registry.isRegistered<StorageRepository>() ? &registry.get<StorageRepository>() : nullptr;
    };
    context.store.ideasState = [&registry]() -> YourIdeasState* {
        return registry.isRegistered<YourIdeasState>() ? &registry.get<YourIdeasState>() : nullptr;
    };
    context.store.picker = [&registry] { return registry.find<FilePicker>(); };
    context.firstName = [&registry] { return signedInFirstName(registry); };
    context.showMyIdeas = [&registry] {
        YourIdeasState& state = registry.get<YourIdeasState>();
        // Through the tab's own start, so the list's search field is watched as after a tap.
        state.goToFilteredPage();
        state.filteredState().changeFilter(YourIdeasFilteredState::myIdeasPreset());
    };
    ZanthRouter* router = &registry.get<ZanthRouter>();
    context.popToIdeas = [router] {
        // Goes back to the ideas page on the workspace navigator, however many pages of the
        // wizard's flow lie above it.
        nav::popUntilRoute(*router, NavigatorKind::workspace, QStringLiteral("your_ideas_page"));
    };
    context.attachHooks.kit = context.kit;
    context.attachHooks.modals = context.modals;
    context.attachHooks.pickPhotos = [&registry](bool fromCamera) {
        // "Выбрать фото" offers every kind the hint names, a PDF too.
        MediaDialogsContext media = mediaDialogsContext(registry);
        // Set on a media context built afresh for each call, so the wider list of extensions stays
        // with this dialog.
        media.photoExtensions = IdeaCreateOrEditState::allowedExtensions();
        return ZanthMediaDialogs::goToPhotosSelectionPage(std::move(media), true, fromCamera);
    };
    context.attachHooks.openFiles = [&registry](const QList<AttachedFile>& files, int index) {
        nav::goToOpenAttachedFiles(registry.get<ZanthRouter>(), files, index, attachedFilesHooks(registry));
    };
    // Unlike the lookups above, the base address is read once, while the context is built. Without
    // a registered storage it keeps its default, and the wizard and its attachments share the same
    // value.
    if (registry.isRegistered<StorageRepository>())
        context.attachHooks.storageBase = registry.get<StorageRepository>().baseUrl();
    context.storageBase = context.attachHooks.storageBase;
    return context;
}

YourIdeasVotingContext votingContext(ServiceRegistry& registry) {
    YourIdeasVotingContext context;
    context.kit = &registry.get<KitContext>();
    context.modals = registry.find<ZanthModals>();
    context.repository = repositoryLookup(registry);
    context.ideasState = [&registry]() -> YourIdeasState* {
        return registry.isRegistered<YourIdeasState>() ? &registry.get<YourIdeasState>() : nullptr;
    };
    ZanthRouter* router = &registry.get<ZanthRouter>();
    context.openFaq = [router] {
        // A coroutine lambda reads its captures from the lambda object, not from its own frame.
        // That is why spawn is given the lambda itself: passing the task of a temporary lambda
        // would leave the router capture dangling after the first suspension.
        spawn(router, [router]() -> QCoro::Task<void> {
            auto pushing = router->pushNamed(QStringLiteral("your_idea_faq"));
            co_await std::move(pushing);
        }, "the ideas' rules and questions");
    };
    context.openVote = [router](std::int64_t id) { goToYourIdeasVotePage(*router, id); };
    context.openAllVotings = [router](VoteStatus status) { goToYourIdeasAllVotingsPage(*router, status); };
    context.openAllVote = [router](YourIdeasVoteState* store) { goToIdeasAllVotePage(*router, store); };
    context.openIdea = [router](std::int64_t id, IdeaPtr idea, VotePtr vote) {
        // Idea and voting travel together as one IdeaStateInitData, the type the detail route's
        // builder looks for.
        nav::goToYourIdeaDetailPage(*router, id, QVariant::fromValue(IdeaStateInitData{std::move(idea), std::move(vote)}));
    };
    return context;
}

YourIdeasPagesContext pagesContext(ServiceRegistry& registry) {
    YourIdeasPagesContext context;
    context.kit = &registry.get<KitContext>();
    // Fetching the store here creates it if nobody has asked for it yet, but does not start it;
    // starting is left to the workspace hook and the workspace route.
    context.state = &registry.get<YourIdeasState>();
    context.repository = repositoryLookup(registry);
    context.viewer = [&registry] { return signedInViewer(registry); };
    context.serviceName = TextsPreinstalled::yourIdeas();
    ZanthRouter* router = &registry.get<ZanthRouter>();
    context.createIdea = [router] { goToCreateEditIdeaPage(*router); };
    context.openIdea = [router](std::int64_t id, IdeaPtr idea) {
        // Without an idea no extra is sent, and the detail page starts from the number alone.
        if (idea)
            nav::goToYourIdeaDetailPage(*router, id, QVariant::fromValue(IdeaStateInitData{std::move(idea), {}}));
        else
            nav::goToYourIdeaDetailPage(*router, id);
    };
    context.openEstimate = [&registry](IdeaPtr idea) {
        // Here a finished task can be passed, because goToIdeaEstimatePage is an ordinary function
        // whose idea parameter is kept in the coroutine's frame.
        spawn(&registry.get<ZanthRouter>(), goToIdeaEstimatePage(registry, std::move(idea)), "the idea's estimate");
    };
    context.openFaq = [router] {
        spawn(router, [router]() -> QCoro::Task<void> {
            auto pushing = router->pushNamed(QStringLiteral("your_idea_faq"));
            co_await std::move(pushing);
        }, "the ideas' rules and questions");
    };
    // A guarded pointer, since the callbacks below may be called after the modals object is
    // destroyed; it then reads as null.
    QPointer<ZanthModals> modals(registry.find<ZanthModals>());
    context.showSheet = [modals](QWidget* sheet) -> QCoro::Task<QVariant> {
        // With no host to show it, the sheet would have no owner, so it is deleted here. The
        // caller gets an empty result, and must not touch the sheet afterwards.
        if (!modals) {
            delete sheet;
            co_return QVariant();
        }
        ZanthModals::PopupOptions options;
        options.heightFactor = 0.8;
        options.showSwiper = true;
        auto showing = modals->showPopup(sheet, options);
        co_return co_await std::move(showing);
    };
    KitContext* kit = context.kit;
    context.closeSheet = [kit](QWidget* from, const QVariant& result) { modalPop(*kit, from, result); };
    // Both texts are taken by value so that they live in the coroutine's frame while the dialog is
    // open. Without modals the error is dropped silently.
    context.showError = [modals](QString error, QString requestId) -> QCoro::Task<void> {
        if (!modals)
            co_return;
        auto showing = modals->showFailureDialog(std::move(error), std::move(requestId));
        co_await std::move(showing);
    };
    context.voting = votingContext(registry);
    return context;
}

IdeaDetailContext detailContext(ServiceRegistry& registry) {
    IdeaDetailContext context;
    // The whole pages context is built in order to reuse a few of its members, so opening a detail
    // page also creates the ideas store.
    YourIdeasPagesContext pages = pagesContext(registry);
    context.kit = pages.kit;
    context.modals = registry.find<ZanthModals>();
    context.store.repository = pages.repository;
    context.store.viewer = pages.viewer;
    context.store.ideasState = [&registry]() -> YourIdeasState* {
        return registry.isRegistered<YourIdeasState>() ? &registry.get<YourIdeasState>() : nullptr;
    };
    if (registry.isRegistered<StorageRepository>())
        context.storageBase = registry.get<StorageRepository>().baseUrl();
    context.firstName = [&registry] { return signedInFirstName(registry); };
    context.openFaq = pages.openFaq;
    ZanthRouter* router = &registry.get<ZanthRouter>();
    // The wizard receives the shared idea, but its route copies the content, so edits there do not
    // reach the object shown on the detail page.
    context.openWizard = [router](IdeaPtr idea) { goToCreateEditIdeaPage(*router, idea); };
    context.openEstimate = pages.openEstimate;
    context.openUser = [router](const QString& upn) { nav::goToUserDetailsPage(*router, upn); };
    context.popToIdeas = [router] {
        nav::popUntilRoute(*router, NavigatorKind::workspace, QStringLiteral("your_ideas_page"));
    };
    context.openFiles = [&registry](const QList<AttachedFile>& files, int index) {
        nav::goToOpenAttachedFiles(registry.get<ZanthRouter>(), files, index, attachedFilesHooks(registry));
    };
    context.showError = pages.showError;
    return context;
}

// Leaves closePage unset; the route builder adds it, since only there is the page known to be
// opened as a route.
IdeaEstimateContext estimateContext(ServiceRegistry& registry) {
    IdeaEstimateContext context;
    context.kit = &registry.get<KitContext>();
    context.modals = registry.find<ZanthModals>();
    context.repository = repositoryLookup(registry);
    context.ideasState = [&registry]() -> YourIdeasState* {
        return registry.isRegistered<YourIdeasState>() ? &registry.get<YourIdeasState>() : nullptr;
    };
    context.firstName = [&registry] { return signedInFirstName(registry); };
    ZanthRouter* router = &registry.get<ZanthRouter>();
    context.popToIdeas = [router] {
        nav::popUntilRoute(*router, NavigatorKind::workspace, QStringLiteral("your_ideas_page"));
    };
    return context;
}

} // namespace

// Pushes the rating page and finishes when that push does. A null idea ends it before any
// navigation. The registry comes by reference and is used only before the first suspension.
QCoro::Task<void> goToIdeaEstimatePage(ServiceRegistry& registry, IdeaPtr idea) {
    if (!idea)
        co_return;
    // A page of the ideas' own navigator, in their pane beside the rail and the messenger.
    QPointer<ZanthRouter> router(&registry.get<ZanthRouter>());
    // Must be read before the idea is moved into the extra below. For idea 42 the route gets the
    // parameter "42" as well as the object itself.
    const QString id = QString::number(idea->id);
    auto pushing = router->pushNamed(QStringLiteral("idea_estimate_page"), {{QStringLiteral("ideaId"), id}}, {},
                                     QVariant::fromValue(std::move(idea)));
    co_await std::move(pushing);
}

namespace {

// Shared by the voting routes: starts a push that nobody waits for. Name, parameters and extra are
// copied into the lambda, so the caller's temporaries may go away.
void pushWith(ZanthRouter& router, QString name, QMap<QString, QString> parameters, QVariant extra, const char* what) {
    QPointer<ZanthRouter> alive(&router);
    spawn(&router, [alive, name, parameters, extra]() -> QCoro::Task<void> {
        // The router may be gone by the time the body runs; then nothing is pushed.
        if (!alive)
            co_return;
        auto pushing = alive->pushNamed(name, parameters, {}, extra);
        co_await std::move(pushing);
    }, what);
}

} // namespace

void goToYourIdeasVotePage(ZanthRouter& router, std::int64_t id) {
    pushWith(router, QStringLiteral("your_ideas_vote_page"), {{QStringLiteral("id"), QString::number(id)}}, {}, "the voting");
}

void goToIdeasAllVotePage(ZanthRouter& router, YourIdeasVoteState* store) {
    // Wrapped as a QPointer to QObject so that a store destroyed in the meantime reads as null.
    // The route's builder asks for exactly this type, so the two must change together.
    pushWith(router, QStringLiteral("your_ideas_all_vote_page"), {}, QVariant::fromValue(QPointer<QObject>(store)),
             "the voting's overall rating");
}

void goToYourIdeasAllVotingsPage(ZanthRouter& router, VoteStatus status) {
    // The status is sent twice, as wire text in the path and as a typed value in the extra. The
    // builder takes it from the extra.
    pushWith(router, QStringLiteral("your_ideas_all_votings_page"), {{QStringLiteral("status"), voteStatusWire(status)}},
             QVariant::fromValue(status), "all votings");
}

std::vector<RegistryRow> IdeasModule::rows(const ModuleContext&) const {
    return {
        {"IdeasRepository", registerRepository},
        {"YourIdeasState", registerState},
    };
}

void goToCreateEditIdeaPage(ZanthRouter& router, const IdeaPtr& idea) {
    QPointer<ZanthRouter> alive(&router);
    // Without an idea the variant stays invalid, which the route's builder takes as a request for
    // a new one.
    const QVariant extra = idea ? QVariant::fromValue(idea) : QVariant();
    spawn(&router, [alive, extra]() -> QCoro::Task<void> {
        if (!alive)
            co_return;
        auto pushing = alive->pushNamed(QStringLiteral("idea_creation_page"), {}, {}, extra);
        co_await std::move(pushing);
    }, "the idea's wizard");
}

void IdeasModule::installRoutes(RouteTable& routes, ServiceRegistry& registry) const {
    // Opening the workspace starts the module's store, not awaited.
    nav::yourIdeasWorkspaceStartHook() = [&registry] {
        // The store is looked up when the hook runs, not when it is installed, so the routes can
        // be set up without creating it.
        if (registry.isRegistered<YourIdeasState>())
            registry.get<YourIdeasState>().initialize();
    };
    routes.setBuilder(QStringLiteral("your_ideas_page"), [&registry](const RouterState&) -> QWidget* {
        // A link or a restored location opens the workspace without the tiles' start.
        YourIdeasState& state = registry.get<YourIdeasState>();
        // Keeps a store already started through the tiles from being started a second time.
        if (!state.isInitialized())
            state.initialize();
        return new YourIdeasWorkspacePage(pagesContext(registry));
    });
    // The wizard opens on the idea the navigation hands over (a draft or one that failed its
    // check), or on a new one; the edit route carries no idea.
    routes.setBuilder(QStringLiteral("idea_creation_page"), [&registry](const RouterState& state) -> QWidget* {
        std::optional<Idea> idea;
        if (state.extra.canConvert<IdeaPtr>())
            if (const IdeaPtr held = state.extra.value<IdeaPtr>())
                idea = *held;
        // The wizard gets its own copy of the idea, not the shared object. A null pointer in the
        // extra leaves the optional empty, just like no extra at all.
        return new IdeaCreationPage(creationContext(registry), std::move(idea));
    });
    routes.setBuilder(QStringLiteral("idea_edit_page"), [&registry](const RouterState&) -> QWidget* {
        return new IdeaCreationPage(creationContext(registry), std::nullopt);
    });
    routes.setBuilder(QStringLiteral("your_idea_faq"), [&registry](const RouterState&) -> QWidget* {
        YourIdeasPagesContext context = pagesContext(registry);
        ZanthRouter* router = &registry.get<ZanthRouter>();
        // The shared pages context has no way to close a page, so it is added here.
        context.closePage = [router] { router->pop(); };
        return new YourIdeasFAQPage(std::move(context));
    });
    // The opener may hand over a provisional idea and the voting it came from.
    routes.setBuilder(QStringLiteral("idea_detail_page"), [&registry](const RouterState& state) -> QWidget* {
        IdeaStateInitData init;
        // An opener that sent only the number leaves both pointers null, and the page has just the
        // id from the path.
        if (state.extra.canConvert<IdeaStateInitData>())
            init = state.extra.value<IdeaStateInitData>();
        const std::int64_t id = IdeaDetailPage::parseIdeaId(state.pathParameters.value(QStringLiteral("ideaId")));
        return new IdeaDetailPage(detailContext(registry), id, init.idea, init.vote);
    });
    routes.setBuilder(QStringLiteral("your_ideas_vote_page"), [&registry](const RouterState& state) -> QWidget* {
        const std::int64_t id = YourIdeasVotePage::parseVoteId(state.pathParameters.value(QStringLiteral("id")));
        return new YourIdeasVotePage(votingContext(registry), id);
    });
    // The overall rating works on the open voting's store; without one it has a fresh empty one.
    routes.setBuilder(QStringLiteral("your_ideas_all_vote_page"), [&registry](const RouterState& state) -> QWidget* {
        YourIdeasVoteState* store = nullptr;
        // Three cases end as null here: no such extra, a store already destroyed, and an object of
        // another class, which qobject_cast turns away.
        if (state.extra.canConvert<QPointer<QObject>>())
            store = qobject_cast<YourIdeasVoteState*>(state.extra.value<QPointer<QObject>>().data());
        return new IdeasAllVotePage(votingContext(registry), store);
    });
    routes.setBuilder(QStringLiteral("your_ideas_all_votings_page"), [&registry](const RouterState& state) -> QWidget* {
        // canConvert alone is not strict enough, because Qt also converts integers to enums.
        // Comparing the meta types lets through only a real VoteStatus; anything else falls back
        // to draft.
        const VoteStatus status = state.extra.canConvert<VoteStatus>() && state.extra.metaType() == QMetaType::fromType<VoteStatus>()
                                      ? state.extra.value<VoteStatus>()
                                      : VoteStatus::draft;
        return new YourIdeasAllVotingsPage(votingContext(registry), status);
    });
    // The rating of the idea handed over; a link brings only the number, which is all the
    // rating sends.
    routes.setBuilder(QStringLiteral("idea_estimate_page"), [&registry](const RouterState& state) -> QWidget* {
        IdeaPtr idea;
        if (state.extra.canConvert<IdeaPtr>())
            idea = state.extra.value<IdeaPtr>();
        if (!idea) {
            auto bare = std::make_shared<Idea>();
            bare->id = IdeaDetailPage::parseIdeaId(state.pathParameters.value(QStringLiteral("ideaId")));
            idea = std::move(bare);
        }
        IdeaEstimateContext context = estimateContext(registry);
        ZanthRouter* router = &registry.get<ZanthRouter>();
        context.closePage = [router] { router->pop(); };
        return new IdeaEstimatePage(std::move(context), std::move(idea));
    });
    routes.setBuilder(QStringLiteral("your_idea_notifications_page"), [&registry](const RouterState&) -> QWidget* {
        return new YourIdeaNotificationsPage(pagesContext(registry));
    });
}

void IdeasModule::addLogoutSteps(LogoutSteps& steps, ServiceRegistry& registry) const {
    // The next user must meet none of this one's list, search, filter or votes.
    steps.disposeInitializedStates = [previous = steps.disposeInitializedStates, &registry] {
        // Asks whether the store is ready, not merely registered: get() on a lazy entry would
        // otherwise create a store just to dispose of it.
        if (registry.isReady<YourIdeasState>())
            registry.get<YourIdeasState>().dispose();
        if (previous)
            previous();
    };
}

void IdeasModule::addNotificationTaps(NotificationTaps& taps, ServiceRegistry& registry) const {
    // An entry id that reads as a whole number is the idea's; anything else opens the workspace.
    const NotificationTaps::Open open = [&registry](const NotificationPayload& payload) {
        ZanthRouter& router = registry.get<ZanthRouter>();
        bool isNumber = false;
        // The flag starts as false and stays so when there is no entry id. " 42 " opens idea 42,
        // while "42a", an empty text or a number too large for 64 bits leads to the workspace.
        const qlonglong number = payload.entryId ? payload.entryId->trimmed().toLongLong(&isNumber) : 0;
        if (isNumber)
            nav::goToYourIdeaDetailPage(router, number);
        else
            nav::goToYourIdeasWorkspace(router);
    };
    // Both entry types lead to the same place, so they share one handler.
    taps.add(AppEntryType::ideas, open);
    taps.add(AppEntryType::yourIdeas, open);
}

} // namespace zanth::ideas
