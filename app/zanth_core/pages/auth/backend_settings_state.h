#pragma once

#include "zanth_common/services/settings/backends.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/utils/timers.h"

#include <QList>
#include <QObject>
#include <QProperty>

#include <chrono>
#include <functional>

namespace zanth {

class LogsState;
class Settings;

// Wrong gate entries of this run: from the sixth on, each locks the entry twice as long.
class BackendGateThrottle {
public:
    static constexpr std::chrono::milliseconds kFirstLock{1000};
    static constexpr std::chrono::milliseconds kMaxLock{5 * 60 * 1000};
    static constexpr int kFreeWrongEntries = 5;

    // The one of this process.
    static BackendGateThrottle& instance();
    // Counts a wrong entry; gives how long the entry stays locked.
    std::chrono::milliseconds wrongEntry();
    int wrongEntries() const { return m_wrong; }
    void reset() { m_wrong = 0; }

private:
    int m_wrong = 0;
};

// The store of the back-end gate and the stand chooser. Each screen makes its own.
class BackendSettingsState : public QObject {
    Q_OBJECT
public:
    static constexpr int kPasswordLength = 6;
    static inline const QString kDefaultPassword = QStringLiteral("580947");
    static inline const QString kWrongPassword = QStringLiteral("Пароль неверный");
    static inline const QString kInvalidAddress = QStringLiteral("Недопустимый адрес");

    struct Hooks {
        // Reloads the remote configuration from the new address (main flavour).
        std::function<void()> loadDynamicConfigs;
        // A save that changes the address is a logout: tokens, user, PIN and the request log go
        // before the new address is stored.
        std::function<void()> clearSession;
    };

    // The password is the deployment's setting; one not of six digits gives the default.
    BackendSettingsState(Settings& settings, QString password, Hooks hooks,
                         BackendGateThrottle* throttle = nullptr, QObject* parent = nullptr);
    ~BackendSettingsState() override;

    static QString validPassword(const QString& setting);
    // https, or http for a loopback host; a host name with a top label of letters, or IPv4.
    static bool isValidStandAddress(const QString& address);

    void initialize();
    void dispose();
    void checkPassword();
    Backends setCurrentBackend(Backends backend);
    bool saveChanges();

    // The entry's keys: digits append, Backspace removes the last one.
    void appendDigit(QChar digit);
    void removeLastDigit();

    bool isVesk() const;
    QList<Backends> backends() const { return m_backends; }
    // The rows: every stand but custom.
    QList<Backends> rowBackends() const;
    Backends defaultBackend() const;
    Backends currentBackend() const { return m_currentBackend; }
    QBindable<Backends> bindableCurrentBackend() { return &m_currentBackend; }
    QString error() const { return m_error; }
    QBindable<QString> bindableError() { return &m_error; }
    QString passwordErrorMessage() const { return m_passwordErrorMessage; }
    QBindable<QString> bindablePasswordErrorMessage() { return &m_passwordErrorMessage; }
    bool isPasswordCorrect() const { return m_isPasswordCorrect; }
    QBindable<bool> bindableIsPasswordCorrect() { return &m_isPasswordCorrect; }
    QString currentBaseScheme() const { return m_currentBaseScheme; }
    bool isChanged() const { return m_isChanged; }
    QBindable<bool> bindableIsChanged() { return &m_isChanged; }
    bool isValid() const { return m_isValid; }
    QBindable<bool> bindableIsValid() { return &m_isValid; }
    bool isDisposed() const { return m_isDisposed; }
    bool isEntryLocked() const { return m_locked; }
    QString currentFullUrl() const;
    TextEditingController& passwordController() { return m_passwordController; }

Q_SIGNALS:
    void currentBackendChanged();
    void errorChanged();
    void passwordErrorMessageChanged();
    void isPasswordCorrectChanged();
    void isChangedChanged();
    void isValidChanged();

private:
    void passwordListener();
    void endLock();
    bool computeIsChanged() const;
    Backends storedStand() const;

    Settings& m_settings;
    QString m_password;
    Hooks m_hooks;
    BackendGateThrottle* m_throttle;
    TextEditingController m_passwordController;
    QList<Backends> m_backends;
    QString m_currentBaseScheme = QStringLiteral("https://");
    bool m_isDisposed = false;
    bool m_locked = false;
    QString m_lockedEntry;
    bool m_inListener = false;
    TimerPtr m_lockTimer;
    // Bumped when the stored address changes, so isChanged reads it again.
    QProperty<int> m_storedRevision{0};

    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(BackendSettingsState, Backends, m_currentBackend, Backends::custom,
                                         &BackendSettingsState::currentBackendChanged)
    Q_OBJECT_BINDABLE_PROPERTY(BackendSettingsState, QString, m_error, &BackendSettingsState::errorChanged)
    Q_OBJECT_BINDABLE_PROPERTY(BackendSettingsState, QString, m_passwordErrorMessage,
                               &BackendSettingsState::passwordErrorMessageChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(BackendSettingsState, bool, m_isPasswordCorrect, false,
                                         &BackendSettingsState::isPasswordCorrectChanged)
    Q_OBJECT_BINDABLE_PROPERTY(BackendSettingsState, bool, m_isChanged,
                               &BackendSettingsState::isChangedChanged)
    Q_OBJECT_BINDABLE_PROPERTY(BackendSettingsState, bool, m_isValid, &BackendSettingsState::isValidChanged)
};

} // namespace zanth
