// The stores of a channel post's comment thread and of the poll pages, against the stand: the
// root store connected and cold-synced, a manual clock, the thread page's view as a fake.

#include "fake_thread_viewport.h"

#include "app/zanth_messenger/stores/rooms_fixture.h"

#include "zanth_common/utils/screen_hooks.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/services/matrix_paths.h"
#include "zanth_messenger/services/repository_room_backend.h"
#include "zanth_messenger/stores/create_poll_state_local.h"
#include "zanth_messenger/stores/messenger_threads_state.h"
#include "zanth_messenger/stores/poll_result_state_local.h"
#include "zanth_messenger/stores/room_membership_state.h"
#include "zanth_messenger/stores/room_state.h"
#include "zanth_messenger/stores/thread_state.h"

#include <boost/json/parse.hpp>

#include <gtest/gtest.h>

namespace messenger_stand {

namespace thread_pages {

// channel() lists both as members, so send() can write in their names beside the creator kLogin.
const QString kCommenterLogin = QStringLiteral("pavel.kuznetsov@rf.lumo.test");
const QString kVoterLogin = QStringLiteral("anna.sokolova@go.lumo.test");
using ViewDirection = ThreadViewport::UserDirection;

// The object comes back by value because the parsed JSON is a temporary that dies with the
// statement. parse() throws on malformed text, so a broken reply ends the test here instead of
// passing as an empty object.
boost::json::object bodyJson(const QByteArray& body) {
    return boost::json::parse(body.toStdString()).as_object();
}

// Adds the room backend and the senders of channel events to the room stand. Test data goes in
// through the stand's control requests, as if other clients had written it; the stores under test
// then fetch it over the ordinary Matrix requests, which the stand records.
class ThreadAndPollPagesStand : public RoomsStand {
protected:
    void SetUp() override {
        RoomsStand::SetUp();
        // Repository and storage are handed over as callables, so they are looked up at each use
        // and not fixed when the backend is built.
        backend = std::make_unique<RepositoryRoomBackend>(
            [] { return ServiceRegistry::instance().find<MessengerRepository>(); },
            [this] { return storage.get(); });
        backend->install();
        // Stubs for the platform's notifications: none are active and cancelling does nothing. The
        // lambdas are coroutines, so they capture nothing: captures would live in the closure
        // object, not in the coroutine frame.
        helpers::screenHooks().activeNotificationIds = []() -> QCoro::Task<QList<int>> { co_return QList<int>(); };
        helpers::screenHooks().cancelNotification = [](int) -> QCoro::Task<void> { co_return; };
    }
    // The hooks outlive a single test, so they are emptied here. The root is disposed before the
    // base teardown, and it may be null if a test never connected it. The backend goes last, so it
    // still exists while the base shuts down.
    void TearDown() override {
        helpers::screenHooks().activeNotificationIds = {};
        helpers::screenHooks().cancelNotification = {};
        if (root)
            runSync(root->dispose());
        RoomsStand::TearDown();
        backend.reset();
    }

