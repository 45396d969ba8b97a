// The date field's store, the range rules, the month calendar's colours and the card's anchor.

#include "common/qt_printers.h"
#include "common/run_sync.h"
#include "field_test_window.h"
#include "zanth_common/ui/components/date_input.h"
#include "zanth_common/ui/components/date_input_state_local.h"
#include "zanth_common/ui/components/interval_date_picker.h"
#include "zanth_common/ui/components/interval_date_picker_state_local.h"
#include "zanth_common/ui/components/month_calendar.h"
#include "zanth_common/ui/components/zanth_calendar_date_picker.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/overlay_layer.h"

#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace zanth;
using testing_support::runSync;

namespace {

// Drives the date field's stores and the widgets over them. The store tests save, reset and
// dispose through DateInputStateLocal and IntervalDatePickerStateLocal and read the results back
// without a widget. The calendar tests click at the rects that MonthCalendar reports, so they
// follow its layout and not fixed pixels. The picker and field tests put real windows up, open the
// card through its controller, the field's tap or the keyboard, and then compare the widget with
// the store behind it. Events are pumped between an action and the checks that depend on layout or
// focus.
QDateTime day(int y, int m, int d, int hour = 0, int minute = 0) {
    return QDateTime(QDate(y, m, d), QTime(hour, minute));
}

} // namespace

TEST(DateInputStateLocal, ShowsTheDateAndItsDayBounds) {
    DateInputStateLocal state;
    int selected = 0;
    // The callback given to initialize() reports later choices, not the starting value: the
    // counter is still 0 after loading 5 March and becomes 1 with the first saveDate().
    runSync(state.initialize(day(2024, 3, 5, 14, 7), [&] { ++selected; }));
    // The day carries no leading zero while the month does: 5 March reads 5.03.2024, and 25
    // December reads 25.12.2024.
    EXPECT_EQ(state.controller().text(), QStringLiteral("5.03.2024"));
    EXPECT_EQ(state.startDayValue(), day(2024, 3, 5, 0, 0));
    // The day's upper bound is 23:55, not the last minute of the day. Both bounds drop the 14:07
    // of the value itself, which stays in value().
    EXPECT_EQ(state.endDayValue(), day(2024, 3, 5, 23, 55));
    EXPECT_EQ(selected, 0);

    state.changeTime(day(2024, 4, 1));
    EXPECT_EQ(state.value(), day(2024, 3, 5, 14, 7)); // the wheel alone changes nothing shown
    state.saveDate(day(2024, 12, 25));
    EXPECT_EQ(state.controller().text(), QStringLiteral("25.12.2024"));
    EXPECT_EQ(selected, 1);

    // A reset empties the value, the bounds and the text together, and it is not a choice: the
    // counter stays at the 1 left by saveDate().
    state.reset();
    EXPECT_FALSE(state.value());
    EXPECT_FALSE(state.endDayValue());
    EXPECT_TRUE(state.controller().text().isEmpty());
    EXPECT_EQ(selected, 1);
}

