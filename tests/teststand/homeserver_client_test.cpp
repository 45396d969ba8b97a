// The stand's homeserver as a standard Matrix client meets it: a password sign-in by any name of
// the account, the calls a client makes around its start, unknown calls and requests outside the
// definitions refused in the Matrix form while the stand keeps serving.

#include "http_test_client.h"
#include "json_compare.h"
#include "shared_stand_suite.h"
#include "teststand_process.h"

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>
#include <gtest/gtest.h>

#include <QUrl>

using teststandtest::fetch;
using teststandtest::HttpResult;
using testsupport::parseJson;

// Named, so that the names stay apart from the other suites of the same unity batch.
namespace homeserver_client_test {

const std::string kIvanId = "@ivan.petrov_go.lumo.test:lumo.test";
const std::string kPavelId = "@pavel.kuznetsov_rf.lumo.test:lumo.test";

QString enc(const std::string& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(text)));
}

struct Answer {
    int status = 0;
    boost::json::value json;
    QByteArray raw;
    const boost::json::object& obj() const { return json.as_object(); }
    std::string str(std::string_view key) const {
        const boost::json::value* v = json.is_object() ? json.as_object().if_contains(key) : nullptr;
        return v && v->is_string() ? std::string(v->get_string()) : std::string();
    }
};

std::string passwordLogin(const std::string& user, const std::string& password,
                          const std::string& deviceId = {}) {
    boost::json::object body{{"type", "m.login.password"},
                             {"identifier", boost::json::object{{"type", "m.id.user"}, {"user", user}}},
                             {"password", password},
                             {"initial_device_display_name", "Test client"}};
    if (!deviceId.empty())
        body["device_id"] = deviceId;
    return boost::json::serialize(body);
}

class HomeserverClient : public testsupport::SharedStandSuite<HomeserverClient> {
protected:
    Answer mx(const QByteArray& verb, const QString& path, const QByteArray& token,
              const std::string& body = {}, const QByteArray& contentType = "application/json") {
        teststandtest::RawHeaderList headers;
        if (!token.isEmpty())
            headers.append({QByteArray("Authorization"), "Bearer " + token});
        if (!body.empty())
            headers.append({QByteArray("Content-Type"), contentType});
        const HttpResult result =
            fetch(network, verb, stand->url(path), QByteArray::fromStdString(body), headers);
        Answer answer{result.status, nullptr, result.body};
        if (result.header("Content-Type").contains("json") && !result.body.isEmpty())
            answer.json = parseJson(result.body.toStdString());
        return answer;
    }

    // Signs in by password and gives the access token.
    QByteArray signIn(const std::string& user, const std::string& password,
                      const std::string& deviceId = {}) {
        const Answer answer =
            mx("POST", "/_matrix/client/v3/login", {}, passwordLogin(user, password, deviceId));
        EXPECT_EQ(answer.status, 200) << answer.raw.constData();
        return QByteArray::fromStdString(answer.str("access_token"));
    }
};

TEST_F(HomeserverClient, APasswordSignInTakesEveryNameOfTheAccountAndNothingElse) {
    const Answer flows = mx("GET", "/_matrix/client/v3/login", {});
    EXPECT_TRUE(testsupport::jsonEquals(R"({"flows":[{"type":"m.login.password"}]})", flows.raw));

    struct Case {
        std::string user;
        std::string password;
        int status;
    };
    const Case cases[] = {
        {"ivan.petrov_go.lumo.test", "Lumo-2024!", 200},             // the Matrix localpart
        {kIvanId, "Lumo-2024!", 200},                                // the Matrix id
        {"Ivan.Petrov@go.lumo.test", "Lumo-2024!", 200},             // the portal login, any case
        {"pavel.kuznetsov@rf.lumo.test", "a+b&c=d%e", 200},          // a password with form characters
        {"ivan.petrov_go.lumo.test", "lumo-2024!", 403},             // passwords compare byte for byte
        {"@ivan.petrov_go.lumo.test:other.test", "Lumo-2024!", 403}, // another server's user
        {"nobody_go.lumo.test", "Lumo-2024!", 403},                  // no such account
        {"anna.sokolova@go.lumo.test", "Sokol#77spring", 403},       // needs a one-time code as well
    };
    for (const Case& c : cases) {
        const Answer answer = mx("POST", "/_matrix/client/r0/login", {}, passwordLogin(c.user, c.password));
        EXPECT_EQ(answer.status, c.status) << c.user << ": " << answer.raw.constData();
        if (c.status != 200) {
            EXPECT_EQ(answer.str("errcode"), "M_FORBIDDEN") << c.user;
            continue;
        }
        EXPECT_TRUE(answer.str("user_id") == kIvanId || answer.str("user_id") == kPavelId) << c.user;
        EXPECT_EQ(answer.str("home_server"), "lumo.test");
        EXPECT_FALSE(answer.str("device_id").empty());
        const Answer whoami = mx("GET", "/_matrix/client/v3/account/whoami",
                                 QByteArray::fromStdString(answer.str("access_token")));
        EXPECT_EQ(whoami.str("user_id"), answer.str("user_id")) << c.user;
    }
    // The older form names the user at the top.
    const Answer legacy =
        mx("POST", "/_matrix/client/v3/login", {},
           R"({"type": "m.login.password", "user": "ivan.petrov_go.lumo.test", "password": "Lumo-2024!"})");
    EXPECT_EQ(legacy.status, 200) << legacy.raw.constData();
    EXPECT_EQ(mx("POST", "/_matrix/client/v3/login", {}, R"({"type": "m.login.token", "token": "x"})")
                  .str("errcode"),
              "M_UNKNOWN");
}