    // Creates a public room through the stand and returns its id. The logins are pasted into the
    // JSON unescaped, so they must hold no quotes or backslashes.
    QString channel() {
        const QByteArray body = R"({"creator": ")" + kLogin.toUtf8() + R"(", "name": "Канал", "preset": "public_chat", "members": [")" +
                                kCommenterLogin.toUtf8() + R"(", ")" + kVoterLogin.toUtf8() + R"("]})";
        return QString::fromStdString(
            std::string(bodyJson(stand.control("POST", "/_stand/homeserver/rooms", body)).at("room_id").as_string()));
    }
    // Sends an event as the given user and returns its id. The content is pasted in as it stands
    // and must be a complete JSON value. Without ts the originServerTs field is left out
    // altogether; a test that relies on order by time has to pass one.
    QString send(const QString& login, const QString& room, const QByteArray& type, const QByteArray& content,
                 std::optional<qint64> ts = std::nullopt) {
        const QByteArray date = ts ? ", \"originServerTs\": " + QByteArray::number(*ts) : QByteArray();
        const QByteArray sent =
            stand.control("POST", "/_stand/homeserver/send",
                          R"({"sender": ")" + login.toUtf8() + R"(", "roomId": ")" + room.toUtf8() + R"(", "type": ")" +
                              type + R"(", "content": )" + content + date + "}");
        return QString::fromStdString(std::string(bodyJson(sent).at("event_id").as_string()));
    }
    // The number i sets both the text and the time, one second apart: comment 0 is dated
    // 1700000000000 and comment 249 is dated 1700000249000. Order by time is therefore order by
    // number, which the paging checks rely on.
    QString comment(const QString& login, const QString& room, const QString& post, int i) {
        return send(login, room, "m.comment",
                    R"({"msgtype": "m.text", "body": "комментарий )" + QByteArray::number(i) +
                        R"(", "m.relates_to": {"rel_type": "m.thread", "event_id": ")" + post.toUtf8() + R"("}})",
                    1700000000000 + qint64(i) * 1000);
    }
    // The room opened with its history, and comments allowed under the post.
    RoomState& openWithThreads(const QString& room, const QStringList& posts) {
        RoomState* state = root->getRoomState(room);
        runSync(state->initialize(std::nullopt, std::nullopt, true));
        // The posts must have reached the history before getEventById() is dereferenced below.
        // EXPECT stands here because gtest's ASSERT macros return without a value and do not
        // compile in a function that returns one.
        EXPECT_TRUE(spinUntil([&] {
            return std::all_of(posts.cbegin(), posts.cend(),
                               [&](const QString& p) { return state->historyState()->knowAboutEvent(p); });
        }));
        for (const QString& post : posts)
            runSync(state->membership().toggleAllowThreads(*state->historyState()->getEventById(post)));
        return *state;
    }
    // Keeps the order but skips entries whose class is not EventClass::event, so the result can be
    // shorter than the list passed in.
    static QStringList bodies(const QList<Event>& events) {
        QStringList out;
        for (const Event& e : events) {
            if (e.eventClass() == EventClass::event)
                out << e.body();
        }
        return out;
    }
    // The GET requests for the post's relations, the Matrix endpoint that pages through an event's
    // children. The ids go through pathSegment() because they hold characters that need escaping
    // in a path.
    std::vector<testsupport::RecordedRequest> commentPages(const QString& room, const QString& post) {
        return requestsTo(QStringLiteral("/_matrix/client/v1/rooms/") + zanth::pathSegment(room) + "/relations/" +
                              zanth::pathSegment(post),
                          "GET");
    }

    // Moves the clock and waits for the sync step a tick started.
    void step(std::chrono::milliseconds by) {
        // The clock is manual, so no sync tick fires until it is moved. The result of the wait is
        // dropped: callers repeat step() inside a spinUntil() with their own condition, and that
        // one decides.
        timers.advance(by);
        spinUntil([this] { return !root->syncState().isSyncing(); });
    }
    // Real time, not the manual clock. It is for checks that nothing happens, where there is no
    // condition to wait for: an unwanted request gets 300ms to show itself.
    void settle() { wait(300ms); }

    std::unique_ptr<RepositoryRoomBackend> backend;
};

