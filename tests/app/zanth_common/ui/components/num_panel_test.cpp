// The keypad: as wide as its window less 100, keys in the telephone layout, each reporting.

#include "common/qt_printers.h"
#include "field_test_window.h"
#include "zanth_common/ui/components/num_panel.h"
#include "zanth_common/ui/primitives/ink_surface.h"

#include <gtest/gtest.h>

using namespace zanth;

// Clicks the keypad's keys one after another and collects what the callbacks report in one list,
// so both the values and their order are checked. The keys are looked up by name, then their
// centres are compared to confirm the layout. The panel's width is read twice, since it has to
// follow the window: 400 gives 300.
TEST(NumPanel, IsTheWindowLess100AndItsKeysReport) {
    KitContext kit;
    QStringList calls;
    NumPanel::Settings s;
    s.onDigit = [&](int d) { calls << QString::number(d); };
    s.onExit = [&] { calls << QStringLiteral("exit"); };
    s.onBackspace = [&] { calls << QStringLiteral("back"); };
    field_test::Window window(400, 800);
    auto* panel = window.add(new NumPanel(kit, s));
    window.show();
    EXPECT_EQ(panel->width(), 300);

    QStringList expected;
    for (int d = 1; d <= 9; ++d) {
        InkSurface* key = panel->key(QStringLiteral("@idNumPanelTab-%1").arg(d));
        // A missing key ends the test here, because the click needs a real widget.
        ASSERT_NE(key, nullptr) << d;
        QTest::mouseClick(key, Qt::LeftButton);
        expected << QString::number(d);
    }
    for (const char* label : {"@idNumPanelTab-0", "@idNumPanelExitBtn", "@idNumPanelActionBtn"}) {
        InkSurface* key = panel->key(QString::fromLatin1(label));
        ASSERT_NE(key, nullptr) << label;
        QTest::mouseClick(key, Qt::LeftButton);
    }
    // The same order as the labels in the loop above; the exit and backspace keys report through
    // callbacks of their own, not as digits.
    expected << QStringLiteral("0") << QStringLiteral("exit") << QStringLiteral("back");
    EXPECT_EQ(calls, expected);

    // Reading order: 1 2 3 on the first row, exit 0 backspace on the last.
    const auto centre = [&](const char* label) {
        return panel->key(QString::fromLatin1(label))->geometry().center();
    };
    EXPECT_EQ(centre("@idNumPanelTab-1").y(), centre("@idNumPanelTab-3").y());
    EXPECT_LT(centre("@idNumPanelTab-1").x(), centre("@idNumPanelTab-2").x());
    EXPECT_EQ(centre("@idNumPanelExitBtn").y(), centre("@idNumPanelActionBtn").y());
    EXPECT_LT(centre("@idNumPanelExitBtn").x(), centre("@idNumPanelTab-0").x());
    EXPECT_GT(centre("@idNumPanelExitBtn").y(), centre("@idNumPanelTab-7").y());

    window.widget.resize(600, 800);
    // The new size reaches the panel through events, so they are processed before the width is
    // read: 600 - 100 = 500.
    QApplication::processEvents();
    EXPECT_EQ(panel->width(), 500);
}
