#pragma once

// The root store against the stand, for the stores of the room-administration screens: rooms made
// on the stand before the first sync, and what the stand recorded, as parsed JSON.

#include "app/zanth_messenger/stores/rooms_fixture.h"

#include <boost/json/serialize.hpp>

namespace messenger_stand {

class RoomAdminStand : public RoomsStand {
protected:
    // A room made on the stand by the given creator with the given createRoom fields.
    QString makeRoom(const QString& creatorLogin, const QByteArray& fields) {
        const QByteArray created = stand.control(
            "POST", "/_stand/homeserver/rooms",
            QByteArray(R"({"creator": ")") + creatorLogin.toUtf8() + "\", " + fields + "}");
        return QString::fromStdString(
            std::string(boost::json::parse(created.toStdString()).at("room_id").as_string()));
    }
    QString makePublicRoomOfAnna(const QString& name) {
        return makeRoom("anna.sokolova@go.lumo.test",
                        R"("name": ")" + name.toUtf8() + R"(", "preset": "public_chat", "visibility": "public")");
    }
    void syncRoot() {
        runSync(root->syncState().doSync());
    }
    static boost::json::object bodyOf(const testsupport::RecordedRequest& request) {
        return boost::json::parse(request.body.toStdString()).as_object();
    }
    // The serialised form keeps the key order, which a comparison of objects would not.
    static std::string ordered(const boost::json::value& value) {
        return boost::json::serialize(value);
    }
    static std::string orderedJson(std::string_view json) {
        return boost::json::serialize(boost::json::parse(json));
    }
};

} // namespace messenger_stand
