#include "redirects.h"

#include "start_redirects.h"
#include "zanth_common/services/navigation/dispatching_observer.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/home/home_sources.h"
#include "zanth_common/ui/kit/dazez_notes_alert_dialog.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/utils/async/spawn.h"

namespace zanth::nav {

namespace {

using Params = QMap<QString, QString>;

// Starts a push whose result nobody waits for.
void startPush(ZanthRouter& router, const QString& name, const Params& path = {}, const Params& query = {},
               const QVariant& extra = {}) {
    auto pushing = router.pushNamed(name, path, query, extra);
    spawn(
        &router,
        [pushing = std::move(pushing)]() mutable -> QCoro::Task<void> { co_await std::move(pushing); },
        "a navigation routine's push");
}

void goOrPush(ZanthRouter& router, bool isGoNamed, const QString& name, const Params& path = {},
              const Params& query = {}, const QVariant& extra = {}) {
    if (isGoNamed)
        router.goNamed(name, path, query, extra);
    else
        startPush(router, name, path, query, extra);
}

QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

Params currentQuery(const ZanthRouter& router) {
    return parseQuery(router.uri().query(QUrl::FullyEncoded));
}

} // namespace

QString roomIdEncode(const QString& roomId) {
    QString encoded = roomId;
    return encoded.replace(QLatin1Char(':'), QStringLiteral("--"));
}

bool checkFirstRoute(const ObservedRoute& route, bool isFirstOfNavigator) {
    return isFirstOfNavigator || workspaceRoutesNames().contains(route.name);
}

void popUntil(ZanthRouter& router, NavigatorKind navigator,
              std::function<bool(const ObservedRoute& route, bool isFirst)> predicate) {
    const auto run = [&router, navigator, predicate] {
        for (;;) {
            const QList<RouterPage> pages = router.pages(navigator);
            if (pages.isEmpty() || predicate(*pages.constLast().route, pages.size() == 1))
                return;
            const int before = static_cast<int>(pages.size());
            router.popNavigator(navigator);
            if (router.pages(navigator).size() >= before)
                return;
        }
    };
    if (!router.isRecording()) {
        run();
        return;
    }
    // The router's guard asks first; the pops after the answer are plain ones.
    auto asking = router.showRecordingConfirmationDialog([run]() -> QCoro::Task<QVariant> {
        run();
        co_return QVariant();
    });
    spawn(
        &router, [asking = std::move(asking)]() mutable -> QCoro::Task<void> { co_await std::move(asking); },
        "popUntil");
}

void popUntilFirstRoute(ZanthRouter& router) {
    popUntil(router, NavigatorKind::workspace,
             [](const ObservedRoute& route, bool isFirst) { return checkFirstRoute(route, isFirst); });
}

void popUntilRoute(ZanthRouter& router, NavigatorKind navigator, const QString& name,
                   const std::optional<QVariantMap>& arguments) {
    popUntil(router, navigator, [name, arguments](const ObservedRoute& route, bool isFirst) {
        if (checkFirstRoute(route, isFirst))
            return true;
        if (route.name != name)
            return false;
        return !arguments || argumentsText(route.arguments) == argumentsText(*arguments);
    });
}

void popDouble(ZanthRouter& router) {
    router.pop();
    router.pop();
}

void goNamed(ZanthRouter& router, const QString& name) {
    router.goNamed(name);
}

void goNamedNext(ZanthRouter& router, const QString& name, const QVariant& extra) {
    router.goNamed(name, {}, currentQuery(router), extra);
}

QCoro::Task<QVariant> pushNamedNext(ZanthRouter& router, const QString& name, const QVariant& extra) {
    return router.pushNamed(name, {}, currentQuery(router), extra);
}

void endLoginUser(ZanthRouter& router) {
    goNamedNext(router, QStringLiteral("splash"));
}
void goToOnBoarding(ZanthRouter& router) {
    goNamedNext(router, QStringLiteral("on_boarding"));
}

void goToProfile(ZanthRouter& router) {
    if (!router.isCurrentRoute(QStringLiteral("profile")))
        startPush(router, QStringLiteral("profile"));
}

void goToRoomById(ZanthRouter& router, const DispatchingObserver& workspace, const QString& roomId,
                  const std::optional<QString>& initialEventId, const std::optional<QString>& initialName,
                  const RoomHooks& hooks) {
    const QString encoded = roomIdEncode(roomId);
    Params query;
    // The room route reads this key, spelled with "í".
    if (initialEventId)
        query.insert(QStringLiteral("ínitialEventId"), *initialEventId);
    if (initialName)
        query.insert(QStringLiteral("initialName"), *initialName);
    const Params path = {{QStringLiteral("roomId"), encoded}};
    if (workspace.containsRoomWithId(roomId)) {
        popUntilRoute(router, NavigatorKind::workspace, QStringLiteral("room_page"),
                      QVariantMap{{QStringLiteral("roomId"), roomId}});
        if (initialEventId && hooks.scrollToEventId)
            hooks.scrollToEventId(roomId, *initialEventId);
        return;
    }
    if (workspace.containsRouteByName(QStringLiteral("room_page"))) {
        if (workspace.isLastRoomPage(roomId))
            return;
        auto replacing = router.pushReplacementNamed(QStringLiteral("room_page"), path, query);
        spawn(
            &router,
            [replacing = std::move(replacing)]() mutable -> QCoro::Task<void> {
                co_await std::move(replacing);
            },
            "goToRoomById");
        return;
    }
    startPush(router, QStringLiteral("room_page"), path, query);
}

QCoro::Task<QVariant> goToPdfViewPage(ZanthRouter& router, const Attachment& attachment) {
    return router.pushNamed(QStringLiteral("pdf_view"), {}, {}, QVariant::fromValue(attachment));
}

void goToOpenAttachedFiles(ZanthRouter& router, const QList<AttachedFile>& files, int initialIndex,
                           const AttachedFilesHooks& hooks) {
    if (files.isEmpty())
        return;
    const auto urlOf = [](const AttachedFile& file) { return file.url ? file.url->toString() : file.path; };
    if (files.size() == 1) {
        const AttachedFile& file = files.constFirst();
        if (!file.canOpenInApp()) {
            if (hooks.showSnackBar)
                hooks.showSnackBar(QStringLiteral("Данный файл нельзя просматривать на устройстве"), 0xE96A);
            return;
        }
        if (file.isPdf()) {
            auto opening = goToPdfViewPage(router, Attachment{file.name(), urlOf(file)});
            spawn(
                &router,
                [opening = std::move(opening)]() mutable -> QCoro::Task<void> {
                    co_await std::move(opening);
                },
                "goToOpenAttachedFiles");
        } else if (file.type == AttachedFileType::image && hooks.showPhotoGallery) {
            hooks.showPhotoGallery({urlOf(file)}, 0);
        }
        return;
    }
    QList<QString> urls;
    for (const AttachedFile& file : files) {
        if (file.type != AttachedFileType::image)
            return;
        urls << urlOf(file);
    }
    if (hooks.showPhotoGallery)
        hooks.showPhotoGallery(urls, initialIndex);
}

void goToLNPassEntryPage(ZanthRouter& router) {
    startPush(router, QStringLiteral("l_n_pass_entry_page"),
              {{QStringLiteral("mode"), QStringLiteral("login")}});
}
void goToClaimsWorkspace(ZanthRouter& router, bool isGoNamed) {
    goOrPush(router, isGoNamed, QStringLiteral("claims"));
}
void goToStoriesPage(ZanthRouter& router, int storyId, const QVariant& filter, bool isGoNamed) {
    goOrPush(router, isGoNamed, QStringLiteral("stories_page"),
             {{QStringLiteral("id"), QString::number(storyId)}}, {}, filter);
}
void goToQuizCoverPage(ZanthRouter& router, int quizId) {
    router.goNamed(QStringLiteral("quiz_cover"), {{QStringLiteral("id"), QString::number(quizId)}});
}
void goToNewsItemDetailById(ZanthRouter& router, int newsId, bool isGoNamed) {
    goOrPush(router, isGoNamed, QStringLiteral("news_item_detail"),
             {{QStringLiteral("id"), QString::number(newsId)}});
}
void goToPosterEventsPage(ZanthRouter& router, bool) {
    startPush(router, QStringLiteral("poster_events"));
}
void goToBaseActivityDetailPage(ZanthRouter& router, const QVariant& activityId) {
    startPush(router, QStringLiteral("activity_page"), {{QStringLiteral("id"), activityId.toString()}});
}
void goToUserDetailsPage(ZanthRouter& router, const std::optional<QString>& upn, bool isAssistant) {
    Params query = {{QStringLiteral("structure"), QStringLiteral("true")},
                    {QStringLiteral("isAssistant"), boolText(isAssistant)}};
    if (upn)
        query.insert(QStringLiteral("upn"), *upn);
    startPush(router, QStringLiteral("user_details"), {{QStringLiteral("type"), QStringLiteral("all")}},
              query);
}
QCoro::Task<QVariant> goToDiscountsByTagPage(ZanthRouter& router, const QString& tag) {
    return router.pushNamed(QStringLiteral("discounts_by_tag_page"), {{QStringLiteral("tag"), tag}});
}
void goToNewEmployee(ZanthRouter& router) {
    startPush(router, QStringLiteral("employee_first_steps"));
}
QCoro::Task<QVariant> goToPosterEventsBySectionPage(ZanthRouter& router, const QString& section,
                                                    const std::optional<QString>& pageTitle) {
    Params query;
    if (pageTitle)
        query.insert(QStringLiteral("pageTitle"), *pageTitle);
    return router.pushNamed(QStringLiteral("poster_events_by_category_page"),
                            {{QStringLiteral("section"), section}}, query);
}
QCoro::Task<QVariant> goToDiscountDetailPage(ZanthRouter& router, int discountId) {
    return router.pushNamed(QStringLiteral("discount_detail_page"),
                            {{QStringLiteral("id"), QString::number(discountId)}});
}
void goToDmsAndInsurance(ZanthRouter& router) {
    startPush(router, QStringLiteral("dms_and_insurance"));
}
void goToBillboardsPage(ZanthRouter& router) {
    startPush(router, QStringLiteral("billboards_page"));
}
void goToDiscountsPage(ZanthRouter& router) {
    startPush(router, QStringLiteral("discounts_page"));
}
QCoro::Task<QVariant> goToMaterialAidPage(ZanthRouter& router) {
    return router.pushNamed(QStringLiteral("material_aid_page"));
}
void goToPromotionalRatesPage(ZanthRouter& router) {
    startPush(router, QStringLiteral("promotional_rates"));
}
void goToNewsItemComments(ZanthRouter& router, int newsId) {
    startPush(router, QStringLiteral("news_item_comments"),
              {{QStringLiteral("id"), QString::number(newsId)}});
}
void goToTaskCreation(ZanthRouter& router, const std::optional<ZanthUser>& assignee,
                      const std::optional<QString>& description) {
    startPush(router, QStringLiteral("task_create_detail"), {}, {},
              QVariant::fromValue(TaskCreationDetailExtra{assignee, description}));
}
bool asksForDazezPassword(ServiceRegistry& registry) {
    auto* sources = registry.find<FeatureSources>();
    HomeDazezNotesSource* notes = sources ? sources->dazezNotes.get() : nullptr;
    if (!notes || !notes->bindablePassEntryRequired().value())
        return false;
    auto* modals = registry.find<ZanthModals>();
    if (!modals)
        return true;
    ZanthRouter* router = &registry.get<ZanthRouter>();
    auto showing = DazezNotesAlertDialog::showEnterPassword(*modals, registry.get<KitContext>(),
                                                            registry.get<Settings>().appName(),
                                                            [router] { goToLNPassEntryPage(*router); });
    spawn(
        modals,
        [showing = std::move(showing)]() mutable -> QCoro::Task<void> { co_await std::move(showing); },
        "the Dazez Notes password dialog");
    return true;
}

void goToMailboxPage(ServiceRegistry& registry, bool) {
    if (asksForDazezPassword(registry))
        return;
    startPush(registry.get<ZanthRouter>(), QStringLiteral("mailbox_page"));
}

void goToMailboxMessagePage(ServiceRegistry& registry, const QString& href) {
    if (asksForDazezPassword(registry))
        return;
    startPush(registry.get<ZanthRouter>(), QStringLiteral("mailbox_message_page"), {}, {}, href);
}

void goToMotivationPage(ZanthRouter& router) {
    startPush(router, QStringLiteral("motivation_workspace"));
}
void goToAllTasksPage(ZanthRouter& router, bool isGoNamed) {
    goOrPush(router, isGoNamed, QStringLiteral("tasks_page"));
}
void goToTaskDetail(ZanthRouter& router, std::int64_t id, bool isGoNamed) {
    goOrPush(router, isGoNamed, QStringLiteral("task_detail"), {{QStringLiteral("id"), QString::number(id)}});
}
QCoro::Task<QVariant> goToAllQuizesV2Page(ZanthRouter& router, bool isGoNamed) {
    if (isGoNamed) {
        router.goNamed(QStringLiteral("quizzes"));
        return []() -> QCoro::Task<QVariant> { co_return QVariant(); }();
    }
    return router.pushNamed(QStringLiteral("quizzes"));
}
void goToAllNewsPage(ZanthRouter& router, bool isGoNamed, bool) {
    goOrPush(router, isGoNamed, QStringLiteral("news"));
}
void goToHowToUseMessenger(ZanthRouter& router) {
    startPush(router, QStringLiteral("intros_messenger_page"));
}
void goToSelfServicesWorkspace(ZanthRouter& router) {
    startPush(router, QStringLiteral("self_services_workspace"));
}
QCoro::Task<QVariant> goToVeskPopularMaterialsPage(ZanthRouter& router) {
    return router.pushNamed(QStringLiteral("popular_materials"));
}
void goToForHomiesHealthMain(ZanthRouter& router) {
    startPush(router, QStringLiteral("for_homies_health_main"));
}
void goToForHomiesGoodDeedsMain(ZanthRouter& router) {
    startPush(router, QStringLiteral("for_homies_good_deeds_main"));
}
void goToForHomiesEducationPage(ZanthRouter& router) {
    startPush(router, QStringLiteral("for_homies_education_page"));
}
void goToForHomiesSportPage(ZanthRouter& router) {
    startPush(router, QStringLiteral("for_homies_sport_page"));
}
void goToForHomiesPrivilegesMain(ZanthRouter& router) {
    startPush(router, QStringLiteral("for_homies_privileges_main"));
}
void goToInformationPage(ZanthRouter& router) {
    startPush(router, QStringLiteral("information"));
}
void goToFeedback(ZanthRouter& router) {
    startPush(router, QStringLiteral("feedback_page"));
}
void goToBossPage(ZanthRouter& router) {
    startPush(router, QStringLiteral("boss"));
}
void goToProfileSettingPage(ZanthRouter& router) {
    startPush(router, QStringLiteral("profile_settings"));
}
void goToCheckOldPinPage(ZanthRouter& router) {
    startPush(router, QStringLiteral("check_old_pin"));
}
void goToAssistantsPage(ZanthRouter& router) {
    startPush(router, QStringLiteral("assistants_page"));
}
void goToAssistantsPickerPage(ZanthRouter& router) {
    startPush(router, QStringLiteral("assistants_picker_page"));
}
QCoro::Task<QVariant> goToBadgesHistoryPage(ZanthRouter& router, const QVariant& badges) {
    return router.pushNamed(QStringLiteral("badges_history"),
                            {{QStringLiteral("type"), QStringLiteral("all")}}, {}, badges);
}
void goToBossAnalyzePage(ZanthRouter& router) {
    startPush(router, QStringLiteral("analyze"));
}
void goToBossSubordinatesPage(ZanthRouter& router) {
    startPush(router, QStringLiteral("subordinates"));
}

} // namespace zanth::nav
