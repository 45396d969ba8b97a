#pragma once

#include <QMetaObject>
#include <QObject>

#include <coroutine>
#include <memory>
#include <vector>

namespace zanth {

// A completion signal without a value that any number of coroutines can await.
// Waiters resume in a later turn of the event loop, never inside complete().
class Completer {
public:
    bool isCompleted() const { return m_state->completed; }

    void complete() {
        if (m_state->completed)
            return;
        m_state->completed = true;
        auto waiters = std::move(m_state->waiters);
        m_state->waiters.clear();
        for (auto handle : waiters)
            QMetaObject::invokeMethod(
                resumeContext(), [handle] { handle.resume(); }, Qt::QueuedConnection);
    }

    auto wait() const {
        struct Awaiter {
            std::shared_ptr<State> state;
            bool await_ready() const noexcept { return state->completed; }
            void await_suspend(std::coroutine_handle<> h) { state->waiters.push_back(h); }
            void await_resume() const noexcept {}
        };
        return Awaiter{m_state};
    }

private:
    struct State {
        bool completed = false;
        std::vector<std::coroutine_handle<>> waiters;
    };
    static QObject* resumeContext();
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace zanth
