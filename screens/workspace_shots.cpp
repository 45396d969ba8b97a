#include "program_at_stand.h"
#include "shots.h"

#include "zanth_common/router/zanth_router.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_workspace/onboarding/pages/on_boarding.h"
#include "zanth_workspace/onboarding/ui/on_boarding_carousel.h"

#include <QPointer>
#include <QVBoxLayout>

namespace screens {

namespace {

// The onboarding in the program, as the splash opens it, on its first page or its last.
QImage onBoardingInProgram(ScreensEnv& env, QSize size, bool lastPage) {
    ProgramAtStand& program = env.use<ProgramAtStand>();
    program.signedInAndUnlocked();
    program.setWidth(size.width());
    program.router().go(QStringLiteral("/on-boarding"));
    program.reach(QStringLiteral("/on-boarding"));
    auto* page = program.waitFor<zanth::workspace::OnBoarding>();
    if (!page)
        throw std::runtime_error("screens: no onboarding page at /on-boarding");
    page->carousel()->jumpToPage(lastPage ? page->carousel()->count() - 1 : 0);
    settleUntil([page] { return !page->carousel()->isMoving(); });
    settle(400); // the dots' move
    return program.grab();
}

// The Vesk flavour's onboarding alone, at the size of the pane beside the messenger: the program
// here runs the office flavour. It never saves.
struct VeskOnBoardingScreens {
    explicit VeskOnBoardingScreens(ScreensEnv& env) : kit(env.brightness()) {
        window.setAttribute(Qt::WA_DontShowOnScreen);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        zanth::workspace::OnBoardingContext context;
        context.kit = &kit;
        context.state.isVesk = true;
        page = new zanth::workspace::OnBoarding(context, &window);
        layout->addWidget(page);
        window.show();
    }
    QImage draw(QSize size) {
        window.resize(size);
        settle(400);
        return window.grab().toImage();
    }

    zanth::KitContext kit;
    QWidget window;
    QPointer<zanth::workspace::OnBoarding> page;
};

} // namespace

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
    shots.append({QStringLiteral("on_boarding"), QStringLiteral("Онбординг: первая страница"), kWide,
                  [&env](QSize size) { return onBoardingInProgram(env, size, false); }});
    shots.append({QStringLiteral("on_boarding_last"), QStringLiteral("Онбординг: последняя страница"), kWide,
                  [&env](QSize size) { return onBoardingInProgram(env, size, true); }});
    shots.append({QStringLiteral("on_boarding_vesk"), QStringLiteral("Онбординг Веска"), QSize(920, 664),
                  [&env](QSize size) { return env.use<VeskOnBoardingScreens>().draw(size); }});
}

const ShotsArea kWorkspaceShotsArea(QStringLiteral("workspace"), addWorkspaceShots);

} // namespace screens
