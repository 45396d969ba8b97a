/*
 * Turns requests to open a screen into named go, push and pop calls on the router. Routines that
 * return nothing hand their push to spawn, while those that return a task pass the push's result
 * on to a caller who may await it. Mail and calendar first ask a password gate, and rooms and
 * attached files are sorted into cases before a route is chosen. The intro starter and the ideas
 * hook are static, so one of each serves the whole process.
 */
#include "redirects.h"

#include "routes.h"
#include "start_redirects.h"
#include "zanth_common/services/navigation/dispatching_observer.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/home/home_sources.h"
#include "zanth_common/ui/kit/dazez_notes_alert_dialog.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/ext_date_time.h"

namespace zanth::nav {

namespace {

using Params = QMap<QString, QString>;

// Starts a push whose result nobody waits for.
void startPush(ZanthRouter& router, const QString& name, const Params& path = {}, const Params& query = {},
               const QVariant& extra = {}) {
    // A QCoro task can be moved but not copied, so it is moved into the lambda, which is mutable
    // in order to move it out again.
    auto pushing = router.pushNamed(name, path, query, extra);
    spawn(
        &router,
        [pushing = std::move(pushing)]() mutable -> QCoro::Task<void> { co_await std::move(pushing); },
        "a navigation routine's push");
}

// A go makes the screen the new location, a push lays it over the current ones; the parameters are
// the same for both.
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
    // Taken fully encoded, so an escaped separator inside a value is not mistaken for a real one:
    // in "a=1%262" the "%26" is still no "&" when the query is split.
    return parseQuery(router.uri().query(QUrl::FullyEncoded));
}

} // namespace

// Works on a copy and turns each colon into two hyphens: "!abc:host" becomes "!abc--host".
QString roomIdEncode(const QString& roomId) {
    QString encoded = roomId;
    return encoded.replace(QLatin1Char(':'), QStringLiteral("--"));
}

// True for the bottom page of a navigator and for a page with one of the workspace's names.
// popUntilFirstRoute and popUntilRoute both stop there, so they do not empty a navigator.
bool checkFirstRoute(const ObservedRoute& route, bool isFirstOfNavigator) {
    return isFirstOfNavigator || workspaceRoutesNames().contains(route.name);
}

