/*
 * Shows the theme modes as a group of radio rows over ThemeState. A tap only sets the mode in the
 * store; the marks move when the store's binding reports the new mode, so the rows need not know
 * of each other. Without a store the rows are drawn unmarked and taps do nothing.
 */
#include "theme_settings_page.h"

#include "zanth_common/stores/theme_state.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_checkbox.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/primitives/accessible_role.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_settings/ui/settings_rows.h"

#include <QVBoxLayout>

namespace zanth::settings {

ThemeSettingsPage::ThemeSettingsPage(SettingsPagesContext context, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ThemeSettingsPage"));
    KitContext& kit = *context.kit;
    themedBackground(kit, this, &ThemeColors::background);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(settingsAppBar(kit, QStringLiteral("Настройки темы"), context.close, this));
    QWidget* content = scrollingColumn(this, QStringLiteral("ThemeSettingsContent"));
    auto* list = static_cast<QVBoxLayout*>(content->layout());
    list->addSpacing(12);
    ThemeState* theme = context.theme;
    struct Choice {
        ThemeMode mode;
        const char* id;
        QString title;
    };
    const Choice choices[] = {
        {ThemeMode::light, "ThemeLightRow", QStringLiteral("Всегда светлая")},
        {ThemeMode::dark, "ThemeDarkRow", QStringLiteral("Всегда темная")},
        {ThemeMode::system, "ThemeSystemRow", QStringLiteral("Системная")},
    };
    for (const Choice& choice : choices) {
        // Copied out, because the callbacks outlive the choices array, which ends with the
        // constructor.
        const ThemeMode mode = choice.mode;
        auto choose = [theme, mode] {
            if (theme)
                theme->setThemeMode(mode);
        };
        ZanthListTile::Settings row;
        row.value = choice.title;
        row.onTap = choose;
        row.semanticLabelValue = choice.title;
        ZanthCheckbox::Settings radio;
        radio.shape = ZanthCheckboxShape::circle;
        // With the dark mode stored, the light row gets false, the dark row true and the system
        // row false.
        radio.value = theme && theme->themeMode() == mode;
        // A click on the mark itself does the same as a tap on the row.
        radio.onChanged = [choose](bool) { choose(); };
        auto* mark = new ZanthCheckbox(kit, radio);
        // The row is the one keyboard stop: it carries the focus ring and the radio role, and a
        // focusable mark would add a second stop for the same choice.
        mark->setFocusPolicy(Qt::NoFocus);
        row.trailing = mark;
        auto* tile = new ZanthListTile(kit, row, content);
        tile->setObjectName(QString::fromLatin1(choice.id));
        tile->setAccessibleName(choice.title);
        accessible::setRole(tile, QAccessible::RadioButton);
        FocusRing::attach(tile);
        // Each row compares the current mode with its own, so going from dark to system clears one
        // mark and sets another. The tile's checked state is set along with the mark, because
        // assistive tools read the tile.
        if (theme)
            bind(mark, theme->bindableThemeMode(), [mark, tile, mode](ThemeMode current) {
                mark->setValue(current == mode);
                accessible::setChecked(tile, current == mode);
            });
        list->addWidget(tile);
    }
    list->addStretch(1);
}

} // namespace zanth::settings
