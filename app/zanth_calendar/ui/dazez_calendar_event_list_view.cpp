/*
 * Shows a scrolling week of events, one row per day, each with a date column and a timeline drawn
 * partly by hand. A change of the selected day or of the event store leads to buildWeekEvents,
 * which has fillRows hand each row its day and events; the row then rebuilds its timeline only if
 * these differ from what it shows. Events pass through itemsOf, which orders them and settles
 * their texts and colours, before a timeline turns them into tappable entries. The first rows are
 * filled at once and the others one event-loop turn later, so the rows can briefly show days from
 * two different selections.
 */
#include "dazez_calendar_event_list_view.h"

#include "zanth_calendar/ui/dazez_calendar_unaccepted.h"

#include "zanth_calendar/stores/dazez_calendar_events_state.h"
#include "zanth_calendar/stores/dazez_calendar_state.h"
#include "zanth_calendar/ui/dazez_calendar_event_item.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_typography.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/calendar_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_common/utils/helpers.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::calendar {

namespace {

// Anniversaries count as all-day here, so they are listed first, show "Весь день" instead of a
// time span and take the all-day colours.
bool isAllDay(const DazezCalendarEvent& event) {
    return event.eventType == DazezCalendarCreatedEventType::allDay ||
           event.eventType == DazezCalendarCreatedEventType::anniversary;
}

// Used both to draw the day number and to measure its column in fetchDateMaxWidth; the two must
// share a style, or the fixed column width no longer fits the text.
TextStyle dateStyle(const ZanthTheme& t) {
    return t.text(TextRole::headlineSmall).withWeight(400);
}

TextStyle weekdayStyle(const ZanthTheme& t) {
    return t.text(TextRole::titleMedium).withWeight(400).withLineHeight(1.3333);
}


// The "П" of a changed event.
class ModifiedBadge : public QWidget {
public:
    // The letter is painted rather than held in a label, so the accessible name is what tells a
    // screen reader about the change.
    ModifiedBadge(bool past, QWidget* parent) : QWidget(parent), m_past(past) {
        setObjectName(QStringLiteral("DazezCalendarModifiedBadge"));
        setFixedSize(16, 16);
        setAccessibleName(QStringLiteral("Изменено"));
    }
    // These two colours are used directly, without a pick by theme, so the badge looks the same in
    // each theme.
    QColor colour() const {
        return qcolor(m_past ? kCalendarStyle.modifiedBadgePast : kCalendarStyle.modifiedBadge);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour());
        painter.drawRoundedRect(QRectF(rect()), 4, 4);
        QFont font = painter.font();
        font.setPixelSize(12);
        painter.setFont(font);
        painter.setPen(qcolor(ThemeColors().white));
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("П"));
    }

private:
    bool m_past;
};

} // namespace

