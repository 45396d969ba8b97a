// A stand started with a state folder keeps what clients changed across a restart; a file it cannot
// read leaves it as seeded and is kept aside; a taken port or a folder held by another stand is a
// clear error.

#include "clone_paths.h"
#include "http_test_client.h"
#include "json_compare.h"
#include "teststand_process.h"

#include <boost/json/object.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

using teststandtest::fetch;
using teststandtest::HttpResult;
using testsupport::parseJson;
using testsupport::TestStand;

namespace {

// Contains an @, so the tests percent-encode it before putting it into a form.
const QByteArray kKeptLogin = "ivan.petrov@go.lumo.test";

// An HTTP answer in two forms: the bytes as received, for exact comparison and failure messages,
// and the parsed JSON.
struct KeptAnswer {
    int status = 0;
    QByteArray raw;
    // Stays null unless the reply is labelled as JSON and has a body, so member access on any
    // other reply throws.
    boost::json::value json;
};

// Sends requests to one stand as one signed-in client. It keeps a reference to the stand, so it
// must not outlive it; the tests therefore make a new client for each stand and carry the token
// over by hand.
class StandClient {
public:
    explicit StandClient(TestStand& stand) : stand_(stand) { network_.setProxy(QNetworkProxy::NoProxy); }

    KeptAnswer call(const QByteArray& verb, const QString& path, const QByteArray& body = {},
                    teststandtest::RawHeaderList headers = {}) {
        // An empty token means signed out: no Authorization header is sent at all.
        if (!token.isEmpty())
            headers.append({QByteArray("Authorization"), "Bearer " + token});
        const HttpResult result = fetch(network_, verb, stand_.url(path), body, headers);
        // The third value is a JSON null, the state in which json stays for a reply that is not
        // JSON.
        KeptAnswer answer{result.status, result.body, nullptr};
        // An empty body is not valid JSON, so it is left out even when the header promises JSON.
        if (result.header("Content-Type").contains("json") && !result.body.isEmpty())
            answer.json = parseJson(result.body.toStdString());
        return answer;
    }
    KeptAnswer json(const QByteArray& verb, const QString& path, const std::string& body) {
        return call(verb, path, QByteArray::fromStdString(body), {{"Content-Type", "application/json"}});
    }
    // Appends the caller's fields to the fixed client fields, so the form must already be
    // percent-encoded. It goes through call(), which adds a bearer token if one is set.
    KeptAnswer grant(const QByteArray& form) {
        return call("POST", "/auth/realms/lumo-tst/protocol/openid-connect/token",
                    "client_secret=8d3f2a61-4c7e-4b9a-a2d5-6e1f0c9b7a34&client_id=lumo-mobile-app&" + form,
                    {{"Content-Type", "application/x-www-form-urlencoded"}});
    }

    // Set by the test after a sign-in, and cleared to act as a signed-out client.
    QByteArray token;

private:
    TestStand& stand_;
    QNetworkAccessManager network_;
};

// Throws when the value is not an object, lacks the key or holds something other than a string,
// which fails the test at the place of use.
std::string textAt(const boost::json::value& json, std::string_view key) {
    return std::string(json.as_object().at(key).as_string());
}

// A file that cannot be opened gives the same empty array as an empty file; callers compare or
// parse the bytes, so either one fails there.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only if all bytes were accepted. The file is closed when the function returns, so a program
// started afterwards can read it.
bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The exit code is -1 when the program crashed or was killed, which no expected code matches.
struct StandRun {
    int exitCode = 0;
    QByteArray err;
};

// The program itself, for what it says on stderr and how it exits; stopped once it listens.
StandRun runStand(const QStringList& arguments) {
    QProcess process;
    process.start(testsupport::teststandBinary(), arguments);
    process.waitForStarted(10000);
    // Waits for a full line on standard output, the sign that the program listens. A program that
    // fails at once leaves the loop by ending, with its message on stderr.
    while (process.state() == QProcess::Running && !process.canReadLine())
        process.waitForReadyRead(10000);
    // Only a stand that started is still running here; asked to terminate, it can shut down in
    // order and give its own exit code.
    if (process.state() == QProcess::Running)
        process.terminate();
    process.waitForFinished(10000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardError()};
}

} // namespace

