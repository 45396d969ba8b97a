// The long field's length line, the password field, the multi-line and the plain input field.

#include "common/qt_printers.h"
#include "common/run_sync.h"
#include "field_test_window.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/stores/zanth_password_text_field_state.h"
#include "zanth_common/ui/components/secret_line_edit.h"
#include "zanth_common/ui/components/zanth_input_field.h"
#include "zanth_common/ui/components/zanth_multi_line_text_field.h"
#include "zanth_common/ui/components/zanth_password_text_field.h"
#include "zanth_common/ui/components/zanth_text_field.h"
#include "zanth_common/ui/components/zanth_text_field_long.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/growing_text_edit.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/outlined_field.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <gtest/gtest.h>

using namespace zanth;
using testing_support::runSync;

namespace {

// QRgb is laid out as AARRGGBB, and the red is slightly transparent. The tests compare through
// rgba(), so a wrong alpha fails as well as a wrong hue.
constexpr QRgb kGrey = 0xFF7D7E7F;
constexpr QRgb kRed = 0xE9FF3131;

// `typed` is a number of characters; the test fills the field with that many letters.
struct LengthCase {
    int typed;
    QString counter;
    QRgb colour;
};

} // namespace

TEST(ZanthTextFieldLong, LengthLineAnnouncesTheMinimumAndColoursTheCounter) {
    // The kit and the state are declared before the window and so outlive the field that holds on
    // to them.
    KitContext kit;
    ZanthTextFieldStateLocal state;
    runSync(state.initialize());
    field_test::Window window;
    ZanthTextField_long::Settings s;
    s.minLines = 3;
    s.maxLines = 8;
    s.minLength = 10;
    s.maxLength = 1000;
    s.showLengthLine = true;
    auto* field = window.add(new ZanthTextField_long(kit, state, s));
    window.show();
    EXPECT_EQ(field->minimumLabel()->text(), QStringLiteral("Введите минимум 10 символов"));

    // Both limits are inclusive: 10 and 1000 are grey, 5 and 1001 are red. An empty field is the
    // exception, grey although 0 is below the minimum, so a form does not open with an error
    // colour.
    const LengthCase cases[] = {
        {0, QStringLiteral("0/1000"), kGrey},      {5, QStringLiteral("5/1000"), kRed},
        {10, QStringLiteral("10/1000"), kGrey},    {1000, QStringLiteral("1000/1000"), kGrey},
        {1001, QStringLiteral("1001/1000"), kRed},
    };
    for (const LengthCase& c : cases) {
        state.setControllerText(QString(c.typed, QLatin1Char('a')));
        // Read straight after the text is set, with no event processing between, so the counter
        // has to follow the state synchronously.
        EXPECT_EQ(field->counterLabel()->text(), c.counter);
        EXPECT_EQ(field->counterColour().rgba(), c.colour) << c.typed;
    }
    // The field sets no maximum of its own: a 1001st character can be typed.
    state.setControllerText(QString(1000, QLatin1Char('a')));
    field->textEdit()->setFocus();
    field->textEdit()->moveCursor(QTextCursor::End);
    QTest::keyClick(field->textEdit(), Qt::Key_B);
    // Read from the state, not from the editor, so this also shows that a typed key reaches the
    // store.
    EXPECT_EQ(state.text().size(), 1001);

    // Blanks count on the line, not in the store's length.
    state.setControllerText(QStringLiteral("     "));
    EXPECT_EQ(field->counterLabel()->text(), QStringLiteral("5/1000"));
    EXPECT_EQ(state.length(), 0);
}

