// The search pill's clear and magnifier, and the dropdown's box, menu, keys and arrow.

#include "common/qt_printers.h"
#include "field_test_window.h"
#include "support/ui/manual_animation_driver.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/ui/components/search_input.h"
#include "zanth_common/ui/components/zanth_dropdown.h"
#include "zanth_common/ui/kit/zanth_circular_progress_indicator.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/outlined_field.h"
#include "zanth_common/ui/primitives/overlay_layer.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace zanth;
using namespace std::chrono_literals;

namespace {

// QTest gives the event straight to the widget named, without looking for the child under the
// point, so the click has to name the button's inner surface.
void tap(ZanthIconButton* button) {
    QTest::mouseClick(button->surface(), Qt::LeftButton);
}

} // namespace

// The cross exists only while there is text. Pressing it calls onClear and leaves the text alone,
// so whoever owns the controller has to empty it.
TEST(SearchInput, ClearShowsWithTextAndOnlyReports) {
    KitContext kit;
    TextEditingController controller;
    int clears = 0;
    SearchInput::Settings s;
    s.hint = QStringLiteral("Поиск по ФИО");
    s.onClear = [&] { ++clears; };
    field_test::Window window;
    auto* search = window.add(new SearchInput(kit, controller, s));
    window.show();
    EXPECT_EQ(search->height(), SearchInput::kHeight);
    EXPECT_EQ(search->magnifierButton()->icon()->codePoint(), SearchInput::kMagnifierGlyph);
    EXPECT_EQ(search->clearButton(), nullptr);

    search->lineEdit()->setFocus();
    QTest::keyClick(search->lineEdit(), Qt::Key_A);
    // Asked for again after each change of the text, since the button comes and goes with it and
    // an older pointer may be stale.
    ASSERT_NE(search->clearButton(), nullptr);
    EXPECT_EQ(search->clearButton()->icon()->codePoint(), SearchInput::kClearGlyph);
    tap(search->clearButton());
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(controller.text(), QStringLiteral("a")); // emptying is the callback's business

    // Removing the last letter by hand must take the cross away just as clearing would.
    QTest::keyClick(search->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(search->clearButton(), nullptr);

    // A controller that already holds text shows the cross from the start.
    TextEditingController filled(QStringLiteral("Ива"));
    SearchInput withText(kit, filled, s);
    EXPECT_NE(withText.clearButton(), nullptr);
}

// The magnifier has two meanings: with onSearch it runs the search, without it the present text
// goes to onChanged. Return knows only the first.
TEST(SearchInput, MagnifierSearchesOrHandsTheTextToOnChanged) {
    KitContext kit;
    TextEditingController controller(QStringLiteral("Петров"));
    QStringList changed;
    int searches = 0;
    SearchInput::Settings s;
    s.onChanged = [&](const QString& text) { changed << text; };
    SearchInput withoutSearch(kit, controller, s);
    tap(withoutSearch.magnifierButton());
    EXPECT_EQ(changed, QStringList{QStringLiteral("Петров")});
    QTest::keyClick(withoutSearch.lineEdit(), Qt::Key_Return); // enter without onSearch: nothing
    EXPECT_EQ(changed.size(), 1);

    // onChanged is still set in these settings, so its count staying at 1 shows that onSearch
    // replaces it rather than being called beside it.
    s.onSearch = [&] { ++searches; };
    SearchInput withSearch(kit, controller, s);
    tap(withSearch.magnifierButton());
    QTest::keyClick(withSearch.lineEdit(), Qt::Key_Return);
    // One from the magnifier and one from Return.
    EXPECT_EQ(searches, 2);
    EXPECT_EQ(changed.size(), 1);

    withSearch.setLoading(true);
    EXPECT_NE(withSearch.magnifierButton()->spinner(), nullptr);
    tap(withSearch.magnifierButton());
    EXPECT_EQ(searches, 3); // still pressable while loading
}

TEST(SearchInput, FilledOnlyWithAColour) {
    KitContext kit;
    TextEditingController controller;
    SearchInput plain(kit, controller, {});
    // Without a colour the fill is fully transparent, so what lies behind the field shows through.
    EXPECT_EQ(plain.field()->style().fill.alpha(), 0);
    SearchInput::Settings s;
    s.fillColor = QColor(0xF5, 0xF7, 0xF9);
    SearchInput filled(kit, controller, s);
    EXPECT_EQ(filled.field()->style().fill, QColor(0xF5, 0xF7, 0xF9));
}

// Has one window with an overlay layer, into which the menus go. make() adds a dropdown over the
// shared items, and the options it reports are gathered in picked.
class DropdownTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.widget.resize(400, 700);
        // A child of the window, which deletes it; the dropdowns get it through their settings.
        layer = new OverlayLayer(&window.widget);
    }

    // A dropdown is added to whatever the window already holds, so a test that makes several
    // deletes each one when done.
    ZanthDropdown* make(std::optional<ZanthDropdownOption> value = std::nullopt, bool disabled = false) {
        ZanthDropdown::Settings s;
        s.items = items;
        s.value = std::move(value);
        s.hint = QStringLiteral("Тема");
        s.onChanged = [this](const ZanthDropdownOption& o) { picked << o; };
        s.isDisabled = disabled;
        s.overlay = layer;
        auto* dropdown = window.add(new ZanthDropdown(kit, s));
        window.show();
        return dropdown;
    }

    // Null while the menu is closed, or when there is no item with that number. Items are found by
    // object name, counted from 0.
    QWidget* item(ZanthDropdown* dropdown, int i) {
        return dropdown->menu()
                   ? dropdown->menu()->findChild<QWidget*>(QStringLiteral("DropdownItem-%1").arg(i))
                   : nullptr;
    }

    KitContext kit;
    field_test::Window window;
    OverlayLayer* layer = nullptr;
    // The third option has no value on purpose: an option without one must still be choosable, and
    // must not be mixed up with no choice at all.
    QList<ZanthDropdownOption> items = {{QStringLiteral("a"), QStringLiteral("Первая")},
                                        {QStringLiteral("b"), QStringLiteral("Вторая")},
                                        {std::nullopt, QStringLiteral("Третья")}};
    QList<ZanthDropdownOption> picked;
};

