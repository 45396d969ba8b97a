// The stand's homeserver as a Matrix client sees it: sync tokens, the server's aggregations,
// power levels, the data-leak filter, folders, links, media, rate limits and the schema checks.
// Every test ends with no violation of the definitions (the suite's TearDown).

#include "http_test_client.h"
#include "json_compare.h"
#include "shared_stand_suite.h"
#include "teststand_process.h"

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>
#include <gtest/gtest.h>

#include <set>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>

using teststandtest::fetch;
using teststandtest::HttpResult;
using testsupport::parseJson;

namespace {

// The log-in names, as the token request and the control routes take them. The Matrix ids below
// are the same names with "@" turned into "_", an "@" in front and the server name behind, so a
// change to a login has to be made in its id as well.
const QByteArray kIvan = "ivan.petrov@go.lumo.test";
const QByteArray kPavel = "pavel.kuznetsov@rf.lumo.test";
const std::string kIvanId = "@ivan.petrov_go.lumo.test:lumo.test";
const std::string kPavelId = "@pavel.kuznetsov_rf.lumo.test:lumo.test";

// Encodes whatever is not a letter, a digit or one of "-", ".", "_", "~", so an id fits one path
// segment and a JSON filter fits one query value: "!a:b" becomes "%21a%3Ab". The result is plain
// ASCII, so reading it as Latin-1 loses nothing.
QString enc(const std::string& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(text)));
}

// One response, parsed where it is JSON. The json member stays null for an empty or non-JSON body,
// and obj() and str() then throw, which fails the running test; raw keeps the body for failure
// messages.
struct Answer {
    int status = 0;
    boost::json::value json;
    QByteArray raw;
    // The reference points into this Answer, so a test that keeps it must hold the Answer in a
    // named variable.
    const boost::json::object& obj() const { return json.as_object(); }
    // Returns a copy, so it can be called on a temporary, as in mx(...).str("next_batch"). A
    // missing key or a value that is not a string throws.
    std::string str(std::string_view key) const { return std::string(json.at(key).as_string()); }
};

} // namespace

// The fixture works on the stand and the network object it gets from the base. Its helpers return
// values, so they check with EXPECT: the ASSERT macros leave with a bare return, which compiles in
// void functions only.
class HomeserverEndpoint : public testsupport::SharedStandSuite<HomeserverEndpoint> {
protected:
    // The base's set-up goes first, since the log-ins below already talk to the stand. Both users
    // log in anew for each test, so a test may end its own sessions without taking the token from
    // the next one.
    void SetUp() override {
        SharedStandSuite::SetUp();
        ivan = tokenOf(kIvan, "Lumo-2024!");
        // This password holds "+", "&", "=" and "%", which have a meaning of their own in a form
        // body. The log-in works only if tokenOf encodes them and the server decodes them.
        pavel = tokenOf(kPavel, "a+b&c=d%e");
    }

    // Logs in with the password grant and returns the bare access token. The status is not
    // checked: a JSON answer without "access_token" makes at() throw, and the test fails during
    // its set-up.
    QByteArray tokenOf(const QByteArray& login, const QByteArray& password) {
        const QByteArray form = "client_secret=8d3f2a61-4c7e-4b9a-a2d5-6e1f0c9b7a34&grant_type=password"
                                "&client_id=lumo-mobile-app&username=" +
                                QUrl::toPercentEncoding(QString::fromUtf8(login)) +
                                "&password=" + QUrl::toPercentEncoding(QString::fromUtf8(password));
        const HttpResult result =
            fetch(network, "POST", stand->url("/auth/realms/lumo-tst/protocol/openid-connect/token"), form,
                  {{"Content-Type", "application/x-www-form-urlencoded"}});
        return QByteArray::fromStdString(
            std::string(parseJson(result.body.toStdString()).at("access_token").as_string()));
    }

    // Sends one request and waits for its answer. An empty token sends no Authorization header and
    // an empty body no Content-Type, so "{}" and an omitted body are different requests.
    Answer mx(const QByteArray& verb, const QString& path, const QByteArray& token,
              const std::string& body = {}) {
        teststandtest::RawHeaderList headers;
        if (!token.isEmpty())
            headers.append({QByteArray("Authorization"), "Bearer " + token});
        if (!body.empty())
            headers.append({QByteArray("Content-Type"), QByteArray("application/json")});
        const HttpResult result =
            fetch(network, verb, stand->url(path), QByteArray::fromStdString(body), headers);
        // The json member starts as null, and a body that is not declared as JSON stays readable
        // in raw alone.
        Answer answer{result.status, nullptr, result.body};
        if (result.header("Content-Type").contains("json") && !result.body.isEmpty())
            answer.json = parseJson(result.body.toStdString());
        return answer;
    }

    // A room of Ivan's that Pavel has joined.
    std::string sharedRoom(const std::string& preset = "private_chat") {
        // The Matrix preset private_chat makes a room invite-only, so the invitation has to come
        // before the join. The preset is pasted into the JSON unescaped and must hold no quotes or
        // backslashes. InviteLinksJoinUntilTheyExpire compares the room's name, so the two change
        // together.
        const Answer created =
            mx("POST", "/_matrix/client/v3/createRoom", ivan,
               R"({"preset": ")" + preset + R"(", "name": "Общий", "invite": [")" + kPavelId + R"("]})");
        EXPECT_EQ(created.status, 200) << created.raw.constData();
        const std::string roomId = created.str("room_id");
        EXPECT_EQ(mx("POST", "/_matrix/client/v3/rooms/" + enc(roomId) + "/join", pavel, "{}").status, 200);
        return roomId;
    }

