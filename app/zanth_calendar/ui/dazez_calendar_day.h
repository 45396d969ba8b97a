#pragma once

#include "zanth_calendar/ui/calendar_view_context.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

namespace zanth::calendar {

// One day of the strips and the grid: its number on a round ground when it is the selected day,
// and under it at most two dots for its events. What it shows is given by its row.
class DazezCalendarDay : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 36;
    static constexpr int kDot = 4;

    struct Look {
        QDateTime date;
        bool isOtherMonth = false;
        bool showMarkers = true;
        bool isSelected = false;
        int eventCount = 0;
        QList<QColor> markers;
        // The work-year form: the number in its day kind's colour, the kind in the spoken name.
        std::optional<QColor> kindColour;
        QString kindName;
    };

    DazezCalendarDay(KitContext& kit, QWidget* parent = nullptr);

    void setLook(Look look);
    const Look& look() const { return m_look; }
    void setOnTap(std::function<void(const QDateTime&)> tap) { m_onTap = std::move(tap); }
    // A long press (the right button, the Menu key or Shift+F10 here) leaves the selected day as it is.
    void setOnLongPress(std::function<void(const QDateTime&)> press) { m_onLongPress = std::move(press); }
    // The number's colour as drawn.
    QColor numberColour() const;

    // The dots of a day's events: orange for an invitation (then green for a meeting taken part
    // in), else green alone, else one grey.
    static QList<QColor> makeTargetColorList(const QList<DazezCalendarEvent>& events);
    // "17 мая 2024, 3 события": what a screen reader says of a day.
    static QString spokenName(const QDateTime& date, int eventCount);

    QSize sizeHint() const override { return {kSize, kSize}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    KitContext& m_kit;
    Look m_look;
    std::function<void(const QDateTime&)> m_onTap;
    std::function<void(const QDateTime&)> m_onLongPress;
};

// A row of day cells, each in a 36-wide slot with the free space shared around the slots. Days of
// another month get a greyed cell or, when those are not shown, an empty slot.
class DazezCalendarWeek : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QDateTime startDate;
        int month = 1;
        bool showOtherMonthDays = true;
        int count = 7;
        std::function<void(const QDateTime&)> onTap;
        std::function<void(const QDateTime&)> onTapOtherMonth;
    };

    DazezCalendarWeek(CalendarViewContext& context, QWidget* parent = nullptr);

    // Fills the cells from the settings and the stores.
    void setSettings(Settings settings);
    const Settings& settings() const { return m_settings; }
    // The cells in their order; a slot without a cell is a hidden one.
    const QList<DazezCalendarDay*>& cells() const { return m_cells; }
    // The cell of the day, or null when the row shows none.
    DazezCalendarDay* cellOf(const QDate& day) const;
    // The dates of the slots: a calendar day a step, whatever the clock does.
    static QList<QDateTime> dates(const QDateTime& startDate, int count);

    QSize sizeHint() const override { return {7 * DazezCalendarDay::kSize, DazezCalendarDay::kSize}; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    CalendarViewContext& m_context;
    Settings m_settings;
    QList<DazezCalendarDay*> m_cells;
};

// The weekday names from Monday, "пн" to "вс" (to "пт" for five).
class CalendarWeekDayNames : public QWidget {
    Q_OBJECT
public:
    CalendarWeekDayNames(KitContext& kit, int count, QWidget* parent = nullptr);
    void setCount(int count);
    int count() const { return m_count; }
    static QString name(int dayOfWeek);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitContext& m_kit;
    int m_count;
};

} // namespace zanth::calendar
