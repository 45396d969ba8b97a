#include "messenger_sync_state.h"

#include "zanth_common/services/crash_reports/crash_reporter.h"
#include "zanth_common/stores/desktop/window_status_state.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/cache/messenger_storage.h"
#include "zanth_messenger/models/timeline.h"
#include "zanth_messenger/services/messenger_repository.h"
#include "zanth_messenger/utils/update_group.h"

#include "zanth_common/services/network/http_transport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QThreadPool>

#include <algorithm>
#include <coroutine>
#include <exception>
#include <iterator>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

Q_LOGGING_CATEGORY(lcMessengerSyncState, "lumo.messenger.sync")

namespace zanth::messenger {

const QString MessengerSyncState::kFullSyncFilter = QStringLiteral(
    R"({"room":{"include_leave":true,"state":{"not_types":["m.room.member","m.event.updated"],"lazy_load_members":true},"timeline":{"not_types":["m.room.member","m.event.updated"],"lazy_load_members":true}}})");

namespace {

QString textOf(const boost::json::value* value) {
    if (!value || !value->is_string())
        return {};
    return QString::fromUtf8(value->get_string().data(), static_cast<qsizetype>(value->get_string().size()));
}

QString eventIdOf(const boost::json::value& event) {
    return event.is_object() ? textOf(event.get_object().if_contains("event_id")) : QString();
}

QSet<QString> eventIdsOf(const QList<Event>& events) {
    QSet<QString> ids;
    ids.reserve(events.size());
    for (const Event& event : events)
        ids.insert(event.eventId());
    return ids;
}

// The room order with each room's keys read once: a sort that asks a room's computed views at
// every comparison costs many times the sort itself.
void sortInRoomOrder(QList<RoomPtr>& rooms) {
    struct Keyed {
        bool pinned;
        std::int64_t lastEventMs;
        RoomPtr room;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(std::size_t(rooms.size()));
    for (RoomPtr& room : rooms)
        keyed.push_back({room->isPinned(), room->lasEventTimeCreated().toMSecsSinceEpoch(), std::move(room)});
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.pinned != b.pinned)
            return a.pinned;
        return a.lastEventMs > b.lastEventMs;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        rooms[qsizetype(i)] = std::move(keyed[i].room);
}

// The joined rooms, then the invited ones, in the room order, as sortInRoomOrder would give them:
// the cache hands each in that order already, so the two are merged in one pass, the joined first
// on a tie.
QList<RoomPtr> inRoomOrder(const QList<RoomPtr>& joined, const QList<RoomPtr>& invited) {
    struct Keyed {
        bool pinned;
        std::int64_t lastEventMs;
        const RoomPtr* room;
    };
    const auto keysOf = [](const QList<RoomPtr>& rooms) {
        std::vector<Keyed> keyed;
        keyed.reserve(std::size_t(rooms.size()));
        for (const RoomPtr& room : rooms)
            keyed.push_back({room->isPinned(), room->lasEventTimeCreated().toMSecsSinceEpoch(), &room});
        return keyed;
    };
    const auto before = [](const Keyed& a, const Keyed& b) {
        if (a.pinned != b.pinned)
            return a.pinned;
        return a.lastEventMs > b.lastEventMs;
    };
    const std::vector<Keyed> first = keysOf(joined);
    const std::vector<Keyed> second = keysOf(invited);
    QList<RoomPtr> rooms;
    rooms.reserve(joined.size() + invited.size());
    if (!std::is_sorted(first.begin(), first.end(), before) ||
        !std::is_sorted(second.begin(), second.end(), before)) {
        rooms << joined << invited;
        sortInRoomOrder(rooms);
        return rooms;
    }
    std::vector<Keyed> merged;
    merged.reserve(first.size() + second.size());
    std::merge(first.begin(), first.end(), second.begin(), second.end(), std::back_inserter(merged), before);
    for (const Keyed& keyed : merged)
        rooms.append(*keyed.room);
    return rooms;
}

// A reply of this many rooms or more (a cold sync) leaves tens of megabytes freed behind it.
constexpr qsizetype kManyRoomSections = 100;

// The allocator keeps what a big reply's document, its parse and its cache writes freed in its
// arenas, where the process still holds it as its own memory: it goes back to the system, or the
// program stays as big as its biggest reply ever was.
void returnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// Resumes the awaiting coroutine in a later turn of the event loop, so that what waits there
// (input, painting) runs first. The application object is the context: a store that goes in the
// meantime still lets the coroutine end, and free what it holds.
struct NextTurn {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
    }
    void await_resume() const noexcept {}
};

} // namespace

MessengerSyncState::MessengerSyncState(Collaborators collaborators, QObject* parent)
    : QObject(parent), m_collaborators(std::move(collaborators)),
      m_restoringNetworkState(new NetworkState(this)) {
    m_isLoading.setBinding([this] { return m_coldSyncing.value() || m_isInitializing.value(); });
}

MessengerSyncState::~MessengerSyncState() {
    m_requestDelayReaction.reset();
    m_syncTimer.reset();
    if (m_coldSyncCompleter)
        m_coldSyncCompleter->complete();
}

MessengerRepository* MessengerSyncState::repository() const {
    return m_collaborators.repository ? m_collaborators.repository() : nullptr;
}

bool MessengerSyncState::isCachingAvailable() const {
    return !m_collaborators.isCachingAvailable || m_collaborators.isCachingAvailable();
}

boost::json::object MessengerSyncState::directChats() const {
    const AccountDataMap data = m_accountData.value();
    const auto found = data.constFind(QStringLiteral("m.direct"));
    return found == data.constEnd() ? boost::json::object() : found->content;
}

// Life cycle.

