#pragma once

#include "zanth_messenger/models/room.h"
#include "zanth_messenger/models/user.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <functional>

class QStackedLayout;

namespace zanth {
class KitContext;
class VirtualList;
class VirtualListStickyHeaders;
template <typename T, typename Key> class ListModel;
} // namespace zanth

namespace zanth::messenger {

class MessengerState;

// Whether the signed-in user may remove the member from the room: not themselves, the room allows
// kicking, the member ranks lower and is in the room or invited to it.
bool mayRemoveUser(const Room& room, const User& user);

// The members of a room as rows of MessengerUserTile, the owner first under its own heading when
// asked; a tap opens the member's card, and members the user may remove carry the remove button,
// which turns while the room's store removes them. Only the rows in view are built, so a room of
// thousands scrolls as lightly as one of ten.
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

    enum class RowKind { heading, divider, user };
    struct Row {
        RowKind kind = RowKind::user;
        // The heading's text as shown, or the member's card id.
        QString key;
        User user;
    };

    static constexpr char32_t kRemoveGlyph = 59397;

    // The root gives the room's store, whose removals the buttons follow; it must outlive the view.
    UsersListView(KitContext& kit, MessengerState* root, Settings settings, QWidget* parent = nullptr);
    ~UsersListView() override;

    void setUsers(QList<User> users);
    const Settings& settings() const { return m_settings; }
    // What the list holds, in order, built or not.
    const QList<Row>& rows() const;
    // Whether the user's row carries the remove button.
    bool removable(const User& user) const;
    bool isRemoving(const QString& userId) const;
    // Binds the rows in view again: a removal started or ended outside what the view follows.
    void refresh();
    VirtualList* list() const { return m_list; }
    VirtualListStickyHeaders* stickyHeaders() const { return m_sticky; }

private:
    class RowHost;
    friend class RowHost;

    void rebuild();
    void rebuildSoon();
    // Gives the keyboard to the next member's row above or below, scrolled into view.
    void focusRow(int from, int step);
    int rowHeight(RowKind kind) const;
    QWidget* buildContent(const Row& row, QWidget* parent);
    QWidget* buildHeading(const QString& text, QWidget* parent) const;
    // What a row's widget shows: the same signature needs no new widget.
    QString signature(const Row& row) const;

    KitContext& m_kit;
    MessengerState* m_root;
    Settings m_settings;
    ListModel<Row, QString>* m_model = nullptr;
    VirtualList* m_list = nullptr;
    VirtualListStickyHeaders* m_sticky = nullptr;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_empty = nullptr;
    // Heights by kind, measured once on a sample row.
    mutable QHash<int, int> m_heights;
    int m_generation = 0;
    bool m_queued = false;
};

} // namespace zanth::messenger