TEST(IntervalDatePickerStateLocal, ErrorWhileTheEndLiesBeforeTheStart) {
    struct Step {
        const char* what;
        bool from; // which field changes
        std::optional<QDateTime> value;
        bool error;
        bool valid;
    };
    // The steps share one store and build on each other, so their order matters: "start 12 Mar" is
    // an error because the end is still 11 March from the step before. With one side empty there
    // is neither an error nor a valid range.
    const Step steps[] = {
        {"start 10 Mar", true, day(2024, 3, 10), false, false},
        {"end 9 Mar", false, day(2024, 3, 9), true, false},
        {"end 10 Mar", false, day(2024, 3, 10), false, false}, // equal: no error, not valid
        {"end 11 Mar", false, day(2024, 3, 11), false, true},
        {"start 12 Mar", true, day(2024, 3, 12), true, false},
        {"start reset", true, std::nullopt, false, false},
        {"start 12 Mar again", true, day(2024, 3, 12), true, false},
        {"end reset", false, std::nullopt, false, false},
    };
    IntervalDatePickerStateLocal state;
    runSync(state.initialize());
    for (const Step& s : steps) {
        DateInputStateLocal* field = s.from ? state.fromState() : state.toState();
        // An empty value in the table stands for a reset of that field; the others go through
        // saveDate(), the same path a user's choice takes.
        if (s.value)
            field->saveDate(s.value);
        else
            field->reset();
        EXPECT_EQ(state.error().has_value(), s.error) << s.what;
        if (s.error) {
            EXPECT_EQ(*state.error(), QStringLiteral("Некорректный интервал"));
        }
        // Error and validity are not opposites, so both are checked after each step. An end on the
        // start's day gives no error and still no valid range; one day later makes it valid.
        EXPECT_EQ(state.isValid(), s.valid) << s.what;
    }
}

TEST(IntervalDatePickerStateLocal, AnInvertedPairGivenAtTheStartShowsNoErrorUntilAChange) {
    IntervalDatePickerStateLocal state;
    // Loading the pair does not run the rule that sets the error, while isValid() already judges
    // the values. Saving 8 March as the end is the first change, and with the start on 10 March it
    // brings the error.
    runSync(state.initialize(day(2024, 3, 10), day(2024, 3, 9)));
    EXPECT_FALSE(state.error());
    EXPECT_FALSE(state.isValid());
    state.toState()->saveDate(day(2024, 3, 8));
    EXPECT_TRUE(state.error());
    state.reset();
    EXPECT_FALSE(state.error());
    EXPECT_FALSE(state.fromState()->value());
    // After dispose() the two fields are still there to save into, but the pair no longer reacts:
    // 1 May to 1 April would be an error in a live store.
    runSync(state.dispose());
    state.fromState()->saveDate(day(2024, 5, 1));
    state.toState()->saveDate(day(2024, 4, 1));
    EXPECT_FALSE(state.error()); // the rules ended with the store
}

TEST(MonthCalendar, ProductionCalendarDaysAreRedShortenedOnesNotAndOtherYearsTheirWeekends) {
    KitContext kit;
    MonthCalendar calendar(kit, MonthCalendar::standard(QDate(2023, 1, 1), QDate(2026, 12, 16)));
    calendar.resize(350, calendar.sizeHint().height());
    const QColor red = QColor::fromRgba(MonthCalendar::kRed);
    EXPECT_EQ(calendar.dayColour(QDate(2023, 1, 1)), red);
    // The loop covers all of 2023, a year with built-in days, and uses EXPECT so that a run lists
    // each weekend day with a wrong colour.
    for (QDate d(2023, 1, 1); d.year() == 2023; d = d.addDays(1)) {
        if (d.dayOfWeek() >= Qt::Saturday) {
            EXPECT_EQ(calendar.dayColour(d), red) << d.toString().toStdString();
        }
    }
    // Both dates are Wednesdays, so no weekend rule can colour them: 22 February is a shortened
    // day and 15 March an ordinary one.
    EXPECT_NE(calendar.dayColour(QDate(2023, 2, 22)), red); // shortened
    EXPECT_NE(calendar.dayColour(QDate(2023, 3, 15)), red);
    // A year the built-in days do not cover: its Saturdays and Sundays, none of its holidays.
    for (QDate d(2026, 1, 1); d.year() == 2026; d = d.addDays(1)) {
        // ASSERT ends the test at the first wrong day of 2026. The weekday branch includes 1
        // January, a Thursday, which must not be red here.
        if (d.dayOfWeek() >= Qt::Saturday)
            ASSERT_EQ(calendar.dayColour(d), red) << d.toString().toStdString();
        else
            ASSERT_NE(calendar.dayColour(d), red) << d.toString().toStdString();
    }
}

