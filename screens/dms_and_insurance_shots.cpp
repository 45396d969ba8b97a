/*
 * Builds the pictures of the insurance section: the list, its detail pages, and the calculator in
 * its stages and failures. The helpers stack up: insuranceList signs in and opens the list,
 * insuranceKind goes on from there to a detail page, and calculator goes on from the medical
 * policy. Each shot runs when its lambda is called with a size, acts on the page if it has to, and
 * grabs the program's window. Pages are looked up among the live widgets, while the stores come
 * from the ServiceRegistry and the programmes from the stand, so they outlast a shot. For that
 * reason the calculator shots clear the history, close their dialogs and put the programmes back.
 */
#include "program_at_stand.h"
#include "shots.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_expanded_tile_widget.h"
#include "zanth_common/ui/kit/zanth_menu_list_tile.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_dms_and_insurance/pages/dms_and_insurance_detail_page.h"
#include "zanth_dms_and_insurance/pages/dms_and_insurance_page.h"
#include "zanth_dms_and_insurance/pages/dms_calc_cost_page.h"
#include "zanth_dms_and_insurance/router/dms_redirects.h"
#include "zanth_dms_and_insurance/stores/dms_calculate_state.h"
#include "zanth_dms_and_insurance/stores/dms_state.h"

#include <QApplication>
#include <QTest>

namespace screens {

namespace {

const QString kList = QStringLiteral("/services/information/dms-and-insurance");

// Null until a visible T exists, so the waits below can poll with it. Hidden instances are passed
// over, and a T that is itself a top-level window with no parent is not found, since findChildren
// leaves out the object it is called on.
template <typename T> T* shownInsurancePage() {
    for (QWidget* top : QApplication::topLevelWidgets())
        for (T* widget : top->findChildren<T*>())
            if (widget->isVisible())
                return widget;
    return nullptr;
}

// Only the width of size is used here; the height changes nothing. The pointer returned is the
// address of a reference, so callers use it without a null check.
ProgramAtStand* insuranceList(ScreensEnv& env, QSize size) {
    ProgramAtStand& program = env.use<ProgramAtStand>();
    program.signedInAndUnlocked();
    program.setWidth(size.width());
    zanth::nav::goToDmsAndInsurance(program.router());
    program.reach(kList);
    settleUntil([] {
        auto* page = shownInsurancePage<zanth::dms::DmsAndInsurancePage>();
        // isEmpty() must come before last(), which may not be called on an empty list. A visible
        // last row stands for the whole list being there.
        return page && !page->rows().isEmpty() && page->rows().last()->isVisible();
    });
    return &program;
}

// routeValue is the last part of the path: "life-insurance" opens
// /services/information/dms-and-insurance/detail/life-insurance. The list is always opened first.
ProgramAtStand* insuranceKind(ScreensEnv& env, QSize size, const QString& routeValue) {
    ProgramAtStand* program = insuranceList(env, size);
    const QString path = kList + QStringLiteral("/detail/") + routeValue;
    program->router().go(path);
    program->reach(path);
    settleUntil([routeValue] {
        auto* page = shownInsurancePage<zanth::dms::DmsAndInsuranceDetailPage>();
        if (!page)
            return false;
        // The other kinds are ready as soon as their page is visible; only the medical one also
        // waits for data.
        if (routeValue != QLatin1String("dms-policy"))
            return true;
        // The medical page draws the policy the stand answers for the signed-in user.
        const auto& policy = zanth::ServiceRegistry::instance().get<zanth::dms::DmsState>();
        // Both halves are needed: the store outlives the page and may hold a policy from before,
        // while this page's block is still empty.
        return policy.dms().has_value() && !page->policyBlock()->children().isEmpty();
    });
    return program;
}

// What calculatorFailureShot puts back after emptying the list. The calculator shots pick "Бизнес"
// by its exact name, so that entry has to stay. The bytes are sent as they stand here, so the
// source has to be compiled as UTF-8.
const QByteArray kStandProgrammes = R"([{"id": 1, "name": "Стандарт РФ", "cost": 35000},
    {"id": 2, "name": "Стандарт", "cost": 40000}, {"id": 3, "name": "Бизнес РФ", "cost": 48500.0},
    {"id": 4, "name": "Бизнес", "cost": 60000}, {"id": 5, "name": "Премиум", "cost": 76500}])";

