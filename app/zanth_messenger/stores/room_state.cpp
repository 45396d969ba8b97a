#include "room_state.h"

#include "messenger_state.h"
#include "messenger_virtual_assistant_state.h"
#include "room_membership_state.h"
#include "room_pins_state.h"
#include "room_poll_actions.h"
#include "room_selection_state.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/ru_plural.h"
#include "zanth_common/utils/json.h"
#include "zanth_messenger/models/event_views.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/models/timeline.h"
#include "zanth_messenger/models/transaction_id.h"
#include "zanth_messenger/utils/update_group.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcRoomState, "lumo.messenger.room")

namespace zanth::messenger {

namespace {

bool isMemberRemovalOf(const Event& event, const QString& userId) {
    if (event.type() != QLatin1String("m.room.member") || event.stateKey() != userId || event.senderId() == userId)
        return false;
    const auto* membership = event.content().if_contains("membership");
    if (!membership || !membership->is_string())
        return false;
    return membership->as_string() == "leave" || membership->as_string() == "ban";
}

RoomAttachedLinks attachedLinksOf(MessengerState& root) {
    RoomAttachedLinks links;
    links.repository = [&root] { return root.repository(); };
    links.sync = [&root] { return &root.syncState(); };
    links.medias = [&root] { return &root.mediasState(); };
    return links;
}

} // namespace

RoomState::RoomState(QString roomId, MessengerState& root, QObject* parent)
    : NetworkState(parent), m_roomId(std::move(roomId)), m_root(root),
      m_inputController(new TextEditingController(QString(), this)),
      m_voicesState(new RoomVoiceState({[&root] { return root.voiceRecorder(); },
                                        [&root] { return root.mediasState().muteAll(); },
                                        [&root] { return root.mediasState().makePlayer(); }},
                                       this)),
      m_musicState(new MusicState(this)),
      m_attachedContentsState(new RoomAttachedContentsState(m_roomId, attachedLinksOf(root), this)),
      m_reactionsState(new ReactionsState(
          m_roomId, [&root] { return root.repository(); }, this)),
      m_joiningNetworkState(new NetworkState(this)),
      m_fetchDirectPresenceNetworkState(new NetworkState(this)), m_searchInputFocus(new FocusNode(this)),
      m_inputFocus(new FocusNode(this)), m_selection(new RoomSelectionState(*this)),
      m_pins(new RoomPinsState(*this)), m_membership(new RoomMembershipState(*this)),
      m_polls(new RoomPollActions(*this)) {
    refreshRoom();
}

RoomState::~RoomState() = default;

MessengerRepository* RoomState::repository() const {
    return m_root.repository();
}

// Life cycle and sync.

void RoomState::refreshRoom() {
    const std::shared_ptr<Room> previous = m_room.value();
    const std::shared_ptr<Room> room = m_root.getRoomById(m_roomId);
    // A refresh reads the room anew, without the members this store had asked for: the new object
    // keeps their names until its own list comes, before any row reads them.
    if (previous && room && previous != room) {
        const bool hadMembers = previous->participantsFetched();
        room->carryParticipantsFrom(*previous);
        if (hadMembers && !room->participantsFetched())
            spawn(this, [room] { return room->fetchParticipants(); }, "RoomState.fetchParticipants");
    }
    // Through none, so that every observer of the room runs again even for the same object.
    m_room = nullptr;
    m_room = room;
}

QCoro::Task<void> RoomState::initialize(std::optional<QString> initialEventId, std::optional<QString> initialName,
                                        bool loadHistory) {
    const auto guard = m_lifetime.guard();
    qCDebug(lcRoomState).noquote() << "Инициализируем комнату в RoomState: " + m_roomId;
    refreshRoom();
    if (!isRoomInitialized())
        m_isInitializing = true;
    MessengerSyncState& sync = m_root.syncState();
    if (sync.coldSyncing()) {
        auto waiting = sync.waitForColdSync();
        co_await std::move(waiting);
        if (!guard.alive())
            co_return;
        refreshRoom();
    }
    if (!isRoomInitialized()) {
        auto fetching = sync.fetchRoom(m_roomId);
        co_await std::move(fetching);
        if (!guard.alive())
            co_return;
        refreshRoom();
    }
    if (!isRoomInitialized()) {
        auto fetching = m_root.fetchPublicRoom(m_roomId, initialName);
        co_await std::move(fetching);
        if (!guard.alive())
            co_return;
        refreshRoom();
    }
    m_isInitializing = false;
    if (isInvited()) {
        auto waiting = timers::delay(std::chrono::seconds(1));
        co_await std::move(waiting);
        if (!guard.alive())
            co_return;
        refreshRoom();
    }
    if (!isRoomInitialized() || !canLoadHistory())
        co_return;

    m_selection->wireSearch();
    if (!m_focusListener) {
        m_focusListener = connect(m_inputFocus, &FocusNode::hasFocusChanged, this,
                                  [this] { m_isKeyboardOpened = m_inputFocus->hasFocus(); });
    }
    handleUnread();
    if (const std::shared_ptr<Room> room = m_room.value(); room && !room->participantsFetched()) {
        spawn(this, [room] { return room->fetchParticipants(); }, "RoomState.fetchParticipants");
    }
    subscribeSyncEvents();
    spawn(m_membership, [m = m_membership] { return m->fetchPresences(); }, "RoomState.fetchPresences");
    spawn(m_pins, [p = m_pins] { return p->fetchPinnedEvents(); }, "RoomState.fetchPinnedEvents");
    if (loadHistory) {
        auto preparing = initializeHistoryState(initialEventId);
        co_await std::move(preparing);
        if (!guard.alive())
            co_return;
    }
    if (isChatBot()) {
        auto starting = startAssistantIfQuiet();
        co_await std::move(starting);
    }
}

QCoro::Task<void> RoomState::startAssistantIfQuiet() {
    const auto guard = m_lifetime.guard();
    const auto quiet = [this] {
        RoomHistoryState* history = m_historyState.value();
        return !history || history->includesOnlySystemEvents();
    };
    // The root store's run and the route's run overlap: one greeting for both.
    if (m_assistantStarting || !quiet())
        co_return;
    m_assistantStarting = true;
    auto waiting = timers::delay(std::chrono::seconds(1));
    co_await std::move(waiting);
    // The bot may have written meanwhile (its greeting came with the first page).
    if (!guard.alive())
        co_return;
    m_assistantStarting = false;
    if (!quiet())
        co_return;
    MessengerVirtualAssistantState* assistant = m_root.assistant();
    if (!assistant)
        co_return;
    auto sending = assistant->sendInitMessage();
    co_await std::move(sending);
}

QCoro::Task<void> RoomState::initializeHistoryState(std::optional<QString> initialEventId) {
    if (!isRoomInitialized())
        co_return;
    clearError();
    if (!m_historyState.value()) {
        RoomHistoryState::Collaborators c;
        c.repository = [&root = m_root] { return root.repository(); };
        c.room = [this] { return m_root.getRoomById(m_roomId); };
        m_historyState = new RoomHistoryState(m_roomId, std::move(c), this);
    }
    RoomHistoryState* history = m_historyState.value();
    const auto guard = m_lifetime.guard();
    spawn(
        history,
        [this, guard, history, initialEventId]() -> QCoro::Task<void> {
            auto initializing = history->initialize(initialEventId);
            co_await std::move(initializing);
            // Over the first page, so that the page does not take their place.
            if (guard.alive())
                showKeptSends();
        },
        "RoomHistoryState.initialize");
    refreshRoom();
}

void RoomState::subscribeSyncEvents() {
    m_attachedContentsState->initialize();
    if (m_syncEventsSubscription)
        return;
    m_syncEventsSubscription = connect(&m_root.syncState(), &MessengerSyncState::syncEvents, this,
                                       [this](const MessengerSyncEvents& batch) { handleSyncBatch(batch); });
}

void RoomState::handleSyncBatch(const MessengerSyncEvents& batch) {
    if (batch.roomId != m_roomId)
        return;
    if (RoomHistoryState* history = m_historyState.value())
        history->handleSyncEvents(batch);
    // A batch without a pinned list carries an empty one: an emptied list shows in the room model.
    const QStringList pinned = m_pins->pinnedEventIds();
    const std::shared_ptr<Room> room = m_room.value();
    const bool pinsChanged = (batch.pinnedEventIds && !batch.pinnedEventIds->isEmpty() && *batch.pinnedEventIds != pinned) ||
                             (room && room->pinnedEventIds().isEmpty() && !pinned.isEmpty());
    if (pinsChanged)
        spawn(m_pins, [p = m_pins] { return p->fetchPinnedEvents(); }, "RoomState.fetchPinnedEvents");
    // Only a removal of the user by someone else counts: a "reason" alone is also carried by
    // joins, invitations and the user's own leave.
    const QString me = m_root.currentUserId();
    for (const Event& state : batch.stateEvents) {
        if (isMemberRemovalOf(state, me)) {
            setKickedFromRoom(true);
            break;
        }
    }
}

void RoomState::handleUnread() {
    const std::shared_ptr<Room> room = m_room.value();
    if (!room || !room->markedUnread())
        return;
    spawn(
        this,
        [this] { return m_root.actionsState().setUnreadForRoom(m_roomId, std::nullopt, false); },
        "RoomState.handleUnread");
}

QCoro::Task<void> RoomState::syncMessenger() {
    return m_root.syncState().doSync();
}

QCoro::Task<void> RoomState::scrollToEventId(QString eventId) {
    if (RoomHistoryState* history = m_historyState.value()) {
        auto scrolling = history->scrollToEventId(eventId);
        co_await std::move(scrolling);
    }
}

void RoomState::unfold(const QString& eventId) {
    const QList<Event> list = events();
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i].eventId() != eventId)
            continue;
        if (i != list.size() - 1 && list[i].isSystemMessage())
            m_historyState.value()->addToUnfolded(eventId);
        return;
    }
}

