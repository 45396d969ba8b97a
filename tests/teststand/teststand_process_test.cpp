/*
 * Drives the stand as a separate program and checks what a test can ask of it: the request record,
 * scripted replies and faults, delays, fixture files and refusals. Most tests share one process,
 * which is reset before each, and send requests in two ways. Ordinary ones go through Qt's network
 * manager; RawConnection writes bytes to a socket where Qt would resend, rewrite the path or hide
 * how a connection ended. The last checks are made on the replies and on the stand's record of
 * requests.
 */
#include "clone_paths.h"
#include "http_test_client.h"
#include "json_compare.h"
#include "shared_stand_suite.h"
#include "teststand_process.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>
#include <QDir>
#include <QFile>
#include <QNetworkProxy>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>

using teststandtest::fetch;
using teststandtest::RawConnection;
using testsupport::jsonEquals;
using testsupport::StandFault;
using testsupport::StandScript;
using testsupport::TestStand;

namespace {

// Gives an empty array when the file cannot be opened; that is not valid JSON, so it cannot match
// the served fixture.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestStandProgram : public testsupport::SharedStandSuite<TestStandProgram> {};

TEST_F(TestStandProgram, RecordsMethodPathQueryHeadersAndBody) {
    // Taken before the first request, as the lower bound for the recorded time.
    const qint64 beforeMs = QDateTime::currentMSecsSinceEpoch();
    const QByteArray text = R"({"name":"Ёлка"})";
    fetch(network, "POST", stand->url("/api/v1/items/%21x?b=2&a=%20z"), text,
          {{"X-First", "1"}, {"x-second", "Two"}, {"Content-Type", "application/json"}});
    // Three bytes that are not valid UTF-8 and include a zero, hence the explicit length; the
    // record has to carry them by another way than plain text.
    const QByteArray binary("\xff\x00\xfe", 3);
    fetch(network, "PUT", stand->url("/api/v1/blob"), binary);
    fetch(network, "GET", stand->url("/other"));

    const auto all = stand->requests();
    ASSERT_EQ(all.size(), 3u); // control calls are not recorded
    const auto& first = all[0];
    EXPECT_EQ(first.method, "POST");
    // The path is recorded as sent, with %21 still encoded, and the query keeps its order and its
    // own encoding.
    EXPECT_EQ(first.path, "/api/v1/items/%21x");
    EXPECT_EQ(first.query, "b=2&a=%20z");
    EXPECT_EQ(first.body, text);
    EXPECT_FALSE(first.bodyWasBinary);
    // Lookup ignores case, while the list of headers below keeps the spelling of the sender.
    EXPECT_EQ(first.header(u"x-first"), "1");
    EXPECT_GE(first.receivedAt.toMSecsSinceEpoch(), beforeMs);
    // The names are collected in recorded order, since Qt adds headers of its own and fixed
    // positions would not hold.
    std::vector<QString> names;
    for (const auto& header : first.headers)
        names.push_back(header.first);
    const auto firstAt = std::find(names.begin(), names.end(), "X-First");
    const auto secondAt = std::find(names.begin(), names.end(), "x-second");
    ASSERT_NE(firstAt, names.end());
    ASSERT_NE(secondAt, names.end()); // case kept as sent
    // Both iterators point into the same vector, so comparing them compares the order of arrival.
    EXPECT_LT(firstAt, secondAt);

    EXPECT_EQ(all[1].body, binary);
    EXPECT_TRUE(all[1].bodyWasBinary);

    // The filter is given decoded and matches the recorded %21x, so callers need not know how a
    // client encoded the path.
    const auto filtered = stand->requests("/api/v1/items/!x");
    ASSERT_EQ(filtered.size(), 1u);
    EXPECT_EQ(filtered[0].id, first.id);
    // The filter is a prefix: the POST and the PUT match it, /other does not.
    EXPECT_EQ(stand->requests("/api/").size(), 2u);
    stand->clearRequests();
    EXPECT_TRUE(stand->requests().empty());
}

TEST_F(TestStandProgram, ScriptAnswersWhatItWasGivenThenExpires) {
    StandScript script;
    script.method = "POST";
    script.path = "/users/{id}/profile";
    script.status = 503;
    script.headers = {{"Retry-After", "7"}};
    script.json = R"({"error":{"code":"busy","items":[1,2]}})";
    // The script is spent after two matching requests.
    script.times = 2;
    stand->script(script);

    // Also shows that a request with another method does not use up one of the two answers.
    EXPECT_EQ(fetch(network, "GET", stand->url("/users/42/profile")).status, 404); // other method
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto result = fetch(network, "POST", stand->url("/users/42/profile"), "{}");
        EXPECT_EQ(result.status, 503) << attempt;
        EXPECT_EQ(result.header("Retry-After"), "7");
        EXPECT_EQ(result.header("Content-Type"), "application/json");
        // The members come in another order than in the script, so the bodies are compared as JSON
        // and not as text.
        EXPECT_TRUE(jsonEquals(R"({"error":{"items":[1,2],"code":"busy"}})", result.body));
    }
    EXPECT_EQ(fetch(network, "POST", stand->url("/users/42/profile"), "{}").status, 404);
    // One GET, two scripted POSTs and the POST after expiry make four.
    EXPECT_EQ(stand->requests("/users/").size(), 4u); // scripted requests are recorded too

