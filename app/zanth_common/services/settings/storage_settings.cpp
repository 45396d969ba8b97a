#include "storage_settings.h"

#include "backends.h"
#include "in_memory_secure_store.h"
#include "login_domain.h"
#include "package_info.h"
#include "secure_write_queue.h"
#include "settings_log.h"
#include "zanth_common/models/user/zanth_user.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace zanth {

namespace {

namespace key {
// Secure store.
const QString accessToken = QStringLiteral("accessToken");
const QString refreshToken = QStringLiteral("refreshToken");
const QString user = QStringLiteral("user");
const QString login = QStringLiteral("login");
const QString domain = QStringLiteral("domain");
const QString pinCode = QStringLiteral("pinCodeKey");
const QString pinAttempts = QStringLiteral("pinAttemptsKey");
const QString pushToken = QStringLiteral("pushToken");
const QString matrixUserId = QStringLiteral("matrixUserId");
const QString backendUri = QStringLiteral("backendUri");
const QString useBiometricAuth = QStringLiteral("useBiometricAuth");
const QString speechRecognizeDenied = QStringLiteral("speechRecognizeDenied");
// Preferences.
const QString showOnBoarding = QStringLiteral("showOnBoarding");
const QString showWelcomeNotification = QStringLiteral("showWelcomeNotification");
const QString isCalendarPushAvailable = QStringLiteral("isCalendarPushAvailableKey");
const QString calendarView = QStringLiteral("calendarViewKey");
const QString animatedBackgroundAtHomePage = QStringLiteral("animatedBackgroundAtHomePage");
const QString showFilterPlans = QStringLiteral("showFilterPlans");
const QString showFilterAll = QStringLiteral("showFilterAll");
const QString showFilterToday = QStringLiteral("showFilterToday");
const QString showFilterAssigned2me = QStringLiteral("showFilterAssigned2me");
const QString showFilterAssignedByMe = QStringLiteral("showFilterAssignedByMe");
const QString showFilterCompleted = QStringLiteral("showFilterCompleted");
const QString noticesSettings = QStringLiteral("noticesSettings");
const QString canDisturb = QStringLiteral("canDisturb");
const QString matrixRedactionTimeout = QStringLiteral("matrixRedactionTimeoutKey");
const QString isPickOutIntroViewed = QStringLiteral("isPickOutIntroViewed");
const QString introsCompleted = QStringLiteral("introsCompleted");
const QString callsLog = QStringLiteral("callsLog");
const QString calendarScheduler = QStringLiteral("calendarSchedulerKey");
const QString notificationsSettingsAll = QStringLiteral("notificationsSettingsAllKey");
const QString notificationsSettingsMotivation = QStringLiteral("notificationsSettingsMotivationKey");
const QString notificationsSettingsQuizes = QStringLiteral("notificationsSettingsQuizesKey");
const QString notificationsSettingsNews = QStringLiteral("notificationsSettingsNewsKey");
const QString notificationsSettingsIdeas = QStringLiteral("notificationsSettingsIdeasKey");
const QString notificationsSettingsMessenger = QStringLiteral("notificationsSettingsMessengerKey");
const QString notificationsSettingsClaims = QStringLiteral("notificationsSettingsClaimsKey");
const QString version = QStringLiteral("version");
const QString appName = QStringLiteral("appName");
const QString highScoreGame = QStringLiteral("highScoreGame");
const QString calendarType = QStringLiteral("calendarType");
const QString calendarPlaces = QStringLiteral("calendarPlaces");
const QString experimentalFunctions = QStringLiteral("experimentalFunctions");
const QString windowsOptimizedGraphicsMode = QStringLiteral("windowsOptimizedGraphicsMode");
const QString disableWindowsLocalNotifications = QStringLiteral("disableWindowsLocalNotifications");
const QString employeeSteps = QStringLiteral("employeeSteps");
const QString showMail = QStringLiteral("showMail");
const QString showMyBoard = QStringLiteral("showMyBoard");
const QString showVacation = QStringLiteral("showVacation");
const QString showPayslip = QStringLiteral("showPayslip");
const QString showManagerServiceEnabled = QStringLiteral("showManagerServiceEnabled");
const QString showDepartmentsOrgStructure = QStringLiteral("showDepartmentsOrgStructure");
const QString showLegacyQuizzes = QStringLiteral("showLegacyQuizzes");
const QString showQuizzes = QStringLiteral("showQuizzes");
// Preferences outside the defaults table.
const QString isFirstRun = QStringLiteral("isFirstRunKey");
const QString sentryCoverage = QStringLiteral("sentryCoverage");
const QString theme = QStringLiteral("theme");
const QString motivationType = QStringLiteral("motivationTypeKey");
const QString matrixVoipSyncFilter = QStringLiteral("matrixVoipSyncFilter");
const QString isUserRegionStatsSent = QStringLiteral("isUserRegionStatsSentKey");
const QString isUserDomainStatsSent = QStringLiteral("isUserDomainStatsSentKey");
} // namespace key

// The App-Name every client sends, whatever the flavour.
const QString kAppInfoName = QStringLiteral("brightdesk (Windows messengerOnly)");
constexpr int kDefaultRedactionTimeoutMs = 900000;

QString jsonText(const boost::json::value& value) {
    return QString::fromStdString(boost::json::serialize(value));
}

std::optional<boost::json::value> parseJson(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    boost::system::error_code error;
    boost::json::value parsed = boost::json::parse(std::string_view(utf8.constData(), utf8.size()), error);
    if (error)
        return std::nullopt;
    return parsed;
}

std::optional<bool> parseBool(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return std::nullopt;
}

std::optional<int> parseInt(const QVariant& value) {
    if (!value.isValid() || value.typeId() == QMetaType::QVariantMap)
        return std::nullopt;
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

// Whether a write of `after` leaves the stored value as it was. Read back from the INI file in a
// new process a value is text ("true", "5", one element of a list), so equal texts count as equal.
bool sameStoredValue(const QVariant& before, const QVariant& after) {
    if (!before.isValid())
        return false;
    if (before == after)
        return true;
    return before.canConvert<QString>() && after.canConvert<QString>() &&
           before.toString() == after.toString();
}

QStringList noticesSettingsList(const std::vector<const char*>& entries) {
    QStringList list;
    for (const char* entry : entries) {
        boost::json::object settings;
        settings["entry"] = entry;
        settings["showPush"] = true;
        settings["showAtMainPage"] = true;
        settings["showMessengerInvites"] = false;
        settings["showMessengerPrivateMessages"] = false;
        settings["showMessengerMessageContent"] = false;
        list << jsonText(settings);
    }
    return list;
}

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

QStringList StorageSettings::mainNoticesSettings() {
    return noticesSettingsList(
        {"all", "calendar", "quizes", "tasks", "news", "requests", "ideas", "motivation", "checkcode"});
}

QStringList StorageSettings::veskNoticesSettings() {
    return noticesSettingsList({"all", "news", "checkcode"});
}

void DefaultValues::set(const QString& key, QVariant value) {
    for (auto& entry : m_entries) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    }
    m_entries.emplace_back(key, std::move(value));
}

QVariant DefaultValues::value(const QString& key) const {
    for (const auto& entry : m_entries) {
        if (entry.first == key)
            return entry.second;
    }
    return {};
}

bool DefaultValues::contains(const QString& key) const {
    for (const auto& entry : m_entries) {
        if (entry.first == key)
            return true;
    }
    return false;
}

StorageSettings::StorageSettings(SettingsStores stores) : m_stores(std::move(stores)) {}

StorageSettings::~StorageSettings() {
    if (m_storage)
        m_storage->sync();
}

namespace {

// Only the user reads the preferences: the file is made 0600 before Qt writes it (Qt's writes
// keep the mode of the file they replace), and a file of an earlier run is narrowed to that.
void keepPrivate(const QString& path) {
    constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QFile file(path);
    if (!file.exists()) {
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return;
        file.close();
    }
    if (!file.setPermissions(kOwnerOnly))
        qCWarning(lcSettings).noquote() << "preferences file" << path << "cannot be made private";
}

} // namespace

QString StorageSettings::defaultPreferencesPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/preferences.ini");
}

