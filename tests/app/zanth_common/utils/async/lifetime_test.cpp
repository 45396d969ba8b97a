/*
 * Checks that a Lifetime ends the connections, notifiers, timers and undo callbacks handed to it,
 * whether through end(), destruction or restart(). One test registers a source of every kind,
 * fires them all, ends the store and fires them again, so that counters which stand still prove
 * the release. Where ticks are counted exactly, ManualTimers supplies the time and advance()
 * replaces waiting; the last test runs the Qt event loop instead. The guard tests follow alive()
 * from one generation to the next.
 */
#include "zanth_common/utils/async/lifetime.h"

#include "common/manual_timers.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QObject>
#include <QProperty>
#include <QStringList>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

using namespace std::chrono_literals;
using zanth::Lifetime;

// Counts how often each kind of thing a store holds still reaches it.
struct Reached {
    int signal = 0;
    int notifier = 0;
    int singleShot = 0;
    int repeat = 0;
    int ownedTimer = 0;
};

struct Held {
    QObject sender;
    QProperty<int> property{0};
    Reached reached;
    QStringList ended;
};

// The callbacks keep a reference to held, so it has to outlive the lifetime, whose undos still
// write to it while it is being destroyed.
void holdEverything(Lifetime& lifetime, Held& held) {
    lifetime.own(
        QObject::connect(&held.sender, &QObject::objectNameChanged, [&held] { ++held.reached.signal; }));
    lifetime.own(held.property.addNotifier([&held] { ++held.reached.notifier; }));
    lifetime.singleShot(10s, [&held] { ++held.reached.singleShot; });
    lifetime.repeat(1s, [&held] { ++held.reached.repeat; });
    // This timer is started outside the lifetime and then handed over, so it covers adopting a
    // timer as well as creating one.
    lifetime.own(zanth::timers::periodic(1s, [&held] { ++held.reached.ownedTimer; }));
    lifetime.onEnd([&held] { held.ended << "first"; });
    // Placed between the other two, so in reverse order it throws after "last" and before "first";
    // seeing "first" proves the remaining undos still ran.
    lifetime.onEnd([] { throw std::runtime_error("an undo that fails"); });
    lifetime.onEnd([&held] { held.ended << "last"; });
}

void poke(Held& held, testing_support::ManualTimers& timers) {
    // Both values must really change, since Qt announces neither an unchanged object name nor an
    // unchanged property value.
    held.sender.setObjectName(held.sender.objectName() + "x");
    held.property = held.property.value() + 1;
    // Ten seconds just reaches the 10s single shot and gives each 1s timer ten ticks.
    timers.advance(10s);
}

TEST(Lifetime, EndsWhatItHoldsOnEndAndOnDestruction) {
    for (const bool byDestruction : {false, true}) {
        SCOPED_TRACE(byDestruction ? "destroyed" : "end()");
        testing_support::ManualTimers timers;
        Held held;
        // The optional lets the same variable be ended by reset() or by end(). Declared after
        // timers and held, it is destroyed before them.
        std::optional<Lifetime> lifetime;
        lifetime.emplace();
        holdEverything(*lifetime, held);

        poke(held, timers);
        EXPECT_EQ(held.reached.signal, 1);
        EXPECT_EQ(held.reached.notifier, 1);
        EXPECT_EQ(held.reached.singleShot, 1);
        EXPECT_EQ(held.reached.repeat, 10);
        EXPECT_EQ(held.reached.ownedTimer, 10);
        EXPECT_TRUE(held.ended.isEmpty());

        if (byDestruction)
            lifetime.reset();
        else
            lifetime->end();
        // The latest first; a failing undo does not stop the others.
        EXPECT_EQ(held.ended, QStringList({"last", "first"}));
        EXPECT_EQ(timers.activeCount(), 0);

        const Reached before = held.reached;
        // The name goes from "x" to "xx" and the property from 1 to 2, so both sources do fire
        // again. The single shot is not compared afterwards because it was already spent in the
        // first round.
        poke(held, timers);
        EXPECT_EQ(held.reached.signal, before.signal);
        EXPECT_EQ(held.reached.notifier, before.notifier);
        EXPECT_EQ(held.reached.repeat, before.repeat);
        EXPECT_EQ(held.reached.ownedTimer, before.ownedTimer);

        // After reset() the optional is empty, so the second end() is tried only in the pass that
        // ended the store explicitly.
        if (lifetime) {
            lifetime->end();
            EXPECT_EQ(held.ended.size(), 2) << "end() ran the undos again";
        }
    }
}

TEST(Lifetime, WhatIsHandedToAnEndedLifetimeEndsAtOnceUntilRestart) {
    testing_support::ManualTimers timers;
    Lifetime lifetime;
    lifetime.end();

    int undone = 0;
    int ticks = 0;
    // With no running generation to wait for, the undo is called inside onEnd itself, which takes
    // undone to 1.
    lifetime.onEnd([&] { ++undone; });
    EXPECT_EQ(undone, 1);
    const Lifetime::TimerHandle timer = lifetime.repeat(1s, [&] { ++ticks; });
    EXPECT_FALSE(timer.isActive());
    timers.advance(5s);
    EXPECT_EQ(ticks, 0);

    lifetime.restart();
    // In the new generation the undo is kept for later, so undone stays at 1 while the repeat
    // ticks twice in 2s.
    lifetime.onEnd([&] { ++undone; });
    lifetime.repeat(1s, [&] { ++ticks; });
    timers.advance(2s);
    EXPECT_EQ(undone, 1);
    EXPECT_EQ(ticks, 2);
    // A restart of a running lifetime ends its generation too.
    lifetime.restart();
    // The restart ran the pending undo, taking undone from 1 to 2, and stopped the repeat, so
    // ticks stays at 2.
    EXPECT_EQ(undone, 2);
    timers.advance(2s);
    EXPECT_EQ(ticks, 2);
}