TEST(MonthCalendar, MondayFirstRingAroundTheSelectedDayAndTheYearGrid) {
    KitContext kit;
    QList<QDate> picked;
    MonthCalendar::Settings s = MonthCalendar::standard(QDate(2024, 3, 5), QDate(2026, 12, 16));
    s.onSelected = [&](const QDate& d) { picked << d; };
    MonthCalendar calendar(kit, s);
    // The calendar is not shown in this test, so its size is set by hand before the rects below
    // are read and clicked.
    calendar.resize(350, calendar.sizeHint().height());
    EXPECT_EQ(MonthCalendar::weekdayCaptions().first(), QStringLiteral("ПН"));
    EXPECT_EQ(MonthCalendar::weekdayCaptions().last(), QStringLiteral("ВС"));
    EXPECT_EQ(calendar.shownMonth(), QDate(2024, 3, 1));
    // 1 March 2024 is a Friday: the fifth column.
    EXPECT_EQ(calendar.dayRect(QDate(2024, 3, 1)).center().x(), calendar.captionRect(4).center().x());
    // Columns count from 0 at Monday, so 4 March 2024, a Monday, shares its centre with caption 0.
    EXPECT_EQ(calendar.dayRect(QDate(2024, 3, 4)).center().x(), calendar.captionRect(0).center().x());
    const QRectF ring = calendar.ringRect();
    // The ring is checked by its centre and a least width, not by an exact rect: it has to sit in
    // the cell of 5 March and be at least two kRingDistance wide.
    EXPECT_TRUE(QRectF(calendar.dayRect(QDate(2024, 3, 5))).contains(ring.center()));
    EXPECT_GE(ring.width(), 2.0 * MonthCalendar::kRingDistance);

    QTest::mouseClick(&calendar, Qt::LeftButton, {}, calendar.dayRect(QDate(2024, 3, 20)).center());
    EXPECT_EQ(picked, QList<QDate>{QDate(2024, 3, 20)});

    QTest::mouseClick(&calendar, Qt::LeftButton, {}, calendar.headerRect().center());
    ASSERT_TRUE(calendar.isYearGrid());
    // The years on offer run from 1970 to 2076. A year outside gives an empty rect, so both ends
    // are tested from inside and outside.
    EXPECT_TRUE(calendar.yearRect(1969).isEmpty());
    EXPECT_FALSE(calendar.yearRect(1970).isEmpty());
    EXPECT_FALSE(calendar.yearRect(2076).isEmpty());
    EXPECT_TRUE(calendar.yearRect(2077).isEmpty());
    // Picking a year goes back to the days and keeps the month: March 2024 is shown again, not
    // January.
    QTest::mouseClick(&calendar, Qt::LeftButton, {}, calendar.yearRect(2024).center());
    EXPECT_FALSE(calendar.isYearGrid());
    EXPECT_EQ(calendar.shownMonth(), QDate(2024, 3, 1));

    calendar.setShownMonth(QDate(1960, 1, 1)); // clamped to the range
    EXPECT_EQ(calendar.shownMonth(), QDate(1970, 1, 1));
}

