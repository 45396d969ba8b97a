#include "program_at_stand.h"
#include "shots.h"

#include "zanth_claims/pages/claims_page.h"
#include "zanth_claims/router/claims_navigation.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/primitives/ink_surface.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include "zanth_claims/stores/claims_state.h"
#include "zanth_claims/ui/claim_skeleton.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"

#include <boost/json/serialize.hpp>

#include <tuple>

namespace screens {

namespace {

constexpr const char* kClaimsList = "/lumo-requests/api/v1/request/list";
const QString kDeskList = QStringLiteral("/services/self-services/request-8888?type=all");

// The next list request of the claims service answers with this reply.
void scriptList(ProgramAtStand& program, const QString& reply) {
    program.stand().control("POST", QStringLiteral("/_stand/script"),
                            QStringLiteral(R"({"method": "POST", "path": "%1", %2})")
                                .arg(QString::fromLatin1(kClaimsList), reply)
                                .toUtf8());
}

// A page of service-desk claims, one per status, newest first.
QString claimsOfStatuses(const QStringList& statuses) {
    QStringList claims;
    for (int i = 0; i < statuses.size(); ++i)
        claims << QStringLiteral(R"({"id": %1, "created": "2024-07-0%2T09:30:00.000Z", "status": "%3",)"
                                 R"( "claimType": "WORKPLACE", "zetra_incident_id": "INC04530%1"})")
                      .arg(200 + i)
                      .arg(9 - i)
                      .arg(statuses[i]);
    return QStringLiteral(R"("json": {"success": true, "errors": [], "page": 0, "total": %1, "limit": 10, "data": [%2]})")
        .arg(statuses.size())
        .arg(claims.join(QStringLiteral(", ")));
}

} // namespace

void addClaimsShots(QList<Shot>& shots, ScreensEnv& env) {
    const auto at = [&env](QSize size, const QString& location) {
        ProgramAtStand& program = env.use<ProgramAtStand>();
        program.signedInAndUnlocked();
        program.setWidth(size.width());
        program.router().go(location);
        program.reach(location);
        return &program;
    };
    shots.append({QStringLiteral("self_services_workspace"), QStringLiteral("Заявки и справки: четыре плитки"), kWide,
                  [at](QSize size) {
                      ProgramAtStand* program = at(size, QStringLiteral("/services/self-services"));
                      settleUntil([program] { return program->showsText(QStringLiteral("8888")); });
                      settle(300);
                      return program->grab();
                  }});
    shots.append({QStringLiteral("claims_workspace"), QStringLiteral("Заявки: меню"), kWide, [at](QSize size) {
                      ProgramAtStand* program = at(size, QStringLiteral("/services/self-services"));
                      settleUntil([program] { return program->showsText(QStringLiteral("8888")); });
                      program->router().go(QStringLiteral("/services/self-services/claims"));
                      program->reach(QStringLiteral("/services/self-services/claims"));
                      settleUntil([program] { return program->showsText(QStringLiteral("Заявки на снабжение")); });
                      return program->grab();
                  }});
    shots.append({QStringLiteral("claims_list_8888"), QStringLiteral("8888: шесть вкладок и карточки"), kWide,
                  [at](QSize size) {
                      ProgramAtStand* program = at(size, QStringLiteral("/services/self-services"));
                      settleUntil([program] { return program->showsText(QStringLiteral("8888")); });
                      program->router().go(QStringLiteral("/services/self-services/request-8888?type=all"));
                      program->reach(QStringLiteral("/services/self-services/request-8888?type=all"));
                      auto& state = zanth::ServiceRegistry::instance().get<zanth::claims::ClaimsState>();
                      settleUntil([&state] { return !state.claimsOf(zanth::claims::ClaimFilterType::all).isEmpty(); });
                      settle(300);
                      return program->grab();
                  }});
    shots.append({QStringLiteral("claims_list_certificates"), QStringLiteral("Справки: три вкладки"), kWide,
                  [at](QSize size) {
                      ProgramAtStand* program = at(size, QStringLiteral("/services/self-services"));
                      settleUntil([program] { return program->showsText(QStringLiteral("8888")); });
                      program->router().go(QStringLiteral("/services/self-services/work-and-salary?type=all"));
                      program->reach(QStringLiteral("/services/self-services/work-and-salary?type=all"));
                      auto& state = zanth::ServiceRegistry::instance().get<zanth::claims::ClaimsState>();
                      settleUntil([&state] { return !state.claimsOf(zanth::claims::ClaimFilterType::all).isEmpty(); });
                      settle(300);
                      return program->grab();
                  }});
    const auto atDesk = [at](QSize size, const QString& reply) {
        ProgramAtStand* program = at(size, QStringLiteral("/services/self-services"));
        settleUntil([program] { return program->showsText(QStringLiteral("8888")); });
        if (!reply.isEmpty())
            scriptList(*program, reply);
        program->router().go(kDeskList);
        program->reach(kDeskList);
        return program;
    };
    shots.append({QStringLiteral("claims_list_skeleton"), QStringLiteral("8888: первая страница загружается"), kWide,
                  [atDesk](QSize size) {
                      ProgramAtStand* program = atDesk(size, QStringLiteral(R"("delayMs": 6000, "json": {"success": true, "errors": [], "page": 0, "total": 0, "limit": 10, "data": []})"));
                      settleUntil([program] { return program->find<zanth::ZanthSkeletonCards>(QStringLiteral("ClaimsLoading")); }, 5000);
                      settle(300);
                      return program->grab();
                  }});
    shots.append({QStringLiteral("claims_list_page_skeleton"), QStringLiteral("8888: типы заявок загружаются"), kWide,
                  [at](QSize size) {
                      ProgramAtStand* program = at(size, QStringLiteral("/services/self-services"));
                      settleUntil([program] { return program->showsText(QStringLiteral("8888")); });
                      // Leaving the workspace resets the store: the list, opened by itself, asks for the
                      // offered types again, and they come late, the same as before.
                      auto& state = zanth::ServiceRegistry::instance().get<zanth::claims::ClaimsState>();
                      boost::json::array types;
                      for (const zanth::claims::ClaimTypeModel& type : state.types())
                          types.push_back(type.toJson());
                      program->router().go(QStringLiteral("/services"));
                      program->reach(QStringLiteral("/services"));
                      program->stand().control(
                          "POST", QStringLiteral("/_stand/script"),
                          QByteArray(R"({"method": "GET", "path": "/lumo-requests/api/v1/request/types", "delayMs": 3000,)"
                                     R"( "json": {"success": true, "errors": [], "data": )") +
                              QByteArray::fromStdString(boost::json::serialize(types)) + "}}");
                      program->router().go(kDeskList);
                      program->reach(kDeskList);
                      settleUntil([program] { return program->find<zanth::claims::ClaimSkeleton>(); }, 3000);
                      settle(300);
                      QImage shot = program->grab();
                      settleUntil([&state] { return state.isInitialized(); }, 6000);
                      return shot;
                  }});
    shots.append({QStringLiteral("claims_list_empty"), QStringLiteral("8888: заявок нет"), kWide, [atDesk](QSize size) {
                      ProgramAtStand* program = atDesk(size, QStringLiteral(R"("json": {"success": true, "errors": [], "page": 0, "total": 0, "limit": 10, "data": []})"));
                      settleUntil([program] { return program->showsText(QStringLiteral("Заявки не найдены")); });
                      settle(300);
                      return program->grab();
                  }});
    const QList<QStringList> tagRows{{QStringLiteral("CHECK"), QStringLiteral("CONTAINS_VIRUSES"), QStringLiteral("NEW")},
                                     {QStringLiteral("IN_WORK"), QStringLiteral("COMPLETED"), QStringLiteral("REJECTED")},
                                     {QStringLiteral("CLOSED")}};
    for (int i = 0; i < tagRows.size(); ++i) {
        const QStringList statuses = tagRows[i];
        shots.append({QStringLiteral("claims_list_tags_%1").arg(i + 1),
                      QStringLiteral("8888: статусы ") + statuses.join(QStringLiteral(", ")), kWide,
                      [atDesk, statuses](QSize size) {
                          ProgramAtStand* program = atDesk(size, claimsOfStatuses(statuses));
                          settleUntil([program] { return program->showsText(QStringLiteral("Заявки не найдены")) ||
                                                         program->find<QWidget>(QStringLiteral("ClaimsList")); });
                          settle(400);
                          return program->grab();
                      }});
    }
    shots.append({QStringLiteral("claims_list_drafts"), QStringLiteral("8888: вкладка черновиков"), kWide,
                  [atDesk](QSize size) {
                      ProgramAtStand* program = atDesk(size, {});
                      auto& state = zanth::ServiceRegistry::instance().get<zanth::claims::ClaimsState>();
                      settleUntil([&state] { return !state.claimsOf(zanth::claims::ClaimFilterType::all).isEmpty(); });
                      if (auto* page = program->find<zanth::claims::ClaimsPage>())
                          page->selectTab(2);
                      settleUntil([&state] { return !state.claimsOf(zanth::claims::ClaimFilterType::draft).isEmpty(); });
                      settle(400);
                      return program->grab();
                  }});
    shots.append({QStringLiteral("claims_list_error"), QStringLiteral("8888: список не загрузился"), kWide,
                  [atDesk](QSize size) {
                      ProgramAtStand* program = atDesk(size, QStringLiteral(R"("status": 500, "json": {"success": false, "errors": []})"));
                      settleUntil([program] { return program->showsText(QStringLiteral("Произошла ошибка")); });
                      settle(400);
                      return program->grab();
                  }});

    // A claim's own pages: the workspace first, so that the types have their names.
    const auto atClaim = [at](QSize size, const QString& location, const QString& shown) {
        ProgramAtStand* program = at(size, QStringLiteral("/services/self-services"));
        settleUntil([program] { return program->showsText(QStringLiteral("8888")); });
        program->router().go(location);
        program->reach(location);
        settleUntil([program, shown] { return program->showsText(shown); });
        settle(400);
        return program;
    };
    struct Page {
        const char* name;
        const char* title;
        const char* location;
        const char* shown;
    };
    const QList<Page> pages{
        {"claim_detail_8888", "8888: заявка в работе с историей общения", "/services/self-services/request-8888/details/101?type=all",
         "Заявка №101"},
        {"claim_detail_8888_completed", "8888: исполненная заявка, подтверждение и возврат",
         "/services/self-services/request-8888/details/103?type=all", "Заявка №103"},
        {"claim_detail_8888_draft", "8888: черновик, изменить и удалить", "/services/self-services/request-8888/details/105?type=all",
         "Заявка №105"},
        {"claim_detail_8888_rejected", "8888: отклонённая заявка с причиной",
         "/services/self-services/request-8888/details/108?type=all", "Заявка №108"},
        {"claim_detail_supply", "Снабжение: исполненная заявка", "/services/self-services/claims/supply/details/114?type=all",
         "Заявка №114"},
        {"claim_detail_trip", "Снабжение: поездка", "/services/self-services/claims/supply/details/116?type=all", "Заявка №116"},
        {"claim_detail_mat_aid", "Материальная помощь: исполненная заявка",
         "/services/self-services/claims/material-aid/details/125?type=all", "Заявка №125"},
        {"claim_detail_certificate", "Справки: справка с места работы", "/services/self-services/work-and-salary/details/131?type=all",
         "Заявка №131"},
        {"claim_detail_failure", "Заявка не загрузилась", "/services/self-services/request-8888/details/4242?type=all",
         "Не удалось загрузить данные заявки"},
        {"claim_comment_create", "8888: подготовка ответа",
         "/services/self-services/request-8888/details/101/comment-creation?mode=create&type=all", "Подготовка ответа"},
    };
    for (const Page& page : pages) {
        const QString location = QString::fromUtf8(page.location);
        const QString shown = QString::fromUtf8(page.shown);
        const bool thread = QString::fromLatin1(page.name) == QLatin1String("claim_detail_8888");
        shots.append({QString::fromLatin1(page.name), QString::fromUtf8(page.title), kWide, [atClaim, location, shown, thread](QSize size) {
                          ProgramAtStand* program = atClaim(size, location, shown);
                          if (thread) {
                              if (auto* header = program->find<zanth::InkSurface>(QStringLiteral("ClaimCommentsHistoryHeader")))
                                  header->trigger();
                              settle(400);
                          }
                          return program->grab();
                      }});
    }
    shots.append({QStringLiteral("claim_confirm_execution"), QStringLiteral("8888: подтверждение исполнения"), kWide,
                  [atClaim](QSize size) {
                      ProgramAtStand* program =
                          atClaim(size, QStringLiteral("/services/self-services/request-8888/details/103?type=all"),
                                  QStringLiteral("Заявка №103"));
                      if (auto* main = program->find<QWidget>(QStringLiteral("ClaimDetailMainAction"))) {
                          auto* surface = main->findChild<zanth::InkSurface*>();
                          if (surface)
                              surface->trigger();
                      }
                      settleUntil([program] { return program->showsText(QStringLiteral("Подтвердить")); });
                      settle(500);
                      const QImage shot = program->grab();
                      // The next shot of the same program meets no dialog.
                      if (auto* dialog = program->find<zanth::ZanthAlertDialog>()) {
                          QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                          QCoreApplication::sendEvent(dialog, &escape);
                          settle(500);
                      }
                      return shot;
                  }});
    shots.append({QStringLiteral("claim_return_to_work"), QStringLiteral("8888: возврат в работу"), kWide, [atClaim](QSize size) {
                      ProgramAtStand* program =
                          atClaim(size, QStringLiteral("/services/self-services/request-8888/details/103?type=all"),
                                  QStringLiteral("Заявка №103"));
                      auto& state = zanth::ServiceRegistry::instance().get<zanth::claims::ClaimsState>();
                      zanth::claims::goToClaimReturnToWork(program->router(), state.currentClaim(), true);
                      settleUntil([program] { return program->showsText(QStringLiteral("Вернуть заявку в работу")); });
                      settle(400);
                      return program->grab();
                  }});
    for (const auto& [name, list, button, shown] : QList<std::tuple<QString, QString, QString, QString>>{
             {QStringLiteral("claim_entry_8888"), QStringLiteral("/services/self-services/request-8888"),
              QStringLiteral("Создать заявку"), QStringLiteral("Выберите тему обращения")},
             {QStringLiteral("claim_entry_work_and_salary"), QStringLiteral("/services/self-services/work-and-salary"),
              QStringLiteral("Заказать справку"), QStringLiteral("О трудовой деятельности")},
             {QStringLiteral("claim_entry_supply"), QStringLiteral("/services/self-services/claims/supply"),
              QStringLiteral("Создать заявку"), QStringLiteral("Выберите заявку")}}) {
        shots.append({name, QStringLiteral("Выбор заявки: ") + shown, kWide, [atClaim, list, button, shown](QSize size) {
                          ProgramAtStand* program = atClaim(size, list + QStringLiteral("?type=all"), button);
                          program->router().go(list + QStringLiteral("/entry-selections"));
                          program->reach(list + QStringLiteral("/entry-selections"));
                          settleUntil([program, shown] { return program->showsText(shown); });
                          settle(400);
                          return program->grab();
                      }});
    }
}

const ShotsArea kClaimsShotsArea(QStringLiteral("claims"), addClaimsShots);

} // namespace screens
