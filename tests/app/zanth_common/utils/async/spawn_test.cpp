/*
 * Checks what spawn does with a task, or a callable that returns one: where an escaping exception
 * is reported, how long the closure lives, and what happens when the owner dies first. Gate parks
 * a coroutine until the test calls open(), which resumes it on the same stack, so results can be
 * checked on the next line without an event loop. The fixture gathers reports from the failure
 * hook and from the log, and puts both previous handlers back after each test.
 */
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_common/utils/async/spawn.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <coroutine>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using namespace zanth;

// Suspends the awaiting coroutine until the test opens it. Copies share one
// state: the promise awaits a copy of what co_await is given.
class Gate {
public:
    bool await_ready() const noexcept { return false; }
    // There is room for one handle, so a second coroutine waiting on the same gate would replace
    // the first.
    void await_suspend(std::coroutine_handle<> handle) const { *m_waiting = handle; }
    void await_resume() const noexcept {}

    bool isWaiting() const { return bool(*m_waiting); }
    // The slot is emptied before the resume, so the coroutine may wait on the gate again while it
    // runs. Call this only when isWaiting() is true, because resuming a null handle is undefined.
    void open() { std::exchange(*m_waiting, {}).resume(); }

private:
    std::shared_ptr<std::coroutine_handle<>> m_waiting = std::make_shared<std::coroutine_handle<>>();
};

// Over a Qt class with a name of its own, so that this file needs no moc.
class Owner : public QTimer {
public:
    // Dies with the owner, which is what turns the guards taken from it dead.
    Lifetime lifetime;
    int applied = 0;
};

// Has no std::exception base, so a handler that catches only that type would miss it.
struct NotAStdException {};

// Records what the failure hook and the async log category see.
class SpawnTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hook captures the fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        previousHook =
            setAsyncFailureHook([this](const AsyncFailure& failure) { failures.push_back(failure); });
        previousHandler = qInstallMessageHandler(&SpawnTest::capture);
        logged().clear();
    }
    void TearDown() override {
        qInstallMessageHandler(previousHandler);
        setAsyncFailureHook(previousHook);
    }

    // Static because a Qt message handler is a plain function pointer and cannot carry the
    // fixture. The list therefore outlives each test and SetUp clears it.
    static QStringList& logged() {
        static QStringList messages;
        return messages;
    }
    static void capture(QtMsgType, const QMessageLogContext& context, const QString& message) {
        if (context.category && std::strcmp(context.category, "lumo.async") == 0)
            logged() << message;
    }

    std::vector<AsyncFailure> failures;
    AsyncFailureHook previousHook;
    QtMessageHandler previousHandler = nullptr;
    Gate gate;
};

// The gate is taken by value so that the coroutine frame owns its copy; a reference could dangle
// once the caller returns.
QCoro::Task<void> failAfter(Gate gate, bool suspend) {
    if (suspend)
        co_await gate;
    throw std::runtime_error("the reply is not a JSON object");
}

TEST_F(SpawnTest, AnEscapingExceptionIsLoggedWithItsLabelAndHandedToTheHook) {
    struct Case {
        const char* name;
        bool suspend;
        std::function<void(Owner*, Gate)> start;
    };
    const std::vector<Case> cases = {
        {"task, thrown before the first co_await", false,
         [](Owner* owner, Gate gate) { spawn(owner, failAfter(gate, false), "ContactsState::refresh"); }},
        {"task, thrown after a resume", true,
         [](Owner* owner, Gate gate) { spawn(owner, failAfter(gate, true), "ContactsState::refresh"); }},
        {"callable, thrown after a resume", true,
         [](Owner* owner, Gate gate) {
             spawn(
                 owner,
                 [gate]() -> QCoro::Task<void> {
                     co_await gate;
                     throw std::runtime_error("the reply is not a JSON object");
                 },
                 "ContactsState::refresh");
         }},
        {"callable that throws instead of returning a task", false,
         [](Owner* owner, Gate) {
             // Without co_await or co_return this lambda is an ordinary function, so it throws
             // from the call itself and no task ever exists.
             spawn(
                 owner,
                 []() -> QCoro::Task<void> { throw std::runtime_error("the reply is not a JSON object"); },
                 "ContactsState::refresh");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        failures.clear();
        logged().clear();
        Owner owner;
        c.start(&owner, gate);
        // A suspending case must be parked here with nothing reported yet; the others have already
        // failed inside spawn.
        ASSERT_EQ(gate.isWaiting(), c.suspend);
        if (c.suspend) {
            EXPECT_TRUE(failures.empty());
            gate.open();
        }
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_STREQ(failures[0].what, "ContactsState::refresh");
        // Owner declares no Q_OBJECT, so its meta-object is the one of QTimer and that is the name
        // reported.
        EXPECT_STREQ(failures[0].ownerClass, "QTimer");
        EXPECT_TRUE(failures[0].ownerAlive);
        EXPECT_EQ(failures[0].message, "the reply is not a JSON object");
        EXPECT_EQ(failures[0].exceptionType, "std::runtime_error");
        EXPECT_TRUE(failures[0].error);
        ASSERT_EQ(logged().size(), 1);
        EXPECT_TRUE(logged()[0].contains("ContactsState::refresh")) << logged()[0].toStdString();
        EXPECT_TRUE(logged()[0].contains("the reply is not a JSON object")) << logged()[0].toStdString();
    }
}

TEST_F(SpawnTest, AnExceptionOfAnyTypeIsReportedAndAFailingHookIsContained) {
    spawn(
        nullptr, []() -> QCoro::Task<void> { throw NotAStdException{}; }, "Logout::run");
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].ownerClass, nullptr);
    EXPECT_TRUE(failures[0].exceptionType.contains("NotAStdException"))
        << failures[0].exceptionType.toStdString();
    // The report carries the exception itself, so its exact type can be recovered by rethrowing
    // it.
    EXPECT_THROW(std::rethrow_exception(failures[0].error), NotAStdException);

    // Replaces the fixture's hook for the rest of this test, so failures gathers nothing more; the
    // log has to show both the task's failure and the hook's.
    setAsyncFailureHook([](const AsyncFailure&) { throw std::runtime_error("hook broke"); });
    logged().clear();
    spawn(nullptr, failAfter(gate, false), "Logout::run");
    // Still here: the hook's own exception went to the log, not out of spawn.
    EXPECT_GE(logged().size(), 2);
}

