#pragma once

#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QObject>

#include <functional>
#include <optional>

namespace zanth::profile {

class UserState;

// What the card's route hands to its page.
struct UserDetailsNavigation {
    std::optional<QString> upn;
    std::optional<QString> email;
    bool structure = true;
    // Opened from the assistants list: the actions are to write and to remove.
    bool isAssistant = false;
};

// The card's own store: it loads the card's employee into the current-user store and, when the
// card closes over another card, puts that card's employee back.
class UserDetailsStateLocal : public QObject {
    Q_OBJECT
public:
    struct Collaborators {
        UserState* user = nullptr;
        // Whether an employee card still lies in the navigation history.
        std::function<bool()> cardBeneath;
        // Starts the signed-in user's insurance load without waiting; none: no insurance here.
        std::function<void()> loadInsurance;
        // Removes the card's employee from the signed-in user's assistants.
        std::function<QCoro::Task<void>(QString upn)> deleteAssistant;
    };

    UserDetailsStateLocal(Collaborators collaborators, UserDetailsNavigation navigation, QObject* parent = nullptr);

    const UserDetailsNavigation& navigation() const { return m_navigation; }
    const std::optional<ZanthUser>& previousUser() const { return m_previousUser; }

    // The held employee of the same login is refreshed quietly and shown meanwhile; another one
    // is loaded with the spinner.
    QCoro::Task<void> initialize();
    QCoro::Task<void> deleteAssistant();
    void dispose();

private:
    Collaborators m_c;
    UserDetailsNavigation m_navigation;
    std::optional<ZanthUser> m_previousUser;
    Lifetime m_lifetime;
};

} // namespace zanth::profile
