#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace zanth {

class DispatchingObserver;
class ZanthRouter;

// Opens the app's own links as screens: which links may be opened so, and how.
class DeepLinks : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        // The flavour's web address ("https://host").
        std::function<QString()> webAddress;
        // Resets the workspace's tab to the current location's.
        std::function<void()> setInitialIndex;
    };

    DeepLinks(ZanthRouter& router, const DispatchingObserver& workspace, Hooks hooks,
              QObject* parent = nullptr);

    // Links opened from outside the program; nothing opens such links here, so it stays 0.
    int count() const { return m_count; }
    QString countString() const { return QStringLiteral("dl-") + QString::number(m_count); }
    // The page key with the count: a page opened again by a later link is built afresh.
    QString pageKeyDeepLinks(const QString& key) const { return key + QLatin1Char('-') + countString(); }

    // A path under one of the allowed prefixes, either bare or on the flavour's own scheme and
    // host; false for what does not parse.
    bool isAllowedLink(const std::optional<QString>& link) const;
    // Scheme and host equal those of the flavour's web address.
    bool isInternalLink(const QString& link) const;
    static bool linksEquals(const QString& a, const QString& b);
    bool equalsToCurrentLocation(const QString& link) const;

    // On top of the current screens; an open room is popped back to.
    void pushLink(const QString& link);
    // As the new location.
    void goLink(const QString& link);

private:
    // The link's path and query as a location of the router.
    static QString locationOf(const QString& link);

    ZanthRouter& m_router;
    const DispatchingObserver& m_workspace;
    Hooks m_hooks;
    int m_count = 0;
};

} // namespace zanth