// Counts the timers that still exist, over the manual ones.
class LiveTimers final : public zanth::TimerSource {
public:
    // Takes over as the current source while it exists and hands back to the manual one on
    // destruction, so it must be created after that one and destroyed before it.
    explicit LiveTimers(testing_support::ManualTimers& manual) : m_manual(manual) { setCurrent(this); }
    ~LiveTimers() override { setCurrent(&m_manual); }
    int live = 0;

    zanth::TimerPtr start(std::chrono::milliseconds interval, bool periodic,
                          std::function<void()> tick) override {
        return std::make_unique<Counted>(m_manual.start(interval, periodic, std::move(tick)), live);
    }

private:
    // The count follows construction and destruction, not cancel(), so a cancelled timer that is
    // still stored somewhere counts as live. It refers to the counter in LiveTimers and must not
    // outlive it.
    struct Counted final : zanth::Timer {
        Counted(zanth::TimerPtr timer, int& live) : timer(std::move(timer)), live(live) { ++live; }
        ~Counted() override { --live; }
        void cancel() override { timer->cancel(); }
        bool isActive() const override { return timer->isActive(); }
        zanth::TimerPtr timer;
        int& live;
    };
    testing_support::ManualTimers& m_manual;
};

TEST(Lifetime, TimerHandleCancelsItsTimerAndRestartingOneOftenKeepsNoDeadTimers) {
    testing_support::ManualTimers timers;
    LiveTimers counted(timers);
    Lifetime lifetime;
    int debounced = 0;
    Lifetime::TimerHandle debounce;
    for (int i = 0; i < 100; ++i) {
        // In the first round the handle is still default-constructed, so cancel() has no timer to
        // act on.
        debounce.cancel();
        debounce = lifetime.singleShot(300ms, [&] { ++debounced; });
    }
    // If cancelled timers were kept until the end, 100 rounds would leave 100 objects. The limit
    // of 2 allows the current timer and one cancelled before it.
    EXPECT_LE(counted.live, 2);
    EXPECT_TRUE(debounce.isActive());
    timers.advance(300ms);
    EXPECT_EQ(debounced, 1);
    EXPECT_FALSE(debounce.isActive());

    debounce = lifetime.singleShot(300ms, [&] { ++debounced; });
    debounce.cancel();
    timers.advance(1s);
    EXPECT_EQ(debounced, 1);
    lifetime.end();
    EXPECT_EQ(counted.live, 0);
}

TEST(Lifetime, GuardReadsDeadOnceItsGenerationEnded) {
    Lifetime lifetime;
    const Lifetime::Guard first = lifetime.guard();
    const Lifetime::Guard copy = first;
    EXPECT_TRUE(first.alive());
    EXPECT_TRUE(copy.alive());
    EXPECT_FALSE(Lifetime::Guard().alive());

    lifetime.end();
    EXPECT_FALSE(first.alive());
    EXPECT_FALSE(copy.alive());
    // A guard taken between end() and restart() belongs to no running generation, and the restart
    // below does not revive it.
    const Lifetime::Guard whileEnded = lifetime.guard();
    EXPECT_FALSE(whileEnded.alive());

    lifetime.restart();
    const Lifetime::Guard second = lifetime.guard();
    EXPECT_FALSE(first.alive()) << "a guard of the first run came alive again after the restart";
    EXPECT_FALSE(whileEnded.alive());
    EXPECT_TRUE(second.alive());

    lifetime.restart();
    EXPECT_FALSE(second.alive());
    EXPECT_TRUE(lifetime.guard().alive());
}

TEST(Lifetime, GuardOutlivingItsLifetimeReadsDead) {
    auto lifetime = std::make_unique<Lifetime>();
    const Lifetime::Guard guard = lifetime->guard();
    Lifetime::TimerHandle timer = lifetime->repeat(1h, [] {});
    lifetime.reset();
    EXPECT_FALSE(guard.alive());
    EXPECT_FALSE(timer.isActive());
    // The handle may be used after its lifetime is gone; cancel() then has to return without
    // reaching into it.
    timer.cancel();
}

// Over QTimer (no test source installed): a store disposed from its own timer's tick.
TEST(Lifetime, TickThatEndsItsLifetimeOverQtTimers) {
    Lifetime lifetime;
    int ticks = 0;
    lifetime.repeat(0ms, [&] {
        ++ticks;
        // Ends the lifetime while its own timer's callback is still running, so the timer is
        // released from inside its tick.
        lifetime.end();
    });
    QDeadlineTimer deadline(5s);
    while (ticks == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // A 0ms repeat that had survived would tick again in these extra rounds, so they give a second
    // tick the chance to show.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(ticks, 1);
}

} // namespace
