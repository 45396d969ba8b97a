// Links, calls, the clipboard and the content service's headers.
#include "link_helpers.h"

#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/network/api_environment.h"
#include "zanth_common/services/network/http_types.h"
#include "zanth_common/services/settings/settings.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLoggingCategory>

// Only declared here, at global scope; the definition has to be in the same namespace, so this
// line stays outside the namespace below.
Q_DECLARE_LOGGING_CATEGORY(lcHelpers)

namespace zanth::helpers {

namespace {

// A failed launch is posted on the event bus rather than thrown, so callers of launchUrl need no
// try block and see only the false it returns.
void postLaunchFailure(const QString& message) {
    AppException failure;
    failure.message = message;
    failure.show = false;
    EventBus::instance().post(failure);
}

// Only these schemes are handed to the system; anything else cannot be opened.
bool hasSystemScheme(const QUrl& url) {
    // A link without a scheme, such as "example/page", gives an empty scheme, which is not in the
    // list, so it is refused rather than completed to http.
    static const QStringList allowed = {QStringLiteral("http"), QStringLiteral("https"),
                                        QStringLiteral("mailto"), QStringLiteral("tel")};
    return url.isValid() && allowed.contains(url.scheme().toLower());
}

} // namespace

bool hasSystemScheme(const QString& link) {
    // StrictMode makes malformed text an invalid URL instead of repairing it, so such a link is
    // refused here.
    return hasSystemScheme(QUrl(link.trimmed(), QUrl::StrictMode));
}

LinkHelpers::LinkHelpers(const Settings& settings) : m_settings(settings) {}

// Compares parsed scheme and host without regard to case; the path plays no part. The address is
// read at each call, so a hook set later takes effect at once.
bool LinkHelpers::isInternalLink(const QString& link) const {
    const LinkHooks& hooks = m_hooks;
    const QString address =
        hooks.internalWebAddress ? hooks.internalWebAddress() : AppExt::webAddress(m_settings.app());
    const QUrl internal(address.trimmed());
    // An empty address parses to an empty scheme and host, which a relative link such as "/help"
    // would match on both counts. Without this check it would pass as internal.
    if (internal.host().isEmpty())
        return false;
    // Scheme and host both, never a substring: a plain-http link to the same host is not ours.
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    return url.isValid() && url.scheme().compare(internal.scheme(), Qt::CaseInsensitive) == 0 &&
           url.host().compare(internal.host(), Qt::CaseInsensitive) == 0;
}

// Tries the app's own router first, then the system. Without a pushDeepLink hook an internal link
// takes the same way out as an external one.
bool LinkHelpers::launchUrl(const QString& link, const std::optional<QString>& errorMessage,
                            bool logUrl) const {
    Q_UNUSED(logUrl);
    const QString trimmed = link.trimmed();
    const QString failureText = errorMessage.value_or(QStringLiteral("Не удалось открыть ссылку ") + trimmed);
    const LinkHooks& hooks = m_hooks;
    if (hooks.pushDeepLink && isInternalLink(trimmed)) {
        try {
            hooks.pushDeepLink(trimmed);
        } catch (const std::exception& e) {
            // A router failure is only logged and the link still counts as opened: it does not go
            // on to the browser, and no failure event is posted.
            qCDebug(lcHelpers) << "deep link failed:" << e.what();
        } catch (...) {
            qCDebug(lcHelpers) << "deep link failed";
        }
        return true;
    }
    const QUrl url(trimmed, QUrl::StrictMode);
    // Checked before openExternal, so a replacement hook never receives another scheme either. A
    // refused link gets the failure event but no offer to copy it.
    if (!hasSystemScheme(url)) {
        postLaunchFailure(failureText);
        return false;
    }
    const bool opened = hooks.openExternal ? hooks.openExternal(url) : QDesktopServices::openUrl(url);
    if (!opened) {
        postLaunchFailure(failureText);
        if (hooks.offerCopy)
            hooks.offerCopy(failureText, trimmed);
    }
    return opened;
}

// Repeats the two conditions of launchUrl without opening anything; a change to one belongs in the
// other too.
bool LinkHelpers::canOpen(const QString& link) const {
    const QString trimmed = link.trimmed();
    return (m_hooks.pushDeepLink && isInternalLink(trimmed)) || hasSystemScheme(trimmed);
}

// The phone comes without its plus, which is added here. Phone "70000000000" with subNumber "12"
// gives "tel:+70000000000,,12"; each comma is a dialling pause before the extension.
bool LinkHelpers::callTo(const std::optional<QString>& normalisedPhone, const QString& subNumber) const {
    QString link = QStringLiteral("tel:+") + normalisedPhone.value_or(QString());
    if (!subNumber.isEmpty())
        link += QStringLiteral(",,") + subNumber;
    return launchUrl(link, QStringLiteral("Невозможно выполнить звонок"));
}

void LinkHelpers::copyToClipboard(const QString& text, bool showSnackbar, bool successSnackbar) const {
    // The clipboard exists only under a QGuiApplication. In a console program the cast gives null
    // and the copy is skipped, while the confirmation hook below still runs.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::clipboard()->setText(text);
    const LinkHooks& hooks = m_hooks;
    if (showSnackbar && hooks.showSnackBar)
        hooks.showSnackBar(QStringLiteral("Скопировано в буфер обмена"), successSnackbar);
}

QMap<QString, QString> cmsHeaders(const Settings& settings, const QString& url) {
    // Built for every request: a map kept from the first use would carry a stale token.
    QMap<QString, QString> built;
    if (isSameOrigin(url, api_environment::backendUrl(settings)))
        built.insert(QStringLiteral("authorization"), QStringLiteral("Bearer ") + settings.accessToken());
    const QMap<QString, QString> cms = Settings::cmsImageHeaders();
    // Inserted last, so a content header with the same key replaces the one set above.
    for (auto it = cms.cbegin(); it != cms.cend(); ++it)
        built.insert(it.key(), it.value());
    return built;
}

} // namespace zanth::helpers
