#include "audio_player_state.h"

#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/helpers.h"

#include <algorithm>
#include <cmath>

namespace zanth {

namespace {

QString minutesAndSeconds(qint64 totalSeconds) {
    return QString::number(totalSeconds / 60) + QLatin1Char(':') +
           QString::number(totalSeconds % 60).rightJustified(2, QLatin1Char('0'));
}

} // namespace

double playbackRateOf(AudioPlayerSpeed speed) {
    switch (speed) {
    case AudioPlayerSpeed::high:
        return 2.0;
    case AudioPlayerSpeed::medium:
        return 1.5;
    case AudioPlayerSpeed::standart:
        break;
    }
    return 1.0;
}

AudioPlayerState::AudioPlayerState(std::unique_ptr<AudioPlayer> player, std::optional<qint64> durationInMs,
                                   std::function<void()> onComplete, QObject* parent)
    : QObject(parent), m_player(player ? std::move(player) : std::make_unique<NoAudioPlayer>()),
      m_onComplete(std::move(onComplete)), m_durationInMs(durationInMs) {}

AudioPlayerState::~AudioPlayerState() = default;

void AudioPlayerState::start(QCoro::Task<void> task, const char* label) {
    spawn(this, [task = std::move(task)]() mutable -> QCoro::Task<void> { co_await std::move(task); }, label);
}

std::optional<qint64> AudioPlayerState::durationInSeconds() const {
    if (!m_durationInMs)
        return std::nullopt;
    // Whole seconds, as the duration is written before playing: a rounded total would read one
    // second more the moment playback starts.
    return *m_durationInMs / 1000;
}

QString AudioPlayerState::completedTime() const {
    return minutesAndSeconds(m_completedMs.value() / 1000);
}

std::optional<QString> AudioPlayerState::durationTime() const {
    if (!m_durationInMs)
        return std::nullopt;
    return minutesAndSeconds(*m_durationInMs / 1000);
}

std::optional<QString> AudioPlayerState::completedRemainingTime() const {
    QStringList parts;
    if (const QString completed = completedTime(); !completed.trimmed().isEmpty())
        parts << completed;
    if (const std::optional<QString> total = durationTime(); total && !total->trimmed().isEmpty())
        parts << *total;
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QLatin1Char('/'));
}

std::optional<QString> AudioPlayerState::remainingTime() const {
    const std::optional<qint64> total = durationInSeconds();
    if (!total)
        return std::nullopt;
    return minutesAndSeconds(std::clamp<qint64>(*total - m_completedMs.value() / 1000, 0, *total));
}

double AudioPlayerState::completedPercent() const {
    return durationCompletedPercent(m_completedMs.value(), m_durationInMs.value_or(0));
}

double AudioPlayerState::durationCompletedPercent(qint64 playedMs, qint64 lengthMs) {
    return lengthMs == 0 ? 0.0 : double(playedMs) / double(lengthMs);
}

QCoro::Task<void> AudioPlayerState::initialize() {
    m_lifetime.own(connect(m_player.get(), &AudioPlayer::positionChanged, this,
                           [this](qint64 ms) { setCompletedDuration(std::chrono::milliseconds(ms)); }));
    m_lifetime.own(connect(m_player.get(), &AudioPlayer::stateChanged, this,
                           [this](AudioPlayer::State state) { onState(state); }));
    start(m_player->setReleaseMode(AudioPlayer::ReleaseMode::stop), "AudioPlayerState.setReleaseMode");
    co_return;
}

void AudioPlayerState::onState(AudioPlayer::State state) {
    if (state != AudioPlayer::State::completed) {
        m_isPlaying = state == AudioPlayer::State::playing;
        if (m_isPlaying.value())
            m_completionPending = true;
        return;
    }
    m_isPlaying = false;
    const bool first = std::exchange(m_completionPending, false);
    start(stop(), "AudioPlayerState.stop");
    if (first && m_onComplete) {
        const auto onComplete = m_onComplete;
        onComplete();
    }
}

QCoro::Task<void> AudioPlayerState::setFileSource(QString path) {
    m_source = QUrl::fromLocalFile(path);
    start(m_player->setSource(*m_source), "AudioPlayerState.setSource");
    co_return;
}

