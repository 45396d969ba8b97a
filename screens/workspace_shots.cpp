#include "program_at_stand.h"
#include "shots.h"

#include "zanth_common/router/zanth_router.h"

namespace screens {

void addWorkspaceShots(QList<Shot>& shots, ScreensEnv& env) {
    shots.append({QStringLiteral("home_page"), QStringLiteral("Главный: доска и каналы"), kWide, [&env](QSize size) {
                      ProgramAtStand& program = env.use<ProgramAtStand>();
                      program.signedInAndUnlocked();
                      program.setWidth(size.width());
                      program.router().go(QStringLiteral("/home"));
                      program.reach(QStringLiteral("/home"));
                      settleUntil([&program] { return program.showsText(QStringLiteral("Популярные каналы")); });
                      return program.grab();
                  }});
}

const ShotsArea kWorkspaceShotsArea(QStringLiteral("workspace"), addWorkspaceShots);

} // namespace screens
