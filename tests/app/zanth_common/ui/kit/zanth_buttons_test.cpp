/*
 * Tests the kit's buttons through what a user meets: painted colours, mouse presses, accessibility
 * data and copied text. The usual path is to fill a Settings value, build the widget on the
 * fixture's KitContext, pass it through shown() so that it has a size and a layout, then click its
 * inner surface and look at a counter or list that the callback writes to. A button's state comes
 * from its settings at construction, so a different state means building another button. An empty
 * callback stands for a button that cannot be used.
 */
#include "zanth_common/ui/kit/copy_to_clipboard_button.h"
#include "zanth_common/ui/kit/flat_text_button.h"
#include "zanth_common/ui/kit/kit_accessibility.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_circular_progress_indicator.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/app_fonts.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QLayout>
#include <QTest>
#include <gtest/gtest.h>

using namespace zanth;

namespace {

// Leaving out onTap gives an empty function, which is how these tests ask for a disabled button.
ZanthActionButton::Settings buttonOf(const QString& text, std::function<void()> onTap = {}) {
    ZanthActionButton::Settings s;
    s.text = text;
    s.onTap = std::move(onTap);
    return s;
}

class ButtonsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerAppFonts(); }

    // Sizes the widget to its hinted height, shows it and handles pending events, so that layouts
    // are settled before the picture is taken. Tests also call it just for that effect, since a
    // click at the centre of a surface needs the surface's final geometry.
    QImage shown(QWidget& w, int width = 240) {
        w.resize(width, w.sizeHint().height());
        w.show();
        QCoreApplication::processEvents();
        return w.grab().toImage();
    }

    KitContext kit;
};

TEST_F(ButtonsTest, ActionButtonWithoutCallbackShowsTheDisabledFillAndIgnoresPresses) {
    for (Brightness brightness : {Brightness::light, Brightness::dark}) {
        // Set before the button is built, so the test covers the colours picked at construction
        // and not a theme change on a live button.
        kit.setBrightness(brightness);
        ZanthActionButton button(kit, buttonOf(QStringLiteral("Отправить")));
        const QImage image = shown(button);
        const QRgb expected = brightness == Brightness::light ? 0xFFBDBDBD : 0xFF585757;
        // Left of the centred caption, inside the pill.
        EXPECT_EQ(image.pixel(image.height() / 2 + 4, image.height() / 2), expected);
        // The caption colour changes with the theme along with the fill: mid grey on the light
        // theme's fill, near-white on the dark one's.
        EXPECT_EQ(button.captionColour(),
                  QColor::fromRgba(brightness == Brightness::light ? 0xFF969696 : 0xFFF5F5F5));
        EXPECT_FALSE(button.surface()->isInteractive());
    }
    // With a callback: the type's fill; the fill setting replaces only the fill.
    kit.setBrightness(Brightness::light);
    int taps = 0;
    ZanthActionButton main(kit, buttonOf(QStringLiteral("Да"), [&] { ++taps; }));
    EXPECT_EQ(main.fill(), QColor(0xFF42AB44));
    EXPECT_EQ(main.captionColour(), QColor(Qt::white));
    ZanthActionButton::Settings green = buttonOf(QStringLiteral("Да"), [] {});
    green.type = ZanthActionButtonType::outlined;
    // The same green as the main type's fill, yet the caption below stays dark: the caption colour
    // follows the type, not the fill.
    green.fillColour = QColor(0xFF42AB44);
    ZanthActionButton outlined(kit, green);
    EXPECT_EQ(outlined.fill(), QColor(0xFF42AB44));
    EXPECT_EQ(outlined.captionColour(), QColor(0xFF161616));
    shown(main);
    // The press goes to the inner surface, as that is the widget that reacts to it.
    QTest::mouseClick(main.surface(), Qt::LeftButton, {}, main.surface()->rect().center());
    EXPECT_EQ(taps, 1);
}

