// The text field on its store: both ways without echoes, the maximum on typing and pasting,
// the read-only look and the line-by-line growth.

#include "common/qt_printers.h"
#include "common/run_sync.h"
#include "field_test_window.h"
#include "support/ui/manual_animation_driver.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/ui/components/zanth_text_field.h"
#include "zanth_common/ui/primitives/growing_text_edit.h"
#include "zanth_common/ui/primitives/outlined_field.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace zanth;
using testing_support::runSync;

namespace {

class TextFieldTest : public ::testing::Test {
protected:
    void SetUp() override { runSync(state.initialize()); }

    ZanthTextField* make(ZanthTextField::Settings settings) {
        auto* field = window.add(new ZanthTextField(kit, state, std::move(settings)));
        window.show();
        return field;
    }

    KitContext kit;
    ZanthTextFieldStateLocal state;
    field_test::Window window;
};

ZanthTextField::Settings oneLine() {
    ZanthTextField::Settings s;
    s.maxLines = 1;
    return s;
}

} // namespace

TEST_F(TextFieldTest, TypingReachesTheStoreUntrimmedAndTheComputedValuesTrimmed) {
    for (const bool single : {true, false}) {
        runSync(state.initialize());
        ZanthTextField* field = make(single ? oneLine() : ZanthTextField::Settings{});
        field->editor()->setFocus();
        QTest::keyClicks(field->editor(), QStringLiteral(" ab "));
        EXPECT_EQ(state.text(), QStringLiteral(" ab ")) << single;
        EXPECT_EQ(state.length(), 2) << single;
        delete field;
    }
}

TEST_F(TextFieldTest, StoreAndFieldFollowEachOtherWithoutEchoes) {
    ZanthTextField* field = make(oneLine());
    QSignalSpy controllerWrites(state.controller(), &TextEditingController::valueChanged);
    state.setControllerText(QStringLiteral("Иван"));
    EXPECT_EQ(field->shownText(), QStringLiteral("Иван"));
    EXPECT_EQ(state.text(), QStringLiteral("Иван"));
    EXPECT_EQ(controllerWrites.count(), 1); // the field did not write it back

    state.setText(QStringLiteral("другое"));
    EXPECT_EQ(field->shownText(), QStringLiteral("Иван")); // the store's text alone leaves the field

    field->editor()->setFocus();
    QTest::keyClick(field->editor(), Qt::Key_A);
    EXPECT_EQ(state.text(), QStringLiteral("Иван") + QLatin1Char('a'));
    EXPECT_EQ(controllerWrites.count(), 2);

    state.reset();
    EXPECT_TRUE(field->shownText().isEmpty());
}

TEST_F(TextFieldTest, MaxLengthWithoutCounterKeepsTheFirstCharactersTypedOrPasted) {
    const QString sixty = QString(60, QLatin1Char('x'));
    for (const bool single : {true, false}) {
        for (const bool pasted : {false, true}) {
            runSync(state.initialize());
            ZanthTextField::Settings s = single ? oneLine() : ZanthTextField::Settings{};
            s.maxLength = 50;
            s.showCounter = false;
            ZanthTextField* field = make(std::move(s));
            field->editor()->setFocus();
            if (pasted)
                field_test::paste(field->editor(), sixty);
            else
                QTest::keyClicks(field->editor(), sixty);
            EXPECT_EQ(state.text().size(), 50) << single << pasted;
            EXPECT_EQ(field->shownText().size(), 50) << single << pasted;
            EXPECT_TRUE(field->field()->counterText().isEmpty());
            delete field;
        }
    }
}

TEST_F(TextFieldTest, CounterCountsUtf16UnitsAsTheMaximumDoes) {
    ZanthTextField::Settings s = oneLine();
    s.maxLength = 10;
    ZanthTextField* field = make(std::move(s));
    // Two emoji (two units each) and three Hebrew letters: 7 units.
    state.setControllerText(QStringLiteral("😀😀שלם"));
    EXPECT_EQ(field->field()->counterText(), QStringLiteral("7/10"));
    EXPECT_EQ(state.text().size(), 7);
}

TEST_F(TextFieldTest, AMegabytePasteIsCutToTheMaximumOrTakenWhole) {
    const QString big(1 << 20, QLatin1Char('z'));
    ZanthTextField::Settings limited = oneLine();
    limited.maxLength = 340;
    ZanthTextField* field = make(std::move(limited));
    field_test::paste(field->editor(), big);
    EXPECT_EQ(state.text().size(), 340);
    delete field;

    runSync(state.initialize());
    field = make(oneLine());
    field_test::paste(field->editor(), big);
    EXPECT_EQ(state.text().size(), big.size());
}

TEST_F(TextFieldTest, ReadOnlyFieldIsGreyNeverFocusedAndShowsTheStoresText) {
    runSync(state.initialize(QStringLiteral("Сохранено")));
    ZanthTextField::Settings s = oneLine();
    s.readOnly = true;
    ZanthTextField* field = make(std::move(s));
    EXPECT_EQ(field->shownText(), QStringLiteral("Сохранено"));
    field->editor()->setFocus();
    QTest::mouseClick(field->editor(), Qt::LeftButton);
    EXPECT_FALSE(field->editor()->hasFocus());
    QTest::keyClicks(field->editor(), QStringLiteral("x"));
    EXPECT_EQ(state.text(), QStringLiteral("Сохранено"));
    // The fill inside the outline, away from the text.
    const QRect box =
        field->field()->borderRect().toRect().translated(field->mapTo(&window.widget, QPoint()));
    EXPECT_EQ(window.pixel(QPoint(box.right() - 6, box.center().y())).rgba(), 0xFFF0F2F4u);
}

