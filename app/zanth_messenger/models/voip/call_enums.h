#pragma once

#include <QString>

namespace zanth::messenger::voip {

// The states a call goes through; the call screen chooses its buttons by them.
enum class CallState { fledgling, inviteSent, createOffer, createAnswer, connecting, connected, ringing, ended };
enum class CallType { voice, video };
enum class CallDirection { incoming, outgoing };
enum class CallParty { local, remote };
enum class CallEventType { hangup, state, error, localHoldUnhold, feedsChanged, assertedIdentityChanged };
enum class CallCameraFacingMode { user };
enum class VoipLogsLevel { info };

// "CallState.connected" and the like: the enumeration's name, a full stop and the value's name.
QString toString(CallState value);
QString toString(CallType value);
QString toString(CallDirection value);
QString toString(CallParty value);
QString toString(CallEventType value);
QString toString(CallCameraFacingMode value);
QString toString(VoipLogsLevel value);

} // namespace zanth::messenger::voip
