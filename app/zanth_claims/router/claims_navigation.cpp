#include "claims_navigation.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/router_state.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/utils/async/spawn.h"

namespace zanth::claims {

namespace {

void push(ZanthRouter& router, const QString& name, const QMap<QString, QString>& path = {},
          const QMap<QString, QString>& query = {}, const QVariant& extra = {}) {
    spawn(
        &router,
        [&router, name, path, query, extra]() -> QCoro::Task<void> {
            auto pushing = router.pushNamed(name, path, query, extra);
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
    push(router, QStringLiteral("material_aid"), {}, {{QStringLiteral("type"), QStringLiteral("all")}});
}

void goToPassBlock(ZanthRouter& router) { push(router, QStringLiteral("pass_block")); }

void goToClaimDetailPage(ZanthRouter& router, qint64 id, ClaimsEntryType entry) {
    if (const std::optional<QString> name = detailRouteName(entry))
        push(router, *name, {{QStringLiteral("id"), QString::number(id)}}, {{QStringLiteral("type"), QStringLiteral("all")}});
}

QMap<QString, QString> claimType2Query(ClaimType type) {
    const QString code = claimType2Str(type);
    if (code.isEmpty())
        return {};
    return {{QStringLiteral("claim_type"), code}};
}

void goToClaimCreation(ZanthRouter& router, ClaimsEntryType entry) {
    switch (entry) {
    case ClaimsEntryType::supplyRequests:
        push(router, QStringLiteral("supply_entry_selections"));
        return;
    case ClaimsEntryType::request8888:
        push(router, QStringLiteral("request_8888_entry_selections"));
        return;
    case ClaimsEntryType::workAndSalary:
        push(router, QStringLiteral("work_and_salary_entry_selections"));
        return;
    case ClaimsEntryType::materialAid:
        goToMatAidCreationPage(router);
        return;
    case ClaimsEntryType::recruitment:
        push(router, QStringLiteral("recruitment_claim_creation_page"), {}, claimType2Query(ClaimType::recruitment));
        return;
    case ClaimsEntryType::feedbackRequests:
        return;
    }
}

void goToSupplyClaimCreationPage(ZanthRouter& router, ClaimType type) {
    push(router, QStringLiteral("supply_claim_creation_page"), {}, claimType2Query(type));
}

void goToRequest8888CreationPage(ZanthRouter& router, ClaimType type, ClaimPtr claim) {
    push(router, QStringLiteral("request8888_claim_creation_page"), {}, claimType2Query(type),
         claim ? QVariant::fromValue(claim) : QVariant());
}

void goToWorkAndSalaryCreationPage(ZanthRouter& router, ClaimType type) {
    push(router, QStringLiteral("work_and_salary_creation_page"), {}, claimType2Query(type));
}

void goToMatAidCreationPage(ZanthRouter& router, ClaimPtr claim) {
    push(router, QStringLiteral("claim_maid_creation_page"), {}, {}, claim ? QVariant::fromValue(claim) : QVariant());
}

void goToClaimCommentCreationPage(ZanthRouter& router, qint64 claimId, const QString& type,
                                  std::optional<ClaimComment> comment) {
    const QMap<QString, QString> path{{QStringLiteral("id"), QString::number(claimId)}};
    if (comment) {
        push(router, QStringLiteral("request_8888_comment_edit_page"), path,
             {{QStringLiteral("mode"), QStringLiteral("edit")}, {QStringLiteral("type"), type}},
             QVariant::fromValue(*comment));
        return;
    }
    push(router, QStringLiteral("request_8888_comment_creation_page"), path,
         {{QStringLiteral("mode"), QStringLiteral("create")}, {QStringLiteral("type"), type}});
}

void goToClaimReturnToWork(ZanthRouter& router, const ClaimPtr& claim, bool serviceDesk) {
    if (!claim)
        return;
    push(router, serviceDesk ? QStringLiteral("request_8888_return_to_work") : QStringLiteral("claim_return_to_work"),
         {{QStringLiteral("id"), QString::number(claim->id)}}, parseQuery(router.uri().query(QUrl::FullyEncoded)), QVariant::fromValue(claim));
}

} // namespace zanth::claims
