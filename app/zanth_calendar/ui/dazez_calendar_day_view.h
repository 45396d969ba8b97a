#pragma once

#include "zanth_calendar/layout/dazez_event_physical.h"
#include "zanth_calendar/ui/calendar_timetable.h"

#include <optional>
#include <utility>

class QVariantAnimation;

namespace zanth::calendar {

class DazezCalendarBanner__unacceptedEvents;
class DazezCalendarLinearBarAllDayEvents;

// One day of the day view: the hour grid, the day's tiles side by side where they overlap, and on
// today the current time's line and dot, all painted at once.
class DazezCalendarSchedule : public TimetablePage {
    Q_OBJECT
public:
    DazezCalendarSchedule(CalendarTimetable& view, QWidget* parent = nullptr);

    void setDay(const QDateTime& day);
    QDateTime day() const { return m_day; }
    const QList<DayTile>& tiles() const { return m_tiles; }
    const DazezCalendarEvent* eventOf(int index) const override;
    // The current time's line, or none off today.
    std::optional<double> timeLine() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void layoutTiles();

    QDateTime m_day;
    QList<DayTile> m_tiles;
    QList<bool> m_normal;
};

// The hours of the day view: "01:00" to "23:00" on the lines where the hours begin, and on today
// the current time's badge.
class DazezCalendarDayViewHours : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 72;

    DazezCalendarDayViewHours(CalendarTimetable& view, QWidget* parent = nullptr);
    static constexpr int kBadgeFadeMs = 300;

    // The badge's text and top, none while it is hidden.
    std::optional<std::pair<QString, double>> badge() const;
    // How much of the badge shows: it fades in and out when it comes and goes.
    double badgeOpacity() const { return m_badgeOpacity; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CalendarTimetable& m_view;
    QVariantAnimation* m_badgeFade = nullptr;
    double m_badgeOpacity = 0;
    std::optional<double> m_badgeTarget;
    // The badge last shown, drawn while it fades out.
    std::optional<std::pair<QString, double>> m_lastBadge;
};

// The DAY mode: one day as a timetable at a pixel a minute, swiped from day to day, with the
// day's all-day band over it.
class DazezCalendarDayView : public CalendarTimetable {
    Q_OBJECT
public:
    static constexpr int kHoursRoom = 76;
    // The room of the unanswered invitations' banner and of the all-day band over the timetable.
    static constexpr int kBannerRoom = 96;
    static constexpr int kBandRoom = 28;

    explicit DazezCalendarDayView(CalendarViewContext& context, QWidget* parent = nullptr);

    DazezCalendarLinearBarAllDayEvents* allDayBand() const { return m_band; }
    // None without a page of unanswered invitations to lead to.
    DazezCalendarBanner__unacceptedEvents* banner() const { return m_banner; }
    DazezCalendarSchedule* currentSchedule() const;
    // Where the band and the timetable start, with or without a banner and all-day events.
    static int bandTop(bool banner) { return banner ? kBannerRoom : 0; }
    static int timetableTop(bool banner, bool allDay) { return bandTop(banner) + (allDay ? kBandRoom : 0); }
    // The banner's room is taken once a banner is there to show the day's invitations.
    bool showsBanner() const;
    // The band and the timetable move to a new top over kInsetMoveMs; this ends the move at once.
    static constexpr int kInsetMoveMs = 300;
    void finishInsetMove();
    // The day a page shows: the loaded window's first day and so many after, or the selected day.
    QDateTime dayOfPage(int page) const;

protected:
    int contentHeight() const override;
    int pagerLeft() const override { return kHoursRoom; }
    int topInset() const override;
    int hoursWidth() const override { return DazezCalendarDayViewHours::kWidth; }
    int feedbackWidth() const override { return width() - kHoursRoom - 12; }
    TimetablePage* makePage(QWidget* parent) override;
    void fillPage(TimetablePage* page, int index) override;
    std::optional<int> selectedPage() const override;
    void onPageChanged(int page) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void follow();
    void placeBanner();
    // Starts the move to the tops the banner and the band now ask for, or takes them at once the
    // first time and with optimized graphics.
    void moveInsets();
    void placeAtInsets(double bandTop, double top);

    DazezCalendarLinearBarAllDayEvents* m_band = nullptr;
    DazezCalendarBanner__unacceptedEvents* m_banner = nullptr;
    QVariantAnimation* m_insetMove = nullptr;
    // The tops shown now, and those the move goes to; none before the first layout.
    std::optional<std::pair<double, double>> m_shownInsets;
    std::optional<std::pair<int, int>> m_insetTarget;
};

} // namespace zanth::calendar