    StandScript lasting;
    lasting.path = "/always";
    lasting.body = "again";
    // Zero means no limit, so only a reset or a removal ends this script.
    lasting.times = 0;
    stand->script(lasting);
    for (int attempt = 0; attempt < 3; ++attempt)
        EXPECT_EQ(fetch(network, "GET", stand->url("/always")).body, "again");
    stand->reset();
    EXPECT_EQ(fetch(network, "GET", stand->url("/always")).status, 404);
}

TEST_F(TestStandProgram, DropClosesTheConnectionWithoutAReply) {
    StandScript drop;
    drop.method = "POST";
    drop.path = "/drop";
    drop.fault = StandFault::Drop;
    drop.times = 0; // Qt resends after an early close
    // The id is the handle for removing a script that would never expire by itself.
    const std::int64_t id = stand->script(drop);
    const auto posted = fetch(network, "POST", stand->url("/drop"), "x");
    EXPECT_EQ(posted.error, QNetworkReply::RemoteHostClosedError);
    // No status line arrived, so there is no status to report.
    EXPECT_EQ(posted.status, 0);
    // At least one and not exactly one, because Qt may have sent the request again.
    EXPECT_GE(stand->requests("/drop").size(), 1u);
    stand->removeScript(id);
    EXPECT_EQ(fetch(network, "POST", stand->url("/drop"), "x").status, 404);
    // The id is no longer known, and the stand's refusal reaches the caller as an exception.
    EXPECT_THROW(stand->removeScript(id), std::runtime_error);

    // Without a client's resends, times counts each request.
    drop.times = 1;
    stand->script(drop);
    RawConnection dropped(stand->port());
    ASSERT_TRUE(dropped.send("POST /drop HTTP/1.1\r\nHost: x\r\nContent-Length: 1\r\n\r\nx"));
    // Nothing readable comes before the close, and the next line makes sure it was a close and not
    // just silence.
    EXPECT_FALSE(dropped.readResponse());
    EXPECT_TRUE(dropped.waitForClose());
    // A new connection is needed, as the stand closed the first; the script was used once and is
    // gone, hence the 404.
    RawConnection next(stand->port());
    ASSERT_TRUE(next.send("POST /drop HTTP/1.1\r\nHost: x\r\nContent-Length: 1\r\n\r\nx"));
    const auto answered = next.readResponse();
    ASSERT_TRUE(answered);
    EXPECT_EQ(answered->status, 404);
}

TEST_F(TestStandProgram, PartialReplyIsCutShort) {
    StandScript partial;
    partial.path = "/partial";
    partial.body = "0123456789";
    partial.fault = StandFault::Partial;
    // One use for the Qt request and one for the raw one; the fetch at the end finds none left.
    partial.times = 2;
    stand->script(partial);
    const auto result = fetch(network, "GET", stand->url("/partial"));
    EXPECT_EQ(result.error, QNetworkReply::RemoteHostClosedError);
    // The head arrived whole, so the status is known even though the body was cut.
    EXPECT_EQ(result.status, 200);
    EXPECT_NE(result.body, "0123456789");
    EXPECT_EQ(stand->requests("/partial").size(), 1u); // no resend once a reply began

    RawConnection raw(stand->port());
    ASSERT_TRUE(raw.send("GET /partial HTTP/1.1\r\nHost: x\r\n\r\n"));
    EXPECT_FALSE(raw.readResponse()); // the announced body never comes
    EXPECT_TRUE(raw.waitForClose());
    EXPECT_EQ(fetch(network, "GET", stand->url("/partial")).status, 404);
}

