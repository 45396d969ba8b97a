/*
 * Lays out a year as one scrolling column of month names and week rows and animates its
 * appearance. The store's item list drives it: build() turns the list into headers, rows and the
 * map from date to cell, place() walks the list again to stack them, and restyle() gives the cells
 * their colours and selection. replay() runs on show, and when loading ends while the view is
 * visible; it hides the cells, reveals them row by row on timers and sets the scroll going. Keys
 * pressed on a cell reach eventFilter(), which finds neighbouring days through the map.
 */
#include "dazez_calendar_work_year_view.h"

#include "zanth_calendar/stores/calendar_view_states.h"
#include "zanth_calendar/stores/dazez_calendar_state.h"
#include "zanth_calendar/stores/dazez_calendar_work_year_view_state_local.h"
#include "zanth_calendar/ui/dazez_calendar_day.h"
#include "zanth_calendar/ui/dazez_calendar_day_info.h"
#include "zanth_calendar/ui/dazez_calendar_weeks_inline.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVariantAnimation>

#include <chrono>

namespace zanth::calendar {

namespace {

// The rule is drawn at this x in headers and rows alike; place() stacks them without gaps, so it
// reads as one line down the column.
constexpr int kNumberColumn = 36;
constexpr int kRightGap = 12;

QDateTime yearMidnight(const QDate& day) {
    return QDateTime(day, QTime(0, 0), Qt::LocalTime);
}

// A month's name over its rows, with the column's rule along its left edge.
class MonthHeader : public QWidget {
public:
    MonthHeader(KitContext& kit, const QString& name, QWidget* parent) : QWidget(parent), m_kit(kit), m_name(name) {
        setObjectName(QStringLiteral("DazezCalendarWorkYearView__month"));
        setAccessibleName(name);
        setFixedHeight(WorkYearLayout::kHeaderHeight);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    const QString& name() const { return m_name; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const ZanthTheme& theme = m_kit.theme();
        painter.fillRect(QRect(kNumberColumn, 0, 1, height()), qcolor(theme.colors().divider));
        painter.setFont(theme.text(TextRole::bodyLarge).withSize(16).font());
        painter.setPen(qcolor(theme.colors().bodyText));
        painter.drawText(QRect(kNumberColumn, 24, width() - kNumberColumn, 20), Qt::AlignCenter, m_name);
    }

private:
    KitContext& m_kit;
    QString m_name;
};

} // namespace

// Cells are made just for the days of the row's month, in the order of days(). resizeEvent() and
// build() skip the same days to match cells to slots and dates. The cells start hidden until
// replay() reveals them.
DazezCalendarWorkYearView::Row::Row(KitContext& kit, WorkYearItem item, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_item(std::move(item)) {
    setObjectName(QStringLiteral("DazezCalendarWorkYearView__row"));
    setFixedHeight(WorkYearLayout::kRowHeight);
    for (const QDate& day : m_item.days()) {
        if (m_item.isOutOfMonth(day))
            continue;
        auto* cell = new DazezCalendarDay(kit, this);
        cell->setObjectName(QStringLiteral("DazezCalendarWorkYearView__day"));
        // Cells take the focus by click or from focusDay() but not by Tab, so the year is one tab
        // stop and focusInEvent() picks the day.
        cell->setFocusPolicy(Qt::ClickFocus);
        FocusRing::attach(cell);
        cell->hide();
        m_cells << cell;
    }
}

void DazezCalendarWorkYearView::Row::setCellsShown(bool shown) {
    m_shown = shown;
    for (DazezCalendarDay* cell : m_cells)
        cell->setVisible(shown);
}

void DazezCalendarWorkYearView::Row::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Seven slots share the width right of the number; a day of another month leaves its slot empty.
    const double slot = std::max(0.0, double(width() - kNumberColumn - kRightGap) / 7);
    const QList<QDate> days = m_item.days();
    // The index i counts slots and next counts cells. At a width of 398 a slot is (398 - 36 - 12)
    // / 7 = 50 wide; in a month that starts on a Wednesday the first cell is centred in slot 2,
    // from 136 to 186.
    int next = 0;
    for (int i = 0; i < 7 && next < m_cells.size(); ++i) {
        if (m_item.isOutOfMonth(days.at(i)))
            continue;
        const double x = kNumberColumn + i * slot + (slot - DazezCalendarDay::kSize) / 2;
        m_cells.at(next++)->move(int(std::lround(x)), 0);
    }
}

void DazezCalendarWorkYearView::Row::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const ZanthTheme& theme = m_kit.theme();
    painter.fillRect(QRect(kNumberColumn, 0, 1, height()), qcolor(theme.colors().divider));
    painter.setFont(theme.text(TextRole::bodySmall).withSize(12).font());
    painter.setPen(qcolor(theme.colors().hintText));
    painter.drawText(QRect(0, 0, kNumberColumn, kNumberColumn), Qt::AlignCenter, QString::number(m_item.number()));
}

DazezCalendarWorkYearView::DazezCalendarWorkYearView(CalendarViewContext& context, QWidget* parent)
    : QScrollArea(parent), m_context(context) {
    setObjectName(QStringLiteral("DazezCalendarWorkYearView"));
    setAccessibleName(QStringLiteral("Производственный календарь"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    // Made without a parent because setWidget() takes ownership. The scroll area does not resize
    // it, so place() has to.
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("DazezCalendarWorkYearView__content"));
    setWidget(m_content);
    viewport()->setAutoFillBackground(false);
    m_content->setAutoFillBackground(false);
    m_scroll = new QVariantAnimation(this);
    m_scroll->setDuration(kScrollMs);
    m_scroll->setEasingCurve(QEasingCurve::Linear);
    connect(m_scroll, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { verticalScrollBar()->setValue(v.toInt()); });
    if (DazezCalendarWorkYearViewStateLocal* year = store()) {
        bind(this, year->bindableDays(), [this](const QHash<QString, Day>&) { restyle(); });
        // A load that ends while the view is hidden needs nothing here, since showEvent() replays
        // anyway.
        bind(this, year->network().bindableIsLoading(), [this](bool loading) {
            if (!loading && isVisible())
                replay();
        });
    }
    bind(this, m_context.root.selectedDay().bindableValue(), [this](const QDateTime&) { restyle(); });
    connect(&m_context.kit, &KitContext::themeChanged, this, [this] {
        restyle();
        m_content->update();
    });
    build();
}

DazezCalendarWorkYearView::~DazezCalendarWorkYearView() = default;

DazezCalendarWorkYearViewStateLocal* DazezCalendarWorkYearView::store() const {
    return m_context.root.workYearViewStateLocal();
}

void DazezCalendarWorkYearView::build() {
    DazezCalendarWorkYearViewStateLocal* year = store();
    if (!year || !m_rows.isEmpty() || year->workYearItems().isEmpty())
        return;
    for (const WorkYearItem& item : year->workYearItems()) {
        if (!item.isWeek()) {
            m_headers << new MonthHeader(m_context.kit, item.name, m_content);
            continue;
        }
        auto* row = new Row(m_context.kit, item, m_content);
        for (DazezCalendarDay* cell : row->cells()) {
            cell->installEventFilter(this);
            cell->setOnTap([this](const QDateTime& date) { onSelect(date.date()); });
            cell->setOnLongPress([this](const QDateTime& date) {
                if (m_context.hooks.showDayInfo)
                    m_context.hooks.showDayInfo(date);
            });
        }
        m_rows << row;
    }
    // Rows added while the view is already on screen stay hidden until show() is called. The
    // counter must skip the same days as the Row constructor, or dates would lead to the wrong
    // cells.
    for (Row* row : m_rows) {
        row->show();
        int next = 0;
        for (const QDate& day : row->item().days())
            if (!row->item().isOutOfMonth(day))
                m_cells.insert(day, row->cells().at(next++));
    }
    for (QWidget* header : m_headers)
        header->show();
    restyle();
    place();
}

void DazezCalendarWorkYearView::restyle() {
    DazezCalendarWorkYearViewStateLocal* year = store();
    if (!year)
        return;
    const bool light = !m_context.kit.theme().isDark();
    const QDate selected = m_context.root.selectedDay().value().date();
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
        DazezCalendarDay::Look look;
        look.date = yearMidnight(it.key());
        look.showMarkers = false;
        look.isSelected = it.key() == selected;
        look.kindColour = QColor::fromRgba(year->fetchDayTypeColor(it.key(), light));
        look.kindName = year->fetchDayTypeName(it.key());
        it.value()->setLook(std::move(look));
    }
}

// Walks the items in the order build() used, so r and h find the matching widgets: a header, two
// weeks and a header take header 0, rows 0 and 1, then header 1. The sum of the heights so far is
// the next widget's top.
void DazezCalendarWorkYearView::place() {
    const int w = viewport()->width();
    int y = 0;
    int r = 0;
    int h = 0;
    DazezCalendarWorkYearViewStateLocal* year = store();
    if (year && !m_rows.isEmpty()) {
        for (const WorkYearItem& item : year->workYearItems()) {
            QWidget* widget = item.isWeek() ? static_cast<QWidget*>(m_rows.at(r++)) : m_headers.at(h++);
            const int height = item.isWeek() ? WorkYearLayout::kRowHeight : WorkYearLayout::kHeaderHeight;
            widget->setGeometry(0, y, w, height);
            y += height;
        }
    }
    // A header's height of room under the last row.
    m_content->resize(w, y + WorkYearLayout::kHeaderHeight);
}

// Can run again while an earlier pass is under way: the old timers are dropped before the cells
// are hidden, and the appearance starts over.
void DazezCalendarWorkYearView::replay() {
    build();
    DazezCalendarWorkYearViewStateLocal* year = store();
    if (!year || m_rows.isEmpty())
        return;
    m_timers.clear();
    m_scrollTimer.reset();
    for (Row* row : m_rows) {
        row->setCellsShown(false);
        // With a pause of 20 ms the row of index 5 appears after 100 ms. A delay of 0 shows the
        // row within this call, without a timer.
        const int delay = row->item().index * m_staggerMs;
        if (delay <= 0) {
            row->setCellsShown(true);
            continue;
        }
        m_timers.push_back(timers::singleShot(std::chrono::milliseconds(delay), [row] { row->setCellsShown(true); }));
    }
    const int month = m_context.root.selectedDay().value().date().month();
    const std::optional<WorkYearScrollTarget> target =
        workYearScrollTarget(year->workYearItems(), year->workYearItemsYear(), month);
    m_scrollTarget = target ? std::optional<int>(target->offset) : std::nullopt;
    if (!target)
        return;
    // The scroll starts ten rows before the month's row appears.
    const int wait = std::max(0, target->rowIndex - 10) * m_staggerMs;
    const int offset = target->offset;
    // For rowIndex 24 and a pause of 20 ms the wait is (24 - 10) * 20 = 280 ms; a rowIndex up to
    // 10 gives no wait.
    m_scrollTimer = timers::singleShot(std::chrono::milliseconds(wait), [this, offset] {
        m_scroll->stop();
        // Read when the timer fires, so the animation goes on from wherever the user has scrolled
        // to by then.
        m_scroll->setStartValue(verticalScrollBar()->value());
        m_scroll->setEndValue(offset);
        m_scroll->start();
    });
}

// Without a store the day is still selected, but no meetings are loaded and no sheet opens.
void DazezCalendarWorkYearView::onSelect(const QDate& day) {
    m_context.root.selectedDay().set(yearMidnight(day));
    DazezCalendarWorkYearViewStateLocal* year = store();
    if (!year)
        return;
    DazezEventsForDayStateLocal* events = &year->eventsForDayStateLocal();
    spawn(events, events->loadEventsForDay(yearMidnight(day)), "the day's meetings");
    if (m_context.hooks.showSheet)
        m_context.hooks.showSheet(new DazezCalendarDayInfo(m_context, *year));
}

// isHidden() tells whether the cell itself is hidden, so a revealed cell is returned even while
// the whole view is off screen, when isVisible() would be false.
DazezCalendarDay* DazezCalendarWorkYearView::cellOf(const QDate& day) const {
    DazezCalendarDay* cell = m_cells.value(day);
    return cell && !cell->isHidden() ? cell : nullptr;
}

void DazezCalendarWorkYearView::focusDay(const QDate& day) {
    DazezCalendarDay* cell = m_cells.value(day);
    if (!cell)
        return;
    // A hidden widget cannot take the focus, so the row is revealed ahead of its timer, which
    // later just shows it again.
    if (auto* row = qobject_cast<Row*>(cell->parentWidget()); row && !row->cellsShown())
        row->setCellsShown(true);
    cell->setFocus(Qt::TabFocusReason);
    ensureWidgetVisible(cell, 0, WorkYearLayout::kHeaderHeight);
}

void DazezCalendarWorkYearView::focusInEvent(QFocusEvent* event) {
    QScrollArea::focusInEvent(event);
    // The column's focus goes to the selected day, or the first day of the year.
    const QDate selected = m_context.root.selectedDay().value().date();
    // The selected day may lie outside the year shown; then 1 January takes the focus. If there is
    // no such year either, the focus stays on the view.
    if (m_cells.contains(selected))
        focusDay(selected);
    else if (DazezCalendarWorkYearViewStateLocal* year = store(); year && year->workYearItemsYear() > 0)
        focusDay(QDate(year->workYearItemsYear(), 1, 1));
}

bool DazezCalendarWorkYearView::eventFilter(QObject* watched, QEvent* event) {
    auto* cell = qobject_cast<DazezCalendarDay*>(watched);
    if (!cell || event->type() != QEvent::KeyPress)
        return QScrollArea::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const QDate day = cell->look().date.date();
    if (isLongPressKey(key)) {
        if (m_context.hooks.showDayInfo)
            m_context.hooks.showDayInfo(cell->look().date);
        return true;
    }
    if (isDayTapKey(key)) {
        onSelect(day);
        return true;
    }
    const int step = weekGridArrowStep(key);
    if (!step)
        return false;
    // An arrow that leaves the year, such as Up from 3 January to 27 December, finds no cell and
    // moves nothing, yet the key is consumed and does not scroll the column.
    if (m_cells.contains(day.addDays(step)))
        focusDay(day.addDays(step));
    return true;
}

// Rows built earlier are first fitted to the present width, so the content has its size before
// replay() sets the scroll going.
void DazezCalendarWorkYearView::showEvent(QShowEvent* event) {
    QScrollArea::showEvent(event);
    place();
    replay();
}

// A resize changes widths but no row's top, so a scroll under way keeps a valid offset.
void DazezCalendarWorkYearView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    place();
}

} // namespace zanth::calendar
