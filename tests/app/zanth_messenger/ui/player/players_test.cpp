// The music sheet and the pinned bar over the app-wide player with scripted platform players.

#include "app/zanth_common/stores/fake_audio_player.h"
#include "common/run_sync.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_messenger/stores/messenger_medias_state.h"
#include "zanth_messenger/ui/messages/message_card_views.h"
#include "zanth_messenger/ui/player/zanth_music_player.h"
#include "zanth_messenger/ui/player/zanth_pinned_media_player.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace zanth;
using namespace zanth::messenger;
using testing_support::FakeAudioPlayer;
using testing_support::runSync;

// Playback tests share one medias state, fed by a download that answers at once and a factory that
// makes fake players and remembers them. A test starts a track with runSync, builds the sheet, bar
// or voice view over that state, and clicks at rectangles the widgets themselves report. After
// settle() it checks what the widgets show or how many calls the fake player has logged. Widgets
// must be resized before their rectangles are read, and counts are mostly compared with a value
// taken just before the action.
PlayableMedia playerMusic(const QString& id) {
    AudioMessage message;
    message.id = id;
    message.name = QStringLiteral("Песня %1.mp3").arg(id);
    message.url = QStringLiteral("mxc://lumo.test/") + id;
    // In milliseconds: one minute, long enough for the jumps from 25000 to 15000 and 35000 to stay
    // inside the track.
    message.duration = 60000;
    return PlayableMedia::music(message);
}

PlayableMedia playerVoice(const QString& id) {
    VoiceMessage message;
    message.id = id;
    message.name = QStringLiteral("voice.ogg");
    message.url = QStringLiteral("mxc://lumo.test/") + id;
    message.duration = 5000;
    return PlayableMedia::voice(message);
}

class Players : public ::testing::Test {
protected:
    Players() {
        MessengerMediasState::Collaborators c;
        c.folder = folder.path();
        // Completes without suspending, so playing a track needs neither network nor waiting.
        c.download = [](QString, QString name) -> QCoro::Task<LoadResult<MessengerFile>> {
            co_return LoadResult<MessengerFile>::success(MessengerFile("ID3....", QString("audio/mpeg"), name));
        };
        c.makePlayer = [this]() -> std::unique_ptr<AudioPlayer> {
            auto player = std::make_unique<FakeAudioPlayer>();
            // Keeps a plain pointer before ownership passes to the caller; it is valid only while
            // the new owner keeps the player.
            players << player.get();
            return player;
        };
        medias = std::make_unique<MessengerMediasState>(std::move(c));
    }
    // Disposal is asynchronous, so it is run to its end here, while the player list and the folder
    // still exist.
    ~Players() override { runSync(medias->dispose()); }

