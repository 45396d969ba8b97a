#pragma once

#include "zanth_calendar/ui/calendar_view_context.h"
#include "zanth_calendar/utils/work_year_items.h"
#include "zanth_common/utils/timers.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QScrollArea>

#include <optional>
#include <vector>

class QVariantAnimation;

namespace zanth::calendar {

class DazezCalendarDay;
class DazezCalendarWorkYearViewStateLocal;

// The production calendar of the year in one column: every month under its name as week rows,
// each day's number in its kind's colour. The rows appear one after another and the column
// scrolls to the selected day's month each time the view is shown. A day's tap selects it and
// opens its sheet, a long press (or Menu) its dialog; arrows move between days, Enter selects.
class DazezCalendarWorkYearView : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kScrollMs = 300;

    DazezCalendarWorkYearView(CalendarViewContext& context, QWidget* parent = nullptr);
    ~DazezCalendarWorkYearView() override;

    class Row;
    DazezCalendarWorkYearViewStateLocal* store() const;
    const QList<Row*>& rows() const { return m_rows; }
    // The shown cell of a day, or null while its row waits or for a day no row shows.
    DazezCalendarDay* cellOf(const QDate& day) const;
    // Where the column last headed for the selected month.
    std::optional<int> scrollTarget() const { return m_scrollTarget; }
    QVariantAnimation* scrollAnimation() const { return m_scroll; }
    // The pause between rows' appearance; 0 shows all at once (the benchmark's form).
    void setStaggerMs(int ms) { m_staggerMs = ms; }
    // Builds the rows when the store has items and none are built, restarts their appearance and
    // the scroll to the selected month.
    void replay();
    // What a tap on a day does: selects it, loads its meetings and opens its sheet.
    void onSelect(const QDate& day);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void build();
    void place();
    void restyle();
    void focusDay(const QDate& day);

    CalendarViewContext& m_context;
    QWidget* m_content = nullptr;
    QList<QWidget*> m_headers;
    QList<Row*> m_rows;
    QHash<QDate, DazezCalendarDay*> m_cells;
    std::vector<TimerPtr> m_timers;
    TimerPtr m_scrollTimer;
    QVariantAnimation* m_scroll = nullptr;
    std::optional<int> m_scrollTarget;
    int m_staggerMs = WorkYearLayout::kRowStaggerMs;
};

// One week row: the week's number and its days of the row's month.
class DazezCalendarWorkYearView::Row : public QWidget {
    Q_OBJECT
public:
    Row(KitContext& kit, WorkYearItem item, QWidget* parent = nullptr);
    const WorkYearItem& item() const { return m_item; }
    // The cells of the row's month's days, Monday first.
    const QList<DazezCalendarDay*>& cells() const { return m_cells; }
    void setCellsShown(bool shown);
    bool cellsShown() const { return m_shown; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    KitContext& m_kit;
    WorkYearItem m_item;
    QList<DazezCalendarDay*> m_cells;
    bool m_shown = false;
};

} // namespace zanth::calendar