void StorageSettings::openPreferences() const {
    if (m_storage)
        return;
    const QString path =
        m_stores.preferencesPath.isEmpty() ? defaultPreferencesPath() : m_stores.preferencesPath;
    QDir().mkpath(QFileInfo(path).absolutePath());
    keepPrivate(path);
    m_storage = std::make_unique<QSettings>(path, QSettings::IniFormat);
    if (m_storage->status() == QSettings::FormatError) {
        // Keep the unreadable file for a person to look at; start from the defaults.
        const QString aside = path + QStringLiteral(".broken-") +
                              QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss"));
        m_storage.reset();
        const bool moved = QFile::rename(path, aside);
        qCWarning(lcSettings).noquote()
            << "preferences file" << path << "does not parse;"
            << (moved ? "moved to " + aside : QStringLiteral("it could not be moved"))
            << "and the defaults apply";
        keepPrivate(path);
        m_storage = std::make_unique<QSettings>(path, QSettings::IniFormat);
    } else if (m_storage->status() == QSettings::AccessError) {
        qCWarning(lcSettings).noquote()
            << "preferences file" << path << "cannot be accessed; the defaults apply";
    }
}

QSettings& StorageSettings::preferences() const {
    openPreferences();
    return *m_storage;
}

void StorageSettings::syncPreferences() {
    preferences().sync();
}

