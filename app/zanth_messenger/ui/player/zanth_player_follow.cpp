/*
 * Keeps one set of property notifiers on the current media's player and replaces the set when the
 * playing id changes, when a player becomes ready or when an owner calls refollow().
 */
#include "zanth_player_follow.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_messenger/stores/messenger_medias_state.h"

namespace zanth::messenger {

PlayerFollow::PlayerFollow(MessengerMediasState& medias, std::function<void()> changed, QObject* parent)
    : QObject(parent), m_medias(medias), m_changed(std::move(changed)) {
    bind(this, medias.bindablePlayingId(), [this](const std::optional<QString>&) { refollow(); });
    connect(&medias, &MessengerMediasState::currentPlayerReady, this, &PlayerFollow::refollow);
}

void PlayerFollow::refollow() {
    // Destroying the old notifiers unsubscribes them; otherwise the former player would go on
    // reporting and repeated calls would stack up.
    m_notifiers.clear();
    if (MediaMessageState* state = m_medias.playingState()) {
        if (AudioPlayerState* player = state->playerState()) {
            const auto notify = [this] { m_changed(); };
            m_notifiers.push_back(player->bindableIsPlaying().addNotifier(notify));
            m_notifiers.push_back(player->bindableCompletedMs().addNotifier(notify));
            m_notifiers.push_back(player->bindableSpeed().addNotifier(notify));
            m_notifiers.push_back(player->bindableIsRepeat().addNotifier(notify));
        }
    }
    // Called even without a player, so the owner also learns that playback has ended.
    m_changed();
}

} // namespace zanth::messenger
