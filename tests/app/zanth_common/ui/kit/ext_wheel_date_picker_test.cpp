#include "support/ui/manual_animation_driver.h"
#include "zanth_common/ui/kit/ext_wheel_date_picker.h"
#include "zanth_common/ui/kit/zanth_wheel_column.h"
#include "zanth_common/utils/clock.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace zanth;
using Mode = ExtWheelDatePickerMode;

namespace {

QDateTime at(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

ExtWheelDatePicker::Settings
settingsOf(const QDateTime& initial, ExtWheelDatePickerMode mode,
           const std::function<void(ExtWheelDatePicker::Settings&)>& change = {}) {
    ExtWheelDatePicker::Settings s;
    s.initialDateTime = initial;
    s.mode = mode;
    if (change)
        change(s);
    return s;
}

class WheelPickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock::setNow([] { return at(2026, 12, 16, 9, 0); });
    }
    void TearDown() override {
        picker.reset();
        clock::setNow({});
    }

    ExtWheelDatePicker& make(ExtWheelDatePicker::Settings s) {
        s.onDateTimeChanged = [this](const QDateTime& value) { reported.append(value); };
        if (s.maximumYear == 0)
            s.maximumYear = 2027;
        picker = std::make_unique<ExtWheelDatePicker>(kit, std::move(s));
        picker->resize(360, 200);
        picker->show();
        return *picker;
    }
    ZanthWheelColumn* column(int i) const { return picker->columns().at(i); }
    void press(int i, Qt::Key key, int times = 1) {
        for (int n = 0; n < times; ++n)
            QTest::keyClick(column(i), key);
    }
    // Long enough for a move and the spring-back after it.
    void settle() { clock.advanceBy(1200ms); }

    testsupport::ManualAnimationDriver clock;
    KitContext kit;
    std::unique_ptr<ExtWheelDatePicker> picker;
    QList<QDateTime> reported;
};

