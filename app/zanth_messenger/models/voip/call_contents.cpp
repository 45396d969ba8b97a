/*
 * Builds the JSON bodies of call events as pure functions without shared state. Each builder takes
 * the common keys from head() and then adds its own; boost::json::object keeps insertion order, so
 * the order of the statements is the order of the keys sent. Session descriptions pass through one
 * helper, and capabilities, stream metadata and candidates serialise themselves through toJson().
 */
#include "call_contents.h"

#include "zanth_common/utils/json.h"

namespace zanth::messenger::voip::contents {

namespace {

namespace bj = boost::json;

// Has to run first in each builder so that these keys lead. The version is the text "1", not a
// number.
bj::object head(const QString& roomId, const QString& callId, const QString& partyId) {
    return bj::object{{"call_id", json::fromQString(callId)},
                      {"room_id", json::fromQString(roomId)},
                      {"party_id", json::fromQString(partyId)},
                      {"version", "1"}};
}

// The shared shape of an offer, an answer and a renegotiated description.
bj::object description(const QString& sdp, const QString& type) {
    return bj::object{{"sdp", json::fromQString(sdp)}, {"type", json::fromQString(type)}};
}

} // namespace

bj::object invite(const QString& roomId, const QString& callId, const QString& partyId,
                  const std::optional<QString>& callerName, const QString& callerId, const QString& appName,
                  const std::optional<QString>& inviteeId, const QString& offerSdp,
                  const CallCapabilities& capabilities, const SDPStreamMetadata& metadata) {
    bj::object o = head(roomId, callId, partyId);
    o["lifetime"] = kLifetimeMs;
    o["offer"] = description(offerSdp, QStringLiteral("offer"));
    o["caller_id"] = json::fromQString(callerId);
    // The name key is present even when the name is unknown, with null as its value, whereas a
    // missing invitee leaves its key out altogether. Both branches are wrapped in bj::value
    // because the conditional needs one common type.
    o["caller_name"] = callerName ? bj::value(json::fromQString(*callerName)) : bj::value(nullptr);
    o["app_name"] = json::fromQString(appName);
    if (inviteeId)
        o["invitee_id"] = json::fromQString(*inviteeId);
    o["capabilities"] = capabilities.toJson();
    o[kStreamMetadataKey] = metadata.toJson();
    return o;
}

bj::object answer(const QString& roomId, const QString& callId, const QString& partyId, const QString& answerSdp,
                  const QString& sdpType, const CallCapabilities& capabilities, const SDPStreamMetadata& metadata) {
    bj::object o = head(roomId, callId, partyId);
    // The caller supplies the type here, while invite() fixes it to "offer".
    o["answer"] = description(answerSdp, sdpType);
    o["capabilities"] = capabilities.toJson();
    o[kStreamMetadataKey] = metadata.toJson();
    return o;
}

bj::object candidates(const QString& roomId, const QString& callId, const QString& partyId,
                      const QList<IceCandidate>& list) {
    bj::object o = head(roomId, callId, partyId);
    bj::array items;
    for (const IceCandidate& candidate : list)
        items.push_back(candidate.toJson());
    // An empty list still sends the key, with an empty array.
    o["candidates"] = std::move(items);
    return o;
}

bj::object hangup(const QString& roomId, const QString& callId, const QString& partyId,
                  std::chrono::milliseconds talkDuration, const QString& reason) {
    bj::object o = head(roomId, callId, partyId);
    // The cast truncates, so 59999 ms is sent as 59.
    o["duration"] = std::chrono::duration_cast<std::chrono::seconds>(talkDuration).count();
    o["reason"] = json::fromQString(reason);
    return o;
}

bj::object reject(const QString& roomId, const QString& callId, const QString& partyId,
                  const std::optional<QString>& reason) {
    bj::object o = head(roomId, callId, partyId);
    // Without a reason the content is just the four common keys.
    if (reason)
        o["reason"] = json::fromQString(*reason);
    return o;
}

bj::object selectAnswer(const QString& roomId, const QString& callId, const QString& partyId,
                        const QString& selectedPartyId) {
    bj::object o = head(roomId, callId, partyId);
    o["lifetime"] = kLifetimeMs;
    // "party_id" names the sending party, this key the party whose answer was chosen.
    o["selected_party_id"] = json::fromQString(selectedPartyId);
    return o;
}

bj::object negotiate(const QString& roomId, const QString& callId, const QString& partyId, const QString& sdp,
                     const QString& sdpType, const std::optional<CallCapabilities>& capabilities,
                     const std::optional<SDPStreamMetadata>& metadata) {
    bj::object o = head(roomId, callId, partyId);
    o["lifetime"] = kLifetimeMs;
    o["description"] = description(sdp, sdpType);
    // Either part may be absent, and its key is then omitted rather than sent as null, so the
    // receiver sees only what is supplied.
    if (capabilities)
        o["capabilities"] = capabilities->toJson();
    if (metadata)
        o[kStreamMetadataKey] = metadata->toJson();
    return o;
}

bj::object streamMetadataChanged(const QString& roomId, const QString& callId, const QString& partyId,
                                 const SDPStreamMetadata& metadata) {
    bj::object o = head(roomId, callId, partyId);
    o[kStreamMetadataKey] = metadata.toJson();
    return o;
}

} // namespace zanth::messenger::voip::contents
