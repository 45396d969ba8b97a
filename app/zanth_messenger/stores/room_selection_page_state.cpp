#include "room_selection_page_state.h"

#include "messenger_state.h"

#include "zanth_common/services/event_bus.h"
#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/models/content_formats.h"
#include "zanth_messenger/services/messenger_repository.h"

#include <QLoggingCategory>

#include <algorithm>
#include <exception>

namespace zanth::messenger {

namespace {

Q_LOGGING_CATEGORY(lcRoomSelection, "zanth.messenger.room_selection")

} // namespace

RoomSelectionPageState::RoomSelectionPageState(MessengerState& root, RoomSelectionItems items,
                                               std::function<MessengerRepository*()> repository, QObject* parent)
    : NetworkState(parent), m_root(root), m_items(std::move(items)), m_repository(std::move(repository)),
      m_searchController(std::make_unique<TextEditingController>()) {
    // Titles and last events change without a new list: the sync's revision moves then.
    m_writableReaction = m_root.bindableWritableRooms().addNotifier([this] { recomputeRooms(); });
    m_revisionReaction = m_root.syncState().bindableRoomsRevision().addNotifier([this] { recomputeRooms(); });
    recomputeRooms();
}

RoomSelectionPageState::~RoomSelectionPageState() = default;

MessengerRepository* RoomSelectionPageState::repository() const {
    if (m_repository)
        return m_repository();
    return m_root.repository();
}

QStringList RoomSelectionPageState::selectedIds() const {
    QStringList ids;
    for (const RoomPtr& room : m_selectedRooms.value())
        ids << room->id();
    return ids;
}

void RoomSelectionPageState::recomputeRooms() {
    const std::optional<QString> term = m_term.value();
    const bool all = !term || term->trimmed().isEmpty();
    const QString needle = term ? term->toLower() : QString();
    struct Keyed {
        qint64 lastEvent;
        RoomPtr room;
    };
    std::vector<Keyed> keyed;
    for (const RoomPtr& room : m_root.writableRooms()) {
        if (all || room->title().toLower().contains(needle))
            keyed.push_back({room->lasEventTimeCreated().toMSecsSinceEpoch(), room});
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const Keyed& a, const Keyed& b) { return a.lastEvent > b.lastEvent; });
    QList<RoomPtr> offered;
    offered.reserve(qsizetype(keyed.size()));
    for (Keyed& item : keyed)
        offered.append(std::move(item.room));
    m_rooms = offered;
}

void RoomSelectionPageState::onSearch(std::optional<QString> text) {
    if (!text || text->isEmpty())
        m_searchController->clear();
    m_term = std::move(text);
    recomputeRooms();
}

void RoomSelectionPageState::toggleRoom(const RoomPtr& room) {
    if (!room)
        return;
    QList<RoomPtr> selected = m_selectedRooms.value();
    const auto found = std::find_if(selected.begin(), selected.end(),
                                    [&](const RoomPtr& held) { return held->id() == room->id(); });
    if (found != selected.end())
        selected.erase(found);
    else
        selected.append(room);
    m_selectedRooms = selected;
    checkWritableRooms();
}

void RoomSelectionPageState::checkWritableRooms() {
    QList<RoomPtr> selected = m_selectedRooms.value();
    selected.removeIf([](const RoomPtr& room) { return !room->canSendMessages(); });
    m_selectedRooms = selected;
}

void RoomSelectionPageState::failWith(const BaseLoadResult& result, std::function<QCoro::Task<void>()> retry) {
    if (result.noConnection) {
        const auto guard = m_lifetime.guard();
        EventBus::instance().post(NoInternetConnectionException::make(guard, [this, guard, retry] {
            if (guard.alive())
                spawn(this, retry, "RoomSelectionPageState.retry");
        }));
    } else {
        setError(result.errorMessage());
    }
}

QCoro::Task<void> RoomSelectionPageState::sendMessages() {
    const auto guard = m_lifetime.guard();
    const QStringList ids = selectedIds();
    if (isLoading() || ids.isEmpty())
        co_return;
    {
        PropertyBatch batch;
        clearState();
        setLoading(true);
    }
    try {
        QList<boost::json::object> contents;
        if (m_items.contact)
            contents.append(toMessage(*m_items.contact));
        if (m_items.activity)
            contents.append(toMessage(*m_items.activity));
        if (m_items.news)
            contents.append(toMessage(*m_items.news));
        if (m_items.story)
            contents.append(toMessage(*m_items.story));
        if (m_items.discount)
            contents.append(toMessage(*m_items.discount));
        if (!contents.isEmpty()) {
            LoadResult<QStringList> result;
            if (MessengerRepository* repo = repository()) {
                auto sending = repo->sendContentsToRooms(contents, ids);
                result = co_await std::move(sending);
                if (!guard.alive())
                    co_return;
            } else {
                result = LoadResult<QStringList>::failure(QStringLiteral("Не удалось отправить сообщение"));
            }
            PropertyBatch batch;
            m_selectedRooms = QList<RoomPtr>();
            if (!result.isSuccess())
                failWith(result, [this] { return sendMessages(); });
        }
    } catch (const std::exception& e) {
        // The page shows the failure instead of a picker that silently did nothing.
        qCWarning(lcRoomSelection) << "sharing failed:" << e.what();
        if (!guard.alive())
            co_return;
        setError(QStringLiteral("Не удалось отправить сообщение"));
    }
    setLoading(false);
}

QCoro::Task<void> RoomSelectionPageState::forwardMessages() {
    const auto guard = m_lifetime.guard();
    const QStringList ids = selectedIds();
    if (isLoading() || ids.isEmpty())
        co_return;
    clearState();
    if (!isForwardMode())
        co_return;
    setLoading(true);
    LoadResult<QStringList> result;
    if (MessengerRepository* repo = repository()) {
        auto forwarding = repo->forwardMessages(m_items.messages, ids);
        result = co_await std::move(forwarding);
        if (!guard.alive())
            co_return;
    } else {
        result = LoadResult<QStringList>::failure(QStringLiteral("Не удалось переслать все сообщений"));
    }
    PropertyBatch batch;
    m_selectedRooms = QList<RoomPtr>();
    if (!result.isSuccess())
        failWith(result, [this] { return forwardMessages(); });
    setLoading(false);
}

QCoro::Task<void> RoomSelectionPageState::dispose() {
    m_selectedRooms = QList<RoomPtr>();
    co_return;
}

} // namespace zanth::messenger
