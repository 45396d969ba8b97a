// The Dazez Notes gate: authorised until a check says otherwise, a lost connection changes nothing
// and offers the retry, a logout makes the password required.
#include "common/qt_printers.h"
#include "common/run_sync.h"
#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/stores/calendar/dazez_notes_state.h"

#include <QCoreApplication>
#include <QObject>

#include <gtest/gtest.h>

using namespace zanth;
using testing_support::runSync;

namespace {

// Both kinds of failure carry the same message and request id, so any difference in how the gate
// reacts comes from noConnection alone.
LoadResult<DazezNotesAuthStatus> refused(bool noConnection) {
    return LoadResult<DazezNotesAuthStatus>::failure(QStringLiteral("Пароль не установлен"), QStringLiteral("r-1"),
                                                     noConnection);
}

} // namespace

TEST(DazezNotesState, ChecksLostConnectionsAndLogout) {
    // Handed out in this order: lost connection, refusal, success. A fourth check would throw from
    // at().
    std::vector<LoadResult<DazezNotesAuthStatus>> replies = {refused(true), refused(false),
                                                             LoadResult<DazezNotesAuthStatus>::success(DazezNotesAuthStatus::authorized)};
    // Index of the next reply and, at the same time, the number of checks made so far.
    int asked = 0;
    DazezNotesState::Collaborators c;
    // Captures the replies and the counter by reference; both are declared before the gate and so
    // outlive it.
    c.checkPassword = [&]() -> QCoro::Task<LoadResult<DazezNotesAuthStatus>> { co_return replies.at(asked++); };
    DazezNotesState gate(c);
    QObject context;
    // Keeps the offered callbacks, so the test decides when the retry happens.
    std::vector<std::function<void()>> retries;
    auto subscription = EventBus::instance().subscribe<NoInternetConnectionException>(
        &context, [&](const NoInternetConnectionException& e) { retries.push_back(e.callback); });
    EXPECT_FALSE(gate.isPassEntryRequired());

    runSync(gate.checkPasswordRequirement());
    // Lets the posted exception reach the subscriber.
    QCoreApplication::processEvents();
    EXPECT_FALSE(gate.isPassEntryRequired()) << "a lost connection keeps the status";
    // The reply did carry a message, but for a lost connection the gate does not show it.
    EXPECT_EQ(gate.error(), QString());
    // Must stop the test on failure, because front() of an empty vector is undefined.
    ASSERT_EQ(retries.size(), 1u);

    // The retry checks again: this time the service refuses.
    retries.front()();
    QCoreApplication::processEvents();
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(gate.isPassEntryRequired());
    EXPECT_EQ(gate.error(), "Пароль не установлен");
    EXPECT_EQ(gate.requestId(), QString()) << "the request id is not kept";
    EXPECT_FALSE(gate.isLoading());

    // The third reply, a success, lifts the requirement left by the refusal.
    runSync(gate.checkPasswordRequirement());
    EXPECT_FALSE(gate.isPassEntryRequired());
    runSync(gate.dispose());
    // Not a return to the initial state: a new gate asks for no password, a disposed one does.
    EXPECT_TRUE(gate.isPassEntryRequired()) << "until the next user's first check";

    // Without a service the check fails as not registered.
    DazezNotesState alone({});
    runSync(alone.checkPasswordRequirement());
    EXPECT_TRUE(alone.isPassEntryRequired());
    // No reply exists here, so this message comes from the gate itself.
    EXPECT_EQ(alone.error(), "Не удалось проверить установленный пользователем пароль в Dazez Notes");
}