// A caller's text style keeps its colour while the button can be pressed (the ideas card's green
// "Оценить" on its pale green fill, in both themes), and gives way to the shared disabled caption
// when it cannot.
TEST_F(ButtonsTest, AGivenCaptionColourShowsWhileEnabledAndTheDisabledOneOtherwise) {
    for (Brightness brightness : {Brightness::light, Brightness::dark}) {
        kit.setBrightness(brightness);
        const QColor green = brightness == Brightness::light ? QColor(0xFF2E7D32) : QColor(0xFF6BCB6D);
        ZanthActionButton::Settings s = buttonOf(QStringLiteral("Оценить"), [] {});
        s.fillColour = brightness == Brightness::light ? QColor(0xFFE2F6E2) : QColor(0xFF1F3A20);
        s.textStyle = kit.theme().text(TextRole::labelLarge).withColour(green);
        ZanthActionButton enabled(kit, s);
        // The caption is looked up by object name, so renaming it in the button makes this lookup
        // return null and the assertion below stop the test.
        auto* caption = enabled.findChild<TextView*>(QStringLiteral("ZanthActionButtonCaption"));
        ASSERT_TRUE(caption);
        EXPECT_EQ(caption->style().colour, green);
        EXPECT_EQ(caption->style().sizePx, s.textStyle->sizePx);
        EXPECT_TRUE(caption->isEnabled());
        // Only the callback is taken away; the fill and the text style stay set, so the two grey
        // colours below show that being disabled overrides both.
        s.onTap = {};
        ZanthActionButton disabled(kit, s);
        caption = disabled.findChild<TextView*>(QStringLiteral("ZanthActionButtonCaption"));
        ASSERT_TRUE(caption);
        EXPECT_EQ(caption->style().colour, qcolor(kit.theme().colors().disabledCaption));
        EXPECT_EQ(disabled.fill(), qcolor(kit.theme().colors().disabledFill));
        // The greyed caption is an inactive control's (the contrast check passes it by as a
        // reader does), the enabled one a text to read.
        EXPECT_FALSE(caption->isEnabled());
    }
    // Without a style of its own the type decides the caption.
    ZanthActionButton plain(kit, buttonOf(QStringLiteral("Да"), [] {}));
    auto* caption = plain.findChild<TextView*>(QStringLiteral("ZanthActionButtonCaption"));
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->style().colour, QColor(Qt::white));
}

TEST_F(ButtonsTest, LoadingKeepsTheWidthWithAWhiteSpinnerAndTakesNoPress) {
    int taps = 0;
    ZanthActionButton::Settings settings = buttonOf(QStringLiteral("Сохранить изменения"), [&] { ++taps; });
    // Both buttons come from the same settings apart from the loading flag, so the idle one gives
    // the measure for the loading one.
    ZanthActionButton idle(kit, settings);
    settings.loading = true;
    ZanthActionButton loading(kit, settings);
    ASSERT_NE(loading.spinner(), nullptr);
    EXPECT_EQ(loading.caption(), nullptr);
    // The caption is measured again outside the button, with the idle button's own style. The
    // width is rounded up, so a text of 150.2 px would need a spinner 151 px wide; rounding down
    // would make the button shrink when loading starts.
    TextBox caption;
    caption.setText(*settings.text);
    caption.setStyle(idle.captionStyle());
    EXPECT_EQ(loading.spinner()->width(), static_cast<int>(std::ceil(caption.sizeForWidth().width())));
    EXPECT_EQ(loading.spinner()->height(), 48);
    EXPECT_EQ(loading.spinner()->arcColour(), QColor(Qt::white));
    EXPECT_EQ(loading.fill(), QColor(0xFF42AB44)); // enabled colours
    // The spinner is 48 px high by itself, so the vertical padding has to go: 0 + 48 + 0 keeps the
    // height at 48. With the idle button's 12 px on top the button would grow.
    const QMargins margins = loading.surface()->layout()->contentsMargins();
    EXPECT_EQ(margins.top(), 0);
    EXPECT_EQ(margins.bottom(), 0);
    EXPECT_EQ(idle.surface()->layout()->contentsMargins().top(), 12);
    shown(loading);
    EXPECT_EQ(loading.height(), 48);
    EXPECT_TRUE(loading.spinner()->isTurning());
    // The callback is set and the colours are the enabled ones, so it is the loading flag alone
    // that stops the press.
    QTest::mouseClick(loading.surface(), Qt::LeftButton, {}, loading.surface()->rect().center());
    EXPECT_EQ(taps, 0);
    // Loading with an icon: the icon row, no spinner, presses still ignored.
    settings.icon = 59404;
    ZanthActionButton withIcon(kit, settings);
    EXPECT_EQ(withIcon.spinner(), nullptr);
    ASSERT_NE(withIcon.caption(), nullptr);
    shown(withIcon);
    QTest::mouseClick(withIcon.surface(), Qt::LeftButton, {}, withIcon.surface()->rect().center());
    EXPECT_EQ(taps, 0);
}