QCoro::Task<void> MessengerSyncState::initialize(bool isRefreshing) {
    const auto guard = m_lifetime.guard();
    m_isInitializing = true;
    reset();
    MessengerStorage* storage = m_collaborators.storage;
    const bool caching = isCachingAvailable();
    if (!caching && storage && storage->isOpen()) {
        auto disposing = storage->dispose();
        co_await std::move(disposing);
        if (!guard.alive())
            co_return;
    }
    if (caching && storage) {
        if (isRefreshing) {
            pause();
            auto clearing = storage->clearCache();
            co_await std::move(clearing);
            if (!guard.alive())
                co_return;
            resume();
        } else {
            auto restoring = restoreFromStorage();
            co_await std::move(restoring);
            if (!guard.alive())
                co_return;
        }
    }
    auto starting = startSyncObserver();
    co_await std::move(starting);
    if (!guard.alive())
        co_return;
    m_isInitializing = false;
}

QCoro::Task<void> MessengerSyncState::startSyncObserver() {
    const auto guard = m_lifetime.guard();
    if (!m_lastSyncId) {
        auto syncing = coldSync();
        co_await std::move(syncing);
        if (!guard.alive())
            co_return;
    }
    if (!hasPollTimer())
        installPoll();
}

void MessengerSyncState::installPoll() {
    m_requestDelayReaction.reset();
    m_windowStatus = m_collaborators.windowStatus ? m_collaborators.windowStatus() : nullptr;
    if (m_windowStatus) {
        m_requestDelay = m_windowStatus->requestDelay();
        m_requestDelayReaction = m_windowStatus->bindableRequestDelay().addNotifier([this] {
            if (!m_windowStatus)
                return;
            m_requestDelay = m_windowStatus->requestDelay();
            restartTimer();
        });
    } else {
        m_requestDelay = std::chrono::seconds(1);
    }
    restartTimer();
}

std::chrono::milliseconds MessengerSyncState::pollPeriod() const {
    // The server said when it takes the next request; a wait beyond reason is cut short.
    if (m_retryAfter)
        return std::max(std::min<std::chrono::milliseconds>(
                            *m_retryAfter, std::chrono::seconds(http_limits::kMaxRetryAfterSeconds)),
                        m_requestDelay);
    if (m_failures == 0)
        return m_requestDelay;
    // 2, 4, 8 ... 60 s while failures go on; never shorter than the request delay itself.
    const std::chrono::milliseconds backoff = std::min<std::chrono::milliseconds>(
        std::chrono::seconds(1LL << std::min(m_failures, 6)), kMaxBackoff);
    return std::max(backoff, m_requestDelay);
}

void MessengerSyncState::restartTimer() {
    // A periodic timer first fires one period after it starts: a new period counts from now.
    m_syncTimer = timers::periodic(pollPeriod(), [this] { onTick(); });
}

void MessengerSyncState::onTick() {
    if (m_isSyncPaused || m_isSyncing || m_coldSyncing)
        return;
    // Without a token (the cold sync failed) the filtered cold sync is tried again.
    spawn(
        this, [this]() { return m_lastSyncId ? doSync() : coldSync(); }, "MessengerSyncState.tick");
}

QCoro::Task<void> MessengerSyncState::coldSync() {
    const auto guard = m_lifetime.guard();
    m_lastSyncId.reset();
    m_coldSyncing = true;
    auto completer = std::make_shared<Completer>();
    m_coldSyncCompleter = completer;
    auto syncing = doSync(true);
    co_await std::move(syncing);
    completer->complete();
    if (!guard.alive())
        co_return;
    m_coldSyncing = false;
    if (m_coldSyncCompleter == completer)
        m_coldSyncCompleter.reset();
}

QCoro::Task<void> MessengerSyncState::waitForColdSync() {
    if (!m_coldSyncCompleter)
        co_return;
    auto waiting = m_coldSyncCompleter->wait();
    co_await waiting;
}

QCoro::Task<void> MessengerSyncState::doSync(bool forceFull) {
    const auto guard = m_lifetime.guard();
    m_isSyncing = true;
    const quint64 epoch = m_epoch;
    SyncLoadResult result;
    if (MessengerRepository* repo = repository()) {
        if (forceFull) {
            auto fetching = repo->fetchSyncSections(kFullSyncFilter, true, std::nullopt);
            result = co_await std::move(fetching);
        } else {
            auto fetching = repo->fetchSyncSections(std::nullopt, false, m_lastSyncId);
            result = co_await std::move(fetching);
        }
    } else {
        result = SyncLoadResult(
            LoadResult<SyncReply>::failure(QStringLiteral("Не удалось получить дельту синхронизации.")));
        result.relatedId = forceFull ? std::nullopt : m_lastSyncId;
    }
    if (!guard.alive())
        co_return;
    if (epoch == m_epoch) {
        auto handling = handleSyncResponse(std::move(result));
        co_await std::move(handling);
        if (!guard.alive())
            co_return;
    }
    m_isSyncing = false;
}

QCoro::Task<bool> MessengerSyncState::handleSyncResponse(SyncLoadResult result) {
    const auto guard = m_lifetime.guard();
    // Asked with the token of the reply going in now: the token is about to move past it.
    if (m_applyingEpoch == m_epoch)
        co_return false;
    // A reply counts only while the token it was asked with is still the current one.
    if (result.relatedId != m_lastSyncId)
        co_return false;
    if (!result.isSuccess() || !result.data) {
        m_isOutOfReach = true;
        noteFailure(result.errorMessage(), result.retryAfter);
        co_return false;
    }
    m_isOutOfReach = false;
    const QString brokenOff = result.data->brokenOff;
    const quint64 epoch = m_epoch;
    m_applyingEpoch = epoch;
    bool applied = false;
    QString failure;
    try {
        auto applying = syncRooms(std::move(*result.data));
        applied = co_await std::move(applying);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!guard.alive())
        co_return false;
    if (m_applyingEpoch == epoch)
        m_applyingEpoch.reset();
    if (!failure.isEmpty()) {
        // The token has not moved: the same reply is asked for again.
        noteFailure(QStringLiteral("applying a sync reply failed: ") + failure);
        co_return false;
    }
    if (applied && !brokenOff.isEmpty()) {
        // Its whole rooms are in; the token has not moved, so the rest is asked for again.
        noteFailure(QStringLiteral("Не удалось получить дельту синхронизации. ") + brokenOff);
        co_return false;
    }
    if (applied)
        noteSuccess();
    co_return applied;
}

