#include "program_at_stand.h"
#include "shots.h"

#include "zanth_common/services/service_registry.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_core/intro/intro_state.h"
#include "zanth_core/intro/zanth_intro.h"

#include <QApplication>

namespace screens {

namespace {

zanth::intro::ZanthIntroMessage* shownBubble(QWidget& window) {
    for (auto* bubble : window.findChildren<zanth::intro::ZanthIntroMessage*>())
        if (bubble->isVisible())
            return bubble;
    return nullptr;
}

// The calendar tour's step alone, over the signed-in program; the tour ends after the picture.
QImage calendarStep(ScreensEnv& env, QSize size, int index, bool optimized) {
    ProgramAtStand& program = env.use<ProgramAtStand>();
    program.signedInAndUnlocked();
    program.setWidth(size.width());
    auto& registry = zanth::ServiceRegistry::instance();
    auto& kit = registry.get<zanth::KitContext>();
    kit.setOptimizedGraphics(optimized);
    auto& tour = registry.get<zanth::intro::IntroState>();
    auto initializing = tour.initialize(zanth::IntroModule::calendar, true);
    Q_UNUSED(initializing);
    tour.start(&program.window(), {}, index, index + 1);
    settleUntil([&] {
        const auto step = tour.currentStep();
        return shownBubble(program.window()) && step && tour.fadeProgress() >= 1 && tour.focusProgress() >= 1;
    }, 8000);
    const QImage shot = program.grab();
    tour.finish();
    kit.setOptimizedGraphics(false);
    settleUntil([&] { return !program.window().findChild<zanth::intro::ZanthIntro*>(); }, 3000);
    return shot;
}

} // namespace

void addIntroShots(QList<Shot>& shots, ScreensEnv& env) {
    for (int index = 0; index < 6; ++index)
        shots.append({QStringLiteral("intro_calendar_%1").arg(index + 1),
                      QStringLiteral("Обучение по календарю: шаг %1").arg(index + 1), kWide,
                      [&env, index](QSize size) { return calendarStep(env, size, index, false); }});
    shots.append({QStringLiteral("intro_calendar_1_narrow"), QStringLiteral("Обучение по календарю в окне 639 точек"),
                  QSize(639, 900), [&env](QSize size) { return calendarStep(env, size, 0, false); }});
    shots.append({QStringLiteral("intro_calendar_5_optimized"),
                  QStringLiteral("Обучение по календарю без размытия (оптимизированная графика)"), kWide,
                  [&env](QSize size) { return calendarStep(env, size, 4, true); }});
}

const ShotsArea kIntroShotsArea(QStringLiteral("intro"), addIntroShots);

} // namespace screens
