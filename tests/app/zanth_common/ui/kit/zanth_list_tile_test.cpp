/*
 * Builds the kit's list rows, their relatives and the checkbox as real widgets and checks them
 * from outside, through accessors, geometry, grabbed pixels and simulated clicks. A typical test
 * fills a settings object, constructs the widget on the fixture's kit, lays it out with show() or
 * shot(), and only then measures or clicks, since sizes and child positions mean nothing before
 * that. Callbacks capture locals of the test, so a click is judged by what it added to a counter
 * or list. Tests that watch an animation create a manual clock before the widget and move time
 * themselves.
 */
#include "support/ui/manual_animation_driver.h"
#include "zanth_common/models/settings_groups/ui_value_models.h"
#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/ui/kit/avatar.h"
#include "zanth_common/ui/kit/list_item_spacer_wrapper.h"
#include "zanth_common/ui/kit/zanth_checkbox.h"
#include "zanth_common/ui/kit/zanth_draft.h"
#include "zanth_common/ui/kit/zanth_expanded_tile_widget.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/kit/zanth_menu_list_tile.h"
#include "zanth_common/ui/kit/zanth_pointed_list_item.h"
#include "zanth_common/ui/kit/zanth_rotated_icon.h"
#include "zanth_common/ui/kit/zanth_shadowed_list_item.h"
#include "zanth_common/ui/kit/zanth_switcher.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/app_fonts.h"

#include <QGraphicsOpacityEffect>
#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace zanth;

namespace {

// GoogleTest constructs a new fixture object for each test, so a brightness set on the kit in one
// test does not reach the next.
class ListTileTest : public ::testing::Test {
protected:
    // Text heights depend on the fonts, so they are registered before the first widget is
    // measured. CheckboxTest inherits this function and GoogleTest runs it once per suite, so
    // registration has to stand being repeated in one process.
    static void SetUpTestSuite() { registerAppFonts(); }

    // Sizes the widget as a parent layout would: fixed width, height derived from it. The events
    // are processed before returning because the tests read child geometry straight afterwards.
    static void show(QWidget& w, int width = 360) {
        // QWidget::heightForWidth gives -1 when the height does not depend on the width; the size
        // hint supplies the height then.
        w.resize(width, w.heightForWidth(width) > 0 ? w.heightForWidth(width) : w.sizeHint().height());
        w.show();
        QCoreApplication::processEvents();
    }

    // The colour of the strongest ink inside the rectangle: the farthest from the background.
    static QColor inkIn(const QImage& image, const QRect& area, QRgb background) {
        QRgb best = background;
        // Starting below zero lets the first pixel win even at distance 0, so an area of plain
        // background returns a pixel from the picture. As a scale: white on 0xFF363636 has
        // distance 3 * (255 - 54) = 603, while 0xFF000001 has 54 + 54 + 53 = 161.
        int bestDistance = -1;
        // QRect's bottom() and right() are the last row and column inside the rectangle, hence <=
        // in both loops. The area must lie within the image.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb p = image.pixel(x, y);
                const int d = std::abs(qRed(p) - qRed(background)) +
                              std::abs(qGreen(p) - qGreen(background)) +
                              std::abs(qBlue(p) - qBlue(background));
                if (d > bestDistance) {
                    bestDistance = d;
                    best = p;
                }
            }
        return QColor::fromRgb(best);
    }

    // Belongs to the fixture so that it outlives the widgets a test body creates on it. Brightness
    // has to be set before the style or widget that depends on it is made.
    KitContext kit;
};

// The label is checked both as object name, by which other tests find children, and as accessible
// name. It is not set here, so "@idRow" is the default.
TEST_F(ListTileTest, ShowsTheValueTrimmedAndCarriesTheRowLabel) {
    ZanthListTile::Settings s;
    s.value = QStringLiteral("  Аб  ");
    ZanthListTile tile(kit, s);
    show(tile);
    // ASSERT rather than EXPECT: the following lines dereference the pointer, and a row without a
    // value has none, as the empty tile below shows.
    ASSERT_NE(tile.valueView(), nullptr);
    EXPECT_EQ(tile.valueView()->text(), QStringLiteral("Аб"));
    EXPECT_EQ(tile.valueView()->shownText(), QStringLiteral("Аб"));
    EXPECT_EQ(tile.objectName(), QStringLiteral("@idRow"));
    EXPECT_EQ(tile.accessibleName(), QStringLiteral("@idRow"));

    // Nothing at all still lays out, padding only, and keeps the label.
    ZanthListTile empty(kit, {});
    show(empty);
    EXPECT_EQ(empty.height(), 24);
    EXPECT_EQ(empty.objectName(), QStringLiteral("@idRow"));
    EXPECT_EQ(empty.valueView(), nullptr);
}

