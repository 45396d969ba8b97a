/*
 * Checks two separate things: a switch row that passes its new value on to a callback, and the
 * plain option, duration and reaction values of the settings screens. The switch test binds a
 * property to the row, so the stored value, the dependent text and the handler's arguments are
 * seen together. The second test compares constants and shares no state with the first.
 */
#include "common/qt_printers.h"
#include "zanth_common/models/settings_groups/ui_value_models.h"

#include <gtest/gtest.h>

using namespace zanth;

TEST(UiValueModels, SwitchShowsTheValueWhateverTheHandlerDoes) {
    std::optional<std::pair<bool, bool>> called;
    SettingData row(
        {}, "Анимация",
        [&](bool value, bool send) {
            called = {value, send};
        },
        true);
    QProperty<QString> shown;
    shown.setBinding([&] { return row.bindableIsEnabled().value() ? QString("on") : QString("off"); });
    row.triggerEnabled(false);
    EXPECT_FALSE(row.isEnabled());
    EXPECT_EQ(shown.value(), "off") << "a binding follows the switch";
    EXPECT_EQ(called, std::make_pair(false, true));
    row.triggerEnabled(true, false);
    EXPECT_EQ(called, std::make_pair(true, false));
    EXPECT_EQ(row.toString(), "isEnabled: true");

    SettingData failing(
        {}, "x", [](bool, bool) { throw std::runtime_error("offline"); }, true);
    // The exception leaves triggerEnabled, yet the row holds false afterwards: a handler that
    // fails does not roll the switch back.
    EXPECT_THROW(failing.triggerEnabled(false), std::runtime_error);
    EXPECT_FALSE(failing.isEnabled());
}

TEST(UiValueModels, ValuesAndTexts) {
    EXPECT_EQ((ButtonData{"a", "b"}), (ButtonData{"a", "b"}));
    EXPECT_NE((ZanthDropdownOption{"k", "t"}), (ZanthDropdownOption{std::nullopt, "t"}));
    EXPECT_EQ(showTime(SnackbarDuration::primary), std::chrono::seconds(2));
    EXPECT_EQ(showTime(SnackbarDuration::debugMode), std::chrono::seconds(4));
    EXPECT_EQ(toString(ScreenStatisticActionType::missionAndValues),
              "ScreenStatisticActionType.missionAndValues");
    EXPECT_EQ(ScreenStatisticInitData::allInstructions().id, 139);
    ASSERT_EQ(availableReactions().size(), 14);
    EXPECT_EQ(availableReactions().mid(0, kCollapsedReactionCount).size(), 5);
    EXPECT_EQ(availableReactions()[2], QString::fromUtf8("\u2764\uFE0F"));
    // One visible reaction can span several code points, here two pictures held together by the
    // joiner U+200D, so reactions are counted as list entries, not characters.
    EXPECT_EQ(availableReactions()[12].toUcs4(), (QList<uint>{0x1F468, 0x200D, 0x1F33E}));
}
