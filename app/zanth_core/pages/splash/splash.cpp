/*
 * Shows a greeting over the day's picture and runs the start-up behind it once. The constructor
 * starts the minimum time, builds the widgets and calls startOnce(), at once or when the
 * configuration is there. The work is done by initializeAndRedirect(), a coroutine that calls the
 * context's functions in a fixed order, waits out the minimum and then opens at most one next
 * page. It holds the page by a QPointer and stops at its checks once the page is gone. What a step
 * throws is logged, reported and posted.
 */
#include "splash.h"

#include "zanth_common/services/crash_reports/crash_reporter.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/completer.h"
#include "zanth_common/utils/timers.h"

#include <QGridLayout>
#include <QLoggingCategory>
#include <QPointer>
#include <QVBoxLayout>

#include <exception>

Q_LOGGING_CATEGORY(lcSplash, "lumo.splash")

namespace zanth {

namespace {

const QString kAssets = QStringLiteral("packages/zanth_common/assets/images/");

// A wrong first name (10 kB of it) must not push the greeting off the screen.
constexpr int kGreetingMaxLines = 4;
constexpr int kGreetingGap = 20;
constexpr int kBottomGap = 40;
// The bottom padding of page content: 16 and the window's bottom inset, none on the desktop.
constexpr int kBottomPadding = 16;

// Rethrowing is the way to reach the object behind an exception_ptr; the pointer must not be null.
QString failureText(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("an exception of a type other than std::exception");
    }
}

} // namespace

// " 500 " gives 500 ms and "0" gives none at all; "-1", "abc", an empty value and "3000" all give
// the full three seconds.
std::chrono::milliseconds splashMinimumAsked(const QByteArray& milliseconds) {
    bool ok = false;
    const qlonglong asked = milliseconds.trimmed().toLongLong(&ok);
    if (!ok || asked < 0 || asked >= std::chrono::milliseconds(kSplashMinimum).count())
        return kSplashMinimum;
    return std::chrono::milliseconds(asked);
}

QString Splash::splashAsset() {
    return splashAsset(clock::now());
}

QString Splash::splashAsset(const QDateTime& now) {
    const QDateTime startOfDay(now.date(), QTime(0, 0));
    const QDateTime windowEnd(QDate(2024, 1, 15), QTime(0, 0));
    const QDateTime windowStart(QDate(2023, 12, 25), QTime(0, 0));
    const int day = now.date().day();
    // The start of the day is compared with the end, so the whole day before windowEnd belongs and
    // windowEnd's own day does not. The start is strict: its exact midnight is still outside. Day
    // 25 gives 25 % 8 + 1 = 2, within 1 to 8.
    if (startOfDay < windowEnd && now > windowStart)
        return kAssets + QStringLiteral("splash/new_year/%1.jpg").arg(day % 8 + 1);
    // The numbers run from 1 to 13: day 13 gives 1, day 31 gives 6, and days 13 apart share a
    // picture.
    return kAssets + QStringLiteral("splash/%1.jpg").arg(day % 13 + 1);
}

QString Splash::greeting(const QString& firstName) {
    const QString name = firstName.isEmpty() ? QStringLiteral("Коллега") : firstName;
    return QStringLiteral("Здравствуйте,\n") + name + QStringLiteral("!");
}

ZanthAlertDialog::Settings Splash::vpnWarning() {
    ZanthAlertDialog::Settings dialog;
    dialog.level = AlertLevel::attention;
    dialog.format = AlertFormat::singleButton;
    dialog.title = QStringLiteral("Похоже, вы используете VPN");
    dialog.description = QStringLiteral("Чтобы приложение работало корректно, рекомендуем отключить VPN.");
    dialog.confirmText = QStringLiteral("Понятно");
    return dialog;
}

// Held by the page and the coroutine through a shared_ptr, so the timer outlives a page deleted
// during the wait and the coroutine can still finish.
struct Splash::MinimumGate {
    std::chrono::milliseconds length;
    Completer passed;
    TimerPtr timer;

    // The minimum from now on, whatever ran of it before.
    void restart() {
        // A completed Completer cannot be waited on afresh, so each run gets its own, and the
        // timer's callback keeps a copy of the one it is to complete. Someone waiting on the
        // earlier one gains nothing from a restart, so it has to come before the wait.
        passed = Completer();
        timer = timers::singleShot(length, [done = passed]() mutable { done.complete(); });
    }
};

