#pragma once

#include <QObject>
#include <QProperty>
#include <QString>

#include <functional>

namespace zanth {

// The stored facts the start-up redirects read, each read afresh at every call.
struct RedirectFacts {
    std::function<bool()> isPinCode;
    std::function<bool()> isUserData;
    std::function<bool()> isUserAuthorized;
    std::function<bool()> isAccessTokenValid;
    // A second-factor state of the login store is present.
    std::function<bool()> hasAuth2Factor;
    std::function<bool()> isWorkspaceInitialized;
};

// The store the router listens to: doRedirect makes it run the redirects of the current location
// again (logout, lock, an incorrect server version).
class RedirectState : public QObject {
    Q_OBJECT
    Q_PROPERTY(
        bool isLastVersion READ isLastVersion NOTIFY isLastVersionChanged BINDABLE bindableIsLastVersion)
public:
    explicit RedirectState(RedirectFacts facts, QObject* parent = nullptr);

    bool isLastVersion() const { return m_isLastVersion; }
    QBindable<bool> bindableIsLastVersion() { return &m_isLastVersion; }
    Qt::ApplicationState appLifecycleState() const { return m_appLifecycleState; }
    QBindable<Qt::ApplicationState> bindableAppLifecycleState() { return &m_appLifecycleState; }

    Qt::ApplicationState setAppLifecycleState(Qt::ApplicationState state);
    bool incorrectApiVersion();
    void doRedirect();

    bool isUserAuthorized() const;
    bool isUserData() const;
    bool isPinCode() const;
    // A second-factor state is present and the access token is not valid.
    bool isAuth2Factor() const;
    bool isAccessTokenValid() const;
    bool isWorkspaceInitialized() const;
    QString toString() const;

Q_SIGNALS:
    void isLastVersionChanged();
    void appLifecycleStateChanged();
    // The router re-runs its redirects.
    void redirectRequested();

private:
    static bool read(const std::function<bool()>& fact) { return fact && fact(); }

    RedirectFacts m_facts;
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(RedirectState, bool, m_isLastVersion, true,
                                         &RedirectState::isLastVersionChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(RedirectState, Qt::ApplicationState, m_appLifecycleState,
                                         Qt::ApplicationActive, &RedirectState::appLifecycleStateChanged)
};

} // namespace zanth
