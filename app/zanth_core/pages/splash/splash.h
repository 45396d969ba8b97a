#pragma once

#include "zanth_common/ui/kit/zanth_alert_dialog.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QProperty>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

namespace zanth {

class KitContext;

// How long the greeting stands at least.
inline constexpr std::chrono::seconds kSplashMinimum{3};

// The minimum a test run asks for (LUMO_SPLASH_MINIMUM_MS, milliseconds): only ever shorter than
// kSplashMinimum; anything else, or nothing, is kSplashMinimum.
std::chrono::milliseconds splashMinimumAsked(const QByteArray& milliseconds);

// What the splash reads and starts; the composition fills it from the program, a test with fakes.
struct SplashContext {
    KitContext* kit = nullptr;
    bool isVesk = false;
    // The stored user's first name; empty when none is stored.
    QString firstName;

    // The office flavour waits for the remote configuration: a reload is started when none is
    // held, and the start-up begins once one is. Not read in the Vesk flavour.
    QBindable<bool> configsLoaded;
    std::function<void()> reloadDynamicConfigs;

    std::function<bool()> isVpnActive;
    // Completes when the warning was closed.
    std::function<QCoro::Task<void>()> showVpnWarning;
    std::function<QCoro::Task<void>()> loadUserErrors;
    std::function<QCoro::Task<void>()> initializeMainStates;
    // Started, never waited for.
    std::function<void()> initializeOtherStates;
    std::function<void()> sendUserEntryStatistic;

    std::function<QString()> pinCode;
    std::function<bool()> showOnBoarding;
    std::function<bool()> appUpdateStoryPending;
    std::function<void()> goToOnBoarding;
    std::function<void()> goToAppUpdateStory;
    std::function<void()> nextEnd;
    // Posted on the event bus: the PIN went while the stores started.
    std::function<void()> postUnauthorized;
    // Posted on the event bus, to be shown: a step failed with this text.
    std::function<void(const QString& message, const QString& error)> postFailure;
    // Over the page's top-left corner.
    std::function<void(QWidget* page)> attachHiddenLogs;
    // Shorter only for the end-to-end flows that pass the splash on their way to another page.
    std::chrono::milliseconds minimum = kSplashMinimum;
};

// The first screen after the unlock: a greeting over the day's picture while the app-wide stores
// start, then on to the onboarding, the update story, the "next" target or the messenger.
class Splash : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kMinimum = kSplashMinimum;
    static inline const QString kUnexpectedError = QStringLiteral(
        "Произошла непредвиденная ошибка. Если она сохраняется - обратитесь в службу поддержки.\n\n");

    // The picture of the day for the current local time.
    static QString splashAsset();
    static QString splashAsset(const QDateTime& now);
    static QString greeting(const QString& firstName);
    // The warning shown before anything is loaded while a VPN seems active.
    static ZanthAlertDialog::Settings vpnWarning();

    explicit Splash(SplashContext context, QWidget* parent = nullptr);
    ~Splash() override;

    // The start-up ran (or runs) on this page; a page runs it once.
    bool hasStarted() const { return m_started; }

    // The three seconds run from the page's first showing, with the configuration and the error
    // texts loading inside them; a VPN warning starts them again once it closes.
    struct MinimumGate;

private:
    struct Run;
    void startOnce();

    SplashContext m_context;
    std::shared_ptr<MinimumGate> m_minimum;
    bool m_started = false;
    QPropertyNotifier m_configsWatch;
};

} // namespace zanth