// The first stand gets one change of each kind and is stopped; the second, on the same folder,
// must answer for all of them with the tokens and ids the first one gave out.
TEST(StandState, KeepsTokensRoomsEventsMediaSettingsAndFilesAcrossARestart) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The explicit length is needed because the data holds a zero byte, where a plain C string
    // would end. The bytes are not valid UTF-8 either, so saving them as plain text would damage
    // them.
    const QByteArray media("\x89PNG\r\n\x1a\n\xff\x00 kept", 14);
    // These outlive the block below, so they can be used against the second stand.
    std::string accessToken;
    std::string refreshToken;
    std::string roomId;
    std::string since;
    std::string mediaUri;
    std::string fileId;
    {
        // The block ends this stand before the next one starts: two stands cannot hold the same
        // folder at once.
        TestStand first(TestStand::Options{.stateDir = folder.path()});
        StandClient client(first);
        const KeptAnswer tokens =
            client.grant("grant_type=password&username=" + QUrl::toPercentEncoding(kKeptLogin) +
                         "&password=" + QUrl::toPercentEncoding("Lumo-2024!"));
        ASSERT_EQ(tokens.status, 200) << tokens.raw.constData();
        accessToken = textAt(tokens.json, "access_token");
        refreshToken = textAt(tokens.json, "refresh_token");
        // From here on, requests carry this token; the sign-in itself had to go without.
        client.token = QByteArray::fromStdString(accessToken);

        const KeptAnswer room =
            client.json("POST", "/_matrix/client/v3/createRoom", R"({"name": "Сохранённая комната"})");
        ASSERT_EQ(room.status, 200) << room.raw.constData();
        roomId = textAt(room.json, "room_id");
        // The room id becomes one path segment, so it is encoded before it is joined to the path.
        const QString roomPath =
            "/_matrix/client/v3/rooms/" + QUrl::toPercentEncoding(QString::fromStdString(roomId));
        ASSERT_EQ(client
                      .json("PUT", roomPath + "/send/m.room.message/t1",
                            R"({"msgtype": "m.text", "body": "Сообщение до перезапуска"})")
                      .status,
                  200);
        const KeptAnswer uploaded = client.call("POST", "/_matrix/media/v3/upload?filename=kept.png", media,
                                                {{"Content-Type", "image/png"}});
        ASSERT_EQ(uploaded.status, 200) << uploaded.raw.constData();
        mediaUri = textAt(uploaded.json, "content_uri");
        ASSERT_EQ(
            client
                .json("PATCH", "/lumo-user-params/api/v1/save",
                      R"({"serviceName": "mobile-app", "paramGroup": "kept", "params": {"theme": "dark"}})")
                .status,
            200);
        // Built by hand with the boundary "b", which has to match the one in the Content-Type
        // header below.
        const QByteArray form =
            "--b\r\nContent-Disposition: form-data; name=\"file\"; filename=\"note.txt\"\r\n"
            "Content-Type: text/plain\r\n\r\nзаметка\r\n--b--\r\n";
        const KeptAnswer file = client.call("POST", "/storage/api/v1/uploadFile", form,
                                            {{"Content-Type", "multipart/form-data; boundary=b"}});
        ASSERT_EQ(file.status, 200) << file.raw.constData();
        // Serializing gives the id as text, ready to be appended to a path.
        fileId = boost::json::serialize(file.json.as_object().at("id"));
        // Taken after every change, so its token marks the end of all events; an earlier one would
        // have news to report after the restart.
        const KeptAnswer sync = client.call("GET", "/_matrix/client/v3/sync");
        ASSERT_EQ(sync.status, 200);
        since = textAt(sync.json, "next_batch");
        // Stopped in order and checked, so that a failed shutdown shows up here and not as lost
        // data later.
        ASSERT_EQ(first.stop(), 0);
    }

    TestStand second(TestStand::Options{.stateDir = folder.path()});
    StandClient client(second);
    // No new sign-in: the second stand must know the token that the first one issued.
    client.token = QByteArray::fromStdString(accessToken);
    const KeptAnswer who = client.call("GET", "/_matrix/client/v3/account/whoami");
    EXPECT_EQ(who.status, 200) << who.raw.constData();

    // Nothing happened since the last token: the positions went on from where they were.
    const KeptAnswer quiet =
        client.call("GET", "/_matrix/client/v3/sync?since=" + QString::fromStdString(since));
    ASSERT_EQ(quiet.status, 200) << quiet.raw.constData();
    // The token coming back unchanged shows that the restart added no events and did not renumber
    // the old ones. Had the positions started again from zero, an old client's token would point
    // past the end.
    EXPECT_EQ(textAt(quiet.json, "next_batch"), since);

    // Without a since token the sync describes the full state, so the room from before the restart
    // must be listed.
    const KeptAnswer full = client.call("GET", "/_matrix/client/v3/sync");
    ASSERT_EQ(full.status, 200);
    const boost::json::object& joined = full.json.at("rooms").at("join").as_object();
    ASSERT_TRUE(joined.contains(roomId)) << full.raw.constData();
    // Searches the room's serialized JSON, so the test does not depend on where in the room the
    // message sits.
    EXPECT_NE(boost::json::serialize(joined.at(roomId)).find("Сообщение до перезапуска"), std::string::npos);

    // An mxc address is the scheme followed by server and media id; what is left after the scheme
    // is just what the download path needs.
    const std::string mediaPath = mediaUri.substr(std::string("mxc://").size());
    const KeptAnswer download =
        client.call("GET", QString::fromStdString("/_matrix/media/v3/download/" + mediaPath));
    EXPECT_EQ(download.status, 200);
    // Compared byte for byte, including the zero byte, which a text comparison could miss.
    EXPECT_EQ(download.raw, media);

    // The empty object sets no filter, so the saved group is expected among the results.
    const KeptAnswer settings = client.json("POST", "/lumo-user-params/api/v1/search", "{}");
    EXPECT_NE(settings.raw.indexOf("\"theme\":\"dark\""), -1) << settings.raw.constData();
    const KeptAnswer file = client.call("GET", QString::fromStdString("/storage/api/v1/getFile/" + fileId));
    EXPECT_EQ(file.status, 200);
    EXPECT_EQ(QString::fromUtf8(file.raw), QStringLiteral("заметка"));

    // The refresh grant must work on the refresh token alone, so the old access token is not sent
    // along.
    client.token.clear();
    const KeptAnswer refreshed = client.grant("grant_type=refresh_token&refresh_token=" +
                                              QUrl::toPercentEncoding(QString::fromStdString(refreshToken)));
    EXPECT_EQ(refreshed.status, 200) << refreshed.raw.constData();
}

