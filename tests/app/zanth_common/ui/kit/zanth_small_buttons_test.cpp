/*
 * Checks the small buttons of the kit by building each from its settings, showing it at its own
 * preferred size and pressing its inner surface. The surface, not the outer widget, takes the
 * mouse and the keyboard focus, so clicks and accessible names are checked there. Looks are read
 * from the decoration and text styles, or from pixels of a grabbed picture where a gradient or rim
 * is painted. Callbacks count into locals declared before the buttons, and the press animation
 * runs on a manual clock.
 */
#include "support/ui/manual_animation_driver.h"
#include "zanth_common/ui/kit/scale_tap.h"
#include "zanth_common/ui/kit/zanth_attachment_button.h"
#include "zanth_common/ui/kit/zanth_circular_button_with_progress.h"
#include "zanth_common/ui/kit/zanth_circular_progress_indicator.h"
#include "zanth_common/ui/kit/zanth_clickable.h"
#include "zanth_common/ui/kit/zanth_close_circle_button.h"
#include "zanth_common/ui/kit/zanth_floating_action_button.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_skip_button.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/app_fonts.h"
#include "zanth_common/ui/theme/text_tones.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace zanth;

namespace {

class SmallButtonsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerAppFonts(); }

    // Sizes a widget as a parent layout would and lets its pending events run, so that geometry
    // can be read and clicks land.
    static void showIt(QWidget& w) {
        // An invalid size hint is -1 by -1; the widget still gets at least one pixel each way.
        w.resize(w.sizeHint().expandedTo(QSize(1, 1)));
        // Comes second because the height depends on the width just set: wrapped text needs its
        // final width first.
        if (w.hasHeightForWidth())
            w.resize(w.width(), w.heightForWidth(w.width()));
        w.show();
        QCoreApplication::processEvents();
    }
    // The event goes straight to w and is not passed down to a child under the point, so callers
    // hand in the surface itself.
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

    KitContext kit;
};

TEST_F(SmallButtonsTest, IconButtonSizesItsTargetAndIsDisabledWithoutACallback) {
    // The expected sizes fit the larger of size and icon plus padding: 20 with 8 on both sides
    // gives 36 over a size of 20, while 16 + 16 = 32 stays under a size of 36.
    const struct {
        double size, iconSize;
        QMargins padding;
        QSize expected;
    } cases[] = {{20, 20, {8, 8, 8, 8}, {36, 36}},
                 {20, 20, {}, {20, 20}},
                 {36, 16, {8, 8, 8, 8}, {36, 36}},
                 {12, 12, {}, {12, 12}}};
    for (const auto& c : cases) {
        ZanthIconButton::Settings s;
        s.icon = 59397;
        s.size = c.size;
        s.iconSize = c.iconSize;
        s.padding = c.padding;
        ZanthIconButton button(kit, s);
        EXPECT_EQ(button.buttonSize(), c.expected) << c.size << " " << c.iconSize;
    }

    ZanthIconButton::Settings none;
    none.icon = 59397;
    none.iconColour = QColor(Qt::red);
    ZanthIconButton disabled(kit, none);
    // No onTap was set, and that alone turns the button off.
    EXPECT_FALSE(disabled.surface()->isInteractive());
    // The disabled look wins over the red that was asked for. fromRgba keeps the alpha of 61,
    // which the plain QColor constructor would drop.
    EXPECT_EQ(disabled.shownIconColour(), QColor::fromRgba(0x61000000));

    int taps = 0;
    // The same settings with a callback added, so the changed colour below comes from being
    // enabled.
    none.onTap = [&] { ++taps; };
    none.semanticLabel = QStringLiteral("@idCloseBtn");
    none.tooltip = QStringLiteral("Закрыть");
    ZanthIconButton enabled(kit, none);
    EXPECT_EQ(enabled.shownIconColour(), QColor(Qt::red));
    EXPECT_EQ(enabled.icon()->codePoint(), 59397u);
    // The semantic label serves twice, as object name and as accessible name of the outer widget,
    // while the tooltip stays separate.
    EXPECT_EQ(enabled.objectName(), "@idCloseBtn");
    EXPECT_EQ(enabled.accessibleName(), "@idCloseBtn");
    EXPECT_EQ(enabled.toolTip(), "Закрыть");
    showIt(enabled);
    click(enabled.surface());
    EXPECT_EQ(taps, 1);

    // Turned off by its page, it looks off and takes no press; turned on, as given again.
    enabled.setEnabled(false);
    // Both are checked: the colour the button reports and the one its icon really holds, which
    // must be updated after construction.
    EXPECT_EQ(enabled.shownIconColour(), QColor::fromRgba(0x61000000));
    EXPECT_EQ(enabled.icon()->colour(), QColor::fromRgba(0x61000000));
    click(enabled.surface());
    // Still 1 from the earlier click: the press on the disabled button was not counted.
    EXPECT_EQ(taps, 1);
    enabled.setEnabled(true);
    EXPECT_EQ(enabled.icon()->colour(), QColor(Qt::red));
}

