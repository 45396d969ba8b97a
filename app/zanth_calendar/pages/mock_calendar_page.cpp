/*
 * Draws a still picture of the calendar page from fixed sample content, with today's date as its
 * only live input. The page's constructor builds an app bar, a body for the timetable or day view,
 * and either a bottom menu or a round action button, then fixes their stacking order and lays them
 * out. Parts without a layout of their own are positioned by place(), which runs at the end of
 * construction and on each resize. Colours and fonts are taken from the KitContext's theme while
 * painting, so the context must outlive the page. Key strings set as object names let other code
 * find the highlighted parts.
 */
#include "mock_calendar_page.h"

#include "zanth_calendar/ui/dazez_calendar_day.h"
#include "zanth_common/ui/kit/avatar.h"
#include "zanth_common/ui/kit/bottom_sheet_swiper.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_floating_action_button.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/calendar_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_common/utils/helpers.h"
#include "zanth_common/utils/icu_date_format.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <functional>

namespace zanth::calendar {

namespace {

constexpr char32_t kMockViewModeGlyph = 0xE844;
constexpr char32_t kMockCreateGlyph = 0xE884;
constexpr char32_t kMockArrowGlyph = 0xE814;
constexpr int kMockHoursColumn = 76;
// Hours 9 to 18 get a label, but rows are counted from 9 to 19: 19 - 9 + 1 = 11 rows for 10
// labels. The extra row exists because each label is centred on the line below a row, so the first
// row lies above 9:00 and the last below 18:00.
constexpr int kMockFirstHour = 9;
constexpr int kMockLastLabelHour = 18;
constexpr int kMockLastRowHour = 19;
constexpr int kMockHourRow = 60;

// With the defaults this gives local midnight of the day, for formatters that take a QDateTime but
// print only the date.
QDateTime mockAt(const QDate& day, int hour = 0, int minute = 0) {
    return QDateTime(day, QTime(hour, minute), Qt::LocalTime);
}

// A part drawn by a function of the theme at paint time, so a theme switch redraws it right.
class MockPainted : public QWidget {
public:
    using Paint = std::function<void(QPainter&, const QRect&, const ZanthTheme&)>;
    // The function is kept and runs again on every repaint, long after the builder that made it
    // has returned, so its lambdas capture by value. The kit is held by reference.
    MockPainted(KitContext& kit, Paint paint, QWidget* parent) : QWidget(parent), m_kit(kit), m_paint(std::move(paint)) {
        connect(&kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
    }

protected:
    // Each paint starts with a fresh painter, so a pen, brush or hint set by the function does not
    // carry over to the next repaint. Antialiasing starts on; a function that wants hard pixel
    // lines turns it off itself.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        m_paint(painter, rect(), m_kit.theme());
    }

private:
    KitContext& m_kit;
    Paint m_paint;
};

// Passed to themedText as a function rather than a finished style, so the style can be worked out
// again from another theme.
TextStyle mockGreyHeading(const ZanthTheme& theme) {
    return theme.text(TextRole::headlineSmall).withSize(16).withColour(qcolor(theme.colors().typographyGrey));
}

// "Сегодня, 20 декабря", or the weekday's name past the words.
QString mockFormattedDay(const QDate& day) {
    const QDateTime date = mockAt(day);
    // The prefix is optional: when the date has none, the full weekday name from the EEEE pattern
    // is used with its first letter raised. value_or takes a ready value, so the weekday is
    // formatted even when a prefix is found.
    const QString lead = ExtDateTime::ruFormatPrefix(date).value_or(helpers::capitalizeFirstLetter(icu_format::formatPattern(date, QStringLiteral("EEEE"))));
    return lead + QStringLiteral(", ") + icu_format::formatSkeleton(date, QStringLiteral("MMMMd"));
}

GlyphIcon* mockThemedGlyph(KitContext& kit, char32_t code, double size, QWidget* parent) {
    // The colour given here is only the starting one; followThemeColour gets a function of the
    // theme, not a value, for the later ones.
    auto* icon = new GlyphIcon(ZanthTheme::iconFamily(), code, size, qcolor(kit.theme().colors().icon), parent);
    followThemeColour(kit, icon, [](const ZanthTheme& t) { return qcolor(t.colors().icon); });
    return icon;
}

// The body's column: it scrolls without bars over the page's own ground.
QScrollArea* mockScroll(const QString& name, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(name);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without this the viewport would fill itself with the palette's colour and hide the ground
    // that MockCalendarPage::paintEvent lays down.
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}

} // namespace

// One page never holds all of these at once. The event key appears only in the timetable body and
// the long-tap key only in the day body, while the menu and the action button exclude each other,
// so a lookup by key must allow for no result.
QStringList MockCalendarPage::keys() {
    return {calendarIntroViewModeKey, calendarIntroSelectedDayKey, calendarIntroEventKey,
            calendarIntroMenuKey,     calendarIntroActionButtonKey, calendarIntroNewLongTapEvent};
}

// buildDayBlock makes one avatar for each name, left to right in this order, and uses the name as
// the avatar's accessible name.
QStringList MockCalendarPage::sampleParticipants() {
    return {QStringLiteral("Алина"), QStringLiteral("Тимур"), QStringLiteral("Зоя")};
}

// Seven days are shown starting from today, not from the start of the week, so the selected cell
// is always the first. The cells get only a size here; resizeEvent gives them their places by
// index.
MockCalendarAppBarBottomView::MockCalendarAppBarBottomView(KitContext& kit, const QDate& today, int height,
                                                           QWidget* parent)
    : QWidget(parent), m_kit(kit) {
    setObjectName(QStringLiteral("MockCalendarPage__appBarBottomView"));
    setFixedHeight(height);
    m_names = new CalendarWeekDayNames(kit, 7, this);
    for (int i = 0; i < 7; ++i) {
        const QDate day = today.addDays(i);
        m_days << day;
        const bool selected = i == 0;
        auto* cell = new MockPainted(
            kit,
            [day, selected](QPainter& p, const QRect& r, const ZanthTheme& theme) {
                if (selected) {
                    p.setPen(QPen(qcolor(kCalendarMockStyle.todayRing), 2));
                    p.setBrush(Qt::NoBrush);
                    // A pen 2 wide reaches 1 pixel to either side of its path, so the ellipse is
                    // drawn 1 pixel inside the cell; otherwise the widget's edge would clip the
                    // ring.
                    p.drawEllipse(QRectF(r).adjusted(1, 1, -1, -1));
                }
                p.setPen(qcolor(theme.colors().bodyText));
                p.setFont(theme.text(TextRole::bodyLarge).withSize(16).font());
                p.drawText(r, Qt::AlignCenter, QString::number(day.day()));
            },
            this);
        cell->setObjectName(selected ? MockCalendarPage::calendarIntroSelectedDayKey
                                     : QStringLiteral("MockCalendarPage__day"));
        cell->setAccessibleName(ExtDateTime::ruDayMonthNameYear(mockAt(day)));
        cell->setFixedSize(DazezCalendarDay::kSize, DazezCalendarDay::kSize);
        m_cells << cell;
    }
    m_arrow = mockThemedGlyph(kit, kMockArrowGlyph, 20, this);
    m_arrow->setObjectName(QStringLiteral("MockCalendarPage__arrow"));
}

// Vertical order: the weekday names take y 8 to 28, the day cells start at 32, and the arrow is
// centred in a band 36 high that begins 4 below the cells.
void MockCalendarAppBarBottomView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    constexpr int inset = 28;
    const int inner = std::max(0, width() - 2 * inset);
    constexpr int top = 8;
    m_names->setGeometry(inset, top, inner, 20);
    // Kept fractional so that rounding does not add up along the row. At a width of 384 the inner
    // width is 328 and a slot is about 46.86; whole slots of 46 would put the last cell some 5
    // pixels too far left.
    const double slot = inner / 7.0;
    const int rowTop = top + 20 + 4;
    for (int i = 0; i < m_cells.size(); ++i)
        m_cells.at(i)->move(int(inset + i * slot + (slot - DazezCalendarDay::kSize) / 2), rowTop);
    const QSize arrow = m_arrow->sizeHint();
    m_arrow->setGeometry((width() - arrow.width()) / 2, rowTop + DazezCalendarDay::kSize + 4 + (36 - arrow.height()) / 2,
                         arrow.width(), arrow.height());
}

