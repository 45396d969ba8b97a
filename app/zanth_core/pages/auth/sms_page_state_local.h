#pragma once

#include "zanth_common/models/base_response.h"
#include "zanth_common/services/settings/login_domain.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_common/utils/timers.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace zanth {

class AuthRepository;
class Settings;

// The second step of sign-in: the one-time code, its check by the password grant, new codes and
// the countdown before one may be asked for.
class SmsPageStateLocal : public QObject {
    Q_OBJECT
public:
    static constexpr int kCodeLength = 6;
    static const QString kTooManyAttempts;
    static const QString kUserNotLoaded;

    struct Hooks {
        // Loads and stores the signed-in employee; false when that failed.
        std::function<QCoro::Task<bool>()> loadCurrentUser;
        // The code was right and the employee is stored.
        std::function<void()> onSucceeded;
        // A dead end: sign in again, with this text.
        std::function<void(const QString& message)> onTooManyRetries;
    };

    SmsPageStateLocal(AuthRepository& auth, Settings& settings, LoginDomain domain, Hooks hooks,
                      QObject* parent = nullptr);
    ~SmsPageStateLocal() override;

    void initialize(std::optional<Auth2Factor> data, QString password, QString username);
    void dispose();
    QCoro::Task<void> requestCode();
    QCoro::Task<void> verifyCode(QString code);

    TextEditingController& smsCodeController() { return m_code; }
    std::optional<bool> succeeded() const { return m_succeeded; }
    bool isChecking() const { return m_isChecking; }
    bool isRequestingCode() const { return m_isRequestingCode; }
    std::optional<QString> durationBeforeResend() const { return m_duration; }
    bool canSendAgain() const { return !m_duration.has_value(); }
    const std::optional<Auth2Factor>& auth2FactorData() const { return m_data; }
    QString errorMessage() const { return m_errorMessage; }
    QString userMessage() const;
    QString missCodeInfo() const;
    // Minutes and seconds, two digits each; whole hours are dropped.
    static QString formatWait(qint64 seconds);

Q_SIGNALS:
    void changed();

private:
    void smsLengthController();
    void initializeTimer();
    void changeResendTime();
    std::optional<qint64> waitSeconds() const;
    QCoro::Task<bool> checkCodeCorrectness(QString code);
    QString attemptsNote() const;

    AuthRepository& m_auth;
    Settings& m_settings;
    LoginDomain m_domain;
    Hooks m_hooks;
    Lifetime m_lifetime;
    TextEditingController m_code;
    TimerPtr m_resendTimer;
    TimerPtr m_clearTimer;
    QString m_username;
    QString m_password;
    std::optional<bool> m_succeeded;
    bool m_isChecking = false;
    bool m_isRequestingCode = false;
    std::optional<QString> m_duration;
    std::optional<Auth2Factor> m_data;
    QString m_errorMessage;
};

} // namespace zanth
