/*
 * Lays out a list row and offers ready-made variants of it. The variants are static functions that
 * fill a Settings value, create the leading or trailing widgets and hand everything to the one
 * constructor, which builds the layout a single time. After that the structure stays fixed: a
 * theme change restyles the texts in place, and the glyphs made here follow the theme by
 * themselves. Callbacks and widgets pass through the settings, so a new variant needs no layout
 * code of its own.
 */
#include "zanth_list_tile.h"

#include "avatar.h"
#include "zanth_common/models/settings_groups/ui_value_models.h"
#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/ui/bind/bind.h"
#include "theme_follow.h"
#include "zanth_common/ui/primitives/accessible_role.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/kit_styles.h"
#include "zanth_switcher.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zanth {

namespace {

// Serves as a marker: a caller's value style in this colour counts as having no colour of its own,
// and valueStyle puts the theme's in its place.
constexpr QRgb tileOpaqueBlack = kListTileStyle.replacedValueColour;

// One string serves as both the object name and the accessible name, so changing a label also
// changes what findChild matches. Without a name both stay untouched.
void tileLabel(QWidget* widget, const std::optional<QString>& name) {
    if (!name)
        return;
    widget->setObjectName(*name);
    widget->setAccessibleName(*name);
}

GlyphIcon* tileArrow(KitContext& kit) {
    auto* arrow = new GlyphIcon(ZanthTheme::iconFamily(), ZanthListTile::arrowGlyph, 16,
                                qcolor(kit.theme().colors().primaryText));
    // The colour given to the constructor covers the current theme; this registration keeps the
    // arrow right after a switch.
    followThemeColour(kit, arrow, [](const ZanthTheme& theme) { return qcolor(theme.colors().primaryText); });
    return arrow;
}

// A leading glyph in the theme's icon colour.
GlyphIcon* tileIcon(KitContext& kit, char32_t codePoint, double size) {
    auto* icon = new GlyphIcon(ZanthTheme::iconFamily(), codePoint, size, qcolor(kit.theme().colors().icon));
    followThemeColour(kit, icon, [](const ZanthTheme& theme) { return qcolor(theme.colors().icon); });
    return icon;
}

// Shared by the title and the subtitle text, both at creation and on a theme change, so the two
// places cannot drift apart.
TextStyle defaultTitleStyle(const ZanthTheme& theme) {
    return theme.text(TextRole::titleLarge).withSize(kListTileStyle.titleSizePx);
}

} // namespace