// Today is read once, so the strip, the title and the body agree on the date even if midnight
// passes while the page is being built. A view other than TIMETABLE or DAY gets no body from this
// constructor.
MockCalendarPage::MockCalendarPage(KitContext& kit, CalendarView view, bool showMenu, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_view(view), m_showMenu(showMenu), m_today(clock::now().date()) {
    setObjectName(QStringLiteral("MockCalendarPage"));
    setAccessibleName(QStringLiteral("Календарь"));
    m_appBar = buildAppBar();
    if (view == CalendarView::TIMETABLE)
        m_body = buildEventListView();
    else if (view == CalendarView::DAY)
        m_body = buildCalendarDayView();
    if (showMenu) {
        m_menu = buildMenu();
    } else {
        m_action = new ZanthFloatingActionButton(kit, {}, kMockCreateGlyph, this);
        m_action->setObjectName(calendarIntroActionButtonKey);
        m_action->setAccessibleName(QStringLiteral("Новая встреча"));
    }
    // A picture: no part of it takes the keyboard.
    for (QWidget* child : findChildren<QWidget*>())
        child->setFocusPolicy(Qt::NoFocus);
    // Siblings stack in order of creation, and the bar was created first, so it has to be raised
    // above the body. The menu is raised last and so covers the bar too when the page is too short
    // for both.
    m_appBar->raise();
    if (m_menu)
        m_menu->raise();
    // This repaints only the page's own ground; the painted parts each listen for the theme change
    // themselves.
    connect(&kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
    // Must come after all parts exist, since it positions whatever it finds. Later sizes arrive
    // through resizeEvent.
    place();
}

// The mode button and the day strip are only created here, as children of the bar. place() finds
// them again by object name and by type, so renaming the button's key in one spot alone would
// leave it at the bar's corner.
QWidget* MockCalendarPage::buildAppBar() {
    const QString title = ExtDateTime::ruMonthName(mockAt(m_today));
    auto* bar = new MockPainted(
        m_kit,
        [title](QPainter& p, const QRect& r, const ZanthTheme& theme) {
            p.fillRect(r, qcolor(theme.colors().background));
            // Elevation: the bar's shadow along its lower edge.
            p.fillRect(QRect(0, r.height() - 1, r.width(), 1), qcolor(theme.colors().appBarShadow));
            QFont font = theme.text(TextRole::titleLarge).withSize(20).withWeight(600).font();
            // Scaled down to fit its box of 24 when the name is too long for the bar.
            const QRect box(30, (kToolbarHeight - 24) / 2, std::max(0, r.width() - 30 - 60), 24);
            // The title box starts at 30 and stops 60 short of the right edge, which leaves 12
            // clear before the mode button. In a bar 360 wide the box is 270, so a name 300 wide
            // at 20 pixels is drawn at 20 * 270 / 300 = 18. The size never goes below 8, and an
            // empty box skips the division.
            const int wide = QFontMetrics(font).horizontalAdvance(title);
            if (wide > box.width() && box.width() > 0)
                font.setPixelSize(std::max(8, font.pixelSize() * box.width() / wide));
            p.setFont(font);
            p.setPen(qcolor(theme.colors().bodyText));
            p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, title);
        },
        this);
    bar->setObjectName(QStringLiteral("MockCalendarPage__appBar"));
    bar->setAccessibleName(title);
    auto* mode = new QWidget(bar);
    mode->setObjectName(calendarIntroViewModeKey);
    mode->setAccessibleName(QStringLiteral("Вид календаря"));
    mode->setFixedSize(36, 36);
    auto* modeLayout = new QHBoxLayout(mode);
    modeLayout->setContentsMargins(8, 8, 8, 8);
    modeLayout->addWidget(mockThemedGlyph(m_kit, kMockViewModeGlyph, 20, mode));
    // No pointer is kept: the bar owns the strip through the parent link.
    new MockCalendarAppBarBottomView(m_kit, m_today, kStripHeight, bar);
    return bar;
}

// Builds one day of the timetable: a heading, then either the sample meeting or the "no events"
// line, then a divider. Only the block with the event carries the event key; the others share a
// plain name.
QWidget* MockCalendarPage::buildDayBlock(const QDate& day, bool withEvent, QWidget* parent) {
    auto* block = new QWidget(parent);
    block->setObjectName(withEvent ? calendarIntroEventKey : QStringLiteral("MockCalendarPage__day"));
    block->setAccessibleName(mockFormattedDay(day));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* heading = themedText(m_kit, mockFormattedDay(day), mockGreyHeading, block);
    heading->setObjectName(QStringLiteral("MockCalendarPage__heading"));
    column->addWidget(heading);
    column->addSpacing(withEvent ? 8 : 12);
    if (withEvent) {
        auto* time = themedText(m_kit, QStringLiteral("9:15 - 9:30 (15 минут)"), [](const ZanthTheme& t) {
            return t.text(TextRole::bodySmall).withSize(12).withColour(qcolor(t.pick(kCalendarStyle.time)));
        }, block);
        time->setObjectName(QStringLiteral("MockCalendarPage__time"));
        column->addWidget(time);
        column->addSpacing(4);
        auto* titleRow = new QHBoxLayout;
        titleRow->setSpacing(8);
        auto* dot = new MockPainted(
            m_kit,
            [](QPainter& p, const QRect& r, const ZanthTheme&) {
                p.setPen(Qt::NoPen);
                p.setBrush(qcolor(kCalendarMockStyle.sampleDot));
                p.drawEllipse(QRectF(r));
            },
            block);
        dot->setFixedSize(6, 6);
        titleRow->addWidget(dot, 0, Qt::AlignVCenter);
        auto* title = themedText(m_kit, QStringLiteral("Ежедневный утренний митап"), [](const ZanthTheme& t) {
            return t.text(TextRole::bodyLarge).withSize(16).withLineHeight(1.25).withColour(qcolor(t.colors().bodyText));
        }, block);
        title->setObjectName(QStringLiteral("MockCalendarPage__title"));
        titleRow->addWidget(title, 1);
        column->addLayout(titleRow);
        column->addSpacing(6);
        auto* avatars = new QHBoxLayout;
        // The indent of 14 is the dot's width of 6 plus the row spacing of 8, so the avatars line
        // up under the start of the title. Change one and the others must follow.
        avatars->setContentsMargins(14, 0, 0, 0);
        avatars->setSpacing(4);
        for (const QString& name : sampleParticipants()) {
            Avatar* avatar = Avatar::fromName(m_kit, name, 24, block);
            avatar->setObjectName(QStringLiteral("MockCalendarPage__avatar"));
            avatar->setAccessibleName(name);
            avatar->setFixedSize(24, 24);
            avatars->addWidget(avatar);
        }
        // Takes up the spare width, so the avatars stay together at the left.
        avatars->addStretch(1);
        column->addLayout(avatars);
        column->addSpacing(8);
    } else {
        auto* empty = themedText(m_kit, QStringLiteral("НЕТ СОБЫТИЙ"), [](const ZanthTheme& t) {
            return t.text(TextRole::titleSmall).withLetterSpacing(2.2).withColour(qcolor(t.colors().typographyGrey));
        }, block);
        empty->setObjectName(QStringLiteral("MockCalendarPage__empty"));
        column->addWidget(empty);
    }
    auto* divider = new MockPainted(
        m_kit,
        [](QPainter& p, const QRect& r, const ZanthTheme& theme) {
            p.fillRect(QRect(0, r.height() / 2, r.width(), 1), qcolor(theme.colors().divider));
        },
        block);
    // The height serves as the gap between days: the line is drawn at half of it, 16 down, with
    // empty space on both sides.
    divider->setFixedHeight(32);
    column->addWidget(divider);
    return block;
}

QWidget* MockCalendarPage::buildEventListView() {
    QScrollArea* scroll = mockScroll(QStringLiteral("MockCalendarPage__list"), this);
    // Created without a parent because setWidget below takes ownership of it.
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 16, 24, 0);
    column->setSpacing(0);
    for (int i = 0; i < 7; ++i)
        column->addWidget(buildDayBlock(m_today.addDays(i), i == 0, content));
    // Collects the height left over on a tall page, so the day blocks are not stretched apart.
    column->addStretch(1);
    scroll->setWidget(content);
    // The scroll area fills its widget with the palette's ground, which follows no theme.
    content->setAutoFillBackground(false);
    return scroll;
}

