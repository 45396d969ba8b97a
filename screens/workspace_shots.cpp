/*
 * Builds the list of workspace screenshots: home, the services tab with pages below it, the notice
 * about an outdated version, and the onboarding. An entry carries a function that does its work
 * only when called: it gets the program from the environment, signs it in, moves the router to a
 * route, waits for the page and returns a grabbed image. The program and its settings are shared
 * between shots, so a function that stores another user, hides a page or lays a widget over the
 * window undoes that before returning. The Vesk onboarding is the exception and draws in a window
 * of its own.
 */
#include "program_at_stand.h"
#include "shots.h"

#include "zanth_common/pages/update_app/update_app_page.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_workspace/module/services_routes.h"
#include "zanth_workspace/onboarding/pages/on_boarding.h"
#include "zanth_workspace/onboarding/ui/on_boarding_carousel.h"
#include "zanth_workspace/services/pages/services_page.h"

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace screens {

namespace {

// The onboarding in the program, as the splash opens it, on its first page or its last.
QImage onBoardingInProgram(ScreensEnv& env, QSize size, bool lastPage) {
    // The program comes from the environment instead of being built here, so whatever a shot
    // leaves behind is still there for the next one.
    ProgramAtStand& program = env.use<ProgramAtStand>();
    // Called at the start of the program shots, so that none of them counts on an earlier one
    // having signed in.
    program.signedInAndUnlocked();
    // Only the width is passed on; the height in size has no effect on shots of the program.
    // VeskOnBoardingScreens::draw() differs and uses both.
    program.setWidth(size.width());
    program.router().go(QStringLiteral("/on-boarding"));
    program.reach(QStringLiteral("/on-boarding"));
    auto* page = program.waitFor<zanth::workspace::OnBoarding>();
    // Throwing stops the shot here, because the lines below go through page and a grab without the
    // onboarding would show some other screen under this name.
    if (!page)
        throw std::runtime_error("screens: no onboarding page at /on-boarding");
    // Pages count from zero, so with five of them the last is 4. The first page is asked for
    // explicitly too, so the result does not depend on where the carousel stood.
    page->carousel()->jumpToPage(lastPage ? page->carousel()->count() - 1 : 0);
    // isMoving() speaks for the carousel but not for its dots, which is why a fixed pause follows
    // this wait.
    settleUntil([page] { return !page->carousel()->isMoving(); });
    settle(400); // the dots' move
    return program.grab();
}

// The Vesk flavour's onboarding alone, at the size of the pane beside the messenger: the program
// here runs the office flavour. It never saves.
struct VeskOnBoardingScreens {
    // The kit takes its brightness from the environment, so this separate window is drawn in the
    // same theme as the run.
    explicit VeskOnBoardingScreens(ScreensEnv& env) : kit(env.brightness()) {
        // With this attribute show() still lays the window out and makes its children visible to
        // Qt, but nothing appears on the desktop. It has to be set before show().
        window.setAttribute(Qt::WA_DontShowOnScreen);
        auto* layout = new QVBoxLayout(&window);
        // Without the zero margins the layout would leave a border, and the page would be smaller
        // than the size asked of draw().
        layout->setContentsMargins(0, 0, 0, 0);
        zanth::workspace::OnBoardingContext context;
        context.kit = &kit;
        // This flag alone picks the Vesk variant; it lives in the context of this page and does
        // not touch the running program.
        context.state.isVesk = true;
        page = new zanth::workspace::OnBoarding(context, &window);
        layout->addWidget(page);
        window.show();
    }
    // The window is kept between calls and only resized. The pause lets the layout and any
    // movement finish before the grab.
    QImage draw(QSize size) {
        window.resize(size);
        settle(400);
        return window.grab().toImage();
    }

    // Declared before window on purpose: members are destroyed in reverse order, so the window and
    // its child page go first, while the kit that the page's context points to still exists.
    zanth::KitContext kit;
    QWidget window;
    // The window owns the page as its parent. The QPointer owns nothing and turns null if the page
    // is deleted.
    QPointer<zanth::workspace::OnBoarding> page;
};

} // namespace

// Nothing is drawn here. The functions keep a reference to env, so env must outlive the list.
// Besides the function, an entry has an identifier, a Russian title and the size the function is
// meant to be called with.
void addWorkspaceShots(QList<Shot>& shots, ScreensEnv& env) {
    shots.append({QStringLiteral("home_page"), QStringLiteral("Главный: доска и каналы"), kWide, [&env](QSize size) {
                      ProgramAtStand& program = env.use<ProgramAtStand>();
                      program.signedInAndUnlocked();
                      program.setWidth(size.width());
                      program.router().go(QStringLiteral("/home"));
                      program.reach(QStringLiteral("/home"));
                      // Arriving at the route is not enough, since the content can come later;
                      // this heading marks it as present. The wait compares literal text, so
                      // rewording the heading on the page means changing it here as well.
                      settleUntil([&program] { return program.showsText(QStringLiteral("Популярные каналы")); });
                      return program.grab();
                  }});
    // The services tab and the pages below it.
    const auto services = [&env](QSize size, const QString& location) {
        // Hands back a pointer because a plain return of program would deduce the class by value
        // and try to copy it. The entries below capture this lambda by value, as the local
        // variable is gone by the time they run.
        ProgramAtStand& program = env.use<ProgramAtStand>();
        program.signedInAndUnlocked();
        program.setWidth(size.width());
        program.router().go(location);
        program.reach(location);
        settle(300);
        return &program;
    };
    shots.append({QStringLiteral("services_page"), QStringLiteral("Сервисы: офис, домен ГО"), kWide,
                  [services](QSize size) {
                      ProgramAtStand* program = services(size, QStringLiteral("/services"));
                      settleUntil([program] { return program->showsText(QStringLiteral("Для Кинсов")); });
                      return program->grab();
                  }});
    shots.append({QStringLiteral("services_page_marketplace"),
                  QStringLiteral("Сервисы: демонстрационный аккаунт маркетплейса"), kWide, [services](QSize size) {
                      // Starts from home, not from the services tab, so that going to /services
                      // after the user is changed builds the page for the new account.
                      ProgramAtStand* program = services(size, QStringLiteral("/home"));
                      zanth::Settings& settings = program->settings();
                      // Kept for putting back after the grab; the settings belong to the shared
                      // program, and later shots expect the usual user.
                      const auto user = settings.user();
                      settings.setUser(boost::json::object{
                          {"userPrincipalName", (zanth::Settings::marketPlaceLogin() + "@go.lumo.test").toStdString()}});
                      // Built anew for the account now stored.
                      program->router().go(QStringLiteral("/services"));
                      program->reach(QStringLiteral("/services"));
                      settleUntil([program] { return program->showsText(QStringLiteral("Для Кинсов")); });
                      // The section that differs for the account at the top.
                      if (auto* page = program->waitFor<zanth::workspace::ServicesPage>())
                          if (auto* homies = page->findChild<QWidget*>(QStringLiteral("ServicesPage__homiesSection")))
                              page->sections()->verticalScrollBar()->setValue(homies->y() - 24);
                      settle(300);
                      QImage shot = program->grab();
                      settings.setUser(user);
                      // Leaves the services page built for the marketplace account, so that the
                      // next visit to the tab is made with the restored user.
                      program->router().go(QStringLiteral("/home"));
                      program->reach(QStringLiteral("/home"));
                      return shot;
                  }});
    shots.append({QStringLiteral("services_page_vesk"), QStringLiteral("Сервисы: Вескполис"), kWide,
                  [services](QSize size) {
                      ProgramAtStand* program = services(size, QStringLiteral("/services"));
                      // The office page is needed for its parent and its geometry. If it does not
                      // turn up, the shot shows the window as it is.
                      auto* office = program->waitFor<zanth::workspace::ServicesPage>();
                      if (!office)
                          return program->grab();
                      // The program runs the office flavour: the Vesk grid takes the office one's place.
                      auto& registry = zanth::ServiceRegistry::instance();
                      zanth::workspace::ServicesPagesContext context;
                      context.kit = &registry.get<zanth::KitContext>();
                      context.facts = zanth::workspace::servicesFacts(registry);
                      // Changed only in this local context, after the facts were taken from the
                      // registry; the registry's own services stay with the office flavour.
                      context.facts.vesk = true;
                      auto* vesk = new zanth::workspace::ServicesPage(std::move(context), office->parentWidget());
                      // The new page is not put into a layout, so nothing would size it; it copies
                      // the rectangle of the page it covers.
                      vesk->setGeometry(office->geometry());
                      office->hide();
                      vesk->show();
                      vesk->raise();
                      settle(300);
                      QImage shot = program->grab();
                      // The image is already taken. Deleting the page before showing the office
                      // one gives the program back its own page, and the parent keeps no extra
                      // child.
                      delete vesk;
                      office->show();
                      return shot;
                  }});
    shots.append({QStringLiteral("error_page"), QStringLiteral("404: адрес, которого нет"), kWide, [services](QSize size) {
                      ProgramAtStand* program = services(size, QStringLiteral("/services/no-such-service"));
                      settleUntil([program] { return program->showsText(QStringLiteral("404")); });
                      return program->grab();
                  }});
    shots.append({QStringLiteral("update_app_page"), QStringLiteral("Версия приложения устарела"), kWide,
                  [services](QSize size) {
                      ProgramAtStand* program = services(size, QStringLiteral("/messenger"));
                      // The notice over the window without the outdated state, which nothing ends and
                      // would cover every later shot.
                      auto& kit = zanth::ServiceRegistry::instance().get<zanth::KitContext>();
                      auto* notice = new zanth::UpdateAppPage(kit, &program->window());
                      // A child outside any layout gets no size by itself, so it is stretched over
                      // the whole window by hand, then shown and raised above its siblings.
                      notice->setGeometry(program->window().rect());
                      notice->show();
                      notice->raise();
                      settle(300);
                      QImage shot = program->grab();
                      // The window is the parent and would keep the notice until its own end, so
                      // it is removed as soon as the image exists.
                      delete notice;
                      return shot;
                  }});
    shots.append({QStringLiteral("for_homies_privileges_main"), QStringLiteral("Льготы и программы для сотрудников"),
                  kWide, [services](QSize size) {
                      ProgramAtStand* program = services(size, QStringLiteral("/services/for-homies-privileges-main"));
                      settleUntil([program] { return program->showsText(QStringLiteral("Материальная помощь")); });
                      return program->grab();
                  }});
    shots.append({QStringLiteral("for_homies_donors_page"), QStringLiteral("День донора"), kWide, [services](QSize size) {
                      ProgramAtStand* program = services(size, QStringLiteral("/services/for-homies-donors-page"));
                      settleUntil([program] { return program->showsText(QStringLiteral("День донора")); });
                      return program->grab();
                  }});
    shots.append({QStringLiteral("on_boarding"), QStringLiteral("Онбординг: первая страница"), kWide,
                  [&env](QSize size) { return onBoardingInProgram(env, size, false); }});
    shots.append({QStringLiteral("on_boarding_last"), QStringLiteral("Онбординг: последняя страница"), kWide,
                  [&env](QSize size) { return onBoardingInProgram(env, size, true); }});
    // Needs no sign-in and no route, since the page stands in its own window; the size is that of
    // a pane and not kWide.
    shots.append({QStringLiteral("on_boarding_vesk"), QStringLiteral("Онбординг Веска"), QSize(920, 664),
                  [&env](QSize size) { return env.use<VeskOnBoardingScreens>().draw(size); }});
}

// Constructed during static initialisation. It passes the function along without calling it, since
// no environment exists in this expression.
const ShotsArea kWorkspaceShotsArea(QStringLiteral("workspace"), addWorkspaceShots);

} // namespace screens