TEST_F(ListTileTest, OpaqueBlackValueIsDrawnInTheBodyColourAnyOtherColourAsGiven) {
    // In the dark theme the body colour is white, so the rule shows.
    kit.setBrightness(Brightness::dark);
    const QRgb background = 0xFF363636;
    struct Case {
        QRgb given;
        QRgb drawn;
    };
    // The two values differ by one step of blue, which pins the rule to exactly opaque black:
    // 0xFF000000 becomes white, 0xFF000001 stays as it is. A test for "nearly black" would fail
    // the second case.
    for (const Case& c : {Case{0xFF000000, 0xFFFFFFFF}, Case{0xFF000001, 0xFF000001}}) {
        SCOPED_TRACE(QString::number(c.given, 16).toStdString());
        ZanthListTile::Settings s;
        s.value = QStringLiteral("Ш");
        // inkIn needs at least one pixel fully covered by the glyph. At a small size antialiasing
        // could blend all strokes with the background and the comparison with the drawn colour
        // would fail.
        TextStyle style = kit.theme().text(TextRole::bodyLarge).withSize(40);
        style.colour = QColor::fromRgba(c.given);
        s.valueTextStyle = style;
        s.bgColor = QColor::fromRgba(background);
        ZanthListTile tile(kit, s);
        show(tile);
        EXPECT_EQ(tile.valueView()->style().colour.rgba(), c.drawn);
        const QImage image = tile.grab().toImage();
        // geometry() is relative to the view's parent, yet it is used on a picture of the whole
        // tile. That fits only while the view is a direct child of the tile and one widget unit is
        // one image pixel.
        const QRect valueRect = tile.valueView()->geometry();
        const QColor ink = inkIn(image, valueRect, background);
        EXPECT_NEAR(ink.red(), qRed(c.drawn), 8);
        EXPECT_NEAR(ink.blue(), qBlue(c.drawn), 8);
    }
}

TEST_F(ListTileTest, GapsAppearOnlyBetweenPartsThatAreThere) {
    // Takes the settings by value, so clearing the padding leaves the caller's copy alone. Without
    // padding the height is the sum of the parts and the gaps between them, which is what the
    // equations below rely on.
    auto heightOf = [this](ZanthListTile::Settings s) {
        s.padding = {};
        ZanthListTile tile(kit, s);
        show(tile);
        return tile.height();
    };
    ZanthListTile::Settings title;
    title.title = QStringLiteral("Заголовок");
    ZanthListTile::Settings value;
    value.value = QStringLiteral("Значение");
    ZanthListTile::Settings both = title;
    both.value = value.value;
    const int titleOnly = heightOf(title);
    const int valueOnly = heightOf(value);
    // The default gap is 4 and is counted once, between the two parts. A tile that also added it
    // above the title or below the value would come out taller than this sum.
    EXPECT_EQ(heightOf(both), titleOnly + 4 + valueOnly);
    both.titleValueGap = 12;
    EXPECT_EQ(heightOf(both), titleOnly + 12 + valueOnly);

    // A subtitle widget replaces the subtitle text; 4 px separate it from the value.
    ZanthListTile::Settings sub = value;
    // Text and widget are both set on purpose of the comparison: the text view must then be
    // absent, and the height must contain the widget's 10 px and nothing for the text.
    sub.subTitle = QStringLiteral("Текст");
    auto* widget = new QWidget;
    widget->setFixedHeight(10);
    sub.subTitleWidget = widget;
    sub.padding = {};
    ZanthListTile tile(kit, sub);
    show(tile);
    EXPECT_EQ(tile.subTitleView(), nullptr);
    EXPECT_EQ(tile.subTitleWidget(), widget);
    EXPECT_EQ(tile.height(), valueOnly + 4 + 10);
}