    // The transaction id is part of the path, and a repeat by the same user in the same room gives
    // back the first event instead of a new one, so each new message needs its own. The body is
    // pasted in unescaped: a quote or a backslash would break the JSON.
    std::string sendText(const QByteArray& token, const std::string& roomId, const std::string& body,
                         const std::string& txn) {
        const Answer sent =
            mx("PUT", "/_matrix/client/v3/rooms/" + enc(roomId) + "/send/m.room.message/" + enc(txn), token,
               R"({"msgtype": "m.text", "body": ")" + body + R"("})");
        EXPECT_EQ(sent.status, 200) << sent.raw.constData();
        // An error answer has no event id, and str() would throw on it; the empty string lets the
        // test go on after the failed check above.
        return sent.status == 200 ? sent.str("event_id") : std::string();
    }

    // Reads one event as the token's owner sees it. The viewer matters: the sums under "unsigned"
    // mark that user's own reactions and votes. The object is returned by value and so outlives
    // the Answer it came from.
    boost::json::object event(const QByteArray& token, const std::string& roomId,
                              const std::string& eventId) {
        const Answer got =
            mx("GET", "/_matrix/client/v3/rooms/" + enc(roomId) + "/event/" + enc(eventId), token);
        EXPECT_EQ(got.status, 200) << got.raw.constData();
        return got.obj();
    }

    // Access tokens, not logins; SetUp fills both.
    QByteArray ivan;
    QByteArray pavel;
};

TEST_F(HomeserverEndpoint, SyncTokensMoveOnlyWithNewsAndTheTransactionIdGoesToTheSenderOnly) {
    const std::string roomId = sharedRoom();
    // Without "since" this is an initial sync: it lists the joined rooms in full, and its token is
    // the starting point for the later steps.
    const Answer first = mx("GET", "/_matrix/client/v3/sync", pavel);
    ASSERT_EQ(first.status, 200);
    const std::string since = first.str("next_batch");
    EXPECT_TRUE(first.obj().at("rooms").at("join").as_object().contains(roomId));
    // The saved-messages room and the assistant's room come with the account.
    EXPECT_TRUE(first.obj().at("rooms").at("join").as_object().contains(
        "!pavel.kuznetsov_rf.lumo.testfavourites:lumo.test"));

    // Nothing new: the same token at once, also with a "timeout" of 0.
    const Answer idle = mx("GET", "/_matrix/client/v3/sync?since=" + enc(since) + "&timeout=0", pavel);
    // Comparing the whole text shows that an idle answer holds the token and nothing else, not
    // even an empty "rooms".
    EXPECT_EQ(boost::json::serialize(idle.json), R"({"next_batch":")" + since + R"("})");

    const std::string eventId = sendText(ivan, roomId, "Привет", "txn-1");
    const Answer next = mx("GET", "/_matrix/client/v3/sync?since=" + enc(since), pavel);
    // Has to stop the test on failure: an answer without news has no "rooms", and the lookup in
    // the next step would throw.
    ASSERT_NE(next.str("next_batch"), since);
    const auto& events = next.obj().at("rooms").at("join").at(roomId).at("timeline").at("events").as_array();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].at("event_id").as_string(), eventId);
    // The "unsigned" object itself must be there, or at() throws; only the id is missing from it.
    // A Matrix client uses that id to match an event with the message it has just sent, which is
    // of use to the sender alone.
    EXPECT_FALSE(events[0].at("unsigned").as_object().contains("transaction_id"));

    // Ivan syncs from the token Pavel was given, so the test also relies on a token being a place
    // in the server's stream that is not tied to one user.
    const Answer own = mx("GET", "/_matrix/client/v3/sync?since=" + enc(since), ivan);
    const auto& ownEvents =
        own.obj().at("rooms").at("join").at(roomId).at("timeline").at("events").as_array();
    EXPECT_EQ(ownEvents.back().at("unsigned").at("transaction_id").as_string(), "txn-1");
    // The same transaction again is the same event.
    EXPECT_EQ(sendText(ivan, roomId, "Привет", "txn-1"), eventId);
}

// A client that held only the invitation's stripped events learns the room's kind, name and
// levels from the first sync after the join; a later sync brings only what changed.
TEST_F(HomeserverEndpoint, ARoomJoinedAfterTheTokenComesWithItsWholeState) {
    // The invitation is part of the creation, so Pavel is invited, but not joined, when his token
    // is taken.
    const Answer created =
        mx("POST", "/_matrix/client/v3/createRoom", ivan,
           R"({"preset": "public_chat", "name": "Канал", "invite": [")" + kPavelId + R"("]})");
    ASSERT_EQ(created.status, 200) << created.raw.constData();
    const std::string roomId = created.str("room_id");
    // This message also lies before that token. Finding m.room.message in the first sync after the
    // join therefore shows that the answer reaches back past the token; events since the token
    // alone would bring little more than the join.
    sendText(ivan, roomId, "до приглашения", "txn-before");
    const std::string invited = mx("GET", "/_matrix/client/v3/sync", pavel).str("next_batch");
    ASSERT_EQ(mx("POST", "/_matrix/client/v3/rooms/" + enc(roomId) + "/join", pavel, "{}").status, 200);

    // Gathers the types from both sections, because a state event may arrive in "state" or in the
    // timeline. The set drops repeats, and a room missing from "join" makes at() throw.
    const auto typesOf = [&](const Answer& answer) {
        std::set<std::string> types;
        const auto& section = answer.obj().at("rooms").at("join").at(roomId).as_object();
        for (const char* part : {"state", "timeline"}) {
            for (const auto& event : section.at(part).at("events").as_array())
                types.insert(std::string(event.at("type").as_string()));
        }
        return types;
    };
    const Answer joined = mx("GET", "/_matrix/client/v3/sync?since=" + enc(invited), pavel);
    ASSERT_EQ(joined.status, 200);
    const std::set<std::string> whole = typesOf(joined);
    // EXPECT lets the loop run on, so one run names every type that is missing.
    for (const char* type : {"m.room.create", "m.room.join_rules", "m.room.name", "m.room.power_levels",
                             "m.room.member", "m.room.message"})
        EXPECT_TRUE(whole.count(type)) << type;

    sendText(ivan, roomId, "после входа", "txn-after");
    const Answer later = mx("GET", "/_matrix/client/v3/sync?since=" + enc(joined.str("next_batch")), pavel);
    // An exact match: had the server sent the name or the power levels again, the set would hold
    // more than the one type.
    EXPECT_EQ(typesOf(later), std::set<std::string>{"m.room.message"});
}

