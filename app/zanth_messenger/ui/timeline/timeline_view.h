#pragma once

#include "timeline_row.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/primitives/accessible_role.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_messenger/stores/timeline_viewport.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>

#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace zanth {
class Completer;
class FocusMark;
class KitContext;
class TextView;
} // namespace zanth

namespace zanth::messenger {

class Room;
class RoomHistoryState;
class MessagesSkeleton;
class ThreadState;
class ThreadViewport;

// The chat timeline: the store's two lists drawn bottom up around a centre. `events` (newest
// first) grows upwards from the centre, `newestEvents` (oldest first) downwards, so from top to
// bottom: the backward indicator, `events` oldest to newest, `newestEvents`, the forward
// indicator and, in a read-only room, a 16-high blank. The newest end lies at the minimum extent.
//
// Only the rows on screen and half a screen around have widgets, recycled by kind. A row's height
// is measured when it first comes near the screen and kept by event; until then an estimate
// stands in. Whenever heights or lists change, the row at the bottom edge keeps its place on
// screen (or the view stays at the newest end when it was there), so what is read never jumps.
//
// A thread's comments use the same view the other way up: the post and the divider line on top,
// the upper list (older comments) above the centre and the lower list below it, offsets growing
// towards the newest comment. The centre sits at the store's anchor (the header's share of the
// view's height, at most all of it), so at offset 0 the post stands at the top; the row at the top
// edge keeps its place when heights or pages change.
class TimelineView : public QAbstractScrollArea, public accessible::ReaderItems {
    Q_OBJECT
public:
    static constexpr int kEstimatedRowHeight = 60;
    static constexpr int kIndicatorGap = 12;
    static constexpr int kReadOnlyBlank = 16;

    TimelineView(KitContext& kit, TimelineRowFactory& rows, QWidget* parent = nullptr);
    ~TimelineView() override;

    // Follows the store's lists and loading flags and becomes its viewport; none detaches.
    void setHistory(RoomHistoryState* history);
    void setReadOnly(bool readOnly);
    // Shows the thread's post and comments and becomes its viewport instead; none detaches.
    void setThread(ThreadState* thread);
    bool isThread() const { return m_threadMode; }
    // Builds the rows again from the store, for a change it does not announce (the thread's post).
    void refresh() { rebuildItems(); }
    // Every row drawn again from its event: what a row reads besides it (the members' names) changed.
    void redrawRows();

    // What the store sees.
    TimelineViewport& viewportModel();
    ThreadViewport& threadViewportModel();
    // Where the centre stands at offset 0, as a share of the view's height from the top.
    double anchor() const;
    double offset() const { return m_offset; }
    double minExtent() const;
    double maxExtent() const;

    // Geometry, for tests and the benchmark.
    int itemCount() const { return int(m_items.size()); }
    // Content coordinates: 0 at the top of the backward indicator.
    QRect itemRect(int item) const;
    // The item whose event has this id; -1 for none.
    int itemOfEvent(const QString& eventId) const;
    std::optional<Event> eventAt(int item) const;
    // Viewport y of the item's top.
    int viewportYOf(int item) const;
    QList<TimelineRow*> shownRows() const;
    TimelineRow* rowOfEvent(const QString& eventId) const;
    int createdRowCount() const { return m_created; }
    MessagesSkeleton* backwardIndicator() const { return m_backwardSkeleton; }
    MessagesSkeleton* forwardIndicator() const { return m_forwardSkeleton; }
    // The three placeholders shown while there is no history or it reloads around an event.
    QList<MessagesSkeleton*> placeholders() const { return m_placeholder; }
    // The thread's divider line under the post; none outside a thread.
    TextView* note() const { return m_note; }

    // Scrolls by pixels as the user does: positive towards older history.
    void scrollByUser(double delta);

    // The message the arrows stand on (its event id); empty when none.
    QString currentEvent() const { return m_current; }

    // A screen reader reads the rows in view as a list, top to bottom.
    QList<QWidget*> readerItems() const override;
    QWidget* readerCurrent() const override;

Q_SIGNALS:
    void laidOut();
    // Escape while the timeline has the focus: the page gives it to its field.
    void escapePressed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    class Model;
    friend class Model;
    class ThreadModel;
    friend class ThreadModel;

