/*
 * Builds the two read-outs of a production-calendar day and the sheet of working-hour norms. The
 * day's dialog is filled once from the work-year store. The selected day's sheet fixes its header,
 * kind and week at construction, then rebuilds its meetings block through followEvents() as the
 * loading flag or the list changes. The norms sheet turns a tab index into a period, asks the
 * store for that period's day counts and makes a fresh page each time a tab is selected. The
 * widgets paint their own rounded ground and repaint on a theme change.
 */
#include "dazez_calendar_day_info.h"

#include "zanth_calendar/models/day_kind.h"
#include "zanth_calendar/stores/calendar_view_states.h"
#include "zanth_calendar/stores/dazez_calendar_state.h"
#include "zanth_calendar/ui/dazez_calendar_event_list_view.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/bottom_sheet_header.h"
#include "zanth_common/ui/kit/item_skeletons.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_empty_section.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_tab_bar.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_common/utils/helpers.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zanth::calendar {

namespace {

// The ruFormat helpers here are handed a QDateTime, so a bare date is put at the start of its day
// in local time; the hour is not shown anywhere.
QDateTime infoMidnight(const QDate& day) {
    return QDateTime(day, QTime(0, 0), Qt::LocalTime);
}

// Shared by the dialog and the sheet, so both give the same week number for the same date.
QString weekLine(const QDate& date) {
    return QString::number(workYearWeekIndex(date)) + QStringLiteral(" Неделя");
}

// A function of the theme, not a ready style, because themedText is given a style in that form.
// The nearest day off's value starts from it and changes the colour alone.
TextStyle greyCaption(const ZanthTheme& t) {
    return t.text(TextRole::bodySmall).withSize(12).withColour(qcolor(t.colors().hintText));
}

// There is no active window while the application is without focus, and 720 stands in then. The
// height is read when a sheet is built, so a later resize of the window does not move the limits
// taken from it.
int windowHeight() {
    QWidget* window = QApplication::activeWindow();
    return window ? window->height() : 720;
}

DazezCalendarState* rootOf(CalendarServices services) {
    return services.calendar;
}

} // namespace

// The store may be null, and the date then reads as an ordinary working day. It is consulted here
// alone and not kept, so the texts stay as they were when the dialog was made.
DazezDayInfoDialog::DazezDayInfoDialog(KitContext& kit, DazezCalendarWorkYearViewStateLocal* store,
                                       const QDate& date, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_date(date) {
    setObjectName(QStringLiteral("DazezDayInfoDialog"));
    const QDateTime day = infoMidnight(date);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Kept as a member because paintEvent() needs its geometry to find where the dividing line
    // goes.
    m_top = new QWidget(this);
    auto* top = new QVBoxLayout(m_top);
    top->setContentsMargins(24, 16, 24, 16);
    m_title = themedText(
        kit, ExtDateTime::ruFormatYearMonthDay(day),
        [](const ZanthTheme& t) { return t.text(TextRole::headlineSmall).withSize(24).withLineHeight(1.1); }, m_top);
    m_title->setObjectName(QStringLiteral("DazezDayInfoDialog__date"));
    m_title->setAlignment(Qt::AlignHCenter);
    top->addWidget(m_title);
    column->addWidget(m_top);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(24, 20, 24, 20);
    body->setSpacing(8);
    // A holiday is named by its kind here, not by its name.
    const DayType type = store ? store->dayData(date).type : DayType::WORKDAY;
    m_kind = themedText(
        kit, dayKindName(type), [](const ZanthTheme& t) { return t.text(TextRole::bodyLarge).withSize(16); }, this);
    m_kind->setObjectName(QStringLiteral("DazezDayInfoDialog__kind"));
    body->addWidget(m_kind);
    m_weekday = themedText(kit, helpers::capitalizeFirstLetter(ExtDateTime::ruWeekday(day)), greyCaption, this);
    m_weekday->setObjectName(QStringLiteral("DazezDayInfoDialog__weekday"));
    body->addWidget(m_weekday);
    m_week = themedText(kit, weekLine(date), greyCaption, this);
    m_week->setObjectName(QStringLiteral("DazezDayInfoDialog__week"));
    body->addWidget(m_week);
    column->addLayout(body);
    // Joined last, since it reads the texts back from the four labels: a screen reader gets the
    // date, kind, weekday and week as one phrase.
    setAccessibleName(m_title->text() + QStringLiteral(", ") + m_kind->text() + QStringLiteral(", ") +
                      m_weekday->text() + QStringLiteral(", ") + m_week->text());
    setFocusPolicy(Qt::StrongFocus);
    // The ground is painted by hand with theme colours, so a new theme has to ask for a repaint.
    // qOverload<> picks the update() without arguments among its overloads.
    connect(&kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
}

void DazezDayInfoDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ZanthTheme& theme = m_kit.theme();
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), 16, 16);
    painter.fillPath(card, qcolor(theme.colors().background));
    // The date's block stands out by a soft line under it.
    const QRect top = m_top->geometry();
    // QRect::bottom() is the last row inside the rectangle: a block 60 high at y 0 gives 59, so
    // the line lies on the block's own last pixel row and not on the body's first.
    painter.fillRect(QRect(0, top.bottom(), width(), 1), qcolor(theme.colors().divider));
}