std::optional<QList<User>> RoomState::loadedMembers() const {
    const std::shared_ptr<Room> room = m_room.value();
    if (!room || !room->participantsFetched())
        return std::nullopt;
    const QList<User> members = room->participants();
    return members.isEmpty() ? std::nullopt : std::optional<QList<User>>(members);
}

void RoomState::onBack() {
    m_selection->cancelSelection();
    if (m_isSearchingMode.value())
        m_selection->cancelSearching();
}

QCoro::Task<void> RoomState::dispose() {
    // The typing timers and every pending delay of the store end here too: nothing of a closed
    // room may still reach the server afterwards.
    m_lifetime.end();
    m_selection->dispose();
    m_disposed = true;
    if (m_currentlyTyping.value()) {
        if (const std::shared_ptr<Room> room = m_room.value())
            room->setTyping(false);
    }
    m_currentlyTyping = false;
    if (m_focusListener) {
        disconnect(*m_focusListener);
        m_focusListener.reset();
    }
    {
        UpdateGroup group;
        m_isSearchingMode = false;
        m_selectMode = false;
        m_selectedEvents = QList<Event>();
        m_pinnedEvents = QList<Event>();
        m_foundEvents = QList<Event>();
        m_editEvent = std::nullopt;
        m_replyEvent = std::nullopt;
    }
    if (RoomHistoryState* history = m_historyState.value()) {
        auto disposing = history->dispose();
        co_await std::move(disposing);
        m_historyState = nullptr;
        history->deleteLater();
    }
    m_inputController->clear();
    m_musicState->dispose();
    auto voice = m_voicesState->dispose();
    co_await std::move(voice);
    auto reactions = m_reactionsState->dispose();
    co_await std::move(reactions);
    m_pollVotingNetworkState.clear();
    spawn(m_attachedContentsState, [state = m_attachedContentsState] { return state->dispose(); },
          "RoomAttachedContentsState.dispose");
    if (m_syncEventsSubscription) {
        disconnect(*m_syncEventsSubscription);
        m_syncEventsSubscription.reset();
    }
    m_isInitializing = false;
}

