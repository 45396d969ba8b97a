/*
 * Keeps the values of a signed-in session (tokens, PIN and its counters, login, domain, back end
 * address, user record) as text entries read through secureText and secureOptional and written
 * through writeSecure. Numbers, flags and addresses are turned into text on the way in and checked
 * again on the way out, so odd stored text gives a fallback. The user record also has a decoded
 * copy in m_user, which user() fills on demand and setUser() replaces together with the stored
 * text. zanthUser() and isUserCorvane() both start from user().
 */
#include "storage_settings.h"

#include "login_domain.h"
#include "settings_log.h"
#include "storage_settings_keys.h"
#include "zanth_common/models/user/zanth_user.h"

#include <QSettings>

#include <algorithm>
#include <utility>

namespace zanth {

namespace key = storage_settings_internal::key;
using storage_settings_internal::jsonText;
using storage_settings_internal::parseJson;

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
    // Text that is not a number clears ok, and a negative number fails the second test: "3" reads
    // as 3, while "", "abc" and "-2" read as 0.
    return ok && count > 0 ? count : 0;
}
void StorageSettings::setPinAttempts(int count) {
    // Negative counts are clamped before storing, so -1 is written as "0".
    writeSecure(key::pinAttempts, QString::number(std::max(0, count)));
}
int StorageSettings::pinChangeAttempts() const {
    bool ok = false;
    const int count = secureText(key::pinChangeAttempts).toInt(&ok);
    return ok && count > 0 ? count : 0;
}
void StorageSettings::setPinChangeAttempts(int count) {
    writeSecure(key::pinChangeAttempts, QString::number(std::max(0, count)));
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
    // No login is written as an empty text, whereas setDomain() deletes its entry in that case.
    writeSecure(key::login, login.value_or(QString()));
}

std::optional<QString> StorageSettings::domain() const {
    return secureOptional(key::domain);
}
void StorageSettings::setDomain(const std::optional<QString>& domain) {
    if (domain) {
        writeSecure(key::domain, *domain);
    } else {
        // The removal also tells whether m_secureValues held the entry, so clearing an already
        // cleared domain emits no signal.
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
        // This must be worked out before the insert below, which overwrites the value or
        // invalidates the iterator. A key not yet in m_secureValues counts as a change; a second
        // clearing finds the empty text and stays silent.
        const bool changed = before == m_secureValues.constEnd() || !before->isEmpty();
        // An empty entry stays in m_secureValues here, while setDomain() takes its key out
        // altogether.
        m_secureValues.insert(key::matrixUserId, QString());
        deleteSecure(key::matrixUserId);
        if (changed)
            emit valueChanged(key::matrixUserId);
    }
}

std::optional<QUrl> StorageSettings::backendUri() const {
    const auto cached = secureOptional(key::backendUri);
    // The default applies only when nothing is cached. A cached text that normalizeBackendUri
    // turns down is not replaced by the default on reading.
    return normalizeBackendUri(cached ? *cached : defaultValues().value(key::backendUri).toString());
}
void StorageSettings::setBackendUri(const std::optional<QUrl>& uri) {
    const auto normalized = uri ? normalizeBackendUri(*uri) : std::nullopt;
    // A missing address and one that does not normalize both end up as the default text, so a
    // rejected address is not written.
    const QString text =
        normalized ? normalized->toString() : defaultValues().value(key::backendUri).toString();
    writeSecure(key::backendUri, text);
}

bool StorageSettings::useBiometricAuth() const {
    // The comparison is exact: any text but "true", the empty one included, reads as false.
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
    // Only a record that parsed is kept in m_user. An empty or broken text is therefore looked at
    // again on each call, and a broken one logs its warning each time.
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
    // The decoded copy changes along with the stored text; otherwise user() would go on returning
    // the former record.
    m_user = std::move(user);
    writeSecure(key::user, m_user ? jsonText(*m_user) : QString());
    // Removing the user also drops the unlocked state; replacing one user with another leaves it
    // as it is.
    if (!m_user)
        m_isUnlocked = false;
}

std::optional<ZanthUser> StorageSettings::zanthUser() const {
    const auto record = user();
    if (!record)
        return std::nullopt;
    try {
        // A record can be a valid JSON object and still lack what ZanthUser needs. Then user()
        // returns it while this method reports no user.
        return ZanthUser::fromJson(*record);
    } catch (const json::ReadError& e) {
        qCWarning(lcSettings) << "the stored user record does not read; reading it as no user:" << e.what();
        return std::nullopt;
    }
}

void StorageSettings::setUser(const ZanthUser& user) {
    // The explicit optional selects the overload above, which does the storing.
    setUser(std::optional<boost::json::object>(user.toJson()));
}

bool StorageSettings::isUserCorvane() const {
    const auto record = user();
    if (!record)
        return false;
    // The field is taken from the raw JSON, so the answer does not depend on the whole record
    // converting to a ZanthUser.
    const boost::json::value* upn = record->if_contains("userPrincipalName");
    if (!upn || !upn->is_string())
        return false;
    const auto& raw = upn->get_string();
    return isCorvaneUpn(QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size())));
}
} // namespace zanth