// Covers the Matrix password login, where the client names its own device; the test above signs in
// through the token endpoint.
TEST(StandState, ADeviceThatSignedInWithAPasswordKeepsItsTokenAndKeysAcrossARestart) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The fixed device id lets the second half ask for the same device by name.
    const std::string login = R"({"type": "m.login.password", "device_id": "KEPT", "password": "Lumo-2024!",
        "identifier": {"type": "m.id.user", "user": "ivan.petrov_go.lumo.test"}})";
    QByteArray token;
    {
        TestStand first(TestStand::Options{.stateDir = folder.path()});
        StandClient client(first);
        const KeptAnswer signedIn = client.json("POST", "/_matrix/client/v3/login", login);
        ASSERT_EQ(signedIn.status, 200) << signedIn.raw.constData();
        token = QByteArray::fromStdString(textAt(signedIn.json, "access_token"));
        client.token = token;
        // Leaves one unused key, A, with the stand before it stops.
        const KeptAnswer uploaded =
            client.json("POST", "/_matrix/client/v3/keys/upload",
                        R"({"one_time_keys": {"signed_curve25519:A": {"key": "a", "signatures": {}}}})");
        ASSERT_EQ(uploaded.status, 200) << uploaded.raw.constData();
        ASSERT_EQ(first.stop(), 0);
    }
    TestStand second(TestStand::Options{.stateDir = folder.path()});
    StandClient client(second);
    client.token = token;
    // Answered only if both the token and the device it belongs to were kept.
    const KeptAnswer device = client.call("GET", "/_matrix/client/v3/devices/KEPT");
    EXPECT_EQ(device.status, 200) << device.raw.constData();
    // The keys uploaded before the restart still count.
    const KeptAnswer counts =
        client.json("POST", "/_matrix/client/v3/keys/upload",
                    R"({"one_time_keys": {"signed_curve25519:B": {"key": "b", "signatures": {}}}})");
    // Key A from before the restart plus the new key B makes two; a stand that had lost A would
    // report one.
    EXPECT_TRUE(testsupport::jsonEquals(R"({"one_time_key_counts":{"signed_curve25519":2}})", counts.raw));
    EXPECT_EQ(second.matrixViolations(), "[]");
}