TEST_F(ListTileTest, ReactsToTapsOnlyWithACallback) {
    int taps = 0;
    ZanthListTile::Settings s;
    s.value = QStringLiteral("Строка");
    s.onTap = [&] { ++taps; };
    ZanthListTile tappable(kit, s);
    show(tappable);
    // The click goes to the text child, not to the tile, so the counter moves only if a press on a
    // child reaches the row's callback.
    QTest::mouseClick(tappable.valueView(), Qt::LeftButton);
    EXPECT_EQ(taps, 1);
    // The first tile has already been built and clicked; only the second is constructed with the
    // empty callback. The count must therefore stay at 1.
    s.onTap = nullptr;
    ZanthListTile still(kit, s);
    show(still);
    EXPECT_FALSE(still.isInteractive());
    QTest::mouseClick(&still, Qt::LeftButton);
    EXPECT_EQ(taps, 1);
}

TEST_F(ListTileTest, UserRowShowsAvatarJobNameAndUnit) {
    ZanthUser user(QStringLiteral("g1"));
    user.surname = QStringLiteral("Петрова");
    user.name = QStringLiteral("Анна");
    user.role = QStringLiteral("Аналитик");
    user.department = Department{QStringLiteral("d1"), QStringLiteral("Отдел")};
    kit.setBrightness(Brightness::dark);
    int taps = 0;
    // The factories return a plain pointer to a parentless tile, so the caller owns it; the
    // unique_ptr frees it at the end of the test, before the kit goes.
    std::unique_ptr<ZanthListTile> tile(ZanthListTile::user(kit, user, [&] { ++taps; }));
    show(*tile);
    auto* avatar = qobject_cast<Avatar*>(tile->leading());
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(avatar->settings().size, 40);
    EXPECT_EQ(avatar->initialsFontSize(), 14);
    EXPECT_EQ(tile->titleView()->text(), QStringLiteral("Аналитик"));
    EXPECT_EQ(tile->valueView()->text(), QStringLiteral("Петрова Анна"));
    EXPECT_EQ(tile->subTitleView()->text(), QStringLiteral("Отдел"));
    // Black by the variant, so the body colour of the theme.
    EXPECT_EQ(tile->valueView()->style().colour, QColor(Qt::white));
    EXPECT_DOUBLE_EQ(tile->valueView()->style().lineHeight, 1.2);
    // At x = 200 the click is well past the 40 px avatar, so it tests the row's own callback and
    // not anything the avatar might do.
    QTest::mouseClick(tile.get(), Qt::LeftButton, {}, QPoint(200, 10));
    EXPECT_EQ(taps, 1);
}

TEST_F(ListTileTest, CountWithArrowShowsTheCountOnlyAboveZero) {
    // Zero is the edge: the number must not exist at all, not merely be empty. The trailing widget
    // itself is dereferenced for both counts, so it has to be there even without a number.
    for (int count : {0, 12}) {
        std::unique_ptr<ZanthListTile> tile(ZanthListTile::trailingCountWithArrow(
            kit, count, kit.theme().text(TextRole::bodyLarge), [] {}, QStringLiteral("Заявки")));
        show(*tile);
        auto* number = tile->trailing()->findChild<TextView*>(QStringLiteral("count"));
        if (count == 0) {
            EXPECT_EQ(number, nullptr);
        } else {
            ASSERT_NE(number, nullptr);
            EXPECT_EQ(number->text(), QStringLiteral("12"));
        }
        EXPECT_EQ(tile->valueView(), nullptr);
        EXPECT_EQ(tile->titleView()->text(), QStringLiteral("Заявки"));
    }
}

TEST_F(ListTileTest, CheckboxRowSendsBoxTogglesAndRowTapsApart) {
    QList<bool> changes;
    int taps = 0;
    ZanthListTile::CheckboxOptions o;
    o.semanticLabelCheckbox = QStringLiteral("@idCheck");
    std::unique_ptr<ZanthListTile> tile(ZanthListTile::checkbox(
        kit, true, [&](bool v) { changes << v; }, [&] { ++taps; }, {24, 12, 24, 12}, QStringLiteral("Пункт"),
        o));
    show(*tile);
    // The checkbox is found by the semantic label given in the options, which serves as its object
    // name.
    auto* box = tile->findChild<ZanthCheckbox*>(QStringLiteral("@idCheck"));
    ASSERT_NE(box, nullptr);
    // The box was built with true, so its tap reports the opposite, false. The row's callback must
    // not run as well, or one tap would act twice.
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(changes, QList<bool>{false});
    EXPECT_EQ(taps, 0);
    QTest::mouseClick(tile->valueView(), Qt::LeftButton);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(changes.size(), 1);
    // The tile keeps no state: the box still shows what the owner passed.
    EXPECT_TRUE(box->shownValue());
}