// A screen reader meets a greyed kit button as a button it cannot use, not as a plain box or an
// ordinary button.
TEST_F(ButtonsTest, AGreyedKitButtonIsAnnouncedAsAnUnavailableButton) {
    // Has to come before the interfaces are queried below, as it sets up what the kit's widgets
    // report to a screen reader.
    installKitAccessibility();
    struct Case {
        const char* name;
        // Returns a new widget without a parent; the caller owns it and has to delete it.
        std::function<QWidget*(std::function<void()> onTap)> make;
    };
    const Case cases[] = {
        {"action button",
         [this](std::function<void()> onTap) {
             return static_cast<QWidget*>(new ZanthActionButton(kit, buttonOf(QStringLiteral("Отправить"), onTap)));
         }},
        {"icon button",
         [this](std::function<void()> onTap) {
             ZanthIconButton::Settings s;
             s.icon = 0xE805;
             // This button has no caption, so the tooltip supplies the name that the reader is
             // checked for below.
             s.tooltip = QStringLiteral("Отправить");
             s.onTap = std::move(onTap);
             return static_cast<QWidget*>(new ZanthIconButton(kit, s));
         }},
        {"flat text button",
         [this](std::function<void()> onTap) {
             FlatTextButton::Settings s;
             s.text = QStringLiteral("Отправить");
             s.style = kit.theme().text(TextRole::bodyLarge);
             s.onTap = std::move(onTap);
             return static_cast<QWidget*>(new FlatTextButton(s));
         }},
    };
    // Finds the widget that speaks for the button: the inner surface for the action and icon
    // buttons, the button itself for the flat one. Querying the outer widget of the first two
    // would test the wrong object.
    const auto surfaceOf = [](QWidget* button) -> QWidget* {
        if (auto* action = qobject_cast<ZanthActionButton*>(button))
            return action->surface();
        if (auto* icon = qobject_cast<ZanthIconButton*>(button))
            return icon->surface();
        return button;
    };
    for (const Case& c : cases) {
        for (const bool usable : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (usable ? ", usable" : ", greyed"));
            // An empty std::function, not one that does nothing, is what makes the button greyed:
            // a lambda with an empty body still counts as a callback.
            std::unique_ptr<QWidget> button(c.make(usable ? std::function<void()>([] {}) : std::function<void()>()));
            shown(*button);
            QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(surfaceOf(button.get()));
            ASSERT_TRUE(reader);
            EXPECT_EQ(reader->role(), QAccessible::Button);
            EXPECT_EQ(reader->text(QAccessible::Name), QStringLiteral("Отправить"));
            // The state flag is a one-bit field, so it is turned into a bool to compare with and
            // print like the expected value.
            EXPECT_EQ(bool(reader->state().disabled), !usable);
        }
    }
    // Loading, it looks usable but takes no press: unavailable and busy to a reader.
    ZanthActionButton::Settings loading = buttonOf(QStringLiteral("Отправить"), [] {});
    loading.loading = true;
    ZanthActionButton busy(kit, loading);
    shown(busy);
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(busy.surface());
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->role(), QAccessible::Button);
    EXPECT_TRUE(reader->state().disabled);
    // Busy is what tells loading apart from a plain disabled button, since both report disabled.
    EXPECT_TRUE(reader->state().busy);
}

TEST_F(ButtonsTest, CopyToClipboardShowsNothingForBlankAndCopiesTheValue) {
    QStringList copied;
    // Replaces the system clipboard for this context, so the test can see exactly what was handed
    // over and how often.
    kit.setCopyToClipboard([&](const QString& text) { copied << text; });
    // No value, spaces only and an empty string count as blank alike.
    for (const std::optional<QString>& blank :
         {std::optional<QString>(), std::optional<QString>("   "), std::optional<QString>("")}) {
        CopyToClipboardButton button(kit, blank, QStringLiteral("x-request-id"));
        EXPECT_FALSE(button.showsValue());
        EXPECT_EQ(button.sizeHint(), QSize(0, 0));
        // A zero maximum as well as a zero hint keeps a layout from stretching the blank button
        // into a visible gap.
        EXPECT_EQ(button.maximumSize(), QSize(0, 0));
    }
    CopyToClipboardButton button(kit, QStringLiteral("abc"), QStringLiteral("x-request-id"));
    ASSERT_TRUE(button.showsValue());
    EXPECT_EQ(button.objectName(), "x-request-id");
    // The third argument serves as both the object name and the accessible name; the visible
    // caption is the value itself.
    EXPECT_EQ(button.accessibleName(), "x-request-id");
    EXPECT_EQ(button.caption()->text(), "abc");
    shown(button);
    QTest::mouseClick(button.surface(), Qt::LeftButton, {}, button.surface()->rect().center());
    EXPECT_EQ(copied, QStringList{"abc"});

    // By default the system clipboard takes it.
    KitContext plain;
    // This context has no copy function set, so the click has to reach the clipboard of the
    // running application.
    CopyToClipboardButton system(plain, QStringLiteral("req-42"));
    shown(system);
    QTest::mouseClick(system.surface(), Qt::LeftButton, {}, system.surface()->rect().center());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "req-42");
}

} // namespace
