/*
 * Holds the logic of the password gate and the stand choice, free of widgets. Text changes in the
 * controller run through passwordListener(), which trims the entry and hands a full one to
 * checkPassword(); a wrong one locks the entry for a time given by the throttle. On the stand side
 * the chosen backend is compared with the stored address, and saveChanges() checks it, stores it
 * and then reloads the configuration. initialize() must come first, as it fills the stand list and
 * connects the listener.
 */
#include "backend_settings_state.h"

#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/base/binding_storage.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QUrl>

Q_LOGGING_CATEGORY(lcBackendSettings, "lumo.backend_settings")

namespace zanth {

// The static object outlives the states that use it, so opening the gate anew does not restart the
// count.
BackendGateThrottle& BackendGateThrottle::instance() {
    static BackendGateThrottle throttle;
    return throttle;
}

// The first five wrong entries lock for 1 s each. Then the time doubles: the sixth gives 2 s, the
// seventh 4 s, the thirteenth 256 s, and the fourteenth would give 512 s but is cut to the 300 s
// of kMaxLock.
std::chrono::milliseconds BackendGateThrottle::wrongEntry() {
    ++m_wrong;
    if (m_wrong <= kFreeWrongEntries)
        return kFirstLock;
    // The limit of 20 keeps the shift and the product within 64 bits however high the count goes;
    // the lock is far past kMaxLock by then.
    const int doublings = std::min(m_wrong - kFreeWrongEntries, 20);
    const std::chrono::milliseconds lock{kFirstLock.count() * (1LL << doublings)};
    return std::min(lock, kMaxLock);
}

BackendSettingsState::BackendSettingsState(Settings& settings, QString password, Hooks hooks,
                                           BackendGateThrottle* throttle, QObject* parent)
    : QObject(parent), m_settings(settings), m_password(validPassword(password)), m_hooks(std::move(hooks)),
      m_throttle(throttle ? throttle : &BackendGateThrottle::instance()) {
    reserveBindingStorage(this, m_currentBackend, m_error, m_passwordErrorMessage, m_isPasswordCorrect,
                          m_isChanged, m_isValid);
    // The two bare reads register the dependencies. Settings are not a bindable property, so
    // m_storedRevision signals a new stored address, and computeIsChanged() can return before it
    // reads the current backend.
    m_isChanged.setBinding([this] {
        (void)m_currentBackend.value();
        (void)m_storedRevision.value();
        return computeIsChanged();
    });
    // An error from a failed save makes the choice invalid until setCurrentBackend() clears it.
    m_isValid.setBinding([this] {
        return m_error.value().isEmpty() && !BackendsName::url(m_currentBackend.value()).isEmpty();
    });
}

BackendSettingsState::~BackendSettingsState() = default;

QString BackendSettingsState::validPassword(const QString& setting) {
    static const QRegularExpression sixDigits(QStringLiteral("^[0-9]{6}$"));
    if (sixDigits.match(setting).hasMatch())
        return setting;
    // An empty setting takes the default silently. Only a non-empty one that fails the pattern is
    // logged, without its value.
    if (!setting.isEmpty())
        qCWarning(lcBackendSettings) << "the gate password setting is not six digits; the default is used";
    return kDefaultPassword;
}

// The pattern ends right after the host, so an address with a port, a path or a closing slash is
// refused. saveChanges() therefore passes the bare url and adds the port afterwards.
bool BackendSettingsState::isValidStandAddress(const QString& address) {
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(https?)://(?:((?:www\.)?[A-Za-z0-9-]+(?:\.[A-Za-z0-9-]*){0,5}\.[A-Za-z]{2,})|(\d{1,3}(?:\.\d{1,3}){3})|(localhost|\[::1\]))$)"));
    const QRegularExpressionMatch match = pattern.match(address);
    if (!match.hasMatch())
        return false;
    const QString host = !match.captured(2).isEmpty()   ? match.captured(2)
                         : !match.captured(3).isEmpty() ? match.captured(3)
                                                        : match.captured(4);
    const bool loopback = host == QLatin1String("localhost") || host == QLatin1String("[::1]") ||
                          host.startsWith(QLatin1String("127."));
    return match.captured(1) == QLatin1String("https") || loopback;
}

bool BackendSettingsState::isVesk() const {
    return m_settings.app() == App::vesk;
}

Backends BackendSettingsState::defaultBackend() const {
    return isVesk() ? Backends::veskProd : Backends::prod;
}

QList<Backends> BackendSettingsState::rowBackends() const {
    QList<Backends> rows = m_backends;
    rows.removeAll(Backends::custom);
    return rows;
}

QString BackendSettingsState::currentFullUrl() const {
    const Backends backend = m_currentBackend.value();
    const QString url = BackendsName::url(backend);
    const auto port = BackendsName::port(backend);
    if (url.isEmpty() || !port || backend == Backends::custom)
        return url;
    return url + QLatin1Char(':') + QString::number(*port);
}

// Maps the stored address back to a stand by scheme, host and port, and gives the default stand
// when nothing matches. QUrl::port() returns its argument when the URL names no port, so a missing
// port is compared as the scheme's default. Needs m_backends filled.
Backends BackendSettingsState::storedStand() const {
    const std::optional<QUrl> stored = normalizeBackendUri(m_settings.backendUri().value_or(QUrl()));
    if (stored) {
        for (Backends backend : m_backends) {
            if (backend == Backends::custom)
                continue;
            const auto candidate = normalizeBackendUri(BackendsName::fullUrl(backend));
            if (candidate && candidate->scheme() == stored->scheme() && candidate->host() == stored->host() &&
                candidate->port(defaultPortOf(candidate->scheme())) ==
                    stored->port(defaultPortOf(stored->scheme())))
                return backend;
        }
    }
    return defaultBackend();
}

// An address that cannot be normalised on either side counts as changed, so even the default stand
// can be saved when nothing usable is stored.
bool BackendSettingsState::computeIsChanged() const {
    const std::optional<QUrl> stored = normalizeBackendUri(m_settings.backendUri().value_or(QUrl()));
    if (!stored)
        return true;
    const auto chosen = normalizeBackendUri(BackendsName::fullUrl(m_currentBackend.value()));
    if (!chosen)
        return true;
    return !(chosen->scheme() == stored->scheme() && chosen->host() == stored->host() &&
             chosen->port(defaultPortOf(chosen->scheme())) == stored->port(defaultPortOf(stored->scheme())));
}

void BackendSettingsState::initialize() {
    m_isDisposed = false;
    const std::optional<QUrl> stored = m_settings.backendUri();
    m_currentBaseScheme = !stored || stored->scheme().isEmpty() ? QStringLiteral("https://")
                                                                : stored->scheme() + QStringLiteral("://");
    m_backends.clear();
    for (Backends backend : BackendsName::values()) {
        const bool veskStand = backend == Backends::vesk || backend == Backends::veskProd;
        if (isVesk() ? veskStand : !veskStand)
            m_backends << backend;
    }
    if (isVesk()) // the Vesk stands come production first
        m_backends = {Backends::veskProd, Backends::vesk};
    // Comes after the list is complete, since storedStand() searches m_backends.
    m_currentBackend = storedStand();
    m_storedRevision = m_storedRevision.value() + 1;
    // Drops an earlier connection first, so a second initialize() does not run the listener twice
    // per change.
    disconnect(&m_passwordController, nullptr, this, nullptr);
    connect(&m_passwordController, &TextEditingController::valueChanged, this,
            &BackendSettingsState::passwordListener);
}

void BackendSettingsState::dispose() {
    m_isDisposed = true;
    m_lockTimer.reset();
    disconnect(&m_passwordController, nullptr, this, nullptr);
}

// QChar::isDigit() also accepts digits of other scripts, all above '9' in Unicode; the second test
// leaves 0 to 9.
void BackendSettingsState::appendDigit(QChar digit) {
    if (!digit.isDigit() || digit.unicode() > '9')
        return;
    m_passwordController.setText(m_passwordController.text() + digit);
}

void BackendSettingsState::removeLastDigit() {
    const QString text = m_passwordController.text();
    if (!text.isEmpty())
        m_passwordController.setText(text.left(text.size() - 1));
}

// setText() changes the controller and so calls back into this listener; m_inListener makes that
// inner call return at once. A pasted 1234567 is cut to 123456 and then checked once, after the
// flag is down.
void BackendSettingsState::passwordListener() {
    if (m_inListener)
        return;
    m_inListener = true;
    if (m_locked) {
        // A refused entry stays as it was until its lock ends.
        if (m_passwordController.text() != m_lockedEntry)
            m_passwordController.setText(m_lockedEntry);
        m_inListener = false;
        return;
    }
    QString text = m_passwordController.text();
    if (text.size() > kPasswordLength) {
        text = text.left(kPasswordLength);
        m_passwordController.setText(text);
    }
    m_inListener = false;
    if (text.size() == kPasswordLength)
        checkPassword();
}

void BackendSettingsState::checkPassword() {
    const QString entry = m_passwordController.text();
    if (entry == m_password) {
        m_inListener = true;
        m_passwordController.clear();
        m_inListener = false;
        m_passwordErrorMessage = QString();
        m_isPasswordCorrect = true;
        return;
    }
    m_isPasswordCorrect = false;
    m_passwordErrorMessage = kWrongPassword;
    m_locked = true;
    // Kept so that the listener can put the refused digits back if keys or a paste change them
    // during the lock.
    m_lockedEntry = entry;
    const auto lock = m_throttle->wrongEntry();
    m_lockTimer = timers::singleShot(lock, [this] { endLock(); });
}

// Ends the lock with an empty field and no message, ready for a new try. The flag keeps clear()
// from running the listener.
void BackendSettingsState::endLock() {
    m_lockTimer.reset();
    if (m_isDisposed)
        return;
    m_locked = false;
    m_lockedEntry.clear();
    m_passwordErrorMessage = QString();
    m_inListener = true;
    m_passwordController.clear();
    m_inListener = false;
}

// Changes only this state; nothing is stored before saveChanges().
Backends BackendSettingsState::setCurrentBackend(Backends backend) {
    m_error = QString();
    m_currentBackend = backend;
    return backend;
}

bool BackendSettingsState::saveChanges() {
    const QString address = BackendsName::url(m_currentBackend.value());
    if (!isValidStandAddress(address)) {
        m_error = kInvalidAddress;
        return false;
    }
    const std::optional<QUrl> parsed = normalizeBackendUri(currentFullUrl());
    if (!parsed) {
        m_error = kInvalidAddress;
        return false;
    }
    try {
        // The comparison has to come before the store: afterwards the chosen and stored addresses
        // agree and the session would be kept.
        if (computeIsChanged() && m_hooks.clearSession)
            m_hooks.clearSession();
        m_settings.setBackendUri(*parsed);
    } catch (const std::exception& e) {
        qCWarning(lcBackendSettings) << "storing the stand failed:" << e.what();
        m_error = kInvalidAddress;
        return false;
    }
    // Makes isChanged compare again, now against the address just stored.
    m_storedRevision = m_storedRevision.value() + 1;
    if (!isVesk() && m_hooks.loadDynamicConfigs)
        m_hooks.loadDynamicConfigs();
    return true;
}

} // namespace zanth
