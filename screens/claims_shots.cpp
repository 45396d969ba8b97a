#include "program_at_stand.h"
#include "shots.h"

#include "zanth_claims/stores/claims_state.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"

namespace screens {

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
}

const ShotsArea kClaimsShotsArea(QStringLiteral("claims"), addClaimsShots);

} // namespace screens
