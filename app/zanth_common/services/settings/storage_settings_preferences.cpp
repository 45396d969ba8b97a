#include "storage_settings.h"

#include "settings_log.h"
#include "storage_settings_keys.h"

#include <QSettings>

#include <utility>
#include <vector>

namespace zanth {

namespace key = storage_settings_internal::key;
using storage_settings_internal::jsonText;
using storage_settings_internal::parseJson;

namespace {

QString themeName(ThemeMode mode) {
    switch (mode) {
    case ThemeMode::system:
        return QStringLiteral("system");
    case ThemeMode::light:
        return QStringLiteral("light");
    case ThemeMode::dark:
        return QStringLiteral("dark");
    }
    return QStringLiteral("light");
}

} // namespace

// Flags with a default.

bool StorageSettings::showOnBoarding() const {
    return boolWithDefault(key::showOnBoarding);
}
void StorageSettings::setShowOnBoarding(std::optional<bool> show) {
    writeBoolOrDefault(key::showOnBoarding, show);
}
bool StorageSettings::isCalendarPushAvailable() const {
    return boolWithDefault(key::isCalendarPushAvailable);
}
void StorageSettings::setCalendarPushAvailable(std::optional<bool> available) {
    writeBoolOrDefault(key::isCalendarPushAvailable, available);
}
bool StorageSettings::animatedBackgroundAtHomePage() const {
    return boolWithDefault(key::animatedBackgroundAtHomePage);
}
void StorageSettings::setAnimatedBackgroundAtHomePage(std::optional<bool> animated) {
    writeBoolOrDefault(key::animatedBackgroundAtHomePage, animated);
}
bool StorageSettings::showFilterAll() const {
    return boolWithDefault(key::showFilterAll);
}
void StorageSettings::setShowFilterAll(std::optional<bool> show) {
    writeBoolOrDefault(key::showFilterAll, show);
}
bool StorageSettings::showFilterToday() const {
    return boolWithDefault(key::showFilterToday);
}
void StorageSettings::setShowFilterToday(std::optional<bool> show) {
    writeBoolOrDefault(key::showFilterToday, show);
}
bool StorageSettings::showFilterAssignedByMe() const {
    return boolWithDefault(key::showFilterAssignedByMe);
}
void StorageSettings::setShowFilterAssignedByMe(std::optional<bool> show) {
    writeBoolOrDefault(key::showFilterAssignedByMe, show);
}
bool StorageSettings::showFilterCompleted() const {
    return boolWithDefault(key::showFilterCompleted);
}
void StorageSettings::setShowFilterCompleted(std::optional<bool> show) {
    writeBoolOrDefault(key::showFilterCompleted, show);
}
bool StorageSettings::isMailEnabled() const {
    return boolWithDefault(key::showMail);
}
void StorageSettings::setMailEnabled(std::optional<bool> enabled) {
    writeBoolOrDefault(key::showMail, enabled);
}
bool StorageSettings::isMyBoardEnabled() const {
    return boolWithDefault(key::showMyBoard);
}
void StorageSettings::setMyBoardEnabled(std::optional<bool> enabled) {
    writeBoolOrDefault(key::showMyBoard, enabled);
}
bool StorageSettings::isVacationEnabled() const {
    return boolWithDefault(key::showVacation);
}
void StorageSettings::setVacationEnabled(std::optional<bool> enabled) {
    writeBoolOrDefault(key::showVacation, enabled);
}
void StorageSettings::setPayslipEnabled(std::optional<bool> enabled) {
    writeBoolOrDefault(key::showPayslip, enabled);
}
bool StorageSettings::isManagerServiceEnabled() const {
    return boolWithDefault(key::showManagerServiceEnabled);
}
void StorageSettings::setManagerServiceEnabled(std::optional<bool> enabled) {
    writeBoolOrDefault(key::showManagerServiceEnabled, enabled);
}
bool StorageSettings::isDepartmentsOrgStructure() const {
    return boolWithDefault(key::showDepartmentsOrgStructure);
}
void StorageSettings::setDepartmentsOrgStructure(std::optional<bool> enabled) {
    writeBoolOrDefault(key::showDepartmentsOrgStructure, enabled);
}
bool StorageSettings::isLegacyQuizzesEnabled() const {
    return boolWithDefault(key::showLegacyQuizzes);
}
void StorageSettings::setLegacyQuizzesEnabled(std::optional<bool> enabled) {
    writeBoolOrDefault(key::showLegacyQuizzes, enabled);
}
bool StorageSettings::isQuizzesEnabled() const {
    return boolWithDefault(key::showQuizzes);
}
void StorageSettings::setQuizzesEnabled(std::optional<bool> enabled) {
    writeBoolOrDefault(key::showQuizzes, enabled);
}

// Flags written as given.

bool StorageSettings::showWelcomeNotification() const {
    return boolWithDefault(key::showWelcomeNotification);
}
void StorageSettings::setShowWelcomeNotification(bool show) {
    storePreference(key::showWelcomeNotification, show);
}
bool StorageSettings::isExperimentalFunctionsEnabled() const {
    return boolWithDefault(key::experimentalFunctions);
}
void StorageSettings::setExperimentalFunctionsEnabled(bool enabled) {
    storePreference(key::experimentalFunctions, enabled);
}
bool StorageSettings::isWindowsOptimizedGraphicsModeEnabled() const {
    return boolWithDefault(key::windowsOptimizedGraphicsMode);
}
void StorageSettings::setWindowsOptimizedGraphicsModeEnabled(bool enabled) {
    const bool before = isWindowsOptimizedGraphicsModeEnabled();
    storePreference(key::windowsOptimizedGraphicsMode, enabled);
    if (enabled != before)
        emit windowsOptimizedGraphicsModeChanged(enabled);
}
bool StorageSettings::isDisableWindowsLocalNotificationsEnabled() const {
    return boolWithDefault(key::disableWindowsLocalNotifications);
}
void StorageSettings::setDisableWindowsLocalNotificationsEnabled(bool enabled) {
    const bool before = isDisableWindowsLocalNotificationsEnabled();
    storePreference(key::disableWindowsLocalNotifications, enabled);
    if (enabled != before)
        emit disableWindowsLocalNotificationsChanged(enabled);
}
bool StorageSettings::fullSentryCoverage() const {
    return readBool(key::sentryCoverage, false);
}
void StorageSettings::setFullSentryCoverage(std::optional<bool> full) {
    storePreference(key::sentryCoverage, full.value_or(false));
}

// Reset only.

bool StorageSettings::dontDisturb() const {
    return boolWithDefault(key::canDisturb);
}
void StorageSettings::resetDontDisturb() {
    writeDefault(key::canDisturb);
}
void StorageSettings::resetCalendarView() {
    writeDefault(key::calendarView);
}
void StorageSettings::resetShowFilterPlans() {
    writeDefault(key::showFilterPlans);
}
void StorageSettings::resetShowFilterAssigned2me() {
    writeDefault(key::showFilterAssigned2me);
}
void StorageSettings::resetPickOutIntroViewed() {
    writeDefault(key::isPickOutIntroViewed);
}
void StorageSettings::resetNoticesSettings() {
    writeDefault(key::noticesSettings);
}
void StorageSettings::resetUserRegionStatsSent() {
    storePreference(key::isUserRegionStatsSent, false);
}
void StorageSettings::resetUserDomainStatsSent() {
    storePreference(key::isUserDomainStatsSent, false);
}

// JSON maps.

boost::json::object StorageSettings::introsCompleted() const {
    return jsonMap(key::introsCompleted);
}
void StorageSettings::setIntrosCompleted(std::optional<boost::json::object> value) {
    writeJsonMap(key::introsCompleted, std::move(value));
}
boost::json::object StorageSettings::calendarScheduler() const {
    return jsonMap(key::calendarScheduler);
}
void StorageSettings::setCalendarScheduler(std::optional<boost::json::object> value) {
    writeJsonMap(key::calendarScheduler, std::move(value));
}
boost::json::object StorageSettings::notificationsSettingsAll() const {
    return jsonMap(key::notificationsSettingsAll);
}
void StorageSettings::setNotificationsSettingsAll(std::optional<boost::json::object> value) {
    writeJsonMap(key::notificationsSettingsAll, std::move(value));
}
boost::json::object StorageSettings::notificationsSettingsMotivation() const {
    return jsonMap(key::notificationsSettingsMotivation);
}
void StorageSettings::setNotificationsSettingsMotivation(std::optional<boost::json::object> value) {
    writeJsonMap(key::notificationsSettingsMotivation, std::move(value));
}
boost::json::object StorageSettings::notificationsSettingsQuizes() const {
    return jsonMap(key::notificationsSettingsQuizes);
}
void StorageSettings::setNotificationsSettingsQuizes(std::optional<boost::json::object> value) {
    writeJsonMap(key::notificationsSettingsQuizes, std::move(value));
}
boost::json::object StorageSettings::notificationsSettingsNews() const {
    return jsonMap(key::notificationsSettingsNews);
}
void StorageSettings::setNotificationsSettingsNews(std::optional<boost::json::object> value) {
    writeJsonMap(key::notificationsSettingsNews, std::move(value));
}
boost::json::object StorageSettings::notificationsSettingsIdeas() const {
    return jsonMap(key::notificationsSettingsIdeas);
}
void StorageSettings::setNotificationsSettingsIdeas(std::optional<boost::json::object> value) {
    writeJsonMap(key::notificationsSettingsIdeas, std::move(value));
}
boost::json::object StorageSettings::notificationsSettingsMessenger() const {
    return jsonMap(key::notificationsSettingsMessenger);
}
void StorageSettings::setNotificationsSettingsMessenger(std::optional<boost::json::object> value) {
    writeJsonMap(key::notificationsSettingsMessenger, std::move(value));
}
boost::json::object StorageSettings::notificationsSettingsClaims() const {
    return jsonMap(key::notificationsSettingsClaims);
}
void StorageSettings::setNotificationsSettingsClaims(std::optional<boost::json::object> value) {
    writeJsonMap(key::notificationsSettingsClaims, std::move(value));
}

// Lists of records.

std::vector<boost::json::object> StorageSettings::callsLog() const {
    return jsonList(key::callsLog);
}
void StorageSettings::setCallsLog(std::optional<std::vector<boost::json::object>> entries) {
    if (!entries) {
        writeDefault(key::callsLog);
        return;
    }
    QStringList texts;
    for (const auto& entry : *entries)
        texts << jsonText(entry);
    storePreference(key::callsLog, texts);
}

std::vector<CalendarPlace> StorageSettings::calendarPlaces() const {
    std::vector<CalendarPlace> places;
    for (const auto& record : jsonList(key::calendarPlaces)) {
        if (auto place = CalendarPlace::fromJson(record))
            places.push_back(std::move(*place));
        else
            qCWarning(lcSettings) << "a stored calendar place does not decode; skipped";
    }
    return places;
}
void StorageSettings::setCalendarPlaces(std::optional<std::vector<CalendarPlace>> places) {
    if (!places) {
        writeDefault(key::calendarPlaces);
        return;
    }
    QStringList texts;
    for (const auto& place : *places)
        texts << jsonText(place.toJson());
    storePreference(key::calendarPlaces, texts);
}

// Numbers.

int StorageSettings::highScoreGame() const {
    return intWithDefault(key::highScoreGame);
}
void StorageSettings::setHighScoreGame(std::optional<int> score) {
    writeIntOrDefault(key::highScoreGame, score);
}
int StorageSettings::matrixRedactionTimeout() const {
    return intWithDefault(key::matrixRedactionTimeout);
}
void StorageSettings::setMatrixRedactionTimeout(std::optional<int> timeoutMs) {
    writeIntOrDefault(key::matrixRedactionTimeout, timeoutMs);
}
int StorageSettings::passedSteps() const {
    return intWithDefault(key::employeeSteps);
}
void StorageSettings::setPassedSteps(std::optional<int> steps) {
    writeIntOrDefault(key::employeeSteps, steps);
}

// Texts.

QString StorageSettings::version() const {
    const QVariant stored = preferences().value(key::version);
    return stored.isValid() ? stored.toString() : defaultValues().value(key::version).toString();
}
void StorageSettings::setVersion(const QString& version) {
    storePreference(key::version, version);
}
QString StorageSettings::appName() const {
    const QVariant stored = preferences().value(key::appName);
    return stored.isValid() ? stored.toString() : defaultValues().value(key::appName).toString();
}
void StorageSettings::setAppName(const QString& name) {
    storePreference(key::appName, name);
}
QString StorageSettings::calendarType() const {
    const QVariant stored = preferences().value(key::calendarType);
    return stored.isValid() ? stored.toString() : defaultValues().value(key::calendarType).toString();
}
void StorageSettings::setCalendarType(const std::optional<QString>& type) {
    if (type)
        storePreference(key::calendarType, *type);
    else
        writeDefault(key::calendarType);
}

// Enumerations.

ThemeMode StorageSettings::themeMode() const {
    const QString stored = preferences().value(key::theme).toString();
    for (ThemeMode mode : {ThemeMode::system, ThemeMode::light, ThemeMode::dark}) {
        if (themeName(mode) == stored)
            return mode;
    }
    return ThemeMode::light;
}
void StorageSettings::setThemeMode(std::optional<ThemeMode> mode) {
    const ThemeMode before = themeMode();
    const ThemeMode after = mode.value_or(ThemeMode::light);
    storePreference(key::theme, themeName(after));
    if (after != before)
        emit themeModeChanged(after);
}

std::optional<MotivationType> StorageSettings::motivationType() const {
    const QVariant stored = preferences().value(key::motivationType);
    if (!stored.isValid())
        return std::nullopt;
    const QString text = stored.toString();
    if (text == QLatin1String("SCORE_MSB"))
        return MotivationType::scoreMsb;
    if (text == QLatin1String("RETAIL"))
        return MotivationType::retail;
    return MotivationType::unknown;
}
void StorageSettings::setMotivationType(std::optional<MotivationType> type) {
    if (!type) {
        removePreference(key::motivationType);
        return;
    }
    switch (*type) {
    case MotivationType::scoreMsb:
        storePreference(key::motivationType, QStringLiteral("SCORE_MSB"));
        break;
    case MotivationType::retail:
        storePreference(key::motivationType, QStringLiteral("RETAIL"));
        break;
    case MotivationType::unknown:
        storePreference(key::motivationType, QStringLiteral("unknown"));
        break;
    }
}

std::optional<QString> StorageSettings::matrixVoipSyncFilterId() const {
    const QVariant stored = preferences().value(key::matrixVoipSyncFilter);
    if (!stored.isValid())
        return std::nullopt;
    return stored.toString();
}
void StorageSettings::setMatrixVoipSyncFilterId(const std::optional<QString>& filterId) {
    if (filterId)
        storePreference(key::matrixVoipSyncFilter, *filterId);
    else
        removePreference(key::matrixVoipSyncFilter);
}

std::vector<CallLog> StorageSettings::callLogEntries() const {
    std::vector<CallLog> entries;
    for (const boost::json::object& entry : callsLog()) {
        try {
            entries.push_back(CallLog::fromJson(entry));
        } catch (const std::exception&) {
            // an unreadable entry is skipped like an undecodable one
        }
    }
    return entries;
}

std::vector<NoticeSettings> StorageSettings::noticesSettings() const {
    std::vector<NoticeSettings> sections;
    for (const boost::json::object& entry : jsonList(key::noticesSettings)) {
        try {
            sections.push_back(NoticeSettings::fromJson(entry));
        } catch (const std::exception&) {
            // an unreadable entry is skipped like an undecodable one
        }
    }
    return sections;
}

void StorageSettings::addCallLog(const CallLog& entry) {
    std::vector<boost::json::object> entries = callsLog();
    entries.push_back(entry.toJson());
    setCallsLog(std::move(entries));
}
} // namespace zanth