TEST_F(ListTileTest, SpacerWrapperSpacesAllButTheLastChild) {
    // Makes n parentless children of a fixed 10 px height, so the wrapper's size hint can be
    // computed exactly: 10 for one child, and 30 + 16 = 46 for three.
    auto make = [](int n) {
        QList<QWidget*> children;
        for (int i = 0; i < n; ++i) {
            auto* w = new QWidget;
            w->setFixedSize(20, 10);
            children << w;
        }
        return children;
    };
    ListItemSpacerWrapper one(8, make(1));
    ListItemSpacerWrapper three(8, make(3));
    EXPECT_EQ(one.sizeHint().height(), 10);
    EXPECT_EQ(three.sizeHint().height(), 3 * 10 + 2 * 8);
}

TEST_F(ListTileTest, PointedLinkRunsItsCallbackOnlyWhenGiven) {
    int taps = 0;
    ZanthPointedLinkListItem link(kit, QStringLiteral("ссылка"), [&] { ++taps; });
    show(link);
    EXPECT_EQ(link.textView()->style().colour, QColor(0xFF42AB44));
    QTest::mouseClick(&link, Qt::LeftButton, {}, QPoint(40, 8));
    EXPECT_EQ(taps, 1);
    ZanthPointedLinkListItem inert(kit, QStringLiteral("ссылка"), nullptr);
    EXPECT_FALSE(inert.isTappable());
}

TEST_F(ListTileTest, ShadowedItemWithoutPictureOrLeadingShowsTheTitleAloneAndTheDraftInTheCorner) {
    ZanthShadowedListItem::Settings s;
    s.title = QStringLiteral("Спорт");
    s.draft = true;
    ZanthShadowedListItem item(kit, s);
    show(item);
    EXPECT_EQ(item.height(), 88);
    EXPECT_EQ(item.pictureView(), nullptr);
    EXPECT_EQ(item.titleView()->x(), 8);
    ASSERT_NE(item.draftMark(), nullptr);
    EXPECT_EQ(item.draftMark()->mode(), DraftViewMode::full);
    // Both corners are in the item's coordinates and both are inclusive, so equality means that
    // the mark touches the right and bottom edges with no margin.
    EXPECT_EQ(item.draftMark()->geometry().bottomRight(), item.rect().bottomRight());
    EXPECT_EQ(item.titleView()->box().maxLines(), 3);
}

TEST_F(ListTileTest, MenuRowKeepsItsHeightAndRunsItsCallback) {
    int taps = 0;
    ZanthMenuListTile::Settings s;
    s.title = QStringLiteral("Очень длинное название пункта меню, которое не помещается в две строки никак");
    s.onTap = [&] { ++taps; };
    s.semanticLabel = QStringLiteral("@idMenu");
    ZanthMenuListTile tile(kit, s);
    // The narrow width makes the long title overflow. The row must answer by truncating the text,
    // not by growing: the height stays 68.
    show(tile, 240);
    EXPECT_EQ(tile.height(), 68);
    EXPECT_EQ(tile.objectName(), QStringLiteral("@idMenu"));
    EXPECT_TRUE(tile.titleView()->isTruncated());
    EXPECT_EQ(tile.pictureView(), nullptr);
    QTest::mouseClick(tile.titleView(), Qt::LeftButton);
    EXPECT_EQ(taps, 1);
}

