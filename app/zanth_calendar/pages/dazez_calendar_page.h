#pragma once

#include "zanth_calendar/ui/calendar_view_context.h"
#include "zanth_common/models/calendar/calendar_view.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;

namespace zanth {
class DazezNotesState;
class GlyphIcon;
class InkSurface;
class PullToRefresh;
class TextView;
class ZanthCircularProgressIndicator;
class ZanthIconButton;
} // namespace zanth

namespace zanth::calendar {

class DazezCalendarDayView;
class DazezCalendarEventListView;
class DazezCalendarMonth;
class DazezCalendarWeekView;
class DazezCalendarWeeksInline;
class CalendarSelectUserButton;
class DazezCalendarWorkYearView;

// The page's own store: its start-up, which sets the selected day from the route and starts the
// month's load.
class DazezCalendarPageStateLocal : public QObject {
    Q_OBJECT
public:
    DazezCalendarPageStateLocal(DazezCalendarState& root, DazezNotesState* notes,
                                std::function<void()> onInitialized, QObject* parent = nullptr);

    // "yyyy.MM.dd" as that day at 00:00; none for a text that is no real date.
    static std::optional<QDateTime> readDay(const QString& day);
    // Waits for the root store when nobody initialised it yet, selects the day (today without
    // one) and starts the month's load, or only ends its loading while the password must be
    // entered first.
    QCoro::Task<void> initialize(std::optional<QString> day);
    bool isInitialized() const { return m_initialized; }

Q_SIGNALS:
    void initialized();

private:
    DazezCalendarState& m_root;
    DazezNotesState* m_notes;
    std::function<void()> m_onInitialized;
    Lifetime m_lifetime;
    bool m_initialized = false;
};

// The month's name, with the year outside the current year.
class DazezCalendarAppTitle : public QWidget {
    Q_OBJECT
public:
    DazezCalendarAppTitle(KitContext& kit, DazezCalendarState& root, bool bodyStyle = false,
                          QWidget* parent = nullptr);
    TextView* text() const { return m_text; }
    static QString titleOf(const QDateTime& day);

private:
    TextView* m_text = nullptr;
};

// "Календарь": the app bar with the month, the last update and the strip of the view mode, and
// under it the view itself.
class DazezCalendarPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTitleBarHeight = 56;
    static constexpr int kArrowRowHeight = 24;
    static constexpr int kBottomViewMs = 300;

    DazezCalendarPage(CalendarViewContext context, DazezNotesState* notes,
                      std::optional<QString> day = std::nullopt, std::function<void()> onInitialized = {},
                      QWidget* parent = nullptr);
    ~DazezCalendarPage() override;

    class AppBar;
    class BottomView;

    DazezCalendarPageStateLocal& state() { return *m_state; }
    CalendarViewContext& context() { return m_context; }
    AppBar* appBar() const { return m_appBar; }
    DazezCalendarEventListView* listView() const { return m_list; }
    // The timetables of the day and week modes, made when their mode is first shown.
    DazezCalendarDayView* dayView() const { return m_dayView; }
    DazezCalendarWeekView* weekView() const { return m_weekView; }
    // The production calendar's year of the MONTH mode.
    DazezCalendarWorkYearView* yearView() const { return m_yearView; }
    // The view of the mode now shown.
    QWidget* mainView() const;
    ZanthCircularProgressIndicator* progress() const { return m_progress; }
    PullToRefresh* pullToRefresh() const { return m_pull; }
    // The month load's failure with its retry, above the main area; null while there is none.
    QWidget* loadError() const { return m_loadError; }
    // The room above the main area: the app bar and, in the day and list modes, the arrow's row.
    int fetchTopPadding() const;
    // The floating button's conditions: the user's own calendar and a form to open.
    bool isCreateButtonShown() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class AppBar;
    void relayout();
    void showModeView();
    void showLoadError(const QString& error);

