/*
 * Keeps the folder editor's data in Qt properties and derives the rest through bindings: picked
 * ids and the root store's rooms give the shown rooms, and the name with those rooms gives
 * validity. initialize() fills in the starting name and ids, the setters change them, and save()
 * checks them before calling the folders store. search() and save() test a lifetime guard after
 * their waits, because the store can be destroyed while they are suspended.
 */
#include "create_or_edit_folder_state_local.h"

#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_messenger/stores/messenger_folders_state.h"
#include "zanth_messenger/stores/messenger_state.h"

namespace zanth::messenger {

// With a folder "Work" in the list, creating "Work" fails, while editing "Work" under its own name
// passes. Edit mode doesn't test for an empty name here; in save() that case is caught by
// m_isValid.
bool CreateOrEditFolderLocalState::isFolderNameValid(CreateFolderMode mode, const QString& name,
                                                     const QString& initialName, const QStringList& folderNames) {
    const bool exists = folderNames.contains(name);
    if (mode == CreateFolderMode::create)
        return !exists && !name.isEmpty();
    return name == initialName || !exists;
}

CreateOrEditFolderLocalState::CreateOrEditFolderLocalState(MessengerState& root, MessengerFoldersState& folders,
                                                           QObject* parent)
    : NetworkState(parent), m_root(root), m_folders(folders), m_nameController(new TextEditingController({}, this)) {
    // Reading both properties through value() inside the binding registers them as dependencies,
    // so the list follows a change in the picks as well as in the root store's rooms.
    m_selectedRooms.setBinding([this] {
        const QStringList ids = m_selectedRoomsIds.value();
        QList<RoomPtr> shown;
        for (const RoomPtr& room : m_root.bindableRooms().value()) {
            if (room && ids.contains(room->id()))
                shown << room;
        }
        return shown;
    });
    m_availableRooms.setBinding([this] {
        if (!m_term.value().isEmpty())
            return m_filteredRoomsByTerm.value();
        return m_root.bindableRooms().value();
    });
    // Validity counts the shown rooms, not the ids: if the only picked id matches no room in the
    // root store, this is false.
    m_isValid.setBinding([this] {
        return !m_folderName.value().trimmed().isEmpty() && !m_selectedRooms.value().isEmpty();
    });
    connect(m_nameController, &TextEditingController::valueChanged, this,
            [this] { setFolderName(m_nameController->text()); });
}

CreateOrEditFolderLocalState::~CreateOrEditFolderLocalState() = default;

QString CreateOrEditFolderLocalState::header() const {
    return isCreatingMode() ? QStringLiteral("Новая папка") : QStringLiteral("Настройка папки");
}

bool CreateOrEditFolderLocalState::isFolderNameValid() const {
    return isFolderNameValid(m_mode.value(), m_folderName.value(), m_initialFolderName, m_folders.folderNames());
}

QCoro::Task<void> CreateOrEditFolderLocalState::initialize(QString folderName, CreateFolderMode mode,
                                                           QStringList preselect) {
    const auto guard = m_lifetime.guard();
    m_initialFolderName = folderName;
    m_mode = mode;
    // A longer name is cut for the field only. m_initialFolderName keeps it in full, and
    // editFolder() gets that as the old name.
    if (!folderName.trimmed().isEmpty())
        m_nameController->setText(folderName.left(kNameMaxLength));
    if (preselect.isEmpty()) {
        if (const FolderPtr folder = m_folders.folderWithName(folderName))
            preselect = folder->roomIds();
    }
    // Appends to the ids already held and doesn't drop duplicates, so this expects a fresh store
    // or one emptied by dispose().
    QStringList ids = m_selectedRoomsIds.value();
    ids.append(preselect);
    m_selectedRoomsIds = ids;
    auto searching = initializeSearch();
    co_await std::move(searching);
}

void CreateOrEditFolderLocalState::setFolderName(const QString& text) {
    // A name set from code keeps to the field's limit as typing does.
    const QString name = text.left(kNameMaxLength);
    m_folderName = name;
    // Pasting 52 characters gives a name of 50, and the field is set to match. The comparison ends
    // the round trip: when valueChanged calls back in, the texts are equal and nothing more is
    // written.
    if (m_nameController->text() != name)
        m_nameController->setText(name);
}

bool CreateOrEditFolderLocalState::changeSearchingMode(bool value) {
    m_isSearchingMode = value;
    return value;
}

void CreateOrEditFolderLocalState::addOrDeleteRoomInFolder(const QString& roomId) {
    QStringList ids = m_selectedRoomsIds.value();
    // removeOne() returns false when the id isn't there, which makes this a toggle. From [a, b],
    // toggling a gives [b], and toggling it again gives [b, a], so a room picked again moves to
    // the end.
    if (!ids.removeOne(roomId))
        ids.append(roomId);
    m_selectedRoomsIds = ids;
}

QCoro::Task<void> CreateOrEditFolderLocalState::search() {
    const auto guard = m_lifetime.guard();
    setLoading(true);
    auto recording = SearchActions::search();
    co_await std::move(recording);
    if (!guard.alive())
        co_return;
    // Read after the wait, so the filter uses the term as it stands now, not as it was when the
    // call began.
    const QString term = this->term();
    QList<RoomPtr> found;
    if (!term.isEmpty()) {
        for (const RoomPtr& room : m_root.rooms()) {
            if (room && room->title().toLower().contains(term))
                found << room;
        }
    }
    // The result is stored before the term. m_availableRooms switches to the filtered list once
    // m_term is non-empty, so the other order would briefly show an outdated list. An empty term
    // switches it back to all rooms.
    m_filteredRoomsByTerm = found;
    m_term = term;
    setLoading(false);
}

QCoro::Task<void> CreateOrEditFolderLocalState::onClearSearchPress() {
    const auto guard = m_lifetime.guard();
    m_filteredRoomsByTerm = QList<RoomPtr>();
    auto clearing = clearSearch();
    co_await std::move(clearing);
}

QCoro::Task<CreateOrEditFolderLocalState::SaveOutcome> CreateOrEditFolderLocalState::save() {
    const auto guard = m_lifetime.guard();
    if (m_isSearchingMode.value()) {
        changeSearchingMode(false);
        co_return SaveOutcome::backToForm;
    }
    if (!isFolderNameValid())
        co_return SaveOutcome::nameTaken;
    if (!m_isValid.value())
        co_return SaveOutcome::invalid;
    const QStringList ids = m_selectedRoomsIds.value();
    const QString name = m_folderName.value();
    if (isCreatingMode()) {
        auto creating = m_folders.createFolder(name, ids);
        co_await std::move(creating);
    } else {
        auto editing = m_folders.editFolder(ids, m_initialFolderName, name);
        co_await std::move(editing);
    }
    if (!guard.alive())
        co_return SaveOutcome::failed;
    // Failure is read from the folders store's error state, since neither request's result is used
    // here.
    if (m_folders.hasNetworkError()) {
        // An edit is two requests and either may fail: read the folders back so that the tabs
        // show what the server holds. The failure's own text and id stay for the dialog.
        const QString error = m_folders.error();
        const QString requestId = m_folders.requestId();
        auto reloading = m_folders.loadUserFolders();
        co_await std::move(reloading);
        if (!guard.alive())
            co_return SaveOutcome::failed;
        // Put back last, so that whatever the reload left in these fields gives way to the failure
        // of the save itself.
        m_folders.setError(error);
        m_folders.setRequestId(requestId);
        co_return SaveOutcome::failed;
    }
    co_return SaveOutcome::saved;
}

QCoro::Task<void> CreateOrEditFolderLocalState::dispose() {
    disposeSearch();
    searchController().clear();
    m_folderName = QString();
    m_selectedRoomsIds = QStringList();
    m_filteredRoomsByTerm = QList<RoomPtr>();
    co_return;
}

} // namespace zanth::messenger
