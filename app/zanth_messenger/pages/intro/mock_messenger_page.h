#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

namespace zanth {
class KitContext;
class TextEditingController;
} // namespace zanth

namespace zanth::messenger {

// One row of the pictured messenger's conversations: the saved messages, or a contact with two
// unread messages. Its date is worked out from the clock at every drawing.
class MockMessengerRoomListTile : public QWidget {
    Q_OBJECT
public:
    static inline const QString kContactName = QStringLiteral("Ольга Смирнова");
    static inline const QString kLastMessage = QStringLiteral("Привет! Есть время в пятницу на встречу по важному делу?");

    MockMessengerRoomListTile(KitContext& kit, bool isFavorite, QWidget* parent = nullptr);

    bool isFavorite() const { return m_isFavorite; }
    QString title() const;
    // The last message's date as the tile draws it now: "d MMM" in Russian.
    QString dateText() const;

private:
    bool m_isFavorite;
};

// A still picture of the messenger's main page for the messenger tour: the title with the create
// button, the search field, the invitations banner and one conversation in each of two sections,
// with the create menu over it when asked. Nothing on it reacts but the create button, which
// only takes the keyboard focus away. The parts the tour points at carry its keys as their
// object names.
class MockMessengerPage : public QWidget {
    Q_OBJECT
public:
    static inline const QString messengerIntroIconCreateKey = QStringLiteral("messengerIntroIconCreateKey");
    static inline const QString messengerIntroIconCreateExpandedKey = QStringLiteral("messengerIntroIconCreateExpandedKey");
    static inline const QString messengerIntroCreateChannelKey = QStringLiteral("messengerIntroCreateChannelKey");
    static inline const QString messengerIntroCreateGroupKey = QStringLiteral("messengerIntroCreateGroupKey");
    static inline const QString messengerIntroFieldSearchKey = QStringLiteral("messengerIntroFieldSearchKey");
    static inline const QString messengerIntroInvitationsKey = QStringLiteral("messengerIntroInvitationsKey");
    static inline const QString messengerIntroRoomKey = QStringLiteral("messengerIntroRoomKey");
    static inline const QString messengerIntroFavoriteRoomKey = QStringLiteral("messengerIntroFavoriteRoomKey");
    static QStringList keys();

    static constexpr int kMenuTop = 56;
    static constexpr int kMenuHeight = 212;
    static constexpr int kMenuItemHeight = 50;

    MockMessengerPage(KitContext& kit, bool showMenu, bool showCreateFolder, QWidget* parent = nullptr);

    bool showMenu() const { return m_showMenu; }
    bool showCreateFolder() const { return m_showCreateFolder; }
    // The menu's titles, top to bottom; empty while it is closed.
    QStringList menuTitles() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildMenu();

    KitContext& m_kit;
    bool m_showMenu;
    bool m_showCreateFolder;
    TextEditingController* m_searchText = nullptr;
    QWidget* m_menu = nullptr;
    QStringList m_menuTitles;
};

} // namespace zanth::messenger
