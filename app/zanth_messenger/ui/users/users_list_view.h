#pragma once

#include "zanth_messenger/models/room.h"
#include "zanth_messenger/models/user.h"

#include <QList>
#include <QWidget>

#include <functional>

class QScrollArea;

namespace zanth {
class KitContext;
} // namespace zanth

namespace zanth::messenger {

class MessengerState;

// Whether the signed-in user may remove the member from the room: not themselves, the room allows
// kicking, the member ranks lower and is in the room or invited to it.
bool mayRemoveUser(const Room& room, const User& user);

// The members of a room as rows of MessengerUserTile, the owner first under its own heading when
// asked; a tap opens the member's card, and members the user may remove carry the remove button,
// which turns while the room's store removes them.
class UsersListView : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QList<User> users;
        RoomPtr room;
        bool groupByOwner = false;
        std::function<void(const User&)> onRemove;
        // The member's card, by the member's id ("@unknown" for a member without one).
        std::function<void(const QString& userId)> openUserCard;
    };

    static constexpr char32_t kRemoveGlyph = 59397;

    // The root gives the room's store, whose removals the buttons follow; it must outlive the view.
    UsersListView(KitContext& kit, MessengerState* root, Settings settings, QWidget* parent = nullptr);

    void setUsers(QList<User> users);
    const Settings& settings() const { return m_settings; }

private:
    void rebuild();
    void rebuildSoon();
    bool isRemoving(const QString& userId) const;
    QWidget* buildRow(const User& user);

    KitContext& m_kit;
    MessengerState* m_root;
    Settings m_settings;
    QScrollArea* m_scroll = nullptr;
    bool m_queued = false;
};

} // namespace zanth::messenger
