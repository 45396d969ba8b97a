#pragma once

#include "media_message_state.h"
#include "zanth_common/stores/base/network_state.h"

#include <QCoroTask>
#include <QList>
#include <QProperty>
#include <QString>

#include <optional>

namespace zanth::messenger {

// The one player of every voice and music message of the messenger: which message is current,
// one store per message a screen showed or played, and the playlist that playback moves through.
class MessengerMediasState : public NetworkState {
    Q_OBJECT
public:
    struct Collaborators {
        std::function<QCoro::Task<LoadResult<MessengerFile>>(QString mxcUri, QString name)> download;
        std::function<std::unique_ptr<AudioPlayer>()> makePlayer;
        // Empty: a folder below the temporary folder that only this user may enter.
        QString folder;
    };

    explicit MessengerMediasState(Collaborators collaborators, QObject* parent = nullptr);
    ~MessengerMediasState() override;

    QList<MediaMessageState*> states() const { return m_states; }
    QList<PlayableMedia> playlist() const { return m_playlist; }
    bool hasPlaylist() const { return !m_playlist.isEmpty(); }
    std::optional<PlayableMedia> playingMedia() const { return m_playingMedia; }
    std::optional<QString> playingId() const { return m_playingId; }
    QBindable<std::optional<QString>> bindablePlayingId() { return &m_playingId; }
    std::optional<int> indexOfCurrentAtPlaylist() const;
    std::optional<PlayableMedia> nextMedia() const;
    std::optional<PlayableMedia> previousMedia() const;
    MediaMessageState* playingState() const;
    bool somethingIsPlaying() const { return playingState() != nullptr; }
    const QString& folder() const { return m_collaborators.folder; }
    // A player of the kind every message plays through, for a sound that is no message (a
    // recording heard before it is sent); none when this run has no player.
    std::unique_ptr<AudioPlayer> makePlayer() const;

    MediaMessageState* getMediaState(const PlayableMedia& media);
    QCoro::Task<void> play(PlayableMedia media, std::optional<QList<PlayableMedia>> playlist = std::nullopt);
    QCoro::Task<void> playNext();
    QCoro::Task<void> playPrevious();
    QCoro::Task<void> togglePlay();
    QCoro::Task<void> muteAll();
    QCoro::Task<void> scrollToBackward();
    QCoro::Task<void> scrollToForward();
    void terminate(const QString& eventId);
    QCoro::Task<void> terminateAll();
    QCoro::Task<void> disablePlayer();
    QCoro::Task<void> dispose();

    static QString privateMediaFolder();

Q_SIGNALS:
    // The current media's player was made after the media became the current one: views that
    // follow the player can follow it now.
    void currentPlayerReady();

private:
    void onMediaStateCompleted(const PlayableMedia& media);

    Collaborators m_collaborators;
    QList<MediaMessageState*> m_states;
    QList<PlayableMedia> m_playlist;
    std::optional<PlayableMedia> m_playingMedia;
    QProperty<std::optional<QString>> m_playingId;
};

} // namespace zanth::messenger
