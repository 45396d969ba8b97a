// The outlined field: the label floats into a notch, the helper line, counter, slots and looks.

#include "common/qt_printers.h"
#include "zanth_common/ui/primitives/growing_text_edit.h"
#include "zanth_common/ui/primitives/outlined_field.h"
#include "zanth_common/ui/primitives/text_wrap.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

using namespace zanth;

namespace {

OutlinedFieldStyle testStyle() {
    OutlinedFieldStyle style;
    style.border = QColor(0xD8, 0xD8, 0xD8);
    style.focusedBorder = QColor(0x42, 0xAB, 0x44);
    style.fill = Qt::white;
    QFont font;
    font.setPixelSize(16);
    style.font = font;
    QFont small;
    small.setPixelSize(12);
    style.smallFont = small;
    return style;
}

class OutlinedFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(320, 120);
        editor = new QLineEdit;
        field = new OutlinedField(editor, &window);
        field->setStyle(testStyle());
        field->setReducedMotion([] { return true; });
        field->setLabel(QStringLiteral("Фамилия"));
        field->setGeometry(0, 0, 320, field->sizeHint().height());
        other = new QLineEdit(&window);
        other->setGeometry(0, 100, 100, 20);
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        other->setFocus();
    }

    // The pixel the point falls in.
    static bool near(QColor a, QColor b) {
        return std::abs(a.red() - b.red()) <= 12 && std::abs(a.green() - b.green()) <= 12 &&
               std::abs(a.blue() - b.blue()) <= 12;
    }
    QColor at(QPointF point) {
        return window.grab().toImage().pixelColor(static_cast<int>(point.x()), static_cast<int>(point.y()));
    }

    QWidget window;
    QLineEdit* editor = nullptr;
    OutlinedField* field = nullptr;
    QLineEdit* other = nullptr;
};

} // namespace

TEST_F(OutlinedFieldTest, TheLabelRestsUntilFocusOrTextAndThenOpensTheBorder) {
    field->setHint(QStringLiteral("Иванов"));
    EXPECT_FALSE(field->isLabelFloating());
    EXPECT_TRUE(field->notchRect().isEmpty());
    EXPECT_EQ(editor->placeholderText(), QString()) << "the resting label stands where the hint would";
    const qreal top = field->borderRect().top();
    const QColor border = at(QPointF(field->notchRect().center().x() + 30, top));
    EXPECT_TRUE(near(border, QColor(0xD8, 0xD8, 0xD8))) << "the top line is whole";

    editor->setFocus();
    EXPECT_TRUE(field->isLabelFloating());
    EXPECT_EQ(editor->placeholderText(), "Иванов");
    const QRectF notch = field->notchRect();
    ASSERT_FALSE(notch.isEmpty());
    EXPECT_NEAR(notch.center().y(), top, 1.5) << "the label sits on the border line";
    EXPECT_EQ(field->currentBorderColour(), QColor(0x42, 0xAB, 0x44));
    // Inside the notch, left of the label's text, the line is open: the fill shows.
    EXPECT_TRUE(near(at(QPointF(notch.left() + 1, top)), Qt::white));
    EXPECT_TRUE(near(at(QPointF(notch.right() + 20, top)), QColor(0x42, 0xAB, 0x44)));

    other->setFocus();
    EXPECT_FALSE(field->isLabelFloating());
    editor->setText("Петров");
    EXPECT_TRUE(field->isLabelFloating()) << "text keeps the label up without focus";
}

TEST_F(OutlinedFieldTest, TheErrorReplacesTheHelperAndTheCounterCountsToTheMaximum) {
    field->setHelperText(QStringLiteral("Введите минимум 5 символов"));
    EXPECT_EQ(field->helperLineText(), "Введите минимум 5 символов");
    const int withHelper = field->sizeHint().height();
    field->setHelperText({});
    EXPECT_LT(field->sizeHint().height(), withHelper) << "no helper line, no room for it";
    field->setHelperText(QStringLiteral("Введите минимум 5 символов"));

    field->setErrorText(QStringLiteral("Обязательное поле"));
    EXPECT_EQ(field->helperLineText(), "Обязательное поле");
    EXPECT_EQ(field->currentBorderColour(), testStyle().error);
    field->setErrorText({});
    EXPECT_EQ(field->helperLineText(), "Введите минимум 5 символов");

    field->setMaxLength(5);
    QTest::keyClicks(editor, "abcdefg");
    EXPECT_EQ(editor->text(), "abcde");
    EXPECT_EQ(field->counterText(), "5/5");
    field->setMaxLength(5, false);
    EXPECT_EQ(field->counterText(), QString()) << "hidden counter, same maximum";
    QTest::keyClick(editor, 'x');
    EXPECT_EQ(editor->text(), "abcde");
}

