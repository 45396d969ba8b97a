#pragma once

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QDate>
#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {

// A month calendar of our own (the toolkit's has no year grid): Monday first, weekday captions
// "ПН" to "ВС", the month and year as a header that opens the year grid, and days of the built-in
// production calendar's holidays, weekends and vacation days in red.
class MonthCalendar : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kRed = kMonthCalendarStyle.holiday.light;
    static constexpr int kHeaderHeight = 48;
    static constexpr int kCaptionHeight = 40;
    static constexpr int kRowHeight = 40;
    static constexpr int kRingDistance = 10;

    struct Settings {
        std::optional<QDate> selected;
        QDate firstDate;
        QDate lastDate;
        QDate today;
        std::function<void(const QDate&)> onSelected;
    };

    MonthCalendar(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    // Settings with the standard range: 1 January 1970 to 1 January of the year + 50.
    static Settings standard(std::optional<QDate> selected, QDate today);

    // The first day of the month shown.
    QDate shownMonth() const { return m_month; }
    void setShownMonth(const QDate& month);
    bool isYearGrid() const { return m_yearGrid; }
    void setYearGrid(bool on);
    QString headerText() const;

    // Geometry and colours of what is drawn, for the owner and the tests.
    QRect headerRect() const;
    QRect captionRect(int column) const;
    // Empty for a day outside the shown month.
    QRect dayRect(const QDate& date) const;
    QColor dayColour(const QDate& date) const;
    // The ring around the selected day; empty when it is not shown.
    QRectF ringRect() const;
    QRect yearRect(int year) const;
    static QStringList weekdayCaptions();

    QSize sizeHint() const override;
    // The day the keyboard stands on.
    QDate cursorDay() const { return m_cursor; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Arrows move the day (Up and Down a week), PgUp and PgDn the month, Enter or Space picks.
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QRect prevRect() const;
    QRect nextRect() const;
    int yearColumns() const { return 3; }
    int yearScrollMax() const;
    void moveCursor(const QDate& to);
    void pick(const QDate& day);

    KitContext& m_kit;
    Settings m_settings;
    QDate m_month;
    QDate m_cursor;
    bool m_yearGrid = false;
    int m_yearScroll = 0;
};

} // namespace zanth