QList<zanth::ZanthAlertDialog*> shownDialogs() {
    QList<zanth::ZanthAlertDialog*> shown;
    for (QWidget* top : QApplication::topLevelWidgets())
        for (auto* dialog : top->findChildren<zanth::ZanthAlertDialog*>())
            if (dialog->isVisible())
                shown << dialog;
    return shown;
}

// The loop runs over a list gathered before the first pop, so closing a dialog does not disturb
// it. With no dialog shown it pops nothing and the wait's condition holds at once.
void closeDialogs() {
    auto& kit = zanth::ServiceRegistry::instance().get<zanth::KitContext>();
    for (zanth::ZanthAlertDialog* dialog : shownDialogs())
        zanth::modalPop(kit, dialog);
    settleUntil([] { return shownDialogs().isEmpty(); }, 3000);
}

// An unhandled mouse event passes up to the parent and never down to a child, so a widget that
// wraps an InkSurface has to be clicked on that surface.
void click(QWidget* widget) {
    QWidget* target = widget;
    if (auto* surface = widget->findChild<zanth::InkSurface*>())
        target = surface;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
}

// The calculator over the medical policy page, its programmes loaded.
zanth::dms::DmsCalcCostPage* calculator(ScreensEnv& env, QSize size, ProgramAtStand** programOut = nullptr) {
    // Coming through the policy page matters: insuranceKind waits until DmsState holds the policy,
    // which the calculation starts from.
    ProgramAtStand* program = insuranceKind(env, size, QStringLiteral("dms-policy"));
    // Each picture starts from a history of its own.
    zanth::ServiceRegistry::instance().get<zanth::dms::DmsState>().calculateHistoryClear();
    zanth::dms::nav::goToDmsCalcCostPage(program->router());
    zanth::dms::DmsCalcCostPage* page = nullptr;
    // The page is looked up again at each poll, so after the wait the variable holds what the last
    // poll saw, or null if the page never showed.
    settleUntil([&page] {
        page = shownInsurancePage<zanth::dms::DmsCalcCostPage>();
        return page && !page->programsState()->isLoading() && !page->loadingVeil()->isVisible() &&
               page->calculateButton() && page->calculateButton()->isVisible();
    });
    // Set even when the page is null, so that a caller can still grab the window.
    if (programOut)
        *programOut = program;
    return page;
}

// Sets the programme in the page's state instead of working the selector. Whole names are
// compared, so "Бизнес" does not pick "Бизнес РФ". An unknown name leaves the choice as it was.
void choose(zanth::dms::DmsCalcCostPage* page, const QString& name) {
    for (const zanth::dms::DmsProgram& programme : page->programsState()->dmsPrograms())
        if (programme.name == name)
            page->calculateState()->setDmsProgram(programme);
    settleUntil([page] { return page->calculateButton()->showsEnabled(); }, 3000);
}

void pressCalculate(zanth::dms::DmsCalcCostPage* page) {
    // Counting lets the wait work with a dialog already open: from 1 shown it waits for 2, where a
    // test for any dialog would pass at once.
    const qsizetype before = shownDialogs().size();
    click(page->calculateButton());
    settleUntil([before] { return shownDialogs().size() > before; }, 5000);
    // The dialog's fade-in ends before the picture.
    settleUntil([] { return false; }, 400);
}

// The stages: 0 leaves the page untouched, 1 chooses a programme, 2 also shows the result dialog,
// 3 calculates twice and opens the history with no dialog left over it.
QImage calculatorShot(ScreensEnv& env, QSize size, int stage) {
    ProgramAtStand* program = nullptr;
    zanth::dms::DmsCalcCostPage* page = calculator(env, size, &program);
    if (!page)
        return program->grab();
    if (stage >= 1)
        choose(page, QStringLiteral("Бизнес"));
    if (stage == 2)
        pressCalculate(page);
    if (stage == 3) {
        // calculator() has cleared the history, so what the tile lists comes from these two
        // rounds.
        for (int i = 0; i < 2; ++i) {
            pressCalculate(page);
            closeDialogs();
        }
        // The tile may not exist before the calculations, and a click during its animation could
        // meet it half way.
        settleUntil([page] { return page->historyTile() && !page->historyTile()->isAnimating(); }, 3000);
        click(page->historyTile());
        settleUntil([page] {
            return page->historyTile()->isExpanded() && !page->historyTile()->isAnimating();
        }, 3000);
        settleUntil([] { return false; }, 700);
    }
    // Grabbed before closing, because at stage 2 the dialog is the subject of the picture.
    const QImage shot = program->grab();
    closeDialogs();
    return shot;
}

