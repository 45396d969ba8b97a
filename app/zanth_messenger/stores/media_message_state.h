#pragma once

#include "zanth_common/models/load_result.h"
#include "zanth_common/stores/audio_player_state.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_messenger/models/event_views.h"
#include "zanth_messenger/models/messenger_file.h"

#include <QCoroTask>
#include <QProperty>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace zanth::messenger {

// A voice or music message as the player sees it; equal when both kind and message are.
struct PlayableMedia {
    enum class Kind { voice, music };
    Kind kind = Kind::voice;
    MediaMessage message;

    static PlayableMedia voice(const VoiceMessage& message) { return {Kind::voice, message}; }
    static PlayableMedia music(const AudioMessage& message) { return {Kind::music, message}; }
    const QString& eventId() const { return message.id; }
    bool operator==(const PlayableMedia&) const = default;
};

// The store of one voice or music message: the file is downloaded on its first play or seek and
// handed to the message's own player, which plays only while the message is the current one of
// the app-wide player.
class MediaMessageState : public NetworkState {
    Q_OBJECT
public:
    struct Collaborators {
        std::function<QCoro::Task<LoadResult<MessengerFile>>(QString mxcUri, QString name)> download;
        std::function<std::unique_ptr<AudioPlayer>()> makePlayer;
        // The event id of the app-wide player's current media.
        QBindable<std::optional<QString>> playingId;
        // Where downloaded files go; the store removes its own file when it goes.
        QString folder;
    };

    MediaMessageState(PlayableMedia media, Collaborators collaborators, std::function<void()> onComplete,
                      QObject* parent = nullptr);
    ~MediaMessageState() override;

    const PlayableMedia& media() const { return m_media; }
    AudioPlayerState* playerState() const { return m_playerState; }
    bool isTextDisplayed() const { return m_isTextDisplayed; }
    bool isFileDownloaded() const { return m_file.has_value(); }
    // The file the player reads; empty until downloaded.
    const QString& localFile() const { return m_localFile; }
    bool isPlaying() const { return m_playerState && m_playerState->isPlaying(); }
    bool isCurrentPlaying() const { return m_collaborators.playingId.value() == m_media.eventId(); }
    bool isRepeat() const { return m_playerState && m_playerState->isRepeat(); }
    AudioPlayerSpeed currentSpeed() const { return m_playerState ? m_playerState->speed() : AudioPlayerSpeed::standart; }
    std::optional<QString> completedRemainingTime() const {
        return m_playerState ? m_playerState->completedRemainingTime() : std::nullopt;
    }

    QCoro::Task<void> initialize();
    QCoro::Task<void> playAction();
    QCoro::Task<void> scrollToPercentPosition(double fraction, AutoPlayStatus status);
    QCoro::Task<void> play();
    QCoro::Task<void> pause();
    QCoro::Task<void> toggleRepeat();
    QCoro::Task<void> toggleSpeed();
    void showText(bool value) { m_isTextDisplayed = value; }
    QCoro::Task<void> dispose();

    // The extension a downloaded file keeps: 1 to 8 letters or digits after the name's last ".",
    // else the recorder's "wav"; nothing of a name reaches the path but that.
    static QString safeExtension(const QString& name);

private:
    QCoro::Task<void> downloadAction();
    void removeLocalFile();

    PlayableMedia m_media;
    Collaborators m_collaborators;
    std::function<void()> m_onComplete;
    AudioPlayerState* m_playerState = nullptr;
    std::optional<MessengerFile> m_file;
    QString m_localFile;
    QProperty<bool> m_isTextDisplayed{false};
    std::optional<QPropertyNotifier> m_playingReaction;
    Lifetime m_lifetime;
};

} // namespace zanth::messenger
