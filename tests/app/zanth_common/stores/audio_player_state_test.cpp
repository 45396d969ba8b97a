// The audio player store over a scripted platform player.

#include "app/zanth_common/stores/fake_audio_player.h"
#include "common/run_sync.h"
#include "zanth_common/stores/audio_player_state.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using namespace zanth;
using namespace std::chrono_literals;
using testing_support::FakeAudioPlayer;
using testing_support::runSync;

// An initialized store together with the fake it plays through. The store owns the fake; the raw
// pointer is taken before the move and is good only as long as state lives.
struct Player {
    explicit Player(std::optional<qint64> durationMs, std::function<void()> onComplete = {}) {
        auto owned = std::make_unique<FakeAudioPlayer>();
        fake = owned.get();
        state = std::make_unique<AudioPlayerState>(std::move(owned), durationMs, std::move(onComplete));
        runSync(state->initialize());
    }
    // Two rounds, so that work posted during the first gets its turn as well.
    void settle() { QCoreApplication::processEvents(); QCoreApplication::processEvents(); }
    FakeAudioPlayer* fake;
    std::unique_ptr<AudioPlayerState> state;
};

TEST(AudioPlayerState, SkipsTenSecondsWithinTheTrack) {
    struct Case {
        std::optional<qint64> length;
        qint64 at;
        bool forward;
        bool playing;
        qint64 expected;
        bool pausedAfter;
    };
    // A skip lands on a whole second: 25700 back gives 15000, 40500 forward gives 50000. 10900
    // back gives 0, and 52300 forward would pass the end and stops at 60000. With no known length
    // a skip forward goes to 0. A pause follows where the player was not playing or the skip ran
    // to the end.
    const Case cases[] = {
        {60000, 10900, false, false, 0, true},      {60000, 25700, false, true, 15000, false},
        {60000, 40500, true, true, 50000, false},   {60000, 52300, true, true, 60000, true},
        {std::nullopt, 5000, true, true, 0, true},
    };
    for (const Case& c : cases) {
        Player p(c.length);
        p.fake->report(c.playing ? AudioPlayer::State::playing : AudioPlayer::State::paused);
        p.state->setCompletedDuration(std::chrono::milliseconds(c.at));
        // Drops the calls made during set-up, so the counts below belong to the skip alone.
        p.fake->calls.clear();
        runSync(c.forward ? p.state->scrollToForward() : p.state->scrollToBackward());
        p.settle();
        EXPECT_EQ(p.state->completedDuration().count(), c.expected) << c.at;
        EXPECT_EQ(p.fake->count("seek " + QString::number(c.expected)), 1) << c.at;
        EXPECT_EQ(p.fake->count("pause"), c.pausedAfter ? 1 : 0) << c.at;
    }
}

TEST(AudioPlayerState, SpeedsTimesAndCompletion) {
    int completions = 0;
    Player p(95000, [&] { ++completions; });
    QList<double> rates;
    // Three steps go once round the speeds and end at the normal rate.
    for (int i = 0; i < 3; ++i) {
        runSync(p.state->toggleSpeed());
        rates << p.fake->rate;
    }
    EXPECT_EQ(rates, (QList<double>{1.5, 2.0, 1.0}));
    EXPECT_EQ(p.state->speed(), AudioPlayerSpeed::standart);

    // 95000 ms are 1:35; at 12 seconds 83 are left, which reads as 1:23.
    p.fake->reportPosition(12000);
    EXPECT_EQ(p.state->completedRemainingTime(), "0:12/1:35");
    EXPECT_EQ(p.state->remainingTime(), "1:23");
    // Without a length there is no total to show and no share to work out, so the percentage stays
    // 0.
    Player open(std::nullopt);
    open.fake->reportPosition(12000);
    EXPECT_EQ(open.state->completedRemainingTime(), "0:12");
    EXPECT_EQ(open.state->completedPercent(), 0.0);
    // A part second is not counted: the time left at the start reads as the duration did.
    Player partSecond(59600);
    EXPECT_EQ(partSecond.state->durationInSeconds(), 59);
    EXPECT_EQ(partSecond.state->durationTime(), "0:59");
    EXPECT_EQ(partSecond.state->remainingTime(), "0:59");
    // Both sides are cut to whole seconds before subtracting: 59 - 0 is 59. Subtracting first
    // would give 58700 ms and show 0:58 too early.
    partSecond.fake->reportPosition(900);
    EXPECT_EQ(partSecond.state->remainingTime(), "0:59");
    partSecond.fake->reportPosition(1000);
    EXPECT_EQ(partSecond.state->remainingTime(), "0:58");

    // Playing to the end: stopped at the start and one completion, even when the end is reported twice.
    runSync(p.state->setFileSource("/tmp/track.mp3"));
    // The source has to be set first; without one play() never reaches the player, as the last
    // test shows.
    runSync(p.state->play());
    EXPECT_TRUE(p.state->isPlaying());
    p.fake->report(AudioPlayer::State::completed);
    p.fake->report(AudioPlayer::State::completed);
    p.settle();
    EXPECT_FALSE(p.state->isPlaying());
    EXPECT_EQ(p.state->completedDuration().count(), 0);
    EXPECT_EQ(completions, 1);
    // A new run completes again.
    runSync(p.state->play());
    p.fake->report(AudioPlayer::State::completed);
    p.settle();
    EXPECT_EQ(completions, 2);
}

TEST(AudioPlayerState, PlaysNothingWithoutASourceAndDisposeResetsTheRate) {
    Player p(30000);
    runSync(p.state->play());
    EXPECT_EQ(p.fake->count("play"), 0);
    // A share above 1 is held to the end of the track: 1.7 of 30000 ms seeks to 30000, not 51000.
    p.state->scrollToPercentPosition(1.7, AutoPlayStatus::current);
    p.settle();
    EXPECT_EQ(p.fake->count("seek 30000"), 1);
    // Moves the rate away from 1.0, so that the reset by dispose() can be seen.
    runSync(p.state->setAudioSpeed(AudioPlayerSpeed::high));
    runSync(p.state->dispose());
    EXPECT_EQ(p.fake->rate, 1.0);
    EXPECT_FALSE(p.state->durationInMs());
    EXPECT_EQ(p.state->completedDuration().count(), 0);
}

} // namespace
