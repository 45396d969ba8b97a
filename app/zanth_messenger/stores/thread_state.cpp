#include "thread_state.h"

#include "messenger_state.h"
#include "messenger_threads_state.h"
#include "room_state.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/debouncer.h"
#include "zanth_common/utils/ru_plural.h"
#include "zanth_common/utils/timers.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/models/timeline.h"
#include "zanth_messenger/services/messenger_repository.h"
#include "zanth_messenger/utils/update_group.h"

#include <algorithm>
#include <atomic>

namespace zanth::messenger {

namespace {

std::atomic<quint64> g_nextThreadStoreId{1};

bool isOfThread(const Event& event, const QString& threadId) {
    const auto* relation = event.relatesToMap();
    if (!relation)
        return false;
    const auto* type = relation->if_contains("rel_type");
    return type && type->is_string() && type->get_string() == "m.thread" && event.threadTo() == threadId;
}

} // namespace

ThreadState::ThreadState(QString roomId, QString threadEventId,
                         std::function<MessengerRepository*()> repository, QObject* parent)
    : NetworkState(parent), m_roomId(std::move(roomId)), m_threadEventId(std::move(threadEventId)),
      m_repository(std::move(repository)), m_storeId(g_nextThreadStoreId++),
      m_inputController(new TextEditingController(QString(), this)), m_focusNode(new FocusNode(this)) {}

ThreadState::~ThreadState() {
    Debouncer::shared().cancel(scrollCheckTag());
}

QString ThreadState::scrollCheckTag() const {
    return QStringLiteral("handleScrollAndLoadBatch:thread:") + QString::number(m_storeId);
}

MessengerState* ThreadState::root() const {
    for (QObject* up = parent(); up; up = up->parent()) {
        if (auto* root = qobject_cast<MessengerState*>(up))
            return root;
    }
    return nullptr;
}

RoomState* ThreadState::roomState() const {
    MessengerState* root = this->root();
    return root ? root->getRoomState(m_roomId) : nullptr;
}

MessengerRepository* ThreadState::repository() const {
    return m_repository ? m_repository() : nullptr;
}

void ThreadState::attachViewport(ThreadViewport* viewport) {
    if (m_viewport == viewport)
        return;
    QObject::disconnect(m_scrollConnection);
    m_viewport = viewport;
    if (viewport && m_initialized && !m_disposed)
        m_scrollConnection = connect(viewport, &ThreadViewport::scrolled, this, [this] { scrollControllerListener(); });
}

// Derived values.

double ThreadState::anchor() const {
    const double height = m_viewportDimension;
    return height == 0 ? 0 : topHeaderHeight() / height;
}

bool ThreadState::showScrollDownButton() const {
    return m_bottomToken.value().has_value() || m_bottomOffset > kScrollDownButtonDistance;
}

QList<Event> ThreadState::messages() const {
    QList<Event> out = sortAndSplitEventsByDate(m_events);
    std::reverse(out.begin(), out.end());
    return out;
}

QList<Event> ThreadState::oldestMessages() const {
    return sortAndSplitEventsByDate(m_oldestEvents);
}

QString ThreadState::pageTitle() const {
    const std::int64_t count = commentCount();
    if (count <= 0)
        return QStringLiteral("Комментарии");
    return QString::number(count) + QLatin1Char(' ') +
           plural::ruPluralForm(count, QStringLiteral("комментарий"), QStringLiteral("комментария"),
                                QStringLiteral("комментариев"), QStringLiteral("комментариев"));
}

QString ThreadState::discussionDividerText() const {
    return commentCount() <= 0 ? QStringLiteral("Комментариев пока нет...") : QStringLiteral("Начало обсуждения");
}

std::optional<Event> ThreadState::thread() const {
    RoomState* state = roomState();
    RoomHistoryState* history = state ? state->historyState() : nullptr;
    return history ? history->getEventById(m_threadEventId) : std::nullopt;
}

std::shared_ptr<Room> ThreadState::room() const {
    RoomState* state = roomState();
    return state ? state->room() : nullptr;
}

std::int64_t ThreadState::commentCount() const {
    const std::optional<Event> root = thread();
    if (!root)
        return 0;
    const std::optional<MessageThreadInfo> info = root->threadInfo();
    return info ? info->count : 0;
}

bool ThreadState::threadAllowed() const {
    const std::optional<Event> root = thread();
    return root && root->threadAllowed();
}

// Life cycle.

QCoro::Task<void> ThreadState::initialize() {
    m_initialized = true;
    m_disposed = false;
    subscribeSync();
    if (m_viewport && !m_scrollConnection)
        m_scrollConnection =
            connect(m_viewport, &ThreadViewport::scrolled, this, [this] { scrollControllerListener(); });
    spawn(this, loadBottomComments(), "ThreadState.loadBottomComments");
    co_return;
}

QCoro::Task<void> ThreadState::dispose() {
    QObject::disconnect(m_scrollConnection);
    Debouncer::shared().cancel(scrollCheckTag());
    reset();
    unsubscribeSync();
    m_disposed = true;
    m_inputController->clear();
    co_return;
}

void ThreadState::reset() {
    UpdateGroup group;
    m_oldestEvents = QList<Event>();
    m_events = QList<Event>();
    m_isTopLoading = false;
    m_isBottomLoading = false;
    m_bottomToken = std::nullopt;
    m_topToken = std::nullopt;
    m_offset = 0;
}

// Paging.

QCoro::Task<void> ThreadState::loadBottomComments() {
    if (m_isBottomLoading)
        co_return;
    const auto guard = m_lifetime.guard();
    m_isBottomLoading = true;
    auto loading = loadComments(false);
    co_await std::move(loading);
    if (guard.alive())
        m_isBottomLoading = false;
}

QCoro::Task<void> ThreadState::loadTopComments() {
    if (m_isTopLoading)
        co_return;
    const auto guard = m_lifetime.guard();
    m_isTopLoading = true;
    auto loading = loadComments(true);
    co_await std::move(loading);
    if (guard.alive())
        m_isTopLoading = false;
}

QCoro::Task<void> ThreadState::loadComments(bool backwards) {
    MessengerRepository* repo = repository();
    if (!repo)
        co_return;
    const auto guard = m_lifetime.guard();
    const std::optional<QString> token = backwards ? m_topToken.value() : m_bottomToken.value();
    auto fetching = repo->fetchComments(backwards, token, m_roomId, m_threadEventId);
    const LoadResult<RelationsEventsResponse> result = co_await std::move(fetching);
    if (!guard.alive() || !result.isSuccess() || !result.data)
        co_return;
    UpdateGroup group;
    if (!backwards) {
        handleEvents(result.data->chunk);
        m_bottomToken = result.data->nextBatch;
        co_return;
    }
    handleOldestEvents(result.data->chunk);
    if (!result.data->nextBatch)
        moveOldestToEvents();
    m_topToken = result.data->nextBatch;
}

void ThreadState::mergeInto(QProperty<QList<Event>>& target, const QList<Event>& events) const {
    QList<Event> list = target.value();
    bool changed = false;
    for (const Event& event : events) {
        if (!isOfThread(event, m_threadEventId))
            continue;
        changed = true;
        const auto same = std::find_if(list.begin(), list.end(),
                                       [&](const Event& e) { return e.eventId() == event.eventId(); });
        if (same != list.end())
            *same = event;
        else
            list.append(event);
    }
    if (changed)
        target = list;
}

void ThreadState::handleEvents(const QList<Event>& events) {
    mergeInto(m_events, events);
}

void ThreadState::handleOldestEvents(const QList<Event>& events) {
    mergeInto(m_oldestEvents, events);
}

void ThreadState::moveOldestToEvents() {
    UpdateGroup group;
    handleEvents(m_oldestEvents.value());
    m_oldestEvents = QList<Event>();
}

// Sync.

void ThreadState::subscribeSync() {
    if (m_syncSubscription)
        return;
    MessengerState* root = this->root();
    if (!root)
        return;
    m_syncSubscription = connect(&root->syncState(), &MessengerSyncState::syncEvents, this,
                                 [this](const MessengerSyncEvents& batch) { handleSyncEvents(batch); });
}

void ThreadState::unsubscribeSync() {
    if (!m_syncSubscription)
        return;
    disconnect(*m_syncSubscription);
    m_syncSubscription.reset();
}

void ThreadState::handleSyncEvents(const MessengerSyncEvents& batch) {
    if (batch.roomId != m_roomId)
        return;
    UpdateGroup group;
    for (const Event& redaction : batch.redactions) {
        if (redaction.redacts())
            removeEventIdAtLists(*redaction.redacts());
    }
    if (!batch.redactions.isEmpty())
        spawn(this, fetchAndUpdateEvent(), "ThreadState.fetchAndUpdateEvent");
    handleEvents(batch.comments);
}

void ThreadState::removeEventIdAtLists(const QString& eventId) {
    const auto same = [&](const Event& e) { return e.eventId() == eventId; };
    UpdateGroup group;
    QList<Event> oldest = m_oldestEvents.value();
    if (oldest.removeIf(same) > 0)
        m_oldestEvents = oldest;
    QList<Event> events = m_events.value();
    if (events.removeIf(same) > 0)
        m_events = events;
}

QCoro::Task<void> ThreadState::fetchAndUpdateEvent() {
    RoomState* state = roomState();
    RoomHistoryState* history = state ? state->historyState() : nullptr;
    if (!history)
        co_return;
    auto fetching = history->fetchEventAndUpdateLists(m_threadEventId);
    co_await std::move(fetching);
}

// Comments.

QCoro::Task<void> ThreadState::send() {
    const std::optional<QString> text = m_inputText.value();
    if (!threadAllowed() || !text || text->isEmpty())
        co_return;
    MessengerRepository* repo = repository();
    if (!repo)
        co_return;
    const auto guard = m_lifetime.guard();
    cleanInput();
    auto sending = repo->sendComment(*text, m_roomId, m_threadEventId);
    const LoadResult<Event> result = co_await std::move(sending);
    if (!guard.alive())
        co_return;
    if (!result.isSuccess() || !result.data) {
        // The comment did not go: it waits in the input for another try, unless something new
        // was typed meanwhile.
        if (!m_inputText.value() || m_inputText.value()->isEmpty()) {
            m_inputText = text;
            m_inputController->setText(*text);
        }
        co_return;
    }
    if (!m_bottomToken.value())
        handleEvents({*result.data});
    else
        handleOldestEvents({*result.data});
    auto jumping = jumpBottom();
    co_await std::move(jumping);
}

bool ThreadState::canDeleteComment(const Event& event) const {
    const std::shared_ptr<Room> room = this->room();
    if (!room)
        return false;
    const std::int64_t level = room->ownPowerLevel();
    return level == 100 || level == 50 || event.isMine();
}

QCoro::Task<void> ThreadState::deleteComment(Event event) {
    MessengerRepository* repo = repository();
    if (!canDeleteComment(event) || !repo)
        co_return;
    const auto guard = m_lifetime.guard();
    auto removing = repo->removeEvent(event.eventId(), m_roomId);
    const LoadResult<QString> result = co_await std::move(removing);
    if (guard.alive() && result.isSuccess())
        removeEventIdAtLists(event.eventId());
}

// Scrolling.

QCoro::Task<void> ThreadState::jumpBottom() {
    const auto guard = m_lifetime.guard();
    if (m_bottomToken.value()) {
        reset();
        auto loading = loadTopComments();
        co_await std::move(loading);
        if (!guard.alive())
            co_return;
    }
    auto waiting = timers::delay(kJumpDelay);
    co_await std::move(waiting);
    if (!guard.alive() || !m_viewport)
        co_return;
    auto animating = animateToOffset(m_viewport->maxExtent());
    co_await std::move(animating);
}

QCoro::Task<void> ThreadState::jumpTop() {
    const auto guard = m_lifetime.guard();
    if (m_topToken.value()) {
        reset();
        auto loading = loadBottomComments();
        co_await std::move(loading);
        if (!guard.alive())
            co_return;
    }
    if (!m_viewport)
        co_return;
    auto animating = animateToOffset(-topHeaderHeight());
    co_await std::move(animating);
}

QCoro::Task<void> ThreadState::animateToOffset(double offset) {
    QPointer<ThreadViewport> viewport = m_viewport;
    if (!viewport)
        co_return;
    auto animating = viewport->animateTo(offset, ThreadViewport::kAnimation, QEasingCurve(QEasingCurve::InOutCubic));
    co_await std::move(animating);
}

void ThreadState::handleScrollController() {
    UpdateGroup group;
    m_offset = m_viewport ? std::max(0.0, m_viewport->pixels()) : 0.0;
    m_viewportDimension = m_viewport ? m_viewport->viewportHeight() : 0.0;
}

void ThreadState::scrollControllerListener() {
    handleScrollController();
    handleScrollAndLoadBatch();
}

void ThreadState::handleScrollAndLoadBatch() {
    const auto guard = m_lifetime.guard();
    Debouncer::shared().debounce(scrollCheckTag(), kScrollDebounce, [this, guard] {
        if (!guard.alive() || !m_viewport)
            return;
        {
            UpdateGroup group;
            m_bottomOffset = m_viewport->extentAfter();
            m_topOffset = m_viewport->extentBefore();
        }
        const bool down = m_viewport->userDirection() == ThreadViewport::UserDirection::towardsEnd;
        if ((down && m_isBottomLoading) || (!down && m_isTopLoading))
            return;
        if (down) {
            if (m_bottomOffset <= kLoadDistance && canLoadMoreBottom())
                spawn(this, loadBottomComments(), "ThreadState.loadBottomComments");
        } else if (m_topOffset <= std::max(0.0, topHeaderHeight()) && canLoadMoreTop()) {
            spawn(this, loadTopComments(), "ThreadState.loadTopComments");
        }
    });
}

void ThreadState::handleInputText(const QString& text) {
    m_inputText = text;
}

void ThreadState::cleanInput() {
    m_inputText = std::nullopt;
    m_inputController->clear();
}

double ThreadState::setThreadHeight(double height) {
    m_threadHeight = height;
    return height;
}

double ThreadState::setDiscussionDividerHeight(double height) {
    m_discussionDividerHeight = height;
    return height;
}

} // namespace zanth::messenger