TEST_F(SmallButtonsTest, IconButtonCircleGreyBorderOfWidthZeroIsAHairlineAndLoadingCoversTheButton) {
    ZanthIconButton::Settings s;
    s.icon = 59404;
    s.onTap = [] {};
    ZanthIconButton plain(kit, s);
    // Without a background or greyBorder both optionals stay unset, which is different from a
    // border of width 0.
    EXPECT_FALSE(plain.surface()->decoration().fill.has_value());
    EXPECT_FALSE(plain.surface()->decoration().border.has_value());

    s.background = QColor(Qt::white);
    s.greyBorder = true;
    ZanthIconButton outlined(kit, s);
    // A reference into the surface of outlined, valid only as long as that button lives.
    const Decoration& d = outlined.surface()->decoration();
    EXPECT_TRUE(d.circle);
    EXPECT_EQ(d.fill, QColor(Qt::white));
    // Must come before the reads below, since reaching into an unset optional is undefined.
    ASSERT_TRUE(d.border.has_value());
    EXPECT_EQ(d.border->width, 0); // the decoration painter's hairline
    EXPECT_EQ(d.border->colour, QColor(0xFFD8D8D8));

    s.loading = true;
    ZanthIconButton loading(kit, s);
    ASSERT_NE(loading.spinner(), nullptr);
    EXPECT_EQ(loading.spinner()->settings().strokeWidth, 2);
    showIt(loading);
    // Geometry is relative to the parent and rect starts at 0,0, so equality means the spinner
    // covers the surface exactly.
    EXPECT_EQ(loading.spinner()->geometry(), loading.surface()->rect());
    EXPECT_TRUE(loading.spinner()->isTurning());
}

TEST_F(SmallButtonsTest, CircularButtonWithProgressShowsItsLabelUnderTheCircle) {
    int taps = 0;
    ZanthCircularButtonWithProgress::Settings s;
    s.icon = 59396;
    // Long on purpose: at a width of 80 it cannot fit in two lines, which brings out the line
    // limit and the truncation checked below.
    s.label = QStringLiteral("Пригласить участников в комнату прямо сейчас");
    s.onTap = [&] { ++taps; };
    s.totalWidth = 80;
    ZanthCircularButtonWithProgress button(kit, s);
    showIt(button);
    EXPECT_EQ(button.width(), 80);
    EXPECT_EQ(button.circle()->size(), QSize(36, 36));
    EXPECT_EQ(button.icon()->sizePx(), 16); // diameter / 2 - 2
    EXPECT_EQ(button.icon()->colour(), QColor(Qt::black));
    ASSERT_NE(button.caption(), nullptr);
    // QRect::bottom() is the last row inside the rectangle, so + 1 gives the edge below the
    // circle, and 8 is the gap to the caption.
    EXPECT_EQ(button.caption()->y(), button.circle()->geometry().bottom() + 1 + 8);
    EXPECT_LE(button.caption()->box().lineCount(button.caption()->width()), 2);
    EXPECT_TRUE(button.caption()->isTruncated());
    // The spinner is created only for a loading button; here the pointer stays null.
    EXPECT_EQ(button.spinner(), nullptr);
    click(button.circle());
    EXPECT_EQ(taps, 1);

    ZanthCircularButtonWithProgress::Settings busy;
    busy.icon = 59396;
    busy.loading = true;
    busy.diameter = 30;
    ZanthCircularButtonWithProgress loading(kit, busy);
    // No label was given, so there is no caption widget at all, rather than an empty one.
    EXPECT_EQ(loading.caption(), nullptr);
    ASSERT_NE(loading.spinner(), nullptr);
    EXPECT_EQ(loading.spinner()->width(), 21); // (30 - 16) x 1.5
}

