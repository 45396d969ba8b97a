/*
 * Builds the calendar screen: a state object picks the day and starts the loads, a bar shows the
 * month, the day strip and the actions, and one content view stands below it. Changes in the root
 * store reach the bar through bindings; the bar gives its strip box a target height, and the box
 * reports each step of its slide back, so that bar and page lay themselves out again. The child
 * views read stores that come with the root store's start, so they are built after it. Loads are
 * spawned on the stores, not on the widget that asked for them.
 */
#include "dazez_calendar_page.h"

#include "zanth_calendar/pages/dazez_calendar_change_view_bottom_sheet.h"
#include "zanth_calendar/stores/dazez_calendar_events_state.h"
#include "zanth_calendar/stores/dazez_calendar_state.h"
#include "zanth_calendar/ui/calendar_select_user_button.h"
#include "zanth_calendar/stores/dazez_calendar_work_year_view_state_local.h"
#include "zanth_calendar/ui/dazez_calendar_day_info.h"
#include "zanth_calendar/ui/dazez_calendar_work_year_view.h"
#include "zanth_calendar/ui/dazez_calendar_day.h"
#include "zanth_calendar/ui/dazez_calendar_day_view.h"
#include "zanth_calendar/ui/dazez_calendar_week_view.h"
#include "zanth_calendar/ui/dazez_calendar_event_list_view.h"
#include "zanth_calendar/ui/dazez_calendar_month.h"
#include "zanth_calendar/ui/dazez_calendar_weeks_inline.h"
#include "zanth_common/stores/assistants_state.h"
#include "zanth_common/stores/calendar/dazez_notes_state.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/pull_to_refresh.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_circular_progress_indicator.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_retry_view.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/calendar_styles.h"
#include "zanth_common/ui/theme/theme_palette.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_common/utils/helpers.h"
#include "zanth_common/utils/icu_date_format.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace zanth::calendar {

namespace {

constexpr char32_t kUpdateGlyph = 0xE925;
constexpr char32_t kLegendGlyph = 0xE96A;
constexpr char32_t kChangeViewGlyph = 0xE875;
constexpr char32_t kCreateGlyph = 0xE884;
constexpr char32_t kArrowGlyph = 0xE814;

bool isWeekMode(CalendarView view) {
    return view == CalendarView::WEEK5 || view == CalendarView::WEEK7;
}

// In these modes the strip can be a single week or an expanded month, so they get the arrow that
// toggles it. A mode added here also gains kArrowRowHeight in the bar's height and in the
// content's top offset.
bool hasArrow(CalendarView view) {
    return view == CalendarView::TIMETABLE || view == CalendarView::DAY;
}

// Without a MonthExpandedState the strip counts as one row, the height of a single week.
int weekRows(DazezCalendarState& root) {
    MonthExpandedState* month = root.monthExpandedState();
    return month ? month->monthViewWeeksCount() : 1;
}

// The week grid's column lines, drawn over the strip of the week modes.
class ColumnLines : public QWidget {
public:
    // The lines lie over the week strip, so mouse events must pass through them or the days could
    // not be tapped. A new week length or theme needs no more than a repaint, since paintEvent
    // reads both.
    ColumnLines(KitContext& kit, DazezCalendarState& root, QWidget* parent)
        : QWidget(parent), m_kit(kit), m_root(root) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(&kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
        bind(this, root.calendarWeekLength().bindableWeekLength(), [this](int) { update(); });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The lower bound keeps a length of 0 from dividing by zero. One pixel is held back from
        // the width so that the closing line still fits: at a width of 701 with 7 days the columns
        // are 100 apart and the last line falls on x = 700.
        const int count = std::clamp(m_root.calendarWeekLength().weekLength(), 1, 7);
        // The page's own width, not the window's: the page is narrower than the window here.
        const double column = double(width() - 1) / count;
        const QColor colour = qcolor(m_kit.theme().pick(kCalendarStyle.columnLine));
        for (int i = 0; i <= count; ++i)
            painter.fillRect(QRectF(i * column, 0, 1, height()), colour);
    }

private:
    KitContext& m_kit;
    DazezCalendarState& m_root;
};

} // namespace

// notes may be null, which initialize() treats as no pass entry being due. onInitialized may be
// empty.
DazezCalendarPageStateLocal::DazezCalendarPageStateLocal(DazezCalendarState& root, DazezNotesState* notes,
                                                         std::function<void()> onInitialized, QObject* parent)
    : QObject(parent), m_root(root), m_notes(notes), m_onInitialized(std::move(onInitialized)) {}