ZanthSteppersDazezCalendar::ZanthSteppersDazezCalendar(CalendarViewContext& context,
                                                       QList<ZanthSteppersDazezCalendarItem> items,
                                                       QWidget* parent)
    : QWidget(parent), m_context(context), m_items(std::move(items)) {
    setObjectName(QStringLiteral("ZanthSteppersDazezCalendar"));
    auto* column = new QVBoxLayout(this);
    // The left margin of 20 + 8 + 14 = 42 pixels keeps the entries clear of the strip in which
    // paintEvent draws the dots and the line.
    column->setContentsMargins(kLead + kDot + kGap, 0, 0, 0);
    column->setSpacing(0);
    for (int i = 0; i < m_items.size(); ++i) {
        QWidget* entry = buildStepContent(m_items.at(i), i + 1 == m_items.size());
        // Entries are added in the order of the items, so index i means the same event in both
        // lists. paintEvent relies on this when it takes a dot's place from the entry and its
        // colour from the item.
        m_entries << entry;
        column->addWidget(entry);
    }
    // The joining line is painted by hand in a theme colour, so a theme change needs a repaint
    // here. The texts follow the theme through themedText.
    connect(&context.kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
}

QWidget* ZanthSteppersDazezCalendar::buildStepContent(const ZanthSteppersDazezCalendarItem& item, bool last) {
    KitContext& kit = m_context.kit;
    auto* block = new QWidget;
    auto* row = new QHBoxLayout(block);
    // The gap between entries is a bottom margin inside the entry, not layout spacing, so it is
    // part of the entry's height and of its tap surface. The last entry needs only 4 pixels, as
    // nothing follows it.
    row->setContentsMargins(0, 0, 0, last ? 4 : 20);
    row->setSpacing(4);
    if (item.isModified)
        row->addWidget(new ModifiedBadge(item.legend == DazezCalendarEventLegend::pastMeet, block), 0,
                       Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(4);
    const bool pastTitle = item.isPastTitle;
    const bool allDay = item.isAllDayTitle;
    auto* title = themedText(
        kit, item.title,
        [pastTitle, allDay](const ZanthTheme& t) {
            // Past is tested before all-day, so a title with both flags set takes the past colour.
            const QColor colour = pastTitle ? qcolor(t.pick(kCalendarStyle.pastTitle))
                                  : allDay  ? qcolor(kCalendarStyle.allDay)
                                            : qcolor(t.pick(kCalendarStyle.title));
            return t.text(TextRole::bodyLarge).withColour(colour);
        },
        block);
    title->setObjectName(QStringLiteral("ZanthSteppersDazezCalendar__title"));
    title->setMaxLines(3);
    title->setEllipsis(true);
    texts->addWidget(title);
    // Held apart from the title's flag because the two can differ: an all-day event may have a
    // past time under a title that is not past.
    const bool pastTime = item.isPastTime;
    auto* time = themedText(
        kit, item.timeText,
        [pastTime](const ZanthTheme& t) {
            return t.text(TextRole::titleMedium)
                .withWeight(400)
                .withLineHeight(1.3333)
                .withColour(qcolor(t.pick(pastTime ? kCalendarStyle.pastTime : kCalendarStyle.time)));
        },
        block);
    time->setObjectName(QStringLiteral("ZanthSteppersDazezCalendar__time"));
    time->setMaxLines(1);
    time->setEllipsis(true);
    texts->addWidget(time);
    row->addLayout(texts, 1);
    // The wrapper's parent is the timeline itself, so its geometry is in the timeline's
    // coordinates, as dotRects needs. The empty onTap leaves the tap to the detail hook.
    auto* wrapper = new DazezCalendarEventWrapper(m_context.hooks, item.event, block, false, {}, this);
    wrapper->setAccessibleName(item.timeText + QStringLiteral(", ") + item.title.left(512));
    return wrapper;
}

// Worked out from the entries' current geometry at each call, so the dots follow a title that
// wraps after a resize. An entry whose top is at 60 has its dot from x 20 to 28 and from y 68 to
// 76. Before the layout has run the positions mean nothing.
QList<QRectF> ZanthSteppersDazezCalendar::dotRects() const {
    QList<QRectF> out;
    for (QWidget* entry : m_entries)
        out << QRectF(kLead, entry->geometry().top() + 8, kDot, kDot);
    return out;
}

void ZanthSteppersDazezCalendar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QList<QRectF> dots = dotRects();
    const QColor line = qcolor(m_context.kit.theme().pick(kCalendarStyle.stepLine));
    // One line fewer than there are dots; a timeline with no entry or a single one draws none. For
    // entries with tops at 0 and 60, the first dot ends at 16 and the next starts at 68, so the
    // line is 52 pixels high, with its left edge at 24 - 0.5 = 23.5.
    for (int i = 0; i + 1 < dots.size(); ++i) {
        // From under one dot to the top of the next, whatever the entry's height.
        const double x = dots.at(i).center().x() - 0.5;
        painter.fillRect(QRectF(x, dots.at(i).bottom(), 1, dots.at(i + 1).top() - dots.at(i).bottom()), line);
    }
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < dots.size(); ++i) {
        painter.setBrush(m_items.at(i).dotColor);
        painter.drawEllipse(dots.at(i));
    }
}

double DazezCalendarEventListView::fetchDateMaxWidth(KitContext& kit) {
    return QFontMetricsF(dateStyle(kit.theme()).font()).horizontalAdvance(QStringLiteral("30"));
}

