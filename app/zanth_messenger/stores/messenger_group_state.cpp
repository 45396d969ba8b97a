/*
 * Holds the form for creating a group or editing an existing one, and sends its contents to the
 * server. initialize() fills the form and connects the text controllers, whose changes flow into
 * m_name and m_description; createGroup() and the edit methods read those properties, not the
 * controllers. Results pass through handleStepResult(), which turns a lost connection into an
 * event with a retry and other failures into the store's error. Each request takes a lifetime
 * guard before it awaits and touches no member afterwards unless the guard is alive.
 */
#include "messenger_group_state.h"

#include "messenger_state.h"

#include <vector>

#include "zanth_common/services/event_bus.h"
#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/services/messenger_repository.h"

namespace zanth::messenger {

namespace {

// A missing stored value differs from any form text, even an empty one, so the caller has to rule
// out empty input itself.
bool groupFieldDiffers(const QString& form, const std::optional<QString>& stored) {
    return !stored || form != *stored;
}

} // namespace

// The binding follows m_name: a name of spaces alone is not valid.
MessengerGroupState::MessengerGroupState(MessengerState& root, std::function<MessengerRepository*()> repository,
                                         QObject* parent)
    : NetworkState(parent), m_root(root), m_repository(std::move(repository)) {
    m_isValid.setBinding([this] { return !m_name.value().trimmed().isEmpty(); });
}

MessengerGroupState::~MessengerGroupState() = default;

// An injected function takes precedence even when it returns null; the root store's repository is
// used only if no function was given.
MessengerRepository* MessengerGroupState::repository() const {
    if (m_repository)
        return m_repository();
    return m_root.repository();
}

std::optional<QUrl> MessengerGroupState::avatarUrl() const {
    const RoomPtr room = m_group.value();
    return room ? room->avatarUri() : std::nullopt;
}

// Without a group this is a creation form, which counts as changed. Otherwise a new name, a new
// description or a picked avatar file is enough by itself.
bool MessengerGroupState::isRoomChanged() const {
    const RoomPtr room = m_group.value();
    if (!room)
        return true;
    const std::optional<QString> storedName = room->name();
    // A group without a name of its own shows a title made from its members, and one without a
    // description an empty field: left as they were, neither is a change.
    const bool nameChanged = storedName ? m_name.value() != storedName->trimmed() : m_name.value() != m_initialName;
    const bool descriptionChanged = m_description.value() != room->topic().value_or(QString());
    return nameChanged || descriptionChanged || m_avatar.value().has_value();
}

// Without a group the name and description keep the values they already have, and the controllers
// start from those.
void MessengerGroupState::initialize(RoomPtr group) {
    {
        PropertyBatch batch;
        if (group) {
            m_group = group;
            m_name = group->title();
            m_description = group->topic().value_or(QString());
        }
    }
    // Remembered so that an untouched title can later be told from a name the user typed;
    // isRoomChanged() and editRoomName() both rely on it.
    m_initialName = m_name.value();
    m_groupNameController = std::make_unique<TextEditingController>(m_name.value());
    m_groupDescriptionController = std::make_unique<TextEditingController>(m_description.value());
    TextEditingController* name = m_groupNameController.get();
    TextEditingController* description = m_groupDescriptionController.get();
    // Connected only after the controllers received their starting text, so filling the form does
    // not count as typing. The raw pointer captured is the sender itself, and Qt drops the
    // connection when the sender is destroyed.
    m_nameListener = connect(name, &TextEditingController::valueChanged, this,
                             [this, name] { m_name = name->text().trimmed(); });
    m_descriptionListener = connect(description, &TextEditingController::valueChanged, this,
                                    [this, description] { m_description = description->text().trimmed(); });
}

void MessengerGroupState::setAvatar(std::optional<QString> file) {
    m_avatar = std::move(file);
}

// Returns true only on success. A lost connection sets no error here; the retry travels with the
// event instead. An empty retry is therefore acceptable only when the caller has ruled out a lost
// connection, as createGroup() does.
bool MessengerGroupState::handleStepResult(const BaseLoadResult& result, std::function<QCoro::Task<void>()> retry) {
    if (result.isSuccess())
        return true;
    if (result.noConnection) {
        const auto guard = m_lifetime.guard();
        EventBus::instance().post(NoInternetConnectionException::make(guard, [this, guard, retry] {
            // The event can outlast this store, so the guard is checked again when the retry is
            // finally called.
            if (guard.alive())
                spawn(this, retry, "MessengerGroupState.retry");
        }));
    } else {
        PropertyBatch batch;
        setError(result.errorMessage());
        setRequestId(result.requestId.value_or(QString()));
    }
    return false;
}

// Takes the profiles by value, because the coroutine and its retry still need them after the
// caller has moved on.
QCoro::Task<void> MessengerGroupState::createGroup(QList<MatrixProfile> selectedProfiles) {
    const auto guard = m_lifetime.guard();
    {
        PropertyBatch batch;
        setLoading(true);
        // Cleared up front, so a group present after the call is the one just created and not an
        // earlier one.
        m_group = nullptr;
        clearError();
    }
    QStringList invitees;
    for (const MatrixProfile& profile : selectedProfiles)
        invitees << profile.userId;
    LoadResult<QString> result;
    if (MessengerRepository* repo = repository()) {
        auto creating = repo->createGroup(m_name.value(), m_description.value(), invitees, m_avatar.value());
        result = co_await std::move(creating);
        if (!guard.alive())
            co_return;
    } else {
        result = LoadResult<QString>::failure(QStringLiteral("Не удалось создать группу"));
    }
    if (!result.isSuccess()) {
        if (!result.noConnection) {
            PropertyBatch batch;
            handleStepResult(result, {});
            setLoading(false);
            co_return;
        }
        // Unlike other failures, a lost connection does not return: the method goes on to the sync
        // and ends the loading, with m_group still null until a retry succeeds.
        handleStepResult(result, [this, selectedProfiles] { return createGroup(selectedProfiles); });
    }
    // Awaited before the lookup below, which finds the new room by id only once the root store
    // knows it.
    auto syncing = m_root.syncState().doSync();
    co_await std::move(syncing);
    if (!guard.alive())
        co_return;
    // Groups the last two changes, so an observer that sees loading end also finds the new group.
    PropertyBatch batch;
    if (result.isSuccess() && result.data)
        m_group = m_root.getRoomById(*result.data);
    setLoading(false);
}

// Saves name, description and avatar as three independent requests. One failing does not stop the
// others, and the loading flag covers them all. A retry after a lost connection repeats just its
// own step, without that flag.
QCoro::Task<void> MessengerGroupState::editRoom() {
    const auto guard = m_lifetime.guard();
    {
        PropertyBatch batch;
        clearError();
        setLoading(true);
    }
    std::vector<QCoro::Task<void>> steps;
    // Each step starts as it is called, so all three run side by side; the loop only waits for
    // them. The error is cleared before this point, since a step may fail at once and report it.
    steps.push_back(editRoomName());
    steps.push_back(editRoomDescription());
    steps.push_back(editAvatar());
    for (QCoro::Task<void>& step : steps) {
        co_await std::move(step);
        if (!guard.alive())
            co_return;
    }
    setLoading(false);
}

QCoro::Task<void> MessengerGroupState::editRoomName() {
    const auto guard = m_lifetime.guard();
    const RoomPtr room = m_group.value();
    const QString name = m_name.value();
    // An empty name is not sent, so a group's name cannot be removed this way.
    if (!room || !groupFieldDiffers(name, room->name()) || name.isEmpty())
        co_return;
    // A group without a name of its own shows a title made from its members; saving the form
    // untouched would turn that title into a fixed name.
    if (!room->name() && name == m_initialName)
        co_return;
    MessengerRepository* repo = repository();
    if (!repo)
        co_return;
    auto setting = repo->setRoomName(room->id(), name);
    const LoadResult<bool> result = co_await std::move(setting);
    // The retry reads the form anew and sends the name as it stands then, not the one that failed.
    if (guard.alive())
        handleStepResult(result, [this] { return editRoomName(); });
}

// An empty description is sent when the room has one, which is how it gets cleared. A missing
// topic counts as empty, so an empty field on such a room sends nothing.
QCoro::Task<void> MessengerGroupState::editRoomDescription() {
    const auto guard = m_lifetime.guard();
    const RoomPtr room = m_group.value();
    const QString description = m_description.value();
    if (!room || description == room->topic().value_or(QString()))
        co_return;
    MessengerRepository* repo = repository();
    if (!repo)
        co_return;
    auto setting = repo->setRoomTopic(room->id(), description);
    const LoadResult<QString> result = co_await std::move(setting);
    if (guard.alive())
        handleStepResult(result, [this] { return editRoomDescription(); });
}

QCoro::Task<void> MessengerGroupState::editAvatar() {
    const auto guard = m_lifetime.guard();
    const RoomPtr room = m_group.value();
    const std::optional<QString> file = m_avatar.value();
    if (!room || !file)
        co_return;
    MessengerRepository* repo = repository();
    if (!repo)
        co_return;
    // Three states: no value while the request runs or after a lost connection, true on success,
    // false on any other failure. Resetting it here keeps an earlier outcome from passing for this
    // one.
    m_isAvatarChangedSuccessfully = std::nullopt;
    auto setting = repo->setRoomAvatar(*file, room->id());
    const LoadResult<QString> result = co_await std::move(setting);
    if (!guard.alive())
        co_return;
    // The outcome and the error text change together.
    PropertyBatch batch;
    if (result.isSuccess())
        m_isAvatarChangedSuccessfully = true;
    else if (!result.noConnection)
        m_isAvatarChangedSuccessfully = false;
    handleStepResult(result, [this] { return editAvatar(); });
}

// Does nothing while the store is loading, so a second call cannot overlap the first or a running
// editRoom().
QCoro::Task<void> MessengerGroupState::removeAvatar() {
    const auto guard = m_lifetime.guard();
    const RoomPtr room = m_group.value();
    if (!room || isLoading())
        co_return;
    {
        PropertyBatch batch;
        setLoading(true);
        clearError();
    }
    LoadResult<bool> result;
    if (MessengerRepository* repo = repository()) {
        auto removing = repo->removeRoomAvatar(room->id(), room->avatar().has_value());
        result = co_await std::move(removing);
        if (!guard.alive())
            co_return;
    } else {
        result = LoadResult<bool>::failure(QStringLiteral("Не удалось задать удалить текущую аватарку комнаты"));
    }
    PropertyBatch batch;
    handleStepResult(result, [this] { return removeAvatar(); });
    setLoading(false);
}

QCoro::Task<void> MessengerGroupState::dispose() {
    // The controllers are null if initialize() never ran. They are cleared while the listeners are
    // still connected, so a change reported by clear() still reaches m_name and m_description;
    // disconnecting first would leave the old text there.
    if (m_groupNameController)
        m_groupNameController->clear();
    if (m_groupDescriptionController)
        m_groupDescriptionController->clear();
    disconnect(m_nameListener);
    disconnect(m_descriptionListener);
    m_isAvatarChangedSuccessfully = std::nullopt;
    co_return;
}

} // namespace zanth::messenger
