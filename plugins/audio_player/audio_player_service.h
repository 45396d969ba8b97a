#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace plugins {

// One player of local audio files on the default output.
class AudioPlayback {
public:
    enum class State { stopped, playing, paused, completed };

    virtual ~AudioPlayback() = default;
    // At the end: stop there, or start again from the beginning.
    virtual void setLooping(bool loop) = 0;
    virtual void setRate(double rate) = 0;
    virtual void setSource(const QString& localFile) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void seek(qint64 positionMs) = 0;

    // Called on the thread the player was made on.
    std::function<void(qint64 positionMs)> onPosition;
    std::function<void(State state)> onState;
};

// Makes the players: each voice or music message has one of its own.
class AudioPlayerService {
public:
    static constexpr const char* serviceName = "audio_player";

    virtual ~AudioPlayerService() = default;
    virtual std::unique_ptr<AudioPlayback> createPlayback() = 0;
};

} // namespace plugins
