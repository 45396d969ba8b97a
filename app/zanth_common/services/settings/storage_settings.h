#pragma once

#include "secure_store.h"
#include "zanth_common/models/calendar/calendar_place.h"
#include "zanth_common/models/notifications/notice_settings.h"
#include "zanth_common/models/user_preferences.h"

#include <boost/json/object.hpp>

#include <QCoroTask>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QSettings;

namespace zanth {

class SecureWriteQueue;
class ZanthUser;

// Key → default value, in the table's order.
class DefaultValues {
public:
    // Replaces an entry in place, or appends a new one.
    void set(const QString& key, QVariant value);
    // Invalid when the table has no such key.
    QVariant value(const QString& key) const;
    bool contains(const QString& key) const;
    const std::vector<std::pair<QString, QVariant>>& entries() const { return m_entries; }

private:
    std::vector<std::pair<QString, QVariant>> m_entries;
};

// Where the settings keep their values.
struct SettingsStores {
    // The preferences file (INI); empty: StorageSettings::defaultPreferencesPath().
    QString preferencesPath;
    // Null: an in-memory store, so nothing secure survives the run.
    std::shared_ptr<SecureStore> secureStore;
};

// What survives a restart on this device: a preferences file for typed values, and the secure
// store for secrets, read once at start into a cache that serves every read. Secure writes go
// to the cache at once and to the store through a queue (in call order, one after another).
// Setters named after a getter "isX" are "setX"; a std::nullopt argument writes the default.
// Every write that really changes a stored value is announced (valueChanged), so a store
// follows a preference instead of keeping a copy of it.
class StorageSettings : public QObject {
    Q_OBJECT
public:
    using SecureWriteFailureHandler = std::function<void(const QString& key, const QString& error)>;

    explicit StorageSettings(SettingsStores stores = {});
    virtual ~StorageSettings();
    StorageSettings(const StorageSettings&) = delete;
    StorageSettings& operator=(const StorageSettings&) = delete;

    // Opens both stores, runs the first-run wipe, reads the secure store, fills the headers.
    QCoro::Task<void> initStorage();
    // A first run ("isFirstRunKey" absent or true) empties the secure store.
    QCoro::Task<void> checkIsFirstRun();
    virtual DefaultValues defaultValues() const;
    // Resets the per-user values (logout); tokens only with removeAuthTokens.
    void clearUserData(bool removeAuthTokens = false);

    // The crash-report sample rate: 1.0 when "sentryCoverage" is true, else 0.1. Opens the
    // preferences file itself (empty path: the default one).
    static QCoro::Task<double> sentryCoverage(QString preferencesPath = {});
    static QString defaultPreferencesPath();
    // The default "noticesSettings" of each flavour: one JSON text per section.
    static QStringList mainNoticesSettings();
    static QStringList veskNoticesSettings();

    // The secure store itself, for a service that keeps a secret of its own there (the
    // messenger cache's key); null before initStorage.
    std::shared_ptr<SecureStore> secureStore() const { return m_stores.secureStore; }
    // False once the secure store turned out unavailable in this run (no Secret Service, a
    // locked keyring that timed out): what is written then lasts only until the program ends.
    bool isSecureStoreAvailable() const;
    // Finishes when every secure write started so far has reached the store.
    QCoro::Task<void> flushSecureWrites();
    // Called for a failed secure write (the key, never the value); for the crash reports.
    void setSecureWriteFailureHandler(SecureWriteFailureHandler handler);
    // Writes pending preference changes to the file now.
    void syncPreferences();

    bool isUnlocked() const { return m_isUnlocked; }
    void setUnlocked(bool unlocked) { m_isUnlocked = unlocked; }
    bool otherStatesInitialized() const { return m_otherStatesInitialized; }
    void setOtherStatesInitialized(bool initialized) { m_otherStatesInitialized = initialized; }
    // "App-Name" and "App-Version", for every HTTP client.
    const QMap<QString, QString>& appInfoHeaders() const { return m_appInfoHeaders; }

