#include "messenger_folders_state.h"

#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/services/messenger_repository.h"
#include "zanth_messenger/utils/update_group.h"

namespace zanth::messenger {

const QString MessengerFoldersState::kAllChatsName = QStringLiteral("Все чаты");

MessengerFoldersState::MessengerFoldersState(Collaborators collaborators, QObject* parent)
    : NetworkState(parent), m_collaborators(std::move(collaborators)),
      m_allChats(std::make_shared<MessengerFolder>(kAllChatsName, QStringList(), false, true)),
      m_pageController(new FolderPageController(this)), m_tabsController(new FolderScrollController(this)) {
    m_selectedFolderName = kAllChatsName;
}

MessengerFoldersState::~MessengerFoldersState() = default;

void MessengerFoldersState::followJoinedRoomIds(std::function<QStringList()> joinedRoomIds) {
    if (!joinedRoomIds) {
        m_allChats->setRoomIds({});
        return;
    }
    m_allChats->bindableRoomIds().setBinding([joined = std::move(joinedRoomIds)] { return joined(); });
}

MessengerRepository* MessengerFoldersState::repository() const {
    return m_collaborators.repository ? m_collaborators.repository() : nullptr;
}

FolderPtr MessengerFoldersState::folderWithName(const QString& name) const {
    for (const FolderPtr& folder : m_userFolders.value()) {
        if (folder->name() == name)
            return folder;
    }
    return nullptr;
}

void MessengerFoldersState::setUserFolders(QList<FolderPtr> folders) {
    const UpdateGroup group;
    m_userFolders = std::move(folders);
    recomputeFolders();
}

void MessengerFoldersState::recomputeFolders() {
    // Kept by hand, not bound: a folder renamed in place changes no list, only its names.
    const QList<FolderPtr> user = m_userFolders.value();
    QList<FolderPtr> folders;
    QStringList names;
    if (!user.isEmpty()) {
        folders << m_allChats;
        folders << user;
        for (const FolderPtr& folder : folders)
            names << folder->name();
    }
    const UpdateGroup group;
    // A folder renamed in place leaves the same list: its tab and its quick actions still hear of it.
    const bool renamedInPlace = folders == m_folders.value() && names != m_folderNames.value();
    m_folders = folders;
    if (renamedInPlace)
        m_folders.bindingData().notifyObservers(&m_folders);
    m_folderNames = names;
}

void MessengerFoldersState::postNoConnection(std::function<QCoro::Task<void>()> retry, const char* label) {
    const auto guard = m_lifetime.guard();
    EventBus::instance().post(
        NoInternetConnectionException::make(guard, [this, guard, retry = std::move(retry), label] {
            if (guard.alive())
                spawn(this, retry, label);
        }));
}

void MessengerFoldersState::noteFailure(const BaseLoadResult& result,
                                        std::function<QCoro::Task<void>()> retry, const char* label) {
    if (result.noConnection) {
        postNoConnection(std::move(retry), label);
        return;
    }
    const UpdateGroup group;
    setError(result.errorMessage());
    setRequestId(result.requestId.value_or(QString()));
}

QCoro::Task<void> MessengerFoldersState::initialize() {
    m_lifetime.restart();
    auto loading = loadUserFolders();
    co_await std::move(loading);
}

QCoro::Task<void> MessengerFoldersState::loadUserFolders() {
    const auto guard = m_lifetime.guard();
    clearError();
    setLoading(true);
    MessengerRepository* repo = repository();
    ListLoadResult<FolderPtr> result =
        ListLoadResult<FolderPtr>::failure(QStringLiteral("Не удалось загрузить папки пользователя"));
    if (repo) {
        auto loading = repo->loadUserFolders();
        result = co_await std::move(loading);
        if (!guard.alive())
            co_return;
    }
    if (result.isSuccess())
        setUserFolders(result.items.value_or(QList<FolderPtr>()));
    else
        noteFailure(
            result, [this] { return loadUserFolders(); }, "MessengerFoldersState.loadUserFolders");
    setLoading(false);
}

QCoro::Task<void> MessengerFoldersState::refresh() {
    const auto guard = m_lifetime.guard();
    if (m_pageController->hasClients() && userHaveFolders())
        startChangeFolderIndex(0);
    m_selectedFolderName = kAllChatsName;
    auto loading = loadUserFolders();
    co_await std::move(loading);
}

void MessengerFoldersState::changeFolder(const QString& name) {
    m_selectedFolderName = name;
}

void MessengerFoldersState::startChangeFolderIndex(int index) {
    spawn(
        this, [this, index]() { return changeFolderIndex(index); },
        "MessengerFoldersState.changeFolderIndex");
}

QCoro::Task<void> MessengerFoldersState::changeFolderIndex(int index) {
    const auto guard = m_lifetime.guard();
    {
        const UpdateGroup group;
        m_isPageChanging = true;
        m_folderIndex = index;
    }
    // The page view's own page notifications during the move must not feed back into the selection.
    auto moving = m_pageController->animateToPage(index);
    co_await std::move(moving);
    if (!guard.alive())
        co_return;
    m_isPageChanging = false;
}

QCoro::Task<void> MessengerFoldersState::createFolder(QString name, QStringList roomIds) {
    const auto guard = m_lifetime.guard();
    clearError();
    MessengerRepository* repo = repository();
    LoadResult<bool> result = LoadResult<bool>::failure(QStringLiteral("Не удалось создать папку"));
    if (repo) {
        auto creating = repo->createFolders({{name, roomIds}});
        result = co_await std::move(creating);
        if (!guard.alive())
            co_return;
    }
    if (!result.isSuccess()) {
        noteFailure(
            result, [this, name, roomIds] { return createFolder(name, roomIds); },
            "MessengerFoldersState.createFolder");
        co_return;
    }
    QList<FolderPtr> folders = m_userFolders.value();
    folders << std::make_shared<MessengerFolder>(name, roomIds);
    setUserFolders(std::move(folders));
    // The main page shows "Все чаты" after a creation.
    changeFolder(kAllChatsName);
    startChangeFolderIndex(0);
}

QCoro::Task<void> MessengerFoldersState::editFolder(QStringList roomIds, QString folderName,
                                                    std::optional<QString> newName) {
    const auto guard = m_lifetime.guard();
    clearError();
    const FolderPtr folder = folderWithName(folderName);
    const QStringList old = folder ? folder->roomIds() : QStringList();
    QStringList removed;
    for (const QString& id : old) {
        if (!roomIds.contains(id))
            removed << id;
    }
    QStringList added;
    for (const QString& id : roomIds) {
        if (!old.contains(id))
            added << id;
    }
    MessengerRepository* repo = repository();
    LoadResult<bool> result = LoadResult<bool>::failure(QStringLiteral("Не удалось отредактировать папку"));
    if (repo) {
        auto editing = repo->editFolder(added, removed, folderName, newName);
        result = co_await std::move(editing);
        if (!guard.alive())
            co_return;
    }
    if (!result.isSuccess()) {
        noteFailure(
            result, [this, roomIds, folderName, newName] { return editFolder(roomIds, folderName, newName); },
            "MessengerFoldersState.editFolder");
        co_return;
    }
    // Looked up again: the list may have been reloaded meanwhile.
    if (const FolderPtr edited = folderWithName(folderName)) {
        if (newName && !newName->isEmpty()) {
            edited->setName(*newName);
            // The selection stays on the same folder, under its new name.
            if (m_selectedFolderName.value() == folderName)
                m_selectedFolderName = *newName;
        }
        edited->setRoomIds(roomIds);
        recomputeFolders();
    }
}

QCoro::Task<void> MessengerFoldersState::deleteFolder(QString name) {
    const auto guard = m_lifetime.guard();
    clearError();
    MessengerRepository* repo = repository();
    LoadResult<bool> result = LoadResult<bool>::failure(QStringLiteral("Не удалось удалить папку"));
    if (repo) {
        auto deleting = repo->deleteFolder(name);
        result = co_await std::move(deleting);
        if (!guard.alive())
            co_return;
    }
    if (!result.isSuccess()) {
        noteFailure(
            result, [this, name] { return deleteFolder(name); }, "MessengerFoldersState.deleteFolder");
        co_return;
    }
    // Position 0 is "Все чаты": a deleted selected folder hands the selection one tab to the left.
    const qsizetype position = m_folderNames.value().indexOf(name);
    if (name == m_selectedFolderName.value() && position > 0) {
        changeFolder(m_folderNames.value().at(position - 1));
        startChangeFolderIndex(int(position - 1));
    }
    QList<FolderPtr> folders = m_userFolders.value();
    folders.removeIf([&](const FolderPtr& folder) { return folder->name() == name; });
    setUserFolders(std::move(folders));
}

QCoro::Task<void> MessengerFoldersState::dispose() {
    m_lifetime.end();
    m_pageController->jumpTo(0);
    const UpdateGroup group;
    m_folderIndex = 0;
    m_isPageChanging = false;
    m_selectedFolderName = kAllChatsName;
    setUserFolders({});
    co_return;
}

} // namespace zanth::messenger