// Reads year, month and day in that order, split by dots: "2024.3.07" becomes local midnight on 7
// March 2024. Spaces around a part are trimmed. A wrong number of parts, a part that is no number,
// or a date that does not exist, such as "2024.2.30", gives nullopt, which initialize() replaces
// with the current time.
std::optional<QDateTime> DazezCalendarPageStateLocal::readDay(const QString& day) {
    // A day key is short; anything longer is no day.
    if (day.size() > 16)
        return std::nullopt;
    const QStringList parts = day.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return std::nullopt;
    int values[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        values[i] = parts.at(i).trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    const QDate date(values[0], values[1], values[2]);
    if (!date.isValid())
        return std::nullopt;
    return QDateTime(date, QTime(0, 0), Qt::LocalTime);
}

QCoro::Task<void> DazezCalendarPageStateLocal::initialize(std::optional<QString> day) {
    // The page may be destroyed while the root store's start is awaited. Both watchers are
    // therefore taken before the wait and tested after it, before the coroutine touches a member
    // again.
    const auto guard = m_lifetime.guard();
    QPointer<DazezCalendarPageStateLocal> self(this);
    if (!m_root.isInitialized()) {
        auto initializing = m_root.initialize();
        co_await std::move(initializing);
        if (!self || !guard.alive())
            co_return;
    }
    // The day is selected before the load starts, because loadEventsForSelectedMonth takes no date
    // and relies on the selection already being in place.
    std::optional<QDateTime> chosen = day ? readDay(*day) : std::nullopt;
    m_root.selectedDay().set(chosen.value_or(clock::now()));
    DazezCalendarEventsState* events = m_root.eventsState();
    if (events) {
        // While the pass entry is due, neither events nor assistants are requested. The loading
        // flag is cleared by hand, since no load will run to clear it and the page's spinner would
        // keep turning.
        if (m_notes && m_notes->isPassEntryRequired()) {
            events->loadNetworkState().setLoading(false);
        } else {
            if (AssistantsState* assistants = m_root.assistantsState())
                spawn(assistants, assistants->loadData(), "the calendar's assistants");
            // The store is loading from its making until a load with the indicator ends: the
            // first load of all shows it, or the spinner would turn for good.
            const bool first =
                events->loadNetworkState().isLoading() && !events->lastSuccessUpdate().isValid();
            // When the store has loaded successfully before, first is false, so opening the page
            // again reloads its month without asking for the indicator.
            spawn(events, events->loadEventsForSelectedMonth(first), "the calendar page's month");
        }
    }
    // The production calendar loads once per store: its days never come back empty.
    if (DazezCalendarWorkYearViewStateLocal* year = m_root.workYearViewStateLocal(); year && year->days().isEmpty())
        spawn(year, year->initialize(), "the production calendar's start");
    // The flag is set before the callback and the signal, so code run by either finds the state
    // initialised. When the root store was not yet started, the page builds its views on the
    // signal, which comes after the callback; the callback cannot count on those views.
    m_initialized = true;
    if (m_onInitialized)
        m_onInitialized();
    Q_EMIT initialized();
}

// Used in two places: the strip box asks for the body style, the bar for the headline style. The
// text and the accessible name are set together, so a screen reader gets the month that is shown.
DazezCalendarAppTitle::DazezCalendarAppTitle(KitContext& kit, DazezCalendarState& root, bool bodyStyle,
                                             QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("DazezCalendarAppTitle"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_text = themedText(
        kit, QString(),
        [bodyStyle](const ZanthTheme& t) {
            return t.text(bodyStyle ? TextRole::bodyLarge : TextRole::headlineSmall);
        },
        this);
    m_text->setMaxLines(1);
    m_text->setEllipsis(true);
    m_text->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_text);
    bind(this, root.selectedDay().bindableValue(), [this](const QDateTime& day) {
        m_text->setText(titleOf(day));
        setAccessibleName(m_text->text());
    });
}

// A day in the current year shows its month alone; one in another year adds the year. While it is
// 2025, a day in March 2025 gives the month's name and a day in March 2024 gives the name with
// 2024. An invalid day gives an empty title.
QString DazezCalendarAppTitle::titleOf(const QDateTime& day) {
    if (!day.isValid())
        return {};
    const QString text = ExtDateTime::isCurrentYear(day)
                             ? icu_format::formatPattern(day, QStringLiteral("LLLL"))
                             : icu_format::formatSkeleton(day, QStringLiteral("yMMMM"));
    // ICU keeps "2024" and "г." together with a no-break space; the title is one short line anyway.
    QString plain = text;
    plain.replace(QChar(0x00A0), QLatin1Char(' ')).replace(QChar(0x202F), QLatin1Char(' '));
    return helpers::capitalizeFirstLetter(plain);
}

// The update line, the month's title and the strip are placed by hand in relayout(), not by a
// layout. Code that changes the update text, the title's visibility or the strip has to call
// relayout() itself, or the old geometry stays.
DazezCalendarPage::BottomView::BottomView(CalendarViewContext& context, QWidget* parent)
    : QWidget(parent), m_context(context) {
    setObjectName(QStringLiteral("DazezCalendarPage__appBarBottomView"));
    m_update = new InkSurface(this);
    m_update->setObjectName(QStringLiteral("DazezCalendarLastUpdate"));
    m_update->setFocusPolicy(Qt::StrongFocus);
    Decoration look;
    look.radii = CornerRadii::all(8);
    m_update->setDecoration(look);
    DazezCalendarState* root = &context.root;
    m_update->setOnTap([root] {
        // A reload the user asked for turns the page's spinner while it runs.
        if (DazezCalendarEventsState* events = root->eventsState())
            spawn(events, events->refreshForMonth(true), "the calendar's refresh");
    });
    auto* row = new QHBoxLayout(m_update);
    row->setContentsMargins(6, 2, 6, 2);
    row->setSpacing(4);
    m_updateIcon =
        new GlyphIcon(ZanthTheme::iconFamily(), kUpdateGlyph, 14, qcolor(kCalendarStyle.fresh), m_update);
    row->addWidget(m_updateIcon);
    m_updateText = new TextView(QString(), context.kit.theme().text(TextRole::labelMedium), m_update);
    m_updateText->setObjectName(QStringLiteral("DazezCalendarLastUpdate__text"));
    m_updateText->setMaxLines(1);
    row->addWidget(m_updateText);
    m_title = new DazezCalendarAppTitle(context.kit, context.root, true, this);
    m_title->text()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The month's name reads only; a tap beside it belongs to the row.
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    KitContext* kit = &context.kit;
    // Runs when the update text, its freshness or the theme changes. The icon keeps the plain
    // fresh or stale colour; the text's colour is adapted to the background in the dark theme. The
    // line is as wide as its text, so the box is laid out again at the end.
    auto paintUpdate = [this, root, kit] {
        const QColor colour =
            qcolor(root->isUpdateLast10Minutes() ? kCalendarStyle.fresh : kCalendarStyle.stale);
        m_updateIcon->setColour(colour);
        // The small line reads on the dark page too, where the design's green and red fall under
        // 4.5:1; the light theme keeps them.
        const ZanthTheme& theme = kit->theme();
        const QColor ink = theme.isDark() ? QColor::fromRgba(readableInk(colour.rgba(), theme.colors().background)) : colour;
        m_updateText->setStyle(theme.text(TextRole::labelMedium).withColour(ink));
        m_updateText->setText(root->lastSuccessUpdateHumanize());
        m_update->setAccessibleName(m_updateText->text());
        relayout();
    };
    bindAll(this, {root->bindableLastSuccessUpdateHumanize(), root->bindableIsUpdateLast10Minutes()},
            paintUpdate);
    connect(kit, &KitContext::themeChanged, this, paintUpdate);
    connect(kit, &KitContext::themeChanged, this, paintUpdate);
    // The layout is needed even when rebuildStrip() keeps the strip: it may have shown or hidden
    // the title, and that moves the update line between the centre and the right edge.
    auto rebuild = [this] {
        rebuildStrip();
        relayout();
    };
    // One property at a time, not bindAll: the strip must be right in the same turn as the mode.
    bind(this, root->bindableCalendarView(), [rebuild](CalendarView) { rebuild(); });
    if (MonthExpandedState* month = root->monthExpandedState())
        bind(this, month->bindableIsMonthExpanded(), [rebuild](bool) { rebuild(); });
    if (AssistantsState* assistants = root->assistantsState())
        bind(this, assistants->bindableUserCalendars(), [rebuild](const QList<ZanthUser>&) { rebuild(); });
    m_slide = new QVariantAnimation(this);
    m_slide->setDuration(kBottomViewMs);
    m_slide->setEasingCurve(QEasingCurve::InOutCubic);
    // Each step of the slide fixes the box's height and reports it. The bar answers by moving its
    // arrow row and having the page resize the bar, so the three stay in step.
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        setFixedHeight(v.toInt());
        Q_EMIT heightChanged();
    });
}