// Tab lands on each button's surface, not on its outer box: the surface carries the name a
// screen reader reads (an icon button's tooltip before its label).
TEST_F(SmallButtonsTest, TheFocusedSurfaceOfEachButtonCarriesItsName) {
    // Does nothing when called, but it has to be set: an icon button without a callback is not
    // interactive.
    const auto tap = [] {};
    ZanthIconButton::Settings tipped;
    tipped.onTap = tap;
    tipped.icon = 59397;
    tipped.tooltip = QStringLiteral("Приглашения");
    tipped.semanticLabel = QStringLiteral("@idInvitationBtn");
    ZanthIconButton::Settings labelled;
    labelled.onTap = tap;
    labelled.icon = 59397;
    labelled.semanticLabel = QStringLiteral("@idActionBtn");
    ZanthCloseCircleButton::Settings close;
    close.onTap = tap;
    close.semanticLabel = QStringLiteral("@idCloseBtn");
    ZanthCircularButtonWithProgress::Settings circular;
    circular.onTap = tap;
    circular.icon = 59397;
    circular.label = QStringLiteral("Пригласить");

    ZanthIconButton tippedButton(kit, tipped);
    ZanthIconButton labelledButton(kit, labelled);
    ZanthCloseCircleButton closeButton(kit, close);
    ZanthCircularButtonWithProgress circularButton(kit, circular);
    // Each row pairs the outer widget with the surface inside it, as the two are held to opposite
    // focus rules.
    const struct {
        QWidget* outer;
        InkSurface* surface;
        const char* name;
    } rows[] = {
        {&tippedButton, tippedButton.surface(), "Приглашения"},
        {&labelledButton, labelledButton.surface(), "@idActionBtn"},
        // The cross shows no text and an "@id" label is never read: it says what it does.
        {&closeButton, closeButton.surface(), "Закрыть"},
        {&circularButton, circularButton.circle(), "Пригласить"},
    };
    for (const auto& row : rows) {
        // Tests one bit of the policy, so a surface that also takes focus by click passes too.
        EXPECT_TRUE(row.surface->focusPolicy() & Qt::TabFocus) << row.name;
        // If the outer box took Tab as well, each button would be two stops, the first without the
        // surface's name.
        EXPECT_FALSE(row.outer->focusPolicy() & Qt::TabFocus) << row.name;
        // The names are narrow strings with Cyrillic letters, so they are decoded as UTF-8
        // explicitly.
        EXPECT_EQ(row.surface->accessibleName(), QString::fromUtf8(row.name));
    }
    // The outer box keeps its label, which tests and automation look for.
    EXPECT_EQ(tippedButton.accessibleName(), QStringLiteral("@idInvitationBtn"));
}

TEST_F(SmallButtonsTest, RoundButtonsDrawTheirFixedFaces) {
    int closes = 0;
    ZanthCloseCircleButton::Settings close;
    close.onTap = [&] { ++closes; };
    close.outline = QColor(0xFF7D7E7F);
    close.semanticLabel = QStringLiteral("@idCloseBtn");
    ZanthCloseCircleButton cross(kit, close);
    EXPECT_EQ(cross.size(), QSize(30, 30));
    EXPECT_EQ(cross.cross()->codePoint(), 59397u);
    EXPECT_EQ(cross.cross()->sizePx(), 14);
    // Taken from the kit's theme, not from a fixed number, so a change of the theme's icon colour
    // does not break this check.
    EXPECT_EQ(cross.cross()->colour(), zanth::qcolor(kit.theme().colors().icon));
    EXPECT_EQ(cross.accessibleName(), "@idCloseBtn");
    showIt(cross);
    click(cross.surface());
    EXPECT_EQ(closes, 1);

    // The gradient runs from left to right across the 60 circle.
    ZanthFloatingActionButton fab(
        kit, [] {}, 59404);
    showIt(fab);
    EXPECT_EQ(fab.size(), QSize(60, 60));
    const QImage face = fab.grab().toImage();
    // Sampled at mid-height, three pixels in from either side of the 60 wide face, where the
    // circle is still painted.
    const QColor left = face.pixelColor(3, 30), right = face.pixelColor(56, 30);
    EXPECT_LT(left.red(), right.red());
    // With a tolerance of 12 the left green may be 138 to 162 and the right one 181 to 205, so the
    // two ranges cannot meet.
    EXPECT_NEAR(left.green(), 0x96, 12);
    EXPECT_NEAR(right.green(), 0xC1, 12);
}

