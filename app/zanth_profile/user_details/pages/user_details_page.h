#pragma once

#include "zanth_common/models/user/zanth_user.h"
#include "zanth_profile/user_details/stores/user_details_state_local.h"
#include "zanth_profile/user_details/ui/badges_section.h"
#include "zanth_profile/user_details/utils/vcard.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {
class FavoriteContactsState;
class KitContext;
class ProfileInsuranceSource;
class ZanthAppBar;
} // namespace zanth

namespace zanth::profile {

class BadgesStateLocal;
class UserState;

// The outcome of finding or creating the direct chat with an employee.
struct DirectChatOutcome {
    std::optional<QString> roomId;
    QString error;
    QString requestId;
};

// A one-button error dialog of the card.
struct CardAlert {
    QString title;
    QString text;
    QString requestId;
    QString button;
};

struct UserDetailsPagesContext {
    KitContext* kit = nullptr;
    UserState* user = nullptr;
    // For the spinner over the favourite tile; none: no spinner.
    FavoriteContactsState* favorites = nullptr;
    UserDetailsNavigation navigation;
    UserDetailsStateLocal::Collaborators state; // its user is this context's
    bool isVesk = false;
    bool isMarketPlaceUser = false;
    bool isCorvane = false;
    // The Matrix server's id, for the employee's Matrix user.
    QString matrixServerId;
    // The organisation's main number, for an internal extension.
    QString basePhoneNumber;
    // The achievements' pictures, dialog and history (its kit is this context's), the signed-in
    // user's badge count and the own card's insurance; none: no count written, no insurance rows.
    BadgesViewContext badges;
    std::function<void(int count)> writeTotalBadges;
    std::function<ProfileInsuranceSource*()> insurance;

    std::function<QCoro::Task<DirectChatOutcome>(QString matrixUserId)> createDirectChat;
    std::function<void(QString roomId)> openRoom;
    std::function<void(ZanthUser user)> shareContact;
    std::function<void(QString upn)> openUser;
    // Places a call to "tel:+" and the number, with ",," and the extension when given; false
    // when nothing can take it.
    std::function<bool(QString number, QString extension)> callTo;
    std::function<QCoro::Task<void>(CardAlert alert)> showAlert;
    std::function<void()> close;
    // The assistant mode's removal confirmation; true when the user chose to remove.
    std::function<QCoro::Task<bool>(ZanthUser user)> confirmDeleteAssistant;
    // The electronic business card: the stored signed-in user, the organisation it names and
    // the sheet that shows it; without showSheet the own card has no such row.
    std::function<std::optional<ZanthUser>()> storedUser;
    VCardOrganisation organisation;
    std::function<void(QWidget* sheet)> showSheet;
};

// The employee card: photo and name, the actions, the personal data, the structure and the office
// of the employee the current-user store holds.
class UserDetailsPage : public QWidget {
    Q_OBJECT
public:
    explicit UserDetailsPage(UserDetailsPagesContext context, QWidget* parent = nullptr);
    ~UserDetailsPage() override;

    UserDetailsStateLocal& state() { return *m_state; }
    BadgesStateLocal& badges() { return *m_badges; }

    static QString titleFor(bool isCurrentUser);
    // The Matrix user of a login: "@", the login with "@" as "_", ":", the server.
    static QString matrixUserId(const QString& upn, const QString& serverId);
    // The number and the extension a work phone is called at.
    static std::pair<QString, QString> callTarget(const QString& workPhone, const QString& basePhoneNumber);
    // Day and month: the greeting stands on every birthday, not only in the year of birth.
    static bool isBirthday(const std::optional<QDate>& birthDate, const QDate& today);

private:
    void scheduleRebuild();
    void rebuild();
    void showLoadError();
    void writeTo(const ZanthUser& user);
    void removeAssistant(const ZanthUser& user);
    void call(const QString& workPhone);
    void showBusinessCard();
    QWidget* buildContent(const ZanthUser& user);
    QWidget* actionTiles(const ZanthUser& user);

    UserDetailsPagesContext m_context;
    UserDetailsStateLocal* m_state = nullptr;
    BadgesStateLocal* m_badges = nullptr;
    ZanthAppBar* m_appBar = nullptr;
    QWidget* m_body = nullptr;
    QPointer<QWidget> m_content;
    // The record shown: its favourite flag is shared with the store's.
    std::optional<ZanthUser> m_shown;
    bool m_writing = false;
    bool m_removing = false;
    bool m_alertShown = false;
    bool m_closing = false;
    bool m_rebuildPending = false;
};

} // namespace zanth::profile
