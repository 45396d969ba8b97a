// Keeping a focused input in view: nothing moves without a covered bottom; with one, an input
// under the cover scrolls up; a node handed in stays the caller's.

#include "common/qt_printers.h"
#include "field_test_window.h"
#include "support/ui/manual_animation_driver.h"
#include "zanth_common/ui/components/visibility_focusing.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

using namespace zanth;
using namespace std::chrono_literals;

namespace {

// A 400 x 300 scroll area over a page 1200 high, with the input at 900 to 940. It starts below the
// visible part, so a scroll bar still at 0 means that nothing tried to reveal it.
struct Form {
    explicit Form(std::function<int()> inset, FocusNode* node = nullptr) {
        window.resize(400, 300);
        area = new QScrollArea(&window);
        area->setGeometry(0, 0, 400, 300);
        area->setWidgetResizable(true);
        auto* page = new QWidget;
        page->setFixedHeight(1200);
        area->setWidget(page);
        VisibilityFocusing::Settings s;
        s.bottomOffset = 112;
        s.bottomInset = std::move(inset);
        s.focusNode = node;
        // The builder captures `this` to record the editor, so a Form has to stay where it was
        // constructed.
        wrapper = new VisibilityFocusing(
            s, [this](FocusNode&) { return editor = new QLineEdit; }, page);
        wrapper->setGeometry(0, 900, 400, 40);
        window.show();
        QApplication::processEvents();
    }

    QWidget window;
    QScrollArea* area = nullptr;
    VisibilityFocusing* wrapper = nullptr;
    QLineEdit* editor = nullptr;
};

} // namespace

TEST(VisibilityFocusing, InertWithoutACoveredBottom) {
    testsupport::ManualAnimationDriver clock;
    Form form([] { return 0; });
    form.wrapper->focusNode().requestFocus();
    QApplication::processEvents();
    clock.advanceBy(200ms);
    EXPECT_EQ(form.area->verticalScrollBar()->value(), 0);

    // An empty function, not one that returns 0: having no source for the inset must count as
    // nothing covered.
    Form noSeam({});
    noSeam.wrapper->focusNode().requestFocus();
    QApplication::processEvents();
    clock.advanceBy(200ms);
    EXPECT_EQ(noSeam.area->verticalScrollBar()->value(), 0);
}

TEST(VisibilityFocusing, ScrollsAHiddenInputAboveTheMarginWhileCovered) {
    testsupport::ManualAnimationDriver clock;
    Form form([] { return 200; });
    form.wrapper->focusNode().requestFocus();
    QApplication::processEvents();
    clock.advanceBy(200ms);
    const int value = form.area->verticalScrollBar()->value();
    // The input lies at the fraction (300 - 112) / 300 of the viewport's free space (300 - 40).
    EXPECT_EQ(value, qRound(900 - 260 * (188.0 / 300)));
    EXPECT_LT(940 - value, 300); // in view
}

TEST(VisibilityFocusing, LeavesAGivenNodeUndisposed) {
    FocusNode node;
    {
        // The inner scope destroys the window and the wrapper while the node still lives, so the
        // check after it sees what the wrapper's end did to the node.
        Form form([] { return 0; }, &node);
        EXPECT_EQ(&form.wrapper->focusNode(), &node);
    }
    EXPECT_FALSE(node.isDisposed());
}
