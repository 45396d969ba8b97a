#pragma once

#include "zanth_common/ui/theme/zanth_theme.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>

namespace zanth {
class KitContext;
class UserServiceSettingsState;
class SettingData;
class ZanthListTile;
} // namespace zanth

namespace zanth::settings {

// The grey capitals over a group of rows ("БЕЗОПАСНОСТЬ"); with a tap it is a Tab stop too.
QWidget* sectionHeader(KitContext& kit, const QString& text, std::function<void()> onTap, QWidget* parent);
// A thin line across the page in the theme's divider colour.
QWidget* divider(KitContext& kit, QWidget* parent);
// A row that opens another page: the title, the arrow, named for the keyboard and a screen reader.
ZanthListTile* linkRow(KitContext& kit, const QString& id, const QString& title, std::function<void()> onTap,
                       QWidget* parent);
// The switch row of a setting, its switch named by the setting's title.
ZanthListTile* settingRow(KitContext& kit, SettingData& setting, const QString& id, bool disabled, QWidget* parent);
// A switch row the caller keeps; its switch is a Tab stop named by the title ("<id>Switch").
ZanthListTile* switchRow(KitContext& kit, const QString& id, const QString& title, std::function<void(bool)> onChanged,
                         QWidget* parent);
// The app bar of a settings page with its back arrow.
QWidget* settingsAppBar(KitContext& kit, const QString& title, std::function<void()> onBack, QWidget* parent);
// The widget filled with the theme's colour of that slot, following a theme switch; the pages
// fill their own ground, since a pop-up page lies over the one it opened from.
void themedBackground(KitContext& kit, QWidget* widget, Argb ThemeColors::*slot);
// A pop-up page lies over the page it came from: Tab goes round its own controls in reading order
// and never leaves it. Marks the page; cycleTab is its focusNextPrevChild.
void keepTabInside(QWidget* page);
bool cycleTab(QWidget* page, bool next);
// A scrolling column under the bar; the returned widget holds the rows.
QWidget* scrollingColumn(QWidget* page, const QString& name);

using ShowError = std::function<QCoro::Task<void>(QString error, QString requestId)>;
// The service store's error, a frame later, with its request id; the store forgets it as it shows.
void showServiceErrors(QWidget* page, UserServiceSettingsState* service, ShowError show);

} // namespace zanth::settings
