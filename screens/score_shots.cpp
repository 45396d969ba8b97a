// The score motivation in the program at the stand: the home card of both schemes with the
// scheme's sheet, the main page (loading, one and two retail positions, small business, filtered),
// an accrual's sheet, the filters, the thresholds collapsed and open, one group's accruals and the
// info panel.
#include "program_at_stand.h"
#include "shots.h"

#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_choice_chip.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_score_motivation/pages/score_filters_page.h"
#include "zanth_score_motivation/pages/score_mock_pages.h"
#include "zanth_score_motivation/pages/score_motivation_main_page.h"
#include "zanth_score_motivation/pages/score_thresholds_page.h"
#include "zanth_score_motivation/stores/score_motivation_state.h"

#include <QApplication>
#include <QTest>

namespace screens {

namespace {

using zanth::score::ScoreMotivationState;

// The loading shot goes to this route on its own, while the other shots of the main page pass
// through atMain, which returns only once loading is over.
const QString kMain = QStringLiteral("/services/score-motivation");
// The one-position shot PUTs its own entries here before the page is built and DELETEs the same
// path after the grab.
const QString kIvan = QStringLiteral("/_stand/score-motivation/summaries/ivan.petrov@go.lumo.test");

// Returns a reference, not a copy, so a changeMotivation made through it outlasts the shot that
// made it. That is why score_home_msb sets retail again at its end.
ScoreMotivationState& appState() {
    return zanth::ServiceRegistry::instance().get<ScoreMotivationState>();
}

// Triggers the first visible surface with this object name. An empty `name` accepts any accessible
// name; a given one must match exactly. Returns what trigger() returned, or false when no visible
// surface matches. Repeated cards share one object name, so with several on the page the first
// found is taken.
bool tapSurface(ProgramAtStand& program, const QString& objectName, const QString& name = {}) {
    // findChildren searches the window's whole tree, hidden widgets included, hence the
    // isVisible() test: a surface inside a collapsed card is passed over until the card is open.
    for (auto* surface : program.window().findChildren<zanth::InkSurface*>(objectName))
        if (surface->isVisible() && (name.isEmpty() || surface->accessibleName() == name))
            return surface->trigger();
    return false;
}

void closeOverlay(ProgramAtStand& program) {
    // The key goes to the widget with the focus, as a typed one would. With no focus anywhere
    // focusWidget() is null, and the window gets it instead.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &program.window(), Qt::Key_Escape);
    // Up to 400 ms of the program's clock for the overlay to go; settle returns sooner after two
    // quiet looks in a row.
    settle(400);
}

// Brings the program to the home page at the shot's width and waits for the score card to be
// there. Only the width of `size` is used. The reference is to the program that env keeps, so the
// caller may go on changing it.
ProgramAtStand& atHome(ScreensEnv& env, QSize size) {
    ProgramAtStand& program = env.use<ProgramAtStand>();
    program.signedInAndUnlocked();
    program.setWidth(size.width());
    program.router().go(QStringLiteral("/home"));
    program.reach(QStringLiteral("/home"));
    // Reaching the route does not tell that the card has been built, so its widget is waited for
    // by object name.
    settleUntil([&program] { return program.find<QWidget>(QStringLiteral("ZanthDashboardScoreMotivation")) != nullptr; });
    settle(300);
    return program;
}

// The main page, built afresh over the summary the stand has for ivan.petrov now.
zanth::score::ScoreMotivationMainPage* atMain(ProgramAtStand& program, QSize size) {
    program.signedInAndUnlocked();
    program.setWidth(size.width());
    // Leaves the main page first, in case the last shot ended on it. Going straight to kMain could
    // keep that page, with the summary it had loaded before this shot changed the stand or the
    // settings.
    program.router().go(QStringLiteral("/home"));
    program.reach(QStringLiteral("/home"));
    program.router().go(kMain);
    program.reach(kMain);
    // May be null when the page does not come up, so it is tested before its state is read, and
    // callers that use the returned pointer test it too.
    auto* page = program.waitFor<zanth::score::ScoreMotivationMainPage>();
    if (page)
        settleUntil([page] {
            // The total count is what makes this wait sound: both loading flags are also false
            // before the first request starts. With the flags false and no count yet, the
            // condition stays false and the wait goes on until the answer has been stored.
            return !page->state().isLoading() && !page->state().historyNetworkState().isLoading() &&
                   page->state().totalCount().has_value();
        });
    // The state turns before the page has laid itself out and painted from it; these passes of the
    // loop let that posted work run before a grab or a tap.
    settle(300);
    return page;
}

// The tour's still pictures, drawn alone at the shot's size.
QImage mock(ProgramAtStand& program, QSize size, const std::function<QWidget*(zanth::score::ScorePagesContext)>& make) {
    // Unlike the other shots, this one grabs the page itself and not the program's window. The
    // program is still brought up first, as the context below takes its kit and state from the
    // registry.
    program.signedInAndUnlocked();
    zanth::score::ScorePagesContext context;
    context.kit = &zanth::ServiceRegistry::instance().get<zanth::KitContext>();
    context.appState = &appState();
    // The page has no parent, so this pointer owns it and deletes it on return. The returned
    // QImage holds its own pixels and does not need the page any more.
    std::unique_ptr<QWidget> page(make(context));
    // Sized before show(), so the first layout is already made at the shot's size and nothing is
    // laid out at a default one.
    page->resize(size);
    page->show();
    settle(400);
    return page->grab().toImage();
}

} // namespace

// Only fills the list: the lambdas run later, when a shot is taken. They hold `env` by reference,
// so it must outlive `shots`. A shot's name must be unique across all areas, since registeredShots
// returns an empty list when it meets one twice.
void addScoreShots(QList<Shot>& shots, ScreensEnv& env) {
    shots.append({QStringLiteral("score_mock_main"), QStringLiteral("Тур: балльная мотивация, МСБ и начисление"),
                  QSize(420, 860), [&env](QSize size) {
                      return mock(env.use<ProgramAtStand>(), size, [](zanth::score::ScorePagesContext c) {
                          // The same page class serves the retail shot below with the two flags
                          // the other way round.
                          return new zanth::score::MockScoreMotivationMainPage(c, true, false);
                      });
                  }});
    shots.append({QStringLiteral("score_mock_main_retail"), QStringLiteral("Тур: балльная мотивация, розница"),
                  QSize(420, 860), [&env](QSize size) {
                      return mock(env.use<ProgramAtStand>(), size, [](zanth::score::ScorePagesContext c) {
                          return new zanth::score::MockScoreMotivationMainPage(c, false, true);
                      });
                  }});
    shots.append({QStringLiteral("score_mock_thresholds"), QStringLiteral("Тур: пороги по продуктам"), QSize(420, 860),
                  [&env](QSize size) {
                      return mock(env.use<ProgramAtStand>(), size, [](zanth::score::ScorePagesContext c) {
                          return new zanth::score::MockScoreMotivationThresholdsPage(c);
                      });
                  }});
    shots.append({QStringLiteral("score_home_retail"), QStringLiteral("Главная: карточка баллов, розница"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand& program = atHome(env, size);
                      // Set outright and not taken for granted, so the picture does not depend on
                      // which scheme an earlier shot left behind.
                      appState().changeMotivation(zanth::MotivationType::retail);
                      settle(300);
                      return program.grab();
                  }});
    shots.append({QStringLiteral("score_home_msb"), QStringLiteral("Главная: карточка баллов, МСБ"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand& program = atHome(env, size);
                      // Changed on the live home page, after atHome has found the card; the settle
                      // below gives the card time to redraw for the new scheme.
                      appState().changeMotivation(zanth::MotivationType::scoreMsb);
                      settle(300);
                      QImage shot = program.grab();
                      // The image is already taken, so going back to retail cannot show in it.
                      // Without this step later shots would start under the other scheme.
                      appState().changeMotivation(zanth::MotivationType::retail);
                      return shot;
                  }});
    shots.append({QStringLiteral("score_role_sheet"), QStringLiteral("Главная: выбор схемы мотивации"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand& program = atHome(env, size);
                      tapSurface(program, QStringLiteral("HomeScoreMotivationSection__switcher"));
                      settle(500);
                      QImage shot = program.grab();
                      // Closed only after the grab; left open, the sheet would still lie over the
                      // window when the next shot begins.
                      closeOverlay(program);
                      return shot;
                  }});
    shots.append({QStringLiteral("score_main_loading"), QStringLiteral("Балльная мотивация: загрузка"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand& program = env.use<ProgramAtStand>();
                      program.signedInAndUnlocked();
                      program.setWidth(size.width());
                      // Scripted before the page is opened, because the page asks for its data as
                      // it comes up. The answer is held for 3000 ms and carries an empty list.
                      program.stand().control("POST", QStringLiteral("/_stand/script"),
                                              R"({"method": "GET", "path": "/lumo-score-motivation/api/v1/motivation/score/",)"
                                              R"( "delayMs": 3000, "json": {"success": true, "errors": [], "data": []}})");
                      // atMain is no use here: it waits for loading to end, and loading is what
                      // this shot shows.
                      program.router().go(kMain);
                      program.reach(kMain);
                      // A request under way makes settle pass real time and not jump its clock, so
                      // the grab comes after about 400 ms, well inside the 3000 ms delay.
                      settle(400);
                      QImage shot = program.grab();
                      // With the picture taken, the stand is told to release, and the page gets up
                      // to 3000 ms to take the answer in, so that it does not arrive in the middle
                      // of the next shot.
                      program.stand().control("POST", QStringLiteral("/_stand/release"));
                      settle(3000);
                      return shot;
                  }});
    shots.append({QStringLiteral("score_main_two_retail"), QStringLiteral("Балльная мотивация: две должности"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand& program = env.use<ProgramAtStand>();
                      atMain(program, size);
                      // Opens the first position's card. It is not closed again: the next atMain
                      // builds the page anew.
                      tapSurface(program, QStringLiteral("ScoreMotivationMainPage__summaryCardExp__header"));
                      settle(300);
                      return program.grab();
                  }});
    shots.append({QStringLiteral("score_main_one_retail"), QStringLiteral("Балльная мотивация: одна должность"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand& program = env.use<ProgramAtStand>();
                      program.signedInAndUnlocked();
                      // Must come before atMain, which builds the page over the summary the stand
                      // has at that moment. One entry gives one position; its score of 12000 is
                      // above the threshold of 3500, in keeping with thresholdAchieved being true.
                      program.stand().control(
                          "PUT", kIvan,
                          R"({"entries": [{"motivationType": "RETAIL", "positionType": "Менеджер-операционист",)"
                          R"( "positionExtId": "50012345", "personnelNumber": "004512", "motivationRole": "Специалист",)"
                          R"( "currentPosition": true, "score": 12000, "sold": 14, "positionThreshold": 3500,)"
                          R"( "thresholdAchieved": true}]})");
                      atMain(program, size);
                      QImage shot = program.grab();
                      // The page still shows the single position after this; it is the next
                      // atMain, by way of home, that reads the summary again.
                      program.stand().control("DELETE", kIvan);
                      return shot;
                  }});
    shots.append({QStringLiteral("score_main_msb"), QStringLiteral("Балльная мотивация: МСБ"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand& program = env.use<ProgramAtStand>();
                      program.signedInAndUnlocked();
                      // Goes into the settings before the page is built, where score_home_msb
                      // changes the state of a page already open. Swapped with atMain, the page
                      // would come up under the old scheme.
                      program.settings().setMotivationType(zanth::MotivationType::scoreMsb);
                      atMain(program, size);
                      QImage shot = program.grab();
                      // The setting lasts beyond this shot, so it goes back to retail for the ones
                      // that follow.
                      program.settings().setMotivationType(zanth::MotivationType::retail);
                      return shot;
                  }});
    shots.append({QStringLiteral("score_info_panel"), QStringLiteral("Балльная мотивация: справка"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand& program = env.use<ProgramAtStand>();
                      atMain(program, size);
                      tapSurface(program, QStringLiteral("ScoreMotivationMainPage__infoButton"));
                      settle(500);
                      QImage shot = program.grab();
                      // The panel is an overlay on the window, so it is closed here and not left
                      // for the next shot's navigation.
                      closeOverlay(program);
                      return shot;
                  }});
    shots.append({QStringLiteral("score_transaction_sheet"), QStringLiteral("Балльная мотивация: начисление"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand& program = env.use<ProgramAtStand>();
                      auto* page = atMain(program, size);
                      // Two lookups that can both fail: a missing page or a missing list gives
                      // null, the key press is skipped, and the grab then shows the page without a
                      // sheet.
                      if (auto* list = page ? page->findChild<zanth::VirtualList*>(
                                                  QStringLiteral("ScoreMotivationMainPage__itemsList__rows"))
                                            : nullptr) {
                          // Order matters: the list takes the focus and row 0 becomes current
                          // before Return is sent, so that the key meets a list with its first
                          // accrual chosen.
                          list->setFocus(Qt::TabFocusReason);
                          list->setCurrentRow(0);
                          QTest::keyClick(list, Qt::Key_Return);
                      }
                      settle(600);
                      QImage shot = program.grab();
                      closeOverlay(program);
                      return shot;
                  }});
    shots.append({QStringLiteral("score_filters"), QStringLiteral("Балльная мотивация: фильтры"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand& program = env.use<ProgramAtStand>();
                      atMain(program, size);
                      tapSurface(program, QStringLiteral("ScoreMotivationMainPage__sortingButton"));
                      auto* filters = program.waitFor<zanth::score::ScoreMotivationFiltersPage>();
                      // The year chips are made from productYears(), so searching for one earlier
                      // would find nothing. The second test also covers the moment before loading
                      // has begun, when isLoading() is false as well.
                      if (filters)
                          settleUntil([filters] { return !filters->state().isLoading() && !filters->state().productYears().isEmpty(); });
                      // A year chosen, its quarters offered.
                      for (auto* chip : program.window().findChildren<zanth::ZanthChoiceChip*>())
                          if (chip->isVisible() && chip->accessibleName() == QString::number(QDate::currentDate().year())) {
                              // The chip is found by today's year, so in 2030 it is the one named
                              // "2030". When no visible chip has that name nothing is chosen, and
                              // the shot shows the filters untouched.
                              chip->surface()->trigger();
                              // Stops at once, as the list of chips was gathered before the
                              // trigger, and a choice may rebuild the chips that the rest of the
                              // list points to.
                              break;
                          }
                      settle(500);
                      QImage shot = program.grab();
                      // Leaves by Escape without pressing the apply button, which only
                      // score_main_filtered does.
                      closeOverlay(program);
                      return shot;
                  }});
    shots.append({QStringLiteral("score_main_filtered"), QStringLiteral("Балльная мотивация: с фильтрами"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand& program = env.use<ProgramAtStand>();
                      auto* page = atMain(program, size);
                      // Opens the filters through the page's own method, where the shot above taps
                      // the sorting button.
                      if (page)
                          page->openFilters();
                      auto* filters = program.waitFor<zanth::score::ScoreMotivationFiltersPage>();
                      if (filters) {
                          // The chips are searched for only after the filters' data has come, for
                          // the same reason as in score_filters.
                          settleUntil([filters] { return !filters->state().productYears().isEmpty(); });
                          for (auto* chip : program.window().findChildren<zanth::ZanthChoiceChip*>())
                              if (chip->isVisible() && chip->accessibleName() == QStringLiteral("Кредитные продукты")) {
                                  chip->surface()->trigger();
                                  break;
                              }
                          // Lets the choice work its way through the filters page before the apply
                          // button is asked for and pressed.
                          settle(300);
                          if (auto* apply = filters->applyButton())
                              apply->surface()->trigger();
                      }
                      // Waits for the page to reload under the filters.
                      if (page)
                          settleUntil([page] {
                              // The filters are tested along with the loading flags because right
                              // after the tap the page may not have started its request: both
                              // flags would be false and the wait would end on the unfiltered
                              // list.
                              return !page->state().localFilters().isEmpty() &&
                                     !page->state().historyNetworkState().isLoading() && !page->state().isLoading();
                          });
                      settle(500);
                      return program.grab();
                  }});
    // Shared by the three shots below. It goes from the main page to the thresholds page by the
    // taps a user would make, and with `expanded` also opens a quarter's card. The shots capture
    // it by value, since this local is gone by the time they run; the copy still refers to the
    // same `env`.
    const auto thresholds = [&env](QSize size, bool expanded) {
        ProgramAtStand& program = env.use<ProgramAtStand>();
        atMain(program, size);
        // Two positions: the first one's card opens onto its thresholds link.
        tapSurface(program, QStringLiteral("ScoreMotivationMainPage__summaryCardExp__header"));
        // The link becomes visible only as the card opens, and tapSurface passes over hidden
        // surfaces, so the opening must be through before the link is tapped.
        settle(300);
        for (auto* w : program.window().findChildren<QWidget*>())
            if (w->isVisible() && (w->objectName().startsWith(QStringLiteral("ScoreMotivationMainPage__"))))
                qWarning() << "DBG" << w->objectName() << w->mapToGlobal(QPoint(0,0)) << w->size() << w->minimumSizeHint() << w->minimumSize();
        tapSurface(program, QStringLiteral("ScoreMotivationMainPage__thresholdsLink"));
        auto* page = program.waitFor<zanth::score::ScoreMotivationThresholdsPage>();
        // Waits for the product data and not just for the page, as the cards tapped later are
        // built from it.
        if (page)
            settleUntil([page] { return !page->state().isLoading() && !page->state().productInfo().isEmpty(); });
        settle(300);
        if (expanded) {
            // Several quarter cards share this object name; the first visible one is opened.
            tapSurface(program, QStringLiteral("ScoreMotivationThresholdsPage__quarterCard__header"));
            // Longer than the other waits because animations run in real time under settle, and
            // the chart should be caught at rest.
            settle(1200);
        }
        // A pointer, so that the shots can call grab() on the result or go on from this page, as
        // score_transactions does.
        return &program;
    };
    shots.append({QStringLiteral("score_thresholds"), QStringLiteral("Пороги по группе продуктов"), kWide,
                  [thresholds](QSize size) { return thresholds(size, false)->grab(); }});
    shots.append({QStringLiteral("score_thresholds_open"), QStringLiteral("Пороги: кольцевая диаграмма"), kWide,
                  [thresholds](QSize size) { return thresholds(size, true)->grab(); }});
    shots.append({QStringLiteral("score_transactions"), QStringLiteral("Начисления по группе продуктов"), kWide,
                  [thresholds](QSize size) {
                      ProgramAtStand* program = thresholds(size, false);
                      // Starts from the collapsed page and taps the first visible progress card,
                      // which leads to that group's accruals.
                      tapSurface(*program, QStringLiteral("ScoreMotivationThresholdsPage__progressCard"));
                      // No router go() here: the tap itself does the navigating, and this only
                      // waits for it to arrive.
                      program->reach(QStringLiteral("/services/score-motivation/transactions"));
                      // This shot does not wait on the accruals page's state, so the settle alone
                      // covers its loading. Requests pass in real time, hence the large limit.
                      settle(1500);
                      return program->grab();
                  }});
}

// Its constructor adds the area to the registry while statics are made, before main() runs;
// nothing else needs to call addScoreShots. The area's name must be unique, or registeredShots
// reports a fault and returns no shots.
const ShotsArea kScoreShotsArea(QStringLiteral("score"), addScoreShots);

} // namespace screens
