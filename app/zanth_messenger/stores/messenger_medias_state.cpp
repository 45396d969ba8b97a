/*
 * Keeps one MediaMessageState per media event and steers which of them is current. play finds or
 * makes the store through getMediaState, publishes the media as current and then starts the
 * store's play action; when the current store reports completion, playNext moves along the
 * playlist. The stores are children of this object and are listed in m_states, from which they are
 * taken before their disposal starts. m_playingMedia and m_playingId have to change together,
 * because lookups here use the first while the stores are handed the bindable of the second.
 */
#include "messenger_medias_state.h"

#include "zanth_common/utils/async/spawn.h"

#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace zanth::messenger {

MessengerMediasState::MessengerMediasState(Collaborators collaborators, QObject* parent)
    : NetworkState(parent), m_collaborators(std::move(collaborators)) {
    // The fallback can itself be empty, when no private folder could be had, and is then passed on
    // to the stores as it is.
    if (m_collaborators.folder.isEmpty())
        m_collaborators.folder = privateMediaFolder();
}

MessengerMediasState::~MessengerMediasState() = default;

// Returns the path only for a real directory, on Unix one owned by the current user, whose
// permissions are limited to the owner; otherwise an empty string. With user id 1000 and /tmp as
// temporary folder the path is /tmp/messenger-media-1000.
QString MessengerMediasState::privateMediaFolder() {
#ifdef Q_OS_UNIX
    const QString name = QStringLiteral("messenger-media-") + QString::number(::getuid());
#else
    const QString name = QStringLiteral("messenger-media");
#endif
    const QString path = QDir::tempPath() + QLatin1Char('/') + name;
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // The result is not read, since mkdir also returns false for a folder left by an earlier run.
    // The checks below decide.
    QDir().mkdir(path, ownerOnly);
    const QFileInfo info(path);
    // Someone else's folder, or a link planted under the expected name, is not ours to write into.
    if (info.isSymLink() || !info.isDir())
        return {};
#ifdef Q_OS_UNIX
    if (info.ownerId() != ::getuid())
        return {};
#endif
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                      QFile::WriteOther | QFile::ExeOther;
    // A folder found with wider permissions is narrowed to the owner, and refused if that fails.
    if (info.permissions().testAnyFlags(others) && !QFile::setPermissions(path, ownerOnly))
        return {};
    return path;
}

// An empty playlist gives 0, for which nextMedia and previousMedia both find nothing (0 + 1 >= 0
// and 0 - 1 < 0). A current media missing from a filled playlist gives no index at all.
std::optional<int> MessengerMediasState::indexOfCurrentAtPlaylist() const {
    if (!m_playingMedia)
        return std::nullopt;
    if (m_playlist.isEmpty())
        return 0;
    const qsizetype at = m_playlist.indexOf(*m_playingMedia);
    return at >= 0 ? std::optional<int>(int(at)) : std::nullopt;
}

std::optional<PlayableMedia> MessengerMediasState::nextMedia() const {
    const std::optional<int> index = indexOfCurrentAtPlaylist();
    if (!index || *index + 1 >= m_playlist.size())
        return std::nullopt;
    return m_playlist[*index + 1];
}

std::optional<PlayableMedia> MessengerMediasState::previousMedia() const {
    const std::optional<int> index = indexOfCurrentAtPlaylist();
    if (!index || *index - 1 < 0 || *index - 1 >= m_playlist.size())
        return std::nullopt;
    return m_playlist[*index - 1];
}

MediaMessageState* MessengerMediasState::playingState() const {
    if (!m_playingMedia)
        return nullptr;
    for (MediaMessageState* state : m_states) {
        if (state->media() == *m_playingMedia)
            return state;
    }
    return nullptr;
}

// Matches by event id alone, so an existing store comes back with the media it was made with. A
// new one is returned while its initialization may still be running, so its player may not be
// there yet.
MediaMessageState* MessengerMediasState::getMediaState(const PlayableMedia& media) {
    for (MediaMessageState* state : m_states) {
        if (state->media().eventId() == media.eventId())
            return state;
    }
    MediaMessageState::Collaborators c;
    c.download = m_collaborators.download;
    c.makePlayer = m_collaborators.makePlayer;
    c.playingId = QBindable<std::optional<QString>>(&m_playingId);
    c.folder = m_collaborators.folder;
    auto* state = new MediaMessageState(media, std::move(c), [this, media] { onMediaStateCompleted(media); }, this);
    spawn(state, [state] { return state->initialize(); }, "MediaMessageState.initialize");
    m_states.append(state);
    return state;
}