// Walks 250 comments in pages of 100. From the oldest end come 0 to 99, then 100 to 199. The jump
// drops these and loads 249 down to 150 into the upper list; scrolling up adds 149 to 50, then 49
// to 0, and the joined 250 end up in the lower list.
TEST_F(ThreadAndPollPagesStand, ALongThreadPagesBothWaysAroundTheCentre) {
    connectRoot();
    const QString room = channel();
    // Dated before the first comment, so the post is older than its whole thread.
    const QString post = send(kLogin, room, "m.room.message", R"({"msgtype": "m.text", "body": "пост"})", 1690000000000);
    for (int i = 0; i < 250; ++i)
        comment(kCommenterLogin, room, post, i);
    openWithThreads(room, {post});
    // Setting up the room made requests of its own; clearing them lets the count below cover just
    // what the thread loads.
    stand.clearRequests();

    ThreadState* thread = root->threadsState().getThreadState(room, post);
    // Asking twice gives the same object, and the single request counted below shows that the
    // second call starts no second load.
    EXPECT_EQ(root->threadsState().getThreadState(room, post), thread);
    // Waits for the loading flag as well as the size, so that the state is checked after the load
    // has finished and not in the middle of it.
    ASSERT_TRUE(spinUntil([&] { return thread->rawEvents().size() == 100 && !thread->isBottomLoading(); }));
    EXPECT_EQ(commentPages(room, post).size(), 1u);
    EXPECT_TRUE(thread->threadAllowed());
    // The title counts 250 while 100 are loaded, so it does not come from the length of the list.
    EXPECT_EQ(thread->pageTitle(), "250 комментариев");
    EXPECT_EQ(thread->discussionDividerText(), "Начало обсуждения");
    // A held token means there are more pages that way; it is empty once that end is reached, as
    // the checks after the jump show.
    ASSERT_TRUE(thread->bottomToken().has_value());
    EXPECT_TRUE(thread->showScrollDownButton());
    EXPECT_EQ(bodies(thread->messages()).first(), "комментарий 0");

    FakeThreadViewport view;
    thread->attachViewport(&view);
    thread->setThreadHeight(100);
    thread->setDiscussionDividerHeight(40);
    // With 500 and 250 the list must stay at 100 events; with 600 and 150 further down the next
    // page must come. Each scroll is followed by 20ms on the manual clock before its outcome is
    // checked.
    view.scroll(ViewDirection::towardsEnd, 500, 250);
    timers.advance(20ms);
    settle();
    EXPECT_EQ(thread->rawEvents().size(), 100);
    EXPECT_DOUBLE_EQ(thread->anchor(), 0.2);
    view.scroll(ViewDirection::towardsEnd, 600, 150);
    timers.advance(20ms);
    ASSERT_TRUE(spinUntil([&] { return thread->rawEvents().size() == 200 && !thread->isBottomLoading(); }));

    // To the newest end: both lists go, the newest page comes above the centre, then the scroll.
    auto jumping = thread->jumpBottom();
    // The jump has been started but not awaited, so its middle state can be seen: the page is
    // loaded and no animation has begun.
    ASSERT_TRUE(spinUntil([&] { return thread->rawOldestEvents().size() == 100 && !thread->isTopLoading(); }));
    EXPECT_TRUE(thread->rawEvents().isEmpty());
    EXPECT_EQ(thread->bottomToken(), std::nullopt);
    EXPECT_TRUE(thread->topToken().has_value());
    // The upper list runs from newest to oldest, away from the centre, so its first entry is the
    // newest comment.
    EXPECT_EQ(bodies(thread->oldestMessages()).first(), "комментарий 249");
    EXPECT_TRUE(view.animations.isEmpty());
    // The rest of the jump waits on the manual clock. Moving it has to come before runSync(),
    // which would otherwise wait for a timer that nothing fires.
    timers.advance(100ms);
    runSync(std::move(jumping));
    ASSERT_EQ(view.animations.size(), 1);
    EXPECT_EQ(view.animations[0].offset, view.max);
    EXPECT_EQ(view.animations[0].duration, 50ms);
    EXPECT_EQ(view.animations[0].curve, QEasingCurve::InOutCubic);

    // Up near the top: older pages into the upper list; the one reaching the oldest moves it below.
    view.scroll(ViewDirection::towardsStart, 100, 0);
    timers.advance(20ms);
    ASSERT_TRUE(spinUntil([&] { return thread->rawOldestEvents().size() == 200 && !thread->isTopLoading(); }));
    view.scroll(ViewDirection::towardsStart, 50, 0);
    timers.advance(20ms);
    // The last page brings 50, and 200 + 50 = 250. With the oldest reached, the events move to the
    // lower list, which runs the other way: 0 comes first and 249 last.
    ASSERT_TRUE(spinUntil([&] { return thread->rawEvents().size() == 250; }));
    EXPECT_TRUE(thread->rawOldestEvents().isEmpty());
    EXPECT_EQ(thread->topToken(), std::nullopt);
    EXPECT_EQ(bodies(thread->messages()).first(), "комментарий 0");
    EXPECT_EQ(bodies(thread->messages()).last(), "комментарий 249");
}