TEST_F(HomeserverClient, DevicesThatSignedInAreListedAndSigningOutEndsTheirToken) {
    const QByteArray first = signIn("ivan.petrov_go.lumo.test", "Lumo-2024!", "LAPTOP");
    const QByteArray second = signIn(kIvanId, "Lumo-2024!");
    const Answer devices = mx("GET", "/_matrix/client/v3/devices", first);
    ASSERT_EQ(devices.status, 200) << devices.raw.constData();
    std::vector<std::string> ids;
    for (const auto& device : devices.obj().at("devices").as_array())
        ids.emplace_back(device.at("device_id").as_string());
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_NE(std::find(ids.begin(), ids.end(), "LAPTOP"), ids.end());
    EXPECT_EQ(mx("GET", "/_matrix/client/v3/devices/LAPTOP", second).str("display_name"), "Test client");

    // Signing in again on the same device replaces its token.
    const QByteArray again = signIn("ivan.petrov_go.lumo.test", "Lumo-2024!", "LAPTOP");
    EXPECT_EQ(mx("GET", "/_matrix/client/v3/account/whoami", first).status, 401);
    EXPECT_EQ(mx("GET", "/_matrix/client/v3/account/whoami", again).status, 200);
    EXPECT_EQ(mx("POST", "/_matrix/client/v3/logout", again, "{}").status, 200);
    EXPECT_EQ(mx("GET", "/_matrix/client/v3/account/whoami", again).str("errcode"), "M_UNKNOWN_TOKEN");
    const Answer left = mx("GET", "/_matrix/client/v3/devices", second);
    ASSERT_EQ(left.obj().at("devices").as_array().size(), 1u);
    EXPECT_NE(left.obj().at("devices").as_array()[0].at("device_id").as_string(), "LAPTOP");
    EXPECT_EQ(mx("GET", "/_matrix/client/v3/devices/LAPTOP", second).status, 404);
    // A token given as a query item works as the header does.
    EXPECT_EQ(
        mx("GET", "/_matrix/client/v3/account/whoami?access_token=" + QString::fromLatin1(second), {}).status,
        200);
}

