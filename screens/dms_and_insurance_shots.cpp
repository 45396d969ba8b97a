#include "program_at_stand.h"
#include "shots.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/ui/kit/zanth_menu_list_tile.h"
#include "zanth_dms_and_insurance/pages/dms_and_insurance_detail_page.h"
#include "zanth_dms_and_insurance/pages/dms_and_insurance_page.h"
#include "zanth_dms_and_insurance/stores/dms_state.h"

#include <QApplication>

namespace screens {

namespace {

const QString kList = QStringLiteral("/services/information/dms-and-insurance");

template <typename T> T* shownInsurancePage() {
    for (QWidget* top : QApplication::topLevelWidgets())
        for (T* widget : top->findChildren<T*>())
            if (widget->isVisible())
                return widget;
    return nullptr;
}

ProgramAtStand* insuranceList(ScreensEnv& env, QSize size) {
    ProgramAtStand& program = env.use<ProgramAtStand>();
    program.signedInAndUnlocked();
    program.setWidth(size.width());
    zanth::nav::goToDmsAndInsurance(program.router());
    program.reach(kList);
    settleUntil([] {
        auto* page = shownInsurancePage<zanth::dms::DmsAndInsurancePage>();
        return page && !page->rows().isEmpty() && page->rows().last()->isVisible();
    });
    return &program;
}

ProgramAtStand* insuranceKind(ScreensEnv& env, QSize size, const QString& routeValue) {
    ProgramAtStand* program = insuranceList(env, size);
    const QString path = kList + QStringLiteral("/detail/") + routeValue;
    program->router().go(path);
    program->reach(path);
    settleUntil([routeValue] {
        auto* page = shownInsurancePage<zanth::dms::DmsAndInsuranceDetailPage>();
        if (!page)
            return false;
        if (routeValue != QLatin1String("dms-policy"))
            return true;
        // The medical page draws the policy the stand answers for the signed-in user.
        const auto& policy = zanth::ServiceRegistry::instance().get<zanth::dms::DmsState>();
        return policy.dms().has_value() && !page->policyBlock()->children().isEmpty();
    });
    return program;
}

} // namespace

void addDmsAndInsuranceShots(QList<Shot>& shots, ScreensEnv& env) {
    shots.append({QStringLiteral("insurance_list"), QStringLiteral("Личное страхование: четыре вида"), kWide,
                  [&env](QSize size) { return insuranceList(env, size)->grab(); }});
    shots.append({QStringLiteral("insurance_list_narrow"), QStringLiteral("Личное страхование в окне 639 точек"),
                  QSize(639, 900), [&env](QSize size) { return insuranceList(env, size)->grab(); }});
    const QList<QPair<QString, QString>> kinds{
        {QStringLiteral("dms-policy"), QStringLiteral("Полис ДМС с полисом сотрудника")},
        {QStringLiteral("travel-insurance"), QStringLiteral("Полис выезжающих за рубеж")},
        {QStringLiteral("accident-insurance"), QStringLiteral("Страхование от несчастных случаев")},
        {QStringLiteral("life-insurance"), QStringLiteral("Страхование жизни")},
    };
    for (const auto& [routeValue, title] : kinds) {
        QString name = QStringLiteral("insurance_") + routeValue;
        name.replace(QLatin1Char('-'), QLatin1Char('_'));
        shots.append({name, title, kWide, [&env, routeValue](QSize size) {
                          return insuranceKind(env, size, routeValue)->grab();
                      }});
    }
    shots.append({QStringLiteral("insurance_dms_policy_narrow"), QStringLiteral("Полис ДМС в окне 639 точек"),
                  QSize(639, 900),
                  [&env](QSize size) { return insuranceKind(env, size, QStringLiteral("dms-policy"))->grab(); }});
}

const ShotsArea kDmsAndInsuranceShotsArea(QStringLiteral("dms_and_insurance"), addDmsAndInsuranceShots);

} // namespace screens