void MessengerSyncState::noteFailure(const QString& error, std::optional<std::chrono::milliseconds> retryAfter) {
    qCWarning(lcMessengerSyncState).noquote() << error;
    // One report per run of failures, not one per tick.
    if (m_failures == 0)
        CrashReporter::instance().captureException(error);
    ++m_failures;
    m_retryAfter = retryAfter;
    if (m_syncTimer)
        restartTimer();
}

void MessengerSyncState::noteSuccess() {
    if (m_failures == 0 && !m_retryAfter)
        return;
    m_failures = 0;
    m_retryAfter.reset();
    if (m_syncTimer)
        restartTimer();
}

void MessengerSyncState::noteBadSection(const QString& roomId, const QString& reason) {
    // A server that keeps sending the same bad section is heard once, not with every reply.
    if (m_reportedBadSections.contains(roomId))
        return;
    m_reportedBadSections.insert(roomId);
    const QString text = QStringLiteral("a room section that cannot be read is skipped: ") + roomId +
                         QStringLiteral(": ") + reason;
    qCWarning(lcMessengerSyncState).noquote() << text;
    CrashReporter::instance().captureException(text);
}

void MessengerSyncState::pause() {
    m_isSyncPaused = true;
}

void MessengerSyncState::resume() {
    m_isSyncPaused = false;
}

void MessengerSyncState::reset() {
    ++m_epoch;
    m_lastSyncId.reset();
    m_syncTimer.reset();
    m_failures = 0;
    m_retryAfter.reset();
    m_isOutOfReach = false;
    m_isSyncing = false;
    m_gaps.clear();
    m_gapsPaging.clear();
    m_lastChangedRoomIds.clear();
    commitRooms({});
}

QCoro::Task<void> MessengerSyncState::dispose() {
    reset();
    // The direct chats and the rest of the user's account data go with the user.
    m_accountData = AccountDataMap{};
    if (m_coldSyncCompleter) {
        m_coldSyncCompleter->complete();
        m_coldSyncCompleter.reset();
    }
    m_requestDelayReaction.reset();
    co_return;
}

// Restore.

QCoro::Task<void> MessengerSyncState::restoreFromStorage() {
    const auto guard = m_lifetime.guard();
    NetworkState& state = *m_restoringNetworkState;
    if (state.isLoading() || !m_collaborators.storage)
        co_return;
    state.clearState();
    state.setLoading(true);
    const quint64 epoch = m_epoch;
    auto restoring = m_collaborators.storage->restoreFromCache();
    const LoadResult<MessengerStorageResponse> restored = co_await std::move(restoring);
    if (!guard.alive())
        co_return;
    // Disposed meanwhile (a logout): what the cache held belongs to the session that ended.
    if (epoch != m_epoch) {
        state.setLoading(false);
        co_return;
    }
    if (!restored.isSuccess() || !restored.data) {
        state.setError(restored.errorMessage());
    } else {
        m_lastSyncId = restored.data->prevBatch;
        if (!restored.data->accountData.isEmpty())
            m_accountData = restored.data->accountData;
        const QList<RoomPtr> left = restored.data->archived();
        if (!left.isEmpty() && m_collaborators.archiveRooms)
            m_collaborators.archiveRooms(left);
        auto handing = handOverRestoredRooms(inRoomOrder(restored.data->joined(), restored.data->invited()));
        const bool handedOver = co_await std::move(handing);
        if (!guard.alive())
            co_return;
        // The restore read and built thousands of records on the cache's worker and let most of
        // them go there: what its arena keeps free goes back to the system.
        QThreadPool::globalInstance()->start(returnFreedMemory);
        // The holes the sync left open stay open across a restart; a reset meanwhile began anew.
        if (handedOver) {
            auto readingGaps = m_collaborators.storage->restoreGaps();
            QHash<QString, Gap> gaps = co_await std::move(readingGaps);
            if (!guard.alive())
                co_return;
            gaps.removeIf([this](const auto& gap) { return !m_roomIndex.contains(gap.key()); });
            m_gaps = std::move(gaps);
        }
    }
    state.setLoading(false);
    if (m_collaborators.restored)
        m_collaborators.restored();
}

// Replies.

