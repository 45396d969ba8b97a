/*
 * Builds the kit's chips and tags from a settings struct and a KitContext, then checks their
 * colours, paddings, sizes and mouse reactions. Fonts are registered once for the suite, while
 * each test gets a fresh KitContext with its fixture. Colours are read straight after
 * construction; tests that click or compare positions first call showIt, so that the layout has
 * placed the parts.
 */
#include "zanth_common/ui/kit/zanth_chip.h"
#include "zanth_common/ui/kit/zanth_chips.h"
#include "zanth_common/ui/kit/zanth_choice_chip.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_tag.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/app_fonts.h"

#include <QLayout>
#include <QTest>
#include <gtest/gtest.h>

using namespace zanth;

namespace {

class ChipsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerAppFonts(); }
    // The height is asked for only after the width is set, as it depends on the width where text
    // can wrap. Processing events lets the pending layout work finish, so positions read
    // afterwards are settled.
    static void showIt(QWidget& w) {
        w.resize(w.sizeHint());
        if (w.hasHeightForWidth())
            w.resize(w.width(), w.heightForWidth(w.width()));
        w.show();
        QCoreApplication::processEvents();
    }
    KitContext kit;
};

TEST_F(ChipsTest, ChipColoursFollowSelectionAndTheCrossRemovesWithoutTapping) {
    for (bool selected : {false, true}) {
        ZanthChip::Settings s;
        s.label = QStringLiteral("Москва");
        s.selected = selected;
        ZanthChip chip(kit, s);
        EXPECT_EQ(chip.height(), 28);
        EXPECT_EQ(chip.surface()->decoration().fill, QColor(selected ? 0xFF42AB44 : 0xFFFFFFFF));
        EXPECT_EQ(chip.label()->style().colour, QColor(selected ? 0xFFFFFFFF : 0xFF585757));
        EXPECT_EQ(chip.label()->style().sizePx, 12);
        // Without onRemove there is no cross, and the right padding stays at 12; the removable
        // chip below has 6 there.
        EXPECT_EQ(chip.removeButton(), nullptr);
        EXPECT_EQ(chip.surface()->layout()->contentsMargins(), QMargins(12, 6, 12, 6));
    }
    int taps = 0, removes = 0;
    ZanthChip::Settings s;
    s.label = QStringLiteral("Москва");
    s.selected = true;
    s.onTap = [&] { ++taps; };
    s.onRemove = [&] { ++removes; };
    ZanthChip removable(kit, s);
    ASSERT_NE(removable.removeButton(), nullptr);
    EXPECT_EQ(removable.surface()->layout()->contentsMargins().right(), 6);
    EXPECT_EQ(removable.removeButton()->buttonSize(), QSize(12, 12));
    EXPECT_EQ(removable.removeButton()->shownIconColour(), QColor(Qt::white));
    showIt(removable);
    QWidget* cross = removable.removeButton()->surface();
    // The cross must count as a removal alone: if the click were passed on to the chip, taps would
    // become 1 as well.
    QTest::mouseClick(cross, Qt::LeftButton, {}, cross->rect().center());
    EXPECT_EQ(removes, 1);
    EXPECT_EQ(taps, 0);
    // The point lies in the 12 px left padding and halfway down the 28 px height, so it hits the
    // chip itself and not the cross.
    QTest::mouseClick(removable.surface(), Qt::LeftButton, {}, QPoint(4, 14));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(removes, 1);
}

// The group matches selected items to its list by value, hence the equality: a newly built
// "Самара" selects the third chip.
struct City {
    QString name;
    bool operator==(const City&) const = default;
};