// The header, description, week and nearest day off are taken from the day selected now and are
// not followed afterwards; the meetings block alone is bound to the store. The order matters near
// the end: the slot, its layout and the height limit must exist before the bindings, as
// followEvents() uses all three.
DazezCalendarDayInfo::DazezCalendarDayInfo(CalendarViewContext& context, DazezCalendarWorkYearViewStateLocal& store,
                                           QWidget* parent)
    : QWidget(parent), m_context(context), m_store(store) {
    setObjectName(QStringLiteral("DazezCalendarDayInfo"));
    KitContext& kit = context.kit;
    const QDateTime selected = store.selectedDayState().value();
    const QDate day = selected.date();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    BottomSheetHeader::Settings header;
    header.title = ExtDateTime::ruDayMonthNameYear(selected);
    header.swipeHandle = true;
    m_header = new BottomSheetHeader(kit, header, this);
    m_header->setObjectName(QStringLiteral("DazezCalendarDayInfo__header"));
    column->addWidget(m_header);
    auto* info = new QVBoxLayout;
    info->setContentsMargins(24, 24, 24, 0);
    info->setSpacing(0);
    const Day data = store.selectedDayData();
    // A holiday reads its own name ("Новый год"); the other kinds their kind's name.
    const QString description = data.type == DayType::HOLIDAY ? data.name : dayKindName(data.type);
    // Copied out so that the style function holds just the kind by value and does not depend on
    // this constructor's locals.
    const DayType type = data.type;
    m_description = themedText(
        kit, description,
        [type](const ZanthTheme& t) {
            // The second argument is true for a light theme. fromRgba keeps the alpha of the
            // packed colour, which the plain QColor constructor from a QRgb would drop.
            return t.text(TextRole::bodyLarge).withSize(16).withColour(QColor::fromRgba(dayKindColour(type, !t.isDark())));
        },
        this);
    m_description->setObjectName(QStringLiteral("DazezCalendarDayInfo__description"));
    // A holiday's own name can be longer than the sheet is wide, so it may go on to further lines.
    m_description->setSoftWrap(true);
    info->addWidget(m_description);
    info->addSpacing(4);
    m_week = themedText(kit, weekLine(day), greyCaption, this);
    m_week->setObjectName(QStringLiteral("DazezCalendarDayInfo__week"));
    info->addWidget(m_week);
    info->addSpacing(4);
    // For the other kinds nothing is built and m_nearest stays null, which nearestWeekendLine()
    // passes on to its callers.
    if (data.type == DayType::WORKDAY) {
        // Two colours in one line: the label grey, the date green.
        const QString date = ExtDateTime::ruMonthWeekdayDay(store.nearestWeekendToSelected());
        m_nearest = new QWidget(this);
        m_nearest->setObjectName(QStringLiteral("DazezCalendarDayInfo__nearestWeekend"));
        // The label and the date are two separate text views, so the whole phrase is put on their
        // common parent as one name.
        m_nearest->setAccessibleName(QStringLiteral("Ближайший выходной: ") + date);
        auto* line = new QHBoxLayout(m_nearest);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(0);
        auto* label = themedText(kit, QStringLiteral("Ближайший выходной: "), greyCaption, m_nearest);
        auto* value = themedText(
            kit, date,
            [](const ZanthTheme& t) { return greyCaption(t).withColour(qcolor(t.colors().accentText)); }, m_nearest);
        value->setObjectName(QStringLiteral("DazezCalendarDayInfo__nearestWeekendDate"));
        line->addWidget(label);
        line->addWidget(value);
        line->addStretch(1);
        info->addWidget(m_nearest);
    }
    column->addLayout(info);
    column->addSpacing(16);
    // The list's limit comes from nine tenths of the window less 204 pixels, with a floor of 120.
    // A window 720 high gives 648 - 204 = 444; one 300 high would give 66 and gets 120. The floor
    // takes over below a window height of 360.
    m_eventsMaxHeight = std::max(120, int(0.9 * windowHeight()) - 60 - 120 - 24);
    m_eventsSlot = new QWidget(this);
    m_eventsSlot->setObjectName(QStringLiteral("DazezCalendarDayInfo__events"));
    auto* slotLayout = new QVBoxLayout(m_eventsSlot);
    slotLayout->setContentsMargins(0, 0, 0, 24);
    column->addWidget(m_eventsSlot, 1);
    DazezEventsForDayStateLocal& events = store.eventsForDayStateLocal();
    // Both sources are needed: a load can begin or end without the list changing, and the list can
    // change without the flag. Either one leads to the same full rebuild, so the order in which
    // they arrive does not matter.
    bind(this, events.networkState().bindableIsLoading(), [this](bool) { followEvents(); });
    bind(this, events.bindableEvents(), [this](const QList<DazezCalendarEvent>&) { followEvents(); });
    setAccessibleName(header.title);
    connect(&kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
}

// The cast holds because the constructor puts nothing but a BottomSheetHeader into m_header, which
// the class declares as a plain QWidget.
TextView* DazezCalendarDayInfo::titleText() const {
    return static_cast<BottomSheetHeader*>(m_header)->titleView();
}

// Throws away the shown block and makes a new one from the store's present state. Loading goes
// first, so during a reload the placeholders replace even a list that already has events; after
// that the list, then the empty section. Exactly one block is in the slot when this returns.
void DazezCalendarDayInfo::followEvents() {
    DazezEventsForDayStateLocal& state = m_store.eventsForDayStateLocal();
    KitContext& kit = m_context.kit;
    const bool loading = state.networkState().isLoading();
    // A copy of its own, so that sorting leaves the store's order alone. The stable sort keeps
    // meetings with the same start in the order they came.
    QList<DazezCalendarEvent> list = state.events();
    // The day's meetings by start, not in the reply's order.
    std::stable_sort(list.begin(), list.end(),
                     [](const DazezCalendarEvent& a, const DazezCalendarEvent& b) { return a.start < b.start; });
    // Deleted at once and not later: the destructor also takes the widget out of the slot's
    // layout, so the old and the new block never share the room. On the first run the pointer is
    // null and the delete does nothing.
    delete m_events;
    m_events = nullptr;
    const QDateTime selected = m_store.selectedDayState().value();
    if (loading) {
        auto* skeletons = new AbstractItemSkeletons(kit, 3, true, m_eventsSlot);
        skeletons->setObjectName(QStringLiteral("DazezCalendarDayInfo__skeletons"));
        skeletons->setContentsMargins(0, 24, 0, 24);
        m_events = skeletons;
    } else if (!list.isEmpty()) {
        auto* scroll = new QScrollArea(m_eventsSlot);
        scroll->setObjectName(QStringLiteral("DazezCalendarDayInfo__list"));
        scroll->setFrameShape(QFrame::NoFrame);
        // The content takes the width of the viewport, which is why the sideways bar can be
        // switched off.
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->viewport()->setAutoFillBackground(false);
        // Made without a parent; setWidget() below hands its ownership to the scroll area.
        auto* eventsView = new DazezCalendarEventListView::Events(m_context, false, true, list);
        scroll->setWidget(eventsView);
        // A day with few meetings stays below the limit, while a longer one scrolls inside it
        // instead of stretching the sheet.
        scroll->setMaximumHeight(m_eventsMaxHeight);
        m_events = scroll;
    } else {
        ZanthEmptySection::Settings empty;
        // Today and later days name the date in the empty card; a past day has just the short
        // title, with no description or ground of its own.
        if (ExtDateTime::isTodayOrLater(selected)) {
            empty.title = QStringLiteral("Встречи не запланированы");
            empty.description = ExtDateTime::ruGeneralDate(selected);
            empty.withAddButton = true;
            empty.background = qcolor(kit.theme().colors().scaffoldBackground);
        } else {
            empty.title = QStringLiteral("Встреч нет");
        }
        auto* section = new ZanthEmptySection(kit, empty, m_eventsSlot);
        section->setObjectName(QStringLiteral("DazezCalendarDayInfo__empty"));
        // The meeting form has no route yet: the card shows without its button.
        if (section->addButton())
            section->addButton()->hide();
        m_events = section;
    }
    m_eventsSlot->layout()->addWidget(m_events);
    // A child made when its parent is already on screen starts hidden, so a rebuilt block is shown
    // explicitly.
    m_events->show();
}

void DazezCalendarDayInfo::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath ground;
    // The shape reaches 16 pixels below the widget, as much as the corner radius. At a height of
    // 400 the lower corners begin to curve at 400, just outside the widget, so the top corners are
    // round and the bottom edge is straight.
    ground.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, 16), 16, 16);
    painter.fillPath(ground, qcolor(m_context.kit.theme().colors().background));
}

