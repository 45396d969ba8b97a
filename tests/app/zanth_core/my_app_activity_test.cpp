// The root screen hands the user's input to the window status of the start-up table: after more
// than a minute of quiet, a key, a pointer move, a hover or a drag brings the shortest poll
// period back at once.

#include "app/stand_http_stack.h"
#include "common/manual_timers.h"
#include "zanth_common/services/crash_reports/crash_reporter.h"
#include "zanth_common/stores/desktop/window_status_state.h"
#include "zanth_core/my_app.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace zanth;
using namespace std::chrono_literals;

namespace {

class RootScreenActivity : public ::testing::Test {
protected:
    // The HTTP stack is registered before the window is built, since showRouter() takes its
    // services from the registry. Reported crashes go to an empty sink.
    void SetUp() override {
        testing_support::registerHttpStack(stand, dir.filePath("prefs.ini"));
        CrashReporter::instance().setSink([](const CrashReport&) {});
        app = std::make_unique<MyApp>();
        // Lets show() run its course without a window appearing on the desktop.
        app->setAttribute(Qt::WA_DontShowOnScreen);
        app->resize(1280, 720);
        app->show();
        app->showRouter(ServiceRegistry::instance());
        QApplication::processEvents();
    }
    // Takes things down in reverse: the window first, then the events it left behind, and the
    // registry last, so that its services outlive the window that uses them.
    void TearDown() override {
        app.reset();
        QApplication::processEvents();
        CrashReporter::instance().setSink({});
        ServiceRegistry::instance().reset();
    }
    // Delivers synchronously, so the effect can be checked on the next line. sendEvent does not
    // take ownership, which is why a temporary will do.
    void send(QEvent&& event) { QCoreApplication::sendEvent(app.get(), &event); }

    // Declared first, so it is in place before the window exists and is destroyed after it.
    testing_support::ManualTimers timers;
    QTemporaryDir dir;
    testsupport::TestStand stand;
    std::unique_ptr<MyApp> app;
};

} // namespace

TEST_F(RootScreenActivity, InputAfterAQuietHourBringsTheShortestPeriodBackAndOtherEventsDoNot) {
    WindowStatusState& status = ServiceRegistry::instance().get<WindowStatusState>();
    const struct {
        const char* name;
        std::function<void()> deliver;
        bool counts;
    } cases[] = {
        {"a key", [this] { QTest::keyClick(app.get(), Qt::Key_A); }, true},
        {"a pointer move",
         [this] {
             send(QMouseEvent(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton,
                              Qt::NoModifier));
         },
         true},
        {"a hover",
         [this] {
             send(QHoverEvent(QEvent::HoverMove, {5, 5}, {5, 5}, {4, 4}));
         },
         true},
        // A pan: the pointer moved with the button held.
        {"a drag",
         [this] {
             send(QMouseEvent(QEvent::MouseMove, QPointF(6, 6), QPointF(6, 6), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier));
         },
         true},
        {"a focus change", [this] { send(QFocusEvent(QEvent::FocusIn)); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from quiet again. Without the hour, the 1s left by the previous row
        // would pass for the effect of this one; with it, a key takes the delay from 5s to 1s
        // while a focus change leaves it at 5s.
        timers.advance(1h);
        ASSERT_EQ(status.requestDelay(), 5s);
        c.deliver();
        EXPECT_EQ(status.requestDelay(), c.counts ? 1s : 5s);
    }
}