QList<ZanthSteppersDazezCalendarItem>
DazezCalendarEventListView::itemsOf(const QList<DazezCalendarEvent>& events) {
    QList<ZanthSteppersDazezCalendarItem> out;
    // Turns one event into an entry. The time's past flag comes from isExpired for both kinds of
    // event; the title's does so only for timed events.
    auto add = [&out](const DazezCalendarEvent& event) {
        ZanthSteppersDazezCalendarItem item;
        item.title = event.title();
        item.event = event;
        item.isModified = event.modified;
        item.legend = event.statusForLegend();
        const bool expired = event.isExpired();
        item.isPastTime = expired;
        if (isAllDay(event)) {
            // An all-day title turns past only once the event's end lies before the current day,
            // so an event that ends today keeps its all-day colour. An invalid end counts as not
            // ended.
            const bool ended = event.end.isValid() && ExtDateTime::isBeforeCurrentDay(event.end);
            item.timeText = QStringLiteral("Весь день");
            item.isPastTitle = ended;
            item.isAllDayTitle = !ended;
            // An ended all-day event gives up the shared all-day colour and shows its own.
            item.dotColor = ended ? event.targetColor() : qcolor(kCalendarStyle.allDay);
        } else {
            item.timeText = event.timeDuration();
            item.isPastTitle = expired;
            item.dotColor = event.targetColor();
        }
        out << item;
    };
    // Two passes instead of a sort: all-day events first, then timed ones, each group in the order
    // received. Timed A, all-day B, timed C comes out as B, A, C. No sorting by start happens
    // here, so the caller's order decides.
    for (const DazezCalendarEvent& event : events)
        if (isAllDay(event))
            add(event);
    for (const DazezCalendarEvent& event : events)
        if (!isAllDay(event))
            add(event);
    return out;
}

// One day of the list: its date column and its timeline, rebuilt only when its events change.
class DazezCalendarEventListView::Events::DayRow : public QWidget {
public:
    DayRow(CalendarViewContext& context, bool withDate, QWidget* parent)
        : QWidget(parent), m_context(context) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        m_row = row;
        if (withDate) {
            m_date = new QWidget(this);
            m_date->setObjectName(QStringLiteral("DazezCalendarEventListView__formattedDay"));
            auto* column = new QVBoxLayout(m_date);
            column->setContentsMargins(0, 0, 0, 4);
            column->setSpacing(4);
            // The two date texts start empty and are plain TextViews, filled and coloured by
            // paintDate; this is why the row listens for theme changes itself.
            m_day = new TextView(QString(), dateStyle(context.kit.theme()), m_date);
            m_day->setAlignment(Qt::AlignLeft);
            m_weekday = new TextView(QString(), weekdayStyle(context.kit.theme()), m_date);
            column->addWidget(m_day);
            column->addWidget(m_weekday);
            column->addStretch(1);
            // Rounded up so that a fractional advance is not cut, plus 8 pixels of room: an
            // advance of 27.3 gives 28 + 8 = 36. It is measured once, when the row is built.
            m_date->setFixedWidth(int(std::ceil(fetchDateMaxWidth(context.kit))) + 8);
            row->addWidget(m_date, 0, Qt::AlignTop);
            connect(&context.kit, &KitContext::themeChanged, this, [this] { paintDate(); });
        }
    }

    // Shows a day and its events. The day is stored before paintDate, which reads it, and the date
    // is painted even when nothing else changed, since whether the day is today can change while
    // its events stay the same.
    void set(const QDate& day, const QList<DazezCalendarEvent>& events) {
        // m_built marks the first call. Without it, a first call with a null day and no events
        // would equal the fields' initial values and return before any content was made.
        const bool same = m_built && day == m_shownDay && events == m_events;
        m_shownDay = day;
        if (m_date)
            paintDate(!events.isEmpty());
        if (same)
            return;
        m_built = true;
        m_events = events;
        // Deleting the content also takes it out of the row's layout and destroys the timeline or
        // the empty text within it, so all three pointers are cleared together. Pointers obtained
        // earlier from timeline() or empty() end here.
        delete m_content;
        m_content = nullptr;
        m_timeline = nullptr;
        m_empty = nullptr;
        if (!events.isEmpty()) {
            m_timeline = new ZanthSteppersDazezCalendar(m_context, itemsOf(events), this);
            m_content = m_timeline;
        } else if (m_date) {
            auto* holder = new QWidget(this);
            auto* layout = new QVBoxLayout(holder);
            layout->setContentsMargins(40, 16, 0, 0);
            m_empty = themedText(
                m_context.kit, QStringLiteral("Нет событий"),
                [](const ZanthTheme& t) {
                    return t.text(TextRole::titleMedium)
                        .withWeight(400)
                        .withColour(qcolor(t.pick(kCalendarStyle.listDay)));
                },
                holder);
            m_empty->setObjectName(QStringLiteral("DazezCalendarEventListView__noEvents"));
            layout->addWidget(m_empty);
            m_content = holder;
        } else {
            // Without a date column an empty day shows no message, only a blank widget, and both
            // timeline() and empty() return null.
            m_content = new QWidget(this);
        }
        m_row->addWidget(m_content, 1, Qt::AlignTop);
    }

    QDate day() const { return m_shownDay; }
    ZanthSteppersDazezCalendar* timeline() const { return m_timeline; }
    TextView* empty() const { return m_empty; }