TEST(ZanthCalendarDatePicker, FieldInTheRightHalfOpensRightAligned) {
    KitContext kit;
    QWidget window;
    window.resize(1280, 720);
    auto* layer = new OverlayLayer(&window);
    auto* field = new QLineEdit;
    OverlayController controller;
    std::optional<QDate> chosen;
    // Kept apart from the chosen date because the callback takes an optional: an empty date alone
    // could not tell "called with nothing" from "not called".
    bool called = false;
    ZanthCalendarDatePicker::Settings s;
    s.overlayController = &controller;
    s.overlay = layer;
    s.onSelected = [&](std::optional<QDate> d) {
        called = true;
        chosen = d;
    };
    auto* picker = new ZanthCalendarDatePicker(kit, field, s, &window);
    // 1000 + 350 does not fit in 1280: the card hangs from the field's right edge.
    picker->setGeometry(1000, 100, 260, 48);
    window.show();
    QApplication::processEvents();
    controller.show();
    ASSERT_NE(picker->card(), nullptr);
    EXPECT_TRUE(picker->alignRight());
    const QRect card = picker->card()->geometry();
    // QRect::right() is left + width - 1, the last column inside the card, so it is compared with
    // the field's last column, width - 1. The top is compared with height, the first row below the
    // field.
    EXPECT_EQ(card.right(), field->mapTo(&window, QPoint(field->width() - 1, 0)).x());
    EXPECT_EQ(card.top(), field->mapTo(&window, QPoint(0, field->height())).y());

    // A tap outside closes it without a choice.
    QTest::mouseClick(layer->routes().back()->content(), Qt::LeftButton, {}, QPoint(100, 600));
    QApplication::processEvents();
    EXPECT_FALSE(controller.isShowing());
    EXPECT_EQ(picker->card(), nullptr);
    EXPECT_FALSE(called);

    // In the left half it hangs from the field's left edge; a day closes it with the choice.
    picker->setGeometry(100, 100, 300, 48);
    controller.show();
    EXPECT_FALSE(picker->alignRight());
    EXPECT_EQ(picker->card()->geometry().left(), field->mapTo(&window, QPoint()).x());
    MonthCalendar* calendar = picker->calendar();
    QApplication::processEvents();
    // The settings name no date, so the day is counted from the month on show. Nine days after the
    // first is the tenth, which exists in any month.
    const QDate first = calendar->shownMonth();
    QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->dayRect(first.addDays(9)).center());
    EXPECT_TRUE(called);
    EXPECT_EQ(chosen, first.addDays(9));
    EXPECT_FALSE(controller.isShowing());
}

TEST(ZanthCalendarDatePicker, OnAPhoneTheCardIsAtMostTheWindowLess48) {
    KitContext kit;
    QWidget window;
    window.resize(360, 640);
    auto* field = new QLineEdit;
    ZanthCalendarDatePicker picker(kit, field, {}, &window);
    picker.setGeometry(16, 16, 328, 48);
    window.show();
    QApplication::processEvents();
    // measure() works out width and side without opening the card. The window is 360 wide, so the
    // card gets 360 - 48 = 312; from the field's left edge at 16 it ends at 328, still inside the
    // window.
    picker.measure();
    EXPECT_EQ(picker.pickerWidth(), 312);
    EXPECT_FALSE(picker.alignRight());
}