TEST_F(ChipsTest, ChipsGroupMarksTheSelectedItemsAndReportsIndexAndItem) {
    const QList<City> cities = {{"Москва"}, {"Казань"}, {"Самара"}};
    // Empty until the callback runs, which keeps "not called" apart from "called with index 0".
    std::optional<std::pair<int, QString>> chosen;
    auto onSelected = [&](int index, const City& city) { chosen = std::pair(index, city.name); };
    auto title = [](const City& c) { return c.name; };

    std::unique_ptr<ZanthChips> none(ZanthChips::of<City>(kit, cities, title, onSelected));
    ASSERT_EQ(none->chips().size(), 3);
    for (ZanthChoiceChip* chip : none->chips())
        EXPECT_FALSE(chip->isSelected());

    // "Тверь" is not among the cities, so it matches no chip, and "Самара" alone is marked.
    std::unique_ptr<ZanthChips> some(
        ZanthChips::of<City>(kit, cities, title, onSelected, QList<City>{{"Самара"}, {"Тверь"}}));
    EXPECT_FALSE(some->chips()[0]->isSelected());
    EXPECT_TRUE(some->chips()[2]->isSelected());
    EXPECT_EQ(some->chips()[2]->label()->style().colour, QColor(Qt::white));
    EXPECT_EQ(some->chips()[0]->label()->style().colour, QColor(0xFF1C1C1C));
    EXPECT_EQ(some->chips()[0]->label()->style().sizePx, 12);
    EXPECT_EQ(some->chips()[0]->label()->text(), "Москва");
    showIt(*some);
    // The object name ends in the chip's zero-based index, the same number that onSelected
    // reports.
    ZanthChoiceChip* kazan = some->findChild<ZanthChoiceChip*>("ZanthChip1");
    ASSERT_NE(kazan, nullptr);
    QTest::mouseClick(kazan->surface(), Qt::LeftButton, {}, kazan->surface()->rect().center());
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->first, 1);
    EXPECT_EQ(chosen->second, "Казань");
    // 8 between chips of a run.
    EXPECT_EQ(some->chips()[1]->x(), some->chips()[0]->geometry().right() + 1 + 8);
}

TEST_F(ChipsTest, ChoiceChipBackgroundDefaultsToTheScaffold) {
    ZanthChoiceChip::Settings s;
    s.label = QStringLiteral("Все");
    ZanthChoiceChip plain(kit, s);
    EXPECT_EQ(plain.background(), zanth::qcolor(kit.theme().colors().scaffoldBackground));
    s.unselectedBackground = zanth::qcolor(kit.theme().colors().choiceChipUnselected);
    ZanthChoiceChip white(kit, s);
    EXPECT_EQ(white.background(), QColor(Qt::white));
    // unselectedBackground is still set from the chip before, so this also shows that selection
    // wins over it.
    s.selected = true;
    ZanthChoiceChip selected(kit, s);
    EXPECT_EQ(selected.background(), QColor(0xFF42AB44));
}

TEST_F(ChipsTest, TagWithOnlyAnIconHasNoGap) {
    ZanthTag::Settings s;
    s.background = QColor(0xFFFDF1E5);
    s.foreground = QColor(0xFFFF881B);
    s.icon = 59754;
    ZanthTag iconOnly(kit, s);
    EXPECT_EQ(iconOnly.text(), nullptr);
    // Padding, icon, padding: 30 in all. Keeping the gap of 4 for the absent text would give 34.
    EXPECT_EQ(iconOnly.sizeHint().width(), 8 + 14 + 8);

    s.text = QStringLiteral("На согласовании");
    ZanthTag both(kit, s);
    ASSERT_NE(both.text(), nullptr);
    showIt(both);
    // QRect::right() is the last column inside the icon, so 1 leads to the first column after it
    // and 4 is the gap.
    EXPECT_EQ(both.text()->x(), both.icon()->geometry().right() + 1 + 4);
    EXPECT_EQ(both.text()->style().colour, QColor(0xFFFF881B));
    // Squeezed, the text stays on one line and is cut.
    both.resize(80, both.height());
    QCoreApplication::processEvents();
    EXPECT_TRUE(both.text()->isTruncated());
    EXPECT_EQ(both.text()->box().lineCount(both.text()->width()), 1);
    const QImage image = both.grab().toImage();
    // Row 2 is above the text line, so the tag's background must show there.
    EXPECT_EQ(image.pixelColor(40, 2), QColor(0xFFFDF1E5));
}

} // namespace