QCoro::Task<void> StorageSettings::initStorage() {
    openPreferences();
    if (!m_stores.secureStore) {
        qCWarning(lcSettings) << "no secure store given: secrets are kept in memory for this run only";
        m_stores.secureStore = std::make_shared<InMemorySecureStore>();
    }
    m_secureWrites = std::make_shared<SecureWriteQueue>(m_stores.secureStore);
    auto checkingFirstRun = checkIsFirstRun();
    co_await std::move(checkingFirstRun);
    auto reading = m_stores.secureStore->readAll();
    const SecureStoreContents contents = co_await std::move(reading);
    m_secureStoreUnavailable = contents.status.unavailable;
    // An unavailable store has logged why itself.
    if (!contents.status.ok && !contents.status.unavailable) {
        qCWarning(lcSettings).noquote()
            << QStringLiteral("the secure store cannot be read (%1): the program starts "
                              "without stored credentials")
                   .arg(contents.status.error);
    }
    // Values written while the read ran are newer than what it found.
    QHash<QString, QString> values = contents.values;
    for (auto it = m_secureValues.cbegin(); it != m_secureValues.cend(); ++it)
        values.insert(it.key(), it.value());
    // Whoever read the settings before the store answered (the REST client keeps the token it
    // read) must hear of what it brought.
    const QHash<QString, QString> before = std::exchange(m_secureValues, std::move(values));
    for (auto it = m_secureValues.cbegin(); it != m_secureValues.cend(); ++it) {
        const auto was = before.constFind(it.key());
        if (was == before.cend() || *was != it.value())
            emit valueChanged(it.key());
    }
    auto initializingHeaders = initAppInfoHeaders();
    co_await std::move(initializingHeaders);
    m_otherStatesInitialized = false;
}

bool StorageSettings::isSecureStoreAvailable() const {
    return !m_secureStoreUnavailable && !(m_secureWrites && m_secureWrites->foundUnavailable());
}

QCoro::Task<void> StorageSettings::checkIsFirstRun() {
    const QVariant stored = preferences().value(key::isFirstRun);
    if (stored.isValid() && parseBool(stored) == false)
        co_return;
    auto wiping = m_stores.secureStore->removeAll();
    const SecureStoreStatus wiped = co_await std::move(wiping);
    // Marked done only once done: a keyring that comes back later must still lose what an
    // earlier installation left in it.
    if (!wiped.ok) {
        qCWarning(lcSettings).noquote() << "first run: the secure store could not be emptied"
                                        << (wiped.unavailable ? QStringLiteral("(unavailable)") : wiped.error)
                                        << "; the next start tries again";
        co_return;
    }
    storePreference(key::isFirstRun, false);
}

QCoro::Task<void> StorageSettings::initAppInfoHeaders() {
    const PackageInfo package = PackageInfo::installed();
    m_appInfoHeaders.clear();
    m_appInfoHeaders.insert(QStringLiteral("App-Name"), kAppInfoName);
    m_appInfoHeaders.insert(QStringLiteral("App-Version"), package.versionWithoutBuild());
    qCDebug(lcSettings) << "app info headers" << m_appInfoHeaders;
    setAppName(kAppInfoName);
    co_return;
}