TEST_F(DropdownTest, MenuLinesUpWithTheFieldAndAnItemReportsItsOption) {
    ZanthDropdown* dropdown = make();
    QTest::mouseClick(dropdown, Qt::LeftButton);
    ASSERT_TRUE(dropdown->isOpen());
    ASSERT_NE(dropdown->menu(), nullptr);
    // The card's body (inside its shadow) is the field's width, right under it.
    const QRect field(layer->mapFromGlobal(dropdown->mapToGlobal(QPoint(0, 0))), dropdown->size());
    // The card's geometry includes its shadow, 4 at the sides, 2 above and 6 below, so the margins
    // are taken off to get the visible body.
    const QRect body = dropdown->menu()->geometry().marginsRemoved(QMargins(4, 2, 4, 6));
    EXPECT_EQ(body.left(), field.left());
    EXPECT_EQ(body.width(), field.width());
    // bottom() is the last row inside the rectangle, so a greater top means that the two do not
    // overlap. The gap may be at most 7 px.
    EXPECT_GT(body.top(), field.bottom());
    EXPECT_LE(body.top(), field.bottom() + 8);
    QWidget* third = item(dropdown, 2);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->accessibleName(), QStringLiteral("DropdownItem-2"));
    QTest::mouseClick(third, Qt::LeftButton);
    ASSERT_EQ(picked.size(), 1);
    // The whole option is compared, so a pick with no value still has to bring its title.
    EXPECT_EQ(picked.first(), items.at(2));
    EXPECT_FALSE(dropdown->isOpen());
}

