#pragma once

#include "zanth_common/models/intro/intro_module.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace zanth {
class OverlayRoute;
} // namespace zanth

namespace zanth::intro {

class IntroState;

// The real screen of a replayed tour, shown alone: its ways back (Alt+Left, the mouse's back
// button) step the tour back instead of leaving.
class IntroReplayPage : public QWidget {
    Q_OBJECT
public:
    IntroReplayPage(std::function<void()> onBack, QWidget* parent = nullptr);
    void setScreen(QWidget* screen);
    QWidget* screen() const { return m_screen; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_onBack;
    QPointer<QWidget> m_screen;
};

// What a replay needs of the program.
struct IntroReplayContext {
    IntroState* state = nullptr;
    IntroModule module = IntroModule::messenger;
    int start = 0;
    std::optional<int> end;
    // Runs and is awaited before the screen is made (the calendar's view set to its event list).
    std::function<QCoro::Task<void>()> before;
    // The module's real screen, which calls ready once its own store has loaded.
    std::function<QWidget*(std::function<void()> ready)> screen;
    // Shows the page full-window; Escape runs onEscape. Gives the page's layer; null: not shown.
    std::function<std::shared_ptr<OverlayRoute>(QWidget* page, std::function<void()> onEscape)> open;
};

// Shows the screen and, once it is ready, runs its tour over it with every version, from the
// start step to the end one; the tour's end closes the page. Going back steps the tour back, and
// closes the page from the first step, or while no tour runs (a screen that never got ready).
// A replay asked for while one is shown does nothing. Gives the page; null when none was shown.
QCoro::Task<IntroReplayPage*> replayIntro(IntroReplayContext context);

} // namespace zanth::intro