TEST(WheelPickerLayoutTest, ColumnsShareTheSlackAndSingleWheelModesCentre) {
    struct Case {
        std::optional<Mode> mode;
        QList<double> widths;
        QList<ExtWheelDatePicker::ColumnSlot> expected;
    };
    using Slot = ExtWheelDatePicker::ColumnSlot;
    const QList<Case> cases = {
        // 300 - (44 + 104 + 64) = 88 of slack: half to the first column, half to the last.
        {Mode::date, {20, 80, 40}, {Slot{0, 88, true}, Slot{88, 104, true}, Slot{192, 108, true}}},
        // The year wheel alone, centred: 300 - 64 = 236, half of it on the left.
        {Mode::year, {-24, -24, 40}, {Slot{0, 118, false}, Slot{118, 0, false}, Slot{118, 64, true}}},
        {Mode::month, {-24, 80, -24}, {Slot{0, 98, false}, Slot{98, 104, true}, Slot{202, 0, false}}},
        {Mode::monthYear, {-24, 80, 40}, {Slot{0, 66, false}, Slot{66, 104, true}, Slot{170, 64, true}}},
        // Date and time: every column has height.
        {std::nullopt, {60, 20, 20}, {Slot{0, 84 + 64, true}, Slot{148, 44, true}, Slot{192, 44 + 64, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode ? int(*c.mode) : -1);
        const auto placed = ExtWheelDatePicker::layoutColumns(300, c.widths, c.mode, false);
        ASSERT_EQ(placed.size(), c.expected.size());
        for (int i = 0; i < placed.size(); ++i) {
            EXPECT_DOUBLE_EQ(placed[i].x, c.expected[i].x) << i;
            EXPECT_DOUBLE_EQ(placed[i].width, c.expected[i].width) << i;
            EXPECT_EQ(placed[i].hasHeight, c.expected[i].hasHeight) << i;
        }
    }
}

TEST_F(WheelPickerTest, AnImpossibleDaySpringsBackAndOnlyTheCorrectedDateIsReported) {
    for (const auto& [year, lastDay] : {std::pair{2023, 28}, std::pair{2024, 29}}) {
        SCOPED_TRACE(year);
        reported.clear();
        make(settingsOf(at(year, 1, 31), Mode::date));
        press(1, Qt::Key_Down); // January to February: 31 February
        settle();
        EXPECT_EQ(reported, (QList<QDateTime>{at(year, 2, lastDay)}));
        EXPECT_EQ(column(0)->selectedItem() % 31, lastDay - 1);
    }
}

TEST_F(WheelPickerTest, ADayBeforeTheMinimumSpringsBackToIt) {
    make(settingsOf(at(2025, 3, 15), Mode::date, [](auto& s) { s.minimumDate = at(2025, 3, 10, 12, 0); }));
    press(0, Qt::Key_Up, 8); // the 7th
    settle();
    ASSERT_FALSE(reported.isEmpty());
    for (const QDateTime& value : reported)
        EXPECT_GE(value.date(), QDate(2025, 3, 10)) << value.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(reported.last(), at(2025, 3, 10));
    EXPECT_FALSE(reported.contains(at(2025, 3, 7)));

    // Months before the minimum's month are grey but can be turned to.
    reported.clear();
    press(1, Qt::Key_Up); // February 2025
    settle();
    EXPECT_EQ(reported.last(), at(2025, 3, 10));
}

TEST_F(WheelPickerTest, SingleWheelModesKeepTheOtherFields) {
    // A year alone: reported with the initial month and day; the wheel stops at its bounds.
    make(settingsOf(at(2026, 5, 20), Mode::year, [](auto& s) {
        s.maximumYear = 2027;
        s.minimumYear = 2025;
    }));
    EXPECT_TRUE(column(0)->isEmpty());
    EXPECT_TRUE(column(1)->isEmpty());
    EXPECT_EQ(column(2)->height(), 200);
    EXPECT_EQ(column(0)->height(), 0);
    // Centred: the year column's middle is the picker's.
    EXPECT_NEAR(column(2)->geometry().center().x(), 180, 2);
    press(2, Qt::Key_Down, 3);
    settle();
    EXPECT_EQ(reported, (QList<QDateTime>{at(2027, 5, 20)}));
    press(2, Qt::Key_Up, 5);
    settle();
    EXPECT_EQ(reported.last(), at(2025, 5, 20));
    EXPECT_EQ(column(2)->selectedItem(), 2025);

    // Month and year keep the initial day: a 31st in a month of 30 days reports nothing.
    reported.clear();
    make(settingsOf(at(2026, 3, 31), Mode::monthYear));
    press(1, Qt::Key_Down); // April
    settle();
    EXPECT_TRUE(reported.isEmpty());
    press(1, Qt::Key_Down); // May
    settle();
    EXPECT_EQ(reported, (QList<QDateTime>{at(2026, 5, 31)}));
}

TEST_F(WheelPickerTest, GivenDaysAndMonthsMakeShortWheelsThatDoNotLoop) {
    QList<int> months;
    for (int m = 1; m <= 11; ++m)
        months.append(m);
    make(settingsOf(at(2026, 1, 1), Mode::date, [&](auto& s) {
        s.days = QList<int>{1};
        s.months = months;
    }));
    press(0, Qt::Key_Up);
    press(0, Qt::Key_Down);
    press(1, Qt::Key_Up); // before the first month: stays
    settle();
    EXPECT_TRUE(reported.isEmpty());
    EXPECT_EQ(column(0)->selectedItem(), 0);
    EXPECT_EQ(column(1)->selectedItem(), 0);
    press(1, Qt::Key_Down, 14);
    settle();
    EXPECT_EQ(column(1)->selectedItem(), 10);
    EXPECT_EQ(reported.last(), at(2026, 11, 1));
}

TEST_F(WheelPickerTest, HourWheelLoopsWithinTheDayAndFlipsTheDayPeriod) {
    // 24-hour clock: past 23 comes hour 0 of the same day.
    make(settingsOf(at(2026, 12, 16, 23, 5), Mode::dateAndTime, [](auto& s) { s.use24hFormat = true; }));
    ASSERT_EQ(picker->columns().size(), 3);
    press(1, Qt::Key_Down);
    settle();
    EXPECT_EQ(reported, (QList<QDateTime>{at(2026, 12, 16, 0, 5)}));

    // 12-hour clock: 11 to 12 flips the day period; the value follows the day-period wheel.
    reported.clear();
    make(settingsOf(at(2026, 12, 16, 11, 5), Mode::dateAndTime, [](auto& s) { s.use24hFormat = false; }));
    ASSERT_EQ(picker->columns().size(), 4);
    press(1, Qt::Key_Down);
    settle();
    EXPECT_EQ(column(3)->selectedItem(), 1);
    EXPECT_EQ(reported.last(), at(2026, 12, 16, 12, 5));
}

TEST_F(WheelPickerTest, ATimeBeforeTheMinimumSpringsBackToTheMinimum) {
    make(settingsOf(at(2026, 12, 16, 13, 11), Mode::dateAndTime, [](auto& s) {
        s.minimumDate = at(2026, 12, 16, 14, 30);
        s.use24hFormat = true;
    }));
    // The date wheel starts at the minimum's day.
    press(0, Qt::Key_Up);
    EXPECT_EQ(column(0)->selectedItem(), 0);
    press(2, Qt::Key_Up); // 13:10
    settle();
    EXPECT_EQ(reported, (QList<QDateTime>{at(2026, 12, 16, 14, 30)}));
    EXPECT_EQ(column(1)->selectedItem(), 14);
    EXPECT_EQ(column(2)->selectedItem() % 60, 30);
}

TEST_F(WheelPickerTest, MouseWheelAndDragTurnAWheel) {
    make(settingsOf(at(2026, 6, 10), Mode::date));
    ZanthWheelColumn* day = column(0);
    QWheelEvent down(QPointF(10, 100), day->mapToGlobal(QPointF(10, 100)), QPoint(), QPoint(0, -240),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(day, &down);
    settle();
    EXPECT_EQ(reported.last(), at(2026, 6, 12));

    // Dragging up by three rows and letting go slowly settles three days on.
    QTest::mousePress(day, Qt::LeftButton, {}, QPoint(10, 100));
    for (int y = 100; y >= 4; y -= 8)
        QTest::mouseMove(day, QPoint(10, y));
    QTest::qWait(150);
    QTest::mouseRelease(day, Qt::LeftButton, {}, QPoint(10, 4));
    settle();
    EXPECT_EQ(reported.last(), at(2026, 6, 15));
}

} // namespace

// The rows above and below the centre line up across the day, month and year drums.
TEST_F(WheelPickerTest, TheYearDrumsRowsLieInLineWithTheDaysAndTheMonths) {
    ExtWheelDatePicker& wheel = make(settingsOf(at(2026, 5, 14), ExtWheelDatePickerMode::date));
    ASSERT_EQ(wheel.columns().size(), 3);
    const int day = wheel.columns().at(0)->selectedItem();
    const int month = wheel.columns().at(1)->selectedItem();
    const int year = wheel.columns().at(2)->selectedItem();
    for (const int offset : {-2, -1, 1, 2}) {
        SCOPED_TRACE(offset);
        const auto dayRow = column(0)->rowCentreY(day + offset);
        const auto monthRow = column(1)->rowCentreY(month + offset);
        const auto yearRow = column(2)->rowCentreY(year + offset);
        ASSERT_TRUE(dayRow && monthRow && yearRow);
        EXPECT_NEAR(*yearRow, *dayRow, 0.5);
        EXPECT_NEAR(*monthRow, *dayRow, 0.5);
    }
}

// The drum's edge cuts no row in half: its top and bottom lines show no part of a letter, so
// nothing runs into the buttons under the wheel.
TEST_F(WheelPickerTest, NoRowIsCutAtTheDrumsEdges) {
    ExtWheelDatePicker& wheel = make(settingsOf(at(2026, 5, 20), ExtWheelDatePickerMode::date));
    const QImage drawn = wheel.grab().toImage();
    for (const int y : {0, 1, drawn.height() - 2, drawn.height() - 1}) {
        SCOPED_TRACE(y);
        int marked = 0;
        for (int x = 0; x < drawn.width(); ++x)
            marked += drawn.pixel(x, y) != drawn.pixel(0, y) ? 1 : 0;
        EXPECT_EQ(marked, 0);
    }
}
