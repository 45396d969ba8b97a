/*
 * Paints a month of days or a scrollable grid of years in one widget and handles mouse, wheel and
 * keyboard itself. The shown month, the keyboard's day, the grid flag and the scroll offset are
 * the state; input changes them and asks for a repaint. Painting and hit testing share the same
 * rectangle functions, so a click lands on what is drawn. The shown month is kept as the first day
 * of a month, which the day geometry relies on. Picking a day stores it and then calls the owner's
 * handler.
 */
#include "month_calendar.h"

#include "zanth_common/models/calendar/mock_days.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/utils/icu_date_format.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>

namespace zanth {

namespace {

constexpr int kYearRowHeight = 52;
// The drop-down chevron points down; a quarter turn makes it point to a side.
constexpr char32_t kChevron = 59412;

// Moves the origin to the centre of the box so that the glyph turns in place. Positive degrees
// turn clockwise, so the downward chevron points left at 90 and right at -90.
void paintChevron(QPainter& p, const QRect& box, double degrees, const QColor& colour) {
    p.save();
    p.translate(QRectF(box).center());
    p.rotate(degrees);
    glyph::paint(p, QRectF(-box.width() / 2.0, -box.height() / 2.0, box.width(), box.height()), kChevron, 20,
                 colour, ZanthTheme::iconFamily());
    p.restore();
}

// Lets months be compared as dates: two days share a month exactly when this gives the same
// result.
QDate firstOfMonth(const QDate& date) {
    return QDate(date.year(), date.month(), 1);
}

} // namespace

MonthCalendar::MonthCalendar(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    setObjectName(QStringLiteral("MonthCalendar"));
    // An invalid bound falls back to the standard range, and the upper one then needs a valid
    // today.
    if (!m_settings.firstDate.isValid())
        m_settings.firstDate = QDate(1970, 1, 1);
    if (!m_settings.lastDate.isValid())
        m_settings.lastDate = QDate(m_settings.today.year() + 50, 1, 1);
    const QDate start = m_settings.selected.value_or(m_settings.today);
    // A start outside the range opens the nearest allowed day's month. With firstDate on 10 May,
    // m_month is 1 May, so it may lie before firstDate. std::clamp needs firstDate to be no later
    // than lastDate.
    m_month = firstOfMonth(std::clamp(start, m_settings.firstDate, m_settings.lastDate));
    m_cursor = std::clamp(start, m_settings.firstDate, m_settings.lastDate);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    FocusRing::attach(this);
    // Colours and fonts are read from the theme while painting, so a repaint is enough after a
    // change.
    connect(&m_kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
}

// A step past either end of the range stops at the bound, and the shown month follows the day.
void MonthCalendar::moveCursor(const QDate& to) {
    m_cursor = std::clamp(to, m_settings.firstDate, m_settings.lastDate);
    setShownMonth(m_cursor);
}

void MonthCalendar::pick(const QDate& d) {
    m_settings.selected = d;
    m_cursor = d;
    update();
    if (m_settings.onSelected) {
        // Calls a copy, so the handler may replace or destroy the calendar while it runs; for the
        // same reason nothing touches a member after the call.
        const auto onSelected = m_settings.onSelected;
        onSelected(d);
    }
}

void MonthCalendar::keyPressEvent(QKeyEvent* event) {
    // Up and Down move by a whole row of the grid, that is by yearColumns() years.
    if (m_yearGrid) {
        // The year grid: arrows move the year, Enter opens it, Escape goes back to the days.
        const int years[] = {-1, 1, -yearColumns(), yearColumns()};
        const int keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
        for (int i = 0; i < 4; ++i) {
            if (event->key() == keys[i]) {
                moveCursor(m_cursor.addYears(years[i]));
                // Called again although the grid is already open, because it scrolls the new year
                // into view.
                setYearGrid(true);
                return;
            }
        }
        // moveCursor() has already shown the month of the chosen year, so these keys only need to
        // close the grid.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
            event->key() == Qt::Key_Space || event->key() == Qt::Key_Escape) {
            setYearGrid(false);
            return;
        }
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
        // Moves from m_cursor, which the mouse's month arrows leave alone: after paging by mouse,
        // this key returns to the month of the cursor.
        moveCursor(m_cursor.addDays(-1));
        return;
    case Qt::Key_Right:
        moveCursor(m_cursor.addDays(1));
        return;
    case Qt::Key_Up:
        moveCursor(m_cursor.addDays(-7));
        return;
    case Qt::Key_Down:
        moveCursor(m_cursor.addDays(7));
        return;
    case Qt::Key_PageUp:
        // addMonths() falls back to the last day of a shorter month: 31 March becomes 28 or 29
        // February.
        moveCursor(m_cursor.addMonths(-1));
        return;
    case Qt::Key_PageDown:
        moveCursor(m_cursor.addMonths(1));
        return;
    case Qt::Key_Home:
        moveCursor(m_month);
        return;
    case Qt::Key_End:
        // The day before the next month's first, whatever the length: from 1 February 2024 to 1
        // March and back to 29 February.
        moveCursor(m_month.addMonths(1).addDays(-1));
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Holding the key down picks once; the repeats are swallowed.
        if (!event->isAutoRepeat())
            pick(m_cursor);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// The constructor uses the same bounds for invalid dates, so the two have to change together.
MonthCalendar::Settings MonthCalendar::standard(std::optional<QDate> selected, QDate today) {
    Settings s;
    s.selected = selected;
    s.today = today;
    s.firstDate = QDate(1970, 1, 1);
    s.lastDate = QDate(today.year() + 50, 1, 1);
    return s;
}

// Must start on Monday and have seven entries: dayRect() puts Monday in column 0, and paintEvent()
// reads indexes 0 to 6.
QStringList MonthCalendar::weekdayCaptions() {
    return {QStringLiteral("ПН"), QStringLiteral("ВТ"), QStringLiteral("СР"), QStringLiteral("ЧТ"),
            QStringLiteral("ПТ"), QStringLiteral("СБ"), QStringLiteral("ВС")};
}

// Clamps by month, not by day, so the months holding firstDate and lastDate can be shown even when
// only partly in range. The keyboard's day stays where it is.
void MonthCalendar::setShownMonth(const QDate& month) {
    const QDate first = firstOfMonth(m_settings.firstDate);
    const QDate last = firstOfMonth(m_settings.lastDate);
    m_month = std::clamp(firstOfMonth(month), first, last);
    update();
}

void MonthCalendar::setYearGrid(bool on) {
    m_yearGrid = on;
    if (on) {
        // The shown year in view.
        const int row = (m_month.year() - m_settings.firstDate.year()) / yearColumns();
        const int visibleRows = std::max(1, (height() - kHeaderHeight) / kYearRowHeight);
        // Puts the year's row near the middle. At a height of 336, (336 - 48) / 52 gives 5 visible
        // rows; with a range from 1970, 2024 is in row 18, so the scroll is (18 - 2) * 52 = 832
        // before clamping.
        m_yearScroll = std::clamp((row - visibleRows / 2) * kYearRowHeight, 0, yearScrollMax());
    }
    update();
}

QString MonthCalendar::headerText() const {
    // Noon is used because a clock change can make midnight a time that does not exist.
    return icu_format::formatSkeleton(QDateTime(m_month, QTime(12, 0)), QStringLiteral("yMMMM"));
}

QSize MonthCalendar::sizeHint() const {
    // Six rows cover the longest case: a 31-day month starting on Saturday fills 5 + 31 = 36
    // cells. The vertical policy is fixed, so this height, 336, is what layouts use.
    return QSize(350, kHeaderHeight + kCaptionHeight + 6 * kRowHeight + 8);
}

QRect MonthCalendar::headerRect() const {
    // Leaves 48 px on each side for the arrows, so the three click areas do not overlap.
    return QRect(48, 0, std::max(0, width() - 96), kHeaderHeight);
}

QRect MonthCalendar::prevRect() const {
    return QRect(8, (kHeaderHeight - 40) / 2, 40, 40);
}

QRect MonthCalendar::nextRect() const {
    return QRect(width() - 48, (kHeaderHeight - 40) / 2, 40, 40);
}

QRect MonthCalendar::captionRect(int column) const {
    const double cell = (width() - 16) / 7.0;
    // The column is multiplied by the fractional cell before truncating, so rounding does not add
    // up: at width 350 the last column starts at 8 + 286 = 294, where whole 47 px cells would give
    // 290.
    return QRect(8 + static_cast<int>(column * cell), kHeaderHeight, static_cast<int>(cell), kCaptionHeight);
}

QRect MonthCalendar::dayRect(const QDate& date) const {
    if (m_yearGrid || !date.isValid() || firstOfMonth(date) != m_month)
        return {};
    const int offset = m_month.dayOfWeek() - 1; // Monday first
    // Counts cells from the Monday of the first row. 1 May 2024 is a Wednesday, so the offset is 2
    // and 15 May has index 16: column 2, row 2, top at 48 + 40 + 80 = 168.
    const int index = offset + date.day() - 1;
    const double cell = (width() - 16) / 7.0;
    return QRect(8 + static_cast<int>((index % 7) * cell),
                 kHeaderHeight + kCaptionHeight + (index / 7) * kRowHeight, static_cast<int>(cell),
                 kRowHeight);
}

QColor MonthCalendar::dayColour(const QDate& date) const {
    // The order of the tests decides: a non-working day keeps its colour even when it is today or
    // out of range, while a SHORT day falls through to the other rules.
    if (const auto day = mockDay(date); day && day->type != DayType::SHORT)
        return qcolor(m_kit.theme().pick(kMonthCalendarStyle.holiday));
    if (date == m_settings.today)
        return qcolor(m_kit.theme().colors().accentText);
    if (date < m_settings.firstDate || date > m_settings.lastDate)
        return qcolor(m_kit.theme().colors().hintText);
    return qcolor(m_kit.theme().colors().bodyText);
}

QRectF MonthCalendar::ringRect() const {
    if (!m_settings.selected)
        return {};
    const QRect cell = dayRect(*m_settings.selected);
    if (cell.isEmpty())
        return {};
    const QFontMetricsF metrics(m_kit.theme().text(TextRole::bodyLarge).font());
    const QString number = QString::number(m_settings.selected->day());
    // The larger of the number's width and height makes a circle that encloses one or two digits
    // with the same padding.
    const double side = std::max(metrics.horizontalAdvance(number), metrics.height()) + 2.0 * kRingDistance;
    const QPointF centre = QRectF(cell).center();
    return QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side);
}

int MonthCalendar::yearScrollMax() const {
    const int years = m_settings.lastDate.year() - m_settings.firstDate.year() + 1;
    // Rounds up so that a partly filled last row counts: 105 years make 35 rows, 106 make 36.
    const int rows = (years + yearColumns() - 1) / yearColumns();
    return std::max(0, rows * kYearRowHeight - (height() - kHeaderHeight));
}

QRect MonthCalendar::yearRect(int year) const {
    if (!m_yearGrid || year < m_settings.firstDate.year() || year > m_settings.lastDate.year())
        return {};
    const int index = year - m_settings.firstDate.year();
    const double cell = (width() - 16) / static_cast<double>(yearColumns());
    return QRect(8 + static_cast<int>((index % yearColumns()) * cell),
                 kHeaderHeight + (index / yearColumns()) * kYearRowHeight - m_yearScroll,
                 static_cast<int>(cell), kYearRowHeight);
}

void MonthCalendar::paintEvent(QPaintEvent*) {
    const ZanthTheme& theme = m_kit.theme();
    const TextStyle body = theme.text(TextRole::bodyLarge);
    const QColor green = qcolor(theme.colors().brandGreen);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(body.font());
    p.setPen(qcolor(theme.colors().accentText));
    p.drawText(headerRect(), Qt::AlignCenter, headerText());
    if (!m_yearGrid) {
        const QColor arrows = qcolor(theme.colors().icon);
        paintChevron(p, prevRect(), 90, arrows);
        paintChevron(p, nextRect(), -90, arrows);
        p.setFont(body.font());
        p.setPen(qcolor(theme.colors().typographyGrey));
        const QStringList captions = weekdayCaptions();
        for (int c = 0; c < 7; ++c)
            p.drawText(captionRect(c), Qt::AlignCenter, captions.at(c));
        for (QDate d = m_month; d.month() == m_month.month(); d = d.addDays(1)) {
            p.setPen(dayColour(d));
            p.drawText(dayRect(d), Qt::AlignCenter, QString::number(d.day()));
        }
        if (const QRectF ring = ringRect(); !ring.isEmpty()) {
            p.setPen(QPen(green, 1));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(ring);
        }
        // The day the arrows stand on.
        if (const QRect cell = dayRect(m_cursor); !cell.isEmpty() && FocusRing::shows(this)) {
            QPainterPath around;
            around.addRoundedRect(QRectF(cell).adjusted(2, 2, -2, -2), 8, 8);
            FocusRing::paint(p, this, around);
        }
        return;
    }
    // Keeps half-scrolled rows from being painted over the header.
    p.setClipRect(QRect(0, kHeaderHeight, width(), height() - kHeaderHeight));
    for (int year = m_settings.firstDate.year(); year <= m_settings.lastDate.year(); ++year) {
        const QRect r = yearRect(year);
        if (r.bottom() < kHeaderHeight || r.top() > height())
            continue;
        // The highlight follows the shown month, not the selected day, so it moves with the arrow
        // keys.
        if (year == m_month.year()) {
            p.setPen(Qt::NoPen);
            p.setBrush(green);
            p.drawRoundedRect(QRectF(r).adjusted(8, 10, -8, -10), 16, 16);
            p.setPen(Qt::white);
        } else {
            p.setPen(body.colour);
        }
        p.drawText(r, Qt::AlignCenter, QString::number(year));
    }
}

void MonthCalendar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    // Tested first because the header works in both modes, to open the grid and to close it.
    if (headerRect().contains(at)) {
        setYearGrid(!m_yearGrid);
        return;
    }
    if (m_yearGrid) {
        for (int year = m_settings.firstDate.year(); year <= m_settings.lastDate.year(); ++year) {
            // The check on y is needed because a scrolled row can reach under the header strip,
            // beside the header's own area.
            if (yearRect(year).contains(at) && at.y() >= kHeaderHeight) {
                // Keeps the month and changes the year, clamped to the range: if lastDate is 1
                // January 2074, choosing 2074 from May shows January.
                setShownMonth(QDate(year, m_month.month(), 1));
                setYearGrid(false);
                return;
            }
        }
        return;
    }
    if (prevRect().contains(at)) {
        setShownMonth(m_month.addMonths(-1));
        return;
    }
    if (nextRect().contains(at)) {
        setShownMonth(m_month.addMonths(1));
        return;
    }
    for (QDate d = m_month; d.month() == m_month.month(); d = d.addDays(1)) {
        // Days outside the range are painted but cannot be picked.
        if (dayRect(d).contains(at) && d >= m_settings.firstDate && d <= m_settings.lastDate) {
            pick(d);
            return;
        }
    }
}

void MonthCalendar::wheelEvent(QWheelEvent* event) {
    if (!m_yearGrid) {
        // The base class ignores the event, so a scrolling parent can use it.
        QWidget::wheelEvent(event);
        return;
    }
    // A usual wheel notch of 120 moves the grid by 60 px, a little over one row.
    m_yearScroll = std::clamp(m_yearScroll - event->angleDelta().y() / 2, 0, yearScrollMax());
    update();
    event->accept();
}

} // namespace zanth