// The Media tab's list holds every message the client draws as photos: single images, albums, and
// captioned or bare photos sent as "extra" attachments; not a music file or a voice message.
TEST_F(HomeserverEndpoint, TheVisualContentHoldsPhotosSentAsAttachments) {
    const std::string roomId = sharedRoom();
    const std::string photo = R"({"msgtype": "m.image", "url": "mxc://lumo.test/p"})";
    struct Case {
        const char* name;
        std::string content;
        bool visual;
    };
    // The "captioned" case carries two photos but is one message, so it adds one id to the list.
    // The "music" case also has an "extra" list, which shows that the kind of attachment decides
    // and not the list's presence.
    const std::vector<Case> cases = {
        {"image", photo, true},
        {"captioned", R"({"msgtype": "m.text", "body": "Фото с выезда", "extra": [)" + photo + "," + photo + "]}", true},
        {"bare", R"({"msgtype": "m.text", "body": "", "extra": [)" + photo + "]}", true},
        {"music", R"({"msgtype": "m.music", "body": "", "extra": [{"msgtype": "m.audio", "url": "mxc://lumo.test/a"}]})", false},
        {"text", R"({"msgtype": "m.text", "body": "без фото"})", false},
    };
    std::vector<std::string> expected;
    int txn = 0;
    for (const Case& c : cases) {
        // The counter gives the transaction ids v1 to v5, so no send is taken for a repeat of an
        // earlier one.
        const Answer sent = mx("PUT",
                               "/_matrix/client/v3/rooms/" + enc(roomId) + "/send/m.room.message/v" +
                                   QString::number(++txn),
                               ivan, c.content);
        ASSERT_EQ(sent.status, 200) << c.name << sent.raw.constData();
        // Each visual message goes to the front because the server lists the newest first:
        // "image", "captioned" and "bare" are sent in that order and expected as bare, captioned,
        // image.
        if (c.visual)
            expected.insert(expected.begin(), sent.str("event_id"));
    }
    const Answer visual =
        mx("GET", "/_matrix/client/r0/rooms/" + enc(roomId) + "/content/visual?from=0&limit=30", pavel);
    // The answer is a bare array and not an object with a "chunk". The check stops the test here
    // with the body in the message, where as_array() would throw without it.
    ASSERT_TRUE(visual.json.is_array()) << visual.raw.constData();
    std::vector<std::string> ids;
    for (const auto& event : visual.json.as_array())
        ids.push_back(std::string(event.at("event_id").as_string()));
    EXPECT_EQ(ids, expected);
}

TEST_F(HomeserverEndpoint, ASyncWithATimeoutWaitsForNewsOrItsEnd) {
    const std::string roomId = sharedRoom();
    const std::string since = mx("GET", "/_matrix/client/v3/sync", pavel).str("next_batch");
    // Nothing comes: the same token once the time is up.
    const Answer quiet = mx("GET", "/_matrix/client/v3/sync?timeout=300&since=" + enc(since), pavel);
    // A wait that ends without news must not move the token, or the client would see a change
    // where there was none.
    EXPECT_EQ(quiet.str("next_batch"), since);

    // This request is built by hand because mx returns only once the answer is in, and here the
    // sync has to be still open while the message is sent.
    QNetworkRequest request(stand->url("/_matrix/client/v3/sync?timeout=20000&since=" + enc(since)));
    request.setRawHeader("Authorization", "Bearer " + pavel);
    QElapsedTimer clock;
    clock.start();
    QNetworkReply* waiting = network.get(request);
    // Fires inside loop.exec() below, about 200 ms after the sync went out, so the message arrives
    // while the server holds the request. The references it captures stay valid because the loop
    // runs in this same scope.
    QTimer::singleShot(200, [&] {
        stand->control(
            "POST", "/_stand/homeserver/send",
            QByteArray(R"({"sender": "ivan.petrov@go.lumo.test", "roomId": ")") + roomId.c_str() +
                R"(", "type": "m.room.message", "content": {"msgtype": "m.text", "body": "вот"}})");
    });
    QEventLoop loop;
    QObject::connect(waiting, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Keeps the loop from hanging if no answer comes. The limits are staggered: the server may
    // hold the sync for 20 s, the loop gives up after 10 s, and the answer must be there within 5
    // s, so a server that merely waits out its time fails.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_TRUE(waiting->isFinished());
    EXPECT_LT(clock.elapsed(), 5000);
    const boost::json::value woken = parseJson(waiting->readAll().toStdString());
    // The caller has to delete a reply that get() returned, and the body has been read by now.
    waiting->deleteLater();
    EXPECT_NE(woken.at("next_batch").as_string(), since);
    EXPECT_EQ(woken.at("rooms").at("join").at(roomId).at("timeline").at("events").as_array().size(), 1u);
}

TEST_F(HomeserverEndpoint, FiltersTravelInlineAndLeftRoomsComeWithIncludeLeave) {
    const std::string roomId = sharedRoom();
    // Gives the timeline an event that is not a membership, so something remains once the filter
    // has dropped those.
    sendText(ivan, roomId, "до свидания", "t1");
    ASSERT_EQ(mx("POST", "/_matrix/client/v3/rooms/" + enc(roomId) + "/leave", pavel, "{}").status, 200);
    // The filter's JSON goes into the query itself, not as the id of a stored filter. Leaving a
    // room is a membership event too, so both the state and the timeline exclude that type.
    const std::string filter =
        R"({"room":{"include_leave":true,"state":{"not_types":["m.room.member"]},"timeline":{"not_types":["m.room.member"],"limit":5}}})";
    const Answer full = mx("GET", "/_matrix/client/v3/sync?full_state=true&filter=" + enc(filter), pavel);
    ASSERT_EQ(full.status, 200);
    const auto& left = full.obj().at("rooms").at("leave").at(roomId).as_object();
    for (const auto& e : left.at("timeline").at("events").as_array())
        EXPECT_NE(e.at("type").as_string(), "m.room.member");
    // Without this check an empty timeline would pass the loop above unnoticed.
    EXPECT_FALSE(left.at("timeline").at("events").as_array().empty());
    const Answer plain = mx("GET", "/_matrix/client/v3/sync", pavel);
    EXPECT_FALSE(plain.obj().at("rooms").as_object().contains("leave"));
}

TEST_F(HomeserverEndpoint, ReactionsShowEachViewerItsOwnAndRedactionsCarryTheirCause) {
    const std::string roomId = sharedRoom();
    const std::string message = sendText(ivan, roomId, "Опрос мнений", "m1");
    // Sends a reaction to the one message and returns the reaction's own event id, which is what
    // "my" holds and what a redaction has to name.
    const auto react = [&](const QByteArray& token, const std::string& key, const std::string& txn) {
        const Answer a =
            mx("PUT", "/_matrix/client/r0/rooms/" + enc(roomId) + "/send/m.reaction/" + enc(txn), token,
               R"({"m.relates_to": {"rel_type": "m.annotation", "event_id": ")" + message + R"(", "key": ")" +
                   key + R"("}})");
        EXPECT_EQ(a.status, 200);
        return a.str("event_id");
    };
    const std::string mine = react(ivan, "👍", "r1");
    react(pavel, "👍", "r2");
    react(pavel, "🔥", "r3");
    // The lambda returns the array by value. That copy is needed, because event() gives a
    // temporary object that is gone when the call ends.
    const auto chunkFor = [&](const QByteArray& token) {
        return event(token, roomId, message)
            .at("unsigned")
            .at("m.relations")
            .at("m.annotation")
            .at("chunk")
            .as_array();
    };
    const auto ivanSees = chunkFor(ivan);
    // Three reactions make two groups: the thumb has two senders, and Ivan's own reaction is its
    // "my"; the flame comes from Pavel alone, so Ivan's view of it has no "my".
    ASSERT_EQ(ivanSees.size(), 2u);
    EXPECT_EQ(ivanSees[0].at("key").as_string(), "👍");
    EXPECT_EQ(ivanSees[0].at("count").as_int64(), 2);
    EXPECT_EQ(ivanSees[0].at("my").as_string(), mine);
    EXPECT_TRUE(ivanSees[0].at("ts").is_string());
    EXPECT_FALSE(ivanSees[1].as_object().contains("my"));

    // The "additional" part has no effect on the redaction itself; it must come back unchanged
    // inside "redacted_because", where the client can read which message the removed reaction
    // belonged to.
    const Answer redaction =
        mx("PUT", "/_matrix/client/v3/rooms/" + enc(roomId) + "/redact/" + enc(mine) + "/x1", ivan,
           R"({"reason": "removing reaction", "additional": {"relatedTo": ")" + message + R"("}})");
    ASSERT_EQ(redaction.status, 200);
    // Ivan's thumb is gone and Pavel's remains: the count falls from 2 to 1, and "my" disappears
    // from Ivan's view.
    EXPECT_EQ(chunkFor(ivan)[0].at("count").as_int64(), 1);
    EXPECT_FALSE(chunkFor(ivan)[0].as_object().contains("my"));
    const auto redacted = event(ivan, roomId, mine);
    // A redacted event can still be fetched; it has lost its content and gained the redaction
    // under "unsigned".
    EXPECT_TRUE(redacted.at("content").as_object().empty());
    const auto& because = redacted.at("unsigned").at("redacted_because").as_object();
    EXPECT_EQ(because.at("content").at("additional").at("relatedTo").as_string(), message);
    // Another's event needs the redact level.
    const Answer refused =
        mx("PUT", "/_matrix/client/v3/rooms/" + enc(roomId) + "/redact/" + enc(message) + "/x2", pavel, "{}");
    EXPECT_EQ(refused.status, 403);
    EXPECT_EQ(refused.str("errcode"), "M_FORBIDDEN");
}

