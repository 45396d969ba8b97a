/*
 * Changes the PIN in two steps, each built around a LockScreen: the first checks the typed code
 * against the stored hash, the second hashes a new code and stores it. The steps do not know each
 * other: the first moves on through openSetNewPin, and the second ends both through
 * closePinChange. What they share is the StorageSettings, which holds the hash and the count of
 * wrong tries.
 */
#include "pin_change_pages.h"

#include "zanth_common/pages/lock_screen/lock_screen.h"
#include "zanth_common/services/settings/pin_hash.h"
#include "zanth_common/services/settings/storage_settings.h"
#include "zanth_common/utils/async/spawn.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::settings {

CheckOldPinPage::CheckOldPinPage(SettingsPagesContext context, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("CheckOldPinPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    StorageSettings* storage = m_context.storage;
    LockScreen::Settings s;
    s.mode = LockScreenMode::checkPin;
    s.title = QStringLiteral("Введите старый код доступа");
    s.repeatTitle = QStringLiteral("Повторите код доступа");
    s.exitButtonOnPressed = m_context.close;
    // Starting from the stored count keeps reopening the page from giving fresh tries.
    const int counted = storage ? storage->pinChangeAttempts() : 0;
    s.callbacks.attemptsCount = counted;
    s.callbacks.onAttemptsCountChanged = [storage](int count) {
        if (storage)
            storage->setPinChangeAttempts(count);
    };
    // An empty stored PIN is no hash: nothing matches it.
    s.callbacks.onCheckPin = [storage](QString code) {
        return pin_hash::verifyOnWorker(storage ? storage->pinCode() : QString(), std::move(code));
    };
    s.callbacks.onSuccess = [this](bool) {
        // Cleared before moving on, so the next PIN change starts from zero.
        if (m_context.storage)
            m_context.storage->setPinChangeAttempts(0);
        if (m_context.openSetNewPin)
            m_context.openSetNewPin();
    };
    // Deferred so the lock screen can finish its callback before close() takes the page away.
    s.callbacks.onAttemptsExhausted = [this] { QTimer::singleShot(0, this, [this] { refuse(); }); };
    m_screen = new LockScreen(*m_context.kit, std::move(s), this);
    layout->addWidget(m_screen);
    // The tries were used up in an earlier opening. The refusal waits for the event loop, as the
    // page is still being constructed here.
    if (counted >= LockScreenStateLocal::kAttemptsMaxCount)
        QTimer::singleShot(0, this, [this] { refuse(); });
}

void CheckOldPinPage::refuse() {
    // Both the constructor and the lock screen can queue a refusal; only the first closes the page
    // and shows the alert.
    if (m_refused)
        return;
    m_refused = true;
    // Copied first, because close() may destroy the page and m_context with it.
    auto info = m_context.showInfo;
    if (m_context.close)
        m_context.close();
    if (info)
        info(QString::fromUtf8(kPinAttemptsExhausted));
}

SetNewPinPage::SetNewPinPage(SettingsPagesContext context, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SetNewPinPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    LockScreen::Settings s;
    s.mode = LockScreenMode::setPin;
    s.title = QStringLiteral("Задайте новый код доступа");
    s.repeatTitle = QStringLiteral("Повторите новый код доступа");
    // Taken out of the context by value: this page keeps no m_context, and the callback runs long
    // after the parameter is gone.
    StorageSettings* storage = context.storage;
    auto closeBoth = context.closePinChange;
    QPointer<SetNewPinPage> self(this);
    // Only a slow salted hash is kept, made off the UI thread; the old PIN stays until it is.
    s.callbacks.onSetPin = [self, storage, closeBoth](QString code) {
        spawn(
            self.data(),
            [self, storage, closeBoth, code]() -> QCoro::Task<void> {
                auto hashing = pin_hash::hashOnWorker(code);
                const QString hashed = co_await std::move(hashing);
                // An empty result means hashing failed. Leaving here keeps it from overwriting the
                // stored PIN, and the page stays open.
                if (hashed.isEmpty()) {
                    qWarning("the new PIN could not be hashed; the old one stays");
                    co_return;
                }
                if (storage)
                    storage->setPinCode(hashed);
                // Closing comes after storing, and only if the page outlived the wait for the
                // hash.
                if (self && closeBoth)
                    closeBoth();
            },
            "SetNewPinPage::onSetPin");
    };
    m_screen = new LockScreen(*context.kit, std::move(s), this);
    layout->addWidget(m_screen);
}

} // namespace zanth::settings