QCoro::Task<bool> MessengerSyncState::syncRooms(SyncReply reply) {
    const auto guard = m_lifetime.guard();
    const quint64 epoch = m_epoch;
    const boost::json::array* presence = reply.events("presence");
    const boost::json::array* accountData = reply.events("account_data");
    const bool hasPresence = presence && !presence->empty();
    const bool hasAccountData = accountData && !accountData->empty();
    const bool hasRooms = reply.roomSectionCount() > 0;
    const bool broken = !reply.brokenOff.isEmpty();
    // Nothing new: nobody is told and nothing is written.
    if (!hasPresence && !hasAccountData && !hasRooms && reply.badSections.isEmpty() &&
        m_lastSyncId == reply.nextBatch) {
        retryFailedGaps();
        co_return true;
    }
    // The holes of earlier replies first: one that this reply leaves waits for the next.
    retryFailedGaps();

    for (const SyncReply::BadSection& bad : reply.badSections)
        noteBadSection(bad.roomId, bad.reason);
    if (hasPresence)
        handlePresences(*presence);
    if (hasAccountData)
        handleAccountData(*accountData);

    QList<MessengerSyncEvents> batches;
    // Held until the whole reply is in: grown one by one, the list of a first sync's 12,000
    // batches ended a third larger than it needed, at the reply's peak.
    batches.reserve(reply.roomSectionCount());
    AddedRooms newRooms;
    QList<RoomPtr> touched;
    QList<RoomPtr> archived;
    const bool caching = m_collaborators.storage && isCachingAvailable();
    // The cache gets each slice's rooms and events as the slice ends, so that the writes of a big
    // reply are never held all at once; the token goes last, with the data it covers.
    qsizetype storedBatches = 0;
    QList<RoomPtr> unstored;
    const auto storeSlice = [&](std::optional<QString> nextBatch) {
        if (!caching)
            return;
        CachedSyncReply cached;
        if (nextBatch)
            cached.nextBatch = *nextBatch;
        if (nextBatch && hasAccountData)
            cached.accountData = m_accountData.value();
        cached.batches = batches.mid(storedBatches);
        storedBatches = batches.size();
        if (!unstored.isEmpty()) {
            std::vector<std::pair<QString, QByteArray>> records;
            records.reserve(std::size_t(unstored.size()));
            for (const RoomPtr& room : std::as_const(unstored))
                records.emplace_back(room->id(), MessengerStorage::roomRecordText(*room));
            cached.roomRecords = std::move(records);
            unstored.clear();
        }
        if (cached.nextBatch.isEmpty() && cached.batches.isEmpty() && !cached.roomRecords)
            return;
        m_collaborators.storage->storeSyncReply(std::move(cached));
    };
    QElapsedTimer slice;
    slice.start();
    auto spent = std::make_shared<boost::json::array>();
    const auto freeOnWorker = [](std::shared_ptr<boost::json::array> values) {
        if (values && !values->empty())
            QThreadPool::globalInstance()->start([values = std::move(values)]() mutable { values.reset(); });
    };
    SyncRoomSections& sections = reply.roomSections();
    bool sliceSpent = false;
    // Rooms whose section failed in a part: the rest of that section is passed over.
    QSet<QString> spoiled;
    for (;;) {
        if (sliceSpent || slice.elapsed() >= kSliceBudget.count()) {
            storeSlice(std::nullopt);
            freeOnWorker(std::exchange(spent, std::make_shared<boost::json::array>()));
            NextTurn turn;
            co_await turn;
            if (!guard.alive() || epoch != m_epoch)
                co_return false;
            slice.restart();
            sliceSpent = false;
        }
        // The next section is read from the reply's text here, in this slice; a huge one over several.
        std::optional<SyncRoomSections::Section> taken =
            sections.next(QDeadlineTimer(std::max<qint64>(0, kSliceBudget.count() - slice.elapsed()), Qt::PreciseTimer));
        if (!taken) {
            if (sections.atEnd())
                break;
            sliceSpent = true;
            continue;
        }
        const SyncSectionKind kind = taken->kind == "join"     ? SyncSectionKind::joined
                                     : taken->kind == "invite" ? SyncSectionKind::invited
                                                               : SyncSectionKind::left;
        const QString roomId = taken->roomId;
        // A huge section comes in parts, its state events ahead of the rest: each applies in the
        // slice it is read in, the room's other fields, its timeline and its place in the lists
        // with the last part. The listeners hear all of it once the whole reply is in.
        const bool part = taken->more;
        boost::json::object& room = taken->body;
        if (!part && kind == SyncSectionKind::joined && m_roomIndex.contains(roomId)) {
            auto filling = fillSectionGap(roomId, &room);
            co_await std::move(filling);
            if (!guard.alive() || epoch != m_epoch)
                co_return false;
        }
        // A section that does not read spoils only itself: the others apply, the token moves.
        try {
            if (spoiled.contains(roomId)) {
                if (!part)
                    spoiled.remove(roomId);
            } else if (part) {
                if (auto batch = applySectionPart(roomId, room, kind, newRooms))
                    batches.append(std::move(*batch));
            } else if (auto batch = parseRoom(roomId, room, kind, newRooms)) {
                RoomPtr changed = m_roomIndex.value(roomId);
                if (changed)
                    touched.append(changed);
                else if (const auto found = newRooms.indexOfId.constFind(roomId); found != newRooms.indexOfId.cend())
                    changed = newRooms.list.at(*found);
                // The keys of the room order and what the root store lists each room by worked
                // out here, in this slice, not all at the end: each is bound on its first read.
                if (changed) {
                    changed->isPinned();
                    changed->lasEventTimeCreated();
                    changed->markedUnread();
                    changed->isChannel();
                    changed->canSendMessages();
                    if (m_collaborators.roomRead)
                        m_collaborators.roomRead(changed);
                    unstored.append(changed);
                }
                batches.append(std::move(*batch));
            }
            if (!part && kind == SyncSectionKind::left) {
                if (RoomPtr begun = newRooms.leaving.take(roomId)) {
                    if (auto update = RoomUpdate::fromSyncRoomUpdate(room, roomId, SyncSectionKind::left)) {
                        begun->updateFromRoomUpdate(*update);
                        archived.append(begun);
                    }
                } else if (auto update = RoomUpdate::fromSyncRoomUpdate(room, roomId, SyncSectionKind::left)) {
                    archived.append(Room::fromRoomUpdate(*update));
                }
            }
        } catch (const std::exception& e) {
            noteBadSection(roomId, QString::fromUtf8(e.what()));
            dropBegun(newRooms, roomId);
            if (part)
                spoiled.insert(roomId);
        }
        // The room's models and batch hold copies of what they took: its section goes now, so
        // that a big reply is not held twice over, as a document and as models. Freeing it takes
        // time of its own: a worker does that, a slice's worth at a time.
        spent->push_back(boost::json::value(std::move(room)));
    }
    freeOnWorker(std::move(spent));
    storeSlice(std::nullopt);
    QList<RoomPtr> added = std::move(newRooms.list);
    // The lists change in a slice of their own.
    if (slice.elapsed() >= kSliceBudget.count() / 2) {
        NextTurn turn;
        co_await turn;
        if (!guard.alive() || epoch != m_epoch)
            co_return false;
        slice.restart();
    }
    if (m_collaborators.archiveRooms && !archived.isEmpty())
        m_collaborators.archiveRooms(archived);
    QSet<QString> changed;
    for (const QList<RoomPtr>* list : {&touched, &added}) {
        for (const RoomPtr& room : *list)
            changed.insert(room->id());
    }
    m_lastChangedRoomIds = std::move(changed);
    if (hasRooms) {
        QList<RoomPtr> rooms = m_rooms.value();
        const quint64 revision = m_roomsRevision.value();
        placeRooms(rooms, touched, added);
        // Placing thousands of rooms and committing them, with what follows the lists, each take
        // about a slice: the commit gets a turn of its own.
        if (slice.elapsed() >= kSliceBudget.count() / 2) {
            NextTurn turn;
            co_await turn;
            if (!guard.alive() || epoch != m_epoch)
                co_return false;
            slice.restart();
            // The list changed meanwhile: the rooms are placed again in the new one.
            if (m_roomsRevision.value() != revision) {
                rooms = m_rooms.value();
                placeRooms(rooms, touched, added);
            }
        }
        commitRooms(std::move(rooms), added.isEmpty());
    }
    if (slice.elapsed() >= kSliceBudget.count()) {
        NextTurn turn;
        co_await turn;
        if (!guard.alive())
            co_return true;
        slice.restart();
    }

    // The token moves once the whole reply is in, and is cached with the data it covers. A reply
    // that broke off keeps the token where it was: the rest of it is asked for again.
    if (!broken)
        m_lastSyncId = reply.nextBatch;
    if (caching && isCachingAvailable()) {
        storeSlice(broken ? std::nullopt : std::optional<QString>(reply.nextBatch));
        trimToCache(touched + added);
    }
    startRepliedEvents(batches);
    const bool manyRooms = batches.size() >= kManyRoomSections;
    publish(std::move(batches));
    // Freeing the document of a big reply takes as long as a slice or more: a worker does it. Nothing
    // points into it any more (the rooms and batches hold copies).
    auto document = std::make_shared<boost::json::object>(std::move(reply.body));
    QThreadPool::globalInstance()->start([document = std::move(document), manyRooms]() mutable {
        document.reset();
        if (manyRooms)
            returnFreedMemory();
    });
    // The cache's writes of such a reply end later, and free as much again.
    if (manyRooms && m_collaborators.storage && isCachingAvailable()) {
        spawn(
            this,
            [storage = m_collaborators.storage]() -> QCoro::Task<void> {
                auto writing = storage->flush();
                co_await std::move(writing);
                QThreadPool::globalInstance()->start(returnFreedMemory);
            },
            "MessengerSyncState.returnFreedMemory");
    }
    co_return true;
}