TEST(ZanthTextFieldLong, LineShapesAndLimits) {
    KitContext kit;
    ZanthTextFieldStateLocal state;
    runSync(state.initialize());
    ZanthTextField_long::Settings noMinimum;
    noMinimum.minLines = 1;
    noMinimum.maxLines = 2;
    noMinimum.maxLength = 5;
    noMinimum.showLengthLine = true;
    ZanthTextField_long a(kit, state, noMinimum);
    // Without a minimum the label still exists and is merely empty, whereas without a maximum the
    // counter label is null, as checked for `b` below. Callers have to test the counter for null.
    EXPECT_TRUE(a.minimumLabel()->text().isEmpty());
    state.setControllerText(QStringLiteral("ab"));
    EXPECT_EQ(a.counterColour().rgba(), kGrey); // red only above the maximum
    // Six characters against a maximum of 5.
    state.setControllerText(QStringLiteral("abcdef"));
    EXPECT_EQ(a.counterColour().rgba(), kRed);

    ZanthTextField_long::Settings noMaximum = noMinimum;
    // The copy keeps showLengthLine on, so it is the absent maximum alone that removes the
    // counter.
    noMaximum.maxLength.reset();
    ZanthTextField_long b(kit, state, noMaximum);
    EXPECT_EQ(b.counterLabel(), nullptr);

    ZanthTextField_long::Settings inverted;
    inverted.minLines = 10;
    inverted.maxLines = 5;
    ZanthTextField_long c(kit, state, inverted);
    // When the minimum exceeds the maximum, the maximum wins: 10 and 5 give a fixed height of 5
    // lines.
    EXPECT_EQ(c.textEdit()->minLines(), 5);
    EXPECT_EQ(c.textEdit()->maxLines(), 5);

    // Without the line the field refuses what goes beyond the maximum.
    ZanthTextField_long::Settings plain;
    plain.minLines = 1;
    plain.maxLines = 3;
    plain.maxLength = 4;
    // The state still holds the text of the checks above; it is cleared so that `d` starts without
    // it.
    state.reset();
    ZanthTextField_long d(kit, state, plain);
    state.setControllerText(QStringLiteral("abcdef"));
    // The limit also applies to text set from code, not only to typing: six characters are cut to
    // the first four, and the counter shows the cut length. With the length line on, the same
    // excess is kept and coloured red.
    EXPECT_EQ(d.textEdit()->toPlainText(), QStringLiteral("abcd"));
    EXPECT_EQ(d.field()->counterText(), QStringLiteral("4/4"));
}

// Puts a password field with default settings into a shown window, focused and ready for typing.
// The kit and the state are members declared before the window, so they are still alive when the
// window goes.
class PasswordFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        runSync(state.initialize());
        field = window.add(new ZanthPasswordTextField(kit, state, {}));
        window.show();
        QApplication::processEvents(); // the field takes focus once shown
        // The clipboard is shared beyond a single test, so text left there earlier would make the
        // check for an empty clipboard fail for no fault of the field.
        QApplication::clipboard()->clear();
    }

    KitContext kit;
    ZanthPasswordTextFieldState state;
    field_test::Window window;
    ZanthPasswordTextField* field = nullptr;
};

TEST_F(PasswordFieldTest, ShowsAsterisksAndTheEyeTogglesTheText) {
    EXPECT_TRUE(field->lineEdit()->hasFocus());
    QTest::keyClicks(field->lineEdit(), QStringLiteral("secret"));
    // The state gets the plain text; only the display is masked, one asterisk for each of the six
    // characters.
    EXPECT_EQ(state.text(), QStringLiteral("secret"));
    EXPECT_EQ(field->lineEdit()->displayText(), QStringLiteral("******"));
    EXPECT_EQ(field->toggleButton()->icon()->codePoint(), ZanthPasswordTextField::kHiddenGlyph);

    QTest::mouseClick(field->toggleButton()->surface(), Qt::LeftButton);
    EXPECT_TRUE(state.isVisible());
    EXPECT_EQ(field->lineEdit()->displayText(), QStringLiteral("secret"));
    // The icon stands for the present state: kHiddenGlyph while the text is masked, kShownGlyph
    // while it can be read.
    EXPECT_EQ(field->toggleButton()->icon()->codePoint(), ZanthPasswordTextField::kShownGlyph);

    QTest::mouseClick(field->toggleButton()->surface(), Qt::LeftButton);
    EXPECT_FALSE(state.isVisible());
    EXPECT_EQ(field->lineEdit()->displayText(), QStringLiteral("******"));
}