DefaultValues StorageSettings::defaultValues() const {
    DefaultValues table;
    table.set(key::showOnBoarding, false);
    table.set(key::showWelcomeNotification, false);
    table.set(key::isCalendarPushAvailable, true);
    table.set(key::calendarView, QStringLiteral("TIMETABLE"));
    table.set(key::animatedBackgroundAtHomePage, true);
    table.set(key::showFilterPlans, true);
    table.set(key::showFilterAll, true);
    table.set(key::showFilterToday, true);
    table.set(key::showFilterAssigned2me, true);
    table.set(key::showFilterAssignedByMe, true);
    table.set(key::showFilterCompleted, true);
    table.set(key::useBiometricAuth, false);
    table.set(key::noticesSettings, mainNoticesSettings());
    table.set(key::canDisturb, false);
    table.set(key::matrixRedactionTimeout, kDefaultRedactionTimeoutMs);
    table.set(key::isPickOutIntroViewed, false);
    table.set(key::backendUri, BackendsName::fullUrl(Backends::prod));
    table.set(key::introsCompleted, QStringLiteral("{}"));
    table.set(key::callsLog, QStringList());
    table.set(key::calendarScheduler, QStringLiteral("{}"));
    table.set(key::notificationsSettingsAll, QStringLiteral("{}"));
    table.set(key::notificationsSettingsMotivation, QStringLiteral("{}"));
    table.set(key::notificationsSettingsQuizes, QStringLiteral("{}"));
    table.set(key::notificationsSettingsNews, QStringLiteral("{}"));
    table.set(key::notificationsSettingsIdeas, QStringLiteral("{}"));
    table.set(key::notificationsSettingsMessenger, QStringLiteral("{}"));
    table.set(key::notificationsSettingsClaims, QStringLiteral("{}"));
    table.set(key::version, QStringLiteral("0.0.1"));
    table.set(key::appName, QStringLiteral("mainhall"));
    table.set(key::highScoreGame, 0);
    table.set(key::calendarType, QStringLiteral("TIMETABLE"));
    table.set(key::calendarPlaces, QStringList());
    table.set(key::experimentalFunctions, false);
    table.set(key::windowsOptimizedGraphicsMode, false);
    table.set(key::disableWindowsLocalNotifications, false);
    table.set(key::employeeSteps, QVariantMap()); // an empty map, which reads as no number
    table.set(key::showMail, true);
    table.set(key::showMyBoard, true);
    table.set(key::showVacation, true);
    table.set(key::showPayslip, true);
    table.set(key::showManagerServiceEnabled, true);
    table.set(key::showDepartmentsOrgStructure, true);
    table.set(key::showLegacyQuizzes, false);
    table.set(key::showQuizzes, true);
    return table;
}

void StorageSettings::clearUserData(bool removeAuthTokens) {
    if (removeAuthTokens) {
        setAccessToken({});
        setRefreshToken({});
    }
    setUser(std::nullopt);
    setPushToken({});
    setPinCode({});
    setPinAttempts(0);
    m_isUnlocked = false;

    setShowOnBoarding(std::nullopt);
    resetCalendarView();
    setAnimatedBackgroundAtHomePage(std::nullopt);
    resetShowFilterPlans();
    setShowFilterAll(std::nullopt);
    setShowFilterToday(std::nullopt);
    resetShowFilterAssigned2me();
    setShowFilterAssignedByMe(std::nullopt);
    setShowFilterCompleted(std::nullopt);
    setUseBiometricAuth(std::nullopt);
    resetNoticesSettings();
    resetDontDisturb();
    setMatrixUserId(std::nullopt);
    setMatrixVoipSyncFilterId(std::nullopt);
    setMatrixRedactionTimeout(std::nullopt);
    resetPickOutIntroViewed();
    setIntrosCompleted(std::nullopt);
    resetSpeechRecognizeDenied();
    setCallsLog(std::nullopt);
    resetUserDomainStatsSent();
    resetUserRegionStatsSent();
    setFullSentryCoverage(std::nullopt);
    setMotivationType(std::nullopt);
}

QCoro::Task<double> StorageSettings::sentryCoverage(QString preferencesPath) {
    QSettings storage(preferencesPath.isEmpty() ? defaultPreferencesPath() : preferencesPath,
                      QSettings::IniFormat);
    co_return parseBool(storage.value(key::sentryCoverage)).value_or(false) ? 1.0 : 0.1;
}

QCoro::Task<void> StorageSettings::flushSecureWrites() {
    if (m_secureWrites) {
        auto flushing = m_secureWrites->flush();
        co_await std::move(flushing);
    }
}

void StorageSettings::setSecureWriteFailureHandler(SecureWriteFailureHandler handler) {
    if (m_secureWrites)
        m_secureWrites->setFailureHandler(std::move(handler));
    else
        qCWarning(lcSettings) << "secure write failure handler set before initStorage: ignored";
}

// Secure store.

QString StorageSettings::secureText(const QString& key) const {
    return m_secureValues.value(key);
}