// The grid and its hour labels are one painted widget, and the new meeting is a child tile laid
// over it outside any layout. That is why the tile has to be sized and moved by hand.
QWidget* MockCalendarPage::buildCalendarDayView() {
    QScrollArea* scroll = mockScroll(QStringLiteral("MockCalendarPage__dayView"), this);
    const int rows = kMockLastRowHour - kMockFirstHour + 1;
    auto* content = new MockPainted(
        m_kit,
        [rows](QPainter& p, const QRect& r, const ZanthTheme& theme) {
            // The hours, 60 apart from 54 down.
            p.setFont(theme.text(TextRole::bodySmall).withSize(12).withLineHeight(1).font());
            p.setPen(qcolor(theme.pick(kCalendarStyle.hourText)));
            for (int h = kMockFirstHour; h <= kMockLastLabelHour; ++h) {
                // Each label is 12 high, so its middle falls on the line that closes a row. For
                // 9:00 it covers 54 to 66, around the line at 59; for 18:00 it covers 594 to 606,
                // around the line at 599.
                const int y = 54 + (h - kMockFirstHour) * kMockHourRow;
                p.drawText(QRect(0, y, kMockHoursColumn, 12), Qt::AlignCenter,
                           ExtDateTime::hoursAndMinutesFormat(mockAt(QDate(2000, 1, 1), h)));
            }
            // The grid: a line along its left edge, rows of an hour with a dotted half-hour line.
            const QColor line = qcolor(theme.pick(kCalendarStyle.gridLine));
            // Turned off after the text is drawn, so that the lines one pixel thick stay sharp.
            p.setRenderHint(QPainter::Antialiasing, false);
            p.fillRect(QRect(kMockHoursColumn, 0, 1, rows * kMockHourRow - 1), line);
            QPen dotted(line, 1, Qt::DotLine);
            for (int i = 0; i < rows; ++i) {
                const int top = i * kMockHourRow;
                p.setPen(dotted);
                p.drawLine(kMockHoursColumn, top + 29, r.width(), top + 29);
                // The last row gets no closing line. With 11 rows this leaves 10 lines, one for
                // each hour label.
                if (i + 1 < rows)
                    p.fillRect(QRect(kMockHoursColumn, top + 59, r.width() - kMockHoursColumn, 1), line);
            }
        },
        nullptr);
    content->setObjectName(QStringLiteral("MockCalendarPage__grid"));
    // The scroll area resizes its content to the viewport, so this minimum of 11 * 60 = 660 is
    // what makes a shorter page scroll. The width still follows the viewport.
    content->setMinimumHeight(rows * kMockHourRow);

    const QString when = icu_format::formatSkeleton(mockAt(m_today), QStringLiteral("yMMMEd")) + QStringLiteral(" 12:15 - 13:00");
    auto* tile = new MockPainted(
        m_kit,
        [](QPainter& p, const QRect& r, const ZanthTheme& theme) {
            // A soft shadow a few pixels around and below the box.
            const QColor shadow = qcolor(theme.pick(kCalendarMockStyle.tileShadow));
            // Painted from the widest and faintest layer inward: insets of 1, 2 and 3 at a
            // quarter, a third and half of the shadow's alpha, each shifted 1 down. All of it must
            // fit in the 4 pixels kept free around the box, as a widget cannot paint outside its
            // own rectangle.
            for (int i = 3; i >= 1; --i) {
                QColor c = shadow;
                c.setAlphaF(shadow.alphaF() / (i + 1));
                p.setPen(Qt::NoPen);
                p.setBrush(c);
                p.drawRoundedRect(QRectF(r).adjusted(4 - i, 4 - i + 1, i - 4, i - 4 + 1), 4, 4);
            }
            p.setBrush(qcolor(kCalendarMockStyle.newMeetingTile));
            p.drawRoundedRect(QRectF(r).adjusted(4, 4, -4, -4), 4, 4);
        },
        content);
    tile->setObjectName(calendarIntroNewLongTapEvent);
    tile->setAccessibleName(QStringLiteral("Новая встреча"));
    auto* tileColumn = new QVBoxLayout(tile);
    // The 4 is the rim left for the shadow; 16 and 12 are the padding inside the visible box.
    tileColumn->setContentsMargins(4 + 16, 4 + 12, 4 + 16, 4 + 12);
    tileColumn->setSpacing(6);
    // Makes a style function for a given text size. The inner lambda copies the size because it is
    // used after this call has ended.
    const auto ink = [](double size) {
        return [size](const ZanthTheme& t) {
            return t.text(TextRole::bodyLarge).withSize(size).withColour(qcolor(t.pick(kCalendarStyle.newMeetingText)));
        };
    };
    auto* name = themedText(m_kit, QStringLiteral("Новая встреча"), ink(16), tile);
    name->setObjectName(QStringLiteral("MockCalendarPage__newMeeting"));
    tileColumn->addWidget(name);
    auto* time = themedText(m_kit, when, ink(12), tile);
    time->setObjectName(QStringLiteral("MockCalendarPage__newMeetingTime"));
    tileColumn->addWidget(time);
    // No layout manages the tile, so it takes its size from its texts here. Placer needs that
    // width to work out the tile's position.
    tile->adjustSize();
    scroll->setWidget(content);
    // Has to come after setWidget, which switches the fill on.
    content->setAutoFillBackground(false);
    // Laid 150 from the grid's top and 35 from its right edge, whatever the width.
    struct Placer : QObject {
        QWidget* content;
        QWidget* tile;
        // As a child of the content, the filter is destroyed along with it and needs no other
        // owner.
        Placer(QWidget* c, QWidget* t) : QObject(c), content(c), tile(t) { c->installEventFilter(this); }
        // The content already has its new width when the resize event arrives. With 360 for the
        // content and 180 for the tile, x is 360 - 35 - 180 = 145. Returning false lets the
        // content handle the event as usual.
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Resize)
                tile->move(content->width() - 35 - tile->width(), 150);
            return false;
        }
    };
    new Placer(content, tile);
    return scroll;
}