// Where the menu's card goes in a desktop window, by the field's place and the list's size.
TEST(DropdownMenuPlace, UnderTheFieldAsWideAsItAboveWhenNoRoomInsideTheWindow) {
    const QMargins shadow(4, 2, 4, 6);
    const QRect window(0, 0, 1280, 720);
    struct Case {
        const char* what;
        QRect field;
        int listHeight;
        int widestItem;
        QRect body; // the card less its shadow
    };
    // Below a field at 100 the body starts at 100 + 56 + 4 = 160. For the field at 600 that start
    // is 660, with 52 px left, so a list of 240 goes above, to 600 - 4 - 240 = 356. A list too
    // long for both sides takes the larger one: at 500 there are 152 px below and 488 above.
    const Case cases[] = {
        {"under the field, its width", QRect(600, 100, 300, 56), 160, 200, QRect(600, 160, 300, 160)},
        {"wider only for the longest item", QRect(600, 100, 300, 56), 160, 420, QRect(600, 160, 420, 160)},
        {"a wide item near the right edge stays inside", QRect(1000, 100, 260, 56), 160, 600,
         QRect(1280 - 8 - 600, 160, 600, 160)},
        {"no room below: above the field", QRect(600, 600, 300, 56), 240, 200, QRect(600, 356, 300, 240)},
        {"a long list below is cut at the window's bottom", QRect(600, 100, 300, 56), 2000, 200,
         QRect(600, 160, 300, 720 - 8 - 160)},
        {"a long list above is cut at the window's top", QRect(600, 500, 300, 56), 2000, 200,
         QRect(600, 8, 300, 500 - 4 - 8)},
        {"an item wider than the window is the window less its margins", QRect(40, 100, 300, 56), 160, 5000,
         QRect(8, 160, 1264, 160)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list's height is asked for through a callback with an int, which these fixed heights
        // don't use.
        const QRect card = ZanthDropdown::menuPlace(window, c.field, [&](int) { return c.listHeight; }, c.widestItem);
        EXPECT_EQ(card.marginsRemoved(shadow), c.body);
        EXPECT_TRUE(window.contains(card.marginsRemoved(shadow)));
        EXPECT_FALSE(card.marginsRemoved(shadow).intersects(c.field));
    }
}

// A field low in a wide window: the real menu opens above it, over the field's column only.
TEST(DropdownMenu, OpensAboveAFieldLowInAWideWindowAndKeepsToItsColumn) {
    KitContext kit;
    QWidget window;
    window.resize(1280, 720);
    auto* layer = new OverlayLayer(&window);
    ZanthDropdown::Settings s;
    for (int i = 0; i < 6; ++i)
        s.items << ZanthDropdownOption{QString::number(i), QStringLiteral("Вариант %1").arg(i)};
    s.hint = QStringLiteral("Категория обращения");
    s.onChanged = [](const ZanthDropdownOption&) {};
    s.overlay = layer;
    auto* dropdown = new ZanthDropdown(kit, s, &window);
    dropdown->setGeometry(500, 600, 320, ZanthDropdown::kBoxHeight);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The menu is placed inside the layer, so the layer has to cover the window before open() is
    // called.
    layer->setGeometry(window.rect());
    dropdown->open();
    ASSERT_NE(dropdown->menu(), nullptr);
    const QRect body = dropdown->menu()->geometry().marginsRemoved(QMargins(4, 2, 4, 6));
    EXPECT_EQ(body.left(), 500);
    EXPECT_EQ(body.width(), 320);
    // Ends above the field's top at 600. From there to the window's bottom are only 120 px, and
    // the field itself takes part of them.
    EXPECT_LT(body.bottom(), 600);
    EXPECT_GE(body.top(), 8);
    // All six items fit above, none is cut.
    EXPECT_GE(body.height(), 6 * ZanthDropdown::kItemHeight);
}

// A value counts as chosen when both its value and its title equal an item's. A known value under
// another title, or the reverse, shows nothing.
TEST_F(DropdownTest, AValueShowsAsChosenOnlyWhenEqualToAnItem) {
    struct Case {
        std::optional<ZanthDropdownOption> value;
        std::optional<int> chosen;
    };
    // The first case has no option at all, and the fifth has an option without a value. They must
    // differ, as only the second of these matches the third item.
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {ZanthDropdownOption{QStringLiteral("b"), QStringLiteral("Вторая")}, 1}, // another object, equal
        {ZanthDropdownOption{QStringLiteral("b"), QStringLiteral("Другая")}, std::nullopt},
        {ZanthDropdownOption{std::nullopt, QStringLiteral("Первая")}, std::nullopt},
        {ZanthDropdownOption{std::nullopt, QStringLiteral("Третья")}, 2},
        {ZanthDropdownOption{QStringLiteral("z"), QStringLiteral("Нет такой")}, std::nullopt},
    };
    for (const Case& c : cases) {
        ZanthDropdown* dropdown = make(c.value);
        EXPECT_EQ(dropdown->chosenIndex(), c.chosen);
        if (c.chosen) {
            // The hint as a small caption right over the title.
            const QRect caption = dropdown->captionRect();
            EXPECT_FALSE(caption.isEmpty());
            // QRect::bottom() is the last row inside, hence the + 1: the caption ends exactly
            // where the title begins.
            EXPECT_EQ(caption.bottom() + 1, dropdown->titleRect().top());
            EXPECT_LT(caption.height(), dropdown->titleRect().height());
        } else {
            EXPECT_TRUE(dropdown->captionRect().isEmpty());
        }
        delete dropdown;
    }
}