std::optional<QString> StorageSettings::secureOptional(const QString& key) const {
    const auto it = m_secureValues.constFind(key);
    if (it == m_secureValues.constEnd())
        return std::nullopt;
    return *it;
}

void StorageSettings::writeSecure(const QString& key, const QString& value) {
    const auto before = m_secureValues.constFind(key);
    const bool changed = before == m_secureValues.constEnd() || *before != value;
    m_secureValues.insert(key, value);
    if (m_secureWrites)
        m_secureWrites->write(key, value);
    else
        qCWarning(lcSettings).noquote()
            << "secure value" << key << "set before initStorage: kept in memory only";
    if (changed)
        emit valueChanged(key);
}

void StorageSettings::deleteSecure(const QString& key) {
    if (m_secureWrites)
        m_secureWrites->remove(key);
}

void StorageSettings::storePreference(const QString& key, const QVariant& value) {
    QSettings& storage = preferences();
    const QVariant before = storage.value(key);
    storage.setValue(key, value);
    if (!sameStoredValue(before, value))
        emit valueChanged(key);
}

void StorageSettings::removePreference(const QString& key) {
    QSettings& storage = preferences();
    if (!storage.contains(key))
        return;
    storage.remove(key);
    emit valueChanged(key);
}

QString StorageSettings::accessToken() const {
    return secureText(key::accessToken);
}
void StorageSettings::setAccessToken(const QString& token) {
    writeSecure(key::accessToken, token);
}
QString StorageSettings::refreshToken() const {
    return secureText(key::refreshToken);
}
void StorageSettings::setRefreshToken(const QString& token) {
    writeSecure(key::refreshToken, token);
}
QString StorageSettings::pinCode() const {
    return secureText(key::pinCode);
}
void StorageSettings::setPinCode(const QString& pin) {
    writeSecure(key::pinCode, pin);
}
int StorageSettings::pinAttempts() const {
    bool ok = false;
    const int count = secureText(key::pinAttempts).toInt(&ok);
    return ok && count > 0 ? count : 0;
}
void StorageSettings::setPinAttempts(int count) {
    writeSecure(key::pinAttempts, QString::number(std::max(0, count)));
}
bool StorageSettings::isPinCodeEntered() const {
    return !pinCode().isEmpty();
}
QString StorageSettings::pushToken() const {
    return secureText(key::pushToken);
}
void StorageSettings::setPushToken(const QString& token) {
    writeSecure(key::pushToken, token);
}

std::optional<QString> StorageSettings::login() const {
    return secureOptional(key::login);
}
void StorageSettings::setLogin(const std::optional<QString>& login) {
    writeSecure(key::login, login.value_or(QString()));
}

std::optional<QString> StorageSettings::domain() const {
    return secureOptional(key::domain);
}
void StorageSettings::setDomain(const std::optional<QString>& domain) {
    if (domain) {
        writeSecure(key::domain, *domain);
    } else {
        const bool stored = m_secureValues.remove(key::domain) > 0;
        deleteSecure(key::domain);
        if (stored)
            emit valueChanged(key::domain);
    }
}

std::optional<QString> StorageSettings::matrixUserId() const {
    return secureOptional(key::matrixUserId);
}
void StorageSettings::setMatrixUserId(const std::optional<QString>& userId) {
    if (userId) {
        writeSecure(key::matrixUserId, *userId);
    } else {
        const auto before = m_secureValues.constFind(key::matrixUserId);
        const bool changed = before == m_secureValues.constEnd() || !before->isEmpty();
        m_secureValues.insert(key::matrixUserId, QString());
        deleteSecure(key::matrixUserId);
        if (changed)
            emit valueChanged(key::matrixUserId);
    }
}

std::optional<QUrl> StorageSettings::backendUri() const {
    const auto cached = secureOptional(key::backendUri);
    return normalizeBackendUri(cached ? *cached : defaultValues().value(key::backendUri).toString());
}
void StorageSettings::setBackendUri(const std::optional<QUrl>& uri) {
    const auto normalized = uri ? normalizeBackendUri(*uri) : std::nullopt;
    const QString text =
        normalized ? normalized->toString() : defaultValues().value(key::backendUri).toString();
    writeSecure(key::backendUri, text);
}

bool StorageSettings::useBiometricAuth() const {
    return secureText(key::useBiometricAuth) == QLatin1String("true");
}
void StorageSettings::setUseBiometricAuth(std::optional<bool> use) {
    const bool value = use.value_or(defaultValues().value(key::useBiometricAuth).toBool());
    writeSecure(key::useBiometricAuth, value ? QStringLiteral("true") : QStringLiteral("false"));
}

