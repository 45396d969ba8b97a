/*
 * Checks that a push made during a recording waits for the confirmation dialog, and what each of
 * the three answers does to the push and to the recording. The rig's guard works on one flag: the
 * router asks whether a recording is on, shows the dialog and, on consent, calls back to discard
 * it. A refused push still completes, with an invalid value, while an accepted one completes when
 * its page is popped.
 */
#include "app/zanth_common/router/router_fixture.h"
#include "support/ui/surface_taps.h"

#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_core/routing.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace zanth;
using namespace router_testing;
using namespace testsupport;

namespace {

// The router's view in a window with the overlay host, the guard asking through the real dialog.
struct DialogRig : RouterRig {
    DialogRig() {
        window.resize(1280, 720);
        view->setParent(&window);
        view->setGeometry(window.rect());
        host = new ZanthOverlayHost(kit, &window);
        modals = std::make_unique<ZanthModals>(kit, *host);
        // The three callbacks tell whether a recording is on, drop it, and ask the user; the last
        // one needs modals, which is why that is built first.
        router->setRecordingGuard({[this] { return recording; },
                                   [this] {
                                       ++discarded;
                                       recording = false;
                                   },
                                   [this] { return askToStopRecording(*modals, kit); }});
        window.show();
        router->start(QStringLiteral("/messenger"));
        // Raised after the start, so the opening navigation meets no recording to ask about.
        recording = true;
    }
    // The view is the rig's: it leaves the window before the window goes.
    ~DialogRig() { view->setParent(nullptr); }
    ZanthAlertDialog* dialog() const { return window.findChild<ZanthAlertDialog*>(); }

    QWidget window;
    ZanthOverlayHost* host = nullptr;
    std::unique_ptr<ZanthModals> modals;
};

} // namespace

TEST(RecordingConfirmation, theDialogAndItsThreeAnswers) {
    const struct {
        const char* name;
        std::function<void(DialogRig&)> answer;
        bool pushed;
    } cases[] = {
        {"Да", [](DialogRig& rig) { tap(labelled(&rig.window, QStringLiteral("@idConfirmBtn"))); }, true},
        {"Отмена", [](DialogRig& rig) { tap(labelled(&rig.window, QStringLiteral("@idCancelBtn"))); }, false},
        {"the barrier",
         [](DialogRig& rig) {
             // The point lies in the window's corner, clear of a dialog at most 400 wide in a
             // window of 1280, so the click lands on what is behind it.
             QWidget* barrier = rig.window.childAt(5, 5);
             ASSERT_TRUE(barrier);
             QTest::mouseClick(barrier, Qt::LeftButton, Qt::NoModifier,
                               barrier->mapFrom(&rig.window, QPoint(5, 5)));
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DialogRig rig;
        // The push stays open while the dialog is up, so its outcome is kept here and read after
        // the answer.
        auto pushed = await(rig.router->push(QStringLiteral("/home/profile")));
        settle();
        ZanthAlertDialog* dialog = rig.dialog();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->settings().title, QStringLiteral("Внимание"));
        EXPECT_EQ(dialog->settings().description,
                  std::optional<QString>(
                      QStringLiteral("Вы точно хотите прекратить запись и удалить голосовое сообщение?")));
        EXPECT_EQ(dialog->settings().maxWidth, 400);
        c.answer(rig);
        settle();
        EXPECT_EQ(rig.host->count(), 0) << "the dialog closed";
        EXPECT_EQ(rig.router->isCurrentRoute(QStringLiteral("profile")), c.pushed);
        EXPECT_EQ(rig.discarded, c.pushed ? 1 : 0);
        if (c.pushed) {
            // An accepted push gets its result from the page's pop, so the page has to be closed
            // before the result can be read.
            rig.router->pop(QStringLiteral("page result"));
            settle();
            ASSERT_TRUE(pushed->result);
            EXPECT_EQ(*pushed->result, QVariant(QStringLiteral("page result")));
        } else {
            ASSERT_TRUE(pushed->result);
            EXPECT_FALSE(pushed->result->isValid());
            EXPECT_EQ(rig.location(), QStringLiteral("/messenger"));
        }
    }
}