    struct Item {
        enum class Kind { backward, event, forward, blank, note };
        Kind kind = Kind::event;
        Event event;
        QString key;
    };

    void detach();
    void followRoom();
    // A row shown for an unchanged event reports another height.
    void remeasureRow(const TimelineRow* row);
    bool showsPlaceholder() const;
    void placePlaceholder(bool shown);
    void notifyScrolled();
    void endAnimation();
    void rebuildItems();
    void threadItems(std::vector<Item>& items, int& centre) const;
    int noteHeight() const;
    void updateAnchor();
    QCoro::Task<void> animateThreadTo(double pixels, std::chrono::milliseconds duration, QEasingCurve curve);
    void relayout();
    void layoutPass();
    void placeWidgets(long long viewTop);
    void reportVisibility(long long viewTop);
    void syncScrollBar();
    void setOffset(double offset, bool byUser);
    int measuredHeight(int item);
    int fixedHeight(const Item& item) const;
    long long centreY() const;
    long long viewTopFor(double offset) const;
    // In a thread, the centre's distance below the view's top at offset 0, in whole pixels: a
    // share of the height multiplied back would leave offsets a hair off the rows' edges, and the
    // ends would never be reached exactly.
    long long anchorTop() const;
    // The pixels of one line of the wheel's step.
    double wheelLineHeight() const;
    double offsetFor(long long viewTop) const;
    void recycle(const QString& key);
    QCoro::Task<void> scrollToIndex(int index);
    void highlight(int index, std::chrono::milliseconds duration);
    void jumpToNewestEnd();
    void requestFrame();
    // The keyboard's current message: moved by a step of messages (negative: older), scrolled
    // into view, its ring placed.
    void stepCurrent(int step);
    void setCurrentItem(int item);
    void ensureItemShown(int item);
    void placeMark();
    int currentItem() const;
    bool isMessage(int item) const;

    KitContext& m_kit;
    TimelineRowFactory& m_rows;
    Model* m_model;
    ThreadModel* m_threadModel;
    QPointer<RoomHistoryState> m_history;
    QPointer<ThreadState> m_thread;
    bool m_threadMode = false;
    // The thread's post and divider, as high as they were last measured; the centre stands under
    // them, or at the view's bottom when they are higher.
    long long m_anchorHeader = std::numeric_limits<long long>::max();
    TextView* m_note = nullptr;
    QVariantAnimation m_animation;
    std::shared_ptr<Completer> m_animating;
    bool m_animatingToEnd = false;
    QList<Binding> m_bindings;
    std::shared_ptr<Room> m_room; // held while its members are followed
    Binding m_roomBinding;
    bool m_readOnly = false;

    std::vector<Item> m_items;
    QHash<QString, int> m_itemOfKey;
    int m_centre = 0; // the first item below the centre
    RowHeights m_heights;
    std::vector<char> m_measured;
    // Heights by event id at the current width and generation.
    QHash<QString, int> m_heightCache;
    int m_cacheWidth = -1;
    int m_cacheGeneration = 0;

    double m_offset = -kIndicatorGap;
    TimelineViewport::UserDirection m_direction = TimelineViewport::UserDirection::idle;
    QTimer m_idle;
    bool m_laying = false;
    bool m_syncingBar = false;
    bool m_frameRequested = false;
    bool m_hasDimensions = false;

    struct Built {
        TimelineRow* row = nullptr;
        int kind = 0;
        Event event;
        bool bound = false;
    };
    std::map<QString, Built> m_built;
    QHash<int, QList<TimelineRow*>> m_pool;
    int m_created = 0;
    MessagesSkeleton* m_backwardSkeleton = nullptr;
    MessagesSkeleton* m_forwardSkeleton = nullptr;
    QList<MessagesSkeleton*> m_placeholder;
    QSet<QString> m_visible;
    QString m_highlighted;
    QTimer m_highlightTimer;
    QString m_current;
    FocusMark* m_mark = nullptr;
};

// The message-shaped placeholder: three white bars on the right, under the shared shimmer.
class MessagesSkeleton : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 90 + 8 + 45 + 8 + 90;
    explicit MessagesSkeleton(KitContext& kit, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {320, kHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitContext& m_kit;
};

} // namespace zanth::messenger