TEST_F(DropdownTest, KeysMoveInTheListPickAndClose) {
    ZanthDropdown* dropdown = make();
    dropdown->open();
    // The keys go to whatever holds the focus after open(), so the test also needs the menu to
    // have taken it.
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(focused, Qt::Key_Down);
    QTest::keyClick(focused, Qt::Key_Down);
    QTest::keyClick(focused, Qt::Key_Return);
    ASSERT_EQ(picked.size(), 1);
    // Nothing is marked at first, so two Downs stop on the second item.
    EXPECT_EQ(picked.first(), items.at(1));

    dropdown->open();
    focused = QApplication::focusWidget();
    // Marks an item before Escape, so the unchanged count shows that closing drops the mark
    // without picking it.
    QTest::keyClick(focused, Qt::Key_Up);
    QTest::keyClick(focused, Qt::Key_Escape);
    EXPECT_FALSE(dropdown->isOpen());
    EXPECT_EQ(picked.size(), 1);
}

// Open is half a turn, 0.5. The middle of the way is checked only within 0.1 to 0.4, so the test
// does not depend on the exact easing.
TEST_F(DropdownTest, ArrowTurnsOver300MsOrJumpsInTheOptimizedMode) {
    testsupport::ManualAnimationDriver clock;
    ZanthDropdown* dropdown = make();
    dropdown->open();
    clock.advanceBy(150ms);
    EXPECT_GT(dropdown->arrow()->turns(), 0.1);
    EXPECT_LT(dropdown->arrow()->turns(), 0.4);
    // 350 ms in all, past the end at 300, so the arrow must have stopped at exactly 0.5.
    clock.advanceBy(200ms);
    EXPECT_DOUBLE_EQ(dropdown->arrow()->turns(), 0.5);
    dropdown->close();
    clock.advanceBy(350ms);
    EXPECT_DOUBLE_EQ(dropdown->arrow()->turns(), 0.0);

    // No clock is moved after this, so the arrow has to be at its end right after open().
    kit.setOptimizedGraphics(true);
    dropdown->open();
    EXPECT_DOUBLE_EQ(dropdown->arrow()->turns(), 0.5);
}