private:
    // Called without an argument on a theme change, it reuses the last known answer to whether the
    // day has events.
    void paintDate(std::optional<bool> hasEvents = std::nullopt) {
        if (hasEvents)
            m_hasEvents = *hasEvents;
        const ZanthTheme& theme = m_context.kit.theme();
        // Noon keeps the moment on the intended date even where a clock change falls at midnight.
        const QDateTime when(m_shownDay, QTime(12, 0), Qt::LocalTime);
        // Today wins over the other two cases, so today keeps its colour even without events.
        const ArgbPair pair = ExtDateTime::isToday(when) ? kCalendarStyle.listToday
                              : m_hasEvents              ? kCalendarStyle.listDay
                                                         : kCalendarStyle.listEmptyDay;
        const QColor colour = qcolor(theme.pick(pair));
        m_day->setStyle(dateStyle(theme).withColour(colour));
        m_weekday->setStyle(weekdayStyle(theme).withColour(colour));
        m_day->setText(QString::number(m_shownDay.day()));
        m_weekday->setText(helpers::capitalizeFirstLetter(ExtDateTime::ruWeekdayABBR(when)));
        m_date->setAccessibleName(QString::number(m_shownDay.day()) + QLatin1Char(' ') + m_weekday->text());
    }

    CalendarViewContext& m_context;
    QHBoxLayout* m_row = nullptr;
    QWidget* m_date = nullptr;
    TextView* m_day = nullptr;
    TextView* m_weekday = nullptr;
    // The timeline, the holder of the empty text or a blank widget; m_timeline and m_empty are the
    // same object or a child of it, and at most one of them is set.
    QWidget* m_content = nullptr;
    ZanthSteppersDazezCalendar* m_timeline = nullptr;
    TextView* m_empty = nullptr;
    QDate m_shownDay;
    QList<DazezCalendarEvent> m_events;
    bool m_built = false;
    bool m_hasEvents = false;
};

