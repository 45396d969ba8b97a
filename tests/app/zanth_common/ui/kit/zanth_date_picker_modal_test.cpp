// The wheel date sheet through its routine: what it ends with when chosen, cancelled or dismissed,
// the spring-back of impossible or too early dates, and the years it offers.

#include "common/manual_timers.h"
#include "support/ui/manual_animation_driver.h"
#include "support/ui/surface_taps.h"
#include "zanth_common/ui/kit/date_time_picker_action_buttons.h"
#include "zanth_common/ui/kit/ext_wheel_date_picker.h"
#include "zanth_common/ui/kit/zanth_date_picker_modal.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/kit/zanth_wheel_column.h"
#include "zanth_common/utils/clock.h"

#include <QApplication>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace zanth;
using namespace testsupport;
using Mode = ExtWheelDatePickerMode;

namespace {

// Hour and minute default to midnight, so at(2026, 3, 5) is the very start of that day.
QDateTime at(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

class DateSheet : public ::testing::Test {
protected:
    DateSheet() {
        // Set before any sheet opens, because the offered years and the starting date depend on
        // the current time.
        clock::setNow([] { return at(2026, 12, 16, 9, 0); });
        window.resize(480, 700);
        host = new ZanthOverlayHost(kit, &window);
        modals = std::make_unique<ZanthModals>(kit, *host);
        window.show();
    }
    // The replaced clock is not a member and would outlast the fixture, so it is cleared here for
    // the tests that follow.
    ~DateSheet() override { clock::setNow({}); }

    using Result = std::shared_ptr<Outcome<std::optional<QDateTime>>>;
    // Starts the routine and plays the opening. The result is an optional inside an optional: the
    // outer one is filled when the routine ends, the inner one is empty when it ends without a
    // date.
    Result open(std::optional<QDateTime> initial, std::optional<QDateTime> minimum = std::nullopt,
                Mode mode = Mode::date) {
        auto shown = track(showDatePickerModal(kit, *modals, initial, minimum, mode));
        run();
        return shown;
    }
    // Looked up on each call, since every open() shows a new sheet and a pointer kept from an
    // earlier one would be stale.
    ExtWheelDatePicker* picker() const { return window.findChild<ExtWheelDatePicker*>(); }
    ZanthWheelColumn* column(int i) const { return picker()->columns().at(i); }
    // Down goes to the next item and Up to the previous one. The long run afterwards lets the
    // wheel come to rest and an impossible date spring back before anything is read.
    void turn(int i, Qt::Key key, int times = 1) {
        for (int n = 0; n < times; ++n)
            QTest::keyClick(column(i), key);
        run(1200ms);
    }
    void choose() {
        tap(labelled(&window, QStringLiteral("@idConfirmDataBtn")));
        run();
    }
    // Animations go first: a closing sheet has to finish its slide before settle() can let the
    // awaiting routine resume.
    void run(std::chrono::milliseconds time = 400ms) {
        animations.advanceBy(time);
        settle();
    }

    // Members are destroyed in reverse order, so modals goes before the window that owns the host
    // it refers to.
    testing_support::ManualTimers timers;
    ManualAnimationDriver animations;
    KitContext kit;
    QWidget window;
    ZanthOverlayHost* host = nullptr;
    std::unique_ptr<ZanthModals> modals;
};

} // namespace

TEST_F(DateSheet, CancellingOrDismissingEndsWithTheInitialDateAsGiven) {
    // Without an initial date the wheels start now, yet a dismissed sheet gives none.
    auto dismissed = open(std::nullopt);
    ASSERT_NE(picker(), nullptr);
    EXPECT_EQ(picker()->height(), date_sheet::kPickerHeight);
    // Turning a wheel first makes the check meaningful: a sheet that handed out the turned date on
    // dismissal would fail it.
    turn(0, Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Escape);
    run();
    ASSERT_TRUE(dismissed->done);
    // Outer optional filled, inner one empty: the routine ended, and it ended with no date.
    EXPECT_EQ(dismissed->value, std::optional<std::optional<QDateTime>>(std::optional<QDateTime>()));

    auto cancelled = open(at(2026, 3, 5));
    EXPECT_NE(window.findChild<DateTimePickerActionButtons*>(), nullptr) << "the inputs' own two buttons";
    turn(0, Qt::Key_Down);
    tap(labelled(&window, QStringLiteral("@idCancelDataBtn")));
    run();
    ASSERT_TRUE(cancelled->done);
    EXPECT_EQ(*cancelled->value, std::optional<QDateTime>(at(2026, 3, 5)));

    // Chosen without a turn: the starting date.
    auto unmoved = open(at(2026, 3, 5, 10, 30));
    choose();
    ASSERT_TRUE(unmoved->done);
    EXPECT_EQ(*unmoved->value, std::optional<QDateTime>(at(2026, 3, 5, 10, 30)));
}

TEST_F(DateSheet, ThirtyFirstOfFebruarySpringsBackToTheMonthsLastDay) {
    clock::setNow([] { return at(2024, 6, 1, 9, 0); }); // the wheels offer 2023 to 2025
    for (const auto& [year, lastDay] : {std::pair{2023, 28}, std::pair{2024, 29}}) {
        SCOPED_TRACE(year);
        auto shown = open(at(year, 1, 31));
        // One step from 31 January lands on 31 February, which becomes the 28th in 2023 and the
        // 29th in the leap year 2024.
        turn(1, Qt::Key_Down);
        choose();
        ASSERT_TRUE(shown->done);
        EXPECT_EQ(*shown->value, std::optional<QDateTime>(at(year, 2, lastDay)));
    }
    // The years run from the last one to the next one: January can be chosen in December.
    clock::setNow([] { return at(2026, 12, 16, 9, 0); });
    auto shown = open(at(2026, 12, 20));
    ZanthWheelColumn* years = column(2);
    // Both turns overshoot on purpose: three steps from 2026 stop at 2027, and four steps back
    // from there stop at 2025, not 2023.
    turn(2, Qt::Key_Down, 3);
    EXPECT_EQ(years->selectedItem(), 2027);
    turn(2, Qt::Key_Up, 4);
    EXPECT_EQ(years->selectedItem(), 2025);
    choose();
    EXPECT_EQ(*shown->value, std::optional<QDateTime>(at(2025, 12, 20)));
}

TEST_F(DateSheet, ATimeBeforeTheMinimumIsCorrectedToIt) {
    auto shown = open(at(2026, 12, 16, 13, 11), at(2026, 12, 16, 14, 30), Mode::dateAndTime);
    // With the time shown, column 2 holds the minutes and not the year. 13:10 is still before the
    // minimum, so the result is 14:30 on the same day.
    turn(2, Qt::Key_Up); // 13:10
    choose();
    ASSERT_TRUE(shown->done);
    EXPECT_EQ(*shown->value, std::optional<QDateTime>(at(2026, 12, 16, 14, 30)));
}
