/*
 * Gives each test a registry whose messenger state is under the test's control, a new room and a
 * request log emptied after set-up. The test then calls the repository taken from that registry,
 * while rooms and other users' events are made through the stand's control paths. What the client
 * asked of the server is read back with sent(), usually narrowed by a room's path prefix.
 */
#pragma once

// The messenger repository against the stand's homeserver, signed in as ivan.petrov, with one
// private room of his and helpers to act as other users.
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "app/zanth_messenger/stand_users.h"
#include "zanth_messenger/services/matrix_paths.h"
#include "zanth_messenger/services/messenger_repository.h"
#include "zanth_messenger/services/messenger_state_reader.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <QTest>

namespace testing_support {


class FixedMessengerState final : public zanth::MessengerStateReader {
public:
    QString currentUserId() const override { return kMe; }
    QString favoriteRoomId() const override { return "!ivan.petrov_go.lumo.testfavourites:lumo.test"; }
    QList<zanth::messenger::MatrixProfile> knownProfiles() const override { return known; }
    QList<zanth::messenger::MatrixProfile> known;
};

class MessengerStand : public SignedInStandWithReports {
protected:
    void SetUp() override {
        SignedInStandWithReports::SetUp();
        // The registry gets the same object as the member, so profiles a test puts in state->known
        // show up in the next knownProfiles() call.
        zanth::ServiceRegistry::instance().registerSingleton<zanth::MessengerStateReader>(state);
        roomId =
            newRoom(R"({"creator": "ivan.petrov@go.lumo.test", "name": "Комната", "preset": "private_chat",
                             "members": ["pavel.kuznetsov@rf.lumo.test"]})");
        // Drops what set-up caused, so sent() lists only requests made after it.
        stand.clearRequests();
    }
    zanth::MessengerRepository& repository() {
        return zanth::ServiceRegistry::instance().get<zanth::MessengerRepository>();
    }
    QString newRoom(const QByteArray& body) {
        return text(stand.control("POST", "/_stand/homeserver/rooms", body), "room_id");
    }
    // Sent by the stand as that user (a login), bypassing the client.
    QString sendAs(const QString& login, const QString& room, const QString& type,
                   const std::string& content) {
        // The content goes in unquoted and must be a whole JSON value; the other three land
        // between quotes unescaped, so they must hold no bare quote or backslash.
        return text(stand.control("POST", "/_stand/homeserver/send",
                                  QByteArray(R"({"sender": ")") + login.toUtf8() + R"(", "roomId": ")" +
                                      room.toUtf8() + R"(", "type": ")" + type.toUtf8() +
                                      R"(", "content": )" + QByteArray::fromStdString(content) + "}"),
                    "event_id");
    }
    QString message(const QString& body, const QString& login = "pavel.kuznetsov@rf.lumo.test") {
        return sendAs(login, roomId, "m.room.message",
                      R"({"msgtype": "m.text", "body": ")" + body.toStdString() + R"("})");
    }
    static QString text(const QByteArray& json, const char* key) {
        // Throws when the reply is not JSON, lacks the key or holds no string there, so a failed
        // control call ends the test instead of yielding an empty id.
        return QString::fromStdString(
            std::string(boost::json::parse(json.toStdString()).at(key).as_string()));
    }
    static boost::json::value parsed(const QByteArray& json) {
        return boost::json::parse(json.toStdString());
    }
    // The paths (with the method) of the requests under a prefix, in order.
    QStringList sent(const QString& prefix) {
        QStringList out;
        for (const auto& r : stand.requests(prefix))
            out << r.method + " " + r.path;
        return out;
    }
    // Ends without a slash; version "v1" gives /_matrix/client/v1/rooms/ and the encoded id.
    QString roomPrefix(const QString& room, const char* version = "v3") const {
        return QStringLiteral("/_matrix/client/") + version + "/rooms/" + zanth::pathSegment(room);
    }

    std::shared_ptr<FixedMessengerState> state = std::make_shared<FixedMessengerState>();
    QString roomId;
};

} // namespace testing_support
