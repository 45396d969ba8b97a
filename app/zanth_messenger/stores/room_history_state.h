#pragma once

#include "indexed_events.h"
#include "timeline_viewport.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_messenger/models/event.h"
#include "zanth_messenger/models/sync_events.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QProperty>
#include <QSet>
#include <QString>
#include <QStringList>

#include <boost/json/object.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace zanth {
class MessengerRepository;
}

namespace zanth::messenger {

class Room;

// The timeline of one open room: two lists around a centre of the reversed chat view. `events`
// grows upwards into older history; `newestEvents` lies below it and takes the live events that
// arrive while the user reads older history, so that what is being read does not move. Both are
// recomputed once per operation (a sync batch, a page, a window), never per event.
class RoomHistoryState : public NetworkState {
    Q_OBJECT
public:
    struct Collaborators {
        std::function<MessengerRepository*()> repository;
        // The root store's room of this id now (none when it does not have it).
        std::function<std::shared_ptr<Room>()> room;
        // Withdraws a shown local notification; the screen hooks' by default.
        std::function<QCoro::Task<void>(int id)> cancelNotification;
    };

    static constexpr int kPageLimit = 100;
    static constexpr double kAssumedEventHeight = 44;
    static constexpr double kLoadDistance = 400;
    static constexpr double kNewestEndDistance = 50;
    static constexpr double kScrollDownButtonDistance = 60;
    static constexpr double kInitialScrollOffset = -12;
    static constexpr std::chrono::milliseconds kDefaultHighlight{700};
    static constexpr std::chrono::milliseconds kFirstUnreadHighlight{2000};

    RoomHistoryState(QString roomId, Collaborators collaborators, QObject* parent = nullptr);
    ~RoomHistoryState() override;

    const QString& roomId() const { return m_roomId; }
    // The chat screen's view; none until it is drawn (and again once it is gone).
    void attachViewport(TimelineViewport* viewport);
    TimelineViewport* viewport() const { return m_viewport; }

    // The lists as drawn: the centre list with date and unread dividers, newest first; the lower
    // list in arrival order with the date dividers the centre list does not show.
    QList<Event> events() const { return m_displayEvents; }
    QBindable<QList<Event>> bindableEvents() { return &m_displayEvents; }
    QList<Event> newestEvents() const { return m_displayNewest; }
    QBindable<QList<Event>> bindableNewestEvents() { return &m_displayNewest; }

    bool isLoadingBackwards() const { return m_isLoadingBackwards; }
    QBindable<bool> bindableIsLoadingBackwards() { return &m_isLoadingBackwards; }
    bool isLoadingForwards() const { return m_isLoadingForwards; }
    QBindable<bool> bindableIsLoadingForwards() { return &m_isLoadingForwards; }
    bool isLoadingAround() const { return m_isLoadingAround; }
    QBindable<bool> bindableIsLoadingAround() { return &m_isLoadingAround; }
    bool showScrollDownButton() const { return m_showScrollDownButton; }
    QBindable<bool> bindableShowScrollDownButton() { return &m_showScrollDownButton; }
    std::optional<Event> upperEvent() const { return m_upperEvent; }
    QBindable<std::optional<Event>> bindableUpperEvent() { return &m_upperEvent; }
    QStringList repliesLoading() const { return m_repliesLoading; }
    QStringList visibleMessageIds() const { return m_visibleMessageIds; }
    double scrollOffset() const { return m_scrollOffset; }
    std::optional<QString> initialLastReadEventId() const { return m_initialLastReadEventId; }