TEST_F(SpawnTest, TheClosureLivesUntilTheTaskEndsAndIsFreedThen) {
    auto captured = std::make_shared<QString>("room !abc:zanth");
    const std::weak_ptr<QString> watch = captured;
    QString seen;
    // The lambda is a temporary, and a coroutine lambda reads its captures from the closure object
    // rather than from its own frame. Unless spawn keeps the closure, captured would dangle after
    // the first suspension.
    spawn(
        nullptr,
        [this, captured = std::move(captured), &seen]() -> QCoro::Task<void> {
            co_await gate;
            seen = *captured;
        },
        "RoomState::open");
    EXPECT_FALSE(watch.expired());
    gate.open();
    EXPECT_EQ(seen, "room !abc:zanth");
    // The test gave away its own reference, so expiry means the closure was freed as soon as the
    // task ended, within open().
    EXPECT_TRUE(watch.expired());
}

// The owner lives in storage that is overwritten when it dies, so anything that
// still reaches into it afterwards crashes instead of passing by luck.
TEST_F(SpawnTest, AnOwnerDestroyedWhileTheTaskIsSuspendedIsNotTouchedOnResume) {
    for (const bool throwsAfterResume : {false, true}) {
        SCOPED_TRACE(throwsAfterResume ? "throws after resume" : "ends normally");
        failures.clear();
        alignas(Owner) unsigned char storage[sizeof(Owner)];
        // Built in place so that the test controls the memory after the owner is gone; the
        // destructor must then be called by hand.
        Owner* owner = new (storage) Owner;
        bool resumed = false;
        spawn(
            owner,
            [this, owner, guard = owner->lifetime.guard(), &resumed,
             throwsAfterResume]() -> QCoro::Task<void> {
                co_await gate;
                resumed = true;
                // Throws before the guard is looked at, so the failure is reported while the owner
                // is already dead.
                if (throwsAfterResume)
                    throw std::runtime_error("late failure");
                // The guard is held by value and can be asked after the owner is gone; the raw
                // owner pointer may be used only once it reads alive.
                if (!guard.alive())
                    co_return;
                ++owner->applied;
            },
            "ProfileState::load");
        owner->~Owner();
        // A known pattern makes a stray write visible: if the task still ran ++owner->applied, a
        // byte would no longer be 0xA5.
        std::memset(storage, 0xA5, sizeof storage);

        gate.open();
        EXPECT_TRUE(resumed);
        EXPECT_TRUE(std::all_of(std::begin(storage), std::end(storage), [](unsigned char b) {
            return b == 0xA5;
        })) << "the resumed task wrote into its dead owner";
        if (throwsAfterResume) {
            ASSERT_EQ(failures.size(), 1u);
            // The class name is still reported although the owner's memory has been overwritten,
            // and ownerAlive tells that it is gone.
            EXPECT_STREQ(failures[0].ownerClass, "QTimer");
            EXPECT_FALSE(failures[0].ownerAlive);
        } else {
            EXPECT_TRUE(failures.empty());
        }
    }
}

} // namespace
