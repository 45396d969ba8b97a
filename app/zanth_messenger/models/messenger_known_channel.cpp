/*
 * Maps each known channel to its key and, through that key, to the room id the deployment gives.
 * The id is looked up again on every call and checked for shape before it is handed out, so
 * callers have to handle the empty text as "no such channel here".
 */
#include "messenger_known_channel.h"

#include "messenger_log.h"
#include "zanth_common/services/settings/deployment.h"

namespace zanth::messenger {

// Built once, on the first call, and valid until the program ends. A new enumerator has to be
// added here by hand as well as to the switch below.
const QList<MessengerKnownChannel>& allKnownChannels() {
    static const QList<MessengerKnownChannel> all = {
        MessengerKnownChannel::agrotechNews,       MessengerKnownChannel::sport,
        MessengerKnownChannel::norvelRodnoe,       MessengerKnownChannel::norvelZaGorodom,
        MessengerKnownChannel::weAreDigital,       MessengerKnownChannel::marketPlaceChannel,
        MessengerKnownChannel::veskBestEmployers,  MessengerKnownChannel::veskBestInterships,
        MessengerKnownChannel::veskCompetitions,   MessengerKnownChannel::veskCreativeProjects,
    };
    return all;
}

// The switch has no default, so a compiler that warns about unhandled enumerators can point at a
// missing key.
const char* knownChannelKey(MessengerKnownChannel channel) {
    switch (channel) {
    case MessengerKnownChannel::agrotechNews:
        return "agrotechNews";
    case MessengerKnownChannel::sport:
        return "sport";
    case MessengerKnownChannel::norvelRodnoe:
        return "norvelRodnoe";
    case MessengerKnownChannel::norvelZaGorodom:
        return "norvelZaGorodom";
    case MessengerKnownChannel::weAreDigital:
        return "weAreDigital";
    case MessengerKnownChannel::marketPlaceChannel:
        return "marketPlaceChannel";
    case MessengerKnownChannel::veskBestEmployers:
        return "veskBestEmployers";
    case MessengerKnownChannel::veskBestInterships:
        return "veskBestInterships";
    case MessengerKnownChannel::veskCompetitions:
        return "veskCompetitions";
    case MessengerKnownChannel::veskCreativeProjects:
        return "veskCreativeProjects";
    }
    return "";
}

QString knownChannelRoomId(MessengerKnownChannel channel) {
    // Trimmed before the check, so " !abc:server " is accepted and returned without its spaces,
    // while "#news:server" is refused.
    const QString id = Deployment::current().value({"knownChannels", knownChannelKey(channel)}).trimmed();
    // A room id is "!opaque:server"; anything else would open a room that is none.
    if (!id.startsWith(QLatin1Char('!')) || !id.contains(QLatin1Char(':'))) {
        qCWarning(lcMessengerModels).noquote()
            << "the deployment gives no room id for the channel" << knownChannelKey(channel);
        return {};
    }
    return id;
}

} // namespace zanth::messenger
