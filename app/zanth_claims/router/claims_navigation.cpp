#include "claims_navigation.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/utils/async/spawn.h"

namespace zanth::claims {

namespace {

void push(ZanthRouter& router, const QString& name, const QMap<QString, QString>& path = {},
          const QMap<QString, QString>& query = {}) {
    spawn(
        &router,
        [&router, name, path, query]() -> QCoro::Task<void> {
            auto pushing = router.pushNamed(name, path, query);
            co_await std::move(pushing);
        },
        "a claims route");
}

std::optional<QString> detailRouteName(ClaimsEntryType entry) {
    switch (entry) {
    case ClaimsEntryType::supplyRequests:
        return QStringLiteral("claim_supply_detail");
    case ClaimsEntryType::materialAid:
        return QStringLiteral("claim_material_detail");
    case ClaimsEntryType::recruitment:
        return QStringLiteral("claim_recruitment_detail");
    case ClaimsEntryType::workAndSalary:
        return QStringLiteral("work_and_salary_detail");
    case ClaimsEntryType::request8888:
        return QStringLiteral("request_8888_detail");
    case ClaimsEntryType::feedbackRequests:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> claimsListRouteName(ClaimsEntryType entry) {
    switch (entry) {
    case ClaimsEntryType::supplyRequests:
        return QStringLiteral("claim_supply_page");
    case ClaimsEntryType::materialAid:
        return QStringLiteral("claim_material_aid_page");
    case ClaimsEntryType::recruitment:
        return QStringLiteral("recruitment_page");
    case ClaimsEntryType::workAndSalary:
        return QStringLiteral("work_and_salary");
    case ClaimsEntryType::request8888:
        return QStringLiteral("request_8888");
    case ClaimsEntryType::feedbackRequests:
        return std::nullopt;
    }
    return std::nullopt;
}

void goToClaimsListPage(ZanthRouter& router, ClaimsEntryType entry) {
    const std::optional<QString> name = claimsListRouteName(entry);
    if (!name) {
        push(router, QStringLiteral("self_services_workspace"));
        return;
    }
    push(router, *name, {}, {{QStringLiteral("type"), QStringLiteral("all")}});
}

void goToClaimMaterialAidPage(ZanthRouter& router) {
    push(router, QStringLiteral("material_aid_page"), {}, {{QStringLiteral("type"), QStringLiteral("all")}});
}

void goToPassBlock(ZanthRouter& router) { push(router, QStringLiteral("pass_block")); }

void goToClaimDetailPage(ZanthRouter& router, qint64 id, ClaimsEntryType entry) {
    if (const std::optional<QString> name = detailRouteName(entry))
        push(router, *name, {{QStringLiteral("id"), QString::number(id)}}, {{QStringLiteral("type"), QStringLiteral("all")}});
}

} // namespace zanth::claims