void StorageSettings::resetSpeechRecognizeDenied() {
    writeSecure(key::speechRecognizeDenied, QStringLiteral("false"));
}

std::optional<boost::json::object> StorageSettings::user() const {
    if (m_user)
        return m_user;
    const QString text = secureText(key::user);
    if (text.isEmpty())
        return std::nullopt;
    auto parsed = parseJson(text);
    if (!parsed || !parsed->is_object()) {
        qCWarning(lcSettings) << "the stored user record does not decode; reading it as no user";
        return std::nullopt;
    }
    m_user = std::move(parsed->as_object());
    return m_user;
}

void StorageSettings::setUser(std::optional<boost::json::object> user) {
    m_user = std::move(user);
    writeSecure(key::user, m_user ? jsonText(*m_user) : QString());
    if (!m_user)
        m_isUnlocked = false;
}

std::optional<ZanthUser> StorageSettings::zanthUser() const {
    const auto record = user();
    if (!record)
        return std::nullopt;
    try {
        return ZanthUser::fromJson(*record);
    } catch (const json::ReadError& e) {
        qCWarning(lcSettings) << "the stored user record does not read; reading it as no user:" << e.what();
        return std::nullopt;
    }
}

void StorageSettings::setUser(const ZanthUser& user) {
    setUser(std::optional<boost::json::object>(user.toJson()));
}

bool StorageSettings::isUserCorvane() const {
    const auto record = user();
    if (!record)
        return false;
    const boost::json::value* upn = record->if_contains("userPrincipalName");
    if (!upn || !upn->is_string())
        return false;
    const auto& raw = upn->get_string();
    return isCorvaneUpn(QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size())));
}

// Preference helpers. The INI file gives every value back as text in a new process.

bool StorageSettings::readBool(const QString& key, bool fallback) const {
    const QVariant stored = preferences().value(key);
    if (!stored.isValid())
        return fallback;
    const auto value = parseBool(stored);
    if (!value) {
        qCDebug(lcSettings).noquote() << "preference" << key << "is not a flag; the default applies";
        return fallback;
    }
    return *value;
}

bool StorageSettings::boolWithDefault(const QString& key) const {
    return readBool(key, defaultValues().value(key).toBool());
}

void StorageSettings::writeBoolOrDefault(const QString& key, std::optional<bool> value) {
    storePreference(key, value.value_or(defaultValues().value(key).toBool()));
}

int StorageSettings::intWithDefault(const QString& key) const {
    if (const auto stored = parseInt(preferences().value(key)))
        return *stored;
    return parseInt(defaultValues().value(key)).value_or(0);
}

void StorageSettings::writeIntOrDefault(const QString& key, std::optional<int> value) {
    if (value)
        storePreference(key, *value);
    else
        storePreference(key, parseInt(defaultValues().value(key)).value_or(0));
}

void StorageSettings::writeDefault(const QString& key) {
    storePreference(key, defaultValues().value(key));
}

boost::json::object StorageSettings::jsonMap(const QString& key) const {
    const QVariant stored = preferences().value(key);
    const QString fallback = defaultValues().value(key).toString();
    const QString text = stored.isValid() ? stored.toString() : fallback;
    auto parsed = parseJson(text);
    if (parsed && parsed->is_object())
        return std::move(parsed->as_object());
    qCWarning(lcSettings).noquote() << "preference" << key << "is not a JSON object; the default applies";
    auto fallbackParsed = parseJson(fallback);
    return fallbackParsed && fallbackParsed->is_object() ? std::move(fallbackParsed->as_object())
                                                         : boost::json::object();
}

void StorageSettings::writeJsonMap(const QString& key, std::optional<boost::json::object> value) {
    if (value)
        storePreference(key, jsonText(*value));
    else
        writeDefault(key);
}

std::vector<boost::json::object> StorageSettings::jsonList(const QString& key) const {
    const QVariant stored = preferences().value(key);
    const QStringList texts =
        stored.isValid() ? stored.toStringList() : defaultValues().value(key).toStringList();
    std::vector<boost::json::object> records;
    for (const QString& text : texts) {
        auto parsed = parseJson(text);
        if (parsed && parsed->is_object())
            records.push_back(std::move(parsed->as_object()));
        else
            qCWarning(lcSettings).noquote()
                << "preference" << key << "holds an entry that is not a JSON object; skipped";
    }
    return records;
}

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
