// The wheel date sheet's body, the date field that opens it, and the date input's wheel variant.

#include "common/qt_printers.h"
#include "common/run_sync.h"
#include "support/ui/manual_animation_driver.h"
#include "support/ui/surface_taps.h"
#include "zanth_common/ui/components/date_input.h"
#include "zanth_common/ui/components/date_input_state_local.h"
#include "zanth_common/ui/components/date_picker.h"
#include "zanth_common/ui/kit/date_time_picker_action_buttons.h"
#include "zanth_common/ui/components/zanth_date_picker.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/utils/clock.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace zanth;
using testing_support::runSync;

namespace {

// Dates are fixed, and pickers are driven through simulated clicks and taps, to check the text
// they show and the values they hand back. The plain field is tested with a substitute for its
// sheet, while the fixture opens real sheets in an overlay host and moves their animations by
// hand. There the order matters: open or tap, run the animation, then look at the host's count or
// the reported date. The last test compares pixels of the two picker buttons.
QDateTime at(int y, int m, int d, int hour = 0, int minute = 0) {
    return QDateTime(QDate(y, m, d), QTime(hour, minute));
}

// Holds the window in which sheets open. Members are destroyed from the bottom up, so modals goes
// before the window and the kit it was built on, and the animation driver, made first, outlasts
// them all.
class SheetTest : public ::testing::Test {
protected:
    SheetTest() {
        window.resize(600, 700);
        host = new ZanthOverlayHost(kit, &window);
        modals = std::make_unique<ZanthModals>(kit, *host);
        window.show();
    }
    // Moves the animations on by 400 ms and lets pending work settle. It is needed after opening a
    // sheet and again after the tap that closes it, since the host's count is checked once the
    // change is through.
    void run() {
        animations.advanceBy(std::chrono::milliseconds(400));
        testsupport::settle();
    }

    testsupport::ManualAnimationDriver animations;
    KitContext kit;
    QWidget window;
    ZanthOverlayHost* host = nullptr;
    std::unique_ptr<ZanthModals> modals;
};

} // namespace

TEST(ZanthDatePicker, FormatsByTheWheelMode) {
    struct Case {
        ExtWheelDatePickerMode mode;
        std::optional<QDateTime> value;
        QString text;
    };
    // The timeOnly mode still prints the date in front of the time. A month alone is in the
    // genitive ("марта"), while month and year use the nominative and a narrow no-break space
    // before "г.". No value gives an empty text.
    const Case cases[] = {
        {ExtWheelDatePickerMode::date, at(2024, 3, 5), QStringLiteral("05.03.2024")},
        {ExtWheelDatePickerMode::dateAndTime, at(2024, 3, 5, 14, 7), QStringLiteral("05.03.2024 14:07")},
        {ExtWheelDatePickerMode::timeOnly, at(2024, 3, 5, 9, 30), QStringLiteral("05.03.2024 09:30")},
        {ExtWheelDatePickerMode::month, at(2024, 3, 5), QStringLiteral("марта")},
        {ExtWheelDatePickerMode::monthYear, at(2024, 3, 5), QStringLiteral("март 2024\u202fг.")},
        {ExtWheelDatePickerMode::date, std::nullopt, QString()},
    };
    KitContext kit;
    for (const Case& c : cases) {
        // The static formatter and a field built with the same value and mode must agree, so both
        // are held to the same expected text.
        EXPECT_EQ(ZanthDatePicker::formatText(c.value, c.mode), c.text);
        ZanthDatePicker::Settings s;
        s.value = c.value;
        s.mode = c.mode;
        s.label = QStringLiteral("Дата окончания");
        ZanthDatePicker field(kit, s);
        EXPECT_EQ(field.shownText(), c.text);
    }
}

TEST(ZanthDatePicker, TapReportsTheSheetsResultAndClearReportsNone) {
    KitContext kit;
    QList<std::optional<QDateTime>> reports;
    std::optional<QDateTime> sheetAnswer = at(2024, 4, 1);
    ZanthDatePicker::Settings s;
    s.value = at(2024, 3, 5);
    s.mode = ExtWheelDatePickerMode::date;
    s.onChanged = [&](std::optional<QDateTime> d) { reports << d; };
    // Takes the place of the sheet: it checks that the field passes its current value, then
    // answers with 1 April at once.
    s.showDatePickerModal = [&](QWidget*, std::optional<QDateTime> value, QDateTime,
                                ExtWheelDatePickerMode) -> QCoro::Task<std::optional<QDateTime>> {
        EXPECT_EQ(value, at(2024, 3, 5));
        co_return sheetAnswer;
    };
    ZanthDatePicker plain(kit, s);
    EXPECT_EQ(plain.clearButton(), nullptr);
    QTest::mouseClick(plain.lineEdit(), Qt::LeftButton);
    testsupport::settle();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports.first(), at(2024, 4, 1));

    s.isClearable = true;
    // Built from the same settings but for isClearable, so the clear button's presence comes down
    // to that flag. The earlier field has none although it holds a date.
    ZanthDatePicker clearable(kit, s);
    ASSERT_NE(clearable.clearButton(), nullptr);
    QTest::mouseClick(clearable.clearButton()->surface(), Qt::LeftButton);
    // No settling is needed here: clearing reports an empty value straight from the click, without
    // a sheet in between.
    ASSERT_EQ(reports.size(), 2);
    EXPECT_FALSE(reports.last().has_value());
    // With nothing left to clear, the button goes away even though the field is still clearable.
    clearable.setValue(std::nullopt);
    EXPECT_EQ(clearable.clearButton(), nullptr);
}