Splash::Splash(SplashContext context, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)),
      m_minimum(std::make_shared<MinimumGate>(MinimumGate{m_context.minimum, {}, {}})) {
    m_minimum->restart();
    setObjectName(QStringLiteral("Splash"));
    // The kit is dereferenced unchecked and must be set; the context's functions are each tested
    // before the call and may be left empty.
    KitContext& kit = *m_context.kit;
    const ZanthTheme& theme = kit.theme();

    auto* stack = new QGridLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    UIImageView::Settings picture;
    picture.source = splashAsset();
    picture.fit = BoxFit::cover;
    auto* image = new UIImageView(kit, picture, this);
    image->setObjectName(QStringLiteral("SplashPicture"));
    // Ignored lets the cell decide the size; otherwise the picture's own size would weigh on the
    // page's.
    image->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    stack->addWidget(image, 0, 0);

    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(16, 0, 16, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    auto* text = new TextView(greeting(m_context.firstName),
                              theme.text(TextRole::displaySmall).withColour(qcolor(theme.colors().black)), column);
    text->setObjectName(QStringLiteral("SplashGreeting"));
    text->setAlignment(Qt::AlignHCenter);
    text->setMaxLines(kGreetingMaxLines);
    text->setAccessibleName(text->text());
    layout->addWidget(text);
    layout->addSpacing(kGreetingGap);
    // The two stretches are equal, but 20 + 40 + 16 = 76 pixels of fixed space lie below the text,
    // which puts it 38 pixels above the middle.
    layout->addStretch(1);
    layout->addSpacing(kBottomGap);
    layout->addSpacing(kBottomPadding);
    // The same cell as the picture: the column was created later, so it is drawn on top.
    stack->addWidget(column, 0, 0);

    if (m_context.attachHiddenLogs)
        m_context.attachHiddenLogs(this);

    // With no configuration to wait for, or no property to watch, the start-up begins right away.
    if (m_context.isVesk || !m_context.configsLoaded.isValid()) {
        startOnce();
        return;
    }
    if (!m_context.configsLoaded.value() && m_context.reloadDynamicConfigs)
        m_context.reloadDynamicConfigs();
    // A configuration that arrives later (the no-connection page's "Обновить") starts it then; a
    // reload during the start-up starts no second one.
    m_configsWatch = m_context.configsLoaded.addNotifier([this] {
        // The notifier fires on a change in either direction, so the value is read again and a
        // drop to false starts nothing.
        if (m_context.configsLoaded.value())
            startOnce();
    });
    // A value that was true beforehand, or turned true before the notifier was added, causes no
    // change to be told of, hence this direct check.
    if (m_context.configsLoaded.value())
        startOnce();
}

Splash::~Splash() = default;

namespace {

// The sequence works on its own copy of the context: the page may go while a step runs, and then
// nothing more is started from it.
QCoro::Task<void> initializeAndRedirect(SplashContext context, QPointer<Splash> page,
                                        std::shared_ptr<Splash::MinimumGate> minimum) {
    try {
        if (context.isVpnActive && context.isVpnActive()) {
            if (context.showVpnWarning) {
                auto warning = context.showVpnWarning();
                co_await std::move(warning);
            }
            if (!page)
                co_return;
            // The user read the warning: the greeting gets its full time after it.
            minimum->restart();
        }
        // This step and the statistic further down are left out in the Vesk flavour.
        if (!context.isVesk && context.loadUserErrors) {
            auto loading = context.loadUserErrors();
            co_await std::move(loading);
            if (!page)
                co_return;
        }
        if (context.initializeMainStates) {
            auto starting = context.initializeMainStates();
            co_await std::move(starting);
        }
        {
            // The timer has been running beside the steps above, so only its rest is waited for:
            // after 2 of 3 seconds of loading, 1 is left. If loading took longer, the Completer is
            // done already.
            const Completer passed = minimum->passed;
            auto waiting = passed.wait();
            co_await waiting;
        }
        // One check serves both the store start and the wait, as nothing is called on the page's
        // behalf between them.
        if (!page)
            co_return;
        if (context.initializeOtherStates)
            context.initializeOtherStates();
        if (!context.isVesk && context.sendUserEntryStatistic)
            context.sendUserEntryStatistic();

        // Read after the waits, because the PIN may go while they last. A missing function counts
        // as no PIN too.
        const QString pin = context.pinCode ? context.pinCode() : QString();
        if (pin.isEmpty()) {
            if (context.postUnauthorized)
                context.postUnauthorized();
            co_return;
        }
        // The onboarding goes before the update story, and both before the usual target. The
        // choice falls on the question alone: if its answer is yes but the matching function is
        // empty, no later branch steps in.
        if (context.showOnBoarding && context.showOnBoarding()) {
            if (context.goToOnBoarding)
                context.goToOnBoarding();
        } else if (context.appUpdateStoryPending && context.appUpdateStoryPending()) {
            if (context.goToAppUpdateStory)
                context.goToAppUpdateStory();
        } else if (context.nextEnd) {
            context.nextEnd();
        }
    } catch (...) {
        // Caught here, the failure can be posted even when the page is gone, since context is the
        // coroutine's own copy. postFailure gets the text for the user with the error appended,
        // and the bare error beside it.
        const QString error = failureText(std::current_exception());
        qCWarning(lcSplash).noquote() << "the start-up failed:" << error;
        CrashReporter::instance().captureException(QStringLiteral("the splash: ") + error);
        if (context.postFailure)
            context.postFailure(Splash::kUnexpectedError + error, error);
    }
}

} // namespace

void Splash::startOnce() {
    if (m_started)
        return;
    // Set before the coroutine starts, so a configuration change during its first steps finds it
    // set. It is not taken back after a failure; another try needs a new page.
    m_started = true;
    spawn(this, initializeAndRedirect(m_context, QPointer<Splash>(this), m_minimum), "Splash::initializeAndRedirect");
}

} // namespace zanth
