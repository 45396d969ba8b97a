#pragma once

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace zanth::messenger::voip {

// The call event types, in the order the call-event sync filter lists them.
inline constexpr std::array<std::string_view, 12> kCallEventTypes{
    "m.call.invite",
    "m.call.answer",
    "m.call.reject",
    "m.call.hangup",
    "m.call.candidates",
    "m.call.select_answer",
    "m.call.negotiate",
    "m.call.replaces",
    "m.call.asserted_identity",
    "org.matrix.call.asserted_identity",
    "m.call.sdp_stream_metadata_changed",
    "org.matrix.call.sdp_stream_metadata_changed",
};
bool isCallEventType(std::string_view type);

inline constexpr std::string_view kStreamMetadataKey = "org.matrix.msc3077.sdp_stream_metadata";
inline const QString kUserMediaPurpose = QStringLiteral("m.usermedia");
inline const QString kScreenSharePurpose = QStringLiteral("m.screenshare");

// A content whose keys have other JSON types than a call event's: the event is skipped.
class CallEventFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// WebRTC's session description; both parts optional on reading.
struct SessionDescription {
    std::optional<QString> sdp;
    std::optional<QString> type;

    static SessionDescription fromJson(const boost::json::value& json);
    boost::json::object toJson() const;
    bool operator==(const SessionDescription&) const = default;
};

// WebRTC's candidate map.
struct IceCandidate {
    std::optional<QString> candidate;
    std::optional<QString> sdpMid;
    std::optional<std::int64_t> sdpMLineIndex;

    static IceCandidate fromJson(const boost::json::value& json);
    boost::json::object toJson() const;
    bool operator==(const IceCandidate&) const = default;
};

struct SDPStreamPurpose {
    QString purpose;
    bool audioMuted = false;
    bool videoMuted = false;

    static SDPStreamPurpose fromJson(const boost::json::value& json);
    boost::json::object toJson() const;
    bool operator==(const SDPStreamPurpose&) const = default;
};

// Stream id to its purpose, in the order of the JSON object.
struct SDPStreamMetadata {
    std::vector<std::pair<QString, SDPStreamPurpose>> streams;

    const SDPStreamPurpose* find(const QString& streamId) const;
    static SDPStreamMetadata fromJson(const boost::json::value& json);
    boost::json::object toJson() const;
    bool operator==(const SDPStreamMetadata&) const = default;
};

struct CallCapabilities {
    bool transferee = false;
    bool dtmf = false;

    static CallCapabilities fromJson(const boost::json::value& json);
    boost::json::object toJson() const;
    bool operator==(const CallCapabilities&) const = default;
};

// A value of another type than text reads as missing.
struct AssertedIdentity {
    std::optional<QString> id;
    std::optional<QString> displayName;
    std::optional<QString> avatarUrl;

    static AssertedIdentity fromJson(const boost::json::value& json);
    boost::json::object toJson() const;
    bool operator==(const AssertedIdentity&) const = default;
};

struct CallEventContent {
    QString callId;
    std::optional<QString> callerName;
    std::optional<QString> callerId;
    std::optional<QString> roomId;
    std::optional<QString> inviteeId;
    std::optional<QString> partyId;
    std::optional<QString> selectedPartyId;
    std::optional<SessionDescription> answer;
    std::optional<SessionDescription> offer;
    std::optional<SessionDescription> description;
    std::optional<QList<IceCandidate>> candidates;
    std::optional<AssertedIdentity> assertedIdentity;
    std::optional<CallCapabilities> capabilities;
    std::optional<SDPStreamMetadata> sdpStreamMetadata;
    std::optional<QString> reason;
    std::optional<std::int64_t> lifetime;
    std::optional<QString> version;
    std::optional<std::int64_t> duration;

    // Throws CallEventFormatError when a key holds another JSON type.
    static CallEventContent fromJson(const boost::json::object& json);
    // For log entries.
    boost::json::object toJson() const;
};

struct CallEvent {
    CallEventContent content;
    QDateTime originServerTs;
    QString type;
    std::optional<QString> eventId;
    QString senderId;
    std::optional<QString> roomId;

    // None for another event type; throws CallEventFormatError for a call event of the wrong shape.
    static std::optional<CallEvent> fromMatrixEvent(const boost::json::object& event);
    boost::json::object toJson() const;
};

// The call events of a timeline in their order; events of other types and call events of the
// wrong shape are left out.
QList<CallEvent> matrixEventsToCallEvents(const boost::json::array& events);

} // namespace zanth::messenger::voip
