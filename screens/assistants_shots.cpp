// The calendar's assistants of the signed-in user against the stand: their list, the list with
// nobody in it, an assistant's card and the two confirmations.

#include "program_at_stand.h"
#include "shots.h"

#include "zanth_common/pages/users_picker/users_picker_page.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/stores/assistants_state.h"
#include "zanth_common/ui/components/users_picker_state_local.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_profile/assistants/pages/assistants_page.h"
#include "zanth_profile/stores/user_state.h"
#include "zanth_profile/user_details/pages/user_details_page.h"

#include <QTest>

#include <functional>

using namespace zanth;
using namespace zanth::profile;

namespace screens {

namespace {

const QString kAssistantsAt = QStringLiteral("/home/profile/assistants");
// Serves both as the argument of the card's route and as the upn the card's wait compares with, so
// the stand must know this user.
const QString kAssistant = QStringLiteral("emp02@go.lumo.test");

// The list, loaded; from elsewhere, so that its route builds it anew.
ProgramAtStand& atAssistants(ScreensEnv& env, int width, AssistantsPage::Shows shows,
                             const std::function<void(ProgramAtStand&)>& beforeList = {}) {
    ProgramAtStand& program = env.use<ProgramAtStand>();
    program.signedInAndUnlocked();
    program.setWidth(width);
    // The profile page is a stop on the way: if the previous shot ended on the list, going
    // straight there would not build a new page.
    program.router().go(QStringLiteral("/home/profile"));
    program.reach(QStringLiteral("/home/profile"));
    settle(200);
    // Runs once the profile page has settled and before the list opens, so a reply scripted here
    // is in place when the list asks for its data.
    if (beforeList)
        beforeList(program);
    program.router().go(kAssistantsAt);
    program.reach(kAssistantsAt);
    auto* page = program.waitFor<AssistantsPage>();
    // The caller names the state it expects. A list that turns out empty does not pass for a
    // loaded one, nor the other way round.
    settleUntil([page, shows] { return page && page->shows() == shows; }, 10000);
    settle(400);
    return program;
}

// The card of the listed assistant, in its assistant mode.
ProgramAtStand& atAssistantCard(ScreensEnv& env, int width) {
    ProgramAtStand& program = atAssistants(env, width, AssistantsPage::Shows::list);
    nav::goToUserDetailsPage(program.router(), kAssistant, true);
    // UserState is shared and may still hold a user opened earlier. Comparing the upn keeps the
    // wait from accepting that one as the assistant.
    auto& user = ServiceRegistry::instance().get<UserState>();
    settleUntil([&user] { return !user.isLoading() && user.user() && user.user()->upn == kAssistant; }, 10000);
    program.waitFor<UserDetailsPage>();
    // The button comes with the assistant mode; the removal shot looks it up by the same name
    // right afterwards.
    program.waitFor<ZanthActionButton>(QStringLiteral("@idContactDelete"));
    settle(400);
    return program;
}

// The dialog on screen, grabbed, then answered "Отмена".
QImage grabDialogAndCancel(ProgramAtStand& program) {
    // May come back null. The screen is then grabbed as it is and there is nothing to cancel.
    auto* dialog = program.waitFor<ZanthAlertDialog>();
    settle(500);
    // Grabbed before the answer, because cancelling takes the dialog away.
    QImage shot = program.grab();
    if (dialog) {
        // The name may sit on the InkSurface itself or on a widget around it, so the cast is tried
        // first and the search among the children second. The surface is triggered directly, with
        // no mouse event.
        if (auto* cancel = dialog->findChild<QWidget*>(QStringLiteral("@idCancelBtn")))
            if (auto* surface = qobject_cast<InkSurface*>(cancel) ? qobject_cast<InkSurface*>(cancel)
                                                                  : cancel->findChild<InkSurface*>())
                surface->trigger();
    }
    settle(400);
    return shot;
}

} // namespace

// Each function starts again from the profile page through atAssistants, so the shots do not
// depend on the order they run in. They hold env by reference, which must outlive the list.
void addAssistantsShots(QList<Shot>& shots, ScreensEnv& env) {
    shots.append({QStringLiteral("assistants"), QStringLiteral("Ассистенты"), kWide, [&env](QSize size) {
                      return atAssistants(env, size.width(), AssistantsPage::Shows::list).grab();
                  }});
    shots.append({QStringLiteral("assistants_empty"), QStringLiteral("Ассистенты: ни одного"), kWide,
                  [&env](QSize size) {
                      // The list the page asks for is empty, whatever the stand keeps.
                      return atAssistants(env, size.width(), AssistantsPage::Shows::empty, [](ProgramAtStand& program) {
                          // The two raw strings join into one JSON text. With total 0 and no data
                          // the page reaches Shows::empty, the state atAssistants waits for.
                          program.stand().control(
                              "POST", QStringLiteral("/_stand/script"),
                              QByteArrayLiteral(R"({"method":"POST","path":"/lumo-user-auth/api/v1/employee/search",)"
                                                R"("json":{"success":true,"errors":[],"page":0,"total":0,"limit":1,"data":[]}})"));
                      }).grab();
                  }});
    shots.append({QStringLiteral("assistants_narrow"), QStringLiteral("Ассистенты: узкое окно"), kNarrow,
                  [&env](QSize size) {
                      return atAssistants(env, size.width(), AssistantsPage::Shows::list).grab();
                  }});
    shots.append({QStringLiteral("assistants_card"), QStringLiteral("Данные пользователя: ассистент"), kWide,
                  [&env](QSize size) { return atAssistantCard(env, size.width()).grab(); }});
    shots.append({QStringLiteral("assistants_remove"), QStringLiteral("Убрать из ассистентов"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand& program = atAssistantCard(env, size.width());
                      auto* remove = program.find<ZanthActionButton>(QStringLiteral("@idContactDelete"));
                      // A missing button leaves the surface null and nothing is triggered; the
                      // grab then shows the card without a dialog.
                      if (auto* surface = remove ? remove->findChild<InkSurface*>() : nullptr)
                          surface->trigger();
                      // The confirmation is cancelled, so the assistant stays in the stand's list
                      // and the other card and list shots can still find them.
                      return grabDialogAndCancel(program);
                  }});
    shots.append({QStringLiteral("assistants_add"), QStringLiteral("Назначить ассистентом"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand& program = atAssistants(env, size.width(), AssistantsPage::Shows::list);
                      nav::goToAssistantsPickerPage(program.router());
                      auto* page = program.waitFor<UsersPickerPage>();
                      // The picker's state is read only after waiting for the page and is checked
                      // for null, since it may be absent when no picker is open.
                      AssistantsState& assistants = ServiceRegistry::instance().get<AssistantsState>();
                      // The user is made by hand and put straight into the picker's state, so the
                      // shot needs no search or click in the list. Only the fields set here are
                      // filled.
                      ZanthUser chosen;
                      chosen.upn = QStringLiteral("user03@go.lumo.test");
                      chosen.surname = QStringLiteral("Котова");
                      chosen.name = QStringLiteral("Вера");
                      if (page && assistants.usersPickerState()) {
                          assistants.usersPickerState()->addUserIfNotContains(chosen);
                          // Confirming with someone chosen brings up the dialog that is grabbed
                          // next.
                          page->confirm();
                      }
                      QImage shot = grabDialogAndCancel(program);
                      // Cancelling closes only the dialog; the picker beneath it is left here so
                      // that it does not remain for the next shot.
                      if (page)
                          page->back();
                      settle(300);
                      return shot;
                  }});
}

// Ties the area's name to the function that fills its list.
const ShotsArea kAssistantsShotsArea(QStringLiteral("assistants"), addAssistantsShots);

} // namespace screens