// The timeline.

QList<Event> RoomState::events() const {
    const RoomHistoryState* history = m_historyState.value();
    return history ? history->events() : QList<Event>();
}

QList<Event> RoomState::newestEvents() const {
    const RoomHistoryState* history = m_historyState.value();
    return history ? history->newestEvents() : QList<Event>();
}

bool RoomState::isLoadingAround() const {
    const RoomHistoryState* history = m_historyState.value();
    return history && history->isLoadingAround();
}

bool RoomState::showScrollDownButton() const {
    const RoomHistoryState* history = m_historyState.value();
    return history && history->showScrollDownButton();
}

bool RoomState::hasHistoryEvents() const {
    const RoomHistoryState* history = m_historyState.value();
    return history && !history->sortedKnownEvents().isEmpty();
}

std::int64_t RoomState::notificationCount() const {
    const std::shared_ptr<Room> room = m_room.value();
    return room ? room->notificationCount() : 0;
}

// Composing.

bool RoomState::canSendOnBehalfOfChannel() const {
    const std::shared_ptr<Room> room = m_room.value();
    return room && room->canSendOnBehalfOfChannel();
}

bool RoomState::canAllowThread() const {
    const std::shared_ptr<Room> room = m_room.value();
    return room && room->canAllowThread();
}

