#pragma once

#include <QList>
#include <QString>

namespace zanth::messenger {

// The company's channels the home page leads to. Their room ids are the deployment's
// ("knownChannels"), under the key of each.
enum class MessengerKnownChannel {
    agrotechNews,
    sport,
    norvelRodnoe,
    norvelZaGorodom,
    weAreDigital,
    marketPlaceChannel,
    veskBestEmployers,
    veskBestInterships,
    veskCompetitions,
    veskCreativeProjects,
};

const QList<MessengerKnownChannel>& allKnownChannels();
// The key of the channel in the deployment's "knownChannels".
const char* knownChannelKey(MessengerKnownChannel channel);
// The channel's room id, or the empty text when the deployment lacks it (logged).
QString knownChannelRoomId(MessengerKnownChannel channel);

} // namespace zanth::messenger