QWidget* MockCalendarPage::buildMenu() {
    auto* menu = new MockPainted(
        m_kit,
        [](QPainter& p, const QRect& r, const ZanthTheme& theme) {
            QPainterPath shape;
            // The shape runs 24 past the widget's lower edge, where its bottom corners are cut
            // off. Only the top corners look rounded, and the sheet meets the page's bottom edge
            // squarely.
            shape.addRoundedRect(QRectF(r).adjusted(0, 0, 0, 24), 24, 24);
            p.setPen(Qt::NoPen);
            p.setBrush(qcolor(theme.colors().background));
            p.drawPath(shape);
        },
        this);
    menu->setObjectName(calendarIntroMenuKey);
    menu->setAccessibleName(QStringLiteral("Вид календаря"));
    auto* column = new QVBoxLayout(menu);
    column->setContentsMargins(0, 8, 0, 24);
    column->setSpacing(0);
    column->addWidget(new BottomSheetSwiper(m_kit, menu), 0, Qt::AlignHCenter);
    column->addSpacing(32);
    // Titles are plain char literals, so they must go through fromUtf8 to keep their Cyrillic
    // letters. The first row has the same glyph as the app bar's mode button.
    const struct {
        char32_t glyph;
        const char* title;
    } rows[] = {{0xE844, "Расписание"}, {0xE847, "День"}, {0xE845, "Неделя"}, {0xE946, "Производственный календарь"}};
    bool first = true;
    for (const auto& row : rows) {
        // Dividers go between rows only, so four rows get three lines. Their inset of 24 matches
        // the side margins of the rows.
        if (!first) {
            auto* divider = new MockPainted(
                m_kit,
                [](QPainter& p, const QRect& r, const ZanthTheme& theme) {
                    p.fillRect(QRect(24, 0, r.width() - 48, 1), qcolor(theme.colors().divider));
                },
                menu);
            divider->setFixedHeight(1);
            column->addWidget(divider);
        }
        first = false;
        auto* line = new QWidget(menu);
        line->setObjectName(QStringLiteral("MockCalendarPage__menuRow"));
        line->setAccessibleName(QString::fromUtf8(row.title));
        line->setFixedHeight(56);
        auto* rowLayout = new QHBoxLayout(line);
        rowLayout->setContentsMargins(24, 0, 24, 0);
        rowLayout->setSpacing(16);
        rowLayout->addWidget(mockThemedGlyph(m_kit, row.glyph, 24, line));
        rowLayout->addWidget(themedText(m_kit, QString::fromUtf8(row.title), [](const ZanthTheme& t) {
            return t.text(TextRole::bodyLarge).withSize(16).withColour(qcolor(t.colors().bodyText));
        }, line), 1, Qt::AlignVCenter);
        column->addWidget(line);
    }
    return menu;
}