TEST_F(HomeserverEndpoint, PollsThreadsAndEditsAreSummedUpInTheEvent) {
    const std::string roomId = sharedRoom();
    const Answer poll = mx(
        "PUT", "/_matrix/client/v3/rooms/" + enc(roomId) + "/send/m.poll.start/p1", ivan,
        R"({"poll.start": {"question": "Обед?", "answers": [{"id": "a", "text": "Да"}, {"id": "b", "text": "Нет"}]}})");
    const std::string pollId = poll.str("event_id");
    // The answers argument is the text of a JSON array, since one vote may choose several options.
    // The vote's own event id is returned, to be compared with "my".
    const auto vote = [&](const QByteArray& token, const std::string& answers, const std::string& txn) {
        return mx("PUT", "/_matrix/client/v3/rooms/" + enc(roomId) + "/send/poll.response/" + enc(txn), token,
                  R"({"m.relates_to": {"rel_type": "m.vote", "event_id": ")" + pollId +
                      R"("}, "poll.response": {"answers": )" + answers + "}}")
            .str("event_id");
    };
    const std::string ivanVote = vote(ivan, R"(["a"])", "v1");
    vote(pavel, R"(["a", "b"])", "v2");
    auto summary = event(ivan, roomId, pollId).at("unsigned").as_object();
    EXPECT_FALSE(summary.at("completed").as_bool());
    const auto& chunk = summary.at("m.relations").at("m.vote").at("chunk").as_object();
    // Ivan chose "a" and Pavel chose "a" and "b", so "a" counts 2 and "b" has one voter. As Ivan
    // reads the poll, "my" stands on "a" with his vote's id and is missing from "b".
    EXPECT_EQ(chunk.at("a").at("count").as_int64(), 2);
    EXPECT_EQ(chunk.at("a").at("my").as_string(), ivanVote);
    EXPECT_EQ(chunk.at("b").at("voters").as_array().size(), 1u);
    EXPECT_FALSE(chunk.at("b").as_object().contains("my"));
    mx("PUT", "/_matrix/client/v3/rooms/" + enc(roomId) + "/send/poll.end/e1", ivan,
       R"({"m.relates_to": {"rel_type": "m.vote", "event_id": ")" + pollId + R"("}})");
    vote(ivan, R"(["b"])", "v3"); // after the end: not counted
    // This assignment replaces the object that chunk refers to, so chunk must not be used any
    // more; the check below looks its value up again.
    summary = event(ivan, roomId, pollId).at("unsigned").as_object();
    EXPECT_TRUE(summary.at("completed").as_bool());
    // Pavel's is still the one vote for "b"; with Ivan's late vote it would be 2.
    EXPECT_EQ(summary.at("m.relations").at("m.vote").at("chunk").at("b").at("count").as_int64(), 1);

    const std::string post = sendText(ivan, roomId, "Пост", "post");
    mx("PUT", "/_matrix/client/v3/rooms/" + enc(roomId) + "/send/m.comment/c1", pavel,
       R"({"msgtype": "m.text", "body": "Комментарий", "m.relates_to": {"rel_type": "m.thread", "event_id": ")" +
           post + R"("}})");
    // The new text is in "m.new_content"; the outer body with its "* " is what a client without
    // support for edits would show.
    mx("PUT", "/_matrix/client/v3/rooms/" + enc(roomId) + "/send/m.room.message/ed1", ivan,
       R"({"msgtype": "m.text", "body": "* Пост!", "m.new_content": {"msgtype": "m.text", "body": "Пост!"}, "m.relates_to": {"rel_type": "m.replace", "event_id": ")" +
           post + R"("}})");
    const Answer allowed =
        mx("POST", "/_matrix/client/v3/rooms/" + enc(roomId) + "/thread_status/" + enc(post), ivan,
           R"({"thread_allowed": true})");
    ASSERT_EQ(allowed.status, 200);
    // Read as Pavel, who wrote the comment, so "current_user_participated" is true, while the
    // permission shown beside it was set by Ivan.
    const auto relations = event(pavel, roomId, post).at("unsigned").as_object();
    EXPECT_TRUE(relations.at("thread_allowed").as_bool());
    const auto& thread = relations.at("m.relations").at("m.thread").as_object();
    EXPECT_EQ(thread.at("count").as_int64(), 1);
    EXPECT_TRUE(thread.at("current_user_participated").as_bool());
    EXPECT_EQ(
        relations.at("m.relations").at("m.replace").at("content").at("m.new_content").at("body").as_string(),
        "Пост!");
    const Answer comments = mx("GET",
                               "/_matrix/client/v1/rooms/" + enc(roomId) + "/relations/" + enc(post) +
                                   "/m.thread/m.comment?dir=b&limit=100",
                               ivan);
    // The edit also relates to the post, but as m.replace, so a list asked for m.thread and
    // m.comment holds the comment alone.
    EXPECT_EQ(comments.obj().at("chunk").as_array().size(), 1u);
}