    // Derived lists, as of the last change.
    const QList<Event>& sortedKnownEvents() const { return m_sortedKnown; }
    const QList<Event>& filteredKnownEvents() const { return m_filteredKnown; }
    QList<Event> knownEvents() const { return m_rawEvents.list() + m_rawNewest.list(); }
    std::optional<Event> lastTimelineEvent() const;
    std::optional<Event> lastTimelineNoFakeEvent() const;
    bool includesOnlySystemEvents() const;
    bool hasRoomCreateAlready() const { return m_hasRoomCreate; }
    std::optional<Event> firstUnreadEvent() const { return m_firstUnread; }
    QList<Event> visibleEvents() const;
    // The state of the read marker sent for each event id.
    NetworkState* readMarkerState(const QString& eventId) const { return m_setReadItems.value(eventId); }
    NetworkState* eventLoadedState(const QString& eventId) const { return m_eventsLoaded.value(eventId); }
    const std::optional<QString>& backwardsToken() const { return m_backwardsToken; }
    const std::optional<QString>& forwardsToken() const { return m_forwardsToken; }

    // Queries.
    std::optional<int> indexOfEventId(const std::optional<QString>& id) const;
    std::optional<Event> getEventById(const QString& id) const;
    bool knowAboutEvent(const QString& id) const;

    // Actions.
    enum class Direction { none, backwards, forwards };
    void appendEvent(const Event& event, Direction direction = Direction::none);
    void addOrUpdate(const Event& event);
    void updateEventAtLists(const Event& event);
    // The same event with other reactions: its rows change where they stand, without laying the
    // lists out again, so a tap on a reaction shows within the frame even in a long history.
    void replaceReactionsInPlace(const Event& event);
    void removeEventWithId(const std::optional<QString>& id);
    void removeEvents(const QList<Event>& events);
    void handleSyncEvents(const MessengerSyncEvents& batch);
    void handleEventVisibilityChanged(bool visible, const Event& event);
    // One page of the server's history ("chunk", "state") into the room and both lists; its
    // token is the caller's.
    void handleRoomEventsResponse(const boost::json::object& page, Direction direction);
    bool addToUnfolded(const QString& id);
    bool isUnfolded(const QString& id) const { return m_unfolded.contains(id); }

    // Asynchronous actions.
    QCoro::Task<void> initialize(std::optional<QString> initialEventId);
    QCoro::Task<void> scrollToEventId(QString eventId, std::chrono::milliseconds highlight = kDefaultHighlight,
                                      int loopStep = 0);
    QCoro::Task<void> scrollToEnd();
    QCoro::Task<void> fetchEventAndUpdateLists(QString id);
    QCoro::Task<void> fetchReplyForId(QString id);
    void handleMissingRepliedForPack(const QList<Event>& events);
    QCoro::Task<void> dispose();

    // Read markers.
    void setInitialLastReadEventId();
    bool isEventAfterLastSyncRead(const Event& event) const;
    std::optional<Event> lastReadEventFromSync() const;
    bool hasUnreadEvent() const;

    // Runs once the view has drawn its next frame; without a view, after the first frame of the
    // view attached later.
    void afterNextFrame(std::function<void()> step);

    // The debouncer tags of this store: tags are shared by the whole application, so each carries
    // the store's own id and two open rooms never replace each other's pending steps.
    QString debounceTag(const char* name) const;

private:
    // Several changes of one operation publish once, when the outermost ends.
    class Change {
    public:
        explicit Change(RoomHistoryState& state) : m_state(state) { ++m_state.m_changeDepth; }
        ~Change() {
            if (--m_state.m_changeDepth == 0)
                m_state.publish();
        }
        Change(const Change&) = delete;
        Change& operator=(const Change&) = delete;

    private:
        RoomHistoryState& m_state;
    };

    std::shared_ptr<Room> room() const;
    MessengerRepository* repository() const;
    void publish();
    // The lists brought up to date with a page appended below all that is held, in time linear in
    // the page; false when the change since the last publish is any other.
    bool publishOlderPage(bool hideCreate);
    bool isViewportReady() const;
    bool eventCountLessThanViewport() const;
    static bool replaceIn(IndexedEvents& list, const Event& event);
    static bool replaceIn(QList<Event>& list, const Event& event);
    void startFetch(const QString& id);
    void removeDoubledReactions(const Event& event);
    void editedMessageStep(const Event& event);
    // The redacted copy of a quoted message, none when nothing quotes it.
    std::optional<Event> redactedQuote(const QString& id, const Event& redaction) const;
    // Shows an edit that arrived in the message it replaces, where that is held or quoted.
    void applyEdit(const QString& id, const Event& edit);

