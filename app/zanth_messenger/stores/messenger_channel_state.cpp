#include "messenger_channel_state.h"

#include "messenger_state.h"

#include <vector>

#include "zanth_common/services/event_bus.h"
#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/services/messenger_repository.h"


namespace zanth::messenger {

namespace {

QStringList channelProfileIds(const QList<MatrixProfile>& profiles) {
    QStringList ids;
    for (const MatrixProfile& profile : profiles)
        ids << profile.userId;
    return ids;
}

// A stored value that is missing equals no text, not even the empty one.
bool channelFieldDiffers(const QString& form, const std::optional<QString>& stored) {
    return !stored || form != *stored;
}

} // namespace

MessengerChannelState::MessengerChannelState(MessengerState& root, std::function<MessengerRepository*()> repository,
                                             QObject* parent)
    : NetworkState(parent), m_root(root), m_repository(std::move(repository)) {
    m_isValid.setBinding([this] { return !m_name.value().isEmpty(); });
    m_pageTitle.setBinding([this] {
        return m_channel.value() ? QStringLiteral("Настройка канала") : QStringLiteral("Создание канала");
    });
}

MessengerChannelState::~MessengerChannelState() = default;

MessengerRepository* MessengerChannelState::repository() const {
    if (m_repository)
        return m_repository();
    return m_root.repository();
}

std::optional<QUrl> MessengerChannelState::avatarUri() const {
    const RoomPtr room = m_channel.value();
    return room ? room->avatarUri() : std::nullopt;
}

bool MessengerChannelState::savedChanelConversationAllowed() const {
    const RoomPtr room = m_channel.value();
    return room && room->conversationAllowed();
}

bool MessengerChannelState::canChangeConversationAllowed() const {
    const RoomPtr room = m_channel.value();
    return !room || room->canChangePowerLevels();
}

bool MessengerChannelState::isRoomChanged() const {
    const RoomPtr room = m_channel.value();
    if (!room)
        return true;
    return channelFieldDiffers(m_name.value(), room->name()) || channelFieldDiffers(m_about.value(), room->topic()) ||
           m_rules.value() != room->rules() || savedChanelConversationAllowed() != m_conversationAllowed.value() ||
           m_avatar.value().has_value();
}

void MessengerChannelState::initialize(RoomPtr channel) {
    {
        PropertyBatch batch;
        if (channel) {
            m_channel = channel;
            m_name = channel->name().value_or(QString());
            m_about = channel->topic().value_or(QString());
            m_rules = channel->rules();
            m_conversationAllowed = channel->conversationAllowed();
        }
    }
    const auto make = [this](QProperty<QString>& field) {
        auto controller = std::make_unique<TextEditingController>(field.value());
        TextEditingController* raw = controller.get();
        connect(raw, &TextEditingController::valueChanged, this,
                [raw, &field] { field = raw->text().trimmed(); });
        return controller;
    };
    m_nameController = make(m_name);
    m_aboutController = make(m_about);
    m_rulesController = make(m_rules);
}

void MessengerChannelState::setConversationAllowed(bool value) {
    m_conversationAllowed = value;
}

void MessengerChannelState::setMembers(QList<MatrixProfile> profiles) {
    m_members = std::move(profiles);
}

void MessengerChannelState::setModerators(QList<MatrixProfile> profiles) {
    m_moderators = std::move(profiles);
}

void MessengerChannelState::setAvatar(std::optional<QString> file) {
    m_avatar = std::move(file);
}

bool MessengerChannelState::handleStepResult(const BaseLoadResult& result,
                                             std::function<QCoro::Task<void>()> retry) {
    if (result.isSuccess())
        return true;
    if (result.noConnection) {
        const auto guard = m_lifetime.guard();
        EventBus::instance().post(NoInternetConnectionException::make(guard, [this, guard, retry] {
            if (guard.alive())
                spawn(this, retry, "MessengerChannelState.retry");
        }));
    } else {
        setError(result.errorMessage());
    }
    return false;
}

QCoro::Task<void> MessengerChannelState::createChannel() {
    const auto guard = m_lifetime.guard();
    setLoading(true);
    LoadResult<QString> result;
    if (MessengerRepository* repo = repository()) {
        auto creating = repo->createChannel(m_name.value(), m_about.value(), m_conversationAllowed.value(),
                                            channelProfileIds(m_members.value()), channelProfileIds(m_moderators.value()),
                                            m_rules.value(), m_avatar.value());
        result = co_await std::move(creating);
        if (!guard.alive())
            co_return;
    } else {
        result = LoadResult<QString>::failure(QStringLiteral("Не удалось создать канал"));
    }
    if (result.isSuccess()) {
        auto syncing = m_root.syncState().doSync();
        co_await std::move(syncing);
        if (!guard.alive())
            co_return;
    } else if (result.noConnection) {
        handleStepResult(result, [this] { return createChannel(); });
    } else {
        PropertyBatch batch;
        setError(result.errorMessage());
        setLoading(false);
        co_return;
    }
    PropertyBatch batch;
    RoomPtr created;
    if (result.isSuccess() && result.data)
        created = m_root.getRoomById(*result.data);
    setLoading(false);
    m_channel = created;
}

QCoro::Task<void> MessengerChannelState::editRoom() {
    const auto guard = m_lifetime.guard();
    {
        PropertyBatch batch;
        clearError();
        setLoading(true);
    }
    // Started together, in this order; each compares the form with the room as it starts.
    std::vector<QCoro::Task<void>> steps;
    steps.push_back(editRoomName());
    steps.push_back(editRoomDescription());
    steps.push_back(editRoomRules());
    steps.push_back(editRoomConversationAllowed());
    steps.push_back(editAvatar());
    for (QCoro::Task<void>& step : steps) {
        co_await std::move(step);
        if (!guard.alive())
            co_return;
    }
    setLoading(false);
}

QCoro::Task<void> MessengerChannelState::editRoomName() {
    const auto guard = m_lifetime.guard();
    const RoomPtr room = m_channel.value();
    const QString name = m_name.value();
    if (!room || !channelFieldDiffers(name, room->name()) || name.isEmpty())
        co_return;
    MessengerRepository* repo = repository();
    if (!repo)
        co_return;
    auto setting = repo->setRoomName(room->id(), name);
    const LoadResult<bool> result = co_await std::move(setting);
    if (guard.alive())
        handleStepResult(result, [this] { return editRoomName(); });
}

QCoro::Task<void> MessengerChannelState::editRoomDescription() {
    const auto guard = m_lifetime.guard();
    const RoomPtr room = m_channel.value();
    const QString about = m_about.value();
    if (!room || !channelFieldDiffers(about, room->topic()))
        co_return;
    MessengerRepository* repo = repository();
    if (!repo)
        co_return;
    auto setting = repo->setRoomTopic(room->id(), about);
    const LoadResult<QString> result = co_await std::move(setting);
    if (guard.alive())
        handleStepResult(result, [this] { return editRoomDescription(); });
}

QCoro::Task<void> MessengerChannelState::editRoomRules() {
    const auto guard = m_lifetime.guard();
    const RoomPtr room = m_channel.value();
    const QString rules = m_rules.value();
    if (!room || rules == room->rules())
        co_return;
    MessengerRepository* repo = repository();
    if (!repo)
        co_return;
    auto setting = repo->setRoomRules(room->id(), rules);
    const LoadResult<bool> result = co_await std::move(setting);
    if (guard.alive())
        handleStepResult(result, [this] { return editRoomRules(); });
}

QCoro::Task<void> MessengerChannelState::editRoomConversationAllowed() {
    const auto guard = m_lifetime.guard();
    const RoomPtr room = m_channel.value();
    const bool allowed = m_conversationAllowed.value();
    if (!room || savedChanelConversationAllowed() == allowed)
        co_return;
    MessengerRepository* repo = repository();
    if (!repo)
        co_return;
    auto changing = repo->changeRoomPowerLevels(room->id(), room->roomPowerLevelsSettings(), allowed ? 0 : 50);
    const LoadResult<bool> result = co_await std::move(changing);
    if (guard.alive())
        handleStepResult(result, [this] { return editRoomConversationAllowed(); });
}

QCoro::Task<void> MessengerChannelState::editAvatar() {
    const auto guard = m_lifetime.guard();
    const RoomPtr room = m_channel.value();
    const std::optional<QString> file = m_avatar.value();
    if (!room || !file)
        co_return;
    MessengerRepository* repo = repository();
    if (!repo)
        co_return;
    m_isAvatarChangedSuccessfully = std::nullopt;
    auto setting = repo->setRoomAvatar(*file, room->id());
    const LoadResult<QString> result = co_await std::move(setting);
    if (!guard.alive())
        co_return;
    PropertyBatch batch;
    if (result.isSuccess())
        m_isAvatarChangedSuccessfully = true;
    else if (!result.noConnection)
        m_isAvatarChangedSuccessfully = false;
    handleStepResult(result, [this] { return editAvatar(); });
}

QCoro::Task<void> MessengerChannelState::removeAvatar() {
    const auto guard = m_lifetime.guard();
    const RoomPtr room = m_channel.value();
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

void MessengerChannelState::dispose() {
    PropertyBatch batch;
    m_lifetime.end();
    m_nameController.reset();
    m_aboutController.reset();
    m_rulesController.reset();
    m_avatar = std::nullopt;
    m_isAvatarChangedSuccessfully = std::nullopt;
}

} // namespace zanth::messenger
