/*
 * Holds the state the start-up redirects decide on and signals when they should run again. The
 * answers about the user come from the RedirectFacts functions at each call, while the version
 * flag and the lifecycle state are stored here as bindable properties. Setting either property
 * emits its own change signal but not redirectRequested, so a caller who wants the router to react
 * must call doRedirect as well.
 */
#include "redirect_state.h"
#include "zanth_common/stores/base/binding_storage.h"

namespace zanth {

RedirectState::RedirectState(RedirectFacts facts, QObject* parent)
    : QObject(parent), m_facts(std::move(facts)) {
    reserveBindingStorage(this, m_isLastVersion, m_appLifecycleState);
}

Qt::ApplicationState RedirectState::setAppLifecycleState(Qt::ApplicationState state) {
    m_appLifecycleState = state;
    return state;
}

// The false returned is the flag's new value, not a sign of failure.
bool RedirectState::incorrectApiVersion() {
    m_isLastVersion = false;
    return false;
}

void RedirectState::doRedirect() {
    Q_EMIT redirectRequested();
}

bool RedirectState::isUserAuthorized() const {
    // A fact that was not supplied reads as false, here and in the getters below.
    return read(m_facts.isUserAuthorized);
}
bool RedirectState::isUserData() const {
    return read(m_facts.isUserData);
}
bool RedirectState::isPinCode() const {
    return read(m_facts.isPinCode);
}
bool RedirectState::isAccessTokenValid() const {
    return read(m_facts.isAccessTokenValid);
}
bool RedirectState::isWorkspaceInitialized() const {
    return read(m_facts.isWorkspaceInitialized);
}

bool RedirectState::isAuth2Factor() const {
    // A second-factor state left in the login store stops counting once the access token is valid.
    return read(m_facts.hasAuth2Factor) && !isAccessTokenValid();
}

QString RedirectState::toString() const {
    QString lifecycle;
    switch (m_appLifecycleState.value()) {
    case Qt::ApplicationSuspended:
        lifecycle = QStringLiteral("AppLifecycleState.paused");
        break;
    case Qt::ApplicationHidden:
        lifecycle = QStringLiteral("AppLifecycleState.hidden");
        break;
    case Qt::ApplicationInactive:
        lifecycle = QStringLiteral("AppLifecycleState.inactive");
        break;
    case Qt::ApplicationActive:
        lifecycle = QStringLiteral("AppLifecycleState.resumed");
        break;
    }
    // A new object gives "isLastVersion: true," and, on the next line, "appLifecycleState:
    // AppLifecycleState.resumed", followed by a line of four spaces.
    return QStringLiteral("isLastVersion: ") +
           (m_isLastVersion ? QStringLiteral("true") : QStringLiteral("false")) +
           QStringLiteral(",\nappLifecycleState: ") + lifecycle + QStringLiteral("\n    ");
}

} // namespace zanth