// Safe to call at any size: the body's height is held at zero or more, and parts that were not
// built are skipped. The app bar is used without a check, as the constructor always builds it.
void MockCalendarPage::place() {
    const int w = width();
    const int barHeight = kToolbarHeight + kStripHeight;
    m_appBar->setGeometry(0, 0, w, barHeight);
    if (auto* mode = m_appBar->findChild<QWidget*>(calendarIntroViewModeKey))
        mode->move(w - 12 - mode->width(), (kToolbarHeight - mode->height()) / 2);
    if (auto* strip = m_appBar->findChild<MockCalendarAppBarBottomView*>())
        strip->setGeometry(0, kToolbarHeight, w, kStripHeight);
    if (m_body)
        m_body->setGeometry(0, barHeight, w, std::max(0, height() - barHeight));
    if (m_menu) {
        // The height comes from the menu's layout: margins of 8 and 24, a gap of 32, four rows of
        // 56 and three lines make 291, plus the swiper. On a page shorter than that, y turns
        // negative and the top of the menu is cut off.
        const int h = m_menu->sizeHint().height();
        m_menu->setGeometry(0, height() - h, w, h);
    }
    if (m_action)
        m_action->setGeometry(w - 16 - ZanthFloatingActionButton::side, height() - 16 - ZanthFloatingActionButton::side,
                              ZanthFloatingActionButton::side, ZanthFloatingActionButton::side);
}

// Fills the whole page, because the scroll area and its content leave their own backgrounds
// unpainted and let this one show through.
void MockCalendarPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), qcolor(m_kit.theme().colors().background));
}

void MockCalendarPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

} // namespace zanth::calendar