// Builds the row from left to right: leading, indent, text column, trailing. The settings are kept
// because the accessors and the theme handler read them later; the widget pointers in them must
// stay valid as long as the tile is used.
ZanthListTile::ZanthListTile(KitContext& kit, Settings settings, QWidget* parent)
    : InkSurface(parent), m_settings(std::move(settings)) {
    const ZanthTheme& theme = kit.theme();
    setObjectName(QStringLiteral("@idRow"));
    setAccessibleName(QStringLiteral("@idRow"));
    Decoration box;
    box.fill = m_settings.bgColor;
    setDecoration(box);
    // An absent ink colour is not passed on, which leaves the surface's own colour in force.
    if (m_settings.hoverColor)
        setHoverColour(*m_settings.hoverColor);
    if (m_settings.splashColor)
        setSplashColour(*m_settings.splashColor);
    if (m_settings.highlightColor)
        setHighlightColour(*m_settings.highlightColor);
    if (m_settings.onTap)
        setOnTap(m_settings.onTap);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The texts can wrap, so the height depends on the width; without this flag a parent layout
    // would not ask for the height that fits.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(m_settings.padding);
    row->setSpacing(0);
    if (m_settings.leading)
        row->addWidget(m_settings.leading, 0, Qt::AlignVCenter);
    // The indent does not depend on a leading element: given alone, it still shifts the column to
    // the right.
    if (m_settings.indentLeading)
        row->addSpacing(*m_settings.indentLeading);

    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    // Centred by stretches: an aligned layout would get its one-line size hint, not its height for width.
    column->addStretch(1);
    // An element before or after the value is enough to make the line, even with no value. The gap
    // under the title, however, depends on the value itself.
    const bool hasValueLine = m_settings.value || m_settings.beforeValue || m_settings.afterValue;
    if (m_settings.title) {
        const TextStyle style = m_settings.titleTextStyle.value_or(defaultTitleStyle(theme));
        m_title = new TextView(*m_settings.title, style);
        tileLabel(m_title, m_settings.semanticLabelTitle);
        column->addWidget(m_title);
        if (m_settings.value)
            column->addSpacing(m_settings.titleValueGap);
    }
    if (hasValueLine) {
        auto* line = new QHBoxLayout;
        line->setSpacing(0);
        if (m_settings.beforeValue)
            line->addWidget(m_settings.beforeValue, 0, Qt::AlignVCenter);
        if (m_settings.value) {
            m_value = new TextView(m_settings.value->trimmed(), valueStyle(theme));
            // Zero stands for no limit in the view, so an absent maximum becomes 0.
            m_value->setMaxLines(m_settings.valueMaxLines.value_or(0));
            tileLabel(m_value, m_settings.semanticLabelValue);
            // The stretch gives the value all the width its neighbours leave, so a long text has
            // room before it wraps.
            line->addWidget(m_value, 1);
        }
        if (m_settings.afterValue) {
            line->addWidget(m_settings.afterValue, 0, Qt::AlignVCenter);
            if (m_value) {
                // The value keeps its own width, so what follows it sits right after the text.
                line->setStretch(line->indexOf(m_value), 0);
                line->addStretch(1);
            }
        }
        column->addLayout(line);
    }
    const bool hasSubTitle = m_settings.subTitleWidget || m_settings.subTitle;
    // This gap separates the value from what follows it; with a title and a subtitle but no value,
    // neither gap is added.
    if (m_settings.value && hasSubTitle)
        column->addSpacing(4);
    // When both are given the widget wins, and m_subTitle stays null, which the theme handler
    // below checks for.
    if (m_settings.subTitleWidget) {
        column->addWidget(m_settings.subTitleWidget);
    } else if (m_settings.subTitle) {
        const TextStyle style = m_settings.subTitleStyle.value_or(defaultTitleStyle(theme));
        m_subTitle = new TextView(*m_settings.subTitle, style);
        m_subTitle->setMaxLines(m_settings.subTitleMaxLines);
        tileLabel(m_subTitle, m_settings.semanticLabelSubTitle);
        column->addWidget(m_subTitle);
    }
    // Pairs with the stretch at the top of the column: equal shares above and below keep the texts
    // in the middle when a neighbour is taller.
    column->addStretch(1);
    row->addLayout(column, 1);
    if (m_settings.trailing) {
        // The test below compares the class name as a string with its namespace, so renaming or
        // moving the check box class means changing that string too.
        row->addWidget(m_settings.trailing, 0, Qt::AlignVCenter);
        // A check box at the end of a row is named by the row's text, as its label would.
        if (m_settings.value && m_settings.trailing->inherits("zanth::ZanthCheckbox"))
            accessible::setLabel(m_settings.trailing, *m_settings.value);
    }
    // What the tile chose from the theme follows its switches; a style the caller gave stays the
    // caller's to follow.
    connect(&kit, &KitContext::themeChanged, this, [this, &kit] {
        // The kit context is the sender, so the captured reference is valid whenever this runs,
        // and the connection ends with the tile. The value is restyled without a condition because
        // valueStyle itself decides again between the caller's style and the theme.
        const ZanthTheme& now = kit.theme();
        if (m_title && !m_settings.titleTextStyle)
            m_title->setStyle(defaultTitleStyle(now));
        if (m_value)
            m_value->setStyle(valueStyle(now));
        if (m_subTitle && !m_settings.subTitleStyle)
            m_subTitle->setStyle(defaultTitleStyle(now));
    });
}