// The chosen item stands out of the menu in both themes, on the card's colour, not the window's.
TEST(DropdownMenu, TheHighlightedItemShowsInBothThemes) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
        KitContext kit(brightness);
        field_test::Window window(400, 500);
        auto* layer = new OverlayLayer(&window.widget);
        ZanthDropdown::Settings s;
        s.items = {{QStringLiteral("a"), QStringLiteral("Первая")},
                   {QStringLiteral("b"), QStringLiteral("Вторая")}};
        // The chosen item is the first and the second is left plain, so the two rows can be
        // compared in one picture.
        s.value = s.items.first();
        s.hint = QStringLiteral("Тема");
        s.onChanged = [](const ZanthDropdownOption&) {};
        s.overlay = layer;
        kit.setOptimizedGraphics(true); // the menu at its end at once
        auto* dropdown = window.add(new ZanthDropdown(kit, s));
        window.show();
        dropdown->open();
        QApplication::processEvents();
        QWidget* card = dropdown->menu();
        ASSERT_NE(card, nullptr);
        // The window is grabbed as a whole so that a translucent mark is seen mixed with the card
        // beneath it, as on the screen.
        const QImage shot = window.widget.grab().toImage();
        auto sample = [&](int index) {
            auto* item = card->findChild<QWidget*>(QStringLiteral("DropdownItem-%1").arg(index));
            // Right of the short title, in the middle of the row.
            const QPoint at = item->mapTo(&window.widget, QPoint(item->width() - 12, item->height() / 2));
            // The picture is in device pixels: at a ratio of 2 the point (100, 50) is found at
            // (200, 100).
            return shot.pixelColor(at * shot.devicePixelRatio());
        };
        const QColor chosen = sample(0);
        const QColor plain = sample(1);
        EXPECT_EQ(plain, qcolor(kit.theme().colors().background)); // the card's own colour
        // lightness() runs from 0 to 255, so 8 is a small but real difference. The sign is ignored
        // because the mark may be lighter or darker than the card.
        EXPECT_GE(std::abs(chosen.lightness() - plain.lightness()), 8)
            << (brightness == Brightness::dark ? "dark" : "light") << ": " << chosen.name().toStdString()
            << " against " << plain.name().toStdString();
    }
}

TEST_F(DropdownTest, ItemsFadeInDuringTheSecondQuarterOfTheOpening) {
    testsupport::ManualAnimationDriver clock;
    ZanthDropdown* dropdown = make();
    dropdown->open();
    struct Step {
        int toMs;
        double low, high;
    };
    // 300 ms: nothing up to 75, all at 150.
    for (const Step& step : {Step{60, 0, 0}, Step{112, 0.35, 0.65}, Step{160, 1, 1}}) {
        // The times are counted from the opening, so the clock moves only by the difference: 60,
        // then 52, then 48 ms.
        clock.advanceBy(std::chrono::milliseconds(step.toMs) - std::chrono::milliseconds(clock.elapsed()));
        EXPECT_GE(dropdown->itemsOpacity(), step.low) << step.toMs;
        EXPECT_LE(dropdown->itemsOpacity(), step.high) << step.toMs;
    }
    dropdown->close();
    kit.setOptimizedGraphics(true);
    // Opened again in the optimized mode, the items must be opaque at once, with no clock moved.
    dropdown->open();
    EXPECT_EQ(dropdown->itemsOpacity(), 1.0);
}

TEST_F(DropdownTest, DisabledDoesNotOpen) {
    ZanthDropdown* dropdown = make(std::nullopt, true);
    QTest::mouseClick(dropdown, Qt::LeftButton);
    EXPECT_FALSE(dropdown->isOpen());
    // An empty layer shows that no menu was put there at all, which isOpen() alone would not
    // prove.
    EXPECT_EQ(layer->count(), 0);
}
