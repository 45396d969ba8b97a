#pragma once

#include "thread_viewport.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/stores/text_field/focus_node.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_messenger/models/event.h"
#include "zanth_messenger/models/sync_events.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QProperty>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace zanth {
class MessengerRepository;
}

namespace zanth::messenger {

class MessengerState;
class Room;
class RoomState;

// The comments under one channel post, paged in both directions around the page's centre: from the
// root the lower list grows forward from the oldest comment; after a jump to the newest end the
// upper list grows backward until it reaches the oldest, when it joins the lower one.
class ThreadState : public NetworkState {
    Q_OBJECT
public:
    static constexpr int kPageLimit = 100;
    static constexpr double kLoadDistance = 200;
    static constexpr double kScrollDownButtonDistance = 60;
    static constexpr std::chrono::milliseconds kScrollDebounce{20};
    static constexpr std::chrono::milliseconds kJumpDelay{100};

    // The repository is looked up at each load and send (null: nothing goes out).
    ThreadState(QString roomId, QString threadEventId, std::function<MessengerRepository*()> repository,
                QObject* parent = nullptr);
    ~ThreadState() override;

    const QString& roomId() const { return m_roomId; }
    const QString& threadId() const { return m_threadEventId; }
    const QString& threadEventId() const { return m_threadEventId; }
    bool isInitialized() const { return m_initialized; }
    bool isDisposed() const { return m_disposed; }
    TextEditingController& inputController() { return *m_inputController; }
    FocusNode& focusNode() { return *m_focusNode; }
    bool hasSyncSubscription() const { return bool(m_syncSubscription); }

    // The page's scroll view; none until the page is drawn.
    void attachViewport(ThreadViewport* viewport);
    ThreadViewport* viewport() const { return m_viewport; }

    std::optional<QString> bottomToken() const { return m_bottomToken; }
    std::optional<QString> topToken() const { return m_topToken; }
    bool isTopLoading() const { return m_isTopLoading; }
    QBindable<bool> bindableIsTopLoading() { return &m_isTopLoading; }
    bool isBottomLoading() const { return m_isBottomLoading; }
    QBindable<bool> bindableIsBottomLoading() { return &m_isBottomLoading; }
    std::optional<QString> inputText() const { return m_inputText; }
    double bottomOffset() const { return m_bottomOffset; }
    double topOffset() const { return m_topOffset; }
    double threadHeight() const { return m_threadHeight; }
    double discussionDividerHeight() const { return m_discussionDividerHeight; }
    double offset() const { return m_offset; }
    double viewportDimension() const { return m_viewportDimension; }
    QList<Event> rawEvents() const { return m_events; }
    QBindable<QList<Event>> bindableRawEvents() { return &m_events; }
    QList<Event> rawOldestEvents() const { return m_oldestEvents; }
    QBindable<QList<Event>> bindableRawOldestEvents() { return &m_oldestEvents; }
    // What the scroll-down button and the collapsed post follow.
    QBindable<std::optional<QString>> bindableBottomToken() { return &m_bottomToken; }
    QBindable<double> bindableBottomOffset() { return &m_bottomOffset; }
    QBindable<double> bindableOffset() { return &m_offset; }
    QBindable<double> bindableThreadHeight() { return &m_threadHeight; }

    double topHeaderHeight() const { return m_threadHeight + m_discussionDividerHeight; }
    double anchor() const;
    bool isThreadHidden() const { return m_offset >= m_threadHeight; }
    bool showScrollDownButton() const;
    bool canLoadMoreTop() const { return m_topToken.value().has_value() && !m_isTopLoading; }
    bool canLoadMoreBottom() const { return m_bottomToken.value().has_value() && !m_isBottomLoading; }
    bool canLoadMore() const { return m_events.value().size() < commentCount(); }
    // The lower list: day by day from the oldest, each day's divider first.
    QList<Event> messages() const;
    // The upper list as laid out upwards from the centre: newest first, each day's divider last.
    QList<Event> oldestMessages() const;
    QString pageTitle() const;
    QString discussionDividerText() const;

    std::optional<Event> thread() const;
    std::shared_ptr<Room> room() const;
    std::int64_t commentCount() const;
    bool threadAllowed() const;

    QCoro::Task<void> initialize();
    QCoro::Task<void> dispose();
    QCoro::Task<void> loadComments(bool backwards);
    QCoro::Task<void> loadBottomComments();
    QCoro::Task<void> loadTopComments();
    QCoro::Task<void> send();
    bool canDeleteComment(const Event& event) const;
    QCoro::Task<void> deleteComment(Event event);
    QCoro::Task<void> fetchAndUpdateEvent();
    QCoro::Task<void> jumpTop();
    QCoro::Task<void> jumpBottom();
    void handleScrollController();
    void handleInputText(const QString& text);
    void cleanInput();
    double setThreadHeight(double height);
    double setDiscussionDividerHeight(double height);

    // The debouncer tag of the scroll check: tags are shared by the whole application, so it
    // carries the store's id and two thread pages never replace each other's pending checks.
    QString scrollCheckTag() const;

private:
    MessengerState* root() const;
    RoomState* roomState() const;
    MessengerRepository* repository() const;
    void reset();
    void moveOldestToEvents();
    void handleEvents(const QList<Event>& events);
    void handleOldestEvents(const QList<Event>& events);
    void mergeInto(QProperty<QList<Event>>& target, const QList<Event>& events) const;
    void subscribeSync();
    void unsubscribeSync();
    void handleSyncEvents(const MessengerSyncEvents& batch);
    void removeEventIdAtLists(const QString& eventId);
    void scrollControllerListener();
    void handleScrollAndLoadBatch();
    QCoro::Task<void> animateToOffset(double offset);

    QString m_roomId;
    QString m_threadEventId;
    std::function<MessengerRepository*()> m_repository;
    quint64 m_storeId;
    bool m_initialized = false;
    bool m_disposed = false;
    TextEditingController* m_inputController;
    FocusNode* m_focusNode;
    QPointer<ThreadViewport> m_viewport;
    QMetaObject::Connection m_scrollConnection;
    std::optional<QMetaObject::Connection> m_syncSubscription;

    QProperty<std::optional<QString>> m_bottomToken;
    QProperty<std::optional<QString>> m_topToken;
    QProperty<bool> m_isTopLoading{false};
    QProperty<bool> m_isBottomLoading{false};
    QProperty<QList<Event>> m_oldestEvents;
    QProperty<QList<Event>> m_events;
    QProperty<std::optional<QString>> m_inputText;
    QProperty<double> m_bottomOffset{0};
    QProperty<double> m_topOffset{0};
    QProperty<double> m_threadHeight{0};
    QProperty<double> m_discussionDividerHeight{0};
    QProperty<double> m_offset{0};
    QProperty<double> m_viewportDimension{0};

    Lifetime m_lifetime;
};

} // namespace zanth::messenger
