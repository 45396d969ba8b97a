#include "messenger_sync_state.h"

#include "zanth_common/services/crash_reports/crash_reporter.h"
#include "zanth_common/stores/desktop/window_status_state.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/cache/messenger_storage.h"
#include "zanth_messenger/models/timeline.h"
#include "zanth_messenger/services/messenger_repository.h"
#include "zanth_messenger/utils/update_group.h"

#include <QLoggingCategory>
#include <QMetaObject>

#include <algorithm>
#include <exception>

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
    LoadResult<SyncReply> result;
    if (MessengerRepository* repo = repository()) {
        if (forceFull) {
            auto fetching = repo->fetchSync(kFullSyncFilter, true, std::nullopt);
            result = co_await std::move(fetching);
        } else {
            auto fetching = repo->fetchSync(std::nullopt, false, m_lastSyncId);
            result = co_await std::move(fetching);
        }
    } else {
        result = LoadResult<SyncReply>::failure(QStringLiteral("Не удалось получить дельту синхронизации."));
        result.relatedId = forceFull ? std::nullopt : m_lastSyncId;
    }
    if (!guard.alive())
        co_return;
    if (epoch == m_epoch)
        handleSyncResponse(result);
    m_isSyncing = false;
}

bool MessengerSyncState::handleSyncResponse(const LoadResult<SyncReply>& result) {
    // A reply counts only while the token it was asked with is still the current one.
    if (result.relatedId != m_lastSyncId)
        return false;
    if (!result.isSuccess() || !result.data) {
        noteFailure(result.errorMessage());
        return false;
    }
    try {
        syncRooms(*result.data);
    } catch (const std::exception& e) {
        // The token has not moved: the same reply is asked for again.
        noteFailure(QStringLiteral("applying a sync reply failed: ") + QString::fromUtf8(e.what()));
        return false;
    }
    noteSuccess();
    return true;
}

void MessengerSyncState::noteFailure(const QString& error) {
    qCWarning(lcMessengerSyncState).noquote() << error;
    // One report per run of failures, not one per tick.
    if (m_failures == 0)
        CrashReporter::instance().captureException(error);
    ++m_failures;
    if (m_syncTimer)
        restartTimer();
}

void MessengerSyncState::noteSuccess() {
    if (m_failures == 0)
        return;
    m_failures = 0;
    if (m_syncTimer)
        restartTimer();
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
    m_isSyncing = false;
    commitRooms({});
}

QCoro::Task<void> MessengerSyncState::dispose() {
    reset();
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
    auto restoring = m_collaborators.storage->restoreFromCache();
    const LoadResult<MessengerStorageResponse> restored = co_await std::move(restoring);
    if (!guard.alive())
        co_return;
    if (!restored.isSuccess() || !restored.data) {
        state.setError(restored.errorMessage());
    } else {
        m_lastSyncId = restored.data->prevBatch;
        if (!restored.data->accountData.isEmpty())
            m_accountData = restored.data->accountData;
        handleRoomList(restored.data->joined() + restored.data->invited() + restored.data->archived());
    }
    state.setLoading(false);
}

// Replies.

void MessengerSyncState::syncRooms(const SyncReply& reply) {
    const boost::json::array* presence = reply.events("presence");
    const boost::json::array* accountData = reply.events("account_data");
    const boost::json::object* joined = reply.section("join");
    const boost::json::object* invited = reply.section("invite");
    const boost::json::object* left = reply.section("leave");
    const bool hasPresence = presence && !presence->empty();
    const bool hasAccountData = accountData && !accountData->empty();
    const bool hasRooms = joined || invited || left;
    // Nothing new: nobody is told and nothing is written.
    if (!hasPresence && !hasAccountData && !hasRooms && m_lastSyncId == reply.nextBatch)
        return;

    if (hasPresence)
        handlePresences(*presence);
    if (hasAccountData)
        handleAccountData(*accountData);

    QList<MessengerSyncEvents> batches;
    QList<RoomPtr> added;
    QList<RoomPtr> touched;
    const std::pair<const boost::json::object*, SyncSectionKind> sections[] = {
        {joined, SyncSectionKind::joined},
        {invited, SyncSectionKind::invited},
        {left, SyncSectionKind::left}};
    for (const auto& [section, kind] : sections) {
        if (!section)
            continue;
        for (const auto& [id, value] : *section) {
            const QString roomId = QString::fromUtf8(id.data(), static_cast<qsizetype>(id.size()));
            if (auto batch = parseRoom(roomId, value.get_object(), kind, added)) {
                if (RoomPtr known = m_roomIndex.value(roomId))
                    touched.append(known);
                batches.append(std::move(*batch));
            }
        }
    }
    QList<RoomPtr> archived;
    if (left) {
        archived = archivedRoomsFromLeftRoomUpdate(left);
        if (m_collaborators.archiveRooms && !archived.isEmpty())
            m_collaborators.archiveRooms(archived);
    }
    if (hasRooms) {
        QList<RoomPtr> rooms = m_rooms.value();
        mergeRooms(rooms, added);
        commitRooms(std::move(rooms));
    }

    // The token moves once the whole reply is in, and is cached with the data it covers.
    m_lastSyncId = reply.nextBatch;
    if (m_collaborators.storage && isCachingAvailable()) {
        CachedSyncReply cached;
        cached.nextBatch = reply.nextBatch;
        if (hasAccountData)
            cached.accountData = m_accountData.value();
        cached.batches = batches;
        // Only the rooms this reply changed: the others are in the cache as they are.
        if (hasRooms)
            cached.rooms = touched + added;
        m_collaborators.storage->storeSyncReply(std::move(cached));
    }
    startRepliedEvents(batches);
    publish(std::move(batches));
}

std::optional<MessengerSyncEvents> MessengerSyncState::parseRoom(const QString& roomId,
                                                                 const boost::json::object& section,
                                                                 SyncSectionKind kind,
                                                                 QList<RoomPtr>& added) {
    std::optional<RoomUpdate> update = RoomUpdate::fromSyncRoomUpdate(section, roomId, kind);
    if (!update)
        return std::nullopt;
    // The update carries the section's batch and applies it to the room: parsed once, applied once.
    if (RoomPtr room = m_roomIndex.value(roomId)) {
        room->updateFromRoomUpdate(*update);
    } else if (update->membership != Membership::leave) {
        auto it =
            std::find_if(added.begin(), added.end(), [&](const RoomPtr& r) { return r->id() == roomId; });
        if (it != added.end())
            (*it)->updateFromRoomUpdate(*update);
        else
            added.append(Room::fromRoomUpdate(*update));
    } else {
        return std::nullopt;
    }
    return std::move(update->syncEvents);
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
    sortRooms(rooms);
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

void MessengerSyncState::commitRooms(QList<RoomPtr> rooms) {
    QHash<QString, RoomPtr> index;
    index.reserve(rooms.size());
    QList<RoomPtr> available;
    for (const RoomPtr& room : rooms) {
        index.insert(room->id(), room);
        const Membership membership = room->membership();
        if (membership == Membership::join || membership == Membership::invite)
            available.append(room);
    }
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
    QList<RoomPtr> added;
    auto batch = parseRoom(roomId, *fetched.data, SyncSectionKind::joined, added);
    if (!batch)
        co_return;
    if (!added.isEmpty()) {
        QList<RoomPtr> rooms = m_rooms.value();
        mergeRooms(rooms, added);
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
