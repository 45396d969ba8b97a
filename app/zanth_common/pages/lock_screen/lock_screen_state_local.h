#pragma once

#include "zanth_common/utils/async/lifetime.h"
#include "zanth_common/utils/timers.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace zanth {

enum class LockScreenMode { setPin, checkPin };
// One entry: being typed (or nothing typed), complete and accepted, complete and rejected.
enum class PinState { empty, success, error };

// The digits typed on the lock screen and what they led to. It knows nothing of where a PIN is
// kept: the page gives the check, what a new PIN does and what the third wrong one does.
class LockScreenStateLocal : public QObject {
    Q_OBJECT
public:
    static constexpr int kCodeLength = 5;
    static constexpr int kAttemptsMaxCount = 3;

    struct Callbacks {
        // Check mode: whether the typed code is right.
        std::function<QCoro::Task<bool>(QString code)> onCheckPin;
        std::function<void(bool)> onSuccess;
        std::function<void(QString code)> onSetPin;
        std::function<void()> onAttemptsExhausted;
        // Wrong codes already counted (kept by the page across openings) and where a new count goes.
        int attemptsCount = 0;
        std::function<void(int count)> onAttemptsCountChanged;
        bool isVerified = false;
    };

    explicit LockScreenStateLocal(Callbacks callbacks, QObject* parent = nullptr);
    ~LockScreenStateLocal() override;

    void onCodeClickSetPinMode(int digit);
    void onCodeClickCheckPinMode(int digit);
    void deleteCodeSetPinMode();
    void deleteCodeCheckPinMode();
    void initialize();
    void dispose();

    bool isInitialized() const { return m_isInitialized; }
    const QList<int>& baseInputCodes() const { return m_base; }
    const QList<int>& repeatInputCodes() const { return m_repeat; }
    PinState baseCurrentState() const { return m_baseState; }
    PinState repeatCurrentState() const { return m_repeatState; }
    int attemptsCount() const { return m_attempts; }
    bool showRepeatPinPanel() const { return m_showRepeat; }
    bool isVerified() const { return m_callbacks.isVerified; }
    void setVerified(bool verified);
    int remainingAttemptsCount() const { return kAttemptsMaxCount - m_attempts; }
    bool isShowAttemptsCount() const {
        return m_attempts > 0 && (m_base.isEmpty() || m_baseState == PinState::error);
    }

Q_SIGNALS:
    void changed();

private:
    void eraseStateAfterSecond();
    QCoro::Task<void> check(QString code);
    static QString codeText(const QList<int>& codes);

    Callbacks m_callbacks;
    Lifetime m_lifetime;
    TimerPtr m_eraseTimer;
    TimerPtr m_verifiedTimer;
    bool m_isInitialized = false;
    QList<int> m_base;
    QList<int> m_repeat;
    PinState m_baseState = PinState::empty;
    PinState m_repeatState = PinState::empty;
    int m_attempts = 0;
    bool m_showRepeat = false;
};

} // namespace zanth