TEST_F(HomeserverEndpoint, PowerLevelsAndTheDataLeakFilterRefuseSends) {
    // In Matrix a new member has level 0 and a room's creator 100. With "events_default" at 50
    // Pavel can join and read but not write, while Ivan still can.
    const Answer channel = mx(
        "POST", "/_matrix/client/v3/createRoom", ivan,
        R"({"preset": "public_chat", "name": "Канал", "power_level_content_override": {"events_default": 50}})");
    const std::string roomId = channel.str("room_id");
    ASSERT_EQ(mx("POST", "/_matrix/client/v3/join/" + enc(roomId), pavel, "{}").status, 200);
    const Answer refused = mx("PUT", "/_matrix/client/v3/rooms/" + enc(roomId) + "/send/m.room.message/1",
                              pavel, R"({"msgtype": "m.text", "body": "можно?"})");
    EXPECT_EQ(refused.status, 403);
    EXPECT_EQ(refused.str("errcode"), "M_FORBIDDEN");
    const Answer name = mx("PUT", "/_matrix/client/v3/rooms/" + enc(roomId) + "/state/m.room.name/", pavel,
                           R"({"name": "Мой"})");
    EXPECT_EQ(name.status, 403);

    // The word is set in lower case and sent in capitals, so the match must ignore case for
    // Cyrillic letters too. Ivan sends it because Pavel would be refused for his level with a 403
    // before the filter could show.
    stand->control("PUT", "/_stand/homeserver/leak-words", R"({"words": ["секрет"]})");
    const Answer leak = mx("PUT", "/_matrix/client/v3/rooms/" + enc(roomId) + "/send/m.room.message/2", ivan,
                           R"({"msgtype": "m.text", "body": "Это СЕКРЕТ"})");
    EXPECT_EQ(leak.status, 400);
    EXPECT_EQ(leak.str("errcode"), "DLP-E0004");
}

