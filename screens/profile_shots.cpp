// The employee's own pages of the whole program against the stand: the card of a colleague
// opened from the contacts and the signed-in user's own card.

#include "program_at_stand.h"
#include "shots.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_profile/profile/pages/profile_page.h"
#include "zanth_profile/stores/user_state.h"
#include "zanth_profile/user_details/pages/user_details_page.h"

#include "zanth_common/ui/primitives/ink_surface.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

using namespace zanth;
using namespace zanth::profile;

namespace screens {

namespace {

// The card of that employee, loaded and laid out.
ProgramAtStand& atCard(ScreensEnv& env, int width, const QString& upn) {
    ProgramAtStand& program = env.use<ProgramAtStand>();
    program.signedInAndUnlocked();
    program.setWidth(width);
    program.router().go(QStringLiteral("/contacts/all"));
    program.reach(QStringLiteral("/contacts/all"));
    nav::goToUserDetailsPage(program.router(), upn);
    auto& user = ServiceRegistry::instance().get<UserState>();
    settleUntil([&user, &upn] { return !user.isLoading() && user.user() && user.user()->upn == upn; }, 10000);
    program.waitFor<UserDetailsPage>();
    settle(400);
    return program;
}

} // namespace

void addProfileShots(QList<Shot>& shots, ScreensEnv& env) {
    shots.append({QStringLiteral("profile_card_other"), QStringLiteral("Данные пользователя: коллега"), kWide,
                  [&env](QSize size) {
                      return atCard(env, size.width(), QStringLiteral("emp01@go.lumo.test")).grab();
                  }});
    shots.append({QStringLiteral("profile_card_own"), QStringLiteral("Мои данные"), kWide, [&env](QSize size) {
                      return atCard(env, size.width(), QStringLiteral("ivan.petrov@go.lumo.test")).grab();
                  }});
    shots.append({QStringLiteral("profile_card_other_narrow"), QStringLiteral("Данные пользователя: узкое окно"),
                  kNarrow, [&env](QSize size) {
                      return atCard(env, size.width(), QStringLiteral("emp01@go.lumo.test")).grab();
                  }});
    shots.append({QStringLiteral("profile_business_card"), QStringLiteral("Электронная визитка"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand& program = atCard(env, size.width(), QStringLiteral("ivan.petrov@go.lumo.test"));
                      auto* row = program.waitFor<QWidget>(QStringLiteral("@idBusinessCard"));
                      if (auto* surface = qobject_cast<InkSurface*>(row))
                          surface->trigger();
                      program.waitFor<QWidget>(QStringLiteral("@idContactQr"));
                      settle(600);
                      QImage shot = program.grab();
                      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : row, Qt::Key_Escape);
                      settle(400);
                      return shot;
                  }});
    shots.append({QStringLiteral("profile_page"), QStringLiteral("Кабинет"), kWide, [&env](QSize size) {
                      ProgramAtStand& program = env.use<ProgramAtStand>();
                      program.signedInAndUnlocked();
                      program.setWidth(size.width());
                      program.router().go(QStringLiteral("/home/profile"));
                      program.reach(QStringLiteral("/home/profile"));
                      program.waitFor<ProfilePage>();
                      settle(400);
                      return program.grab();
                  }});
}

const ShotsArea kProfileShotsArea(QStringLiteral("profile"), addProfileShots);

} // namespace screens
