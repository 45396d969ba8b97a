#pragma once

#include "zanth_calendar/ui/calendar_view_context.h"
#include "zanth_calendar/ui/painted_items.h"
#include "zanth_common/utils/timers.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <optional>

class QScrollBar;
class QVariantAnimation;

namespace zanth {
class DragScrollStateLocal;
class ZanthTheme;
} // namespace zanth

namespace zanth::calendar {

class CalendarTimetable;
class DragCreateDazezEventState;
class HorizontalPager;

// The payload of the new-meeting drag: nothing but its kind.
struct DragNewEvent {};

// The colours a timetable tile is painted in.
struct TileLook {
    QColor fill;
    QColor frame;
    QColor stripe;
    QColor title;
};
// A tile of the day or week grid: its event's legend ground, or red while a conflict is ahead.
TileLook timetableTileLook(const ZanthTheme& theme, const DazezCalendarEvent& event, bool normal);
// Whether an entry is drawn in its legend colours rather than in red: an ordinary one always, one
// marked as conflicting once it is over, a "+N" marker once the first event it stands for is over.
bool isNormalEntry(DazezCalendarState& root, const DazezCalendarEvent& event);
// "Ежедневная планёрка, 09:30 - 09:45": what a screen reader says of a tile.
QString tileName(const DazezCalendarEvent& event);
// Paints a tile's ground, stripe and frame: the stripe `stripeWidth` wide at its left.
void paintTileBox(QPainter& painter, const QRectF& box, const TileLook& look, double stripeWidth = 3);
bool isAllDayEntry(const DazezCalendarEvent& event);

// One page of a timetable (a day, or a week of days): its grid and tiles painted at once, and each
// tile a part a screen reader and the keyboard reach. A tap runs the tile, a hold of 500 ms (or the
// right button) with a move drags a new meeting, a hold without one is the tile's long press.
class TimetablePage : public PaintedItemsWidget {
    Q_OBJECT
public:
    static constexpr int kHoldMs = 500;
    static constexpr int kMoveSlop = 8;

    TimetablePage(CalendarTimetable& view, QWidget* parent = nullptr);

    // The tile under a point of the page; -1 for none.
    int itemAt(const QPointF& point) const;
    // The events of the parts, in the order of items().
    virtual const DazezCalendarEvent* eventOf(int index) const = 0;
    void tap(int index);
    void longPress(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintFocus(QPainter& painter);

    CalendarTimetable& m_view;

private:
    void endGesture();

    std::optional<QPoint> m_press;
    QPoint m_pressGlobal;
    bool m_held = false;
    bool m_moved = false;
    bool m_dragging = false;
    bool m_swipeWas = true;
    TimerPtr m_hold;
};

// The tile that follows the pointer while a new meeting is dragged: "Новая встреча" (the day) or
// the day's date (the week) over the hour it would take, read from the drag's store.
class NewMeetingFeedback : public QWidget {
    Q_OBJECT
public:
    NewMeetingFeedback(KitContext& kit, DragCreateDazezEventState& drag, bool week, QWidget* parent = nullptr);
    QString titleText() const;
    QString timeText() const;
    static constexpr int kScaleInMs = 180;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    KitContext& m_kit;
    DragCreateDazezEventState& m_drag;
    bool m_week;
    double m_scale = 1;
    QVariantAnimation* m_scaleIn = nullptr;
};

// What the day and week views share: the hours column and the events column on one scroll
// value, the pager of pages between them, the drag of a new meeting with its edge zones, and the
// keyboard (one Tab stop: arrows move between tiles, Enter runs one, Menu or Shift+F10 its quick
// actions, Page Up and Page Down turn the page).
class CalendarTimetable : public QWidget {
    Q_OBJECT
public:
    static constexpr int kEdgeZone = 80;

    ~CalendarTimetable() override;

    CalendarViewContext& context() { return m_context; }
    DazezCalendarState& root() { return m_context.root; }
    DragCreateDazezEventState* drag() const { return m_drag; }
    HorizontalPager* pager() const { return m_pager; }
    QScrollBar* scrollBar() const { return m_scroll; }
    QWidget* eventsViewport() const { return m_eventsViewport; }
    QWidget* hoursViewport() const { return m_hoursViewport; }
    QWidget* hoursColumn() const { return m_hours; }
    NewMeetingFeedback* feedback() const { return m_feedback; }
    DragScrollStateLocal* dragScroll() const { return m_dragScroll; }
    // The page on screen.
    TimetablePage* currentPage() const;
    int scrollValue() const;
    bool isDragging() const { return m_dragging; }

    // The drag of a new meeting, from a page's gesture.
    void startDrag(const QPoint& global);
    void moveDrag(const QPoint& global);
    void endDrag(const QPoint& global);
    void cancelDrag();

protected:
    CalendarTimetable(CalendarViewContext& context, DragCreateDazezEventState* drag, bool week,
                      QWidget* parent = nullptr);
    // Builds the pager and the hours column; the subclass's constructor calls it.
    void build(QWidget* hours);

    virtual int contentHeight() const = 0;
    virtual int pagerLeft() const = 0;
    // The room over the columns (the bands), and to their right (the week's switch).
    virtual int topInset() const { return 0; }
    virtual int rightInset() const { return 0; }
    virtual int hoursTop() const { return 0; }
    virtual int hoursWidth() const = 0;
    // The new meeting's tile: its width, and how far right of the drag's anchor it stands.
    virtual int feedbackWidth() const = 0;
    virtual int feedbackInset() const { return 0; }
    virtual TimetablePage* makePage(QWidget* parent) = 0;
    virtual void fillPage(TimetablePage* page, int index) = 0;
    // The swipe state's page of the selected day, and what a turn to a page does.
    virtual std::optional<int> selectedPage() const = 0;
    virtual void onPageChanged(int page) = 0;
    // Arrows between tiles: up and down in time, left and right between days.
    virtual void moveFocus(int key);

    // Fills the pages again and puts the pager on the selected day's page.
    void refresh();
    void relayout();
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Scrolls so the focused tile is seen.
    void revealFocused();

    CalendarViewContext& m_context;
    DragCreateDazezEventState* m_drag;

private:
    void placeColumns();
    void placeFeedback(const QPoint& global);
    bool overTimetable(const QPoint& global) const;

    QWidget* m_eventsViewport = nullptr;
    QWidget* m_content = nullptr;
    HorizontalPager* m_pager = nullptr;
    QWidget* m_hoursViewport = nullptr;
    QWidget* m_hours = nullptr;
    QScrollBar* m_scroll = nullptr;
    DragScrollStateLocal* m_dragScroll = nullptr;
    NewMeetingFeedback* m_feedback = nullptr;
    bool m_dragging = false;
    bool m_scrolledOnce = false;
    int m_zone = 0; // -1 the top zone, 1 the bottom one
};

} // namespace zanth::calendar
