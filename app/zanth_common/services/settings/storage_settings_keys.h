#pragma once

// The names StorageSettings stores its values under, and the JSON helpers its files share.
// Private to storage_settings*.cpp: the names are the stored files' format.

#include <boost/json/value.hpp>

#include <QString>

#include <optional>

namespace zanth::storage_settings_internal {

namespace key {
// Secure store.
inline const QString accessToken = QStringLiteral("accessToken");
inline const QString refreshToken = QStringLiteral("refreshToken");
inline const QString user = QStringLiteral("user");
inline const QString login = QStringLiteral("login");
inline const QString domain = QStringLiteral("domain");
inline const QString pinCode = QStringLiteral("pinCodeKey");
inline const QString pinAttempts = QStringLiteral("pinAttemptsKey");
inline const QString pinChangeAttempts = QStringLiteral("pinChangeAttemptsKey");
inline const QString pushToken = QStringLiteral("pushToken");
inline const QString matrixUserId = QStringLiteral("matrixUserId");
inline const QString backendUri = QStringLiteral("backendUri");
inline const QString useBiometricAuth = QStringLiteral("useBiometricAuth");
inline const QString speechRecognizeDenied = QStringLiteral("speechRecognizeDenied");
// Preferences.
inline const QString showOnBoarding = QStringLiteral("showOnBoarding");
inline const QString showWelcomeNotification = QStringLiteral("showWelcomeNotification");
inline const QString isCalendarPushAvailable = QStringLiteral("isCalendarPushAvailableKey");
inline const QString calendarView = QStringLiteral("calendarViewKey");
inline const QString animatedBackgroundAtHomePage = QStringLiteral("animatedBackgroundAtHomePage");
inline const QString showFilterPlans = QStringLiteral("showFilterPlans");
inline const QString showFilterAll = QStringLiteral("showFilterAll");
inline const QString showFilterToday = QStringLiteral("showFilterToday");
inline const QString showFilterAssigned2me = QStringLiteral("showFilterAssigned2me");
inline const QString showFilterAssignedByMe = QStringLiteral("showFilterAssignedByMe");
inline const QString showFilterCompleted = QStringLiteral("showFilterCompleted");
inline const QString noticesSettings = QStringLiteral("noticesSettings");
inline const QString canDisturb = QStringLiteral("canDisturb");
inline const QString matrixRedactionTimeout = QStringLiteral("matrixRedactionTimeoutKey");
inline const QString isPickOutIntroViewed = QStringLiteral("isPickOutIntroViewed");
inline const QString introsCompleted = QStringLiteral("introsCompleted");
inline const QString callsLog = QStringLiteral("callsLog");
inline const QString calendarScheduler = QStringLiteral("calendarSchedulerKey");
inline const QString notificationsSettingsAll = QStringLiteral("notificationsSettingsAllKey");
inline const QString notificationsSettingsMotivation = QStringLiteral("notificationsSettingsMotivationKey");
inline const QString notificationsSettingsQuizes = QStringLiteral("notificationsSettingsQuizesKey");
inline const QString notificationsSettingsNews = QStringLiteral("notificationsSettingsNewsKey");
inline const QString notificationsSettingsIdeas = QStringLiteral("notificationsSettingsIdeasKey");
inline const QString notificationsSettingsMessenger = QStringLiteral("notificationsSettingsMessengerKey");
inline const QString notificationsSettingsClaims = QStringLiteral("notificationsSettingsClaimsKey");
inline const QString version = QStringLiteral("version");
inline const QString appName = QStringLiteral("appName");
inline const QString highScoreGame = QStringLiteral("highScoreGame");
inline const QString calendarType = QStringLiteral("calendarType");
inline const QString calendarPlaces = QStringLiteral("calendarPlaces");
inline const QString experimentalFunctions = QStringLiteral("experimentalFunctions");
inline const QString windowsOptimizedGraphicsMode = QStringLiteral("windowsOptimizedGraphicsMode");
inline const QString disableWindowsLocalNotifications = QStringLiteral("disableWindowsLocalNotifications");
inline const QString employeeSteps = QStringLiteral("employeeSteps");
inline const QString showMail = QStringLiteral("showMail");
inline const QString showMyBoard = QStringLiteral("showMyBoard");
inline const QString showVacation = QStringLiteral("showVacation");
inline const QString showPayslip = QStringLiteral("showPayslip");
inline const QString showManagerServiceEnabled = QStringLiteral("showManagerServiceEnabled");
inline const QString showDepartmentsOrgStructure = QStringLiteral("showDepartmentsOrgStructure");
inline const QString showLegacyQuizzes = QStringLiteral("showLegacyQuizzes");
inline const QString showQuizzes = QStringLiteral("showQuizzes");
// Preferences outside the defaults table.
inline const QString isFirstRun = QStringLiteral("isFirstRunKey");
inline const QString sentryCoverage = QStringLiteral("sentryCoverage");
inline const QString theme = QStringLiteral("theme");
inline const QString motivationType = QStringLiteral("motivationTypeKey");
inline const QString matrixVoipSyncFilter = QStringLiteral("matrixVoipSyncFilter");
inline const QString isUserRegionStatsSent = QStringLiteral("isUserRegionStatsSentKey");
inline const QString isUserDomainStatsSent = QStringLiteral("isUserDomainStatsSentKey");
} // namespace key

QString jsonText(const boost::json::value& value);
std::optional<boost::json::value> parseJson(const QString& text);

} // namespace zanth::storage_settings_internal
