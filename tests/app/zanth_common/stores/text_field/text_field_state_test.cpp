// The field stores: the controller mirrored into the text, trimmed computed values that
// notify only on a real change, the life cycle around initialize and dispose.

#include "common/qt_printers.h"
#include "common/run_sync.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/stores/zanth_password_text_field_state.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace zanth;
using testing_support::runSync;

namespace {

// One typed text with the values expected once the blanks around it are trimmed.
struct Trimmed {
    const char* typed;
    bool isEmpty;
    int length;
};

} // namespace

TEST(ZanthTextFieldStateLocal, ComputedValuesReadTheTrimmedText) {
    // Only outer blanks are dropped: " ab " has length 2, while the Cyrillic row has length 3, its
    // inner space included. Length counts characters and not UTF-8 bytes, which would be more for
    // that row.
    const Trimmed cases[] = {
        {"", true, 0}, {"   ", true, 0}, {" ab ", false, 2}, {"\tа б\n", false, 3}, {"x", false, 1},
    };
    for (const Trimmed& c : cases) {
        ZanthTextFieldStateLocal field;
        runSync(field.initialize());
        field.controller()->setText(QString::fromUtf8(c.typed));
        // The text itself stays untrimmed; trimming concerns the computed values alone.
        EXPECT_EQ(field.text(), QString::fromUtf8(c.typed)) << c.typed;
        EXPECT_EQ(field.isEmpty(), c.isEmpty) << c.typed;
        EXPECT_EQ(field.isNotEmpty(), !c.isEmpty) << c.typed;
        EXPECT_EQ(field.length(), c.length) << c.typed;
    }
}

TEST(ZanthTextFieldStateLocal, ComputedValuesNotifyOnlyWhenTheirValueChanges) {
    ZanthTextFieldStateLocal field;
    runSync(field.initialize());
    // The spies are attached after initialize, so nothing it may emit gets into the counts.
    QSignalSpy text(&field, &ZanthTextFieldStateLocal::textChanged);
    QSignalSpy empty(&field, &ZanthTextFieldStateLocal::isEmptyChanged);
    QSignalSpy length(&field, &ZanthTextFieldStateLocal::lengthChanged);

    field.controller()->setText(" ");  // text changes, trimmed value does not
    field.controller()->setText(" a"); // becomes non-empty, length 1
    field.controller()->setText("a "); // same trimmed value
    field.controller()->setText("a "); // same text: nothing at all
    // Four edits carry three different texts, hence three signals. The trimmed value goes from ""
    // to "a" once and stays there, hence one signal for each computed value.
    EXPECT_EQ(text.count(), 3);
    EXPECT_EQ(empty.count(), 1);
    EXPECT_EQ(length.count(), 1);
}

TEST(ZanthTextFieldStateLocal, InitializeReplacesTheControllerAndStartsMirroring) {
    ZanthTextFieldStateLocal field;
    // Kept to show later that initialize puts another controller in its place.
    TextEditingController* first = field.controller();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(field.focusNode(), nullptr);

    // Before initialize no listener: the first controller's edits do not reach the text.
    field.setText("kept");
    first->setText("typed early");
    // Without the listener, reset empties the controller alone and the text set directly stays.
    field.reset();
    EXPECT_EQ(first->text(), "");
    EXPECT_EQ(field.text(), "kept");

    runSync(field.initialize(QString("saved")));
    EXPECT_NE(field.controller(), first);
    EXPECT_EQ(field.controller()->text(), "saved");
    EXPECT_EQ(field.text(), "saved");
    ASSERT_NE(field.focusNode(), nullptr);
    // The replaced controller can still be edited here, but the field no longer listens to it.
    first->setText("stale");
    EXPECT_EQ(field.text(), "saved");
    field.controller()->setText("saved!");
    EXPECT_EQ(field.text(), "saved!");
}