// The position of a title is its tab's index everywhere in the class: periodOfTab() maps it, the
// constructor builds a page for it and the arrow keys stop at the last one. A title added here
// needs its case in periodOfTab(), or its tab would show the month's figures.
const QStringList& DazezCalendarWorkingHoursStandard::tabsTitles() {
    static const QStringList titles = {QStringLiteral("Месяц"), QStringLiteral("Квартал"),
                                       QStringLiteral("Полугодие"), QStringLiteral("Год")};
    return titles;
}

namespace {

using Period = DazezCalendarWorkYearViewStateLocal::Period;

// Index 0 has no case of its own: it goes through the default, as would any index outside the
// tabs.
Period periodOfTab(int index) {
    switch (index) {
    case 1:
        return Period::quarter;
    case 2:
        return Period::halfYear;
    case 3:
        return Period::year;
    default:
        return Period::month;
    }
}

} // namespace

// A page is built for every tab at once, so the stack has a widget at each index for selectTab()
// to replace. The first page added becomes the stack's current one, which agrees with the tab
// bar's index 0 and the initial m_selected.
DazezCalendarWorkingHoursStandard::DazezCalendarWorkingHoursStandard(CalendarViewContext& context,
                                                                     DazezCalendarWorkYearViewStateLocal& store,
                                                                     QWidget* parent)
    : QWidget(parent), m_context(context), m_store(store) {
    setObjectName(QStringLiteral("DazezCalendarWorkingHoursStandard"));
    setAccessibleName(QStringLiteral("Нормы рабочего времени"));
    KitContext& kit = context.kit;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(0);
    BottomSheetHeader::Settings header;
    header.title = QStringLiteral("Нормы рабочего времени");
    header.backButton = true;
    header.swipeHandle = true;
    // The hook is optional; when it is not set, the back button does nothing.
    header.onBack = [this] {
        if (m_context.hooks.closeSheet)
            m_context.hooks.closeSheet(this);
    };
    auto* head = new BottomSheetHeader(kit, header, this);
    head->setObjectName(QStringLiteral("DazezCalendarWorkingHoursStandard__header"));
    column->addWidget(head);
    column->addSpacing(12);
    ZanthTabBar::Settings tabs;
    tabs.titles = tabsTitles();
    tabs.selectedIndex = 0;
    tabs.onTap = [this](int index) { selectTab(index); };
    m_tabs = new ZanthTabBar(kit, tabs, this);
    m_tabs->setObjectName(QStringLiteral("DazezCalendarWorkingHoursStandard__tabs"));
    column->addWidget(m_tabs);
    m_pages = new QStackedWidget(this);
    for (int i = 0; i < tabsTitles().size(); ++i)
        m_pages->addWidget(buildTab(i));
    column->addWidget(m_pages, 1);
    // At least half the window, so 360 for a window 720 high, even if the rows need less.
    setMinimumHeight(int(0.5 * windowHeight()));
    connect(&kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
}

// Ignores an index outside the pages before touching any state. Selecting the tab already shown is
// not a no-op: its page is built anew and so picks up the store's present figures.
void DazezCalendarWorkingHoursStandard::selectTab(int index) {
    if (index < 0 || index >= m_pages->count())
        return;
    m_selected = index;
    m_tabs->setSelectedIndex(index);
    // The values are those of the selected day at the moment the tab is shown.
    QWidget* old = m_pages->widget(index);
    QWidget* fresh = buildTab(index);
    // Inserting before removing keeps the other tabs at their indexes. For index 1 the stack goes
    // from month, quarter, half-year, year to five pages with the new quarter in front of the old,
    // then back to four.
    m_pages->insertWidget(index, fresh);
    m_pages->removeWidget(old);
    // removeWidget() only takes the page out of the stack and does not delete it, so it is
    // disposed of here, once control is back in the event loop.
    old->deleteLater();
    // Set last, because inserting and removing pages can move the stack's current index.
    m_pages->setCurrentIndex(index);
}

// A five-day week spreads `hours` over the days: 22 days at 36 hours are 792 / 5 = 158.4. The
// product is a whole number, so a fifth of it never has more than one decimal and the single digit
// loses nothing.
QString DazezCalendarWorkingHoursStandard::norm(int workingDays, int hours) {
    return QString::number(double(workingDays * hours) / 5.0, 'f', 1);
}

// This and the two methods below ask the store on each call, so they answer for the day selected
// at that moment.
int DazezCalendarWorkingHoursStandard::fetchAllDaysForTab(int index) const {
    return m_store.daysInSelected(periodOfTab(index));
}

int DazezCalendarWorkingHoursStandard::fetchWorkingDaysForTab(int index) const {
    return m_store.workingDaysInSelected(periodOfTab(index));
}

int DazezCalendarWorkingHoursStandard::fetchNonWorkingDaysForTab(int index) const {
    return m_store.nonWorkingDaysInSelected(periodOfTab(index));
}

// The page is returned without a parent, and the caller must put it in m_pages, which then owns
// it. The two local helpers capture by reference and must not outlive this call; the style
// functions inside them capture nothing.
QWidget* DazezCalendarWorkingHoursStandard::buildTab(int index) {
    KitContext& kit = m_context.kit;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("DazezCalendarWorkingHoursStandard__page"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 0, 24, 0);
    column->setSpacing(0);
    const auto heading = [&](const QString& text) {
        column->addSpacing(20);
        auto* view = themedText(
            kit, text, [](const ZanthTheme& t) { return t.text(TextRole::bodyLarge).withSize(16).withLineHeight(1.25); },
            page);
        view->setObjectName(QStringLiteral("DazezCalendarWorkingHoursStandard__heading"));
        view->setSoftWrap(true);
        view->setContentsMargins(0, 0, 50, 0);
        column->addWidget(view);
    };
    const auto row = [&](const QString& label, const QString& value) {
        auto* line = new QWidget(page);
        line->setObjectName(QStringLiteral("DazezCalendarWorkingHoursStandard__row"));
        line->setAccessibleName(label + QStringLiteral(": ") + value);
        // shownRows() reads the row back from these two properties and finds it by the object name
        // above, so the name and the keys have to change together there and here.
        line->setProperty("label", label);
        line->setProperty("value", value);
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 4, 0, 4);
        layout->addWidget(themedText(
            kit, label, [](const ZanthTheme& t) { return t.text(TextRole::bodyMedium).withColour(qcolor(t.colors().hintText)); },
            line));
        layout->addStretch(1);
        layout->addWidget(themedText(
            kit, value, [](const ZanthTheme& t) { return t.text(TextRole::bodyMedium).withColour(qcolor(t.colors().errorText)); },
            line));
        column->addWidget(line);
    };
    heading(QStringLiteral("Количество дней"));
    row(QStringLiteral("Календарных"), QString::number(fetchAllDaysForTab(index)));
    row(QStringLiteral("Рабочих"), QString::number(fetchWorkingDaysForTab(index)));
    row(QStringLiteral("Выходных и прадничных"), QString::number(fetchNonWorkingDaysForTab(index)));
    heading(QStringLiteral("Рабочее время в часах при рабочей неделе"));
    // Asked once for the three norms below, which differ only in the hours of the week.
    const int working = fetchWorkingDaysForTab(index);
    row(QStringLiteral("40-часовой"), norm(working, 40));
    row(QStringLiteral("36-часовой"), norm(working, 36));
    row(QStringLiteral("24-часовой"), norm(working, 24));
    column->addStretch(1);
    return page;
}

