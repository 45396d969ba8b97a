// The points programme in the program at the stand: the campaigns (loading, content, none), the
// shop (loading, content), the profile (content, a user without orders), a campaign and its
// description, the terms, a product (available and limited), the order's confirmation, the reports,
// the orders
// and an order, the wallet's history (statistics open and closed, one type) and the month picker;
// the campaign and product pages while they load, a campaign whose tasks failed, a survey still
// being made, and an operation's dialog.
#include "program_at_stand.h"
#include "shots.h"

#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_motivation/stores/motivation_state.h"

#include <QApplication>
#include <QTest>

namespace screens {

namespace {

using zanth::motivation::MotivationState;

MotivationState& module() {
    return zanth::ServiceRegistry::instance().get<MotivationState>();
}

bool tap(ProgramAtStand& program, const QString& objectName, const QString& name = {}) {
    for (auto* surface : program.window().findChildren<zanth::InkSurface*>(objectName))
        if (surface->isVisible() && (name.isEmpty() || surface->accessibleName().startsWith(name)))
            return surface->trigger();
    return false;
}

void script(ProgramAtStand& program, const QString& path, int delayMs) {
    program.stand().control("POST", QStringLiteral("/_stand/script"),
                            QStringLiteral(R"({"path": "/lumo-nm/api/v1%1", "delayMs": %2, "times": 1, "json": )"
                                           R"("{\"success\": true, \"data\": [], \"total\": 0}"})")
                                .arg(path)
                                .arg(delayMs)
                                .toUtf8());
}

// The next reply of the path comes late: the record given.
void holdReply(ProgramAtStand& program, const QString& path, int delayMs, const QString& record) {
    QString json = QStringLiteral(R"({"success": true, "data": %1})").arg(record);
    json.replace(QLatin1Char('"'), QLatin1String("\\\""));
    program.stand().control("POST", QStringLiteral("/_stand/script"),
                            QStringLiteral(R"({"path": "/lumo-nm/api/v1%1", "delayMs": %2, "times": 1, "json": "%3"})")
                                .arg(path)
                                .arg(delayMs)
                                .arg(json)
                                .toUtf8());
}

void closeMotivationDialog(ProgramAtStand& program) {
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &program.window(), Qt::Key_Escape);
    settle(400);
}

ProgramAtStand& at(ScreensEnv& env, QSize size, const QString& location, const QString& pageName,
                   const std::function<bool()>& ready = {});

// The page with what a tap on a control of its opens over it (the first shown whose name begins
// so), closed again once drawn.
QImage tapped(ScreensEnv& env, QSize size, const QString& location, const QString& pageName, const QString& control,
              const QString& name = {}) {
    ProgramAtStand& program = at(env, size, location, pageName);
    settleUntil([&program, control, name] { return tap(program, control, name); });
    settle(800);
    QImage image = program.grab();
    closeMotivationDialog(program);
    return image;
}

// The page while its record comes late.
QImage loadingPage(ScreensEnv& env, QSize size, const QString& location, const QString& path, const QString& record) {
    ProgramAtStand& program = env.use<ProgramAtStand>();
    program.signedInAndUnlocked();
    holdReply(program, path, 3000, record);
    QImage image = at(env, size, location, QStringLiteral("MotivationPagePreloader")).grab();
    settle(3500);
    return image;
}

// A page of the module, reached from home at the shot's width; waits until nothing loads.
ProgramAtStand& at(ScreensEnv& env, QSize size, const QString& location, const QString& pageName,
                   const std::function<bool()>& ready) {
    ProgramAtStand& program = env.use<ProgramAtStand>();
    program.signedInAndUnlocked();
    program.setWidth(size.width());
    program.router().go(QStringLiteral("/home"));
    program.reach(QStringLiteral("/home"));
    program.router().go(location);
    program.reach(location);
    settleUntil([&program, pageName] { return program.find<QWidget>(pageName) != nullptr; });
    if (ready)
        settleUntil(ready);
    settle(500);
    return program;
}

// The page once a widget of that name shows in it.
QImage showing(ScreensEnv& env, QSize size, const QString& location, const QString& pageName, const QString& widget) {
    ProgramAtStand& program = at(env, size, location, pageName);
    settleUntil([&program, widget] { return program.find<QWidget>(widget) != nullptr; });
    settle(600);
    return program.grab();
}

bool profileLoaded() {
    auto* profile = module().profileState();
    return profile && !profile->isLoading() && profile->wallet().has_value();
}

} // namespace