TEST_F(HomeserverClient, TheCallsOfAClientsStartAnswerAsAServerWithoutCallsOrKeyBackupDoes) {
    const QByteArray token = signIn("ivan.petrov_go.lumo.test", "Lumo-2024!", "DESK");
    EXPECT_EQ(mx("GET", "/_matrix/client/v3/capabilities", token)
                  .obj()
                  .at("capabilities")
                  .at("m.room_versions")
                  .at("default"),
              "10");
    const Answer rules = mx("GET", "/_matrix/client/v3/pushrules/", token);
    ASSERT_EQ(rules.status, 200);
    const auto& global = rules.obj().at("global").as_object();
    EXPECT_EQ(global.at("override").as_array()[0].at("rule_id"), ".m.rule.master");
    EXPECT_EQ(global.at("content").as_array()[0].at("pattern"), "ivan.petrov_go.lumo.test");
    EXPECT_EQ(global.at("underride").as_array().back().at("rule_id"), ".m.rule.encrypted");
    // An account's own rule goes after the master switch, and the predefined ids stay the server's.
    const QString muted = "/_matrix/client/v3/pushrules/global/override/" + enc("!room:lumo.test");
    EXPECT_EQ(mx("PUT", muted, token, R"({"actions": [], "conditions": []})").status, 200);
    const Answer after = mx("GET", "/_matrix/client/v3/pushrules/", token);
    EXPECT_EQ(after.obj().at("global").at("override").as_array()[1].at("rule_id"), "!room:lumo.test");
    EXPECT_EQ(
        mx("PUT", "/_matrix/client/v3/pushrules/global/override/.m.rule.master", token, R"({"actions": []})")
            .status,
        400);

    const Answer joined = mx("GET", "/_matrix/client/v3/joined_rooms", token);
    const auto& rooms = joined.obj().at("joined_rooms").as_array();
    EXPECT_NE(std::find(rooms.begin(), rooms.end(),
                        boost::json::value("!ivan.petrov_go.lumo.testfavourites:lumo.test")),
              rooms.end());
    EXPECT_TRUE(
        testsupport::jsonEquals(R"({"pushers":[]})", mx("GET", "/_matrix/client/v3/pushers", token).raw));
    // No TURN server until a test sets one: the reply's shape, with no addresses.
    const Answer turn = mx("GET", "/_matrix/client/v3/voip/turnServer", token);
    EXPECT_EQ(turn.status, 200);
    EXPECT_TRUE(turn.obj().at("uris").as_array().empty());
    EXPECT_TRUE(
        testsupport::jsonEquals("{}", mx("GET", "/_matrix/client/v3/thirdparty/protocols", token).raw));
    EXPECT_GT(mx("GET", "/_matrix/client/v1/media/config", token).obj().at("m.upload.size").as_int64(), 0);
    const Answer backup = mx("GET", "/_matrix/client/v3/room_keys/version", token);
    EXPECT_EQ(backup.status, 404);
    EXPECT_EQ(backup.str("errcode"), "M_NOT_FOUND");

    // Keys: counted per algorithm and kept, and the device keys are what a query finds.
    EXPECT_TRUE(testsupport::jsonEquals(
        R"({"device_keys":{"@pavel.kuznetsov_rf.lumo.test:lumo.test":{}},"failures":{}})",
        mx("POST", "/_matrix/client/v3/keys/query", token, R"({"device_keys": {")" + kPavelId + R"(": []}})")
            .raw));
    const std::string deviceKeys = R"({"user_id": ")" + kIvanId +
                                   R"(", "device_id": "DESK", "algorithms": ["m.olm.v1.curve25519-aes-sha2"],
        "keys": {"curve25519:DESK": "c", "ed25519:DESK": "e"}, "signatures": {}})";
    const Answer uploaded =
        mx("POST", "/_matrix/client/v3/keys/upload", token,
           R"({"device_keys": )" + deviceKeys +
               R"(, "one_time_keys": {"signed_curve25519:A": {"key": "a", "signatures": {}},
                                   "signed_curve25519:B": {"key": "b", "signatures": {}}}})");
    EXPECT_TRUE(testsupport::jsonEquals(R"({"one_time_key_counts":{"signed_curve25519":2}})", uploaded.raw));
    EXPECT_TRUE(testsupport::jsonEquals(
        R"({"one_time_key_counts":{"signed_curve25519":3}})",
        mx("POST", "/_matrix/client/v3/keys/upload", token,
           R"({"one_time_keys": {"signed_curve25519:C": {"key": "c", "signatures": {}}}})")
            .raw));
    const Answer query =
        mx("POST", "/_matrix/client/v3/keys/query", token, R"({"device_keys": {")" + kIvanId + R"(": []}})");
    EXPECT_EQ(query.obj().at("device_keys").at(kIvanId).at("DESK").at("keys").at("ed25519:DESK"), "e");
    const std::string otherDevice =
        R"({"device_keys": {"user_id": ")" + kIvanId +
        R"(", "device_id": "ELSE", "algorithms": [], "keys": {}, "signatures": {}}})";
    EXPECT_EQ(mx("POST", "/_matrix/client/v3/keys/upload", token, otherDevice).str("errcode"),
              "M_INVALID_PARAM");
}

