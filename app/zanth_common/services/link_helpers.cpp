// Links, calls, the clipboard and the content service's headers.
#include "link_helpers.h"

#include "zanth_common/services/network/http_types.h"

#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcHelpers)

namespace zanth::helpers {

namespace {

void postLaunchFailure(const QString& message) {
    AppException failure;
    failure.message = message;
    failure.show = false;
    EventBus::instance().post(failure);
}

QString defaultInternalWebAddress() {
    if (Settings* settings = ServiceRegistry::instance().find<Settings>())
        return AppExt::webAddress(settings->app());
    return {};
}

} // namespace

LinkHooks& linkHooks() {
    static LinkHooks hooks;
    return hooks;
}

bool isInternalLink(const QString& link) {
    const LinkHooks& hooks = linkHooks();
    const QString address =
        hooks.internalWebAddress ? hooks.internalWebAddress() : defaultInternalWebAddress();
    const QString internalHost = QUrl(address.trimmed()).host();
    if (internalHost.isEmpty())
        return false;
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    return url.isValid() && url.host().compare(internalHost, Qt::CaseInsensitive) == 0;
}

bool launchUrl(const QString& link, const std::optional<QString>& errorMessage, bool logUrl) {
    Q_UNUSED(logUrl);
    const QString trimmed = link.trimmed();
    const QString failureText = errorMessage.value_or(QStringLiteral("Не удалось открыть ссылку ") + trimmed);
    const LinkHooks& hooks = linkHooks();
    if (hooks.pushDeepLink && isInternalLink(trimmed)) {
        try {
            hooks.pushDeepLink(trimmed);
        } catch (const std::exception& e) {
            qCDebug(lcHelpers) << "deep link failed:" << e.what();
        } catch (...) {
            qCDebug(lcHelpers) << "deep link failed";
        }
        return true;
    }
    // Only these schemes are handed to the system; anything else cannot be opened.
    const QUrl url(trimmed, QUrl::StrictMode);
    static const QStringList allowed = {QStringLiteral("http"), QStringLiteral("https"),
                                        QStringLiteral("mailto"), QStringLiteral("tel")};
    if (!url.isValid() || !allowed.contains(url.scheme().toLower())) {
        postLaunchFailure(failureText);
        return false;
    }
    const bool opened = hooks.openExternal ? hooks.openExternal(url) : QDesktopServices::openUrl(url);
    if (!opened)
        postLaunchFailure(failureText);
    return opened;
}

bool callTo(const std::optional<QString>& normalisedPhone, const QString& subNumber) {
    QString link = QStringLiteral("tel:+") + normalisedPhone.value_or(QString());
    if (!subNumber.isEmpty())
        link += QStringLiteral(",,") + subNumber;
    return launchUrl(link, QStringLiteral("Невозможно выполнить звонок"));
}

void copyToClipboard(const QString& text, bool showSnackbar, bool successSnackbar) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::clipboard()->setText(text);
    const LinkHooks& hooks = linkHooks();
    if (showSnackbar && hooks.showSnackBar)
        hooks.showSnackBar(QStringLiteral("Скопировано в буфер обмена"), successSnackbar);
}

QMap<QString, QString> cmsHeaders(const QString& url) {
    // Built for every request: a map kept from the first use would carry a stale token.
    QMap<QString, QString> built;
    if (Settings* settings = ServiceRegistry::instance().find<Settings>()) {
        const auto backend = settings->backendUri();
        if (backend && isSameOrigin(url, backend->toString()))
            built.insert(QStringLiteral("authorization"),
                         QStringLiteral("Bearer ") + settings->accessToken());
    }
    const QMap<QString, QString> cms = Settings::cmsImageHeaders();
    for (auto it = cms.cbegin(); it != cms.cend(); ++it)
        built.insert(it.key(), it.value());
    return built;
}

} // namespace zanth::helpers