    // Secure store.
    QString accessToken() const;
    void setAccessToken(const QString& token);
    QString refreshToken() const;
    void setRefreshToken(const QString& token);
    QString pinCode() const;
    void setPinCode(const QString& pin);
    // Wrong PINs typed since the last right one; an unreadable count reads 0.
    int pinAttempts() const;
    void setPinAttempts(int count);
    // Wrong old PINs typed on the PIN change since the last right unlock, kept across openings.
    int pinChangeAttempts() const;
    void setPinChangeAttempts(int count);
    bool isPinCodeEntered() const;
    QString pushToken() const;
    void setPushToken(const QString& token);
    std::optional<QString> login() const;
    void setLogin(const std::optional<QString>& login);
    std::optional<QString> domain() const;
    void setDomain(const std::optional<QString>& domain);
    std::optional<QString> matrixUserId() const;
    void setMatrixUserId(const std::optional<QString>& userId);
    // Normalised (no default port, no bare ":"); none when the text does not parse.
    std::optional<QUrl> backendUri() const;
    void setBackendUri(const std::optional<QUrl>& uri);
    bool useBiometricAuth() const;
    void setUseBiometricAuth(std::optional<bool> use);
    void resetSpeechRecognizeDenied();

    // The signed-in user's record as JSON (typed by the user model's reader).
    std::optional<boost::json::object> user() const;
    void setUser(std::optional<boost::json::object> user);
    // The same record as an employee record; none when nothing is stored or it does not read.
    std::optional<ZanthUser> zanthUser() const;
    void setUser(const ZanthUser& user);
    bool isUserCorvane() const;

    // Preference flags with a default.
    bool showOnBoarding() const;
    void setShowOnBoarding(std::optional<bool> show);
    bool isCalendarPushAvailable() const;
    void setCalendarPushAvailable(std::optional<bool> available);
    bool animatedBackgroundAtHomePage() const;
    void setAnimatedBackgroundAtHomePage(std::optional<bool> animated);
    bool showFilterAll() const;
    void setShowFilterAll(std::optional<bool> show);
    bool showFilterToday() const;
    void setShowFilterToday(std::optional<bool> show);
    bool showFilterAssignedByMe() const;
    void setShowFilterAssignedByMe(std::optional<bool> show);
    bool showFilterCompleted() const;
    void setShowFilterCompleted(std::optional<bool> show);
    bool isMailEnabled() const;
    void setMailEnabled(std::optional<bool> enabled);
    bool isMyBoardEnabled() const;
    void setMyBoardEnabled(std::optional<bool> enabled);
    bool isVacationEnabled() const;
    void setVacationEnabled(std::optional<bool> enabled);
    void setPayslipEnabled(std::optional<bool> enabled);
    bool isManagerServiceEnabled() const;
    void setManagerServiceEnabled(std::optional<bool> enabled);
    bool isDepartmentsOrgStructure() const;
    void setDepartmentsOrgStructure(std::optional<bool> enabled);
    bool isLegacyQuizzesEnabled() const;
    void setLegacyQuizzesEnabled(std::optional<bool> enabled);
    bool isQuizzesEnabled() const;
    void setQuizzesEnabled(std::optional<bool> enabled);

    // Preference flags written as given.
    bool showWelcomeNotification() const;
    void setShowWelcomeNotification(bool show);
    bool isExperimentalFunctionsEnabled() const;
    void setExperimentalFunctionsEnabled(bool enabled);
    bool isWindowsOptimizedGraphicsModeEnabled() const;
    void setWindowsOptimizedGraphicsModeEnabled(bool enabled);
    bool isDisableWindowsLocalNotificationsEnabled() const;
    void setDisableWindowsLocalNotificationsEnabled(bool enabled);
    bool fullSentryCoverage() const;
    void setFullSentryCoverage(std::optional<bool> full);

    // Values that are only reset to their defaults.
    bool dontDisturb() const;
    void resetDontDisturb();
    void resetCalendarView();
    void resetShowFilterPlans();
    void resetShowFilterAssigned2me();
    void resetPickOutIntroViewed();
    void resetNoticesSettings();
    void resetUserRegionStatsSent();
    void resetUserDomainStatsSent();