void RoomState::onInputBarChanged(const QString& text) {
    sendTyping();
    m_inputText = text.trimmed();
}

void RoomState::setInputText(const std::optional<QString>& text) {
    if (!text) {
        m_inputText = QString();
        m_inputController->clear();
        return;
    }
    m_inputText = *text;
    m_inputController->setText(*text);
}

void RoomState::sendTyping() {
    const std::shared_ptr<Room> room = m_room.value();
    if (!room || room->isChannel())
        return;
    m_typingCoolDown.cancel();
    m_typingCoolDown = m_lifetime.singleShot(kTypingCoolDown, [this] {
        m_currentlyTyping = false;
        if (const std::shared_ptr<Room> current = m_room.value())
            current->setTyping(false);
    });
    if (!m_typingTimeout.isActive()) {
        m_typingTimeout = m_lifetime.singleShot(kTypingTimeout, [this] { m_currentlyTyping = false; });
    }
    if (!m_currentlyTyping.value()) {
        m_currentlyTyping = true;
        room->setTyping(true, int(kTypingTimeout.count()));
    }
}

void RoomState::replyAction(const Event& event) {
    m_replyEvent = event;
    m_selectedEvents = QList<Event>();
    m_inputFocus->requestFocus();
}

void RoomState::editSelectedEventAction() {
    const QList<Event> selected = m_selectedEvents.value();
    const std::optional<Event> edited = selected.isEmpty() ? std::nullopt : std::optional<Event>(selected.first());
    m_editEvent = edited;
    if (!m_historyState.value()) {
        m_inputText = QString();
    } else {
        setInputText(edited ? (edited->isDeleted() ? QStringLiteral("Сообщение удалено") : edited->text())
                            : QString());
    }
    m_selectedEvents = QList<Event>();
    m_inputFocus->requestFocus();
}

void RoomState::cancelReplyEventAction() {
    if (isEditMode())
        resetInput();
    m_replyEvent = std::nullopt;
    m_editEvent = std::nullopt;
}

bool RoomState::isMessageEditable(const Event& event) const {
    return m_room.value() && event.isEditable();
}

bool RoomState::canReplyToEvent(const Event& event) const {
    static const QStringList calls = {"m.call.invite", "m.call.select_answer", "m.call.hangup", "m.call.reject"};
    return canCurUserSendMessages() && !isChatBot() && !isArchiveRoom() && !event.isFake() &&
           !calls.contains(event.type());
}

bool RoomState::toggleBehalfOfChannelCheckbox() {
    m_onBehalfOfChannelCheckboxState = !m_onBehalfOfChannelCheckboxState.value();
    return m_onBehalfOfChannelCheckboxState;
}

bool RoomState::toggleAllowCommentsCheckbox() {
    m_threadAllowedCheckboxState = !m_threadAllowedCheckboxState.value();
    return m_threadAllowedCheckboxState;
}