TEST(StandState, ThePinnedClockIsKeptAcrossARestartAndAnUnpinnedOneFollowsTheMachine) {
    // One way to set the clock, and the day and zone expected after the restart.
    struct Case {
        const char* name;
        QByteArray set; // empty: the clock is never set
        QByteArray today, zone;
    };
    // The expected values come from the machine, so the test holds in whatever zone it runs.
    const QByteArray machineToday = QDateTime::currentDateTime().date().toString(Qt::ISODate).toLatin1();
    const QByteArray machineZone = QTimeZone::systemTimeZone().id();
    // With the zone alone, the day is the machine's present moment read in that zone.
    // Yekaterinburg is five hours ahead of UTC, so at 20:30Z the expected day is already the next
    // one.
    const Case cases[] = {
        {"day and zone", R"({"today": "2026-12-29", "zone": "Europe/Berlin"})", "2026-12-29", "Europe/Berlin"},
        {"the zone alone", R"({"zone": "Asia/Yekaterinburg"})",
         QDateTime::currentDateTime().toTimeZone(QTimeZone("Asia/Yekaterinburg")).date().toString(Qt::ISODate).toLatin1(),
         "Asia/Yekaterinburg"},
        {"never set", {}, machineToday, machineZone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so a clock kept by one cannot leak into the next.
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        {
            TestStand first(TestStand::Options{.stateDir = folder.path()});
            // The last case leaves the clock alone, to show that a stand does not save the
            // machine's day as if it had been pinned.
            if (!c.set.isEmpty())
                first.control("PUT", "/_stand/clock", c.set);
            ASSERT_EQ(first.stop(), 0);
        }
        TestStand second(TestStand::Options{.stateDir = folder.path()});
        const QJsonObject clock = QJsonDocument::fromJson(second.control("GET", "/_stand/clock")).object();
        EXPECT_EQ(clock.value("today").toString().toLatin1(), c.today);
        EXPECT_EQ(clock.value("zone").toString().toLatin1(), c.zone);
    }
}

// Takes a real state file, damages it in four ways, and starts the program on each.
TEST(StandState, AnUnreadableFileLeavesTheStandAsSeededAndIsKeptAside) {
    QTemporaryDir source;
    std::string goodState;
    {
        TestStand stand(TestStand::Options{.stateDir = source.path()});
        StandClient client(stand);
        // The sign-in puts a token into the saved state, so the check for leftover tokens below
        // has something to catch.
        ASSERT_EQ(client
                      .grant("grant_type=password&username=" + QUrl::toPercentEncoding(kKeptLogin) +
                             "&password=" + QUrl::toPercentEncoding("Lumo-2024!"))
                      .status,
                  200);
        ASSERT_EQ(stand.stop(), 0);
        // Read after the stop, when the program has ended and can no longer change the file.
        goodState = readAll(QDir(source.path()).filePath("teststand-state.json")).toStdString();
    }
    // An index past the end of the event list, as a hand edit or a cut-short copy would leave it.
    boost::json::value outOfRange = boost::json::parse(goodState);
    boost::json::object& rooms = outOfRange.at("parts").at("homeserver").at("world").at("rooms").as_object();
    ASSERT_FALSE(rooms.empty());
    // The result is still well-formed JSON of the right format and version, so only a check of the
    // index against the event list can refuse it.
    rooms.begin()->value().at("timeline").as_array().emplace_back(999999);

    // The reason is a piece of the message expected on stderr, different for each kind of damage.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"cut short", QByteArray::fromStdString(goodState.substr(0, goodState.size() / 2)), "not JSON"},
        {"foreign", R"({"settings": {"theme": "dark"}})", "not a teststand state file"},
        {"later version", R"({"format": "teststand-state", "version": 99, "parts": {}})", "version"},
        {"index out of range", QByteArray::fromStdString(boost::json::serialize(outOfRange)), "timeline"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        QTemporaryDir folder;
        const QString file = QDir(folder.path()).filePath("teststand-state.json");
        ASSERT_TRUE(writeAll(file, entry.bytes));
        // Port 0 avoids clashes with other stands, so nothing but the state file can cause a
        // complaint.
        const StandRun run = runStand({"--port", "0", "--state", folder.path()});
        // A bad state file is reported but is not fatal: the stand still starts and stops
        // normally.
        EXPECT_EQ(run.exitCode, 0) << run.err.constData();
        EXPECT_TRUE(run.err.contains("cannot be read")) << run.err.constData();
        EXPECT_TRUE(run.err.contains(entry.reason)) << run.err.constData();
        // The copy must match exactly, so that a user could still repair it by hand.
        EXPECT_EQ(readAll(file + ".unreadable"), entry.bytes);
        // The folder holds a whole state of the seeded stand again, with no token of the old one.
        const boost::json::value fresh = boost::json::parse(readAll(file).toStdString());
        EXPECT_EQ(fresh.at("format").as_string(), "teststand-state");
        // A missing token table and an empty one are both fine; a partly loaded state would show
        // the old token here.
        const boost::json::value* tokens =
            fresh.at("parts").at("stand").as_object().if_contains("authTokens");
        EXPECT_TRUE(!tokens || tokens->as_object().empty()) << boost::json::serialize(*tokens);
    }
}

TEST(StandState, APortTakenOrAFolderHeldByAnotherStandIsAClearError) {
    QTemporaryDir folder;
    // Holds both the port and the folder for the whole test.
    TestStand running(TestStand::Options{.stateDir = folder.path()});

    // No state folder is given, so the port is the only conflict.
    const StandRun taken = runStand({"--port", QString::number(running.port())});
    EXPECT_EQ(taken.exitCode, 3);
    EXPECT_TRUE(taken.err.contains("port " + QByteArray::number(running.port()) + " on 127.0.0.1 is taken"))
        << taken.err.constData();

    // Here the port is free and the folder is the only conflict; its exit code, 2, differs from
    // the 3 for a taken port.
    const StandRun shared = runStand({"--port", "0", "--state", folder.path()});
    EXPECT_EQ(shared.exitCode, 2);
    EXPECT_TRUE(shared.err.contains("in use by another teststand")) << shared.err.constData();
    // The failed second start must not have disturbed the stand that owns the folder.
    EXPECT_TRUE(running.isRunning());
}