    // JSON maps; a stored text that does not decode reads as the default.
    boost::json::object introsCompleted() const;
    void setIntrosCompleted(std::optional<boost::json::object> value);
    boost::json::object calendarScheduler() const;
    void setCalendarScheduler(std::optional<boost::json::object> value);
    boost::json::object notificationsSettingsAll() const;
    void setNotificationsSettingsAll(std::optional<boost::json::object> value);
    boost::json::object notificationsSettingsMotivation() const;
    void setNotificationsSettingsMotivation(std::optional<boost::json::object> value);
    boost::json::object notificationsSettingsQuizes() const;
    void setNotificationsSettingsQuizes(std::optional<boost::json::object> value);
    boost::json::object notificationsSettingsNews() const;
    void setNotificationsSettingsNews(std::optional<boost::json::object> value);
    boost::json::object notificationsSettingsIdeas() const;
    void setNotificationsSettingsIdeas(std::optional<boost::json::object> value);
    boost::json::object notificationsSettingsMessenger() const;
    void setNotificationsSettingsMessenger(std::optional<boost::json::object> value);
    boost::json::object notificationsSettingsClaims() const;
    void setNotificationsSettingsClaims(std::optional<boost::json::object> value);

    // Lists of JSON records; an entry that does not decode is skipped.
    std::vector<boost::json::object> callsLog() const;
    void setCallsLog(std::optional<std::vector<boost::json::object>> entries);
    // The log as records; an entry that does not read is skipped.
    std::vector<CallLog> callLogEntries() const;
    void addCallLog(const CallLog& entry);
    // The stored "noticesSettings", one per section in stored order; an entry that does not
    // read is skipped. Written only by resetNoticesSettings.
    std::vector<NoticeSettings> noticesSettings() const;
    std::vector<CalendarPlace> calendarPlaces() const;
    void setCalendarPlaces(std::optional<std::vector<CalendarPlace>> places);

    int highScoreGame() const;
    void setHighScoreGame(std::optional<int> score);
    // Milliseconds.
    int matrixRedactionTimeout() const;
    void setMatrixRedactionTimeout(std::optional<int> timeoutMs);
    int passedSteps() const;
    void setPassedSteps(std::optional<int> steps);

    QString version() const;
    void setVersion(const QString& version);
    QString appName() const;
    void setAppName(const QString& name);
    QString calendarType() const;
    void setCalendarType(const std::optional<QString>& type);

    ThemeMode themeMode() const;
    void setThemeMode(std::optional<ThemeMode> mode);
    std::optional<MotivationType> motivationType() const;
    void setMotivationType(std::optional<MotivationType> type);
    std::optional<QString> matrixVoipSyncFilterId() const;
    void setMatrixVoipSyncFilterId(const std::optional<QString>& filterId);

Q_SIGNALS:
    // A stored value changed; `key` is its name in the preferences file or the secure store
    // (never the value: some are secrets). Not emitted for a write of the value already stored,
    // nor when initStorage reads what was stored before.
    void valueChanged(const QString& key);
    // What the getters of the same name now read, after a change.
    void themeModeChanged(zanth::ThemeMode mode);
    void windowsOptimizedGraphicsModeChanged(bool enabled);
    void disableWindowsLocalNotificationsChanged(bool enabled);

protected:
    QSettings& preferences() const;

private:
    QCoro::Task<void> initAppInfoHeaders();
    void openPreferences() const;

    QString secureText(const QString& key) const;
    std::optional<QString> secureOptional(const QString& key) const;
    void writeSecure(const QString& key, const QString& value);
    void deleteSecure(const QString& key);
    // Every preference write goes through these two, so that a real change is announced.
    void storePreference(const QString& key, const QVariant& value);
    void removePreference(const QString& key);

    bool readBool(const QString& key, bool fallback) const;
    bool boolWithDefault(const QString& key) const;
    void writeBoolOrDefault(const QString& key, std::optional<bool> value);
    int intWithDefault(const QString& key) const;
    void writeIntOrDefault(const QString& key, std::optional<int> value);
    void writeDefault(const QString& key);
    boost::json::object jsonMap(const QString& key) const;
    void writeJsonMap(const QString& key, std::optional<boost::json::object> value);
    std::vector<boost::json::object> jsonList(const QString& key) const;

    SettingsStores m_stores;
    mutable std::unique_ptr<QSettings> m_storage;
    std::shared_ptr<SecureWriteQueue> m_secureWrites;
    bool m_secureStoreUnavailable = false;
    QHash<QString, QString> m_secureValues;
    bool m_isUnlocked = false;
    QMap<QString, QString> m_appInfoHeaders;
    bool m_otherStatesInitialized = false;
    mutable std::optional<boost::json::object> m_user;
};

} // namespace zanth
