// The points programme in the program at the stand: the campaigns (loading, content, none), the
// shop (loading, content), the profile (content, a user without orders), a campaign and its
// description, the terms, a product (available and limited), the order's confirmation, the reports,
// the orders
// and an order, the wallet's history (statistics open and closed, one type) and the month picker;
// the campaign and product pages while they load, a campaign whose tasks failed, a survey still
// being made, and an operation's dialog; a task past its deadline and a rejected report's task; a task's report form of both kinds and its draft dialog, a
// competition running and ended, a category's tasks, and ratings of 1, 2, 3 and 12 entries.
#include "program_at_stand.h"
#include "shots.h"

#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/utils/clock.h"
#include "zanth_motivation/stores/motivation_state.h"

#include <QApplication>
#include <QTest>

namespace screens {

namespace {

using zanth::motivation::MotivationState;

// The registry is asked for the store at each call. The store's parts, such as campaignsState() or
// taskState(), come as pointers: the first wait on one tests it for null before reading it, and
// code below that reads one without the test stands after such a wait.
MotivationState& module() {
    return zanth::ServiceRegistry::instance().get<MotivationState>();
}

// Presses the first visible surface with that object name whose accessible name begins with the
// given text; an empty text fits every surface. Only that one surface is tried: what its trigger()
// returns is the answer, even if a later surface would fit too. Callers put it inside settleUntil,
// so a control that is not there yet, or does not take the press yet, is tried again.
bool tap(ProgramAtStand& program, const QString& objectName, const QString& name = {}) {
    // findChildren returns hidden widgets as well, so visibility has to be tested here. Without
    // the test a surface that is not on the screen could take the press.
    for (auto* surface : program.window().findChildren<zanth::InkSurface*>(objectName))
        if (surface->isVisible() && (name.isEmpty() || surface->accessibleName().startsWith(name)))
            return surface->trigger();
    // Nothing fitted at this moment, which to a waiting caller means "try again" and not an error.
    return false;
}

// Queues one late reply with an empty list. The path is given without the API's prefix:
// "/market/list" with 3000 makes the stand answer /lumo-nm/api/v1/market/list after 3000 ms with
// no data and a total of 0. It serves a single request ("times": 1), so it must be queued before
// the page that asks is opened, and the request after it is no longer held.
void script(ProgramAtStand& program, const QString& path, int delayMs) {
    program.stand().control("POST", QStringLiteral("/_stand/script"),
                            QStringLiteral(R"({"path": "/lumo-nm/api/v1%1", "delayMs": %2, "times": 1, "json": )"
                                           R"({"success": true, "data": [], "total": 0}})")
                                .arg(path)
                                .arg(delayMs)
                                .toUtf8());
}

// The next reply of the path comes late: the record given.
void holdReply(ProgramAtStand& program, const QString& path, int delayMs, const QString& record) {
    // The reply goes to the stand as JSON itself, not as a text of it.
    const QString json = QStringLiteral(R"({"success": true, "data": %1})").arg(record);
    // The JSON is put in by the last arg() on purpose. Each arg() replaces the lowest numbered
    // marker in the whole text so far, so a "%1" or "%2" inside a record put in earlier would be
    // taken for a place to fill.
    program.stand().control("POST", QStringLiteral("/_stand/script"),
                            QStringLiteral(R"({"path": "/lumo-nm/api/v1%1", "delayMs": %2, "times": 1, "json": %3})")
                                .arg(path)
                                .arg(delayMs)
                                .arg(json)
                                .toUtf8());
}

// Called after the image is taken, so that what was opened over the page does not stay for the
// next shot.
void closeMotivationDialog(ProgramAtStand& program) {
    // The key goes to the widget in focus, from where Qt passes an unhandled key up through its
    // parents. With no focus widget, the window itself gets it.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &program.window(), Qt::Key_Escape);
    // Leaves the closing its time before the caller goes on to another page or returns.
    settle(400);
}

// Declared ahead of its body because tapped() and loadingPage() above the body call it. The
// default for ready belongs to this declaration alone: C++ does not allow it to be repeated at the
// definition.
ProgramAtStand& at(ScreensEnv& env, QSize size, const QString& location, const QString& pageName,
                   const std::function<bool()>& ready = {});

// The page with what a tap on a control of its opens over it (the first shown whose name begins
// so), closed again once drawn.
QImage tapped(ScreensEnv& env, QSize size, const QString& location, const QString& pageName, const QString& control,
              const QString& name = {}) {
    // No ready condition is passed: the wait for the control, in the next step, takes its place.
    ProgramAtStand& program = at(env, size, location, pageName);
    // The condition does the work itself: each try is a real attempt to press, and the wait ends
    // with the first press that is taken, so the control is not pressed twice. Object names are
    // shared by many controls of a list, which is why a name can be given to choose among them.
    settleUntil([&program, control, name] { return tap(program, control, name); });
    settle(800);
    QImage image = program.grab();
    // The image is already in hand, so closing cannot show in it.
    closeMotivationDialog(program);
    return image;
}

// The page while its record comes late.
QImage loadingPage(ScreensEnv& env, QSize size, const QString& location, const QString& path, const QString& record) {
    // The order matters: sign in, hold the reply, then open the page. The reply is good for one
    // request, so it has to be waiting before the page sends its own, and it is queued only after
    // the sign-in is done.
    ProgramAtStand& program = env.use<ProgramAtStand>();
    program.signedInAndUnlocked();
    holdReply(program, path, 3000, record);
    // The preloader is awaited in the place of the page's name. at() settles for 500 ms after
    // finding it, well inside the 3000 ms for which the reply is held, so the image still shows
    // the loading.
    QImage image = at(env, size, location, QStringLiteral("MotivationPagePreloader")).grab();
    // Longer than the 3000 ms hold, so the late reply arrives here and not in the middle of the
    // next shot. The image was taken before and does not change.
    settle(3500);
    return image;
}

// A page of the module, reached from home at the shot's width; waits until nothing loads.
ProgramAtStand& at(ScreensEnv& env, QSize size, const QString& location, const QString& pageName,
                   const std::function<bool()>& ready) {
    // Signing in is asked for here as well, so a shot may call at() directly; those that first
    // queue something on the stand have asked for it already. The width is set before the page is
    // opened, so the page is laid out at the shot's width from the start.
    ProgramAtStand& program = env.use<ProgramAtStand>();
    program.signedInAndUnlocked();
    program.setWidth(size.width());
    // Going home first makes the next step a real change of location even if the shot before ended
    // on the same page, as the shots of "/transactions" may. Home has to be reached before the
    // router is sent on.
    program.router().go(QStringLiteral("/home"));
    program.reach(QStringLiteral("/home"));
    program.router().go(location);
    program.reach(location);
    // The location can be reached before the page's widget is there, hence a wait of its own. The
    // results of the waits here are not read: if one runs out, the program is returned as it
    // stands and the caller draws that.
    settleUntil([&program, pageName] { return program.find<QWidget>(pageName) != nullptr; });
    // An empty function counts as false, so shots of a loading page leave ready out: waiting for
    // the load to end would miss the very state they are after.
    if (ready)
        settleUntil(ready);
    // A pause for drawing after the conditions hold. Shots that hold a reply rely on it being much
    // shorter than their delay.
    settle(500);
    return program;
}

// The page once a widget of that name shows in it.
QImage showing(ScreensEnv& env, QSize size, const QString& location, const QString& pageName, const QString& widget) {
    ProgramAtStand& program = at(env, size, location, pageName);
    // The page's own widget may be found while its content is still coming, so the shot also waits
    // for a widget that belongs to the content, such as a product's cell.
    settleUntil([&program, widget] { return program.find<QWidget>(widget) != nullptr; });
    settle(600);
    return program.grab();
}

// Given to at() as the profile's ready condition. An ended load is not enough: the wallet is
// optional, and the page is drawn only once it has a value.
bool profileLoaded() {
    auto* profile = module().profileState();
    return profile && !profile->isLoading() && profile->wallet().has_value();
}

} // namespace

// Only fills the list: each entry carries its name, its title, the width and a function that opens
// the page and draws it later. Those functions outlive this call, so they copy the workspace path
// and the helper lambdas they use, while env is held by reference and must live as long as the
// shots do.
void addMotivationShots(QList<Shot>& shots, ScreensEnv& env) {
    const QString workspace = QStringLiteral("/services/motivation");
    // Both conditions are needed: a load that ended with no campaigns would give the picture of
    // the empty shot below.
    shots.append({QStringLiteral("motivation_campaigns"), QStringLiteral("Плюшки: кампании"), kWide, [&env, workspace](QSize size) {
                      return at(env, size, workspace, QStringLiteral("MotivationCampaignsPage"), [] {
                                 auto* c = module().campaignsState();
                                 return c && !c->isLoading() && !c->campaigns().isEmpty();
                             }).grab();
                  }});
    // Holds the list's reply for 3000 ms and draws at once when the page is found. The held reply
    // is queued after the sign-in and before the page opens; the other way round the page could
    // get its list at full speed.
    shots.append({QStringLiteral("motivation_campaigns_loading"), QStringLiteral("Плюшки: кампании загружаются"), kWide,
                  [&env, workspace](QSize size) {
                      ProgramAtStand& program = env.use<ProgramAtStand>();
                      program.signedInAndUnlocked();
                      script(program, QStringLiteral("/campaign/list"), 3000);
                      ProgramAtStand& shown = at(env, size, workspace, QStringLiteral("MotivationCampaignsPage"));
                      QImage image = shown.grab();
                      // The held reply comes once its delay is over; the page shows it then.
                      settle(3500);
                      return image;
                  }});
    // The count of 0 is a setting of the stand and not a reply for one request, so it would last
    // into later shots. It is set before the page opens and removed after the drawing.
    shots.append({QStringLiteral("motivation_campaigns_empty"), QStringLiteral("Плюшки: кампаний нет"), kWide,
                  [&env, workspace](QSize size) {
                      ProgramAtStand& program = env.use<ProgramAtStand>();
                      program.signedInAndUnlocked();
                      program.stand().control("PUT", QStringLiteral("/_stand/motivation/campaigns"), R"({"count": 0})");
                      QImage image = at(env, size, workspace, QStringLiteral("MotivationCampaignsPage"), [] {
                                         // An empty list is what this shot wants, so only the end
                                         // of the load is awaited. The test for a filled list, as
                                         // in the shot of the campaigns, would never come true
                                         // here.
                                         auto* c = module().campaignsState();
                                         return c && !c->isLoading();
                                     }).grab();
                      // Takes the setting back, so that the shots after this one find the stand's
                      // campaigns again.
                      program.stand().control("DELETE", QStringLiteral("/_stand/motivation/campaigns"));
                      return image;
                  }});
    // The tabs share one location and differ by tabIndex: 1 opens the shop and 2 the profile,
    // while the campaigns open without it.
    shots.append({QStringLiteral("motivation_market"), QStringLiteral("Плюшки: ярмарка"), kWide, [&env, workspace](QSize size) {
                      return showing(env, size, workspace + QStringLiteral("?tabIndex=1"), QStringLiteral("MotivationMarketPage"),
                                     QStringLiteral("MotivationProductCell"));
                  }});
    shots.append({QStringLiteral("motivation_market_loading"), QStringLiteral("Плюшки: ярмарка загружается"), kWide,
                  [&env, workspace](QSize size) {
                      ProgramAtStand& program = env.use<ProgramAtStand>();
                      program.signedInAndUnlocked();
                      script(program, QStringLiteral("/market/list"), 3000);
                      QImage image = at(env, size, workspace + QStringLiteral("?tabIndex=1"),
                                        QStringLiteral("MotivationMarketPage")).grab();
                      // As with the campaigns, outlasts the 3000 ms hold so that the late reply is
                      // spent before the next shot.
                      settle(3500);
                      return image;
                  }});
    shots.append({QStringLiteral("motivation_profile"), QStringLiteral("Плюшки: профиль"), kWide, [&env, workspace](QSize size) {
                      return at(env, size, workspace + QStringLiteral("?tabIndex=2"), QStringLiteral("MotivationProfilePage"),
                                profileLoaded)
                          .grab();
                  }});
    shots.append({QStringLiteral("motivation_campaign"), QStringLiteral("Плюшки: кампания"), kWide, [&env, workspace](QSize size) {
                      return showing(env, size, workspace + QStringLiteral("/campaign/1"), QStringLiteral("MotivationCampaignPage"),
                                     QStringLiteral("MotivationListTile"));
                  }});
    // The description is reached the way a user does, by the button on the campaign's page, so
    // there are two waits: one until the button takes the press, another until the page it opens
    // exists.
    shots.append({QStringLiteral("motivation_campaign_info"), QStringLiteral("Плюшки: о кампании"), kWide,
                  [&env, workspace](QSize size) {
                      ProgramAtStand& program = at(env, size, workspace + QStringLiteral("/campaign/2"),
                                                   QStringLiteral("MotivationCampaignPage"));
                      settleUntil([&program] { return tap(program, QStringLiteral("MotivationCampaignInfoButton")); });
                      settleUntil([&program] { return program.find<QWidget>(QStringLiteral("MotivationCampaignInfoPage")); });
                      settle(600);
                      return program.grab();
                  }});
    shots.append({QStringLiteral("motivation_info"), QStringLiteral("Плюшки: термины"), kWide, [&env, workspace](QSize size) {
                      return at(env, size, workspace + QStringLiteral("/info"), QStringLiteral("MotivationInfoPage")).grab();
                  }});
    shots.append({QStringLiteral("motivation_product"), QStringLiteral("Плюшки: товар"), kWide, [&env, workspace](QSize size) {
                      return showing(env, size, workspace + QStringLiteral("/product/1"), QStringLiteral("MotivationProductPage"),
                                     QStringLiteral("MotivationSpendButton"));
                  }});
    // A product that cannot be bought is recognised by another widget than the available one: the
    // wait is for MotivationUnavailable, not for MotivationSpendButton.
    shots.append({QStringLiteral("motivation_product_limited"), QStringLiteral("Плюшки: товар для участников кампании"), kWide,
                  [&env, workspace](QSize size) {
                      return showing(env, size, workspace + QStringLiteral("/product/9"), QStringLiteral("MotivationProductPage"),
                                     QStringLiteral("MotivationUnavailable"));
                  }});
    shots.append({QStringLiteral("motivation_order_confirm"), QStringLiteral("Плюшки: подтверждение заказа"), kWide,
                  [&env, workspace](QSize size) {
                      ProgramAtStand& program = at(env, size, workspace + QStringLiteral("/product/2"),
                                                   QStringLiteral("MotivationProductPage"));
                      // The button is awaited as a plain widget, since the part that takes the
                      // press is an ink surface somewhere inside it.
                      settleUntil([&program] { return program.find<QWidget>(QStringLiteral("MotivationSpendButton")); });
                      settle(300);
                      // Looks the button up again and presses the surfaces inside it in turn,
                      // stopping at the first that takes the press, so that the order is asked for
                      // once. If the button never came, nothing is pressed and the product's page
                      // is drawn.
                      if (auto* button = program.find<QWidget>(QStringLiteral("MotivationSpendButton")))
                          for (auto* surface : button->findChildren<zanth::InkSurface*>())
                              if (surface->trigger())
                                  break;
                      settle(800);
                      QImage image = program.grab();
                      // Escape puts the confirmation away after the drawing, so it does not lie
                      // over the next page.
                      closeMotivationDialog(program);
                      return image;
                  }});
    shots.append({QStringLiteral("motivation_orders"), QStringLiteral("Плюшки: мои заказы"), kWide, [&env, workspace](QSize size) {
                      ProgramAtStand& program = at(env, size, workspace + QStringLiteral("/orders"),
                                                   QStringLiteral("MotivationOrdersPage"));
                      // The orders are a part of the profile's state, although they have a page of
                      // their own. The pointer to the profile is tested first; only then may its
                      // orders be read.
                      settleUntil([] {
                          auto* p = module().profileState();
                          return p && !p->ordersState().isLoading() && !p->ordersState().orders().isEmpty();
                      });
                      settle(600);
                      return program.grab();
                  }});
    shots.append({QStringLiteral("motivation_task_executions"), QStringLiteral("Плюшки: мои задания"), kWide,
                  [&env, workspace](QSize size) {
                      ProgramAtStand& program = at(env, size, workspace + QStringLiteral("/task-executions"),
                                                   QStringLiteral("MotivationTaskExecutionsPage"));
                      // The same wait as for the orders, on the reports that the profile's state
                      // holds beside them.
                      settleUntil([] {
                          auto* p = module().profileState();
                          return p && !p->taskExecutionsState().isLoading() &&
                                 !p->taskExecutionsState().taskExecutions().isEmpty();
                      });
                      settle(600);
                      return program.grab();
                  }});
    shots.append({QStringLiteral("motivation_order"), QStringLiteral("Плюшки: заказ"), kWide, [&env, workspace](QSize size) {
                      return showing(env, size, workspace + QStringLiteral("/order/900"), QStringLiteral("MotivationOrderPage"),
                                     QStringLiteral("MotivationOrderHistory"));
                  }});
    shots.append({QStringLiteral("motivation_wallet"), QStringLiteral("Плюшки: история операций"), kWide,
                  [&env, workspace](QSize size) {
                      ProgramAtStand& program = at(env, size, workspace + QStringLiteral("/transactions"),
                                                   QStringLiteral("MotivationWalletPage"));
                      settleUntil([] {
                          auto* w = module().walletState();
                          return w && !w->isLoading() && !w->transactions().isEmpty();
                      });
                      settle(600);
                      return program.grab();
                  }});
    shots.append({QStringLiteral("motivation_wallet_open"), QStringLiteral("Плюшки: история, итоги развернуты"), kWide,
                  [&env, workspace](QSize size) {
                      ProgramAtStand& program = at(env, size, workspace + QStringLiteral("/transactions"),
                                                   QStringLiteral("MotivationWalletPage"));
                      // Two things have to be there before the press: the statistics, or there
                      // would be nothing to unfold, and the toggle that unfolds them. The pointer
                      // from find() serves as the last part of the condition, null meaning "not
                      // yet".
                      settleUntil([&program] {
                          auto* w = module().walletState();
                          return w && !w->isLoading() && !w->stats().isEmpty() &&
                                 program.find<zanth::InkSurface>(QStringLiteral("MotivationWalletStatsToggle"));
                      });
                      // Pressed once, outside the wait, because a second press of a toggle would
                      // undo the first.
                      if (auto* toggle = program.find<zanth::InkSurface>(QStringLiteral("MotivationWalletStatsToggle")))
                          toggle->trigger();
                      settle(600);
                      return program.grab();
                  }});
    shots.append({QStringLiteral("motivation_wallet_type"), QStringLiteral("Плюшки: история, одно начисление"), kWide,
                  [&env, workspace](QSize size) {
                      ProgramAtStand& program = at(env, size, workspace + QStringLiteral("/transactions"),
                                                   QStringLiteral("MotivationWalletPage"));
                      // The first load has to be over before the type is chosen; otherwise the
                      // wait after the choice could end with the reply for all types.
                      settleUntil([] {
                          auto* w = module().walletState();
                          return w && !w->isLoading() && !w->stats().isEmpty();
                      });
                      // The state is used without a test for null here because the wait above has
                      // just read it.
                      module().walletState()->setSelectedType(zanth::motivation::MotivationWalletTransactionType::added);
                      settleUntil([] { return !module().walletState()->isLoading(); });
                      settle(600);
                      return program.grab();
                  }});
    shots.append({QStringLiteral("motivation_campaign_loading"), QStringLiteral("Плюшки: кампания загружается"), kWide,
                  [&env, workspace](QSize size) {
                      // The two paths look alike but belong to different places: the first is the
                      // program's location under the workspace, the second is the request's path,
                      // which holdReply() puts behind the API's prefix. The number has to be the
                      // same in both and in the record's id, as with the 3 here.
                      return loadingPage(env, size, workspace + QStringLiteral("/campaign/3"), QStringLiteral("/campaign/3"),
                                         QStringLiteral(R"({"id": 3, "sName": "Кампания"})"));
                  }});
    shots.append({QStringLiteral("motivation_product_loading"), QStringLiteral("Плюшки: товар загружается"), kWide,
                  [&env, workspace](QSize size) {
                      return loadingPage(env, size, workspace + QStringLiteral("/product/2"), QStringLiteral("/product/2"),
                                         QStringLiteral(R"({"id": 2, "name": "Кружка", "price": 150, "isUnavailable": false})"));
                  }});
    shots.append({QStringLiteral("motivation_campaign_error"), QStringLiteral("Плюшки: задания кампании не загрузились"), kWide,
                  [&env, workspace](QSize size) {
                      ProgramAtStand& program = env.use<ProgramAtStand>();
                      program.signedInAndUnlocked();
                      // One request for a category's tasks gets status 500, and "times": 1 leaves
                      // the others to the stand's usual answers. It must be queued before the
                      // campaign opens, since the page asks for its tasks as it loads.
                      program.stand().control("POST", QStringLiteral("/_stand/script"),
                                              R"({"path": "/lumo-nm/api/v1/task/listByCampaignAndCategory", "times": 1, "status": 500,
                                                  "json": "{\"success\": false, \"error\": {\"code\": \"NMM-E0500\", \"message\": \"Сервис заданий недоступен\"}}"})");
                      ProgramAtStand& shown = at(env, size, workspace + QStringLiteral("/campaign/6"),
                                                 QStringLiteral("MotivationCampaignPage"));
                      // The dialog is the sign that the failed reply has arrived; the page by
                      // itself would also be there without it.
                      settleUntil([&shown] { return shown.find<QWidget>(QStringLiteral("ZanthAlertDialog")) != nullptr; });
                      settle(600);
                      QImage image = shown.grab();
                      // One category failed, the others answered: one dialog, closed before the next shot.
                      closeMotivationDialog(shown);
                      return image;
                  }});
    shots.append({QStringLiteral("motivation_task_in_development"), QStringLiteral("Плюшки: опрос в разработке"), kWide,
                  [&env, workspace](QSize size) {
                      // All the tiles of the list have one object name, so the survey is found by
                      // the beginning of its accessible name.
                      return tapped(env, size, workspace + QStringLiteral("/campaign/8"), QStringLiteral("MotivationCampaignPage"),
                                    QStringLiteral("MotivationListTile"), QStringLiteral("Опрос о новом приложении"));
                  }});
    shots.append({QStringLiteral("motivation_transaction"), QStringLiteral("Плюшки: операция"), kWide,
                  [&env, workspace](QSize size) {
                      // No name is given, so the first visible operation is opened, whichever it
                      // is.
                      return tapped(env, size, workspace + QStringLiteral("/transactions"), QStringLiteral("MotivationWalletPage"),
                                    QStringLiteral("MotivationWalletOperation"));
                  }});
    shots.append({QStringLiteral("motivation_month_picker"), QStringLiteral("Плюшки: выбор месяца"), kWide,
                  [&env, workspace](QSize size) {
                      return tapped(env, size, workspace + QStringLiteral("/transactions"), QStringLiteral("MotivationWalletPage"),
                                    QStringLiteral("MotivationWalletPeriod"));
                  }});
    // A task, once the module's task store holds it.
    const auto taskShot = [&env, workspace](QSize size, int taskId) {
        ProgramAtStand& program = at(env, size, workspace + QStringLiteral("/task/") + QString::number(taskId),
                                     QStringLiteral("MotivationTaskPage"), [taskId] {
                                         // The id is compared because the store belongs to the
                                         // module and may still hold the task of an earlier shot.
                                         // After task 101, a wait for 801 that looked only at
                                         // isLoading() could end at once with 101 in the store.
                                         auto* task = module().taskState();
                                         return task && !task->isLoading() && task->task() && task->task()->id == taskId;
                                     });
        // The store can be ready before the page has built its button, so the button is awaited
        // separately.
        settleUntil([&program] { return program.find<QWidget>(QStringLiteral("MotivationTaskAction")) != nullptr; });
        settle(300);
        return program.grab();
    };
    shots.append({QStringLiteral("motivation_task"), QStringLiteral("Плюшки: задание"), kWide,
                  [taskShot](QSize size) { return taskShot(size, 101); }});
    shots.append({QStringLiteral("motivation_task_quiz"), QStringLiteral("Плюшки: задание-тест"), kWide,
                  [taskShot](QSize size) { return taskShot(size, 801); }});
    // The day after the task's deadline: its button stays, disabled.
    shots.append({QStringLiteral("motivation_task_expired"), QStringLiteral("Плюшки: задание истекло"), kWide,
                  [taskShot](QSize size) {
                      // Forty days from the real date, not a day reckoned from the task's own
                      // deadline: the task looks expired only if its deadline falls within those
                      // forty days.
                      const QDateTime later = QDateTime::currentDateTime().addDays(40);
                      // Set before the page opens, so that the page is built with the later date.
                      // The function returns the same moment at each call, so the program's time
                      // stands still during the shot.
                      zanth::clock::setNow([later] { return later; });
                      QImage image = taskShot(size, 101);
                      // An empty function takes the fixed moment away again; otherwise the shots
                      // that follow would also see the later date.
                      zanth::clock::setNow({});
                      return image;
                  }});
    // A rejected report as "Мои задания" opens it: the refusal's reason over the task.
    shots.append({QStringLiteral("motivation_task_rejected"), QStringLiteral("Плюшки: отклонённый отчёт"), kWide,
                  [&env, workspace](QSize size) {
                      // Waits for the statuses, not for the reports: they have to be loaded before
                      // one of them is selected.
                      ProgramAtStand& program = at(env, size, workspace + QStringLiteral("/task-executions"),
                                                   QStringLiteral("MotivationTaskExecutionsPage"), [] {
                                                       auto* p = module().profileState();
                                                       return p && !p->taskExecutionsState().isLoading() &&
                                                              !p->taskExecutionsState().statuses().isEmpty();
                                                   });
                      module().profileState()->taskExecutionsState().selectStatus(
                          zanth::motivation::MotivationTaskExecutionStatus::rejected);
                      // After the choice the list may for a moment still be the one for all
                      // statuses. An ended load and a filled list are therefore not enough; the
                      // first report must itself be a rejected one, since the first is what gets
                      // tapped.
                      settleUntil([] {
                          auto& reports = module().profileState()->taskExecutionsState();
                          return !reports.isLoading() && !reports.taskExecutions().isEmpty() &&
                                 reports.taskExecutions().first().status ==
                                     zanth::motivation::MotivationTaskExecutionStatus::rejected;
                      });
                      // With the list narrowed to rejected reports, the first visible tile is one
                      // of them, so no name is needed.
                      settleUntil([&program] { return tap(program, QStringLiteral("MotivationListTile")); });
                      settleUntil([&program] { return program.find<QWidget>(QStringLiteral("MotivationRejectReason")) != nullptr; });
                      settle(300);
                      QImage image = program.grab();
                      // The chosen status is kept in the module's state and not in the page, so
                      // leaving the page is no reason for it to change. It is set back to all for
                      // the shots that follow.
                      module().profileState()->taskExecutionsState().selectStatus(
                          zanth::motivation::MotivationTaskExecutionStatus::all);
                      return image;
                  }});
    // A page's main button pressed, and what it opens drawn once named widget shows.
    const auto pressed = [](ProgramAtStand& program, const QString& button, const QString& shown) {
        // The conditions are read from left to right: a button that is missing or still disabled
        // is not pressed but waited for. The press goes to the button's inner surface, and the
        // wait ends once it is taken.
        settleUntil([&program, button] {
            auto* b = program.find<zanth::ZanthActionButton>(button);
            return b && b->isEnabled() && b->surface()->trigger();
        });
        settleUntil([&program, shown] { return program.find<QWidget>(shown) != nullptr; });
    };
    // Opens a page, presses its main button and draws the report's form. The location is given
    // without the workspace, which is added here: "/task/101" becomes
    // "/services/motivation/task/101". Both a task and a competition put their task into the same
    // taskState(), so one ready condition serves both.
    const auto formShot = [&env, workspace, pressed](QSize size, const QString& location, const QString& pageName,
                                                      const QString& button, const QString& form) {
        ProgramAtStand& program = at(env, size, workspace + location, pageName, [] {
            auto* task = module().taskState();
            return task && !task->isLoading() && task->task();
        });
        pressed(program, button, form);
        // The form's widget can exist before its attachments do, so the shot also waits until the
        // task's state has an attachState().
        settleUntil([] {
            auto* task = module().taskState();
            return task && !task->isLoading() && task->attachState();
        });
        settle(300);
        return program.grab();
    };
    // The name awaited carries the kind of the form, formCampaign here and formCompetition in the
    // next shot, so the wait holds only for the right kind.
    shots.append({QStringLiteral("motivation_task_complete"), QStringLiteral("Плюшки: отчёт о задании"), kWide,
                  [formShot](QSize size) {
                      return formShot(size, QStringLiteral("/task/101"), QStringLiteral("MotivationTaskPage"),
                                      QStringLiteral("MotivationTaskAction"),
                                      QStringLiteral("MotivationTaskCompletePage__formCampaign"));
                  }});
    shots.append({QStringLiteral("motivation_task_complete_competition"), QStringLiteral("Плюшки: отчёт о соревновании"),
                  kWide, [formShot](QSize size) {
                      return formShot(size, QStringLiteral("/competition/4"), QStringLiteral("MotivationCompetitionPage"),
                                      QStringLiteral("MotivationCompetitionAction"),
                                      QStringLiteral("MotivationTaskCompletePage__formCompetition"));
                  }});
    // The draft of task 601 met by a new report: the form asks about it.
    shots.append({QStringLiteral("motivation_task_draft_dialog"), QStringLiteral("Плюшки: найден черновик"), kWide,
                  [&env, workspace, pressed](QSize size) {
                      ProgramAtStand& program = at(env, size, workspace + QStringLiteral("/task/601"),
                                                   QStringLiteral("MotivationTaskPage"), [] {
                                                       auto* task = module().taskState();
                                                       return task && !task->isLoading() && task->task();
                                                   });
                      // What has to show is the question and not the form, so the dialog's name is
                      // awaited after the press.
                      pressed(program, QStringLiteral("MotivationTaskAction"), QStringLiteral("ZanthAlertDialog"));
                      settle(600);
                      QImage image = program.grab();
                      // Escape leaves the question without choosing one of its buttons, and the
                      // next shot starts with no dialog over it.
                      closeMotivationDialog(program);
                      return image;
                  }});
    // Shared by the running and the ended competition: it draws whatever record the stand gives
    // for number 4, so the ended one only has to change that record beforehand.
    const auto competitionShot = [&env, workspace](QSize size) {
        ProgramAtStand& program = at(env, size, workspace + QStringLiteral("/competition/4"),
                                     QStringLiteral("MotivationCompetitionPage"));
        settleUntil([&program] { return program.find<QWidget>(QStringLiteral("MotivationCompetitionTitle")) != nullptr; });
        settle(300);
        return program.grab();
    };
    // Needs no wrapper, as the helper already takes just the size.
    shots.append({QStringLiteral("motivation_competition"), QStringLiteral("Плюшки: соревнование"), kWide, competitionShot});
    shots.append({QStringLiteral("motivation_competition_expired"), QStringLiteral("Плюшки: соревнование завершилось"), kWide,
                  [&env, competitionShot](QSize size) {
                      ProgramAtStand& program = env.use<ProgramAtStand>();
                      program.signedInAndUnlocked();
                      // Nothing is held back here: with a delay of 0 the helper serves to replace
                      // the record of campaign 4 for one request, giving it a completion time of
                      // its own. The page's location says competition, but its record is asked for
                      // under /campaign/4. Later requests get the stand's own record again.
                      holdReply(program, QStringLiteral("/campaign/4"), 0,
                                QStringLiteral(R"({"id": 4, "type": "COMPETITION", "sName": "Забег на 10 000 шагов", )"
                                               R"("sInfo": "Кто пройдёт больше всех шагов за месяц.", "status": "CREATED", )"
                                               R"("dDateCompletion": "2026-01-31T20:59:00Z"})"));
                      return competitionShot(size);
                  }});
    shots.append({QStringLiteral("motivation_task_list"), QStringLiteral("Плюшки: задания категории"), kWide,
                  [&env, workspace](QSize size) {
                      return showing(env, size, workspace + QStringLiteral("/task-list/SPORT/1"),
                                     QStringLiteral("MotivationTaskListPage"), QStringLiteral("MotivationListTile"));
                  }});
    // The rating of a competition as its results row opens it, with as many entries as given.
    const auto ratingShot = [&env, workspace](QSize size, int entries) {
        ProgramAtStand& program = env.use<ProgramAtStand>();
        program.signedInAndUnlocked();
        if (entries < 25) {
            QString data;
            // Builds the entries by place, with the totals falling as the places go down. For i =
            // 1 the names come from index 1 and the total is 2000 - 70 = 1930; for i = 4 the index
            // is back at 0 and the total is 1720; for i = 12 it is 1160. The comma goes before
            // each entry but the first, so one entry alone has none. The place is used four times
            // in the text, and a single arg() fills all four.
            for (int i = 1; i <= entries; ++i)
                data += (i > 1 ? QStringLiteral(",") : QString()) +
                        QStringLiteral(R"({"id": "r%1", "user": {"id": "u%1", "firstName": "%2", "lastName": "%3"}, "number": %1, "totalUnits": %4})")
                            .arg(i)
                            .arg(QStringList{QStringLiteral("Анна"), QStringLiteral("Борис"), QStringLiteral("Вера"),
                                             QStringLiteral("Глеб")}[i % 4])
                            .arg(QStringList{QStringLiteral("Смирнова"), QStringLiteral("Орлов"), QStringLiteral("Кузнецова"),
                                             QStringLiteral("Лебедев")}[i % 4])
                            .arg(2000 - i * 70);
            // The total is the number of entries sent, so the reply does not promise more than it
            // holds.
            const QString json = QStringLiteral(R"({"success": true, "total": %1, "data": [%2]})").arg(entries).arg(data);
            // Queued before the competition opens, and so before the results are tapped, whichever
            // of the two sends the request.
            program.stand().control("POST", QStringLiteral("/_stand/script"),
                                    QStringLiteral(R"({"path": "/lumo-nm/api/v1/rating/list", "times": 1, "json": %1})")
                                        .arg(json)
                                        .toUtf8());
        }
        ProgramAtStand& shown = at(env, size, workspace + QStringLiteral("/competition/4"), QStringLiteral("MotivationCompetitionPage"));
        // The rating is opened from the competition's results row, and the winners' block is then
        // awaited as the sign that the entries have come.
        settleUntil([&shown] { return tap(shown, QStringLiteral("MotivationCompetitionResults")); });
        settleUntil([&shown] { return shown.find<QWidget>(QStringLiteral("MotivationRating__winners")) != nullptr; });
        settle(500);
        return shown.grab();
    };
    // Makes four shots, from motivation_rating_1 to motivation_rating_12. The number is copied
    // into each function, because the loop's variable is gone by the time the shot is drawn.
    for (const int entries : {1, 2, 3, 12})
        shots.append({QStringLiteral("motivation_rating_%1").arg(entries), QStringLiteral("Плюшки: рейтинг из %1").arg(entries),
                      kWide, [ratingShot, entries](QSize size) { return ratingShot(size, entries); }});
}

// Built at the program's start, without a call from elsewhere in this code; it hands over the
// function that fills the list, not the list itself. The messenger's area passes a third argument,
// 80, while this one keeps the default.
const ShotsArea kMotivationShotsArea(QStringLiteral("motivation"), addMotivationShots);

} // namespace screens
