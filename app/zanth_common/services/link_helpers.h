#pragma once

// The helper routines with effects: links, calls, the clipboard and the content service's headers.

#include <QMap>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace zanth {
class Settings;
}

namespace zanth::helpers {

// The hooks stand in for services other parts own.
struct LinkHooks {
    // The flavour's web address; by default that of the settings' flavour.
    std::function<QString()> internalWebAddress;
    // Routes an internal link in the app; without it internal links open externally.
    std::function<void(const QString& link)> pushDeepLink;
    // Hands a link to the system; QDesktopServices::openUrl by default.
    std::function<bool(const QUrl& url)> openExternal;
    // Shows the copy confirmation; nothing is shown without it.
    std::function<void(const QString& text, bool success)> showSnackBar;
    // Tells that the system opened nothing for the link (no browser, no mail program) and offers
    // to copy it; without it the failure is only logged.
    std::function<void(const QString& text, const QString& link)> offerCopy;
};

// Whether the link has one of the schemes handed to the system: http, https, mailto, tel. A
// "javascript:" or "file:" link never has.
bool hasSystemScheme(const QString& link);

// Links, calls and the clipboard; the composition root makes the program's one.
class LinkHelpers {
public:
    // The settings must outlive this object.
    explicit LinkHelpers(const Settings& settings);

    LinkHooks& hooks() { return m_hooks; }

    bool isInternalLink(const QString& link) const;
    // Whether launchUrl would try to open it at all: an internal link, or one of the system's
    // schemes (hasSystemScheme).
    bool canOpen(const QString& link) const;
    // Opens the link; false (and an AppException on the event bus) when it cannot.
    bool launchUrl(const QString& link, const std::optional<QString>& errorMessage = std::nullopt,
                   bool logUrl = false) const;
    bool callTo(const std::optional<QString>& normalisedPhone, const QString& subNumber = {}) const;
    void copyToClipboard(const QString& text, bool showSnackbar = true, bool successSnackbar = false) const;

private:
    const Settings& m_settings;
    LinkHooks m_hooks;
};

// The content service's headers for one picture, built anew at every call so that a request
// never carries an older token; "authorization" only when the picture is on the back end's own
// origin, since a content picture may name any host.
QMap<QString, QString> cmsHeaders(const Settings& settings, const QString& url);

} // namespace zanth::helpers