void MessengerSyncState::retryFailedGaps() {
    for (auto it = m_gaps.cbegin(); it != m_gaps.cend(); ++it) {
        if (it->failed && !m_gapsPaging.contains(it.key())) {
            spawn(
                this, [this, roomId = it.key()]() { return closeGap(roomId); }, "MessengerSyncState.closeGap");
        }
    }
}

QCoro::Task<void> MessengerSyncState::fillSectionGap(QString roomId, boost::json::object* section) {
    const auto guard = m_lifetime.guard();
    boost::json::value* timelineValue = section->if_contains("timeline");
    if (!timelineValue || !timelineValue->is_object())
        co_return;
    boost::json::object& timeline = timelineValue->get_object();
    const boost::json::value* limited = timeline.if_contains("limited");
    const QString prevBatch = textOf(timeline.if_contains("prev_batch"));
    if (!limited || !limited->is_bool() || !limited->get_bool() || prevBatch.isEmpty())
        co_return;
    const RoomPtr room = m_roomIndex.value(roomId);
    if (!room)
        co_return;
    // A room that holds nothing yet has nothing to meet: its history is read when it opens.
    const QSet<QString> known = eventIdsOf(room->initialEvents());
    if (known.isEmpty())
        co_return;
    boost::json::value* eventsValue = timeline.if_contains("events");
    if (eventsValue && !eventsValue->is_array())
        co_return;
    QSet<QString> inSection;
    if (eventsValue) {
        for (const boost::json::value& event : eventsValue->get_array()) {
            const QString id = eventIdOf(event);
            // The section reaches back to what the room holds: no hole.
            if (known.contains(id))
                co_return;
            inSection.insert(id);
        }
    }
    auto found = std::make_shared<boost::json::array>();
    auto paging = pageBack(roomId, prevBatch, known, inSection, found);
    const std::optional<Gap> left = co_await std::move(paging);
    if (!guard.alive())
        co_return;
    // One hole per room is kept: a newer one that stays open takes the place of an older one.
    if (left)
        setGap(roomId, left);
    if (found->empty())
        co_return;
    // Oldest first, then the section's own: as if the server had sent them all.
    boost::json::array events;
    events.reserve(found->size() + (eventsValue ? eventsValue->get_array().size() : 0));
    for (auto it = found->rbegin(); it != found->rend(); ++it)
        events.push_back(std::move(*it));
    if (eventsValue) {
        for (boost::json::value& event : eventsValue->get_array())
            events.push_back(std::move(event));
    }
    timeline["events"] = std::move(events);
}

QCoro::Task<std::optional<MessengerSyncState::Gap>>
MessengerSyncState::pageBack(QString roomId, QString token, QSet<QString> known, QSet<QString> seen,
                             std::shared_ptr<boost::json::array> found) {
    const auto guard = m_lifetime.guard();
    QString from = token;
    for (int page = 0; page < kGapPagesPerReply; ++page) {
        MessengerRepository* repo = repository();
        if (!repo)
            co_return Gap{from, true};
        auto fetching = repo->fetchMessages(true, from, roomId);
        const LoadResult<boost::json::object> result = co_await std::move(fetching);
        if (!guard.alive())
            co_return std::nullopt;
        if (!result.isSuccess() || !result.data) {
            qCWarning(lcMessengerSyncState).noquote()
                << "the missing events of" << roomId << "are not in yet:" << result.errorMessage();
            co_return Gap{from, true};
        }
        const boost::json::value* chunk = result.data->if_contains("chunk");
        const boost::json::array* events = chunk && chunk->is_array() ? &chunk->get_array() : nullptr;
        for (const boost::json::value& event : events ? *events : boost::json::array()) {
            const QString id = eventIdOf(event);
            if (id.isEmpty())
                continue;
            if (known.contains(id))
                co_return std::nullopt;
            // Pages and the sync may overlap: an event counts once.
            if (!seen.contains(id)) {
                seen.insert(id);
                found->push_back(event);
            }
        }
        const QString end = textOf(result.data->if_contains("end"));
        // The room's first event is reached.
        if (!events || events->empty() || end.isEmpty())
            co_return std::nullopt;
        from = end;
    }
    co_return Gap{from, false};
}