// Gives one of three results: the theme's style when the caller set none, the caller's style with
// the theme's colour when it carries the marker colour, or the caller's style unchanged.
TextStyle ZanthListTile::valueStyle(const ZanthTheme& theme) const {
    if (!m_settings.valueTextStyle)
        return theme.text(TextRole::bodyLarge).withSize(kListTileStyle.valueSizePx);
    TextStyle style = *m_settings.valueTextStyle;
    // The rgba comparison alone is not enough: an unset QColor also reads as opaque black, and
    // colours of other specs are converted first. The spec test limits the replacement to a colour
    // set as plain RGB.
    if (style.colour.rgba() == tileOpaqueBlack && style.colour.spec() == QColor::Rgb)
        style.colour = theme.text(TextRole::bodyLarge).colour;
    return style;
}

ZanthListTile* ZanthListTile::user(KitContext& kit, const ZanthUser& user, std::function<void()> onTap,
                                   UserOptions options, QWidget* parent) {
    Settings s;
    s.leading = Avatar::user(kit, user, 40, 14);
    s.indentLeading = 12;
    s.title = user.role;
    s.value = user.fullName();
    // Without a department the subtitle stays unset, so the row has neither that line nor the gap
    // before it.
    if (user.department)
        s.subTitle = user.department->name;
    TextStyle valueStyle = kit.theme().text(TextRole::bodyLarge).withSize(16).withWeight(400);
    // The marker colour makes valueStyle take the text colour from the current theme, so the name
    // follows theme switches while its size, weight and line height stay as set here.
    valueStyle.colour = QColor::fromRgba(tileOpaqueBlack);
    // The lines sit closer when there is a trailing element: two lines at 16 px take about 35 px
    // at 1.1 and about 38 px at 1.2.
    valueStyle.lineHeight = options.trailing ? 1.1 : 1.2;
    s.valueTextStyle = valueStyle;
    s.valueMaxLines = 2;
    s.trailing = options.trailing;
    s.onTap = std::move(onTap);
    s.semanticLabelTitle = std::move(options.semanticLabelTitle);
    s.semanticLabelValue = std::move(options.semanticLabelValue);
    s.semanticLabelSubTitle = std::move(options.semanticLabelSubTitle);
    return new ZanthListTile(kit, std::move(s), parent);
}

ZanthListTile* ZanthListTile::linkWithIconAndArrow(KitContext& kit, char32_t icon,
                                                   std::function<void()> onTap, LinkOptions options,
                                                   QWidget* parent) {
    Settings s;
    s.leading = tileIcon(kit, icon, options.leadingIconSize);
    s.indentLeading = 16;
    s.trailing = tileArrow(kit);
    // Title and value are independent here: either may be absent, and the value takes the default
    // style because none is passed for it.
    s.title = std::move(options.title);
    s.titleTextStyle = std::move(options.titleTextStyle);
    s.value = std::move(options.value);
    s.bgColor = options.bgColor;
    s.padding = options.padding;
    s.semanticLabelTitle = std::move(options.semanticLabelTitle);
    s.onTap = std::move(onTap);
    return new ZanthListTile(kit, std::move(s), parent);
}

ZanthListTile* ZanthListTile::trailingCountWithArrow(KitContext& kit, int count,
                                                     const TextStyle& countTextStyle,
                                                     std::function<void()> onTap, const QString& title,
                                                     std::optional<TextStyle> titleTextStyle,
                                                     QWidget* parent) {
    auto* trailing = new QWidget;
    trailing->setObjectName(QStringLiteral("countWithArrow"));
    auto* row = new QHBoxLayout(trailing);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Any extra width goes to the left of the number, so the number and the arrow stay at the
    // right edge.
    row->addStretch(1);
    // A count of zero or less shows no number; the arrow and the space before it remain, so the
    // arrow does not move between rows.
    if (count > 0) {
        auto* number = new TextView(QString::number(count), countTextStyle);
        number->setSoftWrap(false);
        number->setObjectName(QStringLiteral("count"));
        row->addWidget(number, 0, Qt::AlignVCenter);
    }
    row->addSpacing(8);
    row->addWidget(tileArrow(kit), 0, Qt::AlignVCenter);

    Settings s;
    s.title = title;
    s.titleTextStyle = std::move(titleTextStyle);
    s.trailing = trailing;
    s.onTap = std::move(onTap);
    return new ZanthListTile(kit, std::move(s), parent);
}

