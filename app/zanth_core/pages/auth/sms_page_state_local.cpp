/*
 * Checks the one-time code and asks for new ones, both through the same login call with the stored
 * name and password: with a code it is a check, without one a request. initialize() has to come
 * first, as it connects the code's text to smsLengthController(), which starts verifyCode() at
 * full length. Each coroutine takes a guard from m_lifetime and gives up after a wait if dispose()
 * has ended it. State goes out through changed, the final outcome through the hooks.
 */
#include "sms_page_state_local.h"

#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/clock.h"

namespace zanth {

using namespace std::chrono_literals;

const QString SmsPageStateLocal::kTooManyAttempts =
    QStringLiteral("Вы превысили максимально количество попыток. Пожалуйста, авторизуйтесь заново.");
const QString SmsPageStateLocal::kUserNotLoaded =
    QStringLiteral("Не удалось получить данные авторизованного пользователя");

SmsPageStateLocal::SmsPageStateLocal(AuthRepository& auth, Settings& settings, LoginDomain domain,
                                     Hooks hooks, QObject* parent)
    : QObject(parent), m_auth(auth), m_settings(settings), m_domain(domain), m_hooks(std::move(hooks)) {}

// A page has called dispose() by now, a store without a page has not, so dispose() must bear being
// run twice.
SmsPageStateLocal::~SmsPageStateLocal() {
    dispose();
}

void SmsPageStateLocal::initialize(std::optional<Auth2Factor> data, QString password, QString username) {
    // The restart precedes own(), so the connection below belongs to the new lifetime.
    m_lifetime.restart();
    m_username = std::move(username);
    m_password = std::move(password);
    m_data = std::move(data);
    m_lifetime.own(connect(&m_code, &TextEditingController::valueChanged, this,
                           &SmsPageStateLocal::smsLengthController));
    initializeTimer();
    Q_EMIT changed();
}

void SmsPageStateLocal::dispose() {
    // Ending the lifetime tells waiting coroutines to stop; the timers go as well because their
    // callbacks use this object.
    m_lifetime.end();
    m_resendTimer.reset();
    m_clearTimer.reset();
    // Nothing of the password outlives the page.
    m_password.clear();
}

QString SmsPageStateLocal::userMessage() const {
    return m_data ? m_data->recipient : QStringLiteral("Проверочный код был отправлен");
}

QString SmsPageStateLocal::missCodeInfo() const {
    const QString start = QStringLiteral("Если Вам не приходит код авторизации на мобильный телефон, ");
    switch (m_domain) {
    case LoginDomain::go:
        return start + QStringLiteral("сообщите номер Вашего мобильного телефона в ДРП.");
    case LoginDomain::rf:
        return start + QStringLiteral("сообщите номер Вашего мобильного телефона сотруднику кадровой службы "
                                      "Вашего филиала.");
    case LoginDomain::corvane:
        return start + QStringLiteral("обратитесь к офис-менеджеру.");
    }
    // Reached only by a value outside the enumerators above.
    return {};
}

// 75 gives 01:15, and so does 3675: 61 minutes modulo 60 is 1, with 15 seconds over.
QString SmsPageStateLocal::formatWait(qint64 seconds) {
    const qint64 minutes = (seconds / 60) % 60;
    const qint64 rest = seconds % 60;
    return QStringLiteral("%1:%2").arg(minutes, 2, 10, QLatin1Char('0')).arg(rest, 2, 10, QLatin1Char('0'));
}

// Empty means no wait: no data, no valid date, or a date already past. Milliseconds are cut to
// whole seconds, so 400 ms left is 0 and still a wait, shown as 00:00.
std::optional<qint64> SmsPageStateLocal::waitSeconds() const {
    if (!m_data || !m_data->canSendNewCodeDate || !m_data->canSendNewCodeDate->isValid())
        return std::nullopt;
    const qint64 ms = clock::now().msecsTo(*m_data->canSendNewCodeDate);
    if (ms < 0)
        return std::nullopt;
    return ms / 1000;
}

void SmsPageStateLocal::initializeTimer() {
    m_resendTimer.reset();
    const auto wait = waitSeconds();
    if (!wait) {
        // An empty duration is what canSendAgain() takes as leave to ask for a code.
        m_duration.reset();
        return;
    }
    m_duration = formatWait(*wait);
    m_resendTimer = timers::periodic(1s, [this] { changeResendTime(); });
}

// Each tick measures against the clock instead of counting down, so late or missed ticks do not
// add up to an error.
void SmsPageStateLocal::changeResendTime() {
    const auto wait = waitSeconds();
    if (!wait) {
        m_resendTimer.reset();
        m_duration.reset();
    } else {
        m_duration = formatWait(*wait);
    }
    Q_EMIT changed();
}

void SmsPageStateLocal::smsLengthController() {
    const QString text = m_code.text();
    // Longer input, such as a paste, is cut to its first six characters and this call ends; the
    // check is left to the call for the shortened text.
    if (text.size() > kCodeLength) {
        m_code.setText(text.left(kCodeLength));
        return;
    }
    // A failed verdict stands while its error is shown, and that blocks a new check until the
    // clear timer empties it.
    if (text.size() == kCodeLength && !m_succeeded.has_value() && !m_isChecking)
        spawn(this, verifyCode(text), "SmsPageStateLocal::verifyCode");
}

QString SmsPageStateLocal::attemptsNote() const {
    return QStringLiteral("\nОсталось попыток: ") + QString::number(m_data ? m_data->attemptRemain : 0);
}

QCoro::Task<bool> SmsPageStateLocal::checkCodeCorrectness(QString code) {
    const auto guard = m_lifetime.guard();
    m_errorMessage.clear();
    auto checking = m_auth.login(m_username, m_password, code);
    const LoadResult<Auth2Factor> result = co_await std::move(checking);
    if (!guard.alive())
        co_return false;
    // The token in the settings decides, not the result's own success. A success without a token
    // returns false but sets no verdict, so no error appears.
    const bool signedIn = !m_settings.accessToken().isEmpty();
    if (!signedIn) {
        // Taken over before attemptsNote() runs, so the message counts the attempts left after
        // this try.
        if (result.data)
            m_data = result.data;
        if (!result.isSuccess()) {
            m_errorMessage = result.errorMessage() + attemptsNote();
            m_succeeded = false;
        }
    }
    co_return signedIn;
}

QCoro::Task<void> SmsPageStateLocal::verifyCode(QString code) {
    if (code.size() < kCodeLength)
        co_return;
    const auto guard = m_lifetime.guard();
    m_isChecking = true;
    Q_EMIT changed();
    auto checking = checkCodeCorrectness(code);
    const bool right = co_await std::move(checking);
    if (!guard.alive())
        co_return;
    if (right) {
        // The token is there: the password has done its work.
        m_password.clear();
        // Without a hook this stays false and ends like a failed load. m_isChecking stays set
        // until the load is over, which keeps the veil up throughout.
        bool loaded = false;
        if (m_hooks.loadCurrentUser) {
            auto loading = m_hooks.loadCurrentUser();
            loaded = co_await std::move(loading);
            if (!guard.alive())
                co_return;
        }
        m_isChecking = false;
        if (loaded) {
            m_succeeded = true;
            Q_EMIT changed();
            if (m_hooks.onSucceeded)
                m_hooks.onSucceeded();
            co_return;
        }
        Q_EMIT changed();
        // The password is already cleared, so this page could not log in again: after a second it
        // hands over to a new sign-in.
        m_clearTimer = timers::singleShot(1s, [this] {
            if (m_hooks.onTooManyRetries)
                m_hooks.onTooManyRetries(kUserNotLoaded);
        });
        co_return;
    }
    m_isChecking = false;
    Q_EMIT changed();
    // The error stands for one second. Then the verdict is emptied, without which the next six
    // characters would not be checked, and the cells are cleared.
    m_clearTimer = timers::singleShot(1s, [this] {
        m_succeeded.reset();
        m_code.clear();
        Q_EMIT changed();
        if (m_data && m_data->attemptRemain == 0 && m_hooks.onTooManyRetries)
            m_hooks.onTooManyRetries(kTooManyAttempts);
    });
}

QCoro::Task<void> SmsPageStateLocal::requestCode() {
    const auto guard = m_lifetime.guard();
    m_isRequestingCode = true;
    m_succeeded.reset();
    m_errorMessage.clear();
    Q_EMIT changed();
    auto requesting = m_auth.login(m_username, m_password);
    const LoadResult<Auth2Factor> result = co_await std::move(requesting);
    if (!guard.alive())
        co_return;
    if (result.data)
        m_data = result.data;
    bool exhausted = false;
    if (!result.isSuccess()) {
        m_errorMessage = result.errorMessage() + attemptsNote();
        m_succeeded = false;
        // Missing data counts as no attempts left, the same 0 that attemptsNote() puts in the
        // message.
        exhausted = (m_data ? m_data->attemptRemain : 0) == 0;
    }
    // Runs after m_data is replaced, because the countdown is read from its date. If the answer
    // brought no data, the earlier date still counts.
    initializeTimer();
    m_isRequestingCode = false;
    Q_EMIT changed();
    if (exhausted && m_hooks.onTooManyRetries)
        m_hooks.onTooManyRetries(kTooManyAttempts);
}

} // namespace zanth
