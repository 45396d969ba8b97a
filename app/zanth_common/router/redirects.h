#pragma once

#include "zanth_common/models/content/cms_base.h"
#include "zanth_common/models/files/attached_file.h"
#include "zanth_common/models/intro/intro_module.h"
#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/services/settings/app.h"
#include "zanth_router.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <optional>

namespace zanth {

class DispatchingObserver;
class KitContext;
class ZanthModals;
struct FeatureSources;

// The routines screens navigate with: one per destination. None of them catches the router's
// refusal of an unknown name; it reaches the caller.
namespace nav {

// Room ids in paths: ":" is written "--".
QString roomIdEncode(const QString& roomId);

// The first page of its navigator, or a workspace page.
bool checkFirstRoute(const ObservedRoute& route, bool isFirstOfNavigator);
// Pops the navigator until the predicate holds (asking first during a recording).
void popUntil(ZanthRouter& router, NavigatorKind navigator,
              std::function<bool(const ObservedRoute& route, bool isFirst)> predicate);
// popUntil back to the named page (with these arguments, when given), or the first page.
void popUntilRoute(ZanthRouter& router, NavigatorKind navigator, const QString& name,
                   const std::optional<QVariantMap>& arguments = std::nullopt);
// Back to the first page of the workspace (a workspace section stops it); asks nothing.
void popUntilFirstRoute(ZanthRouter& router);
// Pops the top page twice: a two-step flow (the PIN change) closes back to where it began.
void popDouble(ZanthRouter& router);
void goNamed(ZanthRouter& router, const QString& name);
// Goes to the route with the query of the current location, so a "next" survives.
void goNamedNext(ZanthRouter& router, const QString& name, const QVariant& extra = {});
QCoro::Task<QVariant> pushNamedNext(ZanthRouter& router, const QString& name, const QVariant& extra = {});

// Sign-in is done: the start-up goes on at the splash.
void endLoginUser(ZanthRouter& router);
void goToOnBoarding(ZanthRouter& router);
void goToProfile(ZanthRouter& router);

struct RoomHooks {
    // The room's store scrolls to the event.
    std::function<void(const QString& roomId, const QString& eventId)> scrollToEventId;
};
void goToRoomById(ZanthRouter& router, const DispatchingObserver& workspace, const QString& roomId,
                  const std::optional<QString>& initialEventId = std::nullopt,
                  const std::optional<QString>& initialName = std::nullopt, const RoomHooks& hooks = {});

struct AttachedFilesHooks {
    std::function<void(const QString& text, char32_t icon)> showSnackBar;
    std::function<void(const QList<QString>& urls, int initialIndex)> showPhotoGallery;
};
void goToOpenAttachedFiles(ZanthRouter& router, const QList<AttachedFile>& files, int initialIndex = 0,
                           const AttachedFilesHooks& hooks = {});
QCoro::Task<QVariant> goToPdfViewPage(ZanthRouter& router, const Attachment& attachment);

// The task creation page's start: whom the task is for and its text.
struct TaskCreationDetailExtra {
    std::optional<ZanthUser> assignee;
    std::optional<QString> description;
};

// The routines that only go to or push one route.
void goToLNPassEntryPage(ZanthRouter& router);
void goToClaimsWorkspace(ZanthRouter& router, bool isGoNamed = false);
void goToStoriesPage(ZanthRouter& router, int storyId, const QVariant& filter = {}, bool isGoNamed = false);
void goToQuizCoverPage(ZanthRouter& router, int quizId);
void goToNewsItemDetailById(ZanthRouter& router, int newsId, bool isGoNamed = false);
void goToPosterEventsPage(ZanthRouter& router, bool isSendScreenStatistic = true);
void goToBaseActivityDetailPage(ZanthRouter& router, const QVariant& activityId);
void goToUserDetailsPage(ZanthRouter& router, const std::optional<QString>& upn, bool isAssistant = false);
QCoro::Task<QVariant> goToDiscountsByTagPage(ZanthRouter& router, const QString& tag);
void goToNewEmployee(ZanthRouter& router);
QCoro::Task<QVariant> goToPosterEventsBySectionPage(ZanthRouter& router, const QString& section,
                                                    const std::optional<QString>& pageTitle = std::nullopt);
QCoro::Task<QVariant> goToDiscountDetailPage(ZanthRouter& router, int discountId);
void goToDmsAndInsurance(ZanthRouter& router);
void goToBillboardsPage(ZanthRouter& router);
void goToDiscountsPage(ZanthRouter& router);
QCoro::Task<QVariant> goToMaterialAidPage(ZanthRouter& router);
void goToPromotionalRatesPage(ZanthRouter& router);
void goToNewsItemComments(ZanthRouter& router, int newsId);
void goToTaskCreation(ZanthRouter& router, const std::optional<ZanthUser>& assignee = std::nullopt,
                      const std::optional<QString>& description = std::nullopt);
void goToMotivationPage(ZanthRouter& router);
// The score motivation's main page, pushed; its tour may start after it.
void goToScoreMotivationPage(ZanthRouter& router);
// What starts a module's guided tour after its screen opened, when the tour has news for the
// user; empty until the program sets it at start-up, and again after the logout.
void setIntroStarter(std::function<void(IntroModule)> starter);
void goToAllTasksPage(ZanthRouter& router, bool isGoNamed = false);
// Going there leaves the services page and the tasks page under the detail.
void goToTaskDetail(ZanthRouter& router, std::int64_t id, bool isGoNamed = false);
QCoro::Task<QVariant> goToAllQuizesV2Page(ZanthRouter& router, bool isGoNamed = false);
void goToAllNewsPage(ZanthRouter& router, bool isGoNamed = false, bool isSendScreenStatistic = true);
void goToHowToUseMessenger(ZanthRouter& router);
void goToSelfServicesWorkspace(ZanthRouter& router);
QCoro::Task<QVariant> goToVeskPopularMaterialsPage(ZanthRouter& router);
void goToForHomiesHealthMain(ZanthRouter& router);
void goToForHomiesGoodDeedsMain(ZanthRouter& router);
void goToForHomiesEducationPage(ZanthRouter& router);
void goToForHomiesSportPage(ZanthRouter& router);
void goToForHomiesPrivilegesMain(ZanthRouter& router);
void goToInformationPage(ZanthRouter& router);
void goToFeedback(ZanthRouter& router);
void goToBossPage(ZanthRouter& router);
void goToProfileSettingPage(ZanthRouter& router);
void goToCheckOldPinPage(ZanthRouter& router);
void goToAssistantsPage(ZanthRouter& router);
void goToAssistantsPickerPage(ZanthRouter& router);
QCoro::Task<QVariant> goToBadgesHistoryPage(ZanthRouter& router, const QVariant& badges);
void goToBossAnalyzePage(ZanthRouter& router);
void goToBossSubordinatesPage(ZanthRouter& router);

// What opening the ideas workspace starts before its page comes (the ideas module sets it; not
// awaited). Empty: nothing.
std::function<void()>& yourIdeasWorkspaceStartHook();
// Runs the start hook, then pushes "your_ideas_page".
void goToYourIdeasWorkspace(ZanthRouter& router);
// Pushes the idea's own page; the extra may carry the idea at hand and the voting it came from.
void goToYourIdeaDetailPage(ZanthRouter& router, std::int64_t number, const QVariant& extra = {});

// What the Dazez Notes password gate in front of the mail and the calendar asks with; its module
// fills it when the way is taken (a null member: that piece is not there).
struct DazezPasswordGate {
    FeatureSources* sources = nullptr;
    ZanthModals* modals = nullptr;
    ZanthRouter* router = nullptr;
    KitContext* kit = nullptr;
    App app = App::zanth;
};
// The Dazez Notes password must be entered first: shows the dialog that asks for it and answers
// true. False when the password is fine or no module gives the password gate.
bool asksForDazezPassword(const DazezPasswordGate& gate);
// The mailbox and one of its messages (its href as the extra), behind the password gate. The
// screen statistic the flag selects is sent nowhere in this program.
void goToMailboxPage(const DazezPasswordGate& gate, bool isSendScreenStatistic = true);
void goToMailboxMessagePage(const DazezPasswordGate& gate, const QString& href);
// The calendar, behind the password gate: goes there with isGoNamed (a tapped notification),
// else pushes it. The screen statistic is sent nowhere in this program.
void goToCalendarPage(const DazezPasswordGate& gate, bool isGoNamed = false, bool isSendScreenStatistic = true);
// The day's unanswered invitations ("yyyy.MM.dd" of the day); the push's result.
QCoro::Task<QVariant> goToUnacceptedDazezEventsPage(ZanthRouter& router, const QDateTime& day);

} // namespace nav
} // namespace zanth

Q_DECLARE_METATYPE(zanth::Attachment)
Q_DECLARE_METATYPE(zanth::nav::TaskCreationDetailExtra)
