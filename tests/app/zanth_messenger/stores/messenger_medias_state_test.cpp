// The messenger's one player of voice and music messages, over scripted platform players and a
// download that counts its calls.

#include "app/zanth_common/stores/fake_audio_player.h"
#include "common/run_sync.h"
#include "zanth_messenger/stores/messenger_medias_state.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace zanth;
using namespace zanth::messenger;
using testing_support::FakeAudioPlayer;
using testing_support::runSync;

PlayableMedia voice(const QString& id, const QString& name = "voice.ogg") {
    VoiceMessage message;
    message.id = id;
    message.name = name;
    message.url = "mxc://lumo.test/" + id;
    // Milliseconds; the seeks below are shares of this length, so 0.4 of it is 1000.
    message.duration = 2500;
    return PlayableMedia::voice(message);
}

// A store built on collaborators that point back into the fixture. What the lambdas use is
// declared before the store, so it is destroyed after it.
class MediasPlayer : public ::testing::Test {
protected:
    MediasPlayer() {
        MessengerMediasState::Collaborators c;
        c.folder = folder.path();
        // The call is recorded before its outcome is decided, so a failed attempt counts as a
        // download too.
        c.download = [this](QString mxc, QString name) -> QCoro::Task<LoadResult<MessengerFile>> {
            downloads << mxc;
            if (failDownloads > 0) {
                --failDownloads;
                co_return LoadResult<MessengerFile>::failure("Не удалось скачать файл");
            }
            co_return LoadResult<MessengerFile>::success(MessengerFile("RIFF....", QString("audio/mpeg"), name));
        };
        // The store owns the player; the fixture's list keeps a bare pointer that is valid only as
        // long as that owner lives.
        c.makePlayer = [this]() -> std::unique_ptr<AudioPlayer> {
            auto player = std::make_unique<FakeAudioPlayer>();
            players << player.get();
            return player;
        };
        medias = std::make_unique<MessengerMediasState>(std::move(c));
    }
    // Several passes, because a handler run in one pass may queue work for the next.
    void settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // Gives access to the recorded calls and to report(). The cast yields null for a player of
    // another type.
    FakeAudioPlayer* playerOf(MediaMessageState* state) {
        return dynamic_cast<FakeAudioPlayer*>(&state->playerState()->player());
    }

    QTemporaryDir folder;
    QStringList downloads;
    int failDownloads = 0;
    QList<FakeAudioPlayer*> players;
    std::unique_ptr<MessengerMediasState> medias;
};

TEST_F(MediasPlayer, PlayingBWhileAPlaysPausesAAndPlaysBOnce) {
    const QList<PlayableMedia> list = {voice("$a"), voice("$b")};
    runSync(medias->play(list[0], list));
    MediaMessageState* a = medias->getMediaState(list[0]);
    ASSERT_TRUE(a->isPlaying());
    // No list this time: the store is already given one by the first call.
    runSync(medias->play(list[1]));
    settle();
    MediaMessageState* b = medias->getMediaState(list[1]);
    EXPECT_FALSE(a->isPlaying());
    // Exactly one: a second pause would mean that the switch handled A twice.
    EXPECT_EQ(playerOf(a)->count("pause"), 1);
    EXPECT_TRUE(b->isPlaying());
    EXPECT_EQ(downloads, (QStringList{"mxc://lumo.test/$a", "mxc://lumo.test/$b"}));
    // Playing B again pauses it and downloads nothing more.
    runSync(medias->play(list[1]));
    EXPECT_FALSE(b->isPlaying());
    EXPECT_EQ(downloads.size(), 2);
}