DazezCalendarEventListView::Events::Events(CalendarViewContext& context, bool showWeek, bool hideBanner,
                                           std::optional<QList<DazezCalendarEvent>> events, QWidget* parent)
    : QWidget(parent), m_context(context), m_showWeek(showWeek) {
    setObjectName(QStringLiteral("DazezCalendarEventListView__events"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The banner leads to a page only the route's hooks open.
    if (!hideBanner && context.hooks.openUnacceptedEvents)
        column->addWidget(new DazezCalendarBanner__unacceptedEvents(context, QMargins(0, 12, 0, 12), this));
    // The week form wins: events are ignored when showWeek is set. With neither, the column holds
    // at most the banner and the stretch.
    if (showWeek) {
        column->addSpacing(16);
        for (int i = 0; i < 7; ++i) {
            auto* row = new DayRow(context, true, this);
            m_rows << row;
            column->addWidget(row);
            if (i < 6) {
                column->addSpacing(16);
                column->addWidget(new ZanthDivider(context.kit, this));
                column->addSpacing(16);
            } else {
                column->addSpacing(32);
            }
        }
        column->addSpacing(24);
        // The store is looked up once for the binding. If there is none at this point, only a
        // change of the selected day refills the rows.
        DazezCalendarState* root = &context.root;
        if (DazezCalendarEventsState* store = root->eventsState())
            bindAll(this, {root->selectedDay().bindableValue(), store->eventsByDays().bindableRevision()},
                    [this] { buildWeekEvents(); });
        else
            bindAll(this, {root->selectedDay().bindableValue()}, [this] { buildWeekEvents(); });
    } else if (events) {
        column->addSpacing(8);
        auto* row = new DayRow(context, false, this);
        m_rows << row;
        column->addWidget(row);
        // The null date is harmless, as a row without a date column does not paint it; days() then
        // returns one null date.
        row->set(QDate(), *events);
        column->addSpacing(24);
    }
    column->addStretch(1);
}

void DazezCalendarEventListView::Events::buildWeekEvents() {
    // The first days fill the screen: they are built now, the rest in the next turn, so that the
    // page's first frame does not wait for a week of long days.
    fillRows(0, kFirstRows);
    if (m_rows.size() > kFirstRows && !m_restPending) {
        m_restPending = true;
        // Several changes within one turn share a single timer, and no update is lost, because
        // fillRows reads the selected day and the store when it runs. With this as the context,
        // the timer does not fire after the column is destroyed. Until it fires, rows 2 to 6 keep
        // their earlier days, or null dates on the first build.
        QTimer::singleShot(0, this, [this] {
            m_restPending = false;
            fillRows(kFirstRows, int(m_rows.size()));
        });
    }
}

// Fills the rows from up to but not including to. The row index is the offset from the selected
// day: with 30 January selected, row 2 shows 1 February. Without a store each day counts as empty.
void DazezCalendarEventListView::Events::fillRows(int from, int to) {
    DazezCalendarEventsState* store = m_context.root.eventsState();
    const QDate first = m_context.root.selectedDay().value().date();
    for (int i = from; i < to && i < m_rows.size(); ++i) {
        const QDate day = first.addDays(i);
        const QDateTime key(day, QTime(0, 0), Qt::LocalTime);
        m_rows.at(i)->set(day, store ? store->eventsByDays().list(ExtDateTime::dayKey(key))
                                     : QList<DazezCalendarEvent>());
    }
}

QList<QDate> DazezCalendarEventListView::Events::days() const {
    QList<QDate> out;
    for (DayRow* row : m_rows)
        out << row->day();
    return out;
}

// Null both for a day that is not shown and for one without events. The pointer holds only until
// that row is rebuilt.
ZanthSteppersDazezCalendar* DazezCalendarEventListView::Events::timelineOf(const QDate& day) const {
    for (DayRow* row : m_rows)
        if (row->day() == day)
            return row->timeline();
    return nullptr;
}

TextView* DazezCalendarEventListView::Events::emptyTextOf(const QDate& day) const {
    for (DayRow* row : m_rows)
        if (row->day() == day)
            return row->empty();
    return nullptr;
}

DazezCalendarEventListView::DazezCalendarEventListView(CalendarViewContext& context, QWidget* parent)
    : QScrollArea(parent) {
    setObjectName(QStringLiteral("DazezCalendarEventListView"));
    setAccessibleName(QStringLiteral("События"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    viewport()->setAutoFillBackground(false);
    auto* holder = new QWidget;
    holder->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(20, 4, 20, 0);
    m_events = new Events(context, true, false, std::nullopt, holder);
    layout->addWidget(m_events);
    // The area takes ownership of the holder, whose layout is already in place by now, as
    // QScrollArea requires for the content to be sized and shown.
    setWidget(holder);
    // The area fills its widget's ground itself; the page's ground shows through instead.
    holder->setAutoFillBackground(false);
}

} // namespace zanth::calendar