    static void settle() {
        // Handling one event can post another, so a single pass might stop halfway through a chain
        // of updates.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    QTemporaryDir folder;
    QList<FakeAudioPlayer*> players;
    std::unique_ptr<MessengerMediasState> medias;
    KitContext kit;
};

TEST_F(Players, SheetShowsSkipButtonsOnlyWithAPlaylist) {
    runSync(medias->play(playerMusic("$m1")));
    int closes = 0;
    // The settings are filled by position; the first callback is close, and the others stay empty.
    ZanthMusicPlayer sheet(kit, *medias, {[&] { ++closes; }, {}, {}});
    sheet.resize(400, 360);
    EXPECT_FALSE(sheet.hasSkipButtons());
    EXPECT_TRUE(sheet.previousRect().isEmpty());
    EXPECT_EQ(sheet.title(), QStringLiteral("Песня $m1.mp3"));

    const QList<PlayableMedia> list = {playerMusic("$m2"), playerMusic("$m3")};
    // The open sheet is not rebuilt: the skip buttons have to appear because the shared state now
    // has a playlist.
    runSync(medias->play(list[0], list));
    settle();
    EXPECT_TRUE(sheet.hasSkipButtons());
    // Moving from music to music keeps the sheet open, unlike the move to a voice message in the
    // next test.
    EXPECT_EQ(closes, 0);
}

TEST_F(Players, VoiceNextClosesTheSheetAndTheBarTurnsVoice) {
    const QList<PlayableMedia> list = {playerMusic("$m1"), playerVoice("$v1")};
    runSync(medias->play(list[0], list));
    int closes = 0;
    ZanthMusicPlayer sheet(kit, *medias, {[&] { ++closes; }, {}, {}});
    sheet.resize(400, 360);
    ZanthPinnedMediaPlayer bar(kit, *medias);
    bar.resize(400, ZanthPinnedMediaPlayer::kHeight);
    // Read without settle(), so a bar created during playback must take its kind from the state at
    // construction.
    EXPECT_EQ(bar.kind(), ZanthPinnedMediaPlayer::Kind::music);
    EXPECT_EQ(bar.height(), ZanthPinnedMediaPlayer::kHeight);

    sheet.resize(400, 360);
    // The list holds a song and then a voice message, so one press on next changes the kind of
    // media.
    QTest::mouseClick(&sheet, Qt::LeftButton, {}, sheet.nextRect().center().toPoint());
    settle();
    EXPECT_EQ(medias->playingId(), QStringLiteral("$v1"));
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(bar.kind(), ZanthPinnedMediaPlayer::Kind::voice);
    EXPECT_TRUE(bar.speedRect().isEmpty()); // no speed for a voice message

    // The bar's close ends the player, and the bar takes no room any more.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.closeRect().center().toPoint());
    settle();
    EXPECT_FALSE(medias->somethingIsPlaying());
    EXPECT_EQ(bar.kind(), ZanthPinnedMediaPlayer::Kind::none);
    // Height zero matters as well as the kind, because a layout would otherwise keep an empty
    // strip.
    EXPECT_EQ(bar.height(), 0);
}

TEST_F(Players, SliderDragPausesAndItsReleasePlaysOn) {
    runSync(medias->play(playerMusic("$m1")));
    settle();
    ZanthMusicPlayer sheet(kit, *medias, {});
    sheet.resize(400, 360);
    ASSERT_FALSE(players.isEmpty());
    FakeAudioPlayer* player = players.last();
    const int pausesBefore = player->count(QStringLiteral("pause"));
    // Playing on may reach the platform player as "play" or as "resume", so both are added up and
    // either one passes.
    const int playsBefore = player->count(QStringLiteral("play")) + player->count(QStringLiteral("resume"));
    const QRectF track = sheet.sliderRect();
    // The press in the middle of the track alone must cause the pause; the release at three
    // quarters is sent only after that has been checked.
    QTest::mousePress(&sheet, Qt::LeftButton, {}, QPointF(track.left() + track.width() / 2, track.center().y()).toPoint());
    settle();
    EXPECT_EQ(player->count(QStringLiteral("pause")), pausesBefore + 1);
    QTest::mouseRelease(&sheet, Qt::LeftButton, {}, QPointF(track.left() + track.width() * 0.75, track.center().y()).toPoint());
    settle();
    EXPECT_GT(player->count(QStringLiteral("play")) + player->count(QStringLiteral("resume")), playsBefore);
}

TEST_F(Players, WaveformDragPausesAndItsReleasePlaysOn) {
    const PlayableMedia voice = playerVoice("$v1");
    runSync(medias->play(voice));
    settle();
    ASSERT_FALSE(players.isEmpty());
    FakeAudioPlayer* player = players.last();
    const int plays = player->count(QStringLiteral("play"));

    // The voice view reports the drag; the player follows it.
    MessageMediaView::Settings s;
    s.waveform = QList<double>(50, 0.5);
    s.durationMs = 5000;
    QList<SeekPhase> phases;
    // The view knows nothing of the player: it reports a phase and a fraction, and this callback
    // passes them to seekMedia with the voice they belong to.
    s.onSeek = [&](SeekPhase phase, double fraction) {
        phases << phase;
        seekMedia(*medias, voice, phase, fraction);
    };
    MessageMediaView view(kit, s);
    view.resize(300, 48);
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(100, 24));
    settle();
    // An absolute count works here, as this player has only been started so far.
    EXPECT_EQ(player->count(QStringLiteral("pause")), 1);
    // In a Qt move event the button that caused it is NoButton, while the held left button is
    // given in the set of pressed buttons. That set marks the move as part of a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(200, 24), view.mapToGlobal(QPointF(200, 24)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &move);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(200, 24));
    settle();
    // Exactly one report per step: the release lands where the move ended and must not add a
    // second move.
    EXPECT_EQ(phases, (QList<SeekPhase>{SeekPhase::start, SeekPhase::move, SeekPhase::end}));
    // Only "play" is counted here, so continuing through "resume" would not satisfy this check,
    // unlike in the slider test.
    EXPECT_GT(player->count(QStringLiteral("play")), plays);
}

} // namespace