TEST_F(MediasPlayer, CompletionPlaysTheNextItemButNeverPastTheLast) {
    const QList<PlayableMedia> list = {voice("$1"), voice("$2")};
    runSync(medias->play(list[0], list));
    playerOf(medias->getMediaState(list[0]))->report(AudioPlayer::State::completed);
    settle();
    ASSERT_EQ(medias->playingId(), "$2");
    MediaMessageState* second = medias->getMediaState(list[1]);
    EXPECT_TRUE(second->isPlaying());
    // A platform player may report its end twice. The second report must neither move on nor start
    // the item again.
    playerOf(second)->report(AudioPlayer::State::completed);
    playerOf(second)->report(AudioPlayer::State::completed);
    settle();
    EXPECT_EQ(medias->playingId(), "$2");
    EXPECT_FALSE(second->isPlaying());
    // Still true although the last item has stopped, so it does not tell whether sound is coming
    // out; isPlaying() of the item does.
    EXPECT_TRUE(medias->somethingIsPlaying());
    EXPECT_FALSE(medias->nextMedia());
}

TEST_F(MediasPlayer, ADragOnAnUnplayedWaveformDownloadsSeeksAndPlaysOnRelease) {
    const PlayableMedia media = voice("$w");
    MediaMessageState* state = medias->getMediaState(media);
    settle();
    runSync(medias->play(media, QList<PlayableMedia>{media}));
    // The second call on the same item pauses it, which leaves it downloaded and silent before the
    // drag.
    runSync(medias->play(media));
    FakeAudioPlayer* player = playerOf(state);
    // Forget the calls made by the two plays, so that the count below is the drag's alone.
    player->calls.clear();
    runSync(state->scrollToPercentPosition(0.4, AutoPlayStatus::pause));
    settle();
    // 0.4 of 2500 ms is 1000 ms.
    EXPECT_EQ(player->count("seek 1000"), 1);
    EXPECT_FALSE(state->isPlaying());
    runSync(state->scrollToPercentPosition(0.5, AutoPlayStatus::play));
    settle();
    EXPECT_TRUE(state->isPlaying());
    EXPECT_EQ(downloads.size(), 1);

    // Never played before: the drag itself downloads first.
    const PlayableMedia other = voice("$x");
    MediaMessageState* fresh = medias->getMediaState(other);
    settle();
    // A drag past the left edge gives a negative share, which is held at the start: the seek goes
    // to 0, not to -750.
    runSync(fresh->scrollToPercentPosition(-0.3, AutoPlayStatus::pause));
    settle();
    EXPECT_EQ(downloads.size(), 2);
    EXPECT_TRUE(fresh->isFileDownloaded());
    EXPECT_EQ(playerOf(fresh)->count("seek 0"), 1);
}

TEST_F(MediasPlayer, AFailedDownloadLeavesTheStoreReadyToRetryAndNamesStayInTheFolder) {
    // The name comes with the message, and used as a path it would lead two folders up.
    const PlayableMedia media = voice("$f", "../../x");
    failDownloads = 1;
    runSync(medias->play(media, QList<PlayableMedia>{media}));
    // The state is taken once and checked after both attempts: the retry clears the error on the
    // same object.
    MediaMessageState* state = medias->getMediaState(media);
    EXPECT_FALSE(state->isFileDownloaded());
    EXPECT_FALSE(state->isLoading());
    EXPECT_FALSE(state->error().isEmpty());
    runSync(medias->play(media));
    EXPECT_TRUE(state->isFileDownloaded());
    EXPECT_TRUE(state->error().isEmpty());
    EXPECT_EQ(downloads.size(), 2);
    const QString file = state->localFile();
    EXPECT_EQ(QFileInfo(file).absolutePath(), QDir(folder.path()).absolutePath());
    EXPECT_TRUE(file.endsWith(".wav"));
    // One file after two attempts: the failed one left nothing behind.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1);

    // The extension is lowered to "mp3". The next name has a separator after its dots, and the
    // last one has nine letters after the dot; both fall back to "wav".
    EXPECT_EQ(MediaMessageState::safeExtension("song.MP3"), "mp3");
    EXPECT_EQ(MediaMessageState::safeExtension("a.b/../c"), "wav");
    EXPECT_EQ(MediaMessageState::safeExtension("long.abcdefghi"), "wav");

    // The files go with their stores.
    runSync(medias->dispose());
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

} // namespace