QCoro::Task<LoadResult<Event>> RoomState::sendText() {
    if (m_inputText.value().trimmed().isEmpty())
        co_return LoadResult<Event>::failure(QStringLiteral("Пусто"));
    auto sending = prepareAndSendMessage(QStringLiteral("m.text"));
    co_return co_await std::move(sending);
}

QCoro::Task<LoadResult<Event>> RoomState::sendAlbums(QList<std::shared_ptr<const MessengerFile>> photos,
                                                     QString caption) {
    setInputText(caption);
    auto sending = prepareAndSendMessage(QStringLiteral("m.multiphotos"), std::move(photos));
    co_return co_await std::move(sending);
}

QCoro::Task<LoadResult<Event>> RoomState::sendMusic() {
    if (!isSendMusicMode())
        co_return LoadResult<Event>::failure(QStringLiteral("Не удалось отправить музыкальный файл"));
    const auto guard = m_lifetime.guard();
    auto reading = m_musicState->generateMusicAttachmentFiles();
    QList<std::shared_ptr<const MessengerFile>> files = co_await std::move(reading);
    if (!guard.alive())
        co_return LoadResult<Event>::failure(QStringLiteral("Не удалось отправить музыкальный файл"));
    m_musicState->dispose();
    auto sending = prepareAndSendMessage(QStringLiteral("m.music"), std::move(files));
    co_return co_await std::move(sending);
}

QCoro::Task<LoadResult<Event>> RoomState::sendVoice() {
    const QString failure = QStringLiteral("Не удалось записать голосовое сообщение");
    if (!m_voicesState->isVoiceRecording())
        co_return LoadResult<Event>::failure(failure);
    const auto guard = m_lifetime.guard();
    auto stopping = m_voicesState->stopVoiceRecording();
    co_await std::move(stopping);
    if (!guard.alive())
        co_return LoadResult<Event>::failure(failure);
    const std::optional<VoiceRecordResult> recording = m_voicesState->lastRecordResult();
    if (!recording)
        co_return LoadResult<Event>::failure(failure);
    auto file = std::make_shared<MessengerVoiceFile>(toMatrixAudioFile(*recording));
    auto dismissing = m_voicesState->dismissVoiceRecording();
    co_await std::move(dismissing);
    if (!guard.alive())
        co_return LoadResult<Event>::failure(failure);
    auto sending = prepareAndSendMessage(QStringLiteral("m.audio"), {file});
    co_return co_await std::move(sending);
}

QCoro::Task<LoadResult<Event>> RoomState::prepareAndSendMessage(QString messageType,
                                                                QList<std::shared_ptr<const MessengerFile>> attachments) {
    const QString transactionId = generateUniqueTransactionId();
    const std::optional<Event> reply = m_replyEvent.value();
    const std::optional<Event> edit = m_editEvent.value();
    const QString text = m_inputText.value();
    {
        UpdateGroup group;
        m_replyEvent = std::nullopt;
        m_editEvent = std::nullopt;
        resetInput();
    }
    SendMessageRequest request(text, m_roomId);
    request.messageType = messageType;
    request.attachments = std::move(attachments);
    request.replyTo = reply;
    request.editTo = edit;
    request.transactionId = transactionId;
    request.onBehalfOfChannel = onBehalfOfChannelAllowed();
    request.threadAllowed = threadAllowed();
    auto sending = sendMessage(std::move(request));
    co_return co_await std::move(sending);
}