TEST_F(HomeserverEndpoint, FoldersKeepTheirOrderAndRenamesKeepTheirPlace) {
    // Collects the keys in the order of the answer: a Boost.JSON object keeps the order in which
    // its members were parsed. The Answer has a name because the loop walks a reference into it.
    const auto names = [&] {
        std::vector<std::string> out;
        const Answer folders = mx("GET", "/_matrix/client/v2/folders", ivan);
        for (const auto& folder : folders.obj())
            out.emplace_back(folder.key());
        return out;
    };
    // The body has a "success" flag of its own beside the HTTP status, and a change counts as done
    // only with both.
    const auto success = [](const Answer& a) { return a.status == 200 && a.obj().at("success").as_bool(); };
    // "B" is created before "A" on purpose: a server that sorted folders by name would give A, B
    // and fail the check of the order.
    EXPECT_TRUE(success(mx("PUT", "/_matrix/client/api/v1/folders", ivan,
                           R"({"folders": ["B"], "rooms_to_append": {"B": ["!x:lumo.test"]}})")));
    EXPECT_TRUE(success(mx("PUT", "/_matrix/client/api/v1/folders", ivan,
                           R"({"folders": ["A"], "rooms_to_append": {"A": []}})")));
    EXPECT_EQ(names(), (std::vector<std::string>{"B", "A"}));
    // One call adds a room and renames the folder. The new name has to stand where "B" stood, and
    // the added room is confirmed below, when it is the one left after the first is taken out.
    EXPECT_TRUE(success(mx("POST", "/_matrix/client/api/v1/folders/rooms", ivan,
                           R"({"B": {"rooms": ["!y:lumo.test"], "new_name": "C"}})")));
    EXPECT_EQ(names(), (std::vector<std::string>{"C", "A"}));
    EXPECT_TRUE(
        success(mx("DELETE", "/_matrix/client/api/v1/folders/rooms", ivan, R"({"C": ["!x:lumo.test"]})")));
    EXPECT_EQ(
        boost::json::serialize(mx("GET", "/_matrix/client/v2/folders", ivan).obj().at("C").at("folders")),
        R"(["!y:lumo.test"])");
    // "A" exists already, so the request is turned down through the flag and one entry in
    // "errors".
    const Answer again =
        mx("PUT", "/_matrix/client/api/v1/folders", ivan, R"({"folders": ["A"], "rooms_to_append": {}})");
    EXPECT_FALSE(again.obj().at("success").as_bool());
    EXPECT_EQ(again.obj().at("errors").as_array().size(), 1u);
    EXPECT_TRUE(success(mx("DELETE", "/_matrix/client/api/v1/folders", ivan, R"({"folders": ["C"]})")));
    EXPECT_EQ(names(), (std::vector<std::string>{"A"}));
}

TEST_F(HomeserverEndpoint, InviteLinksJoinUntilTheyExpire) {
    const std::string roomId = sharedRoom("public_chat");
    const auto link = [&](const std::string& body) {
        return mx("POST", "/_matrix/client/v3/rooms/" + enc(roomId) + "/generate_link", ivan, body)
            .str("link_id");
    };
    const std::string open = link(R"({"is_expirable": false})");
    // The time is 1000 ms after the start of 1970, long past, so the link has expired from the
    // outset and the test need not wait.
    const std::string expired = link(R"({"is_expirable": true, "expire_ts_millis": 1000})");
    const Answer checked = mx("GET", "/_matrix/client/v3/link/" + enc(open), pavel);
    EXPECT_EQ(checked.str("room_id"), roomId);
    EXPECT_EQ(checked.str("room_name"), "Общий");
    // A link without an end leaves the field out, rather than sending null or 0.
    EXPECT_FALSE(checked.obj().contains("expire_ts_millis"));
    // An expired link can still be looked up, with its end time; using it to join is what the
    // server refuses with 403.
    EXPECT_EQ(
        mx("GET", "/_matrix/client/v3/link/" + enc(expired), pavel).obj().at("expire_ts_millis").as_int64(),
        1000);
    EXPECT_EQ(mx("POST", "/_matrix/client/v3/link/" + enc(expired), pavel).status, 403);
    // Pavel is in the room already, so this also shows that the link answers a member with the
    // room's id and not an error.
    EXPECT_EQ(mx("POST", "/_matrix/client/v3/link/" + enc(open), pavel).str("room_id"), roomId);
}

TEST_F(HomeserverEndpoint, MediaIsServedWithoutAToken) {
    // The upload goes through fetch because mx labels any body as JSON, and the type given here
    // has to come back with the download.
    teststandtest::RawHeaderList headers{{"Authorization", "Bearer " + ivan}, {"Content-Type", "image/png"}};
    // The length is given explicitly, 8 bytes of signature and 5 of text, and the download must
    // return the same 13 bytes.
    const HttpResult upload = fetch(network, "POST", stand->url("/_matrix/media/v3/upload?filename=a.png"),
                                    QByteArray("\x89PNG\r\n\x1a\nbytes", 13), headers);
    ASSERT_EQ(upload.status, 200) << upload.body.constData();
    const QString uri = QString::fromStdString(
        std::string(parseJson(upload.body.toStdString()).at("content_uri").as_string()));
    ASSERT_TRUE(uri.startsWith("mxc://lumo.test/"));
    const HttpResult download = fetch(network, "GET", stand->url("/_matrix/media/r0/download/" + uri.mid(6)));
    EXPECT_EQ(download.status, 200);
    EXPECT_EQ(download.body, QByteArray("\x89PNG\r\n\x1a\nbytes", 13));
    EXPECT_EQ(download.header("Content-Type"), "image/png");
    // Reading is open, but storing through the Matrix route still needs a token.
    EXPECT_EQ(fetch(network, "POST", stand->url("/_matrix/media/v3/upload")).status, 401);

    // The control route stores a file as a named user; without one it stores nothing.
    const HttpResult stored =
        fetch(network, "POST", stand->url("/_stand/homeserver/media?user=ivan.petrov@go.lumo.test&filename=b.jpg"),
              QByteArray("JPEGbytes"), {{"Content-Type", "image/jpeg"}});
    ASSERT_EQ(stored.status, 200) << stored.body.constData();
    const QString storedUri = QString::fromStdString(
        std::string(parseJson(stored.body.toStdString()).at("content_uri").as_string()));
    const HttpResult served = fetch(network, "GET", stand->url("/_matrix/media/v3/download/" + storedUri.mid(6)));
    EXPECT_EQ(served.body, QByteArray("JPEGbytes"));
    EXPECT_EQ(served.header("Content-Type"), "image/jpeg");
    EXPECT_EQ(fetch(network, "POST", stand->url("/_stand/homeserver/media"), QByteArray("x")).status, 400);
}