void addMotivationShots(QList<Shot>& shots, ScreensEnv& env) {
    const QString workspace = QStringLiteral("/services/motivation");
    shots.append({QStringLiteral("motivation_campaigns"), QStringLiteral("Плюшки: кампании"), kWide, [&env, workspace](QSize size) {
                      return at(env, size, workspace, QStringLiteral("MotivationCampaignsPage"), [] {
                                 auto* c = module().campaignsState();
                                 return c && !c->isLoading() && !c->campaigns().isEmpty();
                             }).grab();
                  }});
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
    shots.append({QStringLiteral("motivation_campaigns_empty"), QStringLiteral("Плюшки: кампаний нет"), kWide,
                  [&env, workspace](QSize size) {
                      ProgramAtStand& program = env.use<ProgramAtStand>();
                      program.signedInAndUnlocked();
                      program.stand().control("PUT", QStringLiteral("/_stand/motivation/campaigns"), R"({"count": 0})");
                      QImage image = at(env, size, workspace, QStringLiteral("MotivationCampaignsPage"), [] {
                                         auto* c = module().campaignsState();
                                         return c && !c->isLoading();
                                     }).grab();
                      program.stand().control("DELETE", QStringLiteral("/_stand/motivation/campaigns"));
                      return image;
                  }});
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
    shots.append({QStringLiteral("motivation_product_limited"), QStringLiteral("Плюшки: товар для участников кампании"), kWide,
                  [&env, workspace](QSize size) {
                      return showing(env, size, workspace + QStringLiteral("/product/9"), QStringLiteral("MotivationProductPage"),
                                     QStringLiteral("MotivationUnavailable"));
                  }});
    shots.append({QStringLiteral("motivation_order_confirm"), QStringLiteral("Плюшки: подтверждение заказа"), kWide,
                  [&env, workspace](QSize size) {
                      ProgramAtStand& program = at(env, size, workspace + QStringLiteral("/product/2"),
                                                   QStringLiteral("MotivationProductPage"));
                      settleUntil([&program] { return program.find<QWidget>(QStringLiteral("MotivationSpendButton")); });
                      settle(300);
                      if (auto* button = program.find<QWidget>(QStringLiteral("MotivationSpendButton")))
                          for (auto* surface : button->findChildren<zanth::InkSurface*>())
                              if (surface->trigger())
                                  break;
                      settle(800);
                      QImage image = program.grab();
                      closeMotivationDialog(program);
                      return image;
                  }});
    shots.append({QStringLiteral("motivation_orders"), QStringLiteral("Плюшки: мои заказы"), kWide, [&env, workspace](QSize size) {
                      ProgramAtStand& program = at(env, size, workspace + QStringLiteral("/orders"),
                                                   QStringLiteral("MotivationOrdersPage"));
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
    shots.append({QStringLiteral("motivation_wallet_type"), QStringLiteral("Плюшки: история, одно начисление"), kWide,
                  [&env, workspace](QSize size) {
                      ProgramAtStand& program = at(env, size, workspace + QStringLiteral("/transactions"),
                                                   QStringLiteral("MotivationWalletPage"));
                      settleUntil([] {
                          auto* w = module().walletState();
                          return w && !w->isLoading() && !w->stats().isEmpty();
                      });
                      module().walletState()->setSelectedType(zanth::motivation::MotivationWalletTransactionType::added);
                      settleUntil([] { return !module().walletState()->isLoading(); });
                      settle(600);
                      return program.grab();
                  }});
    shots.append({QStringLiteral("motivation_campaign_loading"), QStringLiteral("Плюшки: кампания загружается"), kWide,
                  [&env, workspace](QSize size) {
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
                      program.stand().control("POST", QStringLiteral("/_stand/script"),
                                              R"({"path": "/lumo-nm/api/v1/task/listByCampaignAndCategory", "times": 1, "status": 500,
                                                  "json": "{\"success\": false, \"error\": {\"code\": \"NMM-E0500\", \"message\": \"Сервис заданий недоступен\"}}"})");
                      ProgramAtStand& shown = at(env, size, workspace + QStringLiteral("/campaign/6"),
                                                 QStringLiteral("MotivationCampaignPage"));
                      settleUntil([&shown] { return shown.find<QWidget>(QStringLiteral("ZanthAlertDialog")) != nullptr; });
                      settle(600);
                      QImage image = shown.grab();
                      // One category failed, the others answered: one dialog, closed before the next shot.
                      closeMotivationDialog(shown);
                      return image;
                  }});
    shots.append({QStringLiteral("motivation_task_in_development"), QStringLiteral("Плюшки: опрос в разработке"), kWide,
                  [&env, workspace](QSize size) {
                      return tapped(env, size, workspace + QStringLiteral("/campaign/8"), QStringLiteral("MotivationCampaignPage"),
                                    QStringLiteral("MotivationListTile"), QStringLiteral("Опрос о новом приложении"));
                  }});
    shots.append({QStringLiteral("motivation_transaction"), QStringLiteral("Плюшки: операция"), kWide,
                  [&env, workspace](QSize size) {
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
                                         auto* task = module().taskState();
                                         return task && !task->isLoading() && task->task() && task->task()->id == taskId;
                                     });
        settleUntil([&program] { return program.find<QWidget>(QStringLiteral("MotivationTaskAction")) != nullptr; });
        settle(300);
        return program.grab();
    };
    shots.append({QStringLiteral("motivation_task"), QStringLiteral("Плюшки: задание"), kWide,
                  [taskShot](QSize size) { return taskShot(size, 101); }});
    shots.append({QStringLiteral("motivation_task_quiz"), QStringLiteral("Плюшки: задание-тест"), kWide,
                  [taskShot](QSize size) { return taskShot(size, 801); }});
}

const ShotsArea kMotivationShotsArea(QStringLiteral("motivation"), addMotivationShots);

} // namespace screens