TEST_F(PasswordFieldTest, TheTextNeverLeavesTheField) {
    QTest::keyClicks(field->lineEdit(), QStringLiteral("secret"));
    // The order matters: the field starts masked, and the single toggle in the second pass makes
    // it readable. Showing the text must not loosen any of the checks.
    for (const bool visible : {false, true}) {
        if (visible)
            state.toggleVisible();
        field->lineEdit()->selectAll();
        QTest::keyClick(field->lineEdit(), Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(field->lineEdit(), Qt::Key_X, Qt::ControlModifier);
        // Called directly as well, because blocking the shortcuts alone would leave this way open.
        field->lineEdit()->copy();
        EXPECT_TRUE(QApplication::clipboard()->text().isEmpty()) << visible;
        // The unchanged text shows that Ctrl+X removed nothing, which an empty clipboard alone
        // would not tell.
        EXPECT_EQ(state.text(), QStringLiteral("secret")) << visible;
        EXPECT_FALSE(field->lineEdit()->hasSelectedText()) << visible;
        EXPECT_FALSE(field->lineEdit()->dragEnabled());
        EXPECT_EQ(field->lineEdit()->contextMenuPolicy(), Qt::NoContextMenu);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field->lineEdit());
        ASSERT_NE(accessible, nullptr);
        // Holds in the readable state too: what is shown on screen is still not given to assistive
        // tools as the value.
        EXPECT_FALSE(accessible->text(QAccessible::Value).contains(QStringLiteral("secret"))) << visible;
    }
    // A drag from the field would start only from a selection, which it never keeps; a paste
    // does not come in either.
    QApplication::clipboard()->setText(QStringLiteral("other"));
    QTest::keyClick(field->lineEdit(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(state.text(), QStringLiteral("secret"));
}

TEST(ZanthMultiLineTextField, FiveLinesHighFromTheStartWithTheCallersCounter) {
    KitContext kit;
    TextEditingController controller;
    // Declared before the field, whose callback refers to it.
    QStringList changes;
    ZanthMultiLineTextField::Settings s;
    s.counterText = QStringLiteral("Не более 2000 символов");
    s.onChanged = [&](const QString& text) { changes << text; };
    ZanthMultiLineTextField field(kit, controller, s);
    // The settings name no line count, so 5 and 5 are the field's own defaults.
    EXPECT_EQ(field.textEdit()->minLines(), 5);
    EXPECT_EQ(field.textEdit()->maxLines(), 5);
    EXPECT_EQ(field.field()->counterText(), QStringLiteral("Не более 2000 символов"));
    controller.setText(QStringLiteral("ответ"));
    // Setting the controller from code reports a change too, and exactly once: the list has a
    // single entry.
    EXPECT_EQ(changes, QStringList{QStringLiteral("ответ")});
}

TEST(ZanthInputField, OneLineShowsItsTextAsALabelSeveralAsAHint) {
    KitContext kit;
    TextEditingController controller;
    // A line count of 1 gives a QLineEdit and 3 gives a growing editor; the accessor for the kind
    // in use must be non-null before it is dereferenced. The 42 ends up as the editor's own
    // maximum length.
    ZanthInputField single(kit, controller, {QStringLiteral("Название канала"), 1, 42, std::nullopt});
    EXPECT_EQ(single.field()->label(), QStringLiteral("Название канала"));
    ASSERT_NE(single.lineEdit(), nullptr);
    EXPECT_TRUE(single.lineEdit()->placeholderText().isEmpty());
    EXPECT_EQ(single.lineEdit()->maxLength(), 42);

    ZanthInputField multi(kit, controller,
                          {QStringLiteral("Описание (необязательно)"), 3, std::nullopt, std::nullopt});
    EXPECT_TRUE(multi.field()->label().isEmpty());
    ASSERT_NE(multi.textEdit(), nullptr);
    EXPECT_EQ(multi.textEdit()->placeholderText(), QStringLiteral("Описание (необязательно)"));
    // The text goes in through the controller and is read from the editor, which shows that the
    // two are connected.
    controller.setText(QStringLiteral("x"));
    EXPECT_EQ(multi.textEdit()->toPlainText(), QStringLiteral("x"));
}

namespace {

// One row per kind of field. The four constructors differ, so `make` is handed everything any of
// them needs and each lambda leaves out the parameters it does not use.
struct MultiLineCase {
    const char* name;
    // Builds the field into the window and gives back its editor.
    std::function<GrowingTextEdit*(KitContext&, ZanthTextFieldStateLocal&, TextEditingController&,
                                   field_test::Window&)>
        make;
};

} // namespace

// A form's multi-line field sits between other controls: Tab goes on to the next one and
// Shift+Tab back to the one before, and neither leaves a tab character in the text.
TEST(MultiLineFields, TabAndShiftTabLeaveTheFieldAndTypeNoTab) {
    const MultiLineCase cases[] = {
        {"long field",
         [](KitContext& kit, ZanthTextFieldStateLocal& state, TextEditingController&, field_test::Window& window) {
             ZanthTextField_long::Settings s;
             s.minLines = 3;
             s.maxLines = 8;
             s.showLengthLine = true;
             s.maxLength = 1000;
             return window.add(new ZanthTextField_long(kit, state, s))->textEdit();
         }},
        {"text field of several lines",
         [](KitContext& kit, ZanthTextFieldStateLocal& state, TextEditingController&, field_test::Window& window) {
             ZanthTextField::Settings s;
             s.minLines = 2;
             s.maxLines = 5;
             return window.add(new ZanthTextField(kit, state, s))->textEdit();
         }},
        {"multi-line field",
         [](KitContext& kit, ZanthTextFieldStateLocal&, TextEditingController& controller, field_test::Window& window) {
             // Default settings are enough, since this field is five lines high without being
             // told.
             return window.add(new ZanthMultiLineTextField(kit, controller, {}))->textEdit();
         }},
        {"input field of several lines",
         [](KitContext& kit, ZanthTextFieldStateLocal&, TextEditingController& controller, field_test::Window& window) {
             return window
                 .add(new ZanthInputField(kit, controller,
                                          {QStringLiteral("Описание"), 3, std::nullopt, std::nullopt}))
                 ->textEdit();
         }},
    };
    for (const MultiLineCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Everything is built anew for each case, so no text, focus or neighbour carries over from
        // the one before.
        KitContext kit;
        ZanthTextFieldStateLocal state;
        runSync(state.initialize());
        TextEditingController controller;
        field_test::Window window;
        // Qt's tab order follows the order in which widgets are added to a window, so the field
        // has to be made between the two line edits.
        auto* before = window.add(new QLineEdit);
        GrowingTextEdit* edit = c.make(kit, state, controller, window);
        auto* after = window.add(new QLineEdit);
        window.show();
        edit->setFocus(Qt::TabFocusReason);
        // A fatal check: if the editor did not get the focus, the steps below would say nothing
        // about leaving it.
        ASSERT_EQ(QApplication::focusWidget(), edit);
        QTest::keyClicks(edit, QStringLiteral("Sto shtuk"));

        QTest::keyClick(edit, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), after);
        // The first Tab took the focus away, so it is given back before the step in the other
        // direction.
        edit->setFocus(Qt::TabFocusReason);
        // Qt treats Tab with Shift held as a step back, the same as Key_Backtab.
        QTest::keyClick(edit, Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), before);
        // Checked after both keys, so a tab character typed by either one would show up here.
        EXPECT_EQ(edit->toPlainText(), QStringLiteral("Sto shtuk"));
    }
}
