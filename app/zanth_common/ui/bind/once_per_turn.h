#pragma once

#include <QObject>

#include <functional>
#include <utility>

namespace zanth {

// What several bound values ask of a page in one turn of the event loop, done once after the last
// of them: a page that rebuilds on its loading flag, its count and its error rebuilds once when a
// reply changes all three. The call goes with its owner.
class OncePerTurn {
public:
    OncePerTurn(QObject* owner, std::function<void()> run) : m_owner(owner), m_run(std::move(run)) {}
    OncePerTurn(const OncePerTurn&) = delete;
    OncePerTurn& operator=(const OncePerTurn&) = delete;

    void schedule();
    bool isScheduled() const { return m_queued; }

private:
    QObject* m_owner;
    std::function<void()> m_run;
    bool m_queued = false;
};

} // namespace zanth
