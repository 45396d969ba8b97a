// The room page on top of the navigation stack, as the desktop notifications read it.

#include "common/run_sync.h"
#include "zanth_common/router/route_tree.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_messenger/stores/last_open_room_id_state.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <deque>

using namespace zanth;
using zanth::messenger::LastOpenRoomIdState;

namespace {

void settleLastRoomRouter() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace

TEST(LastOpenRoomIdState, FollowsTheRoomPageOnTopPushedOrReachedByItsAddress) {
    ZanthRouter router(declareRouteTree());
    router.start(QStringLiteral("/messenger"));
    LastOpenRoomIdState state;
    testing_support::runSync(state.initialize(router));
    EXPECT_EQ(state.lastRoomId(), std::nullopt);

    std::deque<QCoro::Task<QVariant>> pushes;
    const auto pushRoom = [&](const QString& encoded, const QString& below = {}) {
        pushes.push_back(router.push(QStringLiteral("/messenger/room/") + encoded +
                                     (below.isEmpty() ? QString() : "/" + below)));
        settleLastRoomRouter();
    };
    const auto pop = [&] {
        router.pop();
        settleLastRoomRouter();
    };
    using Step = std::function<void()>;
    struct Case {
        const char* what;
        Step step;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"push A", [&] { pushRoom("!a--lumo.test"); }, QString("!a--lumo.test")},
        {"push B", [&] { pushRoom("!b--lumo.test"); }, QString("!b--lumo.test")},
        // A page of the room over it is not a room page: the room below still counts.
        {"push B's details", [&] { pushRoom("!b--lumo.test", "details"); }, QString("!b--lumo.test")},
        {"pop the details", pop, QString("!b--lumo.test")},
        {"pop B", pop, QString("!a--lumo.test")},
        {"pop A", pop, std::nullopt},
        // A room reached by its address is the declared location: open as well, under what is pushed.
        {"go to C", [&] { router.go(QStringLiteral("/messenger/room/!c--lumo.test")); }, QString("!c--lumo.test")},
        {"push D over C", [&] { pushRoom("!d--lumo.test"); }, QString("!d--lumo.test")},
        {"pop D", pop, QString("!c--lumo.test")},
        // The id as typed, with its colon, reads in the encoded form.
        {"go to E by its raw id", [&] { router.go(QStringLiteral("/messenger/room/!e:lumo.test")); },
         QString("!e--lumo.test")},
        {"go to the list", [&] { router.go(QStringLiteral("/messenger")); }, std::nullopt},
    };
    for (const Case& c : cases) {
        c.step();
        EXPECT_EQ(state.lastRoomId(), c.expected) << c.what;
    }

    // A notification's click names the room before the router gets there.
    state.setLastRoomId(QString("!e--lumo.test"));
    EXPECT_EQ(state.lastRoomId(), QString("!e--lumo.test"));
}
