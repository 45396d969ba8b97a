/*
 * Declares one builder for each kind of call event content; they hold no state and return a
 * finished JSON object that the caller owns. The three ids that open each parameter list fill the
 * common head, and optional parameters decide whether a key appears or, for the caller name,
 * whether it is null.
 */
#pragma once

#include "call_event.h"

#include <boost/json/object.hpp>

#include <QString>

#include <chrono>
#include <optional>

namespace zanth::messenger::voip {

// The contents the call signalling sends. Each begins with "call_id", "room_id", "party_id" and
// "version" "1"; the keys of its kind follow in their fixed order.
namespace contents {

// Thirty seconds, in milliseconds as sent; invite, selectAnswer and negotiate carry it.
inline constexpr std::int64_t kLifetimeMs = 30000;

// An empty callerName is sent as null, an empty inviteeId not at all.
boost::json::object invite(const QString& roomId, const QString& callId, const QString& partyId,
                           const std::optional<QString>& callerName, const QString& callerId,
                           const QString& appName, const std::optional<QString>& inviteeId,
                           const QString& offerSdp, const CallCapabilities& capabilities,
                           const SDPStreamMetadata& metadata);
// Carries no lifetime, unlike the invite it replies to.
boost::json::object answer(const QString& roomId, const QString& callId, const QString& partyId,
                           const QString& answerSdp, const QString& sdpType,
                           const CallCapabilities& capabilities, const SDPStreamMetadata& metadata);
// Keeps the order of the list, which may be empty.
boost::json::object candidates(const QString& roomId, const QString& callId, const QString& partyId,
                               const QList<IceCandidate>& candidates);
// The talk duration in whole seconds, rounded down.
boost::json::object hangup(const QString& roomId, const QString& callId, const QString& partyId,
                           std::chrono::milliseconds talkDuration, const QString& reason);
// The reason key is left out when none is given.
boost::json::object reject(const QString& roomId, const QString& callId, const QString& partyId,
                           const std::optional<QString>& reason);
// partyId is the sender, selectedPartyId the side whose answer won.
boost::json::object selectAnswer(const QString& roomId, const QString& callId, const QString& partyId,
                                 const QString& selectedPartyId);
// Capabilities and metadata are sent only when given.
boost::json::object negotiate(const QString& roomId, const QString& callId, const QString& partyId,
                              const QString& sdp, const QString& sdpType,
                              const std::optional<CallCapabilities>& capabilities,
                              const std::optional<SDPStreamMetadata>& metadata);
// Sends the metadata alone, without a session description.
boost::json::object streamMetadataChanged(const QString& roomId, const QString& callId,
                                          const QString& partyId, const SDPStreamMetadata& metadata);

} // namespace contents

} // namespace zanth::messenger::voip
