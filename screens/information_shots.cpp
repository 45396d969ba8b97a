#include "program_at_stand.h"
#include "shots.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/ui/kit/scaffold_with_progress_bar.h"
#include "zanth_common/ui/kit/zanth_dashboard_card.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_information/pages/employee_step_detail_page.h"
#include "zanth_information/pages/information_page.h"
#include "zanth_information/pages/instruction_page.h"
#include "zanth_information/stores/instruction_page_state_local.h"
#include "zanth_information/stores/employee_state.h"
#include "zanth_information/stores/instructions_state.h"

#include <QScrollArea>
#include <QApplication>
#include <QScrollBar>
#include <QTest>

namespace screens {

namespace {

using zanth::information::InstructionsState;

InstructionsState& instructions() { return zanth::ServiceRegistry::instance().get<InstructionsState>(); }

template <typename T> T* shownOnInformation() {
    for (QWidget* top : QApplication::topLevelWidgets())
        for (T* widget : top->findChildren<T*>())
            if (widget->isVisible())
                return widget;
    return nullptr;
}

// The information page, its main-page instructions loaded.
ProgramAtStand* information(ScreensEnv& env, QSize size) {
    ProgramAtStand& program = env.use<ProgramAtStand>();
    program.signedInAndUnlocked();
    program.setWidth(size.width());
    zanth::nav::goToInformationPage(program.router());
    program.reach(QStringLiteral("/services/information"));
    settleUntil([] {
        auto* main = instructions().mainInstructionState();
        return main && !main->isLoading() && !main->instructions().isEmpty();
    });
    settle(300);
    return &program;
}

} // namespace

void addFirstStepsShots(QList<Shot>& shots, ScreensEnv& env);

void addInformationShots(QList<Shot>& shots, ScreensEnv& env) {
    shots.append({QStringLiteral("information_page"), QStringLiteral("Информация: о компании, льготы, инструкции"),
                  kWide, [&env](QSize size) { return information(env, size)->grab(); }});
    shots.append({QStringLiteral("information_page_narrow"), QStringLiteral("Информация в окне 639 точек"),
                  QSize(639, 900), [&env](QSize size) { return information(env, size)->grab(); }});
    shots.append({QStringLiteral("information_documents"), QStringLiteral("Информация: нормативные документы"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand* program = information(env, size);
                      if (auto* page = shownOnInformation<zanth::information::InformationPage>())
                          if (auto* area = page->findChild<QScrollArea*>(QStringLiteral("InformationPage__scroll"))) {
                              const auto rows = page->findChildren<QWidget*>(
                                  QStringLiteral("InstructionsPage__listItem"));
                              if (!rows.isEmpty())
                                  area->ensureWidgetVisible(rows.last());
                          }
                      settle(200);
                      return program->grab();
                  }});
    shots.append({QStringLiteral("information_document_sheet"), QStringLiteral("Информация: лист документа"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand* program = information(env, size);
                      if (auto* page = shownOnInformation<zanth::information::InformationPage>())
                          if (auto* row = page->findChild<QWidget*>(QStringLiteral("InstructionsPage__listItem")))
                              if (auto* surface = row->findChild<zanth::InkSurface*>())
                                  surface->trigger();
                      settle(500);
                      QImage shot = program->grab();
                      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &program->window(),
                                      Qt::Key_Escape);
                      settle(400);
                      return shot;
                  }});
    shots.append({QStringLiteral("information_history"), QStringLiteral("Наша история"), kWide, [&env](QSize size) {
                      ProgramAtStand* program = information(env, size);
                      program->router().go(QStringLiteral("/services/information/company-history"));
                      program->reach(QStringLiteral("/services/information/company-history"));
                      settleUntil([] {
                          auto* page = shownOnInformation<zanth::ScaffoldWithProgressBar>();
                          return page && !page->isLoading();
                      });
                      settle(300);
                      return program->grab();
                  }});
    shots.append({QStringLiteral("information_instructions"), QStringLiteral("Инструкции: список"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand* program = information(env, size);
                      program->router().go(QStringLiteral("/services/information/instructions"));
                      program->reach(QStringLiteral("/services/information/instructions"));
                      settleUntil([] { return instructions().total().has_value() && !instructions().isLoading(); });
                      settle(300);
                      return program->grab();
                  }});
    shots.append({QStringLiteral("information_instruction"), QStringLiteral("Инструкция"), kWide, [&env](QSize size) {
                      ProgramAtStand* program = information(env, size);
                      program->router().go(QStringLiteral("/services/instruction/4003"));
                      program->reach(QStringLiteral("/services/instruction/4003"));
                      settleUntil([] {
                          auto* page = shownOnInformation<zanth::information::InstructionPage>();
                          return page && page->state().isInitialized();
                      });
                      settle(600);
                      return program->grab();
                  }});
    // While the content service is slow: the main-page instructions' placeholder, and the reader of
    // an instruction the list does not hold yet.
    shots.append({QStringLiteral("information_page_loading"), QStringLiteral("Информация: инструкции загружаются"),
                  kWide, [&env](QSize size) {
                      ProgramAtStand& program = env.use<ProgramAtStand>();
                      program.signedInAndUnlocked();
                      program.setWidth(size.width());
                      program.stand().control("PUT", QStringLiteral("/_stand/content/delay"), R"({"ms": 4000})");
                      zanth::nav::goToInformationPage(program.router());
                      program.reach(QStringLiteral("/services/information"));
                      settle(300);
                      // The placeholder stands in the instructions' place, below the benefits.
                      if (auto* page = shownOnInformation<zanth::information::InformationPage>())
                          if (auto* area = page->findChild<QScrollArea*>(QStringLiteral("InformationPage__scroll")))
                              if (QWidget* section = page->instructionsSection())
                                  area->ensureWidgetVisible(section, 0, 200);
                      settle(300);
                      QImage shot = program.grab();
                      program.stand().control("PUT", QStringLiteral("/_stand/content/delay"), R"({"ms": 0})");
                      program.stand().control("POST", QStringLiteral("/_stand/release"));
                      settleUntil([] {
                          auto* main = instructions().mainInstructionState();
                          return main && !main->isLoading();
                      }, 6000);
                      return shot;
                  }});
    shots.append({QStringLiteral("information_instruction_loading"), QStringLiteral("Инструкция загружается"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand* program = information(env, size);
                      program->stand().control("PUT", QStringLiteral("/_stand/content/delay"), R"({"ms": 4000})");
                      program->router().go(QStringLiteral("/services/instruction/4024"));
                      program->reach(QStringLiteral("/services/instruction/4024"));
                      settle(500);
                      QImage shot = program->grab();
                      program->stand().control("PUT", QStringLiteral("/_stand/content/delay"), R"({"ms": 0})");
                      program->stand().control("POST", QStringLiteral("/_stand/release"));
                      settleUntil([] {
                          auto* page = shownOnInformation<zanth::information::InstructionPage>();
                          return page && page->state().isInitialized();
                      }, 6000);
                      return shot;
                  }});
    const auto popularMaterials = [&env](QSize size) {
        ProgramAtStand& program = env.use<ProgramAtStand>();
        program.signedInAndUnlocked();
        program.setWidth(size.width());
        program.router().go(QStringLiteral("/services/information/popular-materials"));
        program.reach(QStringLiteral("/services/information/popular-materials"));
        settle(400);
        return program.grab();
    };
    shots.append({QStringLiteral("information_popular_materials"), QStringLiteral("Популярные материалы"), kWide,
                  popularMaterials});
    shots.append({QStringLiteral("information_popular_materials_narrow"),
                  QStringLiteral("Популярные материалы в окне 639 точек"), QSize(639, 900), popularMaterials});
    addFirstStepsShots(shots, env);
}