// Follows one thread through changes from outside (a sync that adds and removes comments) and from
// the user (a refused send, a successful one, deletes under a lowered power level). A second,
// empty thread shows that comments are sorted by their root post.
TEST_F(ThreadAndPollPagesStand, CommentsArriveBySyncGoAndComeBackAfterAFailedSend) {
    connectRoot();
    const QString room = channel();
    const QString post = send(kLogin, room, "m.room.message", R"({"msgtype": "m.text", "body": "пост"})");
    const QString other = send(kLogin, room, "m.room.message", R"({"msgtype": "m.text", "body": "другой"})");
    QStringList pavels;
    for (int i = 0; i < 21; ++i)
        pavels << comment(kCommenterLogin, room, post, i);
    RoomState& state = openWithThreads(room, {post, other});
    ThreadState* thread = root->threadsState().getThreadState(room, post);
    ThreadState* empty = root->threadsState().getThreadState(room, other);
    // The empty thread has no size to wait for, so its loading flag alone tells that it is done.
    ASSERT_TRUE(spinUntil([&] { return thread->rawEvents().size() == 21 && !empty->isBottomLoading(); }));
    // 21 takes the singular in Russian, unlike 250 above, so this covers another plural form.
    EXPECT_EQ(thread->pageTitle(), "21 комментарий");
    EXPECT_EQ(empty->pageTitle(), "Комментарии");
    EXPECT_EQ(empty->discussionDividerText(), "Комментариев пока нет...");
    EXPECT_FALSE(empty->showScrollDownButton());
    EXPECT_EQ(empty->anchor(), 0);

    // By sync: a comment of this thread joins, one of another root does not; a redaction removes.
    comment(kCommenterLogin, room, post, 100);
    comment(kCommenterLogin, room, other, 101);
    // Written out by hand because a redaction names its target in a top-level "redacts" key, which
    // send() has no place for.
    stand.control("POST", "/_stand/homeserver/send",
                  R"({"sender": ")" + kCommenterLogin.toUtf8() + R"(", "roomId": ")" + room.toUtf8() +
                      R"(", "type": "m.room.redaction", "content": {}, "redacts": ")" + pavels[0].toUtf8() + R"("})");
    // The three changes may arrive in different sync steps, so the clock moves a second per try
    // until they have all shown up. The size then stays at 21: one comment gained, one lost.
    ASSERT_TRUE(spinUntil([&] {
        step(1s);
        return bodies(thread->rawEvents()).contains("комментарий 100") && !empty->rawEvents().isEmpty() &&
               !bodies(thread->rawEvents()).contains("комментарий 0");
    }));
    EXPECT_EQ(thread->rawEvents().size(), 21);
    EXPECT_EQ(bodies(empty->rawEvents()), QStringList({"комментарий 101"}));

    // A refused comment goes back into the input.
    testsupport::StandScript refuse;
    refuse.method = "PUT";
    // {txnId} stands for the transaction id, which the client picks per send and the test cannot
    // know.
    refuse.path = "/_matrix/client/v3/rooms/" + room + "/send/m.comment/{txnId}";
    refuse.status = 403;
    refuse.json = R"({"errcode": "M_FORBIDDEN", "error": "нельзя"})";
    stand.script(refuse);
    thread->handleInputText("мой ответ");
    runSync(thread->send());
    EXPECT_EQ(thread->inputText(), "мой ответ");
    EXPECT_EQ(thread->inputController().text(), "мой ответ");

    // Nothing is typed again: this sends the text that the refusal put back. The input is empty at
    // once, before the reply, and this time the comment goes through.
    auto sending = thread->send();
    EXPECT_EQ(thread->inputText(), std::nullopt);
    ASSERT_TRUE(spinUntil([&] { return bodies(thread->rawEvents()).contains("мой ответ"); }));
    // After the comment has appeared, the remainder of send() still waits on the manual clock.
    timers.advance(100ms);
    runSync(std::move(sending));

    // At level 75 only the own comments may go.
    const Event mine = *std::find_if(thread->rawEvents().cbegin(), thread->rawEvents().cend(),
                                     [](const Event& e) { return e.body() == "мой ответ"; });
    const Event pavels1 = *std::find_if(thread->rawEvents().cbegin(), thread->rawEvents().cend(),
                                        [](const Event& e) { return e.body() == "комментарий 1"; });
    EXPECT_TRUE(thread->canDeleteComment(pavels1));
    send(kLogin, room, "m.room.power_levels", R"({"users": {")" + kMe.toUtf8() + R"(": 75}})");
    ASSERT_TRUE(spinUntil([&] {
        step(1s);
        return state.room()->ownPowerLevel() == 75;
    }));
    EXPECT_FALSE(thread->canDeleteComment(pavels1));
    EXPECT_TRUE(thread->canDeleteComment(mine));
    // deleteComment() checks the right itself: called for another user's comment, it leaves it in
    // place.
    runSync(thread->deleteComment(pavels1));
    EXPECT_TRUE(bodies(thread->rawEvents()).contains("комментарий 1"));
    runSync(thread->deleteComment(mine));
    EXPECT_FALSE(bodies(thread->rawEvents()).contains("мой ответ"));
}