TEST(DateInput, GlyphWhileEmptyResetWhileSetAndTheRangesErrorLine) {
    KitContext kit;
    IntervalDatePickerStateLocal state;
    int selected = 0;
    runSync(state.initialize(std::nullopt, std::nullopt, [&] { ++selected; }));
    int taps = 0;
    IntervalDatePicker::Settings s;
    s.onTap = [&] { ++taps; };
    field_test::Window window(600, 400);
    auto* interval = window.add(new IntervalDatePicker(kit, state, s));
    window.show();
    DateInput* start = interval->startInput();
    EXPECT_TRUE(start->calendarGlyph()->isVisible());
    EXPECT_EQ(start->calendarGlyph()->codePoint(), DateInput::kCalendarGlyph);
    EXPECT_EQ(start->resetButton(), nullptr);
    // With no error the line under the fields keeps a height of its own, kEmptyErrorHeight, and
    // the label appears in it once the range is wrong.
    EXPECT_EQ(interval->errorLine()->height(), IntervalDatePicker::kEmptyErrorHeight);

    state.fromState()->saveDate(day(2024, 3, 10));
    state.toState()->saveDate(day(2024, 3, 9));
    // The dates are saved in the store, not typed into the widget, so the text, glyph and label
    // checked below show that the fields follow their store.
    QApplication::processEvents();
    EXPECT_EQ(start->lineEdit()->text(), QStringLiteral("10.03.2024"));
    EXPECT_FALSE(start->calendarGlyph()->isVisible());
    ASSERT_NE(start->resetButton(), nullptr);
    EXPECT_EQ(interval->errorLabel()->text(), QStringLiteral("Некорректный интервал"));
    EXPECT_TRUE(interval->errorLabel()->isVisible());
    EXPECT_EQ(selected, 2);

    // The click goes to the button's inner surface. It clears the start alone; the end stays on 9
    // March, and a range with one side empty has no error.
    QTest::mouseClick(start->resetButton()->surface(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(state.fromState()->value());
    EXPECT_TRUE(start->calendarGlyph()->isVisible());
    EXPECT_FALSE(state.error());
    EXPECT_EQ(selected, 2); // the reset runs no onSelected

    // Only the start field runs the range's onTap.
    interval->endInput()->tap();
    EXPECT_EQ(taps, 0);
    // A tap on the start field does two things: it runs the range's onTap and opens that field's
    // own overlay.
    start->tap();
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(state.fromState()->overlayController().isShowing());
}

// The date field without a mouse: Tab reaches it, Enter opens the calendar under it with the
// focus inside, arrows and PgDn move the day, Enter picks it and the focus comes back; Escape
// closes without a choice.
TEST(DateInput, TheKeyboardAloneOpensTheCalendarMovesTheDayAndPicksIt) {
    KitContext kit;
    DateInputStateLocal state;
    runSync(state.initialize(day(2024, 3, 5)));
    field_test::Window window(800, 700);
    auto* before = window.add(new QLineEdit);
    DateInput::Settings s;
    s.label = QStringLiteral("Дата");
    auto* input = window.add(new DateInput(kit, state, s));
    // The calendar opens in an overlay layer inside the same window. The layer is not part of the
    // window's column, so it gets the window's rect by hand.
    auto* layer = new OverlayLayer(&window.widget);
    layer->setGeometry(window.widget.rect());
    window.show();
    before->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(input->hasFocus()) << "Tab reaches the date field";
    EXPECT_EQ(input->accessibleName(), QStringLiteral("Дата"));

    QTest::keyClick(input, Qt::Key_Return);
    QApplication::processEvents();
    MonthCalendar* calendar = input->calendarPicker()->calendar();
    ASSERT_NE(calendar, nullptr) << "Enter opens the calendar";
    // Focus may arrive some event passes after the card opens, so the test waits up to 5 seconds.
    // Sending the arrows earlier could give them to another widget.
    ASSERT_TRUE(QTest::qWaitFor([calendar] { return calendar->hasFocus(); }, 5000));
    EXPECT_EQ(calendar->cursorDay(), QDate(2024, 3, 5));
    // From 5 March: Right to the 6th, Right to the 7th, Down a week to the 14th, PageDown a month
    // to 14 April. The keys go to whichever widget holds the focus, as real typing would.
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_PageDown})
        QTest::keyClick(QApplication::focusWidget(), key);
    EXPECT_EQ(calendar->cursorDay(), QDate(2024, 4, 14));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    // The picked day is stored at midnight, and the calendar is gone once the choice is made.
    EXPECT_EQ(state.value(), day(2024, 4, 14));
    EXPECT_EQ(input->calendarPicker()->calendar(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([input] { return input->hasFocus(); }, 5000))
        << "the focus came back to the field";

    QTest::keyClick(input, Qt::Key_Space);
    QApplication::processEvents();
    ASSERT_NE(input->calendarPicker()->calendar(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([input] { return input->calendarPicker()->calendar()->hasFocus(); }, 5000));
    // Left moves the cursor off 14 April before Escape, so an Escape that saved the cursor's day
    // would show up as a changed value.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(input->calendarPicker()->calendar(), nullptr);
    EXPECT_EQ(state.value(), day(2024, 4, 14)) << "Escape chooses nothing";
    EXPECT_TRUE(QTest::qWaitFor([input] { return input->hasFocus(); }, 5000));
}
