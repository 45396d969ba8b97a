#include "lock_screen_state_local.h"

#include "zanth_common/utils/async/spawn.h"

#include <algorithm>

namespace zanth {

using namespace std::chrono_literals;

LockScreenStateLocal::LockScreenStateLocal(Callbacks callbacks, QObject* parent)
    : QObject(parent), m_callbacks(std::move(callbacks)),
      m_attempts(std::clamp(m_callbacks.attemptsCount, 0, kAttemptsMaxCount - 1)) {}

LockScreenStateLocal::~LockScreenStateLocal() = default;

QString LockScreenStateLocal::codeText(const QList<int>& codes) {
    QString text;
    for (int d : codes)
        text += QChar(u'0' + d);
    return text;
}

void LockScreenStateLocal::setVerified(bool verified) {
    if (m_callbacks.isVerified == verified)
        return;
    m_callbacks.isVerified = verified;
    Q_EMIT changed();
}

void LockScreenStateLocal::onCodeClickSetPinMode(int digit) {
    if (digit < 0 || digit > 9)
        return;
    if (m_base.size() < kCodeLength) {
        m_base << digit;
        if (m_base.size() == kCodeLength) {
            m_showRepeat = true;
            m_baseState = PinState::success;
        }
        Q_EMIT changed();
        return;
    }
    if (m_repeat.size() >= kCodeLength)
        return;
    m_repeat << digit;
    if (m_repeat.size() == kCodeLength) {
        if (m_repeat == m_base) {
            m_repeatState = PinState::success;
            Q_EMIT changed();
            if (m_callbacks.onSetPin)
                m_callbacks.onSetPin(codeText(m_base));
            return;
        }
        m_repeatState = PinState::error;
        eraseStateAfterSecond();
    }
    Q_EMIT changed();
}

void LockScreenStateLocal::onCodeClickCheckPinMode(int digit) {
    if (digit < 0 || digit > 9 || m_base.size() >= kCodeLength)
        return;
    m_base << digit;
    Q_EMIT changed();
    if (m_base.size() == kCodeLength && m_callbacks.onCheckPin)
        spawn(this, check(codeText(m_base)), "LockScreenStateLocal::onCodeClickCheckPinMode");
}

QCoro::Task<void> LockScreenStateLocal::check(QString code) {
    const auto guard = m_lifetime.guard();
    auto checking = m_callbacks.onCheckPin(code);
    const bool right = co_await std::move(checking);
    if (!guard.alive())
        co_return;
    if (right) {
        m_baseState = PinState::success;
        Q_EMIT changed();
        if (m_callbacks.onSuccess)
            m_callbacks.onSuccess(true);
        co_return;
    }
    ++m_attempts;
    if (m_callbacks.onAttemptsCountChanged)
        m_callbacks.onAttemptsCountChanged(m_attempts);
    if (m_attempts >= kAttemptsMaxCount) {
        if (m_callbacks.onAttemptsExhausted)
            m_callbacks.onAttemptsExhausted();
        co_return;
    }
    m_baseState = PinState::error;
    eraseStateAfterSecond();
    Q_EMIT changed();
}

void LockScreenStateLocal::deleteCodeSetPinMode() {
    if (!m_repeat.isEmpty()) {
        m_repeatState = PinState::empty;
        m_repeat.removeLast();
    } else if (!m_base.isEmpty()) {
        m_showRepeat = false;
        m_baseState = PinState::empty;
        m_base.removeLast();
    } else {
        return;
    }
    Q_EMIT changed();
}

void LockScreenStateLocal::deleteCodeCheckPinMode() {
    if (m_base.isEmpty())
        return;
    m_baseState = PinState::empty;
    m_base.removeLast();
    Q_EMIT changed();
}

void LockScreenStateLocal::eraseStateAfterSecond() {
    m_eraseTimer = timers::singleShot(1s, [this] {
        if (!m_isInitialized)
            return;
        m_baseState = PinState::empty;
        m_repeatState = PinState::empty;
        m_base.clear();
        m_repeat.clear();
        m_showRepeat = false;
        Q_EMIT changed();
    });
}

void LockScreenStateLocal::initialize() {
    if (m_callbacks.isVerified) {
        m_baseState = PinState::success;
        m_verifiedTimer = timers::singleShot(200ms, [this] {
            if (m_isInitialized && m_callbacks.onSuccess)
                m_callbacks.onSuccess(true);
        });
    }
    m_isInitialized = true;
    Q_EMIT changed();
}

void LockScreenStateLocal::dispose() {
    m_isInitialized = false;
    m_lifetime.end();
    m_eraseTimer.reset();
    m_verifiedTimer.reset();
}

} // namespace zanth
