#include "program_at_stand.h"
#include "shots.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/ui/kit/scaffold_with_progress_bar.h"
#include "zanth_common/ui/kit/zanth_dashboard_card.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_information/pages/information_page.h"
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
                              const auto rows = page->findChildren<zanth::ZanthDashboardCard*>(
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
                          if (auto* row = page->findChild<zanth::ZanthDashboardCard*>(
                                  QStringLiteral("InstructionsPage__listItem")))
                              row->surface()->trigger();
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
}

const ShotsArea kInformationShotsArea(QStringLiteral("information"), addInformationShots);

} // namespace screens
