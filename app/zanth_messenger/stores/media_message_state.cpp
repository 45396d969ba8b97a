/*
 * Runs the playback of one audio message: download, temporary file, player, and the pause when
 * another message takes over. initialize() has to come first, since it creates the player that the
 * other methods forward to and subscribes to the app-wide playing id. playAction() and
 * scrollToPercentPosition() go through downloadAction() when no file is held, then pass the
 * request to the player. Coroutines that touch members after a download take a lifetime guard and
 * stop once it is dead. dispose() ends that lifetime, and the local file is deleted there or in
 * the destructor.
 */
#include "media_message_state.h"

#include "zanth_common/utils/async/spawn.h"

#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTemporaryFile>

namespace zanth::messenger {

namespace {
Q_LOGGING_CATEGORY(lcMediaMessage, "lumo.messenger.media")
}

MediaMessageState::MediaMessageState(PlayableMedia media, Collaborators collaborators,
                                     std::function<void()> onComplete, QObject* parent)
    : NetworkState(parent), m_media(std::move(media)), m_collaborators(std::move(collaborators)),
      m_onComplete(std::move(onComplete)) {}

MediaMessageState::~MediaMessageState() {
    removeLocalFile();
}

// Takes the text after the last dot and lowers its case: "Voice.OGG" gives "ogg" and "a.tar.gz"
// gives "gz". A name without a dot, or one ending in a dot, leaves an empty extension, which the
// pattern rejects, so it becomes "wav".
QString MediaMessageState::safeExtension(const QString& name) {
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9]{1,8}$"));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot >= 0 ? name.mid(dot + 1) : QString();
    return allowed.match(extension).hasMatch() ? extension.toLower() : QStringLiteral("wav");
}

void MediaMessageState::removeLocalFile() {
    // The path is emptied in the same step that deletes the file, so calling this from both
    // dispose() and the destructor deletes once.
    if (!m_localFile.isEmpty())
        QFile::remove(std::exchange(m_localFile, QString()));
}

QCoro::Task<void> MediaMessageState::initialize() {
    // A second call keeps the first player and its single subscription.
    if (m_playerState)
        co_return;
    std::unique_ptr<AudioPlayer> player =
        m_collaborators.makePlayer ? m_collaborators.makePlayer() : std::make_unique<NoAudioPlayer>();
    const auto onComplete = m_onComplete;
    m_playerState = new AudioPlayerState(std::move(player), m_media.message.duration, onComplete, this);
    auto preparing = m_playerState->initialize();
    co_await std::move(preparing);
    // Another message became the current one: this one pauses.
    if (m_collaborators.playingId.isValid()) {
        // The notifier cannot await, so the pause is spawned. It runs on a change of the playing
        // id, and does nothing when the new id is this message's own.
        m_playingReaction = m_collaborators.playingId.addNotifier([this] {
            if (!isCurrentPlaying())
                spawn(this, [this] { return pause(); }, "MediaMessageState.pause");
        });
    }
}

QCoro::Task<void> MediaMessageState::playAction() {
    if (!m_playerState)
        co_return;
    const auto guard = m_lifetime.guard();
    if (!isFileDownloaded() && !m_playerState->isPlaying()) {
        auto downloading = downloadAction();
        co_await std::move(downloading);
        if (!guard.alive())
            co_return;
    }
    // Checked after the download, because the user may have moved to another message while it ran.
    if (!isCurrentPlaying())
        co_return;
    auto toggling = m_playerState->togglePlay();
    co_await std::move(toggling);
}

QCoro::Task<void> MediaMessageState::downloadAction() {
    if (isFileDownloaded() || isLoading() || !m_collaborators.download)
        co_return;
    const auto guard = m_lifetime.guard();
    setLoading(true);
    clearError();
    auto downloading = m_collaborators.download(m_media.message.url, m_media.message.name);
    const LoadResult<MessengerFile> result = co_await std::move(downloading);
    if (!guard.alive())
        co_return;
    // A success that carries no data is handled as a failure too.
    if (!result.isSuccess() || !result.data) {
        setError(result.errorMessage());
        setLoading(false);
        co_return;
    }
    // A file of its own with a name of our making: the sender's name never reaches the path.
    QTemporaryFile file(m_collaborators.folder + QStringLiteral("/media-XXXXXX.") + safeExtension(m_media.message.name));
    // Otherwise the file would vanish when this local object goes out of scope; from here on
    // removeLocalFile() is what deletes it.
    file.setAutoRemove(false);
    // The empty folder is tested first, so no file is created at the root. A write shorter than
    // the data counts as a failure, and the partial file is removed.
    if (m_collaborators.folder.isEmpty() || !file.open() || file.write(result.data->bytes()) != result.data->bytes().size()) {
        qCWarning(lcMediaMessage) << "Could not download audio file";
        if (file.isOpen())
            file.remove();
        setError(QStringLiteral("Не удалось загрузить голосовое сообщение"));
        setLoading(false);
        co_return;
    }
    // Closing flushes the buffered bytes before the player opens the path.
    file.close();
    removeLocalFile();
    m_localFile = file.fileName();
    m_file = *result.data;
    auto source = m_playerState->setFileSource(m_localFile);
    co_await std::move(source);
    if (!guard.alive())
        co_return;
    setLoading(false);
}

QCoro::Task<void> MediaMessageState::scrollToPercentPosition(double fraction, AutoPlayStatus status) {
    const auto guard = m_lifetime.guard();
    if (!isFileDownloaded()) {
        auto downloading = downloadAction();
        co_await std::move(downloading);
        if (!guard.alive())
            co_return;
    }
    // Negative positions are raised to the start, so -0.2 becomes 0.0; the upper end is passed on
    // as given.
    if (m_playerState)
        m_playerState->scrollToPercentPosition(std::max(0.0, fraction), status);
}

QCoro::Task<void> MediaMessageState::play() {
    if (m_playerState) {
        auto playing = m_playerState->play();
        co_await std::move(playing);
    }
}

QCoro::Task<void> MediaMessageState::pause() {
    if (m_playerState) {
        auto pausing = m_playerState->pause();
        co_await std::move(pausing);
    }
}

QCoro::Task<void> MediaMessageState::toggleRepeat() {
    if (m_playerState) {
        auto toggling = m_playerState->toggleRepeat();
        co_await std::move(toggling);
    }
}

QCoro::Task<void> MediaMessageState::toggleSpeed() {
    if (m_playerState) {
        auto toggling = m_playerState->toggleSpeed();
        co_await std::move(toggling);
    }
}

QCoro::Task<void> MediaMessageState::dispose() {
    // The lifetime ends first, so a download still waiting finds its guard dead and leaves the
    // members alone. The reaction goes next, before the player it would pause is disposed.
    m_lifetime.end();
    m_playingReaction.reset();
    if (m_playerState) {
        auto disposing = m_playerState->dispose();
        co_await std::move(disposing);
    }
    removeLocalFile();
}

} // namespace zanth::messenger