// Pops one page at a time until the predicate accepts the top one; its second argument tells
// whether that page is the last one left. During a recording the predicate may run after this call
// has returned, so it is captured by value and must not refer to the caller's locals.
void popUntil(ZanthRouter& router, NavigatorKind navigator,
              std::function<bool(const ObservedRoute& route, bool isFirst)> predicate) {
    const auto run = [&router, navigator, predicate] {
        for (;;) {
            // Fetched anew in each round, because the pop below changes the list.
            const QList<RouterPage> pages = router.pages(navigator);
            if (pages.isEmpty() || predicate(*pages.constLast().route, pages.size() == 1))
                return;
            const int before = static_cast<int>(pages.size());
            router.popNavigator(navigator);
            // If a pop did not shorten the list, another round would meet the same page again,
            // perhaps without end. Three pages before and three after therefore end the loop.
            if (router.pages(navigator).size() >= before)
                return;
        }
    };
    // Without a recording the pops are done when this returns. With one they wait for the answer,
    // so callers cannot count on the pages having changed yet.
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
        // Tested before the name, so when no page matches, the popping ends at a first or
        // workspace route.
        if (checkFirstRoute(route, isFirst))
            return true;
        if (route.name != name)
            return false;
        // Without arguments any page of that name will do. An empty map is not the same as none:
        // it is still compared.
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

// Carries the current query along: from a location with "?x=1" the next one gets x=1 too, whereas
// goNamed passes no query.
void goNamedNext(ZanthRouter& router, const QString& name, const QVariant& extra) {
    router.goNamed(name, {}, currentQuery(router), extra);
}

// Like goNamedNext, but the screen goes on top and the caller gets the push's result.
QCoro::Task<QVariant> pushNamedNext(ZanthRouter& router, const QString& name, const QVariant& extra) {
    return router.pushNamed(name, {}, currentQuery(router), extra);
}

void endLoginUser(ZanthRouter& router) {
    goNamedNext(router, Routes::workspace.splash);
}
void goToOnBoarding(ZanthRouter& router) {
    goNamedNext(router, Routes::workspace.onBoarding);
}

// The test keeps a repeated request from laying a second profile over the one on screen.
void goToProfile(ZanthRouter& router) {
    if (!router.isCurrentRoute(Routes::profile.profile))
        startPush(router, Routes::profile.profile);
}

// Picks one of three ways by what the workspace holds: with this room open it pops back to it,
// with another room open it replaces, and with no room open it pushes. The observer is asked with
// the plain id, while the route's path gets the encoded one.
void goToRoomById(ZanthRouter& router, const DispatchingObserver& workspace, const QString& roomId,
                  const std::optional<QString>& initialEventId, const std::optional<QString>& initialName,
                  const RoomHooks& hooks) {
    const QString encoded = roomIdEncode(roomId);
    // A value that was not given leaves its key out, rather than sending an empty text.
    Params query;
    // The room route reads this key, spelled with "í".
    if (initialEventId)
        query.insert(QStringLiteral("ínitialEventId"), *initialEventId);
    if (initialName)
        query.insert(QStringLiteral("initialName"), *initialName);
    const Params path = {{QStringLiteral("roomId"), encoded}};
    if (workspace.containsRoomWithId(roomId)) {
        // The match is made on the page's arguments, so the plain id is given here and not the
        // encoded one from the path.
        popUntilRoute(router, NavigatorKind::workspace, Routes::messenger.roomPage,
                      QVariantMap{{QStringLiteral("roomId"), roomId}});
        // Popping back does not navigate with the query, so the event has to reach the open room
        // through the hook.
        if (initialEventId && hooks.scrollToEventId)
            hooks.scrollToEventId(roomId, *initialEventId);
        return;
    }
    if (workspace.containsRouteByName(Routes::messenger.roomPage)) {
        if (workspace.isLastRoomPage(roomId))
            return;
        // Replacing instead of pushing means that going straight from room A to room B does not
        // stack B on A.
        auto replacing = router.pushReplacementNamed(Routes::messenger.roomPage, path, query);
        spawn(
            &router,
            [replacing = std::move(replacing)]() mutable -> QCoro::Task<void> {
                co_await std::move(replacing);
            },
            "goToRoomById");
        return;
    }
    startPush(router, Routes::messenger.roomPage, path, query);
}

QCoro::Task<QVariant> goToPdfViewPage(ZanthRouter& router, const Attachment& attachment) {
    return router.pushNamed(Routes::media.pdfView, {}, {}, QVariant::fromValue(attachment));
}

// A single file opens according to its type; several open together as a gallery, and just when
// each of them is an image. In that case no file is left out, so initialIndex means the same place
// in the files and in the gallery.
void goToOpenAttachedFiles(ZanthRouter& router, const QList<AttachedFile>& files, int initialIndex,
                           const AttachedFilesHooks& hooks) {
    if (files.isEmpty())
        return;
    // The url wins over the path when both are set.
    const auto urlOf = [](const AttachedFile& file) { return file.url ? file.url->toString() : file.path; };
    if (files.size() == 1) {
        const AttachedFile& file = files.constFirst();
        if (!file.canOpenInApp()) {
            // The hook is optional; with or without the message, the file is not opened.
            if (hooks.showSnackBar)
                hooks.showSnackBar(QStringLiteral("Данный файл нельзя просматривать на устройстве"), 0xE96A);
            return;
        }
        // A file that may be opened but is neither a PDF nor an image falls through both branches,
        // and nothing happens.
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
    // One file of another type ends the whole call: with two images and a PDF, no gallery is
    // shown.
    for (const AttachedFile& file : files) {
        if (file.type != AttachedFileType::image)
            return;
        urls << urlOf(file);
    }
    if (hooks.showPhotoGallery)
        hooks.showPhotoGallery(urls, initialIndex);
}

void goToLNPassEntryPage(ZanthRouter& router) {
    startPush(router, Routes::profile.lNPassEntryPage,
              {{QStringLiteral("mode"), QStringLiteral("login")}});
}
void goToClaimsWorkspace(ZanthRouter& router, bool isGoNamed) {
    goOrPush(router, isGoNamed, Routes::claims.claims);
}
// The filter travels as the navigation extra, which transitionOf reads too: on a sliding page a
// bool false brings the page in from the left, and anything else from the right.
void goToStoriesPage(ZanthRouter& router, int storyId, const QVariant& filter, bool isGoNamed) {
    goOrPush(router, isGoNamed, Routes::stories.storiesPage,
             {{QStringLiteral("id"), QString::number(storyId)}}, {}, filter);
}
// There is no choice of a push here: the cover becomes the new location.
void goToQuizCoverPage(ZanthRouter& router, int quizId) {
    router.goNamed(Routes::quizzes.quizCover, {{QStringLiteral("id"), QString::number(quizId)}});
}
void goToNewsItemDetailById(ZanthRouter& router, int newsId, bool isGoNamed) {
    goOrPush(router, isGoNamed, Routes::news.newsItemDetail,
             {{QStringLiteral("id"), QString::number(newsId)}});
}
void goToPosterEventsPage(ZanthRouter& router, bool) {
    startPush(router, Routes::activities.posterEvents);
}
// The id is a QVariant, so a number and a text serve alike: 42 becomes "42" in the path.
void goToBaseActivityDetailPage(ZanthRouter& router, const QVariant& activityId) {
    startPush(router, Routes::activities.activityPage, {{QStringLiteral("id"), activityId.toString()}});
}
// The flags go into the query as the words "true" and "false"; without a upn its key is left out.
void goToUserDetailsPage(ZanthRouter& router, const std::optional<QString>& upn, bool isAssistant) {
    Params query = {{QStringLiteral("structure"), QStringLiteral("true")},
                    {QStringLiteral("isAssistant"), boolText(isAssistant)}};
    if (upn)
        query.insert(QStringLiteral("upn"), *upn);
    startPush(router, Routes::profile.userDetails, {{QStringLiteral("type"), QStringLiteral("all")}},
              query);
}
QCoro::Task<QVariant> goToDiscountsByTagPage(ZanthRouter& router, const QString& tag) {
    return router.pushNamed(Routes::discounts.discountsByTagPage, {{QStringLiteral("tag"), tag}});
}
void goToNewEmployee(ZanthRouter& router) {
    startPush(router, Routes::information.employeeFirstSteps);
}
QCoro::Task<QVariant> goToPosterEventsBySectionPage(ZanthRouter& router, const QString& section,
                                                    const std::optional<QString>& pageTitle) {
    Params query;
    if (pageTitle)
        query.insert(QStringLiteral("pageTitle"), *pageTitle);
    return router.pushNamed(Routes::activities.posterEventsByCategoryPage,
                            {{QStringLiteral("section"), section}}, query);
}
QCoro::Task<QVariant> goToDiscountDetailPage(ZanthRouter& router, int discountId) {
    return router.pushNamed(Routes::discounts.discountDetailPage,
                            {{QStringLiteral("id"), QString::number(discountId)}});
}
void goToDmsAndInsurance(ZanthRouter& router) {
    startPush(router, Routes::dms.dmsAndInsurance);
}
void goToBillboardsPage(ZanthRouter& router) {
    startPush(router, Routes::billboards.billboardsPage);
}
void goToDiscountsPage(ZanthRouter& router) {
    startPush(router, Routes::discounts.discountsPage);
}
QCoro::Task<QVariant> goToMaterialAidPage(ZanthRouter& router) {
    return router.pushNamed(Routes::materialAids.materialAidPage);
}
void goToPromotionalRatesPage(ZanthRouter& router) {
    startPush(router, Routes::promotionalRates.promotionalRates);
}
void goToNewsItemComments(ZanthRouter& router, int newsId) {
    startPush(router, Routes::news.newsItemComments,
              {{QStringLiteral("id"), QString::number(newsId)}});
}
// Both values travel in one typed extra, so they do not show in the location. The receiver must
// read it as TaskCreationDetailExtra, since QVariant yields a default-made value for a type it
// cannot convert to.
void goToTaskCreation(ZanthRouter& router, const std::optional<ZanthUser>& assignee,
                      const std::optional<QString>& description) {
    startPush(router, Routes::tasks.taskCreateDetail, {}, {},
              QVariant::fromValue(TaskCreationDetailExtra{assignee, description}));
}
// True tells the caller to stop, because the password has to be entered first; the dialog is
// opened on the way when the gate has what it needs. Without a notes source, or when no entry is
// required, the answer is false and the caller goes on.
bool asksForDazezPassword(const DazezPasswordGate& gate) {
    HomeDazezNotesSource* notes = gate.sources ? gate.sources->dazezNotes.get() : nullptr;
    if (!notes || !notes->bindablePassEntryRequired().value())
        return false;
    // The password is still required when there is nothing to show the dialog with, so the answer
    // stays true and the page stays shut.
    if (!gate.modals || !gate.kit || !gate.router)
        return true;
    // The dialog calls back later, when the gate may be gone, so the lambda takes a copy of the
    // pointer and not the gate.
    ZanthRouter* router = gate.router;
    auto showing = DazezNotesAlertDialog::showEnterPassword(*gate.modals, *gate.kit, AppExt::productName(gate.app),
                                                            [router] { goToLNPassEntryPage(*router); });
    // The dialog is not waited for: true is returned while it may still be open. The page first
    // asked for is not opened afterwards from here, so the user has to ask again.
    spawn(
        gate.modals,
        [showing = std::move(showing)]() mutable -> QCoro::Task<void> { co_await std::move(showing); },
        "the Dazez Notes password dialog");
    return true;
}

void goToMailboxPage(const DazezPasswordGate& gate, bool) {
    if (asksForDazezPassword(gate) || !gate.router)
        return;
    startPush(*gate.router, Routes::mail.mailboxPage);
}

// The href goes as the extra, not in the path, so it needs no encoding as a path segment.
void goToMailboxMessagePage(const DazezPasswordGate& gate, const QString& href) {
    if (asksForDazezPassword(gate) || !gate.router)
        return;
    startPush(*gate.router, Routes::mail.mailboxMessagePage, {}, {}, href);
}

// A static inside the function is made at the first call, so it is ready however early it is used.
// The reference is to the shared starter itself, which is how setIntroStarter can assign through
// it.
std::function<void(IntroModule)>& introStarter() {
    static std::function<void(IntroModule)> starter;
    return starter;
}

// Replaces the starter set before; an empty function turns the intro starts off.
void setIntroStarter(std::function<void(IntroModule)> starter) {
    introStarter() = std::move(starter);
}

void goToCalendarPage(const DazezPasswordGate& gate, bool isGoNamed, bool) {
    if (asksForDazezPassword(gate) || !gate.router)
        return;
    goOrPush(*gate.router, isGoNamed, QStringLiteral("dazez_calendar"));
    // Comes after the navigation call, and a closed gate has returned by now, so no intro starts
    // for a calendar that was not asked for.
    if (const auto& start = introStarter())
        start(IntroModule::calendar);
}

QCoro::Task<QVariant> goToUnacceptedDazezEventsPage(ZanthRouter& router, const QDateTime& day) {
    return router.pushNamed(QStringLiteral("UnacceptedEventsPage"), {{QStringLiteral("day"), ExtDateTime::dayKey(day)}});
}

// Returned by reference so that the hook can be assigned from outside; while it is empty,
// goToYourIdeasWorkspace just pushes.
std::function<void()>& yourIdeasWorkspaceStartHook() {
    static std::function<void()> hook;
    return hook;
}

void goToYourIdeasWorkspace(ZanthRouter& router) {
    // Runs before the push, unlike the intro starter, which is called after it.
    if (const auto& start = yourIdeasWorkspaceStartHook())
        start();
    startPush(router, QStringLiteral("your_ideas_page"));
}

void goToYourIdeaDetailPage(ZanthRouter& router, std::int64_t number, const QVariant& extra) {
    startPush(router, QStringLiteral("idea_detail_page"), {{QStringLiteral("ideaId"), QString::number(number)}}, {}, extra);
}

void goToMotivationPage(ZanthRouter& router) {
    startPush(router, Routes::motivation.motivationWorkspace);
}
// The same order as for the calendar, page first and then the intro, but with no password gate in
// front.
void goToScoreMotivationPage(ZanthRouter& router) {
    startPush(router, QStringLiteral("score-motivation-main-page"));
    if (const auto& start = introStarter())
        start(IntroModule::scoreMotivation);
}
void goToAllTasksPage(ZanthRouter& router, bool isGoNamed) {
    goOrPush(router, isGoNamed, Routes::tasks.tasksPage);
}
// The id stays 64 bits wide until it becomes text; an int could not hold one such as 3000000000.
void goToTaskDetail(ZanthRouter& router, std::int64_t id, bool isGoNamed) {
    goOrPush(router, isGoNamed, Routes::tasks.taskDetail, {{QStringLiteral("id"), QString::number(id)}});
}
QCoro::Task<QVariant> goToAllQuizesV2Page(ZanthRouter& router, bool isGoNamed) {
    if (isGoNamed) {
        router.goNamed(Routes::quizzes.quizzes);
        // A go has no result to wait for, so this branch returns a task that yields an empty
        // QVariant, and callers can await both branches alike. The lambda captures nothing, so it
        // does not matter that it is a temporary.
        return []() -> QCoro::Task<QVariant> { co_return QVariant(); }();
    }
    return router.pushNamed(Routes::quizzes.quizzes);
}
void goToAllNewsPage(ZanthRouter& router, bool isGoNamed, bool) {
    goOrPush(router, isGoNamed, Routes::news.news);
}
void goToHowToUseMessenger(ZanthRouter& router) {
    startPush(router, Routes::profile.introsMessengerPage);
}
void goToSelfServicesWorkspace(ZanthRouter& router) {
    startPush(router, Routes::claims.selfServicesWorkspace);
}
QCoro::Task<QVariant> goToVeskPopularMaterialsPage(ZanthRouter& router) {
    return router.pushNamed(Routes::information.popularMaterials);
}
// The routines from here on that return nothing differ in the route name alone. They have no check
// like goToProfile's, so calling one twice asks for two pushes.
void goToForHomiesHealthMain(ZanthRouter& router) {
    startPush(router, Routes::health.forHomiesHealthMain);
}
void goToForHomiesGoodDeedsMain(ZanthRouter& router) {
    startPush(router, Routes::needsHelp.forHomiesGoodDeedsMain);
}
void goToForHomiesEducationPage(ZanthRouter& router) {
    startPush(router, Routes::education.forHomiesEducationPage);
}
void goToForHomiesSportPage(ZanthRouter& router) {
    startPush(router, Routes::sport.forHomiesSportPage);
}
void goToForHomiesPrivilegesMain(ZanthRouter& router) {
    startPush(router, Routes::workspace.forHomiesPrivilegesMain);
}
void goToInformationPage(ZanthRouter& router) {
    startPush(router, Routes::information.information);
}
void goToFeedback(ZanthRouter& router) {
    startPush(router, Routes::claims.feedbackPage);
}
void goToBossPage(ZanthRouter& router) {
    startPush(router, Routes::profile.boss);
}
void goToProfileSettingPage(ZanthRouter& router) {
    startPush(router, Routes::profile.profileSettings);
}
void goToCheckOldPinPage(ZanthRouter& router) {
    startPush(router, Routes::profile.checkOldPin);
}
void goToAssistantsPage(ZanthRouter& router) {
    startPush(router, Routes::profile.assistantsPage);
}
void goToAssistantsPickerPage(ZanthRouter& router) {
    startPush(router, Routes::profile.assistantsPickerPage);
}
// The badges are handed over as the extra, so the page gets them without a lookup by id; the
// path's type is fixed at "all".
QCoro::Task<QVariant> goToBadgesHistoryPage(ZanthRouter& router, const QVariant& badges) {
    return router.pushNamed(Routes::profile.badgesHistory,
                            {{QStringLiteral("type"), QStringLiteral("all")}}, {}, badges);
}
void goToBossAnalyzePage(ZanthRouter& router) {
    startPush(router, Routes::profile.analyze);
}
void goToBossSubordinatesPage(ZanthRouter& router) {
    startPush(router, Routes::profile.subordinates);
}

} // namespace zanth::nav