// Gives the six rows of the current page in the order buildTab() made them: three day counts, then
// three norms. Headings have another object name and are left out; without a current page the list
// is empty.
QList<std::pair<QString, QString>> DazezCalendarWorkingHoursStandard::shownRows() const {
    QList<std::pair<QString, QString>> out;
    if (QWidget* page = m_pages->currentWidget())
        for (QWidget* line : page->findChildren<QWidget*>(QStringLiteral("DazezCalendarWorkingHoursStandard__row")))
            out.append({line->property("label").toString(), line->property("value").toString()});
    return out;
}

void DazezCalendarWorkingHoursStandard::keyPressEvent(QKeyEvent* event) {
    // Left and right page through the tabs, as a swipe does.
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        const int next = m_selected + (event->key() == Qt::Key_Left ? -1 : 1);
        // The ends do not wrap: Left on the first tab gives -1, which is clamped to 0, and that
        // tab is rebuilt.
        selectTab(std::clamp(next, 0, int(tabsTitles().size()) - 1));
        return;
    }
    QWidget::keyPressEvent(event);
}

void DazezCalendarWorkingHoursStandard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath ground;
    ground.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, 16), 16, 16);
    painter.fillPath(ground, qcolor(m_context.kit.theme().colors().background));
}

// Does nothing without the modals or the kit. A missing calendar state is tolerated: the dialog
// then gets a null store.
void openDazezDayInfoDialog(CalendarServices services, const QDate& date) {
    auto* modals = services.modals;
    auto* kit = services.kit;
    if (!modals || !kit)
        return;
    DazezCalendarState* root = rootOf(services);
    auto* dialog = new DazezDayInfoDialog(*kit, root ? root->workYearViewStateLocal() : nullptr, date);
    // The wait for the dialog runs in a task of its own, so this function need not be a coroutine.
    // Both pointers are captured by value, as the locals are gone once it returns.
    spawn(
        modals,
        [modals, dialog]() -> QCoro::Task<void> {
            auto showing = modals->showScrollDialog({dialog});
            co_await std::move(showing);
        },
        "the day's dialog");
}

} // namespace zanth::calendar
