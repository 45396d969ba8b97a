#pragma once

#include "folder_controllers.h"

#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_messenger/models/messenger_folder.h"

#include <QCoroTask>
#include <QList>
#include <QProperty>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace zanth {
class MessengerRepository;
} // namespace zanth

namespace zanth::messenger {

using FolderPtr = std::shared_ptr<MessengerFolder>;

// The user's folders of rooms, kept on the homeserver, and the selection of the main page: the
// selected tab and the page shown. A user with folders sees "Все чаты" first; that folder exists only
// here and is never sent. The local list changes only after the server agreed.
class MessengerFoldersState : public NetworkState {
    Q_OBJECT
public:
    struct Collaborators {
        std::function<MessengerRepository*()> repository;
    };

    static const QString kAllChatsName;

    explicit MessengerFoldersState(Collaborators collaborators, QObject* parent = nullptr);
    ~MessengerFoldersState() override;

    QList<FolderPtr> userFolders() const { return m_userFolders; }
    QBindable<QList<FolderPtr>> bindableUserFolders() { return &m_userFolders; }
    int folderIndex() const { return m_folderIndex; }
    QBindable<int> bindableFolderIndex() { return &m_folderIndex; }
    QString selectedFolderName() const { return m_selectedFolderName; }
    QBindable<QString> bindableSelectedFolderName() { return &m_selectedFolderName; }
    bool isPageChanging() const { return m_isPageChanging; }
    QBindable<bool> bindableIsPageChanging() { return &m_isPageChanging; }

    bool userHaveFolders() const { return !m_userFolders.value().isEmpty(); }
    // Empty without user folders; otherwise "Все чаты" and then the user's folders.
    QList<FolderPtr> folders() const { return m_folders; }
    QBindable<QList<FolderPtr>> bindableFolders() { return &m_folders; }
    QStringList folderNames() const { return m_folderNames; }
    QBindable<QStringList> bindableFolderNames() { return &m_folderNames; }
    // A user folder of that name ("Все чаты" never is one).
    FolderPtr folderWithName(const QString& name) const;

    // What "Все чаты" holds: the ids of the joined rooms, read inside a binding. The root store
    // installs it and takes it back when it ends; empty: no rooms.
    void followJoinedRoomIds(std::function<QStringList()> joinedRoomIds);

    FolderPageController& pageController() { return *m_pageController; }
    FolderScrollController& tabsController() { return *m_tabsController; }

    QCoro::Task<void> initialize();
    QCoro::Task<void> loadUserFolders();
    QCoro::Task<void> refresh();
    void changeFolder(const QString& name);
    // Animates the pages to the index; ends when the move has.
    QCoro::Task<void> changeFolderIndex(int index);
    QCoro::Task<void> createFolder(QString name, QStringList roomIds);
    // roomIds: the folder's whole new list; folderName: its current name.
    QCoro::Task<void> editFolder(QStringList roomIds, QString folderName, std::optional<QString> newName);
    QCoro::Task<void> deleteFolder(QString name);
    QCoro::Task<void> dispose();

private:
    void setUserFolders(QList<FolderPtr> folders);
    void recomputeFolders();
    void startChangeFolderIndex(int index);
    void postNoConnection(std::function<QCoro::Task<void>()> retry, const char* label);
    void noteFailure(const BaseLoadResult& result, std::function<QCoro::Task<void>()> retry,
                     const char* label);
    MessengerRepository* repository() const;

    Collaborators m_collaborators;
    Lifetime m_lifetime;
    FolderPtr m_allChats;
    FolderPageController* m_pageController;
    FolderScrollController* m_tabsController;
    QProperty<QList<FolderPtr>> m_userFolders;
    QProperty<int> m_folderIndex{0};
    QProperty<QString> m_selectedFolderName;
    QProperty<bool> m_isPageChanging{false};
    QProperty<QList<FolderPtr>> m_folders;
    QProperty<QStringList> m_folderNames;
};

} // namespace zanth::messenger
