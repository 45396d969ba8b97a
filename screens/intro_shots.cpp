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

// One tour's step alone, over the signed-in program; the tour ends after the picture.
QImage tourStep(ScreensEnv& env, zanth::IntroModule module, QSize size, int index, bool optimized) {
    ProgramAtStand& program = env.use<ProgramAtStand>();
    program.signedInAndUnlocked();
    program.setWidth(size.width());
    auto& registry = zanth::ServiceRegistry::instance();
    auto& kit = registry.get<zanth::KitContext>();
    kit.setOptimizedGraphics(optimized);
    auto& tour = registry.get<zanth::intro::IntroState>();
    auto initializing = tour.initialize(module, true);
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

QImage calendarStep(ScreensEnv& env, QSize size, int index, bool optimized) {
    return tourStep(env, zanth::IntroModule::calendar, size, index, optimized);
}

QImage scoreStep(ScreensEnv& env, QSize size, int index, bool optimized = false) {
    return tourStep(env, zanth::IntroModule::scoreMotivation, size, index, optimized);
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
    for (int index = 0; index < 8; ++index)
        shots.append({QStringLiteral("intro_score_%1").arg(index + 1),
                      QStringLiteral("Обучение по балльной мотивации: шаг %1").arg(index + 1), kWide,
                      [&env, index](QSize size) { return scoreStep(env, size, index); }});
    shots.append({QStringLiteral("intro_score_1_narrow"),
                  QStringLiteral("Обучение по балльной мотивации в окне 639 точек"), QSize(639, 900),
                  [&env](QSize size) { return scoreStep(env, size, 0); }});
    shots.append({QStringLiteral("intro_score_1_optimized"),
                  QStringLiteral("Обучение по балльной мотивации без размытия (оптимизированная графика)"), kWide,
                  [&env](QSize size) { return scoreStep(env, size, 0, true); }});
}

const ShotsArea kIntroShotsArea(QStringLiteral("intro"), addIntroShots);

} // namespace screens