void RoomState::sendFakeMessage(std::int64_t timeMs, const SendMessageRequest& request, EventStatus status) {
    RoomHistoryState* history = m_historyState.value();
    if (!history)
        return;
    EventInit init;
    init.content["msgtype"] = request.messageType.toStdString();
    if (request.text && !request.text->isEmpty())
        init.content["body"] = request.text->toStdString();
    if (request.messageType == QLatin1String("m.audio") && !request.attachments.isEmpty()) {
        const MessengerFile& file = *request.attachments.first();
        init.content["msgtype"] = file.msgType().toStdString();
        init.content["body"] = file.name().toStdString();
        init.content["filename"] = file.name().toStdString();
        init.content["fileInfo"] = file.info();
    }
    init.eventId = request.transactionId;
    init.senderId = m_root.currentUserId();
    init.originServerTsMs = timeMs;
    init.type = QStringLiteral("m.room.message");
    init.roomId = m_roomId;
    init.status = status;
    init.isFake = true;
    boost::json::object unsignedData;
    unsignedData["transaction_id"] = request.transactionId.toStdString();
    if (request.editTo)
        unsignedData["fake_edit"] = true;
    init.unsignedData = std::move(unsignedData);
    history->appendEvent(Event(std::move(init)), RoomHistoryState::Direction::backwards);
}

QCoro::Task<LoadResult<Event>> RoomState::sendMessage(SendMessageRequest request) {
    const auto guard = m_lifetime.guard();
    const std::int64_t startedAt = clock::now().toMSecsSinceEpoch();
    sendFakeMessage(startedAt, request, EventStatus::SENDING);
    // Kept before the request leaves: a send still hanging when the program ends is not lost.
    m_root.pendingSends().keep(request, startedAt);
    MessengerRepository* repo = repository();
    if (!repo)
        co_return LoadResult<Event>::failure(QStringLiteral("Не удалось отправить сообщение"));
    if (PendingSends::hasKeptFiles(request)) {
        // A send an earlier run left: its files are read again from where the user picked them.
        auto reading = PendingSends::readKeptFiles(request);
        std::optional<SendMessageRequest> read = co_await std::move(reading);
        if (!guard.alive())
            co_return LoadResult<Event>::failure(MessengerFile::failureText());
        if (!read) {
            sendFakeMessage(startedAt, request, EventStatus::FAILED);
            co_return LoadResult<Event>::failure(MessengerFile::failureText());
        }
        request = std::move(*read);
    }
    auto sending = repo->sendMessage(request);
    const LoadResult<Event> result = co_await std::move(sending);
    if (!guard.alive())
        co_return result;
    const QString transactionId = request.transactionId;
    if (result.isSuccess() && result.data) {
        if (RoomHistoryState* history = m_historyState.value()) {
            history->removeEventWithId(transactionId);
            history->addOrUpdate(*result.data);
        }
        QList<SendMessageRequest> pending = m_sendingRequests.value();
        pending.removeIf([&](const SendMessageRequest& r) { return r.transactionId == transactionId; });
        m_sendingRequests = pending;
        m_root.pendingSends().drop(m_roomId, transactionId);
        co_return result;
    }
    if (!request.editTo) {
        QList<SendMessageRequest> pending = m_sendingRequests.value();
        const bool known = std::any_of(pending.cbegin(), pending.cend(),
                                       [&](const SendMessageRequest& r) { return r.transactionId == transactionId; });
        if (!known) {
            pending.append(request);
            m_sendingRequests = pending;
        }
        sendFakeMessage(startedAt, request, EventStatus::FAILED);
        co_return result;
    }
    // A failed edit goes back into a free input, where the user can send it again (the cache
    // keeps it until then); its hidden placeholder goes. With the input taken it shows failed
    // like a message, ready for a retry, instead of being lost.
    if (m_inputText.value().isEmpty() && !m_editEvent.value()) {
        if (RoomHistoryState* history = m_historyState.value())
            history->removeEventWithId(transactionId);
        QList<SendMessageRequest> pending = m_sendingRequests.value();
        UpdateGroup group;
        if (pending.removeIf([&](const SendMessageRequest& r) { return r.transactionId == transactionId; }) > 0)
            m_sendingRequests = pending;
        m_editEvent = request.editTo;
        if (request.replyTo && !m_replyEvent.value())
            m_replyEvent = request.replyTo;
        setInputText(request.text.value_or(QString()));
        co_return result;
    }
    QList<SendMessageRequest> pending = m_sendingRequests.value();
    if (std::none_of(pending.cbegin(), pending.cend(),
                     [&](const SendMessageRequest& r) { return r.transactionId == transactionId; })) {
        pending.append(request);
        m_sendingRequests = pending;
    }
    sendFakeMessage(startedAt, request, EventStatus::FAILED);
    co_return result;
}