TEST_F(HomeserverEndpoint, AWorldsTextsReadTheStandsOwnAddressForItsMark) {
    // The message body is itself JSON text inside a JSON string, hence the backslashes, which the
    // raw literal passes on as they stand. The mark in braces is what the stand replaces with its
    // own address.
    const std::string world =
        R"({"rooms": [{"key": "r", "creator": "ivan.petrov@go.lumo.test", "name": "Адрес", "preset": "private_chat",
            "events": [{"sender": "ivan.petrov@go.lumo.test", "minutesAgo": 1,
                        "content": {"msgtype": "m.story_message", "body": "{\"url\": \"{standUrl}/pictures/2x2.png\"}"}}]}]})";
    EXPECT_EQ(fetch(network, "PUT", stand->url("/_stand/homeserver/world"), QByteArray::fromStdString(world),
                    {{"Content-Type", "application/json"}})
                  .status,
              204);
    const Answer rooms = mx("GET", "/_matrix/client/v3/joined_rooms", ivan);
    ASSERT_EQ(rooms.status, 200) << rooms.raw.constData();
    // The expected address is taken from the running stand, so the test does not depend on the
    // host or port it was started with.
    const std::string address = stand->url("/pictures/2x2.png").toString().toStdString();
    int found = 0;
    // The world's own rooms beside those the stand adds for every user.
    for (const auto& room : rooms.obj().at("joined_rooms").as_array()) {
        const Answer messages =
            mx("GET", "/_matrix/client/v3/rooms/" + enc(std::string(room.as_string())) + "/messages?dir=b&limit=20", ivan);
        ASSERT_EQ(messages.status, 200) << messages.raw.constData();
        for (const auto& e : messages.obj().at("chunk").as_array()) {
            const auto& content = e.as_object().at("content").as_object();
            // State events such as the room's creation have no "msgtype", so the lookup must allow
            // for its absence; at() would throw on the first of them.
            if (const auto* type = content.if_contains("msgtype"); type && *type == "m.story_message") {
                EXPECT_EQ(std::string(content.at("body").as_string()), "{\"url\": \"" + address + "\"}");
                ++found;
            }
        }
    }
    // The comparison sits inside the loop, so without this count the test would pass even if the
    // story had never been delivered.
    EXPECT_EQ(found, 1);
}

TEST_F(HomeserverEndpoint, RateLimitsAndTokensAnswerInTheMatrixForm) {
    // The limit names the v3 path and is used up by one request: the r0 path answers normally
    // right after, and the later v3 calls fail over their tokens and not with 429.
    stand->control("POST", "/_stand/homeserver/rate-limit",
                   R"({"path": "/_matrix/client/v3/account/whoami", "retryAfterMs": 1500})");
    const Answer limited = mx("GET", "/_matrix/client/v3/account/whoami", ivan);
    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(limited.obj().at("retry_after_ms").as_int64(), 1500);
    const Answer whoami = mx("GET", "/_matrix/client/r0/account/whoami", ivan);
    EXPECT_EQ(whoami.str("user_id"), kIvanId);
    EXPECT_EQ(whoami.str("user_type"), "base");
    EXPECT_EQ(mx("GET", "/_matrix/client/v3/account/whoami", "not-a-token").str("errcode"),
              "M_UNKNOWN_TOKEN");
    // This ends Ivan's sessions, so it has to come after the calls that need his token to work.
    EXPECT_EQ(mx("POST", "/_matrix/client/v3/logout/all", ivan, "{}").status, 200);
    EXPECT_EQ(mx("GET", "/_matrix/client/v3/account/whoami", ivan).status, 401);
}