// The strip is either the week widget itself or, in the week modes, a holder with the week widget
// inside, so the search covers both. The result can be null, so callers have to test it.
DazezCalendarWeeksInline* DazezCalendarPage::BottomView::weekStrip() const {
    if (auto* strip = qobject_cast<DazezCalendarWeeksInline*>(m_strip))
        return strip;
    return m_strip ? m_strip->findChild<DazezCalendarWeeksInline*>() : nullptr;
}

DazezCalendarMonth* DazezCalendarPage::BottomView::monthGrid() const {
    return m_strip ? qobject_cast<DazezCalendarMonth*>(m_strip) : nullptr;
}

void DazezCalendarPage::BottomView::rebuildStrip() {
    const CalendarView view = m_context.root.calendarView();
    MonthExpandedState* month = m_context.root.monthExpandedState();
    StripKind kind = StripKind::week;
    // The week modes and MONTH are decided before the expanded flag is looked at, so an expanded
    // month does not affect them. The flag itself is left alone: going back to the timetable shows
    // the month grid again if it is still set.
    if (isWeekMode(view))
        kind = StripKind::weekMode;
    else if (view == CalendarView::MONTH)
        kind = StripKind::names;
    else if (month && month->isMonthExpanded())
        kind = StripKind::month;
    const bool calendars =
        m_context.root.assistantsState() && !m_context.root.assistantsState()->userCalendars().isEmpty();
    // When there are user calendars, follow() hides the month's name in the bar and this title
    // shows it instead. This stands before the early return because the calendars can change while
    // the strip's kind stays the same.
    m_title->setVisible(calendars);
    // A strip of the right kind is kept, along with its focus: going from a collapsed timetable to
    // the day mode leaves the same week widget in place.
    if (kind == m_kind && m_strip)
        return;
    m_kind = kind;
    // Has to be read before the delete, because a deleted widget loses the focus. The new strip
    // then takes it over if its focus policy allows, so that keyboard users are not thrown out of
    // the strip.
    const bool hadFocus = m_strip && m_strip->isAncestorOf(QApplication::focusWidget());
    delete m_strip;
    m_strip = nullptr;
    switch (kind) {
    case StripKind::week:
        m_strip = new DazezCalendarWeeksInline(m_context, false, 8, this);
        break;
    case StripKind::month:
        m_strip = new DazezCalendarMonth(m_context, 0, this);
        break;
    case StripKind::weekMode: {
        auto* holder = new QWidget(this);
        holder->setObjectName(QStringLiteral("DazezCalendarPage__appBarBottomViewWeek"));
        auto* strip = new DazezCalendarWeeksInline(m_context, true, 0, holder);
        // Made after the week strip, so it is stacked above it and the lines are drawn over the
        // days. relayout() tells the two apart by type: another kind of widget added to this
        // holder would be stretched over its full height as the lines are.
        auto* lines = new ColumnLines(m_context.kit, m_context.root, holder);
        lines->setObjectName(QStringLiteral("DazezCalendarPage__weekColumnLines"));
        strip->move(0, 8);
        holder->installEventFilter(this);
        m_strip = holder;
        break;
    }
    case StripKind::names: {
        auto* holder = new QWidget(this);
        holder->setObjectName(QStringLiteral("DazezCalendarPage__appBarBottomViewWorkYear"));
        new CalendarWeekDayNames(m_context.kit, 7, holder);
        m_strip = holder;
        break;
    }
    case StripKind::none:
        break;
    }
    if (m_strip) {
        // Qt leaves a child hidden when it is added to a parent that is already visible, so the
        // new strip has to be shown explicitly.
        m_strip->show();
        if (hadFocus && m_strip->focusPolicy() != Qt::NoFocus)
            m_strip->setFocus(Qt::OtherFocusReason);
    }
}