QCoro::Task<void> MessengerSyncState::closeGap(QString roomId) {
    const auto guard = m_lifetime.guard();
    const auto gap = m_gaps.constFind(roomId);
    RoomPtr room = m_roomIndex.value(roomId);
    // One paging per room at a time: a second asks nothing until the first is in.
    if (gap == m_gaps.constEnd() || !room || m_gapsPaging.contains(roomId))
        co_return;
    const quint64 epoch = m_epoch;
    m_gapsPaging.insert(roomId);
    auto found = std::make_shared<boost::json::array>();
    auto paging = pageBack(roomId, gap->token, eventIdsOf(room->initialEvents()), {}, found);
    const std::optional<Gap> left = co_await std::move(paging);
    if (!guard.alive())
        co_return;
    m_gapsPaging.remove(roomId);
    if (epoch != m_epoch)
        co_return;
    setGap(roomId, left);
    room = m_roomIndex.value(roomId);
    if (!room || found->empty())
        co_return;
    boost::json::array events;
    for (auto it = found->rbegin(); it != found->rend(); ++it)
        events.push_back(std::move(*it));
    const boost::json::object section{{"timeline", boost::json::object{{"events", std::move(events)}}}};
    // Read as a section of history: no typing, no receipts, nothing for the calls.
    MessengerSyncEvents batch;
    try {
        batch = parseEvents(roomId, section, SyncSectionKind::left);
    } catch (const std::exception& e) {
        noteBadSection(roomId, QString::fromUtf8(e.what()));
        co_return;
    }
    room->composeSyncEvents(batch);
    m_lastChangedRoomIds = {roomId};
    m_roomsRevision = m_roomsRevision.value() + 1;
    if (m_collaborators.storage && isCachingAvailable())
        m_collaborators.storage->storeSyncEvents(batch);
    trimToCache({room});
    publish({std::move(batch)});
}

void MessengerSyncState::trimToCache(const QList<RoomPtr>& rooms) {
    // Only what the cache holds may leave memory: it is written before any read of it is queued.
    if (!m_collaborators.storage || !m_collaborators.storage->isOpen() || !isCachingAvailable())
        return;
    for (const RoomPtr& room : rooms)
        room->trimCachedHistory(MessengerStorage::kNewestEvents);
}

QCoro::Task<void> MessengerSyncState::fillGap(QString roomId) {
    auto closing = closeGap(std::move(roomId));
    co_await std::move(closing);
}

void MessengerSyncState::setGap(const QString& roomId, std::optional<Gap> gap) {
    const auto current = m_gaps.constFind(roomId);
    if (!gap) {
        if (current == m_gaps.constEnd())
            return;
        m_gaps.erase(current);
    } else {
        if (current != m_gaps.constEnd() && *current == *gap)
            return;
        m_gaps.insert(roomId, *gap);
    }
    if (m_collaborators.storage && isCachingAvailable())
        m_collaborators.storage->storeGap(roomId, gap);
}

void MessengerSyncState::placeRooms(QList<RoomPtr>& rooms, const QList<RoomPtr>& touched,
                                    const QList<RoomPtr>& added) {
    const auto before = [](const RoomPtr& a, const RoomPtr& b) { return roomsSorter(*a, *b) < 0; };
    // Most of the list changed (a cold sync): one sort is cheaper than many insertions.
    if ((touched.size() + added.size()) * 4 > rooms.size()) {
        mergeRooms(rooms, added);
        return;
    }
    QSet<const Room*> moving;
    QList<RoomPtr> incoming;
    const auto take = [&](const RoomPtr& room) {
        if (!moving.contains(room.get())) {
            moving.insert(room.get());
            incoming.append(room);
        }
    };
    for (const RoomPtr& room : touched)
        take(room);
    for (const RoomPtr& room : added) {
        if (room->membership() == Membership::join || room->membership() == Membership::invite)
            take(room);
    }
    if (incoming.isEmpty())
        return;
    // The others keep their order; each changed room moves to its own place in it.
    rooms.removeIf([&](const RoomPtr& room) { return moving.contains(room.get()); });
    for (const RoomPtr& room : incoming)
        rooms.insert(std::upper_bound(rooms.begin(), rooms.end(), room, before), room);
}

std::optional<MessengerSyncEvents> MessengerSyncState::parseRoom(const QString& roomId,
                                                                 const boost::json::object& section,
                                                                 SyncSectionKind kind,
                                                                 AddedRooms& added) {
    std::optional<RoomUpdate> update = RoomUpdate::fromSyncRoomUpdate(section, roomId, kind);
    if (!update)
        return std::nullopt;
    // The update carries the section's batch and applies it to the room: parsed once, applied once.
    if (RoomPtr room = m_roomIndex.value(roomId)) {
        room->updateFromRoomUpdate(*update);
    } else if (update->membership != Membership::leave) {
        const auto found = added.indexOfId.constFind(roomId);
        if (found != added.indexOfId.constEnd()) {
            const RoomPtr& room = added.list.at(*found);
            room->updateFromRoomUpdate(*update);
            // A room that its section's parts began takes the summary a new room is made with.
            if (update->summary && added.begun.contains(roomId))
                room->bindableSummary().setValue(*update->summary);
        } else {
            added.indexOfId.insert(roomId, added.list.size());
            added.list.append(Room::fromRoomUpdate(*update));
        }
    } else {
        return std::nullopt;
    }
    return std::move(update->syncEvents);
}

