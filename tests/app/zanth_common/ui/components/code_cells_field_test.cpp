// The six-cell code field: which keys put digits in, what a paste keeps, and that the page around
// it still sees every key.

#include "field_test_window.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/ui/components/code_cells_field.h"
#include "zanth_common/ui/components/code_key.h"
#include "zanth_common/ui/kit/kit_accessibility.h"

#include <QAccessible>
#include <QKeyEvent>

#include <gtest/gtest.h>

using namespace zanth;

namespace {

// Synthetic key presses and pastes go into the code field, and the tests read the outcome from the
// TextEditingController that the field writes to. The key reader is first checked alone on a table
// of events; the remaining tests build a field over a controller and compare its text, its
// accessible wording and its painted image. A parent widget counts the key events that the field
// lets through, which ties what the field does with a key to what the page around it still
// receives.
struct CodeFieldKey {
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    // True for the repeats that a held key produces. Being last with a default, it can be left out
    // of the braces for an ordinary press.
    bool autoRepeat = false;
};

// Qt numbers Key_0 to Key_9 consecutively, so d must lie in 0 to 9: 7 gives Key_7 with the text
// "7".
CodeFieldKey codeDigit(int d) {
    return {Qt::Key_0 + d, Qt::NoModifier, QString::number(d)};
}
// A keypad digit has the same key code as the main row and differs by KeypadModifier, so a reader
// that insisted on no modifiers would lose it.
CodeFieldKey codeKeypadDigit(int d) {
    return {Qt::Key_0 + d, Qt::KeypadModifier, QString::number(d)};
}
const CodeFieldKey codeBackspace{Qt::Key_Backspace, Qt::NoModifier, {}};

// Tells whether a key event came up from the field unaccepted.
class CodeFieldParent : public QWidget {
public:
    int seen = 0;

protected:
    // Qt offers a key event to the parent widget when the child leaves it unaccepted, so a field
    // that accepted a key would leave the count short.
    void keyPressEvent(QKeyEvent* event) override {
        ++seen;
        QWidget::keyPressEvent(event);
    }
};

// sendEvent delivers before it returns, so the event can live on the stack, and it goes straight
// to the given widget whether or not that has focus.
void sendCodeKey(QWidget* to, const CodeFieldKey& k) {
    QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, k.text, k.autoRepeat);
    QApplication::sendEvent(to, &press);
}

} // namespace