TEST_F(HomeserverClient, AliasesAndBansOfARoom) {
    const QByteArray ivan = signIn("ivan.petrov_go.lumo.test", "Lumo-2024!");
    const QByteArray pavel = signIn("pavel.kuznetsov_rf.lumo.test", "a+b&c=d%e");
    const Answer created = mx("POST", "/_matrix/client/v3/createRoom", ivan,
                              R"({"preset": "public_chat", "room_alias_name": "talk", "name": "Разговор"})");
    ASSERT_EQ(created.status, 200) << created.raw.constData();
    const std::string roomId = created.str("room_id");
    const QString room = "/_matrix/client/v3/rooms/" + enc(roomId);
    EXPECT_TRUE(testsupport::jsonEquals(R"({"aliases":["#talk:lumo.test"]})",
                                        mx("GET", room + "/aliases", ivan).raw));
    // A taken alias is refused as a homeserver refuses it; a taken name is no alias and is not.
    const Answer again = mx("POST", "/_matrix/client/v3/createRoom", pavel,
                            R"({"preset": "public_chat", "room_alias_name": "talk", "name": "Другой"})");
    EXPECT_EQ(again.status, 400);
    EXPECT_EQ(again.str("errcode"), "M_ROOM_IN_USE");
    const Answer sameName = mx("POST", "/_matrix/client/v3/createRoom", pavel,
                               R"({"preset": "public_chat", "room_alias_name": "talk-2", "name": "Разговор"})");
    EXPECT_EQ(sameName.status, 200) << sameName.raw.constData();
    EXPECT_EQ(mx("GET", room + "/aliases", pavel).status, 403);
    EXPECT_EQ(mx("POST", room + "/join", pavel, "{}").status, 200);
    EXPECT_EQ(mx("POST", room + "/ban", pavel, R"({"user_id": ")" + kIvanId + R"("})").status, 403);
    EXPECT_EQ(
        mx("POST", room + "/ban", ivan, R"({"user_id": ")" + kPavelId + R"(", "reason": "спам"})").status,
        200);
    const Answer member = mx("GET", room + "/state/m.room.member/" + enc(kPavelId), ivan);
    EXPECT_TRUE(testsupport::jsonEquals(R"({"membership":"ban","reason":"спам"})", member.raw));
    EXPECT_EQ(mx("POST", room + "/join", pavel, "{}").status, 403);
}

TEST_F(HomeserverClient, UnknownCallsAndRequestsOutsideTheDefinitionsAreRefusedAndTheStandServesOn) {
    const QByteArray token = signIn("ivan.petrov_go.lumo.test", "Lumo-2024!");
    const Answer unknown = mx("GET", "/_matrix/client/v3/no/such/call", token);
    EXPECT_EQ(unknown.status, 404);
    EXPECT_EQ(unknown.str("errcode"), "M_UNRECOGNIZED");
    const Answer wrongMethod = mx("DELETE", "/_matrix/client/v3/account/whoami", token);
    EXPECT_EQ(wrongMethod.status, 405);
    EXPECT_EQ(wrongMethod.str("errcode"), "M_UNRECOGNIZED");

    const std::string roomId = "!ivan.petrov_go.lumo.testfavourites:lumo.test";
    const QString room = "/_matrix/client/v3/rooms/" + enc(roomId);
    struct Case {
        QByteArray verb;
        QString path;
        std::string body;
        const char* errcode;
    };
    const Case cases[] = {
        {"PUT", room + "/send/m.room.message/t1", "\x01\xff{{not json", "M_NOT_JSON"},
        {"PUT", room + "/typing/" + enc(kIvanId), R"({"timeout": 3000})", "M_MISSING_PARAM"},
        {"PUT", room + "/typing/" + enc(kIvanId), R"({"typing": "yes"})", "M_BAD_JSON"},
        {"POST", "/_matrix/client/v3/createRoom", R"({"preset": 7})", "M_BAD_JSON"},
        {"GET", room + "/messages?dir=b&limit=many", {}, "M_INVALID_PARAM"},
        {"POST", "/_matrix/client/v3/login", R"({"identifier": {"user": "x"}})", "M_MISSING_PARAM"},
    };
    for (const Case& c : cases) {
        const Answer refused = mx(c.verb, c.path, token, c.body);
        EXPECT_EQ(refused.status, 400) << c.path.toStdString() << " " << c.body;
        EXPECT_EQ(refused.str("errcode"), c.errcode) << c.path.toStdString() << " " << c.body;
    }
    // Refused before it changed anything: the garbage is no message.
    const Answer messages = mx("GET", room + "/messages?dir=b&limit=50", token);
    for (const auto& event : messages.obj().at("chunk").as_array())
        EXPECT_NE(event.at("type"), "m.room.message");
    // Each refusal is also on the record, and the stand keeps serving.
    const boost::json::value violations = parseJson(stand->matrixViolations().toStdString());
    EXPECT_EQ(violations.as_array().size(), std::size(cases));
    stand->clearMatrixViolations();
    EXPECT_EQ(mx("GET", "/_matrix/client/v3/account/whoami", token).status, 200);
}

} // namespace homeserver_client_test