// Fills in the form, checks the event it puts on the wire, then has a second submit refused to see
// that the form keeps its input.
TEST_F(ThreadAndPollPagesStand, TheFormSendsThePollAsComposed) {
    connectRoot();
    const QString room = channel();
    RoomState& state = *root->getRoomState(room);
    runSync(state.initialize());
    CreatePollStateLocal form(false, std::nullopt, state.room(), [this] { return root->repository(); });
    runSync(form.initialize());
    form.setPollType(form.pollKinds().at(1));
    form.articleState()->setControllerText("Куда едем летом?");
    form.addEmptyOption();
    form.addEmptyOption();
    form.options()[0]->setControllerText("Море");
    // The same text twice on purpose. The form becomes valid below through removeAllEmpties()
    // alone, so left-over empty options block it and equal answers do not; both are sent.
    form.options()[1]->setControllerText("Море");
    form.setMultipleChoice(true);
    ASSERT_FALSE(form.isValid());
    form.removeAllEmpties(0);
    ASSERT_TRUE(form.isValid());
    stand.clearRequests();
    runSync(form.submit());
    EXPECT_FALSE(form.isLoading());
    EXPECT_TRUE(form.error().isEmpty()) << form.error().toStdString();
    const auto sends = requestsTo("/_matrix/client/v3/rooms/" + zanth::pathSegment(room) + "/send/m.poll.start", "PUT");
    ASSERT_EQ(sends.size(), 1u);
    const auto start = bodyJson(sends[0].body).at("poll.start").as_object();
    EXPECT_EQ(start.at("kind").as_string(), "poll.undisclosed");
    // With multiple choice on, the limit equals the number of answers, here 2.
    EXPECT_EQ(start.at("max_selections").as_int64(), 2);
    EXPECT_EQ(start.at("answers").as_array().size(), 2u);
    EXPECT_EQ(start.at("question").at("body").as_string(), "Куда едем летом?");

    testsupport::StandScript refuse;
    refuse.method = "PUT";
    refuse.path = "/_matrix/client/v3/rooms/" + room + "/send/m.poll.start/{txnId}";
    refuse.status = 403;
    refuse.json = R"({"errcode": "M_FORBIDDEN", "error": "нельзя"})";
    stand.script(refuse);
    runSync(form.submit());
    // The first submit left the error empty, so this text comes from the refusal. Just the ending
    // is compared, which allows for text ahead of it.
    EXPECT_TRUE(form.error().endsWith("Не удалось создать опрос")) << form.error().toStdString();
    EXPECT_EQ(form.options().size(), 2);
}