TEST_F(TestStandProgram, RepeatedChunkedCutAndHangingReplies) {
    StandScript script;
    script.path = "/big";
    script.body = "0123456789";
    // Ten bytes repeated 10,000 times make a body of 100,000 bytes without sending it in the
    // script.
    script.repeat = 10000;
    script.chunked = true;
    stand->script(script);
    const auto whole = fetch(network, "GET", stand->url("/big"));
    EXPECT_EQ(whole.error, QNetworkReply::NoError);
    EXPECT_EQ(whole.header("transfer-encoding"), "chunked");
    EXPECT_EQ(whole.body, QByteArray("0123456789").repeated(10000));

    // Cut after 40,000 of 100,000 bytes, announced by length and by chunks. Read raw: Qt takes
    // the close of a cut chunked reply for its end now and then.
    const std::string sent = QByteArray("0123456789").repeated(4000).toStdString();
    for (const bool chunked : {false, true}) {
        // The same script object is changed and sent again, so body and repeat stay as set above.
        script.path = "/cut";
        script.fault = StandFault::Partial;
        script.sendBytes = 40000;
        script.chunked = chunked;
        stand->script(script);
        RawConnection raw(stand->port());
        ASSERT_TRUE(raw.send("GET /cut HTTP/1.1\r\nHost: x\r\n\r\n"));
        // Reads everything up to the close, since no complete response will ever come for a normal
        // reader to return.
        const std::optional<std::string> cut = raw.readUntilClose();
        ASSERT_TRUE(cut) << chunked;
        const std::size_t headEnd = cut->find("\r\n\r\n");
        ASSERT_NE(headEnd, std::string::npos) << chunked;
        // The four bytes of the blank line stay with the head, so its last header still ends in a
        // line break for the searches below.
        const std::string head = cut->substr(0, headEnd + 4);
        EXPECT_TRUE(head.starts_with("HTTP/1.1 200 ")) << chunked;
        const std::string body = cut->substr(headEnd + 4);
        if (chunked) {
            EXPECT_NE(head.find("Transfer-Encoding: chunked\r\n"), std::string::npos);
            // 9c40 is 40,000 in hexadecimal, the size line of the one chunk sent. A complete reply
            // would end with a chunk of size zero; its absence is how a client can tell that the
            // body was cut.
            EXPECT_EQ(body, "9c40\r\n" + sent + "\r\n"); // no last chunk
        } else {
            // The head announces the full length, so the client can see that 60,000 bytes are
            // missing.
            EXPECT_NE(head.find("Content-Length: 100000\r\n"), std::string::npos);
            EXPECT_EQ(body, sent);
        }
    }

    StandScript hang;
    hang.path = "/hang";
    hang.fault = StandFault::Hang;
    stand->script(hang);
    RawConnection raw(stand->port());
    ASSERT_TRUE(raw.send("GET /hang HTTP/1.1\r\nHost: x\r\n\r\n"));
    EXPECT_FALSE(raw.readResponse(500));
    // A timeout here is the wanted result: a close would make this a drop and not a hang.
    EXPECT_FALSE(raw.waitForClose(200)); // taken, never answered, still open
    EXPECT_EQ(stand->requests("/hang").size(), 1u);
}

TEST_F(TestStandProgram, DelayedReplyWaitsAtLeastTheDelay) {
    StandScript slow;
    slow.path = "/slow";
    slow.status = 202;
    slow.delayMs = 400;
    stand->script(slow);
    const auto result = fetch(network, "GET", stand->url("/slow"));
    EXPECT_EQ(result.status, 202);
    // Only a lower bound is checked, since a busy machine may take longer.
    EXPECT_GE(result.elapsedMs, 400);
}

