/*
 * Plays local audio files through Qt Multimedia and offers the players to the application as a
 * service. Each playback owns a media player with its own output and turns the player's signals
 * into the interface's position and state callbacks. Registration publishes the plugin object as
 * the service, then passes its ownership to the registrar.
 */
#include "audio_player_plugin.h"

#include "audio_player_service.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>

#include <memory>

namespace {

class MediaPlayback final : public plugins::AudioPlayback {
public:
    MediaPlayback() {
        m_player.setAudioOutput(&m_output);
        QObject::connect(&m_player, &QMediaPlayer::positionChanged, &m_player, [this](qint64 ms) {
            if (onPosition)
                onPosition(ms);
        });
        QObject::connect(&m_player, &QMediaPlayer::playbackStateChanged, &m_player,
                         [this](QMediaPlayer::PlaybackState state) {
                             // The end of the file is reported once, as completion, not as a stop.
                             if (state == QMediaPlayer::StoppedState && m_atEnd)
                                 return;
                             report(state == QMediaPlayer::PlayingState  ? State::playing
                                    : state == QMediaPlayer::PausedState ? State::paused
                                                                         : State::stopped);
                         });
        QObject::connect(&m_player, &QMediaPlayer::mediaStatusChanged, &m_player,
                         [this](QMediaPlayer::MediaStatus status) {
                             // Completion is reported once per run: a repeated EndOfMedia is
                             // ignored until play() clears the flag, which also silences the
                             // Stopped state that follows the end.
                             if (status != QMediaPlayer::EndOfMedia || m_atEnd)
                                 return;
                             m_atEnd = true;
                             report(State::completed);
                         });
    }

    void setLooping(bool loop) override { m_player.setLoops(loop ? QMediaPlayer::Infinite : QMediaPlayer::Once); }
    void setRate(double rate) override { m_player.setPlaybackRate(rate); }
    void setSource(const QString& localFile) override {
        const QUrl url = QUrl::fromLocalFile(localFile);
        // An unchanged file is not set again, so a paused player keeps its media and position.
        if (m_player.source() != url)
            m_player.setSource(url);
    }
    void play() override {
        // Cleared first, because a Stopped state that arrives while the flag is set is swallowed.
        m_atEnd = false;
        m_player.play();
    }
    void pause() override { m_player.pause(); }
    void stop() override { m_player.stop(); }
    void seek(qint64 positionMs) override { m_player.setPosition(positionMs); }

private:
    void report(State state) {
        if (onState)
            onState(state);
    }

    // Declared before the player, so it is destroyed after the player that points to it.
    QAudioOutput m_output;
    QMediaPlayer m_player;
    bool m_atEnd = false;
};

class AudioPlayerPlugin final : public engine::Plugin, public plugins::AudioPlayerService {
public:
    std::unique_ptr<plugins::AudioPlayback> createPlayback() override { return std::make_unique<MediaPlayback>(); }
};

} // namespace

void AudioPlayer2PluginRegisterWithRegistrar(EnginePluginRegistrarRef handle) {
    auto* registrar = engine::PluginRegistrar::fromHandle(handle);
    if (!registrar)
        return;
    auto plugin = std::make_unique<AudioPlayerPlugin>();
    // The pointer is taken before the move below, which leaves plugin empty.
    registrar->publishService<plugins::AudioPlayerService>(plugin.get());
    registrar->addPlugin(std::move(plugin));
}
