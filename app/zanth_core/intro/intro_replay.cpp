/*
 * Shows a module's real screen on a page of its own, in a full-window layer, and starts the
 * module's tour once the screen reports that it is ready. Page, layer and tour come into being one
 * after another, so the handlers share one Replay record and look in it for what exists by then.
 * Keys, the mouse's back button and Escape all end in the same back handler, which steps the tour
 * back or closes the layer.
 */
#include "intro_replay.h"

#include "zanth_common/ui/primitives/overlay_layer.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_core/intro/intro_state.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::intro {

IntroReplayPage::IntroReplayPage(std::function<void()> onBack, QWidget* parent)
    : QWidget(parent), m_onBack(std::move(onBack)) {
    setObjectName(QStringLiteral("IntroReplayPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void IntroReplayPage::setScreen(QWidget* screen) {
    m_screen = screen;
    if (screen)
        layout()->addWidget(screen);
}

void IntroReplayPage::keyPressEvent(QKeyEvent* event) {
    const bool back = (event->key() == Qt::Key_Left && event->modifiers().testFlag(Qt::AltModifier)) ||
                      event->key() == Qt::Key_Back;
    if (back && m_onBack) {
        event->accept();
        m_onBack();
        return;
    }
    QWidget::keyPressEvent(event);
}

void IntroReplayPage::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::BackButton && m_onBack) {
        event->accept();
        m_onBack();
        return;
    }
    QWidget::mousePressEvent(event);
}

namespace {

struct Replay {
    QPointer<IntroReplayPage> page;
    std::shared_ptr<OverlayRoute> route;
    bool started = false;
};

// The replay shown now: a second tap while it stands opens nothing. A closed page may linger a
// moment before it is deleted; its layer says it is gone.
std::weak_ptr<OverlayRoute>& shownRoute() {
    static std::weak_ptr<OverlayRoute> shown;
    return shown;
}

bool replayShown() {
    const std::shared_ptr<OverlayRoute> route = shownRoute().lock();
    return route && route->isOpen();
}

// True while the context's before step is awaited. No layer exists yet for replayShown to find, so
// this flag turns away a second tap in that gap.
bool opening = false;

} // namespace

QCoro::Task<IntroReplayPage*> replayIntro(IntroReplayContext context) {
    if (replayShown() || opening || !context.state || !context.screen || !context.open)
        co_return nullptr;
    opening = true;
    if (context.before) {
        try {
            auto preparing = context.before();
            co_await std::move(preparing);
        } catch (...) {
            // The screen opens in the view it has.
        }
    }
    opening = false;
    if (replayShown())
        co_return nullptr;
    auto replay = std::make_shared<Replay>();
    QPointer<IntroState> state(context.state);
    const auto close = [replay] {
        if (replay->route)
            replay->route->close();
    };
    const auto back = [replay, state, close] {
        // Only the tour this page started steps back; without one, back leaves.
        if (replay->started && state && state->isRunning())
            state->prev();
        else
            close();
    };
    // The page goes into the shared record before the screen is made, because ready looks for it
    // there and may be called while the screen is still being built.
    auto* page = new IntroReplayPage(back);
    replay->page = page;
    const IntroModule module = context.module;
    const int start = context.start;
    const std::optional<int> end = context.end;
    auto ready = [replay, state, module, start, end, close] {
        if (!replay->page)
            return;
        // After the screen's frame, once.
        QTimer::singleShot(0, replay->page, [replay, state, module, start, end, close] {
            if (!replay->page || replay->started || !state)
                return;
            // initialize never suspends, so the steps are already set up when start is called
            // below. The true takes them from the first version on, whatever is recorded as
            // completed.
            spawn(state, state->initialize(module, true), "the replayed tour's set-up");
            replay->started = true;
            state->start(replay->page, close, start, end);
            // start gives up when the module has no steps. Clearing the flag lets back close the
            // page and lets a later ready try again.
            if (!state->isRunning())
                replay->started = false;
        });
    };
    page->setScreen(context.screen(std::move(ready)));
    replay->route = context.open(page, back);
    if (!replay->route)
        co_return nullptr;
    // A logout takes the replay's page with its tour.
    if (state)
        QObject::connect(state, &IntroState::disposed, page, close);
    // Held weakly, so this slot does not keep a closed layer alive.
    shownRoute() = replay->route;
    co_return page;
}

} // namespace zanth::intro