std::unique_ptr<AudioPlayer> MessengerMediasState::makePlayer() const {
    return m_collaborators.makePlayer ? m_collaborators.makePlayer() : nullptr;
}

QCoro::Task<void> MessengerMediasState::play(PlayableMedia media, std::optional<QList<PlayableMedia>> playlist) {
    // The media's store exists before the media is announced, so that whoever follows the current
    // one finds it.
    MediaMessageState* state = getMediaState(media);
    if (!m_playingMedia || !(*m_playingMedia == media)) {
        m_playingMedia = media;
        m_playingId = media.eventId();
    }
    // Without a playlist argument the present one stays, which lets playNext and playPrevious keep
    // moving through the same list.
    if (playlist)
        m_playlist = *playlist;
    const QPointer<MediaMessageState> alive(state);
    // Its player is made in the store's first turn; a play right after asks it once it is there.
    if (!state->playerState()) {
        auto preparing = state->initialize();
        co_await std::move(preparing);
        if (!alive)
            co_return;
        // Another media may have become current during the await; the signal is about the current
        // one only.
        if (m_playingMedia && *m_playingMedia == media)
            Q_EMIT currentPlayerReady();
    }
    auto playing = state->playAction();
    co_await std::move(playing);
}

QCoro::Task<void> MessengerMediasState::playNext() {
    if (const std::optional<PlayableMedia> next = nextMedia()) {
        auto playing = play(*next);
        co_await std::move(playing);
    }
}

QCoro::Task<void> MessengerMediasState::playPrevious() {
    if (const std::optional<PlayableMedia> previous = previousMedia()) {
        auto playing = play(*previous);
        co_await std::move(playing);
    }
}

QCoro::Task<void> MessengerMediasState::togglePlay() {
    if (MediaMessageState* state = playingState())
        spawn(state, [state] { return state->playAction(); }, "MediaMessageState.playAction");
    co_return;
}

QCoro::Task<void> MessengerMediasState::muteAll() {
    const QList<MediaMessageState*> states = m_states;
    for (MediaMessageState* state : states) {
        const QPointer<MediaMessageState> alive(state);
        if (alive && state->isPlaying()) {
            auto pausing = state->pause();
            co_await std::move(pausing);
        }
    }
}

QCoro::Task<void> MessengerMediasState::scrollToBackward() {
    MediaMessageState* state = playingState();
    if (state && state->playerState()) {
        auto skipping = state->playerState()->scrollToBackward();
        co_await std::move(skipping);
    }
}

QCoro::Task<void> MessengerMediasState::scrollToForward() {
    MediaMessageState* state = playingState();
    if (state && state->playerState()) {
        auto skipping = state->playerState()->scrollToForward();
        co_await std::move(skipping);
    }
}

void MessengerMediasState::terminate(const QString& eventId) {
    for (MediaMessageState* state : m_states) {
        if (state->media().eventId() != eventId)
            continue;
        // Taken off the list before the disposal starts, so a getMediaState for the same event
        // makes a new store instead of returning the one that is ending.
        m_states.removeOne(state);
        spawn(
            state,
            [state]() -> QCoro::Task<void> {
                auto disposing = state->dispose();
                co_await std::move(disposing);
                state->deleteLater();
            },
            "MediaMessageState.dispose");
        // The loop has to end here, because the removal invalidated its iterators.
        return;
    }
}

QCoro::Task<void> MessengerMediasState::terminateAll() {
    // The member is emptied before the first await, so stores made meanwhile land in the fresh
    // list and are left alone.
    const QList<MediaMessageState*> states = std::exchange(m_states, {});
    for (MediaMessageState* state : states) {
        const QPointer<MediaMessageState> alive(state);
        auto disposing = state->dispose();
        co_await std::move(disposing);
        if (alive)
            alive->deleteLater();
    }
}

QCoro::Task<void> MessengerMediasState::disablePlayer() {
    if (m_playingMedia)
        terminate(m_playingMedia->eventId());
    m_playingMedia.reset();
    m_playingId = std::nullopt;
    co_return;
}

// A completed media that is no longer current does not move the playlist on.
void MessengerMediasState::onMediaStateCompleted(const PlayableMedia& media) {
    if (m_playingMedia && *m_playingMedia == media)
        spawn(this, [this] { return playNext(); }, "MessengerMediasState.playNext");
}

QCoro::Task<void> MessengerMediasState::dispose() {
    auto ending = terminateAll();
    co_await std::move(ending);
    m_playlist.clear();
}

} // namespace zanth::messenger