ZanthListTile* ZanthListTile::checkbox(KitContext& kit, bool checked, std::function<void(bool)> onChanged,
                                       std::function<void()> onTap, QMargins padding, const QString& value,
                                       CheckboxOptions options, QWidget* parent) {
    ZanthCheckbox::Settings box;
    box.value = checked;
    // The box and the row get separate callbacks, so a caller that wants the whole row to toggle
    // must change its flag in both.
    box.onChanged = std::move(onChanged);
    box.shape = options.shape;
    box.semanticLabelCheckbox = std::move(options.semanticLabelCheckbox);

    Settings s;
    // The text goes in as the value and not as the title, because the constructor names a trailing
    // check box after the value.
    s.value = value;
    s.padding = padding;
    s.leading = options.leading;
    s.indentLeading = options.indentLeading;
    s.subTitleWidget = options.subTitleWidget;
    s.valueMaxLines = options.valueMaxLines;
    s.valueTextStyle = std::move(options.valueTextStyle);
    s.semanticLabelTitle = std::move(options.semanticLabelTitle);
    s.semanticLabelValue = std::move(options.semanticLabelValue);
    s.semanticLabelSubTitle = std::move(options.semanticLabelSubTitle);
    s.trailing = new ZanthCheckbox(kit, std::move(box));
    s.onTap = std::move(onTap);
    return new ZanthListTile(kit, std::move(s), parent);
}

ZanthListTile* ZanthListTile::setting(KitContext& kit, SettingData& setting, SettingOptions options,
                                      QWidget* parent) {
    Settings s;
    s.value = setting.title;
    // The setting names its icon by the glyph's character.
    const QList<uint> codePoints = setting.icon.toUcs4();
    if (!codePoints.isEmpty()) {
        s.leading = tileIcon(kit, codePoints.front(), 16);
        s.indentLeading = 16;
    }
    s.titleTextStyle = std::move(options.titleTextStyle);
    s.valueMaxLines = options.valueMaxLines;
    s.padding = QMargins(24, 0, 16, 0);

    ZanthSwitcher::Settings sw;
    sw.value = setting.isEnabled();
    if (!options.isDisabled) {
        // The callback holds the address of the setting, not a copy, so a tap acts on the caller's
        // object. The binding made below brings the resulting flag back to the switch.
        SettingData* data = &setting;
        sw.onChanged = [data](bool value) { data->triggerEnabled(value); };
    }
    auto* toggle = new ZanthSwitcher(kit, sw);
    // Being disabled takes away only the callback and some opacity. The binding below is made in
    // either case, so a disabled switch still moves when the flag changes elsewhere.
    if (options.isDisabled) {
        auto* faded = new QGraphicsOpacityEffect(toggle);
        faded->setOpacity(0.7);
        toggle->setGraphicsEffect(faded);
    }
    s.trailing = toggle;
    auto* tile = new ZanthListTile(kit, std::move(s), parent);
    // The switch shows the setting's flag from now on, whoever changes it.
    bind(toggle, setting.bindableIsEnabled(), [toggle](bool enabled) { toggle->setValue(enabled); });
    return tile;
}

// Unlike setting(), this binds to nothing: the flag passed in is just the starting position, and
// later changes reach the caller through onChanged. The row gets no tap callback, so the switch is
// its one control.
ZanthListTile* ZanthListTile::switcher(KitContext& kit, bool switchedOn, std::function<void(bool)> onChanged,
                                       const QString& value, SwitcherOptions options, QWidget* parent) {
    ZanthSwitcher::Settings sw;
    sw.value = switchedOn;
    sw.onChanged = std::move(onChanged);
    sw.key = options.innerSwitchKey.value_or(QString());
    sw.semanticLabel = QStringLiteral("@idRowSwitcher");
    Settings s;
    s.value = value;
    s.padding = options.padding;
    s.trailing = new ZanthSwitcher(kit, sw);
    return new ZanthListTile(kit, std::move(s), parent);
}

} // namespace zanth