// A reply held back by a long delay goes the moment the caller says so: every one waiting, on
// every connection, and only those.
TEST_F(TestStandProgram, AReleaseSendsEveryDelayedReplyAtOnce) {
    StandScript held;
    held.path = "/held";
    held.status = 202;
    // Ten minutes, far longer than the test waits, so a reply that arrives must come from the
    // release.
    held.delayMs = 600000;
    held.times = 2;
    stand->script(held);
    RawConnection first(stand->port());
    RawConnection second(stand->port());
    ASSERT_TRUE(first.send("GET /held HTTP/1.1\r\nHost: x\r\n\r\n"));
    ASSERT_TRUE(second.send("GET /held HTTP/1.1\r\nHost: x\r\n\r\n"));
    QElapsedTimer waited;
    waited.start();
    // Requests are recorded when they arrive and not when answered. Waiting for both avoids
    // releasing before the second is held, which would count one and leave the other waiting.
    while (stand->requests("/held").size() < 2 && waited.elapsed() < 10000)
        QThread::msleep(10);
    ASSERT_EQ(stand->requests("/held").size(), 2u);
    EXPECT_FALSE(first.readResponse(200)); // still held

    // The count covers both connections, not just one.
    EXPECT_TRUE(jsonEquals(R"({"sent": 2})", stand->control("POST", "/_stand/release").toStdString()));
    for (RawConnection* connection : {&first, &second}) {
        const auto response = connection->readResponse();
        ASSERT_TRUE(response);
        EXPECT_EQ(response->status, 202);
    }
    // Nothing is left waiting, and releasing again is allowed.
    EXPECT_TRUE(jsonEquals(R"({"sent": 0})", stand->control("POST", "/_stand/release").toStdString()));
    // The connections serve on: a reply without a delay comes as before.
    ASSERT_TRUE(first.send("GET /stand/sample.json HTTP/1.1\r\nHost: x\r\n\r\n"));
    // A second copy of the held reply would be read here in place of this one.
    const auto after = first.readResponse();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->status, 200);
}

TEST_F(TestStandProgram, ServesFixtureFilesAndNothingOutside) {
    const auto served = fetch(network, "GET", stand->url("/stand/sample.json"));
    EXPECT_EQ(served.status, 200);
    EXPECT_EQ(served.header("Content-Type"), "application/json");
    // Compared with the file on disk, so changing the fixture does not break the test.
    EXPECT_TRUE(jsonEquals(readFile(testsupport::teststandFixturesDir() + "/stand/sample.json").toStdString(),
                           served.body));
    EXPECT_EQ(fetch(network, "GET", stand->url("/stand/sample.txt")).header("Content-Type"),
              "text/plain; charset=utf-8");

    const auto missing = fetch(network, "GET", stand->url("/stand/absent.json"));
    EXPECT_EQ(missing.status, 404);
    EXPECT_TRUE(
        jsonEquals(R"({"error":"not found","method":"GET","path":"/stand/absent.json"})", missing.body));
    // A folder is answered like a missing path: it is neither listed nor redirected.
    EXPECT_EQ(fetch(network, "GET", stand->url("/stand")).status, 404); // a folder
    EXPECT_EQ(fetch(network, "POST", stand->url("/stand/sample.json")).status, 404);

    // Qt folds "..", so these go over a plain socket.
    for (const char* target : {"/stand/../stand/sample.json", "/stand/%2e%2e/stand/sample.json",
                               "/stand/..%2Fstand%2Fsample.json", "/.."}) {
        // A connection for each target, so one refusal cannot affect the next.
        RawConnection raw(stand->port());
        ASSERT_TRUE(raw.send(std::string("GET ") + target + " HTTP/1.1\r\nHost: x\r\n\r\n"));
        const auto response = raw.readResponse();
        ASSERT_TRUE(response) << target;
        // Refused with 400 even where the path would lead back to an existing fixture, and also
        // when the dots or slashes are percent-encoded.
        EXPECT_EQ(response->status, 400) << target;
    }
}

// Uses a stand of its own, because the shared one serves the normal fixtures and this test needs a
// folder with links in it.
TEST(TestStandFixtureLinks, LinksLeadingOutOfTheFolderAreRefused) {
    QTemporaryDir outside;
    QTemporaryDir fixtures;
    ASSERT_TRUE(outside.isValid() && fixtures.isValid());
    QFile secret(outside.filePath("secret.json"));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write(R"({"secret":true})");
    secret.close();
    QFile inside(fixtures.filePath("inside.json"));
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.write(R"({"inside":true})");
    inside.close();
    // The first argument is the target and the second the link: a file outside, a folder outside,
    // and a file within the folder.
    ASSERT_TRUE(QFile::link(secret.fileName(), fixtures.filePath("escape.json")));
    ASSERT_TRUE(QFile::link(outside.path(), fixtures.filePath("outdir")));
    ASSERT_TRUE(QFile::link(inside.fileName(), fixtures.filePath("alias.json")));

    TestStand stand({fixtures.path()});
    QNetworkAccessManager network;
    network.setProxy(QNetworkProxy::NoProxy);
    EXPECT_EQ(fetch(network, "GET", stand.url("/escape.json")).status, 403);
    // The link is in the middle of the path here, so checking the last part alone would miss it.
    EXPECT_EQ(fetch(network, "GET", stand.url("/outdir/secret.json")).status, 403);
    // Links as such are allowed; what counts is where the target lies.
    const auto alias = fetch(network, "GET", stand.url("/alias.json"));
    EXPECT_EQ(alias.status, 200);
    EXPECT_TRUE(jsonEquals(R"({"inside":true})", alias.body));
}