TEST_F(SmallButtonsTest, NeumorphismButtonShrinksWhilePressed) {
    testsupport::ManualAnimationDriver clock;
    int taps = 0;
    ZanthNeumorphismButton button(kit, [&] { ++taps; });
    showIt(button);
    // The press is handled by this inner widget, so both mouse events below have to go to it.
    ScaleTap* surface = button.clickable()->scaleTap();
    ASSERT_NE(surface, nullptr);
    // Press and release are sent separately, because a single click would leave no moment to read
    // the held scale.
    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(30, 30));
    // Enough time for the shrink to finish; the exact comparison with 0.95 needs the final value,
    // not one on the way.
    clock.advanceBy(500ms);
    EXPECT_DOUBLE_EQ(button.clickable()->pressScale(), 0.95);
    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(30, 30));
    // The scale returns over time too, so the clock moves again before the button is expected at
    // full size.
    clock.advanceBy(500ms);
    EXPECT_DOUBLE_EQ(button.clickable()->pressScale(), 1.0);
    EXPECT_EQ(taps, 1);
    // The green rim stands 2 outside the gradient.
    const QImage face = button.grab().toImage();
    // Row 1 at the middle lies within the 2 pixel rim at the top, so the pixel shows the rim and
    // not the gradient.
    EXPECT_EQ(face.pixelColor(30, 1), QColor(0xFF42AB44));
}

TEST_F(SmallButtonsTest, AttachmentAndSkipButtonsRunTheirCallbacks) {
    int opened = 0, skipped = 0;
    ZanthAttachmentButton attachment(
        kit,
        QStringLiteral("Положение о порядке оформления командировок и возмещения "
                       "расходов сотрудникам компании, 2024.pdf"),
        [&] { ++opened; }, QColor(0xFFF5F7F9));
    // The width is fixed by hand, because the wrapping of the long file name, and with it the
    // height, depends on it.
    attachment.resize(260, attachment.heightForWidth(260));
    attachment.show();
    QCoreApplication::processEvents();
    // A lower bound only, since the two lines of text may make the chip taller.
    EXPECT_GE(attachment.surface()->height(), 42);
    // The widget is taller than its chip: the surface ends 4 above the widget's own bottom edge.
    EXPECT_EQ(attachment.height() - attachment.surface()->geometry().bottom() - 1, 4); // the margin below
    // Exactly two lines and cut off: the name wraps once and the rest of it is dropped, not given
    // a third line.
    EXPECT_EQ(attachment.name()->box().lineCount(attachment.name()->width()), 2);
    EXPECT_TRUE(attachment.name()->isTruncated());
    // The green's darker tone: the accent reads 2.7:1 on the light grey chip.
    EXPECT_EQ(attachment.name()->style().colour, QColor::fromRgba(greenTagTextOnLight));
    click(attachment.surface());
    EXPECT_EQ(opened, 1);

    ZanthSkipButton skip(kit, [&] { ++skipped; });
    showIt(skip);
    EXPECT_EQ(skip.text()->text(), "Пропустить");
    EXPECT_TRUE(skip.text()->style().underline);
    EXPECT_EQ(skip.text()->style().colour, QColor(0xFF969696));
    // The text starts 28 in from the left, measured inside its parent.
    EXPECT_EQ(skip.text()->x(), 28);
    click(skip.surface());
    EXPECT_EQ(skipped, 1);
}

} // namespace
