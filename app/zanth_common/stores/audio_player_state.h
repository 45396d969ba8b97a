#pragma once

#include "zanth_common/services/platform/audio_player.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QObject>
#include <QProperty>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace zanth {

enum class AudioPlayerSpeed { standart, medium, high };
// What a seek does afterwards: leave the playing state as it is, start playing, pause.
enum class AutoPlayStatus { current, play, pause };

double playbackRateOf(AudioPlayerSpeed speed);

// The store behind one audio file the messenger plays: it follows the platform player's position
// and state and offers play, pause, seeking, skipping, speeds and repeat, with the texts of the
// played, total and remaining time. Its creator hands it the local file and the track's length.
class AudioPlayerState : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kSkip{10};

    AudioPlayerState(std::unique_ptr<AudioPlayer> player, std::optional<qint64> durationInMs,
                     std::function<void()> onComplete = {}, QObject* parent = nullptr);
    ~AudioPlayerState() override;

    AudioPlayer& player() { return *m_player; }

    std::optional<QUrl> source() const { return m_source; }
    bool isPaused() const { return m_isPaused; }
    std::chrono::milliseconds completedDuration() const { return std::chrono::milliseconds(m_completedMs.value()); }
    QBindable<qint64> bindableCompletedMs() { return &m_completedMs; }
    bool isPlaying() const { return m_isPlaying; }
    QBindable<bool> bindableIsPlaying() { return &m_isPlaying; }
    AudioPlayerSpeed speed() const { return m_speed; }
    QBindable<AudioPlayerSpeed> bindableSpeed() { return &m_speed; }
    bool isRepeat() const { return m_isRepeat; }
    QBindable<bool> bindableIsRepeat() { return &m_isRepeat; }
    std::optional<qint64> durationInMs() const { return m_durationInMs; }

    std::optional<qint64> durationInSeconds() const;
    QString completedTime() const;
    std::optional<QString> durationTime() const;
    std::optional<QString> completedRemainingTime() const;
    std::optional<QString> remainingTime() const;
    double completedPercent() const;
    static double durationCompletedPercent(qint64 playedMs, qint64 lengthMs);

    QCoro::Task<void> initialize();
    QCoro::Task<void> setFileSource(QString path);
    QCoro::Task<void> play();
    QCoro::Task<void> pause();
    QCoro::Task<void> stop();
    QCoro::Task<void> togglePlay();
    QCoro::Task<void> scrollToDuration(std::chrono::milliseconds position, AutoPlayStatus status);
    QCoro::Task<void> scrollToForward();
    QCoro::Task<void> scrollToBackward();
    void scrollToPercentPosition(double fraction, AutoPlayStatus status);
    void setCompletedDuration(std::chrono::milliseconds position) { m_completedMs = position.count(); }
    QCoro::Task<void> setAudioSpeed(AudioPlayerSpeed speed);
    QCoro::Task<void> toggleSpeed();
    QCoro::Task<void> toggleRepeat();
    QCoro::Task<void> dispose();

private:
    void onState(AudioPlayer::State state);
    void start(QCoro::Task<void> task, const char* label);

    std::unique_ptr<AudioPlayer> m_player;
    std::function<void()> m_onComplete;
    std::optional<QUrl> m_source;
    bool m_isPaused = false;
    QProperty<qint64> m_completedMs{0};
    QProperty<bool> m_isPlaying{false};
    QProperty<AudioPlayerSpeed> m_speed{AudioPlayerSpeed::standart};
    QProperty<bool> m_isRepeat{false};
    std::optional<qint64> m_durationInMs;
    // A completion counts once per run: a player that reports the end twice plays no item twice.
    bool m_completionPending = false;
    Lifetime m_lifetime;
};

} // namespace zanth