TEST_F(TextFieldTest, WithoutMaxLinesEachTypedLineAddsALineHeight) {
    ZanthTextField* field = make({});
    ASSERT_NE(field->textEdit(), nullptr);
    const int oneLineHeight = field->sizeHint().height();
    const int lineSpacing = field->textEdit()->fontMetrics().lineSpacing();
    field->editor()->setFocus();
    QTest::keyClicks(field->editor(), QStringLiteral("one"));
    QTest::keyClick(field->editor(), Qt::Key_Return);
    QTest::keyClicks(field->editor(), QStringLiteral("two"));
    QTest::keyClick(field->editor(), Qt::Key_Return);
    QTest::keyClicks(field->editor(), QStringLiteral("three"));
    QApplication::processEvents();
    EXPECT_EQ(field->sizeHint().height() - oneLineHeight, 2 * lineSpacing);
    EXPECT_EQ(state.text(), QStringLiteral("one\ntwo\nthree"));
}

TEST_F(TextFieldTest, EnterSubmitsAOneLineFieldAndAMultiLineOneOnlyWithAnAction) {
    QStringList submitted;
    ZanthTextField::Settings s;
    s.onSubmitted = [&](const QString& text) { submitted << text; };
    ZanthTextField* field = make(s);
    field->editor()->setFocus();
    QTest::keyClicks(field->editor(), QStringLiteral("a"));
    QTest::keyClick(field->editor(), Qt::Key_Return);
    EXPECT_TRUE(submitted.isEmpty());
    EXPECT_EQ(state.text(), QStringLiteral("a\n"));
    delete field;

    runSync(state.initialize());
    s.textInputAction = TextInputAction::done;
    field = make(s);
    field->editor()->setFocus();
    QTest::keyClicks(field->editor(), QStringLiteral("b"));
    QTest::keyClick(field->editor(), Qt::Key_Return);
    EXPECT_EQ(submitted, QStringList{QStringLiteral("b")});
    EXPECT_EQ(state.text(), QStringLiteral("b"));
}

TEST_F(TextFieldTest, FormattersRewriteTypedText) {
    ZanthTextField::Settings s = oneLine();
    s.inputFormatters = {[](const QString& text) {
        QString digits;
        for (QChar c : text)
            if (c.isDigit())
                digits += c;
        return digits;
    }};
    ZanthTextField* field = make(std::move(s));
    field->editor()->setFocus();
    QTest::keyClicks(field->editor(), QStringLiteral("1a2b3"));
    EXPECT_EQ(state.text(), QStringLiteral("123"));
    EXPECT_EQ(field->shownText(), QStringLiteral("123"));
}

TEST_F(TextFieldTest, OptimizedModeFloatsTheLabelAtOnce) {
    testsupport::ManualAnimationDriver clock;
    for (const bool optimized : {false, true}) {
        kit.setOptimizedGraphics(optimized);
        ZanthTextField::Settings s = oneLine();
        s.label = QStringLiteral("Фамилия");
        ZanthTextField* field = make(std::move(s));
        const double fullNotch = field->field()->notchRect().width();
        EXPECT_EQ(fullNotch, 0.0);
        field->editor()->setFocus();
        QApplication::processEvents();
        const QFontMetricsF metrics(field->field()->style().smallFont);
        const double open =
            metrics.horizontalAdvance(field->field()->label()) + 2 * field->field()->style().gapPadding;
        if (optimized)
            EXPECT_DOUBLE_EQ(field->field()->notchRect().width(), open);
        else
            EXPECT_LT(field->field()->notchRect().width(), open); // still on its way
        delete field;
    }
}

// As the gallery draws it: the text comes from the store before the field is first shown, in a
// window that is never on screen, with no layout above the field.
TEST_F(TextFieldTest, ALongTextSetBeforeShowingGrowsTheFieldAndStaysWhollyInside) {
    runSync(state.initialize(QStringLiteral("Очень длинный текст, который не помещается в одну строку поля и "
                                            "переносится на следующие строки по мере набора")));
    QWidget host;
    host.setAttribute(Qt::WA_DontShowOnScreen);
    host.resize(400, 300);
    auto* field = new ZanthTextField(kit, state, {}, &host);
    const int oneLineHeight = field->sizeHint().height();
    field->setGeometry(16, 16, 340, oneLineHeight);
    host.show();
    QApplication::processEvents();
    field->setGeometry(16, 16, 340, field->sizeHint().height());
    QApplication::processEvents();

    GrowingTextEdit* editor = field->textEdit();
    editor->moveCursor(QTextCursor::End); // as after typing it
    editor->ensureCursorVisible();
    const int lines = editor->lineCount();
    ASSERT_GE(lines, 3);
    EXPECT_EQ(field->height() - oneLineHeight, (lines - 1) * editor->fontMetrics().lineSpacing());
    // The first letter at the left edge, nothing scrolled away on either axis.
    EXPECT_EQ(editor->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(editor->cursorRect(QTextCursor(editor->document())).left(), 0);
    EXPECT_EQ(editor->verticalScrollBar()->maximum(), 0);
    // The editor with its last line inside the outline.
    const QRect inField = editor->geometry();
    EXPECT_TRUE(field->field()->borderRect().contains(QRectF(inField)));
    EXPECT_LE(field->field()->geometry().bottom(), field->rect().bottom());
}