namespace {

TEST_F(Players, TheTenSecondJumpsSeekAndForwardClosesTheSheetBeforeHandingTheTrackOver) {
    runSync(medias->play(playerMusic("$m1")));
    settle();
    int closes = 0;
    QStringList forwarded;
    ZanthMusicPlayer::Settings settings;
    settings.close = [&] { ++closes; };
    settings.forward = [&](const MediaMessage& music) {
        // Checking inside the callback proves the order; a count read afterwards could not tell
        // which of the two ran first.
        EXPECT_EQ(closes, 1) << "the sheet goes first";
        forwarded << music.id;
    };
    ZanthMusicPlayer sheet(kit, *medias, settings);
    sheet.resize(400, 360);
    ASSERT_FALSE(players.isEmpty());
    FakeAudioPlayer* player = players.last();
    player->reportPosition(25000);
    settle();

    const struct {
        QRectF at;
        QString seek;
    } jumps[] = {{sheet.backwardRect(), QStringLiteral("seek 15000")}, {sheet.forwardRect(), QStringLiteral("seek 35000")}};
    for (const auto& jump : jumps) {
        // Puts the position back so that each jump starts from the same place: 25000 - 10000 =
        // 15000 and 25000 + 10000 = 35000, whatever the previous jump left behind.
        player->reportPosition(25000);
        settle();
        const int before = player->count(jump.seek);
        QTest::mouseClick(&sheet, Qt::LeftButton, {}, jump.at.center().toPoint());
        settle();
        EXPECT_EQ(player->count(jump.seek), before + 1) << jump.seek.toStdString() << " in " << player->calls.join(", ").toStdString();
    }
    // The jump button at forwardRect and the message button at forwardMessageRect are different
    // things; jumping must hand no track over.
    EXPECT_TRUE(forwarded.isEmpty());

    // The keys do what the buttons do.
    player->reportPosition(25000);
    settle();
    // Space toggles, so the sum rises by one whether the key paused or started the track.
    const int plays = player->count(QStringLiteral("play")) + player->count(QStringLiteral("pause"));
    QTest::keyClick(&sheet, Qt::Key_Space);
    settle();
    EXPECT_EQ(player->count(QStringLiteral("play")) + player->count(QStringLiteral("pause")), plays + 1);
    // The button click above already logged this same seek, so the key press has to add one more.
    const int forwards = player->count(QStringLiteral("seek 35000"));
    QTest::keyClick(&sheet, Qt::Key_Right);
    settle();
    EXPECT_EQ(player->count(QStringLiteral("seek 35000")), forwards + 1);
    // Strong focus lets the sheet take focus by Tab and by click, which it needs to receive these
    // keys.
    EXPECT_EQ(sheet.focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(sheet.accessibleDescription(), QStringLiteral("Песня $m1.mp3"));

    QTest::mouseClick(&sheet, Qt::LeftButton, {}, sheet.forwardMessageRect().center().toPoint());
    settle();
    EXPECT_EQ(forwarded, QStringList{"$m1"});
    // Still one after the whole test: neither the jumps nor the keys closed the sheet, and
    // forwarding closed it once.
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(medias->playingId(), QStringLiteral("$m1")) << "forwarding leaves the playback alone";
}

} // namespace
