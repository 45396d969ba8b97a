#pragma once

#include "zanth_messenger/models/user.h"
#include "zanth_messenger/router/redirects.h"

#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;

namespace zanth {
class KitContext;
class SearchInput;
class TextEditingController;
class ZanthModals;
class ZanthRouter;
} // namespace zanth

namespace zanth::messenger {

class MessengerState;
class RoomState;
class UsersListView;

struct RoomMembersPageContext {
    KitContext* kit = nullptr;
    MessengerState* root = nullptr;
    ZanthModals* modals = nullptr;
    ZanthRouter* router = nullptr;
};

// The members of what the search keeps, highest power level first; members without a name drop
// out of any search.
QList<User> filteredRoomMembers(QList<User> members, const std::optional<QString>& searchText);
// Whether the user may remove the member: not oneself, a right to kick, a lower level than one's
// own, and a member who has joined or is invited.
bool canRemoveRoomMember(const Room& room, const User& member);

// A room's members or its admins and moderators, searchable by name; with the rights, members are
// removed (after a question) or moderators demoted.
class RoomMembersPage : public QWidget {
    Q_OBJECT
public:
    RoomMembersPage(RoomMembersPageContext context, QString roomId, RoomMembersShowMode mode,
                    QWidget* parent = nullptr);

    QString title() const { return m_title; }
    SearchInput* searchInput() const { return m_search; }
    bool showsAddButton() const { return m_addButton != nullptr; }
    // The names of the rows shown, in order, and the user ids whose rows have a remove button.
    QStringList rowNames() const;
    QStringList removableUserIds() const;
    // The remove button of the member's row: asks first in the members mode.
    void removeMember(const User& member);
    bool isRemoving(const QString& userId) const;
    QStringList headings() const;
    UsersListView* usersList() const { return m_users; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    RoomState& roomState() const;
    void rebuild();
    void rebuildList();

    RoomMembersPageContext m_context;
    QString m_roomId;
    RoomMembersShowMode m_mode;
    QString m_title;
    std::optional<QString> m_searchText;
    TextEditingController* m_searchController = nullptr;
    SearchInput* m_search = nullptr;
    QWidget* m_addButton = nullptr;
    QWidget* m_barHost = nullptr;
    QWidget* m_listHost = nullptr;
    UsersListView* m_users = nullptr;
    QWidget* m_veil = nullptr;
    bool m_listQueued = false;
};

} // namespace zanth::messenger