void DazezCalendarPage::BottomView::setTargetHeight(int height) {
    // follow() calls this on many changes that leave the height alone; with nothing moving, such a
    // call must not start a slide.
    if (height == m_target && m_slide->state() != QAbstractAnimation::Running)
        return;
    m_target = height;
    // A box that is not on screen, or has no height yet, has nothing to slide from. It takes the
    // height at once and still reports it, so the bar is laid out for it.
    if (!isVisible() || this->height() == 0) {
        m_slide->stop();
        setFixedHeight(height);
        Q_EMIT heightChanged();
        return;
    }
    m_slide->stop();
    // The slide starts from the height shown now, not from the old target. If a slide from 72 to
    // 252 is turned back at 160, the new one runs from 160 to 72 without a jump.
    m_slide->setStartValue(this->height());
    m_slide->setEndValue(height);
    m_slide->start();
}

// Takes a running slide to its end at once and reports the height as a step does, so bar and page
// are laid out for the final height when this returns. With no slide running it does nothing.
void DazezCalendarPage::BottomView::finishAnimation() {
    if (m_slide->state() != QAbstractAnimation::Running)
        return;
    m_slide->stop();
    setFixedHeight(m_target);
    Q_EMIT heightChanged();
}

void DazezCalendarPage::BottomView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void DazezCalendarPage::BottomView::relayout() {
    const int w = width();
    const QSize update = m_update->sizeHint();
    const int rowHeight = 24;
    // Whether the title is meant to show, not whether it shows now: a page covered by another
    // (a dialog's page, the no-connection page) still lays out for when it is uncovered.
    if (!m_title->isHidden()) {
        m_update->setGeometry(w - 16 - update.width(), (rowHeight - update.height()) / 2, update.width(),
                              update.height());
        // The title gets what the update line leaves, less a gap of 8. In a box 400 wide with an
        // update line of 120, the line starts at 264 and the title runs from 16 to 256. In a very
        // narrow box the width stops at 0.
        m_title->setGeometry(16, 0, std::max(0, w - 32 - update.width() - 8), rowHeight);
    } else {
        m_update->setGeometry((w - update.width()) / 2, (rowHeight - update.height()) / 2, update.width(),
                              update.height());
    }
    if (!m_strip)
        return;
    // The strip keeps the height its mode asks whatever the slide shows now; the box clips it.
    const int top = rowHeight + 4;
    // The strip begins 28 pixels down, below the 24 pixel row and a gap of 4, and fills the rest
    // of the target: a target of 100 gives it 72. A target under 28 gives 0, not a negative
    // height.
    const int full = std::max(0, m_target - top);
    switch (m_kind) {
    case StripKind::weekMode: {
        m_strip->setGeometry(36, top, std::max(0, w - 36 - 24), full);
        for (QWidget* child : m_strip->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // The week strip keeps its own height and stands 8 pixels down, while the lines run
            // the holder's full height, past the strip at both ends if there is room.
            if (qobject_cast<DazezCalendarWeeksInline*>(child))
                child->setGeometry(0, 8, m_strip->width(), child->height());
            else
                child->setGeometry(0, 0, m_strip->width(), full);
        }
        break;
    }
    case StripKind::names: {
        m_strip->setGeometry(0, top, w, full);
        // The names are placed from the bottom edge with 12 pixels below them: in a strip 60 high,
        // names 20 high start at y = 28. Too little room puts them at the top.
        if (auto* names = m_strip->findChild<CalendarWeekDayNames*>())
            names->setGeometry(34, std::max(0, full - 12 - names->height()), std::max(0, w - 34 - 16),
                               names->height());
        break;
    }
    default:
        m_strip->setGeometry(0, top, w, full);
        break;
    }
}

void DazezCalendarPage::BottomView::paintEvent(QPaintEvent*) {}

