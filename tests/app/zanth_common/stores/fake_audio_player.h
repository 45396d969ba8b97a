/*
 * Stands in for the platform player in tests of code that drives one. Commands append a short text
 * to calls and finish without suspending; play() and pause() may also emit a state, while
 * positions come from the test through reportPosition().
 */
#pragma once

// The platform player as a script: it records every call and reports positions and states only
// when the test says so.

#include "zanth_common/services/platform/audio_player.h"

#include <QStringList>

namespace testing_support {

class FakeAudioPlayer final : public zanth::AudioPlayer {
public:
    QCoro::Task<void> setReleaseMode(ReleaseMode mode) override {
        calls << (mode == ReleaseMode::loop ? QStringLiteral("mode loop") : QStringLiteral("mode stop"));
        co_return;
    }
    QCoro::Task<void> setPlaybackRate(double rate) override {
        calls << QStringLiteral("rate %1").arg(rate);
        this->rate = rate;
        co_return;
    }
    QCoro::Task<void> setSource(QUrl file) override {
        calls << QStringLiteral("source");
        source = file;
        co_return;
    }
    QCoro::Task<void> play(QUrl file) override {
        calls << QStringLiteral("play");
        source = file;
        // With reportsPlaying off the call is recorded but no state follows, until the test sends
        // one with report().
        if (reportsPlaying)
            report(State::playing);
        co_return;
    }
    QCoro::Task<void> pause() override {
        calls << QStringLiteral("pause");
        report(State::paused);
        co_return;
    }
    // Emits no state, unlike pause(); a test that needs one calls report().
    QCoro::Task<void> stop() override {
        calls << QStringLiteral("stop");
        co_return;
    }
    QCoro::Task<void> seek(std::chrono::milliseconds position) override {
        calls << QStringLiteral("seek %1").arg(position.count());
        co_return;
    }

    void report(State state) { Q_EMIT stateChanged(state); }
    void reportPosition(qint64 ms) { Q_EMIT positionChanged(ms); }
    // Matches whole entries, arguments included: count("seek 500") leaves "seek 5000" out.
    int count(const QString& call) const { return int(calls.count(call)); }

    QStringList calls;
    QUrl source;
    double rate = 1.0;
    bool reportsPlaying = true;
};

} // namespace testing_support