namespace {

// The first steps at the stand's count for ivan.petrov, or at the count given.
ProgramAtStand* firstSteps(ScreensEnv& env, QSize size, std::optional<int> passed = std::nullopt) {
    ProgramAtStand& program = env.use<ProgramAtStand>();
    program.signedInAndUnlocked();
    program.setWidth(size.width());
    auto& employee = zanth::ServiceRegistry::instance().get<zanth::information::EmployeeState>();
    if (passed) {
        zanth::ServiceRegistry::instance().get<zanth::Settings>().setPassedSteps(*passed);
        employee.initialize();
    }
    zanth::nav::goToNewEmployee(program.router());
    program.reach(QStringLiteral("/services/information/employee-first-steps"));
    settle(400);
    return &program;
}

} // namespace

void addFirstStepsShots(QList<Shot>& shots, ScreensEnv& env) {
    shots.append({QStringLiteral("information_first_steps"), QStringLiteral("Первые шаги"), kWide,
                  [&env](QSize size) { return firstSteps(env, size, 4)->grab(); }});
    shots.append({QStringLiteral("information_first_steps_path"), QStringLiteral("Первые шаги: путь"), QSize(639, 1400),
                  [&env](QSize size) {
                      return firstSteps(env, size, 0)->grab();
                  }});
    shots.append({QStringLiteral("information_step_detail"), QStringLiteral("Первые шаги: шаг"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand* program = firstSteps(env, size, 4);
                      auto& employee = zanth::ServiceRegistry::instance().get<zanth::information::EmployeeState>();
                      employee.goToEmployeeStep(0);
                      program->router().go(QStringLiteral("/services/information/employee-step-detail"));
                      program->reach(QStringLiteral("/services/information/employee-step-detail"));
                      settle(900);
                      return program->grab();
                  }});
    shots.append({QStringLiteral("information_step_dialog"), QStringLiteral("Первые шаги: поздравление"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand* program = firstSteps(env, size, 9);
                      auto& employee = zanth::ServiceRegistry::instance().get<zanth::information::EmployeeState>();
                      employee.goToEmployeeStep(8);
                      program->router().go(QStringLiteral("/services/information/employee-step-detail"));
                      program->reach(QStringLiteral("/services/information/employee-step-detail"));
                      settle(600);
                      if (auto* page = shownOnInformation<zanth::information::EmployeeStepDetailPage>())
                          page->button()->surface()->trigger();
                      settle(600);
                      QImage shot = program->grab();
                      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &program->window(),
                                      Qt::Key_Escape);
                      settle(400);
                      return shot;
                  }});
}

const ShotsArea kInformationShotsArea(QStringLiteral("information"), addInformationShots);

} // namespace screens