DazezCalendarPage::AppBar::AppBar(CalendarViewContext& context, QWidget* parent)
    : QWidget(parent), m_context(context) {
    setObjectName(QStringLiteral("DazezCalendarPage__appBar"));
    m_titleBar = new QWidget(this);
    m_titleBar->setObjectName(QStringLiteral("DazezCalendarPage__titleBar"));
    m_title = new QWidget(m_titleBar);
    auto* titleLayout = new QVBoxLayout(m_title);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->addStretch(1);
    m_monthTitle = new DazezCalendarAppTitle(context.kit, context.root, false, m_title);
    titleLayout->addWidget(m_monthTitle);
    m_ownerTitle = new CalendarSelectUserButton(context, QMargins(4, 4, 4, 4), true, m_title);
    titleLayout->addWidget(m_ownerTitle);
    titleLayout->addStretch(1);

    m_today = new InkSurface(m_titleBar);
    m_today->setObjectName(QStringLiteral("DazezCalendarPage__moveToCurrentDay"));
    m_today->setFocusPolicy(Qt::StrongFocus);
    m_today->setOnTap([this] { moveToToday(); });
    auto* todayLayout = new QVBoxLayout(m_today);
    todayLayout->setContentsMargins(8, 8, 8, 8);
    auto* frame = new QWidget(m_today);
    frame->setFixedSize(20, 20);
    frame->setObjectName(QStringLiteral("DazezCalendarPage__todayFrame"));
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    m_todayText = themedText(
        context.kit, QString(),
        [](const ZanthTheme& t) { return t.text(TextRole::labelMedium).withSize(11); }, frame);
    m_todayText->setAlignment(Qt::AlignCenter);
    frameLayout->addWidget(m_todayText);
    todayLayout->addWidget(frame);
    frame->installEventFilter(this);

    ZanthIconButton::Settings legend;
    legend.icon = kLegendGlyph;
    legend.iconSize = 20;
    legend.semanticLabel = QStringLiteral("Легенда");
    legend.onTap = context.hooks.openLegend;
    m_legend = new ZanthIconButton(context.kit, legend, m_titleBar);
    m_legend->setObjectName(QStringLiteral("DazezCalendarPage__legend"));
    ZanthIconButton::Settings hours;
    hours.icon = kLegendGlyph;
    hours.semanticLabel = QStringLiteral("Норма рабочего времени");
    // The sheet is made just when there is a hook to take it, since nothing else would own the new
    // widget. The year store is looked up at the tap and its absence makes the tap do nothing.
    hours.onTap = [this] {
        DazezCalendarWorkYearViewStateLocal* year = m_context.root.workYearViewStateLocal();
        if (year && m_context.hooks.showSheet)
            m_context.hooks.showSheet(new DazezCalendarWorkingHoursStandard(m_context, *year));
    };
    m_hours = new ZanthIconButton(context.kit, hours, m_titleBar);
    m_hours->setObjectName(QStringLiteral("DazezCalendarPage__viewActionIcon"));
    ZanthIconButton::Settings change;
    change.icon = kChangeViewGlyph;
    change.semanticLabel = QStringLiteral("Вид календаря");
    change.onTap = [this] {
        if (m_context.hooks.showSheet)
            m_context.hooks.showSheet(makeChangeViewSheet());
    };
    m_changeView = new ZanthIconButton(context.kit, change, m_titleBar);
    m_changeView->setObjectName(QStringLiteral("DazezCalendarPage__changeViewIcon"));

    m_bottom = new BottomView(context, this);
    // The bar's geometry is set by the page, so after placing its own children the bar has the
    // page lay out again. The cast lets the bar live under another parent, where this step is
    // skipped.
    connect(m_bottom, &BottomView::heightChanged, this, [this] {
        relayout();
        if (auto* page = qobject_cast<DazezCalendarPage*>(parentWidget()))
            page->relayout();
    });

    m_arrow = new InkSurface(this);
    m_arrow->setObjectName(QStringLiteral("DazezCalendarPage__monthArrow"));
    m_arrow->setFocusPolicy(Qt::StrongFocus);
    DazezCalendarState* root = &context.root;
    m_arrow->setOnTap([root] {
        if (MonthExpandedState* month = root->monthExpandedState())
            month->triggerMonthView();
    });
    auto* arrowLayout = new QHBoxLayout(m_arrow);
    arrowLayout->setContentsMargins(0, 0, 0, 0);
    m_arrowIcon = new GlyphIcon(ZanthTheme::iconFamily(), kArrowGlyph, 20,
                                qcolor(context.kit.theme().colors().icon), m_arrow);
    followThemeColour(context.kit, m_arrowIcon,
                      [](const ZanthTheme& t) { return qcolor(t.colors().mutedOrLight); });
    arrowLayout->addWidget(m_arrowIcon, 0, Qt::AlignCenter);

    // follow() works from the stores' current state, not from the value a binding delivers, so
    // these sources may fire in whatever order. A store that is missing now gets no binding later,
    // so the bar has to be made after the root store's start.
    if (MonthExpandedState* month = root->monthExpandedState()) {
        bind(this, month->bindableMonthViewWeeksCount(), [this](int) { follow(); });
        bind(this, month->bindableIsMonthExpanded(), [this](bool) { follow(); });
    }
    if (DazezCalendarEventsState* events = root->eventsState())
        bind(this, events->todayDayState().bindableValue(), [this](const QDateTime&) { follow(); });
    if (AssistantsState* assistants = root->assistantsState()) {
        bind(this, assistants->bindableUserCalendars(), [this](const QList<ZanthUser>&) { follow(); });
        bind(this, assistants->bindableSelectedUser(), [this](const std::optional<ZanthUser>&) { follow(); });
    }
    bind(this, root->bindableCalendarView(), [this](CalendarView) { follow(); });
    bind(this, root->selectedDay().bindableValue(), [this](const QDateTime&) { follow(); });
    connect(&context.kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
}

// The full height without the arrow row, which callers add themselves. Outside the week and MONTH
// modes it grows by 36 for each row of the strip: one row gives 74 + 36 + 36 = 146, six rows give
// 326. A count below 1 is taken as one row.
int DazezCalendarPage::AppBar::appBarHeight(CalendarView view, int weekRows) {
    if (view == CalendarView::MONTH)
        return 104;
    if (isWeekMode(view))
        return 150;
    return 74 + 36 * std::max(1, weekRows) + 36;
}

int DazezCalendarPage::AppBar::appBarHeight() const {
    return appBarHeight(m_context.root.calendarView(), weekRows(m_context.root));
}

bool DazezCalendarPage::AppBar::hasArrowRow() const {
    return hasArrow(m_context.root.calendarView());
}

// Brings the whole bar in line with the stores: which titles and actions show, the arrow's
// direction and label, and the strip box's target height. The visibilities come first, because
// relayout() skips hidden actions when it hands out the room.
void DazezCalendarPage::AppBar::follow() {
    DazezCalendarState& root = m_context.root;
    const CalendarView view = root.calendarView();
    const bool calendars = root.assistantsState() && !root.assistantsState()->userCalendars().isEmpty();
    m_monthTitle->setVisible(!calendars);
    const QDateTime today = root.currentDay();
    // Dates are compared without their times, so another hour of the same day still counts as
    // today and the button stays hidden.
    const bool onToday = root.selectedDay().value().date() == today.date();
    m_today->setVisible(view != CalendarView::MONTH && !onToday);
    m_todayText->setText(QString::number(today.date().day()));
    m_today->setAccessibleName(QStringLiteral("Сегодня, ") + QString::number(today.date().day()));
    // The legend has no page yet: its button waits for one.
    m_legend->setVisible(view != CalendarView::MONTH && bool(m_context.hooks.openLegend));
    m_hours->setVisible(view == CalendarView::MONTH && root.workYearViewStateLocal());
    m_arrow->setVisible(hasArrow(view));
    MonthExpandedState* month = root.monthExpandedState();
    const bool expanded = month && month->isMonthExpanded();
    m_arrowIcon->setTurns(expanded ? 0.5 : 0);
    m_arrow->setAccessibleName(expanded ? QStringLiteral("Свернуть месяц")
                                        : QStringLiteral("Развернуть месяц"));
    // The box gets what remains under the title bar. This may start a slide, in which case the
    // layout below still uses the box's present height and later steps bring the rest.
    m_bottom->setTargetHeight(appBarHeight() - kTitleBarHeight);
    relayout();
    // The page's layout is queued, so it runs from the event loop after the current handlers have
    // returned. The page is the call's context object: if it is destroyed first, the call is
    // dropped.
    if (auto* page = qobject_cast<DazezCalendarPage*>(parentWidget()))
        QMetaObject::invokeMethod(
            page, [page] { page->relayout(); }, Qt::QueuedConnection);
}

// A load is started just when the jump leaves the month. From 3 to 20 March of one year the events
// are already the right month's; from March 2024 to March 2025 the month number is the same, so
// the year has to be compared too.
void DazezCalendarPage::AppBar::moveToToday() {
    SelectedDayState& selected = m_context.root.selectedDay();
    const QDate before = selected.value().date();
    selected.set(clock::now());
    const QDate after = selected.value().date();
    if (before.month() != after.month() || before.year() != after.year())
        if (DazezCalendarEventsState* events = m_context.root.eventsState())
            spawn(events, events->loadEventsForSelectedMonth(), "the calendar's jump to today");
}

QWidget* DazezCalendarPage::AppBar::makeChangeViewSheet() {
    return new DazezCalendarChangeViewBottomSheet(m_context);
}

void DazezCalendarPage::AppBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void DazezCalendarPage::AppBar::relayout() {
    const int w = width();
    m_titleBar->setGeometry(0, 0, w, kTitleBarHeight);
    // The actions at the end, in their order; the title centred in what is left of the bar.
    int x = w - 8;
    for (QWidget* action : {static_cast<QWidget*>(m_changeView), static_cast<QWidget*>(m_legend),
                            static_cast<QWidget*>(m_hours), static_cast<QWidget*>(m_today)}) {
        if (action->isHidden())
            continue;
        const QSize size = action->sizeHint().expandedTo(QSize(36, 36));
        x -= size.width();
        action->setGeometry(x, (kTitleBarHeight - size.height()) / 2, size.width(), size.height());
    }
    // The same margin is taken on both sides, which keeps the title centred in the whole bar. In a
    // bar 400 wide with two actions of 36, x ends at 320, side is 88 and the title gets 224 pixels
    // from x = 88. With many actions the width stops at 0.
    const int side = std::max(8, w - x + 8);
    m_title->setGeometry(side, 0, std::max(0, w - 2 * side), kTitleBarHeight);
    const int bottom = m_bottom->targetHeight();
    // Until the box has a height of its own it is given the target; after that its present height
    // is kept, so that a layout during a slide does not jump ahead of it.
    m_bottom->setGeometry(0, kTitleBarHeight, w, m_bottom->height() > 0 ? m_bottom->height() : bottom);
    m_arrow->setGeometry(0, kTitleBarHeight + m_bottom->height(), w, kArrowRowHeight);
}

void DazezCalendarPage::AppBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const ZanthTheme& theme = m_context.kit.theme();
    painter.fillRect(rect(), qcolor(theme.colors().background));
    // The raised bar's edge over the content.
    painter.fillRect(QRect(0, height() - 1, width(), 1), qcolor(theme.colors().appBarShadow));
    // The jump-to-today square's frame.
    if (m_today->isVisible()) {
        // The bar itself draws this frame behind the day's number, so the place is computed: the
        // button's corner, plus the padding of 8 set in its layout, plus the title bar's offset. A
        // button at (320, 10) puts the frame at (328, 18). The padding and the size of 20 have to
        // match the button's layout.
        const QRect frame(m_today->geometry().topLeft() + QPoint(8, 8) + m_titleBar->pos(), QSize(20, 20));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(qcolor(theme.colors().bodyText), 1));
        painter.setBrush(Qt::NoBrush);
        // The half pixel inset puts the one pixel pen on the middle of the pixels, which keeps the
        // straight edges sharp under antialiasing.
        painter.drawRoundedRect(QRectF(frame).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
}

DazezCalendarPage::DazezCalendarPage(CalendarViewContext context, DazezNotesState* notes,
                                     std::optional<QString> day, std::function<void()> onInitialized,
                                     QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("DazezCalendarPage"));
    m_state = new DazezCalendarPageStateLocal(m_context.root, notes, std::move(onInitialized), this);
    // Until the root store is made, the page waits with its spinner; then it builds the views.
    m_progress = nullptr;
    // The order matters: mainView() falls back on the list and showModeView() works with the bar,
    // so both exist before the calendar view is bound at the end. The progress indicator likewise
    // precedes the bindings that show and hide it.
    auto build = [this] {
        DazezCalendarState& root = m_context.root;
        m_list = new DazezCalendarEventListView(m_context, this);
        m_list->show();
        m_appBar = new AppBar(m_context, this);
        m_appBar->show();
        ZanthCircularProgressIndicator::Settings spinner;
        spinner.background = Qt::transparent;
        spinner.size = 40;
        spinner.strokeWidth = 4;
        m_progress = new ZanthCircularProgressIndicator(m_context.kit, spinner, this);
        m_progress->setObjectName(QStringLiteral("DazezCalendarPage__progress"));
        m_progress->setAttribute(Qt::WA_TransparentForMouseEvents);
        DazezCalendarState* r = &root;
        m_pull = new PullToRefresh(
            m_list,
            [r]() -> QCoro::Task<void> {
                // The pull passes false where the update line and the retry pass true, so it does
                // not ask for the page's spinner. The refresh is awaited, so the pull's task lasts
                // as long as the reload does.
                if (DazezCalendarEventsState* events = r->eventsState()) {
                    auto refreshing = events->refreshForMonth(false);
                    co_await std::move(refreshing);
                }
            },
            qcolor(m_context.kit.theme().app().colorScheme.primary));
        // The spinner turns while the month's events or the production calendar load.
        DazezCalendarEventsState* events = root.eventsState();
        DazezCalendarWorkYearViewStateLocal* year = root.workYearViewStateLocal();
        // One spinner serves two sources and goes when neither is loading: if the events finish
        // first, it stays until the production calendar is done too.
        const auto followLoading = [this, events, year] {
            const bool loading = (events && events->loadNetworkState().isLoading()) ||
                                 (year && year->network().isLoading());
            m_progress->setVisible(loading);
            if (loading)
                m_progress->raise();
        };
        // At once on each change: a tap's reload shows the spinner in the same turn.
        if (events)
            bind(this, events->loadNetworkState().bindableIsLoading(), [followLoading](bool) { followLoading(); });
        if (year)
            bind(this, year->network().bindableIsLoading(), [followLoading](bool) { followLoading(); });
        ZanthIconButton::Settings create;
        create.icon = kCreateGlyph;
        create.iconSize = 22;
        create.size = 60;
        create.iconColour = qcolor(m_context.kit.theme().colors().white);
        create.background = qcolor(m_context.kit.theme().colors().brandGreen);
        create.semanticLabel = QStringLiteral("Новая встреча");
        create.onTap = m_context.hooks.createEvent;
        m_create = new ZanthIconButton(m_context.kit, create, this);
        m_create->setObjectName(QStringLiteral("DazezCalendarPage__create"));
        if (AssistantsState* assistants = root.assistantsState())
            bind(this, assistants->bindableSelectedUser(), [this](const std::optional<ZanthUser>&) {
                // The button depends on whose calendar is selected, so its visibility is worked
                // out at each change of user. The layout follows, because relayout() places the
                // button just while it is visible.
                m_create->setVisible(isCreateButtonShown());
                relayout();
            });
        else
            m_create->setVisible(isCreateButtonShown());
        if (events)
            bind(this, events->loadNetworkState().bindableError(), [this](const QString& error) { showLoadError(error); });
        setTabOrder(m_appBar, m_list);
        bind(this, root.bindableCalendarView(), [this](CalendarView) { showModeView(); });
        relayout();
    };
    const std::optional<QString> shown = day;
    // With the root store already started, the views are built first and then see the day being
    // selected and the load beginning. Otherwise the page shows its plain background until the
    // store is ready.
    if (m_context.root.isInitialized()) {
        build();
        spawn(m_state, m_state->initialize(shown), "the calendar page's start");
    } else {
        // The stores the views read come with the root store's start: build after it.
        connect(m_state, &DazezCalendarPageStateLocal::initialized, this, build, Qt::SingleShotConnection);
        // Spawned after the connection is made: a start that finishes without waiting would
        // otherwise emit its signal before the page listens, and the views would not be built. The
        // single-shot connection keeps a second signal from building them twice.
        spawn(m_state, m_state->initialize(shown), "the calendar page's start");
    }
    connect(&m_context.kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
}

DazezCalendarPage::~DazezCalendarPage() = default;

// A mode whose own view has not been made falls back on the list. This covers MONTH when there is
// no store for the year view, and gives relayout() a widget to place as soon as the list exists.
QWidget* DazezCalendarPage::mainView() const {
    switch (m_context.root.calendarView()) {
    case CalendarView::DAY:
        return m_dayView ? static_cast<QWidget*>(m_dayView) : m_list;
    case CalendarView::WEEK5:
    case CalendarView::WEEK7:
        return m_weekView ? static_cast<QWidget*>(m_weekView) : m_list;
    case CalendarView::MONTH:
        return m_yearView ? static_cast<QWidget*>(m_yearView) : m_list;
    default:
        return m_list;
    }
}

void DazezCalendarPage::showModeView() {
    const CalendarView view = m_context.root.calendarView();
    // The views other than the list are made at the first switch to their mode and then kept
    // hidden, so coming back to a mode finds the same widget again.
    if (view == CalendarView::DAY && !m_dayView)
        m_dayView = new DazezCalendarDayView(m_context, this);
    if ((view == CalendarView::WEEK5 || view == CalendarView::WEEK7) && !m_weekView)
        m_weekView = new DazezCalendarWeekView(m_context, this);
    if (view == CalendarView::MONTH && !m_yearView && m_context.root.workYearViewStateLocal())
        m_yearView = new DazezCalendarWorkYearView(m_context, this);
    QWidget* shown = mainView();
    // Asked before the views are switched, because hiding a widget that has the focus makes Qt
    // move the focus elsewhere. It is true just when a view about to be hidden holds the focus, so
    // a focus in the bar is left where it is.
    const bool hadFocus = [&] {
        QWidget* focus = QApplication::focusWidget();
        for (QWidget* w : {static_cast<QWidget*>(m_list), static_cast<QWidget*>(m_dayView),
                           static_cast<QWidget*>(m_weekView), static_cast<QWidget*>(m_yearView)})
            if (w && w != shown && focus && (w == focus || w->isAncestorOf(focus)))
                return true;
        return false;
    }();
    for (QWidget* w : {static_cast<QWidget*>(m_list), static_cast<QWidget*>(m_dayView),
                       static_cast<QWidget*>(m_weekView), static_cast<QWidget*>(m_yearView)})
        if (w)
            w->setVisible(w == shown);
    if (m_appBar)
        setTabOrder(m_appBar, shown);
    if (hadFocus)
        shown->setFocus(Qt::OtherFocusReason);
    relayout();
}

// Replaces the error band as a whole: the old one goes first, and an empty error then leaves none.
// If the focus was inside the old band, it passes to the new retry button, so a retry that fails
// again can be repeated from the keyboard.
void DazezCalendarPage::showLoadError(const QString& error) {
    const bool hadFocus = m_loadError && m_loadError->isAncestorOf(QApplication::focusWidget());
    if (m_loadError) {
        // Later: the retry's own tap may be what cleared the error.
        m_loadError->hide();
        m_loadError->deleteLater();
        // Cleared at once, though the widget itself lives a little longer, so that the layout
        // below no longer reserves room for it.
        m_loadError = nullptr;
    }
    if (!error.isEmpty()) {
        // The month stays as it was; the failure and its retry stand above it.
        m_loadError = new QWidget(this);
        m_loadError->setObjectName(QStringLiteral("DazezCalendarPage__loadError"));
        auto* column = new QVBoxLayout(m_loadError);
        column->setContentsMargins(20, 8, 20, 8);
        ZanthRetryView::Settings retry;
        retry.errorText = error;
        DazezCalendarState* root = &m_context.root;
        // The retry captures the root store, not the band or the page, since the band may be gone
        // by the time the reload ends. It asks for the page's spinner, as the update line does.
        retry.onRetry = [root] {
            if (DazezCalendarEventsState* events = root->eventsState())
                spawn(events, events->refreshForMonth(true), "the calendar's retried load");
        };
        auto* view = new ZanthRetryView(m_context.kit, retry, m_loadError);
        if (TextView* text = view->errorView())
            text->setMaxLines(3);
        column->addWidget(view, 0, Qt::AlignHCenter);
        m_loadError->show();
        if (hadFocus && view->retryButton())
            view->retryButton()->setFocus(Qt::OtherFocusReason);
    }
    relayout();
}

// A meeting can be created just in the user's own calendar, and just when a createEvent hook
// exists. A missing assistants store, selected user or isCurrentUser hook also keeps the button
// hidden. An empty std::function would throw when called, so the hook is tested before its use.
bool DazezCalendarPage::isCreateButtonShown() const {
    AssistantsState* assistants = m_context.root.assistantsState();
    if (!assistants || !assistants->selectedUser() || !m_context.hooks.createEvent ||
        !m_context.hooks.isCurrentUser)
        return false;
    return m_context.hooks.isCurrentUser(*assistants->selectedUser());
}

// Based on the height the mode will have, not on the sliding height of the strip box. For a
// timetable with one week row it is 146 plus the arrow row.
int DazezCalendarPage::fetchTopPadding() const {
    const CalendarView view = m_context.root.calendarView();
    return AppBar::appBarHeight(view, weekRows(m_context.root)) + (hasArrow(view) ? kArrowRowHeight : 0);
}

void DazezCalendarPage::relayout() {
    // Resizing or a queued call can come before the views are built; there is nothing to place
    // then.
    if (!m_appBar)
        return;
    int top = fetchTopPadding();
    if (m_loadError) {
        // heightForWidth() gives a value when the text may wrap; when it has none to offer, the
        // size hint stands in. The band pushes the content down by its height, and its room is
        // taken from the content view.
        const int band = m_loadError->heightForWidth(width()) > 0 ? m_loadError->heightForWidth(width())
                                                                   : m_loadError->sizeHint().height();
        m_loadError->setGeometry(0, top, width(), band);
        top += band;
    }
    // Two heights are at work here: the bar follows the box's sliding height, while the content
    // already stands at its final top. During a slide the bar may cover part of the content or
    // leave a strip of background between them.
    const int barHeight =
        kTitleBarHeight + m_appBar->bottomView()->height() + (m_appBar->hasArrowRow() ? kArrowRowHeight : 0);
    m_appBar->setGeometry(0, 0, width(), std::max(barHeight, kTitleBarHeight));
    // The content takes the rest of the page, down to 0 in a page shorter than the bar. Just the
    // shown view is placed; showModeView() lays out again after a switch, which brings a hidden
    // view up to date when it appears.
    if (QWidget* shown = mainView())
        shown->setGeometry(0, top, width(), std::max(0, height() - top));
    // Centred in the content area, not in the page: with a page 600 high and a top of 200, y is
    // 200 + (600 - 200 - 40) / 2 = 380.
    if (m_progress)
        m_progress->setGeometry((width() - 40) / 2, top + (height() - top - 40) / 2, 40, 40);
    if (m_create && m_create->isVisible()) {
        const QSize size = m_create->sizeHint();
        m_create->setGeometry(width() - 24 - size.width(), height() - 24 - size.height(), size.width(),
                              size.height());
        m_create->raise();
    }
    // The bar goes above the content because the two can overlap during a slide. The spinner is
    // raised after it, so it stays on top of both.
    m_appBar->raise();
    if (m_progress && m_progress->isVisible())
        m_progress->raise();
}

void DazezCalendarPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

// Paints the areas that no child covers, such as the whole page before the views exist. The colour
// is read from the theme at each paint, so the repaint connected to themeChanged is enough to
// update it.
void DazezCalendarPage::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), qcolor(m_context.kit.theme().colors().background));
}

} // namespace zanth::calendar