// A typing notice the client does not take back ends at its time-out: a later sync carries the
// room's typing list without the typist, as a homeserver's does.
TEST_F(HomeserverEndpoint, ATypingNoticeEndsAtItsTimeOut) {
    const std::string roomId = sharedRoom();
    // The token is taken before the notice starts, so both its start and its end count as news for
    // the syncs that follow.
    std::string since = mx("GET", "/_matrix/client/v3/sync", pavel).str("next_batch");
    const QString path = "/_matrix/client/v3/rooms/" + enc(roomId) + "/typing/" + enc(kIvanId);
    ASSERT_EQ(mx("PUT", path, ivan, R"({"typing": true, "timeout": 200})").status, 200);
    // Makes one sync and moves the shared token on, so no news is read twice. The two kinds of
    // nothing differ: nullopt means the answer had no typing event for the room, an empty list
    // means that nobody is typing any more.
    const auto typists = [&]() -> std::optional<std::vector<std::string>> {
        const Answer next = mx("GET", "/_matrix/client/v3/sync?timeout=300&since=" + enc(since), pavel);
        since = next.str("next_batch");
        // A sync without news holds its token only.
        const auto* rooms = next.obj().if_contains("rooms");
        const auto* joined = rooms ? rooms->as_object().if_contains("join") : nullptr;
        const auto* room = joined ? joined->as_object().if_contains(roomId) : nullptr;
        if (!room)
            return std::nullopt;
        for (const auto& event : room->at("ephemeral").at("events").as_array()) {
            if (event.at("type").as_string() != "m.typing")
                continue;
            std::vector<std::string> ids;
            for (const auto& id : event.at("content").at("user_ids").as_array())
                ids.emplace_back(id.as_string());
            return ids;
        }
        return std::nullopt;
    };
    // Each sync waits for news up to its own time-out: the loop goes at the server's pace.
    std::optional<std::vector<std::string>> last;
    QDeadlineTimer deadline(10000);
    // Runs until an empty list has arrived; answers without a typing event leave the last list as
    // it was. For example, the first sync may bring Ivan's id and the next, once the 200 ms are
    // over, the empty list. The deadline ends the loop if that never comes.
    while (!(last && last->empty()) && !deadline.hasExpired()) {
        if (auto now = typists())
            last = now;
    }
    ASSERT_TRUE(last && last->empty()) << "the notice never ended";
}

TEST_F(HomeserverEndpoint, ARequestOutsideTheDefinitionsIsRecorded) {
    const std::string roomId = sharedRoom();
    const QString path = "/_matrix/client/v3/rooms/" + enc(roomId) + "/typing/" + enc(kIvanId);
    EXPECT_EQ(mx("PUT", path, ivan, R"({"typing": true, "timeout": 3000})").status, 200);
    // A well-formed request leaves the record empty, so the one entry found below can come only
    // from the request after it.
    EXPECT_EQ(stand->matrixViolations(), "[]");
    // The same request without "typing", a required field: it is both refused and recorded.
    EXPECT_EQ(mx("PUT", path, ivan, R"({"timeout": 3000})").status, 400);
    const boost::json::value violations = parseJson(stand->matrixViolations().toStdString());
    ASSERT_EQ(violations.as_array().size(), 1u);
    const auto& v = violations.as_array()[0].as_object();
    EXPECT_EQ(v.at("operation").as_string(), "setTyping");
    EXPECT_EQ(v.at("direction").as_string(), "request");
    // The problem's text has to name the missing field in quotes, so that whoever reads the record
    // can see what was wrong.
    EXPECT_NE(std::string(v.at("problems").as_array()[0].as_string()).find("\"typing\""), std::string::npos);
    // The violation was intended here, and the suite's TearDown would fail the test for it if it
    // stayed on record.
    stand->clearMatrixViolations();
}

TEST_F(HomeserverEndpoint, TheServersOwnCallsAnswerWhatTheClientReads) {
    EXPECT_EQ(mx("GET", "/_matrix/client/api/v1/config", ivan).obj().at("redaction_timeout").as_int64(),
              900000);
    EXPECT_EQ(boost::json::serialize(mx("GET", "/_matrix/client/api/v1/services/serviceChannel", ivan).json),
              R"({"users":["@service-channel:lumo.test"]})");
    // The alias starts with "#", which unencoded would begin the URL's fragment and never reach
    // the server. The lookup is sent without a token.
    const std::string alias = "#ivan.petrov_go.lumo.testRoomVA1:lumo.test";
    EXPECT_EQ(mx("GET", "/_matrix/client/v3/directory/room/" + enc(alias), {}).status, 200);
    const std::string roomId = sharedRoom();
    // A private room of Pavel's that Ivan was not invited to, for the calls below that have to
    // leave it out.
    const std::string other =
        mx("POST", "/_matrix/client/v3/createRoom", pavel, R"({"preset": "private_chat"})").str("room_id");
    const Answer multi = mx("PUT", "/_matrix/client/r0/rooms/send/m.room.message/mt1", ivan,
                            R"({"msgtype": "m.forward_message", "body": "x", "rooms": [")" + roomId +
                                R"(", ")" + other + R"("]})");
    EXPECT_EQ(multi.obj().at("event_ids").as_array().size(), 1u); // Ivan is not in Pavel's room
    const Answer single = mx("GET", "/_matrix/client/v3/rooms/" + enc(roomId) + "/sync", ivan);
    EXPECT_TRUE(single.obj().contains(roomId));
    // For a room the user is not in, the answer is an empty object and not an error.
    EXPECT_TRUE(mx("GET", "/_matrix/client/v3/rooms/" + enc(other) + "/sync", ivan).obj().empty());
    sendText(ivan, roomId, "см. https://lumo.test/doc", "l1");
    const Answer links =
        mx("GET", "/_matrix/client/r0/rooms/" + enc(roomId) + "/content/link?from=0&limit=30", ivan);
    ASSERT_TRUE(links.json.is_array());
    EXPECT_EQ(links.json.as_array().size(), 1u);
    // The room id goes in without encoding here, unlike in the other calls; "!" and ":" are
    // allowed in a URL path, and the route has to accept this form too.
    const Answer deleted =
        mx("POST", "/_matrix/client/api/v1/rooms/" + QString::fromStdString(roomId) + "/delete", ivan);
    EXPECT_TRUE(deleted.obj().at("success").as_bool());
    // Pavel's initial sync shows that the deletion removed the room for the other member as well,
    // not just for Ivan, who asked for it.
    const Answer gone = mx("GET", "/_matrix/client/v3/sync", pavel);
    EXPECT_TRUE(gone.obj().at("rooms").at("join").as_object().count(roomId) == 0);
}
