#pragma once

#include "kit_context.h"
#include "zanth_checkbox.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_style.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QMargins>

#include <functional>
#include <optional>

namespace zanth {

class SettingData;
class TextView;
class ZanthSwitcher;
class ZanthUser;

// The settings of the named variants (see ZanthListTile).
struct ListTileUserOptions {
    QWidget* trailing = nullptr;
    std::optional<QString> semanticLabelTitle;
    std::optional<QString> semanticLabelValue;
    std::optional<QString> semanticLabelSubTitle;
};

struct ListTileLinkOptions {
    std::optional<QColor> bgColor;
    double leadingIconSize = 16;
    QMargins padding{24, 12, 24, 12};
    std::optional<QString> semanticLabelTitle;
    std::optional<QString> title;
    std::optional<TextStyle> titleTextStyle;
    std::optional<QString> value;
};

struct ListTileCheckboxOptions {
    std::optional<int> indentLeading;
    QWidget* leading = nullptr;
    std::optional<QString> semanticLabelCheckbox;
    std::optional<QString> semanticLabelSubTitle;
    std::optional<QString> semanticLabelTitle;
    std::optional<QString> semanticLabelValue;
    ZanthCheckboxShape shape = ZanthCheckboxShape::roundedRectangle;
    QWidget* subTitleWidget = nullptr;
    std::optional<int> valueMaxLines = 2;
    std::optional<TextStyle> valueTextStyle;
};

struct ListTileSettingOptions {
    bool isDisabled = false;
    std::optional<TextStyle> titleTextStyle;
    std::optional<int> valueMaxLines = 2; // none: no limit
};

struct ListTileSwitcherOptions {
    std::optional<QString> innerSwitchKey;
    QMargins padding{0, 0, 0, 8};
};

// The row of most lists: an optional leading element, a column of a small title, the value and a
// subtitle, and an optional trailing element, pressable with ink when it has a tap callback. The
// row carries the label "@idRow". Elements handed in the settings become the tile's children.
class ZanthListTile : public InkSurface {
    Q_OBJECT
public:
    struct Settings {
        std::optional<QString> title;
        std::optional<TextStyle> titleTextStyle; // none: the large title style at 12 px
        std::optional<QString> value;            // shown trimmed
        // Opaque black is drawn in the large body style's colour; none: the large body style at 16 px.
        std::optional<TextStyle> valueTextStyle;
        std::optional<int> valueMaxLines = kListTileStyle.valueMaxLines; // none: no limit
        QWidget* beforeValue = nullptr;
        QWidget* afterValue = nullptr;
        std::optional<QString> subTitle;
        std::optional<TextStyle> subTitleStyle; // none: the large title style at 12 px
        int subTitleMaxLines = kListTileStyle.subtitleMaxLines;
        QWidget* subTitleWidget = nullptr; // replaces the subtitle text
        QWidget* leading = nullptr;
        std::optional<int> indentLeading;
        QWidget* trailing = nullptr;
        std::function<void()> onTap; // none: the row does not react
        QMargins padding{kListTileStyle.paddingHorizontal, kListTileStyle.paddingVertical,
                         kListTileStyle.paddingHorizontal, kListTileStyle.paddingVertical};
        std::optional<QColor> bgColor;
        std::optional<QColor> hoverColor;
        std::optional<QColor> splashColor;
        std::optional<QColor> highlightColor;
        int titleValueGap = kListTileStyle.titleValueGap;
        std::optional<QString> semanticLabelTitle;
        std::optional<QString> semanticLabelValue;
        std::optional<QString> semanticLabelSubTitle;
    };

    ZanthListTile(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    using UserOptions = ListTileUserOptions;
    // An employee: avatar, job title, full name and unit.
    static ZanthListTile* user(KitContext& kit, const ZanthUser& user, std::function<void()> onTap,
                               UserOptions options = {}, QWidget* parent = nullptr);

    using SettingOptions = ListTileSettingOptions;
    // A settings row whose switch follows the setting's isEnabled and changes it through
    // triggerEnabled; disabled, the switch ignores taps and shows at 70 %. The setting must
    // outlive the row.
    static ZanthListTile* setting(KitContext& kit, SettingData& setting, SettingOptions options = {},
                                  QWidget* parent = nullptr);

    using LinkOptions = ListTileLinkOptions;
    static ZanthListTile* linkWithIconAndArrow(KitContext& kit, char32_t icon, std::function<void()> onTap,
                                               LinkOptions options = {}, QWidget* parent = nullptr);

    static ZanthListTile* trailingCountWithArrow(KitContext& kit, int count, const TextStyle& countTextStyle,
                                                 std::function<void()> onTap, const QString& title,
                                                 std::optional<TextStyle> titleTextStyle = {},
                                                 QWidget* parent = nullptr);

    using CheckboxOptions = ListTileCheckboxOptions;
    // The box reports through onChanged, the rest of the row through onTap; the owner keeps the flag.
    static ZanthListTile* checkbox(KitContext& kit, bool checked, std::function<void(bool)> onChanged,
                                   std::function<void()> onTap, QMargins padding, const QString& value,
                                   CheckboxOptions options = {}, QWidget* parent = nullptr);

    using SwitcherOptions = ListTileSwitcherOptions;
    static ZanthListTile* switcher(KitContext& kit, bool switchedOn, std::function<void(bool)> onChanged,
                                   const QString& value, SwitcherOptions options = {},
                                   QWidget* parent = nullptr);

    // The parts as shown; null when absent.
    TextView* titleView() const { return m_title; }
    TextView* valueView() const { return m_value; }
    TextView* subTitleView() const { return m_subTitle; }
    QWidget* leading() const { return m_settings.leading; }
    QWidget* trailing() const { return m_settings.trailing; }
    QWidget* subTitleWidget() const { return m_settings.subTitleWidget; }
    const Settings& settings() const { return m_settings; }

    static constexpr char32_t arrowGlyph = 59730;

private:
    TextStyle valueStyle(const ZanthTheme& theme) const;

    Settings m_settings;
    TextView* m_title = nullptr;
    TextView* m_value = nullptr;
    TextView* m_subTitle = nullptr;
};

} // namespace zanth