TEST_F(TestStandProgram, MalformedRequestGets400AndTheStandKeepsServing) {
    RawConnection broken(stand->port());
    // One word is no request line, so the stand cannot tell where a next request would begin and
    // closes after answering.
    ASSERT_TRUE(broken.send("BROKEN\r\n\r\n"));
    const auto refused = broken.readResponse();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400);
    EXPECT_EQ(refused->header("Connection"), "close");
    EXPECT_TRUE(broken.waitForClose());

    RawConnection tooBig(stand->port());
    // One byte more than 64 MiB (67,108,864). No body is sent, so the refusal has to come from the
    // announced length alone.
    ASSERT_TRUE(tooBig.send("POST /x HTTP/1.1\r\nContent-Length: 67108865\r\n\r\n"));
    const auto rejected = tooBig.readResponse();
    ASSERT_TRUE(rejected);
    EXPECT_EQ(rejected->status, 413);
    EXPECT_TRUE(tooBig.waitForClose());

    EXPECT_EQ(fetch(network, "GET", stand->url("/_stand/health")).status, 200);
    // Neither refused request was recorded, and the health check is a control route, which is not
    // recorded either.
    EXPECT_TRUE(stand->requests().empty());
}

TEST_F(TestStandProgram, ServesSeveralRequestsOnOneKeepAliveConnection) {
    RawConnection raw(stand->port());
    ASSERT_TRUE(raw.isConnected());
    ASSERT_TRUE(raw.send("GET /stand/sample.json HTTP/1.1\r\nHost: x\r\n\r\n"));
    const auto first = raw.readResponse();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 200);
    // Sent on the same socket after the first reply was read in full; chunks of four and three
    // bytes carry the body.
    ASSERT_TRUE(raw.send("POST /upload HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"
                         "4\r\nabcd\r\n3\r\nefg\r\n0\r\n\r\n"));
    const auto second = raw.readResponse();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->status, 404);
    // The announced length must be exact, or a client on a kept connection would misread where the
    // next reply starts.
    EXPECT_EQ(second->header("Content-Length"), std::to_string(second->body.size()));

    const auto recorded = stand->requests();
    ASSERT_EQ(recorded.size(), 2u);
    // Equal ids show that the stand saw one connection; the record holds the joined body without
    // the chunk sizes.
    EXPECT_EQ(recorded[0].connectionId, recorded[1].connectionId);
    EXPECT_EQ(recorded[1].body, "abcdefg");
}

TEST_F(TestStandProgram, RefusesAMalformedScript) {
    StandScript bad;
    bad.path = "/x";
    // Below 100, the lowest HTTP status.
    bad.status = 99;
    EXPECT_THROW(stand->script(bad), std::runtime_error);

    // Sent by hand, since StandScript has no way to express an unknown field. Naming the field in
    // the error lets a mistyped script be found at once, where ignoring it would give a reply
    // without the wanted delay.
    const auto unknownField =
        fetch(network, "POST", stand->url("/_stand/script"), R"({"path":"/x","delay":5})");
    EXPECT_EQ(unknownField.status, 400);
    EXPECT_TRUE(jsonEquals(R"({"error":"unknown script field \"delay\""})", unknownField.body));
    EXPECT_EQ(fetch(network, "POST", stand->url("/_stand/script"), "[1,").status, 400);
    // None of the refused scripts was stored, not even the one that had a valid path.
    EXPECT_EQ(fetch(network, "GET", stand->url("/x")).status, 404);
}

TEST(TestStandStart, FailsClearlyWithoutItsFixturesFolder) {
    try {
        // The constructor waits for the program and throws when it ends early.
        TestStand stand({QStringLiteral("/nonexistent/fixtures")});
        FAIL() << "the stand started";
    } catch (const std::runtime_error& error) {
        // The message must give the exit code, so a failed start can be told from one that was
        // merely slow.
        EXPECT_NE(std::string(error.what()).find("exited with code 2"), std::string::npos) << error.what();
    }
}
