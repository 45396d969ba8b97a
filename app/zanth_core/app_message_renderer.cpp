/*
 * Listens to the application's events on the bus and answers each through hooks. The constructor
 * subscribes the handlers through listen, which catches whatever a handler throws and passes it to
 * failed. A notification tap that arrives before the unlock is kept in m_pendingTap and later
 * posted to the bus again, so it returns through the same handler as a fresh tap.
 */
#include "app_message_renderer.h"

#include "zanth_common/models/notifications/notification_payload.h"
#include "zanth_common/router/route_extras.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcRenderer, "lumo.events")

namespace zanth {

namespace {

// An empty hook answers false. Without isUnlocked, for example, taps are kept instead of opened.
bool ask(const std::function<bool()>& fact) {
    return fact && fact();
}

} // namespace

AppMessageRenderer::AppMessageRenderer(Hooks hooks, EventBus& bus, QObject* parent)
    : QObject(parent), m_hooks(std::move(hooks)) {
    listen(bus, &AppMessageRenderer::unauthorized);
    listen(bus, &AppMessageRenderer::incorrectApiVersion);
    listen(bus, &AppMessageRenderer::tooMuchRetries);
    listen(bus, &AppMessageRenderer::appException);
    listen(bus, &AppMessageRenderer::logStatAppException);
    listen(bus, &AppMessageRenderer::tapped);
    listen(bus, &AppMessageRenderer::secure);
    listen(bus, &AppMessageRenderer::noInternet);
    listen(bus, &AppMessageRenderer::noConfigs);
    listen(bus, &AppMessageRenderer::serverUpdate);
    listen(bus, &AppMessageRenderer::storageFile);
    bus.setUnhandledListener(this, [this](const QString& typeName) {
        failed(QStringLiteral("an application event nobody handles: ") + typeName);
    });
}

template <typename E>
void AppMessageRenderer::listen(EventBus& bus, void (AppMessageRenderer::*handler)(const E&)) {
    // The event type E is deduced from the handler's parameter, so a new event needs just a
    // handler and one listen line. The subscriptions are stored in the object to live as long as
    // it does.
    m_subscriptions.push_back(bus.subscribe<E>(this, [this, handler](const E& event) {
        try {
            (this->*handler)(event);
        } catch (const std::exception& e) {
            failed(QString::fromUtf8(e.what()));
        } catch (...) {
            failed(QStringLiteral("an exception of a type other than std::exception"));
        }
    }));
}

// The details go to the log and the report hook; the user sees only the fixed text.
void AppMessageRenderer::failed(const QString& error) {
    qCWarning(lcRenderer).noquote() << "handling an application event failed:" << error;
    if (m_hooks.report)
        m_hooks.report(error);
    if (m_hooks.showSnackBar)
        m_hooks.showSnackBar(kUnexpectedText, kUnexpectedIcon, {});
}

void AppMessageRenderer::unauthorized(const UnauthorizedException&) {
    // A user who never finished signing in is not logged out.
    if (!ask(m_hooks.isPinStored) || !m_hooks.logoutAndMessage)
        return;
    // The first argument asks for the stores to be disposed, which makes sense only once they have
    // been initialized.
    m_hooks.logoutAndMessage(ask(m_hooks.storesInitialized), kTokenExpiredText);
}

void AppMessageRenderer::incorrectApiVersion(const IncorrectApiVersionException&) {
    if (m_hooks.incorrectApiVersion)
        m_hooks.incorrectApiVersion();
}

// Unlike unauthorized, this logs out without looking for a stored PIN and shows the event's own
// message.
void AppMessageRenderer::tooMuchRetries(const TooMuchRetriesException& event) {
    if (m_hooks.logoutAndMessage)
        m_hooks.logoutAndMessage(ask(m_hooks.storesInitialized), event.message);
}

void AppMessageRenderer::showAppException(const AppException& event, std::function<void()> action) {
    if (!event.show)
        return;
    // While the no-connection page is the last root route, the exception is neither shown nor
    // reported.
    const std::optional<QString> last =
        m_hooks.lastRootRouteName ? m_hooks.lastRootRouteName() : std::nullopt;
    if (last == kNoConnectRoute)
        return;
    // The message only: a stack trace belongs in the crash report, not in front of the user.
    if (event.error && event.stackTrace && m_hooks.report)
        m_hooks.report(*event.error + QLatin1Char('\n') + *event.stackTrace);
    if (m_hooks.showSnackBar)
        m_hooks.showSnackBar(event.toString(), std::nullopt, std::move(action));
}

void AppMessageRenderer::appException(const AppException& event) {
    showAppException(event, {});
}

void AppMessageRenderer::logStatAppException(const LogStatAppException& event) {
    showAppException(event, event.action);
}

void AppMessageRenderer::tapped(const FcmTapEvent& event) {
    if (!event.payload)
        return;
    if (ask(m_hooks.isPinStored) && ask(m_hooks.isUnlocked)) {
        try {
            if (m_hooks.openTap)
                m_hooks.openTap(*event.payload);
        } catch (const std::exception& e) {
            // A tap that cannot be opened only goes to the log.
            qCDebug(lcRenderer) << "the tapped notification cannot be opened:" << e.what();
        }
        // The tap counts as handled even when opening it threw, so it is not kept for another try.
        return;
    }
    // Only one tap is kept; a later one replaces it.
    m_pendingTap = event.payload;
}

void AppMessageRenderer::secure(const SecureAppEvent&) {
    if (!ask(m_hooks.isUnlocked))
        return;
    // The unlock is cleared before the redirect, so a redirect that asks for it already finds the
    // application locked.
    if (m_hooks.clearUnlocked)
        m_hooks.clearUnlocked();
    if (m_hooks.doRedirect)
        m_hooks.doRedirect();
    replayPendingTapLater();
}

void AppMessageRenderer::replayPendingTapLater() {
    if (!m_pendingTap)
        return;
    m_replay = timers::singleShot(kTapReplayDelay, [this] {
        // The field is emptied before the post because tapped may fill it again: if the
        // application is still locked 500 ms later, the tap goes back to waiting. Clearing it
        // afterwards could lose that tap.
        if (std::shared_ptr<const NotificationPayload> tap = std::exchange(m_pendingTap, nullptr))
            EventBus::instance().post(FcmTapEvent(std::move(tap)));
    });
}

// The three connection events arrive as their common base, so the variant holds a
// WithCallbackException and not the derived type.
void AppMessageRenderer::noConnection(const WithCallbackException& event) {
    // The no-connection page shows the event.
    const QVariant extra = QVariant::fromValue(event);
    const std::optional<QString> last =
        m_hooks.lastRootRouteName ? m_hooks.lastRootRouteName() : std::nullopt;
    // An open no-connection page is replaced, so repeated failures do not pile up pages and the
    // page gets the newest event.
    if (last == kNoConnectRoute) {
        if (m_hooks.replaceRoot)
            m_hooks.replaceRoot(kNoConnectRoute, extra);
    } else if (m_hooks.pushRoot) {
        m_hooks.pushRoot(kNoConnectRoute, extra);
    }
    // Runs for a replaced page as well as a pushed one, so the retry of each failed request is
    // added and not just the first.
    if (event.callback && m_hooks.addConnectionRetry)
        m_hooks.addConnectionRetry(event.callback);
}

void AppMessageRenderer::noInternet(const NoInternetConnectionException& event) {
    noConnection(event);
}

void AppMessageRenderer::noConfigs(const NoConfigsLoadedException& event) {
    noConnection(event);
}

void AppMessageRenderer::serverUpdate(const ServerUpdateInProgressException& event) {
    noConnection(event);
}

void AppMessageRenderer::storageFile(const StorageFileException& event) {
    if (m_hooks.showStorageFileDialog)
        m_hooks.showStorageFileDialog(event);
}

} // namespace zanth