std::optional<MessengerSyncEvents> MessengerSyncState::applySectionPart(const QString& roomId,
                                                                        const boost::json::object& part,
                                                                        SyncSectionKind kind, AddedRooms& added) {
    MessengerSyncEvents batch = parseEvents(roomId, part, kind);
    // The room's typing, receipts and pins are what its last part says.
    batch.ephemerals.reset();
    batch.pinnedEventIds.reset();
    if (batch.stateEvents.isEmpty())
        return std::nullopt;
    const auto begin = [&] {
        Room::Init init;
        init.id = roomId;
        init.membership = kind == SyncSectionKind::joined    ? Membership::join
                          : kind == SyncSectionKind::invited ? Membership::invite
                                                             : Membership::leave;
        return std::make_shared<Room>(std::move(init));
    };
    if (kind == SyncSectionKind::left) {
        RoomPtr& archived = added.leaving[roomId];
        if (!archived)
            archived = begin();
        archived->composeSyncEvents(batch);
    }
    RoomPtr room = m_roomIndex.value(roomId);
    if (!room && kind != SyncSectionKind::left) {
        const auto found = added.indexOfId.constFind(roomId);
        if (found != added.indexOfId.constEnd()) {
            room = added.list.at(*found);
        } else {
            room = begin();
            added.begun.insert(roomId);
            added.indexOfId.insert(roomId, added.list.size());
            added.list.append(room);
        }
    }
    if (!room)
        return std::nullopt;
    room->composeSyncEvents(batch);
    return batch;
}

void MessengerSyncState::dropBegun(AddedRooms& added, const QString& roomId) {
    added.leaving.remove(roomId);
    if (!added.begun.remove(roomId))
        return;
    const auto found = added.indexOfId.constFind(roomId);
    if (found == added.indexOfId.constEnd())
        return;
    added.list.removeAt(*found);
    added.indexOfId.clear();
    for (qsizetype i = 0; i < added.list.size(); ++i)
        added.indexOfId.insert(added.list.at(i)->id(), i);
}

void MessengerSyncState::mergeRooms(QList<RoomPtr>& rooms, const QList<RoomPtr>& incoming) {
    QHash<QString, qsizetype> positions;
    positions.reserve(rooms.size());
    for (qsizetype i = 0; i < rooms.size(); ++i)
        positions.insert(rooms[i]->id(), i);
    const auto put = [&](const RoomPtr& room) {
        const auto found = positions.constFind(room->id());
        if (found != positions.constEnd()) {
            rooms[*found] = room;
        } else {
            positions.insert(room->id(), rooms.size());
            rooms.append(room);
        }
    };
    for (const RoomPtr& room : incoming) {
        if (room->membership() == Membership::join)
            put(room);
    }
    for (const RoomPtr& room : incoming) {
        if (room->membership() == Membership::invite)
            put(room);
    }
    sortInRoomOrder(rooms);
}

void MessengerSyncState::handleRoomList(const QList<RoomPtr>& list) {
    QList<RoomPtr> leftRooms;
    for (const RoomPtr& room : list) {
        if (room->membership() == Membership::leave)
            leftRooms.append(room);
    }
    if (!leftRooms.isEmpty() && m_collaborators.archiveRooms)
        m_collaborators.archiveRooms(leftRooms);
    QList<RoomPtr> rooms = m_rooms.value();
    mergeRooms(rooms, list);
    commitRooms(std::move(rooms));
}

QCoro::Task<bool> MessengerSyncState::handOverRestoredRooms(QList<RoomPtr> rooms) {
    const auto guard = m_lifetime.guard();
    const quint64 epoch = m_epoch;
    if (!m_rooms.value().isEmpty()) {
        handleRoomList(rooms);
        co_return true;
    }
    // Each slice costs the lists a pass over all they hold besides its own rooms: the slice grows
    // while its turns stay well within the budget and shrinks when one overran it. The first is
    // small, so that the top of the list shows at once.
    constexpr qsizetype kFirstSlice = 200;
    constexpr qsizetype kSmallestSlice = 25;
    qsizetype size = kFirstSlice;
    qsizetype next = 0;
    QElapsedTimer slice;
    while (next < rooms.size()) {
        slice.start();
        const qsizetype count = std::min(size, rooms.size() - next);
        appendRooms(rooms, next, count);
        next += count;
        const qint64 spent = slice.elapsed();
        if (spent * 2 < kSliceBudget.count())
            size *= 2;
        else if (spent > kSliceBudget.count())
            size = std::max(kSmallestSlice, size / 2);
        if (next < rooms.size()) {
            NextTurn turn;
            co_await turn;
            if (!guard.alive() || epoch != m_epoch)
                co_return false;
        }
    }
    co_return true;
}

void MessengerSyncState::appendRooms(const QList<RoomPtr>& incoming, qsizetype first, qsizetype count) {
    QList<RoomPtr> rooms = m_rooms.value();
    QList<RoomPtr> available = m_availableRooms.value();
    rooms.reserve(rooms.size() + count);
    // The cache holds a room once; a repeated id would stand twice in the lists.
    for (qsizetype i = first; i < first + count; ++i) {
        const RoomPtr& room = incoming.at(i);
        if (m_roomIndex.contains(room->id()))
            continue;
        m_roomIndex.insert(room->id(), room);
        rooms.append(room);
        const Membership membership = room->membership();
        if (membership == Membership::join || membership == Membership::invite)
            available.append(room);
    }
    const UpdateGroup group;
    m_rooms = std::move(rooms);
    m_availableRooms = std::move(available);
    m_roomsRevision = m_roomsRevision.value() + 1;
}

void MessengerSyncState::commitRooms(QList<RoomPtr> rooms, bool sameRooms) {
    QHash<QString, RoomPtr> index;
    if (!sameRooms)
        index.reserve(rooms.size());
    QList<RoomPtr> available;
    available.reserve(rooms.size());
    for (const RoomPtr& room : rooms) {
        if (!sameRooms)
            index.insert(room->id(), room);
        const Membership membership = room->membership();
        if (membership == Membership::join || membership == Membership::invite)
            available.append(room);
    }
    if (!sameRooms)
        m_roomIndex = std::move(index);
    const UpdateGroup group;
    m_rooms = std::move(rooms);
    m_availableRooms = std::move(available);
    m_roomsRevision = m_roomsRevision.value() + 1;
}

void MessengerSyncState::handleAccountData(const boost::json::array& events) {
    AccountDataMap data = m_accountData.value();
    for (const auto& raw : events) {
        if (!raw.is_object())
            continue;
        if (auto event = AccountDataEvent::fromJson(raw.get_object()))
            data.insert(event->type, std::move(*event));
    }
    m_accountData = std::move(data);
}

