#pragma once

#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/stores/base/search_actions.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/router/redirects.h"

#include <QCoroTask>
#include <QProperty>
#include <QStringList>

namespace zanth {
class TextEditingController;
}

namespace zanth::messenger {

class MessengerFoldersState;
class MessengerState;

// The folder editor's own store: the name as typed, the rooms picked in order, and the room
// picker's search over the user's rooms.
class CreateOrEditFolderLocalState : public NetworkState, public SearchActions {
    Q_OBJECT
public:
    static constexpr int kNameMaxLength = 50;

    // What the save button led to.
    enum class SaveOutcome { backToForm, nameTaken, invalid, failed, saved };

    // The taken-name rule: the names are compared exactly, case and blanks and all; in edit mode
    // the folder's own name stays free.
    static bool isFolderNameValid(CreateFolderMode mode, const QString& name, const QString& initialName,
                                  const QStringList& folderNames);

    CreateOrEditFolderLocalState(MessengerState& root, MessengerFoldersState& folders, QObject* parent = nullptr);
    ~CreateOrEditFolderLocalState() override;

    // An empty preselection takes the rooms of the user's folder of that name, when there is one.
    QCoro::Task<void> initialize(QString folderName, CreateFolderMode mode, QStringList preselect = {});

    TextEditingController& nameController() { return *m_nameController; }
    CreateFolderMode mode() const { return m_mode; }
    bool isCreatingMode() const { return m_mode.value() == CreateFolderMode::create; }
    QString header() const;
    QString initialFolderName() const { return m_initialFolderName; }
    QString folderName() const { return m_folderName; }
    QBindable<QString> bindableFolderName() { return &m_folderName; }
    QStringList selectedRoomsIds() const { return m_selectedRoomsIds; }
    QBindable<QStringList> bindableSelectedRoomsIds() { return &m_selectedRoomsIds; }
    // The picked rooms the root store knows, in its order; an unknown id is still saved.
    QList<RoomPtr> selectedRooms() const { return m_selectedRooms; }
    QBindable<QList<RoomPtr>> bindableSelectedRooms() { return &m_selectedRooms; }
    // The search's result while a term is set, else every room.
    QList<RoomPtr> availableRooms() const { return m_availableRooms; }
    QBindable<QList<RoomPtr>> bindableAvailableRooms() { return &m_availableRooms; }
    bool isSearchingMode() const { return m_isSearchingMode; }
    QBindable<bool> bindableIsSearchingMode() { return &m_isSearchingMode; }
    bool isSearchInProgress() const { return !m_term.value().isEmpty(); }
    bool isFolderNameValid() const;
    bool isValid() const { return m_isValid; }
    QBindable<bool> bindableIsValid() { return &m_isValid; }

    void setFolderName(const QString& text);
    bool changeSearchingMode(bool value);
    void addOrDeleteRoomInFolder(const QString& roomId);
    QCoro::Task<void> search() override;
    QCoro::Task<void> onClearSearchPress();
    // The save button's steps; the caller shows what the outcome asks for.
    QCoro::Task<SaveOutcome> save();
    QCoro::Task<void> dispose();

private:
    MessengerState& m_root;
    MessengerFoldersState& m_folders;
    Lifetime m_lifetime;
    TextEditingController* m_nameController;
    QString m_initialFolderName;
    QProperty<CreateFolderMode> m_mode{CreateFolderMode::create};
    QProperty<QString> m_folderName;
    QProperty<QStringList> m_selectedRoomsIds;
    QProperty<QList<RoomPtr>> m_filteredRoomsByTerm;
    QProperty<QString> m_term;
    QProperty<bool> m_isSearchingMode{false};
    QProperty<QList<RoomPtr>> m_selectedRooms;
    QProperty<QList<RoomPtr>> m_availableRooms;
    QProperty<bool> m_isValid{false};
};

} // namespace zanth::messenger