TEST_F(ListTileTest, SettingRowFollowsTheSettingAndChangesItThroughTriggerEnabled) {
    // Records the pairs the handler receives, value first and send flag second, so the test can
    // tell a tap from a change made in code.
    QList<std::pair<bool, bool>> handled;
    SettingData setting(
        QString(QChar(0xE804)), QStringLiteral("Уведомления"),
        [&](bool value, bool send) {
            handled.push_back({value, send});
        },
        false);
    // The row keeps following the setting after construction and changes it on a tap, so the
    // setting is declared first and outlives both tiles.
    std::unique_ptr<ZanthListTile> tile(ZanthListTile::setting(kit, setting));
    show(*tile);
    auto* toggle = qobject_cast<ZanthSwitcher*>(tile->trailing());
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(tile->valueView()->text(), QStringLiteral("Уведомления"));
    EXPECT_NE(tile->leading(), nullptr);
    EXPECT_FALSE(tile->isInteractive());
    EXPECT_FALSE(toggle->value());
    // Only the switch reacts, not the row, so the click goes to the knob. The setting was false:
    // the handler must get true as the new value, with the send flag set.
    QTest::mouseClick(toggle->knob(), Qt::LeftButton);
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_EQ(handled[0], std::make_pair(true, true));
    EXPECT_TRUE(setting.isEnabled());
    EXPECT_TRUE(toggle->value());
    // Changed elsewhere: the row follows.
    setting.triggerEnabled(false, false);
    EXPECT_FALSE(toggle->value());

    // Disabled: taps do nothing, the switch is faded, and it still shows the flag.
    setting.triggerEnabled(true, false);
    ListTileSettingOptions o;
    o.isDisabled = true;
    std::unique_ptr<ZanthListTile> disabled(ZanthListTile::setting(kit, setting, o));
    show(*disabled);
    auto* still = qobject_cast<ZanthSwitcher*>(disabled->trailing());
    EXPECT_TRUE(still->value());
    auto* faded = qobject_cast<QGraphicsOpacityEffect*>(still->graphicsEffect());
    ASSERT_NE(faded, nullptr);
    EXPECT_DOUBLE_EQ(faded->opacity(), 0.7);
    // The calls to triggerEnabled above may have added entries, so the click is measured against
    // the count at this moment and not against a fixed number.
    const auto before = handled.size();
    QTest::mouseClick(still->knob(), Qt::LeftButton);
    EXPECT_EQ(handled.size(), before);
    EXPECT_TRUE(setting.isEnabled());
}

TEST_F(ListTileTest, SwitcherRowReportsTogglesUnderItsLabels) {
    QList<bool> changes;
    ListTileSwitcherOptions o;
    o.innerSwitchKey = QStringLiteral("NotifySwitchKey");
    std::unique_ptr<ZanthListTile> tile(ZanthListTile::switcher(
        kit, true, [&](bool v) { changes << v; }, QStringLiteral("Звук"), o));
    show(*tile);
    ASSERT_NE(tile->findChild<ZanthSwitcher*>(QStringLiteral("@idRowSwitcher")), nullptr);
    // The inner key names the knob, while the switcher around it has a label of its own. Clicking
    // the knob turns the given true into a reported false.
    QWidget* knob = tile->findChild<QWidget*>(QStringLiteral("NotifySwitchKey"));
    ASSERT_NE(knob, nullptr);
    QTest::mouseClick(knob, Qt::LeftButton);
    EXPECT_EQ(changes, QList<bool>{false});
    EXPECT_FALSE(tile->isInteractive());
}

TEST_F(ListTileTest, ExpandedTileTurnsTheChevronOnTapAndFadesTheBodyAsTheOwnerSays) {
    testsupport::ManualAnimationDriver clock;
    auto* header = new TextView(QStringLiteral("Раздел"), kit.theme().text(TextRole::bodyLarge));
    auto* body = new QWidget;
    body->setFixedHeight(100);
    int taps = 0;
    ZanthExpandedTileWidget::Settings s;
    s.header = header;
    s.body = body;
    // The callback is stored in the settings before the tile exists, so it reaches the tile
    // through this pointer, which is filled right after construction. A tap before that would
    // dereference null.
    ZanthExpandedTileWidget* tileRef = nullptr;
    s.onTap = [&] {
        ++taps;
        tileRef->setExpanded(!tileRef->isExpanded());
    };
    ZanthExpandedTileWidget tile(kit, s);
    tileRef = &tile;
    show(tile);
    const int collapsed = tile.height();
    // The header is laid out 24 px narrower than the tile, at 336 of 360. The heights are equal,
    // so a collapsed tile adds nothing above or below the header.
    EXPECT_EQ(tile.heightForWidth(360), header->heightForWidth(360 - 24));
    QTest::mouseClick(&tile, Qt::LeftButton, {}, QPoint(20, 5));
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(tile.chevron()->isExpanded());
    // Progress and opacity are separate: the room for the body is already opening while the body
    // is still fully transparent. After another 400 ms both have ended and the height has grown by
    // the body's 100 px.
    clock.advanceBy(200ms); // inside the first 40 % the body has not begun to show
    EXPECT_DOUBLE_EQ(tile.bodyOpacity(), 0.0);
    EXPECT_GT(tile.bodyProgress(), 0.0);
    clock.advanceBy(400ms);
    EXPECT_FALSE(tile.isAnimating());
    EXPECT_DOUBLE_EQ(tile.bodyOpacity(), 1.0);
    EXPECT_EQ(tile.heightForWidth(360), collapsed + 100);
    QTest::mouseClick(&tile, Qt::LeftButton, {}, QPoint(20, 5));
    clock.advanceBy(350ms);
    EXPECT_FALSE(tile.isExpanded());
    EXPECT_EQ(tile.heightForWidth(360), collapsed);
    EXPECT_FALSE(tile.chevron()->isExpanded());
}

