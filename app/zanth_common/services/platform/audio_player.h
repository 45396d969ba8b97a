#pragma once

#include <QCoroTask>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <memory>

namespace engine {
class Engine;
}

namespace zanth {

// The platform's player of one local audio file, as the audio player store sees it.
class AudioPlayer : public QObject {
    Q_OBJECT
public:
    enum class ReleaseMode { stop, loop };
    enum class State { stopped, playing, paused, completed };

    using QObject::QObject;
    ~AudioPlayer() override = default;

    virtual QCoro::Task<void> setReleaseMode(ReleaseMode mode) = 0;
    virtual QCoro::Task<void> setPlaybackRate(double rate) = 0;
    virtual QCoro::Task<void> setSource(QUrl file) = 0;
    // Plays the file; the same file again goes on from the last position.
    virtual QCoro::Task<void> play(QUrl file) = 0;
    virtual QCoro::Task<void> pause() = 0;
    virtual QCoro::Task<void> stop() = 0;
    virtual QCoro::Task<void> seek(std::chrono::milliseconds position) = 0;

Q_SIGNALS:
    void positionChanged(qint64 positionMs);
    void stateChanged(zanth::AudioPlayer::State state);
};

// A host without a player: nothing is heard and nothing is reported.
class NoAudioPlayer final : public AudioPlayer {
public:
    QCoro::Task<void> setReleaseMode(ReleaseMode) override { co_return; }
    QCoro::Task<void> setPlaybackRate(double) override { co_return; }
    QCoro::Task<void> setSource(QUrl) override { co_return; }
    QCoro::Task<void> play(QUrl) override { co_return; }
    QCoro::Task<void> pause() override { co_return; }
    QCoro::Task<void> stop() override { co_return; }
    QCoro::Task<void> seek(std::chrono::milliseconds) override { co_return; }
};

// The host's audio player plug-in behind the interface, or a silent one without it.
std::unique_ptr<AudioPlayer> makePlatformAudioPlayer(engine::Engine* engine);

} // namespace zanth