TEST(CodeKey, DigitsCountOnlyWhenTheyTypeThatDigit) {
    struct Case {
        const char* what;
        CodeFieldKey key;
        CodeKey expected;
    };
    // Key and text must agree: Shift+1 has the key of 1 but types "!", while the ampersand case
    // has the text "7" on a key that is no digit. Rejected keys all compare equal to a default
    // CodeKey, and a held backspace is rejected like a held digit.
    const Case cases[] = {
        {"main row 7", codeDigit(7), {CodeKey::digit, 7}},
        {"keypad 0", codeKeypadDigit(0), {CodeKey::digit, 0}},
        {"Shift+1 types !", {Qt::Key_1, Qt::ShiftModifier, QStringLiteral("!")}, {}},
        {"held 3", {Qt::Key_3, Qt::NoModifier, QStringLiteral("3"), true}, {}},
        {"letter", {Qt::Key_A, Qt::NoModifier, QStringLiteral("a")}, {}},
        {"digit character on another key", {Qt::Key_Ampersand, Qt::NoModifier, QStringLiteral("7")}, {}},
        {"backspace", codeBackspace, {CodeKey::backspace, 0}},
        {"held backspace", {Qt::Key_Backspace, Qt::NoModifier, {}, true}, {}},
        {"enter", {Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")}, {}},
    };
    for (const Case& c : cases) {
        QKeyEvent event(QEvent::KeyPress, c.key.key, c.key.modifiers, c.key.text, c.key.autoRepeat);
        EXPECT_EQ(readCodeKey(event), c.expected) << c.what;
    }
}

TEST(CodeCellsField, KeysFillTheCellsUpToSixAndTravelOn) {
    KitContext kit;
    CodeFieldParent parent;
    auto* layout = new QVBoxLayout(&parent);
    TextEditingController controller;
    int writes = 0;
    QObject::connect(&controller, &TextEditingController::valueChanged, [&] { ++writes; });
    auto* field = new CodeCellsField(kit, &controller, {6, QStringLiteral("smsCode")});
    layout->addWidget(field);
    parent.resize(400, 100);
    parent.show();
    EXPECT_EQ(field->objectName(), QStringLiteral("smsCode"));
    EXPECT_EQ(field->accessibleName(), QStringLiteral("smsCode"));

    // The text runs "4", then stays through the held 8, the shifted 2 and the q; it becomes "48",
    // "4" after the backspace, then "42" up to "429157". The final 3 finds six cells full.
    const QList<CodeFieldKey> script = {
        codeDigit(4),
        {Qt::Key_8, Qt::NoModifier, QStringLiteral("8"), true}, // held: once only
        {Qt::Key_2, Qt::ShiftModifier, QStringLiteral("\"")},
        {Qt::Key_Q, Qt::NoModifier, QStringLiteral("q")},
        codeKeypadDigit(8),
        codeBackspace,
        codeDigit(2),
        codeDigit(9),
        codeDigit(1),
        codeDigit(5),
        codeDigit(7),
        codeDigit(3), // a seventh: no room
    };
    for (const CodeFieldKey& k : script)
        sendCodeKey(field, k);
    EXPECT_EQ(controller.text(), QStringLiteral("429157"));
    EXPECT_EQ(parent.seen, script.size()) << "every key goes on to the page";
    // Of the twelve keys, eight change the text: seven digits that fit and one backspace.
    EXPECT_EQ(writes, 8) << "keys that change nothing write nothing";

    controller.setText(QStringLiteral("12"));
    sendCodeKey(field, codeBackspace);
    sendCodeKey(field, codeBackspace);
    // Two digits are gone by now, so this third backspace meets an empty text and must leave it
    // empty.
    sendCodeKey(field, codeBackspace);
    EXPECT_EQ(controller.text(), QString());
}

TEST(CodeCellsField, APasteKeepsTheDigitsAndDropsTheRest) {
    KitContext kit;
    struct Case {
        QString before;
        QString pasted;
        QString after;
    };
    // Default settings give six cells, so "12345678" is cut to its first six digits. Separators
    // are dropped before the digits are counted, and what is left is added after the existing
    // text: "12" and "34" make "1234".
    const Case cases[] = {
        {{}, QStringLiteral("12345678"), QStringLiteral("123456")},
        {{}, QStringLiteral(" 48-29 15\n"), QStringLiteral("482915")},
        {QStringLiteral("12"), QStringLiteral("34"), QStringLiteral("1234")},
        {QStringLiteral("12"), QStringLiteral("код: abc"), QStringLiteral("12")},
        {{}, QStringLiteral("١٢٣"), {}}, // digits of another script are no code
    };
    for (const Case& c : cases) {
        field_test::Window window;
        TextEditingController controller(c.before);
        auto* field = window.add(new CodeCellsField(kit, &controller, {}));
        window.show();
        field_test::paste(field, c.pasted);
        EXPECT_EQ(controller.text(), c.after) << c.pasted.toStdString();
    }
}

// The cells are painted: a reader hears a text field of its label and how many digits are in,
// never the test name.
TEST(CodeCellsField, AReaderHearsItsLabelAndTheDigitsTyped) {
    installKitAccessibility();
    KitContext kit;
    struct Case {
        CodeCellsField::Settings settings;
        const char* name;
    };
    // The second case has a key but no label, so its name must be empty rather than fall back to
    // the key.
    const Case cases[] = {
        {{6, QStringLiteral("SmsPage__smsCodeField"), QStringLiteral("Проверочный код")}, "Проверочный код"},
        {{4, QStringLiteral("@idBackendAuthPinCodeField")}, ""},
    };
    for (const Case& c : cases) {
        field_test::Window window;
        TextEditingController controller;
        auto* field = window.add(new CodeCellsField(kit, &controller, c.settings));
        window.show();
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(field);
        ASSERT_TRUE(read) << c.name;
        EXPECT_EQ(read->role(), QAccessible::EditableText) << c.name;
        EXPECT_EQ(read->text(QAccessible::Name), QString::fromUtf8(c.name));
        EXPECT_EQ(field->objectName(), c.settings.key);
        const QString none = QStringLiteral("Введено цифр: 0 из %1").arg(c.settings.cells);
        EXPECT_EQ(read->text(QAccessible::Description), none);
        field_test::paste(field, QStringLiteral("12"));
        // The same interface is read again after the paste, so the description has to be worked
        // out from the current text, not kept from the first reading.
        EXPECT_EQ(read->text(QAccessible::Description), QStringLiteral("Введено цифр: 2 из %1").arg(c.settings.cells));
    }
}

TEST(CodeCellsField, PaintsWhatTheControllerHolds) {
    KitContext kit;
    field_test::Window window(360, 120);
    TextEditingController controller;
    auto* field = window.add(new CodeCellsField(kit, &controller, {}));
    window.show();
    const QImage empty = field->grab().toImage();
    controller.setText(QStringLiteral("8"));
    QApplication::processEvents();
    const QImage one = field->grab().toImage();
    // Both images come from the same field at the same size, with the controller's text as the
    // change made between them.
    EXPECT_NE(empty, one);
    EXPECT_GE(field->width(), field->minimumSizeHint().width());
}