TEST_F(OutlinedFieldTest, PrefixAndSuffixFlankTheEditorAndReadOnlyLooksGrey) {
    auto* prefix = new QLabel("+7");
    auto* suffix = new QLabel("₽");
    field->setPrefix(prefix);
    field->setSuffix(suffix);
    window.resize(321, 120); // a layout pass
    field->resize(320, field->sizeHint().height());
    EXPECT_EQ(prefix->x(), 16);
    EXPECT_EQ(editor->x(), prefix->geometry().right() + 1 + 8);
    EXPECT_EQ(suffix->geometry().right(), 320 - 16 - 1);
    EXPECT_LE(editor->geometry().right(), suffix->x() - 8);

    field->setReadOnly(true);
    EXPECT_TRUE(editor->isReadOnly());
    EXPECT_EQ(at(QPointF(field->borderRect().left() + 4, field->borderRect().center().y())),
              testStyle().readOnlyFill);
    EXPECT_EQ(editor->palette().color(QPalette::Text), testStyle().readOnlyText);
}

TEST(GrowingTextEdit, GrowsALineAtATimeWithinItsLimits) {
    QWidget window;
    auto* edit = new GrowingTextEdit(&window);
    OutlinedField field(edit);
    edit->setLineLimits(1, 3);
    edit->resize(300, edit->sizeHint().height());
    const int one = edit->sizeHint().height();
    edit->setPlainText("a\nb");
    const int two = edit->sizeHint().height();
    EXPECT_GT(two, one);
    edit->setPlainText("a\nb\nc\nd\ne");
    const int capped = edit->sizeHint().height();
    EXPECT_EQ(capped - two, two - one) << "three lines at most";
    EXPECT_EQ(edit->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    edit->setPlainText("");
    EXPECT_EQ(edit->sizeHint().height(), one);

    field.setMaxLength(4);
    edit->setPlainText("abcdef");
    EXPECT_EQ(edit->toPlainText(), "abcd") << "the maximum holds for several lines too";
    EXPECT_EQ(field.counterText(), "4/4");
}

// A font or a padding given after the limits changes the field's height at once, before it is
// shown and without a resize: a height that changed only later would move what was laid out
// around the field.
TEST(GrowingTextEdit, AFontOrAPaddingGivenAfterTheLimitsSetsTheHeightAtOnce) {
    struct Case {
        const char* name;
        std::function<void(GrowingTextEdit&)> change;
        int expectedGrowth; // 0: grows by some amount
    };
    QFont big;
    big.setPixelSize(40);
    const std::vector<Case> cases = {
        {"a larger font", [&](GrowingTextEdit& edit) { edit.setFont(big); }, 0},
        {"a style sheet's padding",
         [](GrowingTextEdit& edit) { edit.setStyleSheet("QPlainTextEdit { padding: 6px 12px; }"); }, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* edit = new GrowingTextEdit(&window);
        edit->setLineLimits(1, 8);
        const int before = edit->sizeHint().height();
        c.change(*edit);
        edit->ensurePolished();
        const int after = edit->sizeHint().height();
        if (c.expectedGrowth > 0)
            EXPECT_EQ(after - before, c.expectedGrowth);
        else
            EXPECT_GT(after, before);
        EXPECT_EQ(edit->height(), after) << "the fixed height follows the hint";
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_EQ(edit->sizeHint().height(), after) << "showing it changes nothing more";
    }
}

// A disabled field takes the read-only grey, and gives it back when enabled again.
TEST_F(OutlinedFieldTest, ADisabledFieldLooksGreyAsAReadOnlyOne) {
    const QPointF inside(field->borderRect().left() + 4, field->borderRect().center().y());
    for (const bool enabled : {false, true}) {
        SCOPED_TRACE(enabled);
        field->setEnabled(enabled);
        EXPECT_EQ(at(inside), enabled ? testStyle().fill : testStyle().readOnlyFill);
        EXPECT_EQ(editor->palette().color(QPalette::Text), enabled ? testStyle().text : testStyle().readOnlyText);
    }
}

// Focus given by Tab draws the ring along the outline; focus given by a click does not.
TEST_F(OutlinedFieldTest, TabFocusDrawsTheRingAndAClickDoesNot) {
    const QImage unfocused = field->grab().toImage();
    other->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(other, Qt::Key_Tab, Qt::ShiftModifier); // back to the field, before it
    ASSERT_TRUE(editor->hasFocus());
    const QImage tabbed = field->grab().toImage();
    other->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(editor, Qt::LeftButton);
    ASSERT_TRUE(editor->hasFocus());
    const QImage clicked = field->grab().toImage();
    // Along the left edge of the outline, away from the label and the text.
    const int x = int(field->borderRect().left()) + 1;
    const int y = int(field->borderRect().center().y());
    EXPECT_NE(tabbed.pixelColor(x, y), unfocused.pixelColor(x, y)) << "the ring";
    EXPECT_EQ(clicked.pixelColor(x, y), unfocused.pixelColor(x, y)) << "no ring after a click";
}

// A keystroke redraws only what it changes in the frame; what the window shows afterwards must
// still be what a full drawing gives: the counter moved on, the label floated, nothing stale.
TEST_F(OutlinedFieldTest, WhatTheWindowShowsAfterTypingIsAFullDrawingOfTheField) {
    field->setHelperText(QStringLiteral("Не больше 20 знаков"));
    field->setMaxLength(20);
    field->setGeometry(0, 0, 320, field->sizeHint().height());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The screen's picture of the window is what was painted into it, update by update.
    const auto shown = [&] {
        QCoreApplication::processEvents();
        return window.screen()->grabWindow(window.winId()).toImage().copy(field->geometry()).convertToFormat(
            QImage::Format_RGB32);
    };
    const auto drawn = [&] {
        return window.grab().toImage().copy(field->geometry()).convertToFormat(QImage::Format_RGB32);
    };
    editor->setFocus();
    for (const char* typed : {"a", "b", "c"}) {
        QTest::keyClicks(editor, QString::fromUtf8(typed));
        shown();
    }
    EXPECT_EQ(field->counterText(), "3/20");
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(field->counterText(), "2/20");
    EXPECT_EQ(shown(), drawn());
}

TEST_F(OutlinedFieldTest, TheTabFocusRingLeavesTheFloatingLabelsNotchOpen) {
    other->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(other, Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(editor->hasFocus());
    ASSERT_TRUE(field->isLabelFloating());
    const QImage tabbed = field->grab().toImage();
    const QRectF notch = field->notchRect();
    const int top = int(field->borderRect().top());
    // The ring runs just inside the border: beside the notch it shows, in the notch's open
    // stretch (left of the label's letters) the fill does.
    const int ringY = top + 1;
    EXPECT_FALSE(near(tabbed.pixelColor(int(notch.right()) + 20, ringY), Qt::white)) << "the ring";
    EXPECT_TRUE(near(tabbed.pixelColor(int(notch.left()) + 1, ringY), Qt::white)) << "the notch stays open";
}

// A run of thousands of letters without a space wraps anywhere, which Qt lays out in linear time;
// word-boundary wrapping over a pasted megabyte of one word froze the window for minutes. Ordinary
// text keeps its words whole, and leaves the editor that way once the long run is gone.
TEST(GrowingTextEdit, ALongRunWithoutSpacesWrapsAnywhereAndOrdinaryTextAtWords) {
    const struct {
        const char* what;
        QString text;
        bool anywhere;
    } runs[] = {
        {"ordinary prose", QStringLiteral("слово ").repeated(2000), false},
        {"a word one short of the limit", QString(kLongestWrappedRun - 1, QLatin1Char('w')), false},
        {"a word at the limit", QString(kLongestWrappedRun, QLatin1Char('w')), true},
        {"long words split by a line break", QString(1500, QLatin1Char('w')) + "\n" + QString(1500, QLatin1Char('w')), false},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.what);
        EXPECT_EQ(hasUnbrokenRun(run.text), run.anywhere);
        EXPECT_EQ(softWrapModeFor(run.text),
                  run.anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
    }

    QWidget window;
    auto* edit = new GrowingTextEdit(&window);
    edit->resize(300, 100);
    window.show();
    const QString description =
        QStringLiteral("Описание задачи в несколько слов, которое не помещается на одной строке поля");
    edit->setPlainText(description);
    EXPECT_EQ(edit->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    const QTextLayout* prose = edit->document()->begin().layout();
    ASSERT_GT(prose->lineCount(), 1);
    const QTextLine firstLine = prose->lineAt(0);
    EXPECT_TRUE(edit->toPlainText().at(firstLine.textStart() + firstLine.textLength() - 1).isSpace())
        << "prose breaks between words";

    // A megabyte of one word, pasted at the end as a paragraph of its own: kept whole and wrapped.
    const QString word(1024 * 1024, QLatin1Char('x'));
    QTextCursor end(edit->document());
    end.movePosition(QTextCursor::End);
    edit->setTextCursor(end);
    edit->insertPlainText("\n" + word);
    EXPECT_EQ(edit->wordWrapMode(), QTextOption::WrapAnywhere);
    EXPECT_EQ(edit->toPlainText(), description + "\n" + word);
    EXPECT_GT(edit->document()->lastBlock().layout()->lineCount(), 100);

    // Typing elsewhere keeps the mode while the run is there; removing it brings words back.
    QTextCursor start(edit->document());
    edit->setTextCursor(start);
    edit->insertPlainText(QStringLiteral("Новое "));
    EXPECT_EQ(edit->wordWrapMode(), QTextOption::WrapAnywhere);
    QTextCursor last(edit->document()->lastBlock());
    last.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    last.removeSelectedText();
    EXPECT_EQ(edit->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
}