void RoomState::cancelFailedSend(const QString& transactionId) {
    if (RoomHistoryState* history = m_historyState.value())
        history->removeEventWithId(transactionId);
    QList<SendMessageRequest> pending = m_sendingRequests.value();
    if (pending.removeIf([&](const SendMessageRequest& r) { return r.transactionId == transactionId; }) > 0)
        m_sendingRequests = pending;
    m_root.pendingSends().drop(m_roomId, transactionId);
}

void RoomState::showKeptSends() {
    RoomHistoryState* history = m_historyState.value();
    if (!history)
        return;
    QList<SendMessageRequest> pending = m_sendingRequests.value();
    bool added = false;
    for (const PendingSend& kept : m_root.pendingSends().ofRoom(m_roomId)) {
        const QString& id = kept.request.transactionId;
        const bool known = std::any_of(pending.cbegin(), pending.cend(),
                                       [&](const SendMessageRequest& r) { return r.transactionId == id; });
        if (known || history->getEventById(id))
            continue;
        pending.append(kept.request);
        added = true;
        sendFakeMessage(kept.startedAtMs, kept.request, EventStatus::FAILED);
    }
    if (added)
        m_sendingRequests = pending;
}

// Status and permissions.

bool RoomState::setKickedFromRoom(bool value) {
    m_isKickedFromRoom = value;
    return value;
}

QString RoomState::roomTitle() const {
    const std::shared_ptr<Room> room = m_room.value();
    return room ? room->title() : QString();
}

QString RoomState::title() const {
    const QList<Event> selected = m_selectedEvents.value();
    if (!selected.isEmpty())
        return QStringLiteral("Выбрано: ") + QString::number(selected.size());
    return roomTitle();
}

std::optional<QString> RoomState::topic() const {
    const std::shared_ptr<Room> room = m_room.value();
    return room ? room->topic() : std::nullopt;
}

#define ZANTH_ROOM_FLAG(name, view)                                                                          \
    bool RoomState::name() const {                                                                           \
        const std::shared_ptr<Room> room = m_room.value();                                                   \
        return room && room->view();                                                                         \
    }
ZANTH_ROOM_FLAG(isDirectChat, isDirectChat)
ZANTH_ROOM_FLAG(isGroup, isGroup)
ZANTH_ROOM_FLAG(isChannel, isChannel)
ZANTH_ROOM_FLAG(isChatBot, isChatBot)
ZANTH_ROOM_FLAG(isFavoriteRoom, isFavorite)
ZANTH_ROOM_FLAG(isArchiveRoom, isArchived)
ZANTH_ROOM_FLAG(isJoined, isJoined)
ZANTH_ROOM_FLAG(isInvited, isInvited)
ZANTH_ROOM_FLAG(isBanned, isBanned)
ZANTH_ROOM_FLAG(hasRules, hasRules)
ZANTH_ROOM_FLAG(canSendMessages, canSendMessages)
ZANTH_ROOM_FLAG(canCreatePoll, canCreatePoll)
ZANTH_ROOM_FLAG(canGoToDetails, canGoToDetails)
ZANTH_ROOM_FLAG(isAdmin, isAdmin)
ZANTH_ROOM_FLAG(isAdminOrModerator, isAdminOrModerator)
#undef ZANTH_ROOM_FLAG

bool RoomState::isRoomAvailable() const {
    return m_root.getRoomById(m_roomId) != nullptr || isArchiveRoom() || isChatBot();
}

std::optional<QString> RoomState::alertText() const {
    const std::shared_ptr<Room> room = m_room.value();
    return room ? room->shouldJoinAlertText() : std::nullopt;
}

std::optional<QString> RoomState::directStatusOrTyping() const {
    const std::shared_ptr<Room> room = m_room.value();
    if (!room || !room->isDirectChat())
        return std::nullopt;
    if (m_fetchDirectPresenceNetworkState->isLoading())
        return std::nullopt;
    const std::optional<User> partner = room->directChatInterlocutor();
    return partner ? partner->userOfflineStatus() : std::nullopt;
}

