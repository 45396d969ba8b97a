/*
 * Turns call enumerations into "Type.value" texts by using the enumerator's number as an index
 * into a table of names.
 */
#include "call_enums.h"

#include <array>

namespace zanth::messenger::voip {

namespace {

// N is deduced from the table, and at() throws std::out_of_range for a number beyond it instead of
// reading past the end.
template <std::size_t N> QString named(const char* type, const std::array<const char*, N>& names, int value) {
    return QString::fromLatin1(type) + QLatin1Char('.') + QString::fromLatin1(names.at(std::size_t(value)));
}

} // namespace

QString toString(CallState value) {
    // The names must follow the order of the enumerators: connected is number 5 and picks the
    // sixth name, giving "CallState.connected".
    static constexpr std::array names{"fledgling",  "inviteSent", "createOffer", "createAnswer",
                                      "connecting", "connected",  "ringing",     "ended"};
    return named("CallState", names, int(value));
}
QString toString(CallType value) {
    static constexpr std::array names{"voice", "video"};
    return named("CallType", names, int(value));
}
QString toString(CallDirection value) {
    static constexpr std::array names{"incoming", "outgoing"};
    return named("CallDirection", names, int(value));
}
QString toString(CallParty value) {
    static constexpr std::array names{"local", "remote"};
    return named("CallParty", names, int(value));
}
QString toString(CallEventType value) {
    static constexpr std::array names{"hangup",       "state",           "error", "localHoldUnhold",
                                      "feedsChanged", "assertedIdentityChanged"};
    return named("CallEventType", names, int(value));
}
// With a single enumerator the argument is ignored; a second one would need a table like those
// above.
QString toString(CallCameraFacingMode) {
    return QStringLiteral("CallCameraFacingMode.user");
}
QString toString(VoipLogsLevel) {
    return QStringLiteral("VoipLogsLevel.info");
}

} // namespace zanth::messenger::voip