// Feeds in votes that must count beside ones that must not: a redacted vote, an unknown answer id
// and a response without answers.
TEST_F(ThreadAndPollPagesStand, ResultsCountEachVotersLatestVoteOnce) {
    connectRoot();
    const QString room = channel();
    const QString pollId = send(kLogin, room, "m.poll.start",
                                R"({"text": "Куда?", "poll.start": {"question": {"body": "Куда?", "msgtype": "m.text", "text": "Куда?"},
                                    "kind": "poll.disclosed", "max_selections": 2,
                                    "answers": [{"id": "a", "text": "Море"}, {"id": "b", "text": "Горы"}]}})");
    // answers is pasted in as a JSON array. The times are explicit and rising, so which vote is a
    // user's latest is fixed.
    const auto vote = [&](const QString& login, const QByteArray& answers, qint64 ts) {
        return send(login, room, "poll.response",
                    R"({"m.relates_to": {"rel_type": "m.vote", "event_id": ")" + pollId.toUtf8() +
                        R"("}, "poll.response": {"answers": )" + answers + "}}",
                    ts);
    };
    vote(kLogin, R"(["a", "b"])", 1700000001000);
    vote(kCommenterLogin, R"(["a"])", 1700000002000);
    // Anna voted, took it back and voted again; a vote for an answer the poll lacks counts nowhere.
    const QString first = vote(kVoterLogin, R"(["b"])", 1700000003000);
    stand.control("POST", "/_stand/homeserver/send",
                  R"({"sender": ")" + kVoterLogin.toUtf8() + R"(", "roomId": ")" + room.toUtf8() +
                      R"(", "type": "m.room.redaction", "content": {}, "redacts": ")" + first.toUtf8() + R"("})");
    vote(kVoterLogin, R"(["a", "zzz"])", 1700000004000);
    // A response with the relation but no answers. It must neither break the count nor cancel this
    // user's earlier vote for "a".
    send(kCommenterLogin, room, "poll.response",
         R"({"m.relates_to": {"rel_type": "m.vote", "event_id": ")" + pollId.toUtf8() + R"("}})");
    RoomState& state = *root->getRoomState(room);
    runSync(state.initialize(std::nullopt, std::nullopt, true));
    ASSERT_TRUE(spinUntil([&] { return state.historyState()->knowAboutEvent(pollId); }));
    const MessagePoll poll = state.historyState()->getEventById(pollId)->asPoll();

    PollResultStateLocal results(poll, state.room(), [this] { return root->repository(); });
    runSync(results.initialize());
    // initialize() returns while the votes are still loading, so the loading state can be seen
    // before the wait.
    EXPECT_TRUE(results.showLoadingAlone());
    ASSERT_TRUE(spinUntil([&] { return !results.isLoading(); }));
    EXPECT_TRUE(results.error().isEmpty());
    // Ours for A and B, Pavel's for A, Anna's latest for A (its unknown answer left out).
    QStringList entries;
    // Reduces each entry to whose it is and the answer id. An empty name becomes "?", which is not
    // in the expected list, so a voter whose name was not resolved fails the test.
    for (const PollVoter& voter : results.voters())
        entries << (voter.name.endsWith(" (Вы)") ? "me" : voter.name.isEmpty() ? "?" : "other") + (" " + voter.answer.id);
    // Sorted, so the check does not depend on the order of the voters.
    entries.sort();
    EXPECT_EQ(entries, QStringList({"me a", "me b", "other a", "other a"}));
    // Counts chosen answers and not people: three users voted, with 2 + 1 + 1 answers.
    EXPECT_EQ(results.votedCount(), 4);
    // Held once although the server sends it again.
    const qsizetype held = results.events().size();
    // Hands the store its own events again; neither the events nor the voters may grow.
    results.handleEvents(results.events());
    EXPECT_EQ(results.events().size(), held);
    EXPECT_EQ(results.voters().size(), 4);
}

} // namespace thread_pages

} // namespace messenger_stand