    CalendarViewContext m_context;
    DazezCalendarPageStateLocal* m_state = nullptr;
    AppBar* m_appBar = nullptr;
    DazezCalendarEventListView* m_list = nullptr;
    DazezCalendarDayView* m_dayView = nullptr;
    DazezCalendarWeekView* m_weekView = nullptr;
    DazezCalendarWorkYearView* m_yearView = nullptr;
    ZanthCircularProgressIndicator* m_progress = nullptr;
    PullToRefresh* m_pull = nullptr;
    ZanthIconButton* m_create = nullptr;
    QWidget* m_loadError = nullptr;
};

// The box under the title bar: the last update (with the month beside it on a colleague's
// calendar) over the strip of the mode; its height slides to the app bar's.
class DazezCalendarPage::BottomView : public QWidget {
    Q_OBJECT
public:
    BottomView(CalendarViewContext& context, QWidget* parent = nullptr);
    int targetHeight() const { return m_target; }
    // Slides to the height; at once while hidden.
    void setTargetHeight(int height);
    void finishAnimation();
    InkSurface* lastUpdate() const { return m_update; }
    GlyphIcon* lastUpdateIcon() const { return m_updateIcon; }
    TextView* lastUpdateText() const { return m_updateText; }
    DazezCalendarAppTitle* monthTitle() const { return m_title; }
    // The strip now shown: the week strip, the month grid or the weekday names.
    QWidget* strip() const { return m_strip; }
    DazezCalendarWeeksInline* weekStrip() const;
    DazezCalendarMonth* monthGrid() const;

Q_SIGNALS:
    void heightChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuildStrip();
    void relayout();

    CalendarViewContext& m_context;
    int m_target = 0;
    QVariantAnimation* m_slide = nullptr;
    InkSurface* m_update = nullptr;
    GlyphIcon* m_updateIcon = nullptr;
    TextView* m_updateText = nullptr;
    DazezCalendarAppTitle* m_title = nullptr;
    QWidget* m_strip = nullptr;
    enum class StripKind { none, week, month, weekMode, names };
    StripKind m_kind = StripKind::none;
};

// The fixed bar over the page: the title bar (month or calendar owner, jump to today, the
// legend or working hours, the view switch), the bottom view, and in the day and list modes the
// arrow that folds and unfolds the month.
class DazezCalendarPage::AppBar : public QWidget {
    Q_OBJECT
public:
    AppBar(CalendarViewContext& context, QWidget* parent = nullptr);

    // The bar's height for a mode and a number of week rows (1 with the month folded).
    static int appBarHeight(CalendarView view, int weekRows);
    int appBarHeight() const;
    bool hasArrowRow() const;

    BottomView* bottomView() const { return m_bottom; }
    QWidget* titleWidget() const { return m_title; }
    DazezCalendarAppTitle* monthTitle() const { return m_monthTitle; }
    CalendarSelectUserButton* ownerTitle() const { return m_ownerTitle; }
    // Jump to today: hidden in the year view and on today.
    InkSurface* moveToCurrentDay() const { return m_today; }
    TextView* moveToCurrentDayText() const { return m_todayText; }
    ZanthIconButton* legendButton() const { return m_legend; }
    ZanthIconButton* workingHoursButton() const { return m_hours; }
    ZanthIconButton* changeViewButton() const { return m_changeView; }
    InkSurface* arrowRow() const { return m_arrow; }
    // The sheet the view switch opens.
    QWidget* makeChangeViewSheet();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();
    void moveToToday();
    void relayout();

    CalendarViewContext& m_context;
    QWidget* m_titleBar = nullptr;
    QWidget* m_title = nullptr;
    DazezCalendarAppTitle* m_monthTitle = nullptr;
    CalendarSelectUserButton* m_ownerTitle = nullptr;
    InkSurface* m_today = nullptr;
    TextView* m_todayText = nullptr;
    ZanthIconButton* m_legend = nullptr;
    ZanthIconButton* m_hours = nullptr;
    ZanthIconButton* m_changeView = nullptr;
    BottomView* m_bottom = nullptr;
    InkSurface* m_arrow = nullptr;
    GlyphIcon* m_arrowIcon = nullptr;
};

} // namespace zanth::calendar
