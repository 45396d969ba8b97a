// The routines that reach the screen and the platform's notifications through hooks.

#include "common/qt_printers.h"
#include "common/run_sync.h"
#include "zanth_common/utils/screen_hooks.h"

#include <gtest/gtest.h>

using namespace zanth::helpers;
using testing_support::runSync;

namespace {

class ScreenHooksTest : public ::testing::Test {
protected:
    void TearDown() override { screenHooks() = {}; }
};

TEST_F(ScreenHooksTest, UnderConstructionShowsTheErrorDialogWithOneButton) {
    runSync(showUnderConstruction()); // no screen yet: nothing happens
    QList<AlertDialogRequest> shown;
    screenHooks().showAlertDialog = [&](AlertDialogRequest request) -> QCoro::Task<void> {
        shown.append(request);
        co_return;
    };
    runSync(showUnderConstruction());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].title, "Раздел в разработке");
    EXPECT_EQ(shown[0].text, "Мы сообщим, когда здесь появится что-то интересное");
    EXPECT_EQ(shown[0].confirmText, "Хорошо");
    EXPECT_EQ(shown[0].level, AlertLevel::error);
    EXPECT_EQ(shown[0].format, AlertFormat::singleButton);
}

TEST_F(ScreenHooksTest, CancelsOnlyANotificationThatIsShown) {
    QList<int> cancelled;
    screenHooks().activeNotificationIds = []() -> QCoro::Task<QList<int>> { co_return QList<int>{3, 7}; };
    runSync(cancelLocalPushNotificationById(7)); // no cancel hook: nothing
    screenHooks().cancelNotification = [&](int id) -> QCoro::Task<void> {
        cancelled.append(id);
        co_return;
    };
    runSync(cancelLocalPushNotificationById(5));
    runSync(cancelLocalPushNotificationById(7));
    EXPECT_EQ(cancelled, QList<int>{7});
}

} // namespace