class CheckboxTest : public ListTileTest {
protected:
    // Uses the size hint instead of the fixture's show(), because the tests address pixels by
    // fixed coordinates, which hold only when the box has its natural size.
    QImage shot(ZanthCheckbox& box) {
        box.resize(box.sizeHint());
        box.show();
        QCoreApplication::processEvents();
        return box.grab().toImage();
    }
};

TEST_F(CheckboxTest, LooksOfTheStates) {
    for (Brightness b : {Brightness::light, Brightness::dark}) {
        kit.setBrightness(b);
        ZanthCheckbox::Settings s;
        s.onChanged = [](bool) {};
        s.tapTargetSize = CheckboxTapTarget::padded;
        ZanthCheckbox off(kit, s);
        QImage image = shot(off);
        EXPECT_EQ(image.size(), QSize(48, 48));
        // Unchecked: the grey outline at the box's left edge, nothing in the middle.
        EXPECT_EQ(image.pixelColor(15, 24).rgb(), QColor(0xFFBDBDBD).rgb());
        EXPECT_EQ(image.pixel(18, 20), image.pixel(24, 7)); // inside as outside

        s.value = true;
        ZanthCheckbox on(kit, s);
        image = shot(on);
        EXPECT_EQ(image.pixelColor(17, 17).rgb(), QColor(0xFF42AB44).rgb());
        EXPECT_EQ(image.pixelColor(23, 26), QColor(Qt::white)); // on the check's stroke at its corner

        // Disabled: grey at half strength with the mark greyed, whatever the value.
        s.value = false;
        // The callback is still set, so the disabled look comes from this flag alone. With the
        // value at false shownValue() is nevertheless true, and the alpha 0x80 is 128 of 255,
        // about half.
        s.isDisabled = true;
        ZanthCheckbox disabled(kit, s);
        image = shot(disabled);
        EXPECT_TRUE(disabled.shownValue());
        EXPECT_EQ(disabled.activeColour().rgba(), 0x80BDBDBD);
        EXPECT_NE(image.pixel(17, 17), image.pixel(24, 7));
        EXPECT_EQ(image.pixelColor(23, 26).rgb(), qcolor(kit.theme().colors().disabledCaption).rgb());
    }
}

TEST_F(CheckboxTest, WithoutCallbackItIgnoresTapsAndFillsWithTheDisabledColour) {
    ZanthCheckbox::Settings s;
    s.value = true;
    s.tapTargetSize = CheckboxTapTarget::shrinkWrap;
    ZanthCheckbox box(kit, s);
    EXPECT_EQ(box.sizeHint(), QSize(20, 20));
    EXPECT_NE(box.activeColour(), QColor(0xFF42AB44));
    QTest::mouseClick(&box, Qt::LeftButton); // nothing to call, nothing breaks
}

TEST_F(CheckboxTest, TapReportsTheOppositeAndANewValueAnimates) {
    testsupport::ManualAnimationDriver clock;
    QList<bool> reported;
    ZanthCheckbox::Settings s;
    s.onChanged = [&](bool v) { reported << v; };
    ZanthCheckbox box(kit, s);
    // Called for its side effect: it sizes and shows the box so that the click lands on a laid-out
    // widget. The image is dropped.
    shot(box);
    QTest::mouseClick(&box, Qt::LeftButton);
    EXPECT_EQ(reported, QList<bool>{true});
    // The tap only reports. The box changes when the owner answers with setValue, and that change
    // is what starts the animation.
    EXPECT_FALSE(box.shownValue());
    box.setValue(true);
    EXPECT_TRUE(box.isAnimating());
    clock.advanceBy(250ms);
    EXPECT_FALSE(box.isAnimating());
    EXPECT_EQ(shot(box).pixelColor(17, 17).rgb(), QColor(0xFF42AB44).rgb());
}

} // namespace