    void newestEventsToEvents();
    void updateFromInitialEvents();
    QCoro::Task<void> loadInitialPrevBatch();
    void loadMissingBackwards();
    QCoro::Task<void> runMissingBackwards();
    QCoro::Task<void> loadMoreBackwards();
    QCoro::Task<void> loadMoreForwards();
    QCoro::Task<void> loadMoreByDirection(bool backwards);
    // The next older page: the room's cached events first, then the server.
    QCoro::Task<bool> pageBack();
    QCoro::Task<void> loadMoreAround(QString eventId);
    QCoro::Task<bool> scrollToFirstUnread();

    void handleScroll();
    void handleScrollAndLoadBatch();
    void handleVisibleItems();
    void checkScrollDownButtonVisible();
    void updateScrollOffset();
    void handleLastReadMessageOnScroll();
    QCoro::Task<void> setReadEventId(QString eventId);
    QCoro::Task<void> setReadLastEvent();
    QCoro::Task<void> cancelReadPushNotifications();
    void spawnReadEventId(const QString& eventId);

    QString m_roomId;
    Collaborators m_collaborators;
    quint64 m_storeId;
    QPointer<TimelineViewport> m_viewport;
    QMetaObject::Connection m_scrollConnection;
    QMetaObject::Connection m_frameConnection;
    QList<std::function<void()>> m_frameSteps;

    // The room keeps the history this timeline read in memory while the timeline lives.
    std::shared_ptr<void> m_historyHold;
    std::optional<QString> m_backwardsToken = QString();
    std::optional<QString> m_forwardsToken;
    bool m_isInitialBatchLoaded = false;
    bool m_missingLoopRuns = false;

    // The lists themselves; what is drawn is derived from them in publish().
    IndexedEvents m_rawEvents;
    IndexedEvents m_rawNewest;
    int m_changeDepth = 0;
    qsizetype m_lastKnownCount = 0;
    QList<Event> m_sortedKnown;
    // Positions in m_sortedKnown by event id, made when first asked after each rebuild.
    mutable QHash<QString, qsizetype> m_sortedIndex;
    QList<Event> m_filteredKnown;
    // How m_filteredKnown starts with the centre's shown events, and what the last publish saw.
    qsizetype m_filteredCentreCount = 0;
    struct Published {
        qsizetype centre = -1;
        qsizetype newest = 0;
        quint64 centreChanges = 0;
        quint64 newestChanges = 0;
        bool hideCreate = false;
        std::optional<QString> lastRead;
        bool lastReadFound = false;
    } m_published;
    bool m_hasRoomCreate = false;
    std::optional<Event> m_firstUnread;

    QSet<QString> m_unfolded;
    QHash<QString, NetworkState*> m_eventsLoaded;
    QHash<QString, NetworkState*> m_setReadItems;
    QStringList m_repliesLoading;
    QStringList m_visibleMessageIds;
    double m_scrollOffset = 0;
    std::optional<QString> m_initialLastReadEventId;

    QProperty<QList<Event>> m_displayEvents;
    QProperty<QList<Event>> m_displayNewest;
    QProperty<bool> m_isLoadingBackwards{false};
    QProperty<bool> m_isLoadingForwards{false};
    QProperty<bool> m_isLoadingAround{false};
    QProperty<bool> m_showScrollDownButton{false};
    QProperty<std::optional<Event>> m_upperEvent;

    Lifetime m_lifetime;
};

// The id under which a message's local notification is shown: the same text hash the desktop
// notifications use for the room id followed by the event id.
int messageNotificationIdFor(const QString& roomId, const QString& eventId);

} // namespace zanth::messenger
