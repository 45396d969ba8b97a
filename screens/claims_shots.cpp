#include "program_at_stand.h"
#include "shots.h"

#include "zanth_claims/pages/claims_page.h"
#include "zanth_claims/stores/claims_state.h"
#include "zanth_claims/ui/claim_skeleton.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"

#include <boost/json/serialize.hpp>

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
}

const ShotsArea kClaimsShotsArea(QStringLiteral("claims"), addClaimsShots);

} // namespace screens
