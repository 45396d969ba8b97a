/*
 * Builds the small kit controls as real widgets over a KitContext, clicks them and compares what
 * their callbacks report with what they show. Geometry and painted pixels are read after showAt
 * has sized the widget and let events run, so that call comes before a click or a measurement.
 * Presses go to the inner surface or button that handles them, and results collect in locals
 * captured by the callbacks. The switcher test also closes the loop through a store, with
 * animation time stepped by hand.
 */
#include "support/ui/manual_animation_driver.h"
#include "zanth_common/stores/zanth_switch_state_local.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/rating.h"
#include "zanth_common/ui/kit/zanth_clickable.h"
#include "zanth_common/ui/kit/zanth_count_select.h"
#include "zanth_common/ui/kit/zanth_read_more_button_text.h"
#include "zanth_common/ui/kit/zanth_switcher.h"
#include "zanth_common/ui/kit/zanth_text_read_more.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_box.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/app_fonts.h"

#include <QCoroTask>
#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace zanth;

namespace {

// GoogleTest builds a new fixture for each test, so a brightness set on kit in one test does not
// reach the next. Font registration runs once for the suite, before the first text is measured.
class SmallControlsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerAppFonts(); }
    // Widgets with height-for-width get the height that goes with the given width, the rest keep
    // their size hint. processEvents then delivers the show and resize events, without which
    // positions and pixels could still be those from before layout.
    static void showAt(QWidget& w, int width) {
        w.resize(width, w.hasHeightForWidth() ? w.heightForWidth(width) : w.sizeHint().height());
        w.show();
        QCoreApplication::processEvents();
    }
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

    // Stands in for real time: the switcher test moves it on with advanceBy, so a slide ends
    // without waiting.
    testsupport::ManualAnimationDriver clock;
    KitContext kit;
};

TEST_F(SmallControlsTest, CountSelectStopsAtTheMinimumAndHasNoMaximum) {
    std::vector<int> reported;
    auto onChanged = [&](int v) { reported.push_back(v); };
    // The value comes first and the minimum second: here both are 1, while the later control
    // starts at 2 over a minimum of 1.
    ZanthCountSelect atMinimum(kit, 1, 1, onChanged);
    showAt(atMinimum, 200);
    EXPECT_FALSE(atMinimum.canDecrement());
    EXPECT_FALSE(atMinimum.decrementButton()->isEnabled());
    EXPECT_EQ(atMinimum.valueText()->text(), "1");
    // A press on the disabled button's surface has to leave the list empty; checking isEnabled
    // alone would not show that.
    click(atMinimum.decrementButton()->inkSurface());
    EXPECT_TRUE(reported.empty());
    // The disabled outline is the lighter grey.
    const QImage image = atMinimum.decrementButton()->grab().toImage();
    // The button is 36 px wide, so x = 18 in row 0 is the middle of its top outline, clear of the
    // corners.
    EXPECT_EQ(image.pixelColor(18, 0), QColor(0xFFE2E4E5));
    click(atMinimum.incrementButton()->inkSurface());
    EXPECT_EQ(reported, std::vector<int>{2});

    ZanthCountSelect two(kit, 2, 1, onChanged);
    showAt(two, 200);
    EXPECT_TRUE(two.decrementButton()->isEnabled());
    EXPECT_EQ(two.decrementButton()->size(), QSize(36, 36));
    // The enabled outline is the darker grey (under the hover tint, if the pointer is there).
    EXPECT_NEAR(two.decrementButton()->grab().toImage().pixelColor(18, 0).red(), 0xC9, 8);
    click(two.decrementButton()->inkSurface());
    // Both controls write to the same list: 2 came from 1 + 1 on the first, and 1 from 2 - 1 on
    // this one.
    EXPECT_EQ(reported, (std::vector<int>{2, 1}));
}

