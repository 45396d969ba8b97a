/*
 * Adapts the host's audio playback to the AudioPlayer interface. Calls go straight to the playback
 * object and their tasks finish without suspending; position and state come back through callbacks
 * that are re-emitted as signals. The factory picks this adapter or the silent player.
 */
#include "audio_player.h"

#include "engine/engine.h"
#include "plugins/audio_player/audio_player_service.h"

#include <QLoggingCategory>

namespace zanth {

namespace {

Q_LOGGING_CATEGORY(lcAudioPlayer, "lumo.audio.player")

// One player of the host's plug-in behind the interface.
class PluginAudioPlayer final : public AudioPlayer {
public:
    explicit PluginAudioPlayer(std::unique_ptr<plugins::AudioPlayback> playback) : m_playback(std::move(playback)) {
        // Both callbacks capture a plain this, so they must not outlive the adapter; the
        // destructor clears them.
        m_playback->onPosition = [this](qint64 ms) { Q_EMIT positionChanged(ms); };
        m_playback->onState = [this](plugins::AudioPlayback::State state) {
            // States are matched by name because the two enums are separate types; a value outside
            // these four would emit nothing.
            switch (state) {
            case plugins::AudioPlayback::State::playing:
                Q_EMIT stateChanged(State::playing);
                break;
            case plugins::AudioPlayback::State::paused:
                Q_EMIT stateChanged(State::paused);
                break;
            case plugins::AudioPlayback::State::completed:
                Q_EMIT stateChanged(State::completed);
                break;
            case plugins::AudioPlayback::State::stopped:
                Q_EMIT stateChanged(State::stopped);
                break;
            }
        };
    }
    ~PluginAudioPlayer() override {
        // Cleared before m_playback is destroyed, so a last report made while the playback shuts
        // down cannot reach a half-destroyed QObject.
        m_playback->onPosition = {};
        m_playback->onState = {};
    }

    QCoro::Task<void> setReleaseMode(ReleaseMode mode) override {
        m_playback->setLooping(mode == ReleaseMode::loop);
        co_return;
    }
    QCoro::Task<void> setPlaybackRate(double rate) override {
        m_playback->setRate(rate);
        co_return;
    }
    QCoro::Task<void> setSource(QUrl file) override {
        // toLocalFile gives an empty string for a URL that is not a file: URL.
        m_playback->setSource(file.toLocalFile());
        co_return;
    }
    QCoro::Task<void> play(QUrl file) override {
        // The source is set on every play, also when the file is unchanged, and must come before
        // play.
        m_playback->setSource(file.toLocalFile());
        m_playback->play();
        co_return;
    }
    QCoro::Task<void> pause() override {
        m_playback->pause();
        co_return;
    }
    QCoro::Task<void> stop() override {
        m_playback->stop();
        co_return;
    }
    QCoro::Task<void> seek(std::chrono::milliseconds position) override {
        m_playback->seek(position.count());
        co_return;
    }

private:
    std::unique_ptr<plugins::AudioPlayback> m_playback;
};

} // namespace

std::unique_ptr<AudioPlayer> makePlatformAudioPlayer(engine::Engine* engine) {
    auto* service = engine ? engine->service<plugins::AudioPlayerService>() : nullptr;
    if (service) {
        // A service that returns no playback also falls through to the warning and the silent
        // player.
        if (auto playback = service->createPlayback())
            return std::make_unique<PluginAudioPlayer>(std::move(playback));
    }
    qCWarning(lcAudioPlayer) << "the host publishes no audio player: voice and music messages are silent";
    return std::make_unique<NoAudioPlayer>();
}

} // namespace zanth