TEST(ZanthTextFieldStateLocal, EmptyOrMissingInitTextLeavesBothEmpty) {
    // A missing text and a null string are separate inputs and must both end in empty text, not in
    // an error.
    for (const std::optional<QString>& init : {std::optional<QString>(), std::optional<QString>(QString())}) {
        ZanthTextFieldStateLocal field;
        runSync(field.initialize(init));
        EXPECT_EQ(field.text(), "");
        EXPECT_EQ(field.controller()->text(), "");
        EXPECT_TRUE(field.isEmpty());
    }
}

TEST(ZanthTextFieldStateLocal, SetTextLeavesTheFieldWhileControllerTextChangesBoth) {
    ZanthTextFieldStateLocal field;
    runSync(field.initialize(QString("on screen")));
    // setText works one way: it changes the stored text and leaves what the controller shows.
    // setControllerText goes through the controller, so both end up equal.
    field.setText("x");
    EXPECT_EQ(field.text(), "x");
    EXPECT_EQ(field.controller()->text(), "on screen");

    field.setControllerText("draft");
    EXPECT_EQ(field.text(), "draft");
    EXPECT_EQ(field.controller()->text(), "draft");

    // The draft pattern, then an empty field through reset.
    field.setControllerText("v");
    // The stored text already equals the controller's here; reset must still empty both.
    field.setText("v");
    field.reset();
    EXPECT_EQ(field.controller()->text(), "");
    EXPECT_EQ(field.text(), "");
}

TEST(ZanthTextFieldStateLocal, ResetEmptiesTheTextEvenWhenTheControllerWasEmpty) {
    ZanthTextFieldStateLocal field;
    runSync(field.initialize());
    // The controller is empty already, so emptying it brings no change for the listener to mirror.
    // Reset therefore has to clear the text in its own right.
    field.setText("only in the store");
    field.reset();
    EXPECT_EQ(field.text(), "");
}

TEST(ZanthTextFieldStateLocal, DisposeEmptiesTheTextAndStopsMirroring) {
    ZanthTextFieldStateLocal field;
    runSync(field.initialize(QString("secret")));
    // Focus is taken first, as otherwise its loss in dispose could not be seen.
    ASSERT_TRUE(field.focusNode()->requestFocus());
    // The pointer is held so that the same node can be asked after dispose, when it must have lost
    // the focus and refuse to take it again.
    FocusNode* focus = field.focusNode();

    runSync(field.dispose());
    EXPECT_EQ(field.text(), "");
    EXPECT_EQ(field.controller()->text(), "");
    EXPECT_FALSE(focus->hasFocus());
    EXPECT_FALSE(focus->requestFocus());
    EXPECT_FALSE(focus->hasFocus());

    // A controller is still there after dispose, but edits to it no longer reach the text.
    field.controller()->setText("after");
    EXPECT_EQ(field.text(), "");

    // Initialised again (the next sign-in), it mirrors again.
    runSync(field.initialize());
    field.controller()->setText("again");
    EXPECT_EQ(field.text(), "again");
}

TEST(ZanthTextFieldStateLocal, DisposeBeforeInitializeStillEmptiesTheText) {
    ZanthTextFieldStateLocal field;
    field.setText("x");
    // Dispose has no listener or focus node to let go of here, and must cope with that.
    runSync(field.dispose());
    EXPECT_EQ(field.text(), "");
}

TEST(ZanthPasswordTextFieldState, StartsHiddenAndTogglesBack) {
    ZanthPasswordTextFieldState password;
    runSync(password.initialize());
    QSignalSpy visible(&password, &ZanthPasswordTextFieldState::isVisibleChanged);
    EXPECT_FALSE(password.isVisible());
    // toggleVisible returns the state after the switch: true on the first call, false on the
    // second.
    EXPECT_TRUE(password.toggleVisible());
    EXPECT_TRUE(password.isVisible());
    EXPECT_FALSE(password.toggleVisible());
    EXPECT_FALSE(password.isVisible());
    EXPECT_EQ(visible.count(), 2);

    // The rest is the field store's.
    password.controller()->setText(" pw ");
    // Length is trimmed here too: " pw " counts 2.
    EXPECT_EQ(password.length(), 2);
    password.reset();
    EXPECT_EQ(password.text(), "");
}