void MessengerSyncState::handlePresences(const boost::json::array& events) {
    PresenceMap presences = m_presences.value();
    for (const auto& raw : events) {
        if (!raw.is_object())
            continue;
        const boost::json::object& event = raw.get_object();
        const QString sender = textOf(event.if_contains("sender"));
        if (sender.isEmpty())
            continue;
        const boost::json::value* contentValue = event.if_contains("content");
        const boost::json::object* content =
            contentValue && contentValue->is_object() ? &contentValue->get_object() : nullptr;
        bool online = false;
        std::int64_t ago = 0;
        std::optional<QString> message;
        if (content) {
            if (const auto* active = content->if_contains("currently_active"); active && active->is_bool())
                online = active->get_bool();
            if (const auto* last = content->if_contains("last_active_ago"); last && last->is_int64())
                ago = last->get_int64();
            if (const auto* status = content->if_contains("status_msg"); status && status->is_string())
                message = textOf(status);
        }
        presences.insert(sender, std::make_shared<MessengerPresence>(online, ago, message));
    }
    QSet<QString> online;
    for (auto it = presences.cbegin(); it != presences.cend(); ++it) {
        if (it.value()->isOnline())
            online.insert(it.key());
    }
    const UpdateGroup group;
    m_presences = std::move(presences);
    m_onlineUserIds = std::move(online);
}

void MessengerSyncState::publish(QList<MessengerSyncEvents> batches) {
    if (batches.isEmpty())
        return;
    // Listeners hear in a later turn, once the whole reply is in the rooms.
    QMetaObject::invokeMethod(
        this,
        [this, batches = std::move(batches)] {
            for (const MessengerSyncEvents& batch : batches)
                Q_EMIT syncEvents(batch);
        },
        Qt::QueuedConnection);
}

RoomPtr MessengerSyncState::getRoomById(const QString& roomId) const {
    return m_roomIndex.value(roomId);
}

QCoro::Task<void> MessengerSyncState::fetchRoom(QString roomId) {
    const auto guard = m_lifetime.guard();
    MessengerRepository* repo = repository();
    if (!repo)
        co_return;
    auto fetching = repo->fetchRoom(roomId);
    const LoadResult<boost::json::object> fetched = co_await std::move(fetching);
    if (!guard.alive() || !fetched.isSuccess() || !fetched.data)
        co_return;
    AddedRooms added;
    auto batch = parseRoom(roomId, *fetched.data, SyncSectionKind::joined, added);
    if (!batch)
        co_return;
    if (!added.list.isEmpty()) {
        QList<RoomPtr> rooms = m_rooms.value();
        mergeRooms(rooms, added.list);
        commitRooms(std::move(rooms));
    } else {
        m_roomsRevision = m_roomsRevision.value() + 1;
    }
    startRepliedEvents({*batch});
    if (m_collaborators.storage && isCachingAvailable())
        m_collaborators.storage->storeSyncEvents(*batch);
    publish({std::move(*batch)});
}

void MessengerSyncState::removeRoom(const QString& roomId) {
    if (!m_roomIndex.contains(roomId))
        return;
    QList<RoomPtr> rooms = m_rooms.value();
    rooms.removeIf([&](const RoomPtr& room) { return room->id() == roomId; });
    commitRooms(std::move(rooms));
}

void MessengerSyncState::startRepliedEvents(const QList<MessengerSyncEvents>& batches) {
    for (const MessengerSyncEvents& batch : batches) {
        if (batch.repliedEvents.isEmpty())
            continue;
        // Runs up to its first fetch now; what it finds lands whenever the fetches answer.
        spawn(
            this,
            [this, replies = batch.repliedEvents, roomId = batch.roomId]() {
                return handleRepliedEvents(replies, roomId);
            },
            "MessengerSyncState.handleRepliedEvents");
    }
}

QCoro::Task<void> MessengerSyncState::handleRepliedEvents(QList<Event> replies, QString roomId) {
    const auto guard = m_lifetime.guard();
    RoomPtr room = getRoomById(roomId);
    if (!room || replies.isEmpty())
        co_return;
    // The new replies' targets: the quoted events the message views will look up.
    QSet<QString> seen;
    QList<Event> found;
    const QList<Event> known = room->initialEvents();
    for (const Event& reply : replies) {
        const std::optional<QString> target = reply.relatesToEventId();
        if (!target || target->isEmpty() || seen.contains(*target))
            continue;
        seen.insert(*target);
        const auto local = std::find_if(known.cbegin(), known.cend(),
                                        [&](const Event& event) { return event.eventId() == *target; });
        if (local != known.cend()) {
            found << *local;
            continue;
        }
        MessengerRepository* repo = repository();
        if (!repo)
            continue;
        auto fetching = repo->fetchEventById(*target, roomId);
        const LoadResult<Event> fetched = co_await std::move(fetching);
        if (!guard.alive())
            co_return;
        if (fetched.isSuccess() && fetched.data)
            found << *fetched.data;
    }
    if (!found.isEmpty())
        room->handleReplies(found);
}

QCoro::Task<void> MessengerSyncState::fetchUserPresences(QString userId) {
    const auto guard = m_lifetime.guard();
    MessengerRepository* repo = repository();
    if (!repo)
        co_return;
    auto fetching = repo->fetchUserPresence(userId);
    const LoadResult<std::shared_ptr<MessengerPresence>> fetched = co_await std::move(fetching);
    if (!guard.alive() || !fetched.isSuccess() || !fetched.data || !*fetched.data)
        co_return;
    storePresence(userId, *fetched.data);
}

void MessengerSyncState::storePresence(const QString& userId, std::shared_ptr<MessengerPresence> presence) {
    PresenceMap presences = m_presences.value();
    const bool online = presence->isOnline();
    presences.insert(userId, std::move(presence));
    QSet<QString> onlineIds = m_onlineUserIds.value();
    if (online)
        onlineIds.insert(userId);
    else
        onlineIds.remove(userId);
    const UpdateGroup group;
    m_presences = std::move(presences);
    m_onlineUserIds = std::move(onlineIds);
}

} // namespace zanth::messenger