QCoro::Task<void> AudioPlayerState::play() {
    if (!m_source)
        co_return;
    try {
        auto playing = m_player->play(*m_source);
        co_await std::move(playing);
    } catch (const std::exception& error) {
        qWarning("audio player failed to play: %s", error.what());
    }
}

QCoro::Task<void> AudioPlayerState::pause() {
    const auto guard = m_lifetime.guard();
    auto pausing = m_player->pause();
    co_await std::move(pausing);
    if (guard.alive())
        m_isPaused = true;
}

QCoro::Task<void> AudioPlayerState::stop() {
    auto stopping = m_player->stop();
    co_await std::move(stopping);
    start(m_player->seek(std::chrono::milliseconds(0)), "AudioPlayerState.seek");
    m_completedMs = 0;
    m_isPlaying = false;
}

QCoro::Task<void> AudioPlayerState::togglePlay() {
    if (m_isPlaying.value())
        return pause();
    return play();
}

QCoro::Task<void> AudioPlayerState::scrollToDuration(std::chrono::milliseconds position, AutoPlayStatus status) {
    auto seeking = m_player->seek(position);
    co_await std::move(seeking);
    m_completedMs = position.count();
    if (status == AutoPlayStatus::play)
        start(play(), "AudioPlayerState.play");
    else if (status == AutoPlayStatus::pause)
        start(pause(), "AudioPlayerState.pause");
}

QCoro::Task<void> AudioPlayerState::scrollToBackward() {
    const qint64 seconds = m_completedMs.value() / 1000;
    const std::chrono::milliseconds target =
        seconds <= 10 ? std::chrono::milliseconds(0) : std::chrono::seconds(seconds - 10);
    start(scrollToDuration(target, m_isPlaying.value() ? AutoPlayStatus::play : AutoPlayStatus::pause),
          "AudioPlayerState.scrollToDuration");
    co_return;
}

QCoro::Task<void> AudioPlayerState::scrollToForward() {
    const qint64 target = m_completedMs.value() / 1000 + 10;
    const qint64 total = durationInSeconds().value_or(0);
    if (target < total) {
        auto seeking = scrollToDuration(std::chrono::seconds(target),
                                        m_isPlaying.value() ? AutoPlayStatus::play : AutoPlayStatus::pause);
        co_await std::move(seeking);
        co_return;
    }
    auto seeking = scrollToDuration(std::chrono::seconds(total), AutoPlayStatus::pause);
    co_await std::move(seeking);
}

void AudioPlayerState::scrollToPercentPosition(double fraction, AutoPlayStatus status) {
    if (!m_durationInMs)
        return;
    const double clamped = std::clamp(fraction, 0.0, 1.0);
    start(scrollToDuration(std::chrono::milliseconds(qint64(clamped * double(*m_durationInMs))), status),
          "AudioPlayerState.scrollToDuration");
}

QCoro::Task<void> AudioPlayerState::setAudioSpeed(AudioPlayerSpeed speed) {
    m_speed = speed;
    return m_player->setPlaybackRate(playbackRateOf(speed));
}

QCoro::Task<void> AudioPlayerState::toggleSpeed() {
    AudioPlayerSpeed next = AudioPlayerSpeed::standart;
    if (m_speed.value() == AudioPlayerSpeed::standart)
        next = AudioPlayerSpeed::medium;
    else if (m_speed.value() == AudioPlayerSpeed::medium)
        next = AudioPlayerSpeed::high;
    auto setting = setAudioSpeed(next);
    co_await std::move(setting);
}

QCoro::Task<void> AudioPlayerState::toggleRepeat() {
    m_isRepeat = !m_isRepeat.value();
    start(m_player->setReleaseMode(m_isRepeat.value() ? AudioPlayer::ReleaseMode::loop : AudioPlayer::ReleaseMode::stop),
          "AudioPlayerState.setReleaseMode");
    co_return;
}

QCoro::Task<void> AudioPlayerState::dispose() {
    auto stopping = stop();
    co_await std::move(stopping);
    m_completedMs = 0;
    m_durationInMs.reset();
    auto resetting = setAudioSpeed(AudioPlayerSpeed::standart);
    co_await std::move(resetting);
}

} // namespace zanth