TEST_F(SmallControlsTest, RatingClampsItsValueAndReadOnlyIgnoresPresses) {
    // Each pair is the value given and the stars expected to be filled: 7 is cut to 5 and -1
    // raised to 0, while 3 and 0 pass unchanged.
    for (const auto& [value, filled] :
         {std::pair(7, 5), std::pair(-1, 0), std::pair(3, 3), std::pair(0, 0)}) {
        Rating rating(kit, value, {});
        EXPECT_EQ(rating.filledCount(), filled) << value;
        EXPECT_EQ(rating.stars().size(), 5);
    }
    std::vector<int> chosen;
    Rating rating(kit, 2, [&](int stars) { chosen.push_back(stars); });
    showAt(rating, 400);
    EXPECT_EQ(rating.stars()[0]->colour(), QColor(0xFFFFCB05));
    // A value of 2 fills indexes 0 and 1, so index 2 is the first grey star.
    EXPECT_EQ(rating.stars()[2]->colour(), QColor(0xFFE2E4E5));
    EXPECT_EQ(rating.stars()[0]->size(), QSize(56, 56));
    // Spread across the width, ends on the edges.
    EXPECT_EQ(rating.stars()[0]->x(), 0);
    // QRect::right() is left + width - 1, so a star touching the edge of a 400 px row ends at 399.
    EXPECT_EQ(rating.stars()[4]->geometry().right(), 399);
    // Star object names count from 0 but reported values count from 1, so RatingStar3 reports 4.
    click(rating.findChild<RatingStar*>("RatingStar3")->surface());
    EXPECT_EQ(chosen, std::vector<int>{4});
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(rating.stars()[i]->surface()->accessibleName(), QStringLiteral("%1 из 5").arg(i + 1));

    Rating readOnly(
        kit, 2, [&](int stars) { chosen.push_back(stars); }, true);
    showAt(readOnly, 400);
    click(readOnly.stars()[4]->surface());
    // The list is shared with the editable rating above; a press that got through would have added
    // a 5.
    EXPECT_EQ(chosen, std::vector<int>{4});
    EXPECT_FALSE(readOnly.stars()[4]->surface()->isInteractive());
}

TEST_F(SmallControlsTest, SwitcherReportsTheOtherValueAndFollowsItsStore) {
    ZanthSwitchStateLocal state;
    state.setValue(true);
    // initialize() has to finish without suspending and put the value back to false, even though
    // true was set just before.
    auto init = state.initialize();
    EXPECT_TRUE(init.isReady());
    EXPECT_FALSE(state.value());

    ZanthSwitcher::Settings s;
    s.value = state.value();
    s.onChanged = [&state](bool v) { state.setValue(v); };
    s.key = QStringLiteral("NotifySwitchKey");
    s.semanticLabel = QStringLiteral("@idNotifySwitch");
    ZanthSwitcher switcher(kit, s);
    // Completes the round trip: a click calls onChanged, which sets the store, and the store's
    // change comes back through setValue. The state is declared before the switcher, so it
    // outlives both the callback and the binding.
    bind(&switcher, state.bindableValue(), [&switcher](bool v) { switcher.setValue(v); });
    showAt(switcher, ZanthSwitcher::boxWidth);
    EXPECT_EQ(switcher.accessibleName(), "@idNotifySwitch");
    QWidget* knob = switcher.findChild<QWidget*>("NotifySwitchKey");
    // The settings key ends up as the knob's object name. This is an ASSERT because the clicks
    // below use the pointer.
    ASSERT_EQ(knob, switcher.knob());
    EXPECT_EQ(switcher.size(), QSize(59, 39));
    // Drawn at 0.7 against the right edge.
    EXPECT_NEAR(switcher.trackRect().width(), 35.7, 1e-9);
    EXPECT_NEAR(switcher.trackRect().right(), 56.2, 1e-9);

    click(knob);
    EXPECT_TRUE(state.value());
    EXPECT_TRUE(switcher.value());
    // The value flips at the click, but the thumb's position follows the animation and reaches its
    // end only once the clock has moved.
    clock.advanceBy(300ms);
    EXPECT_DOUBLE_EQ(switcher.position(), 1.0);
    const QImage on = switcher.grab().toImage();
    // The track starts at 56.2 - 35.7 = 20.5, so x = 26 is 5.5 px inside it, and y = 19 is the
    // middle row of 39.
    EXPECT_EQ(on.pixelColor(26, 19), QColor(0xFF42AB44)); // the track left of the thumb
    click(knob);
    EXPECT_FALSE(state.value());
    clock.advanceBy(300ms);
    EXPECT_DOUBLE_EQ(switcher.position(), 0.0);

    // Without a callback it is disabled.
    ZanthSwitcher::Settings off;
    ZanthSwitcher disabled(kit, off);
    EXPECT_FALSE(disabled.knob()->isEnabled());
}

