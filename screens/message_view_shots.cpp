// The message views' own pages: the photo viewer in both layouts, the music sheet and the pinned
// player bar, over sample photos and a player that only says it plays.

#include "shots.h"

#include "../gallery/messenger_samples.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_messenger/pages/gallery/matrix_photo_gallery_page.h"
#include "zanth_messenger/stores/messenger_medias_state.h"
#include "zanth_messenger/ui/player/zanth_music_player.h"
#include "zanth_messenger/ui/player/zanth_pinned_media_player.h"

#include <QTemporaryDir>
#include <QVBoxLayout>

namespace screens {

namespace {

using namespace zanth::messenger;

// Plays nothing aloud; reports playing and a position a third in.
class ShotPlayer final : public zanth::AudioPlayer {
public:
    QCoro::Task<void> setReleaseMode(ReleaseMode) override { co_return; }
    QCoro::Task<void> setPlaybackRate(double) override { co_return; }
    QCoro::Task<void> setSource(QUrl) override { co_return; }
    // The outcome goes out through signals: listeners hear the playing state first, then a
    // position of 21000 ms, a third of the 63000 ms track in playMusic. No timer follows, so the
    // progress stays put and the picture comes out the same on each run.
    QCoro::Task<void> play(QUrl) override {
        Q_EMIT stateChanged(State::playing);
        Q_EMIT positionChanged(21000);
        co_return;
    }
    QCoro::Task<void> pause() override {
        Q_EMIT stateChanged(State::paused);
        co_return;
    }
    QCoro::Task<void> stop() override { co_return; }
    QCoro::Task<void> seek(std::chrono::milliseconds) override { co_return; }
};

// The photos differ only in their id, which runs from $photo0 to $photo4 for a count of 5. A count
// of zero gives an empty list.
QList<PhotoMessage> shotPhotos(int count) {
    QList<PhotoMessage> out;
    for (int i = 0; i < count; ++i) {
        PhotoMessage p;
        p.id = QStringLiteral("$photo%1").arg(i);
        p.roomId = messenger_samples::kGroupId;
        p.senderId = messenger_samples::kIvan;
        p.dateTime = QDateTime(QDate(2026, 12, 17), QTime(14, 5));
        p.width = 800;
        p.height = 600;
        p.blurhash = QStringLiteral("LEHV6nWB2yk8pyo0adR*.7kCMdnj");
        p.computeBlurBytes();
        p.caption = QStringLiteral("Фото с выезда: команда у озера, вечер первого дня");
        out << p;
    }
    return out;
}

// Members are destroyed in reverse order, so the media state goes first, while the temporary
// folder whose path it was given still exists.
struct MediaShots {
    explicit MediaShots(ScreensEnv&) {
        MessengerMediasState::Collaborators c;
        c.folder = folder.path();
        // Every download succeeds at once with the same few bytes under the requested name, so the
        // shots need no server for media.
        c.download = [](QString, QString name) -> QCoro::Task<zanth::LoadResult<MessengerFile>> {
            co_return zanth::LoadResult<MessengerFile>::success(MessengerFile("ID3....", QString("audio/mpeg"), name));
        };
        c.makePlayer = [] { return std::unique_ptr<zanth::AudioPlayer>(std::make_unique<ShotPlayer>()); };
        medias = std::make_unique<MessengerMediasState>(std::move(c));
    }
    // Starts the track and waits for the state to report it. The outcome of the wait is not
    // checked, so a track that never starts shows up in the picture and not as an error.
    void playMusic() {
        AudioMessage music;
        music.id = QStringLiteral("$music");
        music.name = QStringLiteral("Утренняя песня.mp3");
        music.url = QStringLiteral("mxc://lumo.test/music");
        music.duration = 63000;
        const QList<PlayableMedia> list = {PlayableMedia::music(music)};
        auto playing = medias->play(list.front(), list);
        settleUntil([this] { return medias->somethingIsPlaying(); }, 3000);
        settle(100);
    }
    messenger_samples::SampleRoot root;
    QTemporaryDir folder;
    std::unique_ptr<MessengerMediasState> medias;
};

// The size is set before the widget is shown, so its first layout is already the final one. The
// pause lets pending events and painting run before the grab.
QImage grabbed(QWidget& widget, QSize size) {
    widget.resize(size);
    widget.show();
    settle(200);
    return widget.grab().toImage();
}

} // namespace

void addMessageViewShots(QList<Shot>& shots, ScreensEnv& env) {
    for (const QSize size : {kWide, kNarrow}) {
        const bool narrow = size == kNarrow;
        shots.append({narrow ? QStringLiteral("matrix_photo_gallery_narrow") : QStringLiteral("matrix_photo_gallery"),
                      narrow ? QStringLiteral("Просмотр фото: узкое окно") : QStringLiteral("Просмотр фото"), size,
                      [&env](QSize size) {
                          // Only the side effect matters here: the fixture, with its sample root,
                          // exists before the page is built.
                          MediaShots& media = env.use<MediaShots>();
                          (void)media;
                          zanth::KitContext kit(env.brightness());
                          MatrixPhotoGalleryStateLocal::Params params;
                          params.images = shotPhotos(5);
                          // The second of five photos, so there is a neighbour on both sides.
                          params.initialIndex = 1;
                          params.onDelete = [] {};
                          params.onShare = [](const PhotoMessage&) {};
                          MatrixPhotoGalleryPage page(kit, params, {});
                          return grabbed(page, size);
                      }});
    }
    shots.append({QStringLiteral("music_player_sheet"), QStringLiteral("Музыкальный плеер и закреплённая панель"),
                  QSize(480, 460), [&env](QSize size) {
                      MediaShots& media = env.use<MediaShots>();
                      media.playMusic();
                      // Declared before the column, so it is destroyed after the widgets that were
                      // built with it.
                      zanth::KitContext kit(env.brightness());
                      QWidget column;
                      auto* layout = new QVBoxLayout(&column);
                      layout->setContentsMargins(0, 0, 0, 0);
                      layout->setSpacing(8);
                      // Both widgets are created without a parent. Adding them to the column's
                      // layout makes them its children, and they are deleted with it when the
                      // lambda returns.
                      layout->addWidget(new ZanthPinnedMediaPlayer(kit, *media.medias));
                      auto* sheet = new ZanthMusicPlayer(kit, *media.medias, {});
                      sheet->setMinimumHeight(360);
                      layout->addWidget(sheet);
                      return grabbed(column, size);
                  }});
}

const ShotsArea kMessageViewShotsArea(QStringLiteral("message_view"), addMessageViewShots, 60);

} // namespace screens
