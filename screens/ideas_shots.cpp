#include "program_at_stand.h"
#include "shots.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_ideas/pages/your_ideas_filtered_page.h"
#include "zanth_ideas/stores/your_ideas_filter_local_state.h"
#include "zanth_ideas/stores/your_ideas_state.h"
#include "zanth_ideas/ui/your_ideas_filter_sheet.h"

#include <QApplication>
#include <QTest>

namespace screens {

namespace {

using zanth::ideas::YourIdeasFilteredState;
using zanth::ideas::YourIdeasState;

YourIdeasState& ideas() { return zanth::ServiceRegistry::instance().get<YourIdeasState>(); }
YourIdeasFilteredState& list() { return ideas().filteredState(); }

template <typename T> T* shown() {
    for (QWidget* top : QApplication::topLevelWidgets())
        for (T* widget : top->findChildren<T*>())
            if (widget->isVisible())
                return widget;
    return nullptr;
}

// The workspace on its main tab, the stories loaded.
ProgramAtStand* workspace(ScreensEnv& env, QSize size) {
    ProgramAtStand& program = env.use<ProgramAtStand>();
    program.signedInAndUnlocked();
    program.setWidth(size.width());
    zanth::nav::goToYourIdeasWorkspace(program.router());
    program.reach(QStringLiteral("/services/your-ideas"));
    settleUntil([] { return !ideas().successIdeasState().ideas().isEmpty(); });
    return &program;
}

// The list tab on the filter given, its first page loaded.
ProgramAtStand* listOf(ScreensEnv& env, QSize size, const zanth::ideas::YourIdeaFilter& filter) {
    ProgramAtStand* program = workspace(env, size);
    list().removeCustomFilter();
    ideas().handleTabIndexChanging(1);
    list().changeFilter(filter);
    settleUntil([] { return list().totalCount().has_value() && !list().isLoading(); });
    settle(300);
    return program;
}

void closeSheet(ProgramAtStand& program) {
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &program.window(), Qt::Key_Escape);
    settle(400);
}

} // namespace

