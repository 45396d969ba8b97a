#pragma once

#include "zanth_common/models/calendar/calendar_view.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>

namespace zanth {
class KitContext;
class ZanthFloatingActionButton;
} // namespace zanth

namespace zanth::calendar {

class CalendarWeekDayNames;

// A still picture of the calendar page for the calendar's tour: the app bar with the week from
// today, the list of seven days with one sample meeting today or the day's timetable with a new
// meeting's tile, and, when asked, the view-mode menu. It reads no store and nothing on it reacts
// to a tap: every user sees the same picture, dated today. The parts the tour points at carry
// its keys as their object names, each key on one part of the page on screen.
class MockCalendarPage : public QWidget {
    Q_OBJECT
public:
    // The view-mode icon of the app bar, always.
    static inline const QString calendarIntroViewModeKey = QStringLiteral("calendarIntroViewModeKey");
    // Today's cell of the app bar's strip, always.
    static inline const QString calendarIntroSelectedDayKey = QStringLiteral("calendarIntroSelectedDayKey");
    // Today's block of the list, in the list's view.
    static inline const QString calendarIntroEventKey = QStringLiteral("calendarIntroEventKey");
    // The view-mode menu, when it is shown.
    static inline const QString calendarIntroMenuKey = QStringLiteral("calendarIntroMenuKey");
    // The new-meeting button, when the menu is not shown.
    static inline const QString calendarIntroActionButtonKey = QStringLiteral("calendarIntroActionButtonKey");
    // The new meeting's tile of the timetable, in the day's view.
    static inline const QString calendarIntroNewLongTapEvent = QStringLiteral("calendarIntroNewLongTapEvent");
    static QStringList keys();

    // The height the app bar gives its strip.
    static constexpr int kStripHeight = 116;
    static constexpr int kToolbarHeight = 56;
    // The three first names of the sample meeting's avatars.
    static QStringList sampleParticipants();

    MockCalendarPage(KitContext& kit, CalendarView view, bool showMenu, QWidget* parent = nullptr);

    CalendarView view() const { return m_view; }
    bool menuShown() const { return m_showMenu; }
    // The day the picture was drawn for: the strip and the list start on it.
    QDate today() const { return m_today; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildAppBar();
    QWidget* buildEventListView();
    QWidget* buildDayBlock(const QDate& day, bool withEvent, QWidget* parent);
    QWidget* buildCalendarDayView();
    QWidget* buildMenu();
    void place();

    KitContext& m_kit;
    CalendarView m_view;
    bool m_showMenu;
    QDate m_today;
    QWidget* m_appBar = nullptr;
    QWidget* m_body = nullptr;
    QWidget* m_menu = nullptr;
    ZanthFloatingActionButton* m_action = nullptr;
};

// The strip under the mock page's title: the weekday names from Monday over the seven days from
// today, today ringed, and the month's arrow under them.
class MockCalendarAppBarBottomView : public QWidget {
    Q_OBJECT
public:
    MockCalendarAppBarBottomView(KitContext& kit, const QDate& today, int height, QWidget* parent = nullptr);
    // The seven days the row shows, today first.
    QList<QDate> days() const { return m_days; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    KitContext& m_kit;
    QList<QDate> m_days;
    CalendarWeekDayNames* m_names = nullptr;
    QList<QWidget*> m_cells;
    QWidget* m_arrow = nullptr;
};

} // namespace zanth::calendar