// With programmes true the stand has no programmes to offer; with false the policy is missing when
// the calculation starts.
QImage calculatorFailureShot(ScreensEnv& env, QSize size, bool programmes) {
    ProgramAtStand* program = insuranceList(env, size);
    // Emptied before the calculator opens, so that its page loads the empty list.
    if (programmes)
        program->stand().control("PUT", QStringLiteral("/_stand/dms/programs"), "[]");
    zanth::dms::DmsCalcCostPage* page = calculator(env, size, &program);
    if (page && programmes) {
        // Here the dialog comes from the page itself, with no press.
        settleUntil([] { return !shownDialogs().isEmpty(); }, 5000);
    } else if (page) {
        // A policy gone since the page opened: the calculation has nothing to start from.
        choose(page, QStringLiteral("Бизнес"));
        auto& policy = zanth::ServiceRegistry::instance().get<zanth::dms::DmsState>();
        // Cleared only now, since insuranceKind, on the way here, waits for a policy to be
        // present.
        policy.bindableDms().setValue(std::nullopt);
        pressCalculate(page);
    }
    settleUntil([] { return false; }, 400);
    const QImage shot = program->grab();
    closeDialogs();
    if (programmes)
        program->stand().control("PUT", QStringLiteral("/_stand/dms/programs"), kStandProgrammes);
    return shot;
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
        // "dms-policy" gives the shot name insurance_dms_policy.
        name.replace(QLatin1Char('-'), QLatin1Char('_'));
        shots.append({name, title, kWide, [&env, routeValue](QSize size) {
                          return insuranceKind(env, size, routeValue)->grab();
                      }});
    }
    shots.append({QStringLiteral("insurance_dms_policy_narrow"), QStringLiteral("Полис ДМС в окне 639 точек"),
                  QSize(639, 900),
                  [&env](QSize size) { return insuranceKind(env, size, QStringLiteral("dms-policy"))->grab(); }});
    const QList<QPair<QString, QString>> stages{
        {QStringLiteral("insurance_calc_empty"), QStringLiteral("Калькулятор доплаты: программа не выбрана")},
        {QStringLiteral("insurance_calc_chosen"), QStringLiteral("Калькулятор доплаты: выбрана программа «Бизнес»")},
        {QStringLiteral("insurance_calc_result"), QStringLiteral("Калькулятор доплаты: сумма доплаты")},
        {QStringLiteral("insurance_calc_history"), QStringLiteral("Калькулятор доплаты: история расчётов")},
    };
    // The index in the list above is the stage handed to calculatorShot, so reordering the list
    // changes what each name shows. It is captured by value because the lambda runs after the loop
    // has ended.
    for (int stage = 0; stage < stages.size(); ++stage)
        shots.append({stages[stage].first, stages[stage].second, kWide,
                      [&env, stage](QSize size) { return calculatorShot(env, size, stage); }});
    shots.append({QStringLiteral("insurance_calc_chosen_narrow"), QStringLiteral("Калькулятор доплаты в окне 639 точек"),
                  QSize(639, 900), [&env](QSize size) { return calculatorShot(env, size, 1); }});
    shots.append({QStringLiteral("insurance_calc_no_policy"), QStringLiteral("Калькулятор доплаты: расчет не произведен"),
                  kWide, [&env](QSize size) { return calculatorFailureShot(env, size, false); }});
    shots.append({QStringLiteral("insurance_calc_no_programmes"),
                  QStringLiteral("Калькулятор доплаты: программы не загрузились"), kWide,
                  [&env](QSize size) { return calculatorFailureShot(env, size, true); }});
}

const ShotsArea kDmsAndInsuranceShotsArea(QStringLiteral("dms_and_insurance"), addDmsAndInsuranceShots);

} // namespace screens