void addIdeasShots(QList<Shot>& shots, ScreensEnv& env) {
    shots.append({QStringLiteral("ideas_main"), QStringLiteral("Идеи: главная, истории успеха"), kWide, [&env](QSize size) {
                      ProgramAtStand* program = workspace(env, size);
                      settle(300);
                      return program->grab();
                  }});
    shots.append({QStringLiteral("ideas_main_loading"), QStringLiteral("Идеи: главная, истории загружаются"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand* program = workspace(env, size);
                      ideas().successIdeasState().reset();
                      ideas().successIdeasState().setLoading(true);
                      settle(300);
                      QImage shot = program->grab();
                      ideas().successIdeasState().setLoading(false);
                      return shot;
                  }});
    shots.append({QStringLiteral("ideas_main_error"), QStringLiteral("Идеи: главная, истории не загрузились"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand* program = workspace(env, size);
                      ideas().successIdeasState().reset();
                      ideas().successIdeasState().setError(QStringLiteral("Не удалось загрузить истории успеха"));
                      settle(300);
                      QImage shot = program->grab();
                      zanth::spawn(&ideas(), ideas().successIdeasState().refresh(), "the shots' stories");
                      settleUntil([] { return !ideas().successIdeasState().ideas().isEmpty(); });
                      return shot;
                  }});
    shots.append({QStringLiteral("ideas_list_mine"), QStringLiteral("Идеи: мои идеи, все статусы"), kWide, [&env](QSize size) {
                      return listOf(env, size, YourIdeasFilteredState::myIdeasPreset())->grab();
                  }});
    shots.append({QStringLiteral("ideas_list_all"), QStringLiteral("Идеи: все идеи"), kWide, [&env](QSize size) {
                      return listOf(env, size, YourIdeasFilteredState::allIdeasPreset())->grab();
                  }});
    shots.append({QStringLiteral("ideas_list_loading"), QStringLiteral("Идеи: список загружается"), kWide, [&env](QSize size) {
                      ProgramAtStand* program = listOf(env, size, YourIdeasFilteredState::allIdeasPreset());
                      list().reset();
                      list().setLoading(true);
                      settle(300);
                      QImage shot = program->grab();
                      zanth::spawn(&list(), list().refresh(), "the shots' list");
                      settleUntil([] { return list().totalCount().has_value() && !list().isLoading(); });
                      return shot;
                  }});
    shots.append({QStringLiteral("ideas_list_retry"), QStringLiteral("Идеи: список не загрузился"), kWide, [&env](QSize size) {
                      ProgramAtStand* program = listOf(env, size, YourIdeasFilteredState::allIdeasPreset());
                      program->stand().control("PUT", QStringLiteral("/_stand/ideas/fail"), R"({"count": 1})");
                      list().changeFilter(YourIdeasFilteredState::myIdeasPreset());
                      settleUntil([] { return list().isFirstLoadingError(); });
                      settle(300);
                      return program->grab();
                  }});
    shots.append({QStringLiteral("ideas_list_empty"), QStringLiteral("Идеи: ничего не найдено"), kWide, [&env](QSize size) {
                      ProgramAtStand* program = listOf(env, size, YourIdeasFilteredState::allIdeasPreset());
                      list().searchController().setText(QStringLiteral("нет такой идеи"));
                      zanth::spawn(&list(), list().search(), "the shots' search");
                      settleUntil([] { return list().totalCount() == 0; });
                      settle(300);
                      QImage shot = program->grab();
                      zanth::spawn(&list(), list().clearSearch(), "the shots' search");
                      settleUntil([] { return list().totalCount().value_or(0) > 0; });
                      return shot;
                  }});
    shots.append({QStringLiteral("ideas_list_custom"), QStringLiteral("Идеи: свой фильтр первой вкладкой"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand* program = listOf(env, size, YourIdeasFilteredState::allIdeasPreset());
                      zanth::ideas::YourIdeaFilter custom;
                      custom.isCustom = true;
                      custom.dateRange = zanth::ideas::YourIdeasDateRangeType::forMonth;
                      list().setCustomFilter(custom);
                      settleUntil([] { return list().totalCount().has_value() && !list().isLoading(); });
                      settle(300);
                      QImage shot = program->grab();
                      list().removeCustomFilter();
                      return shot;
                  }});
    shots.append({QStringLiteral("ideas_filter_sheet"), QStringLiteral("Идеи: фильтры, выбраны значения"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand* program = listOf(env, size, YourIdeasFilteredState::allIdeasPreset());
                      shown<zanth::ideas::YourIdeasFilteredPage>()->openFilter();
                      settleUntil([] {
                          auto* sheet = shown<zanth::ideas::YourIdeasFilterSheet>();
                          return sheet && !sheet->store().fields().isEmpty();
                      });
                      auto& store = shown<zanth::ideas::YourIdeasFilterSheet>()->store();
                      store.setDateRangeType(zanth::ideas::YourIdeasDateRangeType::forWeek);
                      const auto field = store.fields().at(0);
                      store.selectItemForField(field, field.items.at(1));
                      store.selectItemForField(field, field.items.at(2));
                      settle(500);
                      QImage shot = program->grab();
                      closeSheet(*program);
                      return shot;
                  }});
    shots.append({QStringLiteral("ideas_filter_sheet_loading"), QStringLiteral("Идеи: фильтры загружаются"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand* program = listOf(env, size, YourIdeasFilteredState::allIdeasPreset());
                      shown<zanth::ideas::YourIdeasFilteredPage>()->openFilter();
                      settleUntil([] { return shown<zanth::ideas::YourIdeasFilterSheet>() != nullptr; });
                      shown<zanth::ideas::YourIdeasFilterSheet>()->store().setLoading(true);
                      settle(500);
                      QImage shot = program->grab();
                      closeSheet(*program);
                      return shot;
                  }});
    shots.append({QStringLiteral("ideas_filter_sheet_error"), QStringLiteral("Идеи: фильтры не загрузились"), kWide,
                  [&env](QSize size) {
                      ProgramAtStand* program = listOf(env, size, YourIdeasFilteredState::allIdeasPreset());
                      shown<zanth::ideas::YourIdeasFilteredPage>()->openFilter();
                      settleUntil([] { return shown<zanth::ideas::YourIdeasFilterSheet>() != nullptr; });
                      auto& store = shown<zanth::ideas::YourIdeasFilterSheet>()->store();
                      settleUntil([&store] { return !store.isLoading(); });
                      store.setError(QStringLiteral("Не загрузить допустимые фильтры"));
                      settle(500);
                      QImage shot = program->grab();
                      closeSheet(*program);
                      return shot;
                  }});
}

const ShotsArea kIdeasShotsArea(QStringLiteral("ideas"), addIdeasShots);

} // namespace screens