std::optional<QString> RoomState::statusOrTyping() const {
    const std::shared_ptr<Room> room = m_room.value();
    if (!room || isServiceRoom())
        return std::nullopt;
    if (room->isParticipantsLoading())
        return QStringLiteral("Загрузка...");
    if (room->isSomeoneElseTyping() && !room->isChannel())
        return room->typingText();
    if (room->isInvited() && !room->isDirectChat())
        return std::nullopt;
    const qsizetype members = room->members().size();
    if (room->isChannel() && members >= 1 && room->canSeeParticipants())
        return QString::number(members) + QLatin1Char(' ') +
               plural::ruPluralForm(members, QStringLiteral("подписчик"), QStringLiteral("подписчика"),
                                    QStringLiteral("подписчиков"), QStringLiteral("подписчики"));
    if (room->isGroup() && members >= 2) {
        QString line = QString::number(members) + QLatin1Char(' ') +
                       plural::ruPluralForm(members, QStringLiteral("участник"), QStringLiteral("участника"),
                                            QStringLiteral("участников"), QStringLiteral("участники"));
        if (const qsizetype online = room->onlineUsersCount(); online >= 1)
            line += QStringLiteral(", ") + QString::number(online) + QStringLiteral(" онлайн");
        return line;
    }
    if (room->isDirectChat())
        return directStatusOrTyping();
    return std::nullopt;
}

std::optional<Event> RoomState::lastEvent() const {
    if (const RoomHistoryState* history = m_historyState.value()) {
        if (std::optional<Event> last = history->lastTimelineEvent())
            return last;
    }
    const std::shared_ptr<Room> room = m_room.value();
    return room ? room->lastDisplayedEvent() : std::nullopt;
}

std::int64_t RoomState::othersUnreadNotificationsCount() const {
    std::int64_t sum = 0;
    for (const RoomPtr& room : m_root.rooms()) {
        if (room->id() != m_roomId)
            sum += room->badge();
    }
    return sum;
}

bool RoomState::canShowReadUsers() const {
    const std::shared_ptr<Room> room = m_room.value();
    return room && !isServiceRoom() && isNotDirectChat() && !isArchiveRoom() && !room->isParticipantsLoading() &&
           room->canSeeParticipants();
}

QList<PlayableMedia> RoomState::medias() const {
    QList<PlayableMedia> out;
    const RoomHistoryState* history = m_historyState.value();
    if (!history)
        return out;
    // Newest first, as the timeline reads: the playlist is this list reversed, so a finished
    // message hands over to the next newer one.
    for (const Event& event : history->sortedKnownEvents()) {
        if (event.type() != QLatin1String("m.room.message") || !isShownInTimeline(event))
            continue;
        if (event.isForward()) {
            try {
                const ForwardMessage forward = ForwardMessage::fromEvent(event);
                if (std::optional<VoiceMessage> voice = forward.asVoice())
                    out.append(PlayableMedia::voice(*voice));
                else if (std::optional<AudioMessage> music = forward.asMusic())
                    out.append(PlayableMedia::music(*music));
            } catch (const json::ReadError&) {
                // A forward whose body is no object carries nothing to play.
            }
        } else if (event.messageType() == QLatin1String("m.audio")) {
            out.append(PlayableMedia::voice(VoiceMessage::fromEvent(event)));
        } else if (event.messageType() == QLatin1String("m.music")) {
            out.append(PlayableMedia::music(AudioMessage::fromEvent(event, m_roomId)));
        }
    }
    return out;
}

QCoro::Task<void> RoomState::playMedia(PlayableMedia media) {
    QList<PlayableMedia> playlist = medias();
    std::reverse(playlist.begin(), playlist.end());
    auto playing = m_root.mediasState().play(std::move(media), std::move(playlist));
    co_await std::move(playing);
}

bool RoomState::canDeleteMessage(const Event& event) const {
    const std::shared_ptr<Room> room = m_room.value();
    return room && room->canDeleteMessage(event);
}

} // namespace zanth::messenger