TEST_F(SheetTest, DatePickerConfirmedUntouchedReportsItsStartAndCloses) {
    // The second round sets no initial date, and the picker must then start from today.
    for (const bool withInitial : {true, false}) {
        std::optional<QDateTime> confirmed;
        DatePicker::Settings s;
        if (withInitial)
            s.initialDate = at(2024, 3, 5);
        s.onConfirm = [&](const QDateTime& d) { confirmed = d; };
        // Read before the picker is made and turned into local time, because the date compared
        // below is a local calendar date.
        const QDateTime before = clock::now().toLocalTime();
        auto* picker = new DatePicker(kit, s);
        EXPECT_EQ(picker->height(), DatePicker::kHeight);
        ZanthSheetSurface::Settings surface;
        surface.content = picker;
        surface.scrolls = false;
        // The returned task is kept in a variable while the sheet is open and is not awaited, as
        // the sheet finishes only after the tap further down.
        auto showing = modals->showSheet(std::move(surface));
        run();
        ASSERT_EQ(host->count(), 1);
        ZanthActionButton* confirm = picker->buttons()->confirmButton();
        EXPECT_EQ(confirm->objectName(), QStringLiteral("@idConfirmDataBtn"));
        EXPECT_EQ(confirm->property("key").toString(), QStringLiteral("DatePickerConfirmKey"));
        testsupport::tap(confirm);
        run();
        ASSERT_TRUE(confirmed.has_value());
        if (withInitial)
            EXPECT_EQ(confirmed->date(), QDate(2024, 3, 5));
        else
            EXPECT_EQ(confirmed->date(), before.date());
        EXPECT_EQ(host->count(), 0);
    }
}

TEST_F(SheetTest, CancelClosesWithoutConfirming) {
    bool confirmed = false;
    DatePicker::Settings s;
    s.initialDate = at(2024, 3, 5);
    // Records a call that must not happen; the sheet closing is checked separately, so a cancel
    // that both confirmed and closed would still fail.
    s.onConfirm = [&](const QDateTime&) { confirmed = true; };
    auto* picker = new DatePicker(kit, s);
    ZanthSheetSurface::Settings surface;
    surface.content = picker;
    auto showing = modals->showSheet(std::move(surface));
    run();
    ZanthActionButton* cancel = picker->buttons()->cancelButton();
    EXPECT_EQ(cancel->property("key").toString(), QStringLiteral("DatePickerCancelKey"));
    testsupport::tap(cancel);
    run();
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(host->count(), 0);
}

TEST_F(SheetTest, WheelDateInputSavesTheConfirmedDate) {
    DateInputStateLocal state;
    int selected = 0;
    // The callback counts selections. It is expected to run once, for the confirmation, so filling
    // in the starting date must not count as one.
    runSync(state.initialize(at(2024, 3, 5), [&] { ++selected; }));
    DateInput::Settings s;
    s.label = QStringLiteral("От");
    s.type = DateInputType::wheel;
    s.openWheel = DateInput::wheelSheet(kit, *modals);
    auto* input = new DateInput(kit, state, s, &window);
    input->setGeometry(20, 20, 260, 60);
    input->show();
    // The day has no leading zero here, unlike the "05.03.2024" of ZanthDatePicker.
    EXPECT_EQ(input->lineEdit()->text(), QStringLiteral("5.03.2024"));
    input->tap();
    run();
    ASSERT_EQ(host->count(), 1);
    // The test gets no pointer to this picker, since the input opens the sheet itself; it is
    // looked up among the window's descendants once the sheet is up.
    auto* picker = window.findChild<DatePicker*>();
    ASSERT_NE(picker, nullptr);
    testsupport::tap(picker->buttons()->confirmButton());
    run();
    // Confirming without turning the wheels still counts as a selection, although the date stays 5
    // March.
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(state.value()->date(), QDate(2024, 3, 5));
    EXPECT_EQ(host->count(), 0);
}

// The two picker buttons are rounded rectangles in their outline, not the buttons' pills: just
// inside a corner lies the button's own fill.
TEST(DateTimePickerActionButtons, AreRoundedRectanglesNotPills) {
    KitContext kit;
    QWidget window;
    window.resize(400, 100);
    auto* buttons = new DateTimePickerActionButtons(
        kit, [] {}, &window);
    buttons->setGeometry(0, 20, 400, 60);
    window.show();
    QApplication::processEvents();
    for (ZanthActionButton* button : {buttons->cancelButton(), buttons->confirmButton()}) {
        const QImage face = button->grab().toImage();
        // This point tells the shapes apart. In a pill 48 high the corner radius is 24, and (3, 3)
        // lies about 29.7 from the corner's centre, outside the shape; with a small radius it
        // falls on the fill.
        const QPoint nearCorner(3, 3);
        // The grabbed image is in device pixels, so logical points are multiplied by the ratio: at
        // 2, (3, 3) is read at (6, 6).
        EXPECT_EQ(face.pixelColor(nearCorner * face.devicePixelRatio()), button->fill());
        // Halfway along the top edge the corners play no part, so row 0 must show the outline
        // colour.
        const QColor edge = face.pixelColor(QPoint(button->width() / 2, 0) * face.devicePixelRatio());
        EXPECT_EQ(edge, qcolor(kit.theme().colors().outline)) << "the 1-px outline";
    }
}
