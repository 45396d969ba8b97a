#include "storage_settings.h"
#include "zanth_common/utils/json_parse.h"

#include "backends.h"
#include "in_memory_secure_store.h"
#include "login_domain.h"
#include "package_info.h"
#include "secure_write_queue.h"
#include "settings_log.h"
#include "storage_settings_keys.h"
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

namespace storage_settings_internal {

QString jsonText(const boost::json::value& value) {
    return QString::fromStdString(boost::json::serialize(value));
}

std::optional<boost::json::value> parseJson(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    boost::system::error_code error;
    boost::json::value parsed = zanth::json::parseText(std::string_view(utf8.constData(), utf8.size()), error);
    if (error)
        return std::nullopt;
    return parsed;
}

} // namespace storage_settings_internal

namespace key = storage_settings_internal::key;
using storage_settings_internal::jsonText;
using storage_settings_internal::parseJson;

namespace {

// The App-Name every client sends, whatever the flavour.
const QString kAppInfoName = QStringLiteral("brightdesk (Windows messengerOnly)");
constexpr int kDefaultRedactionTimeoutMs = 900000;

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
    setPinChangeAttempts(0);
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

} // namespace zanth
