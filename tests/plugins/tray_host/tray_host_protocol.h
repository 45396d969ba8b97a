#pragma once

// What the test tray host and the tests that drive it agree on.
namespace trayhost {

// Set for the program the host runs; its value is the host's bus name.
inline constexpr const char* environmentVariable = "LUMO_TRAY_HOST";
inline constexpr const char* controlService = "org.kde.StatusNotifierWatcher";
inline constexpr const char* controlPath = "/TrayHost";
inline constexpr const char* controlInterface = "org.lumo.TestTrayHost";

// Keys of Describe()'s answer; "Id", "Title", "Status" and "IconName" are the item's own properties.
inline constexpr const char* keyItem = "item";
inline constexpr const char* keyItemIsMenu = "itemIsMenu";
inline constexpr const char* keyIconPixmaps = "iconPixmaps";
inline constexpr const char* keyIconDigest = "iconDigest";
inline constexpr const char* keyToolTipTitle = "toolTipTitle";
inline constexpr const char* keyToolTipBody = "toolTipBody";
inline constexpr const char* keyMenuPath = "menuPath";
// The menu's visible entries in order; a separator is "-".
inline constexpr const char* keyMenuLabels = "menuLabels";

} // namespace trayhost