TEST_F(SmallControlsTest, TextReadMoreCutsOnlyWhatIsTallerThanTheCollapsedHeight) {
    const QString text =
        QStringLiteral("Сотрудники компании могут оформить заявку на обучение в личном кабинете. ")
            .repeated(6);
    TextBox measure;
    measure.setText(text);
    measure.setStyle(kit.theme().text(TextRole::bodyLarge));
    const int width = 360;
    // Measures the same text and style at the width the control leaves for it: 360 less 24 on
    // either side is 312. The result is the exact limit between whole and cut.
    const double natural = measure.sizeForWidth(width - 48).height();

    int presses = 0;
    ZanthTextReadMore::Settings s;
    s.text = text;
    s.onReadMore = [&] { ++presses; };
    s.collapsedHeight = natural; // exactly fits: whole, no band
    ZanthTextReadMore exact(kit, s);
    showAt(exact, width);
    EXPECT_FALSE(exact.isCollapsed());
    EXPECT_FALSE(exact.band()->isVisible());
    EXPECT_EQ(exact.height(), static_cast<int>(natural));
    EXPECT_EQ(exact.textView()->x(), 24);

    // One pixel under the natural height is enough to collapse the text, which fixes the
    // comparison as strictly taller.
    s.collapsedHeight = natural - 1;
    ZanthTextReadMore cut(kit, s);
    showAt(cut, width);
    ASSERT_TRUE(cut.isCollapsed());
    EXPECT_EQ(cut.height(), static_cast<int>(natural - 1));
    EXPECT_TRUE(cut.band()->isVisible());
    EXPECT_EQ(cut.band()->geometry().bottom(), cut.height() - 1);
    EXPECT_EQ(cut.band()->width(), width);
    click(cut.band()->button());
    EXPECT_EQ(presses, 1);

    // collapsedHeight is still natural - 1 here, so only the expanded flag keeps the text whole.
    s.expanded = true;
    ZanthTextReadMore expanded(kit, s);
    showAt(expanded, width);
    EXPECT_FALSE(expanded.isCollapsed());
    EXPECT_EQ(expanded.height(), static_cast<int>(natural));
}

TEST_F(SmallControlsTest, ReadMoreBandFadesIntoTheThemeBackground) {
    for (Brightness brightness : {Brightness::light, Brightness::dark}) {
        // Set before the band is built, so that the band takes its colours from this theme.
        kit.setBrightness(brightness);
        ZanthReadMoreButtonText band(kit, [] {});
        EXPECT_EQ(band.captionView()->text(), "ЧИТАТЬ ПОЛНЫЙ ТЕКСТ");
        // The brand green in the light theme; the dark one's green text, which reads on its page.
        EXPECT_EQ(band.captionView()->style().colour, brightness == Brightness::light
                                                          ? QColor(0xFF42AB44)
                                                          : zanth::qcolor(kit.theme().colors().accentText));
        showAt(band, 300);
        QImage image(band.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        // DrawChildren without DrawWindowBackground keeps the window backdrop out of the
        // transparent image, so the alpha read below is what the band itself painted.
        band.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        const QColor bg = zanth::qcolor(kit.theme().colors().background);
        EXPECT_EQ(band.background(), bg);
        EXPECT_LT(image.pixelColor(4, 1).alpha(), 8);
        // Two rows past the fade the band has to be fully opaque, or the text beneath would show
        // behind the caption.
        EXPECT_EQ(image.pixelColor(4, ZanthReadMoreButtonText::fadeHeight + 2), bg);
    }
    // A colour passed as the third argument replaces the theme background.
    ZanthReadMoreButtonText tinted(
        kit, [] {}, QColor(0xFFF5F7F9));
    EXPECT_EQ(tinted.background(), QColor(0xFFF5F7F9));
}

} // namespace
