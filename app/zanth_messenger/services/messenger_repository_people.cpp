// People, folders, the white list and the archive of the repository.
#include "messenger_repository.h"

#include "matrix_paths.h"
#include "messenger_state_reader.h"
#include "repository_json.h"

#include "zanth_messenger/models/messenger_folder.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/models/timeline.h"
#include "zanth_messenger/utils/matrix_json.h"

#include "zanth_common/utils/json.h"

#include <boost/json/serialize.hpp>

#include <algorithm>
#include <stdexcept>

namespace zanth {

namespace rj = repository_json;
namespace mj = messenger::mj;
using messenger::MatrixProfile;
using messenger::User;

QCoro::Task<LoadResult<User>> MessengerRepository::fetchUser(QString roomId, QString userId) {
    auto reading = fetchRoomStateWithType(roomId, userId);
    const LoadResult<boost::json::object> state = co_await std::move(reading);
    std::optional<QString> stateFailure;
    if (state.isSuccess() && state.data) {
        const auto displayName = rj::textAt(*state.data, "displayname");
        const auto avatarUrl = rj::textAt(*state.data, "avatar_url");
        if (displayName || avatarUrl) {
            const auto membership = rj::textAt(*state.data, "membership");
            co_return LoadResult<User>::success(
                User(userId, membership ? messenger::membershipFromName(*membership) : std::nullopt,
                     displayName, avatarUrl));
        }
    } else {
        stateFailure = state.errorMessage();
    }
    auto profiling = fetchUserProfile(userId);
    const LoadResult<MatrixProfile> profile = co_await std::move(profiling);
    if (profile.isSuccess() && profile.data) {
        const std::optional<QString> avatar =
            profile.data->avatarUrl ? std::optional<QString>(profile.data->avatarUrl->toString())
                                    : std::nullopt;
        co_return LoadResult<User>::success(User(userId, std::nullopt, profile.data->displayName, avatar));
    }
    co_return LoadResult<User>::failure(stateFailure.value_or(profile.errorMessage()));
}

QCoro::Task<LoadResult<MatrixProfile>> MessengerRepository::fetchUserProfile(QString userId) {
    if (const MessengerStateReader* state = m_state ? m_state() : nullptr) {
        const QList<MatrixProfile> known = state->knownProfiles();
        const auto found = std::find_if(known.begin(), known.end(),
                                        [&](const MatrixProfile& p) { return p.userId == userId; });
        if (found != known.end())
            co_return LoadResult<MatrixProfile>::success(*found);
    }
    auto work = [userId](MatrixApiExt& matrix) -> QCoro::Task<MatrixProfile> {
        auto reading = matrix.sendForObject(
            {"GET", QStringLiteral("_matrix/client/v3/profile/") + pathSegment(userId), {}, std::nullopt});
        const boost::json::object reply = co_await std::move(reading);
        MatrixProfile profile;
        profile.userId = userId;
        profile.displayName = rj::textAt(reply, "displayname");
        if (const auto avatar = rj::textAt(reply, "avatar_url"))
            profile.avatarUrl = QUrl(*avatar);
        co_return profile;
    };
    auto running = framed<MatrixProfile>(
        RepositoryFrame(QStringLiteral("Не удалось получить пользователя по идентификатору"),
                        FrameVariant::CaughtTextAndFailureText),
        std::move(work));
    co_return co_await std::move(running);
}

QCoro::Task<LoadResult<bool>> MessengerRepository::checkIfUserExists(QString userId) {
    auto profiling = fetchUserProfile(userId);
    const LoadResult<MatrixProfile> profile = co_await std::move(profiling);
    if (profile.isSuccess() && profile.data)
        co_return LoadResult<bool>::success(true);
    LoadResult<bool> missing =
        LoadResult<bool>::failure(QStringLiteral("Сотрудник ещё не заходил в приложение"));
    missing.data = false;
    co_return missing;
}

QCoro::Task<LoadResult<std::shared_ptr<messenger::MessengerPresence>>>
MessengerRepository::fetchUserPresence(QString userId) {
    auto work = [userId](MatrixApiExt& matrix) -> QCoro::Task<std::shared_ptr<messenger::MessengerPresence>> {
        auto reading = matrix.sendForObject(
            {"GET",
             QStringLiteral("_matrix/client/v3/presence/") + pathSegment(userId) + QStringLiteral("/status"),
             {},
             std::nullopt});
        const boost::json::object reply = co_await std::move(reading);
        const messenger::MessengerPresence read =
            messenger::MessengerPresence::fromGetPresenceResponse(reply);
        co_return std::make_shared<messenger::MessengerPresence>(read.isOnline(), read.lastSeenAgo(),
                                                                 read.message());
    };
    return framed<std::shared_ptr<messenger::MessengerPresence>>(
        RepositoryFrame(QStringLiteral("Не удалось получить статус пользователя"),
                        FrameVariant::CaughtTextAndFailureText | FrameVariant::NoCrashReport),
        std::move(work));
}

QCoro::Task<LoadResult<QList<User>>> MessengerRepository::fetchRoomParticipants(QString roomId) {
    auto work = [roomId](MatrixApiExt& matrix) -> QCoro::Task<QList<User>> {
        auto reading = matrix.sendForObject(
            {"GET",
             QStringLiteral("_matrix/client/v3/rooms/") + pathSegment(roomId) + QStringLiteral("/members"),
             {},
             std::nullopt});
        const boost::json::object reply = co_await std::move(reading);
        QList<User> members;
        if (const auto* chunk = mj::array(reply.if_contains("chunk"))) {
            for (const auto& item : *chunk) {
                if (item.is_object())
                    members << messenger::Event::fromMatrixEvent(item.get_object(), roomId).asUser();
            }
        }
        co_return members;
    };
    return framed<QList<User>>(RepositoryFrame(QStringLiteral("Не удалось загрузить участников комнаты")),
                               std::move(work));
}

QCoro::Task<LoadResult<MessengerSearchUsersResponse>>
MessengerRepository::searchUsers(std::optional<QString> branch, std::optional<QString> department,
                                 std::optional<QString> title, QString searchTerm, QString requestId) {
    auto work = [branch, department, title, searchTerm](MatrixApiExt& matrix) {
        return matrix.searchUsers(searchTerm, branch, department, title);
    };
    return framed<MessengerSearchUsersResponse>(
        RepositoryFrame(QStringLiteral("Не удалось загрузить пользователей"),
                        FrameVariant::NoTransportBranch | FrameVariant::CaughtTextAndFailureText),
        std::move(work), std::move(requestId));
}

QCoro::Task<LoadResult<QList<std::shared_ptr<messenger::Room>>>>
MessengerRepository::loadArchiveRooms(QStringList knownRoomIds) {
    const QString filter =
        QString::fromStdString(boost::json::serialize(composeArchivedRoomFilter(knownRoomIds.mid(0, 40))));
    auto work = [filter](MatrixApiExt& matrix) -> QCoro::Task<QList<std::shared_ptr<messenger::Room>>> {
        auto syncing = matrix.sendForObject({"GET",
                                             QStringLiteral("_matrix/client/v3/sync"),
                                             {{QStringLiteral("filter"), filter},
                                              {QStringLiteral("full_state"), QStringLiteral("true")},
                                              {QStringLiteral("timeout"), QStringLiteral("0")}},
                                             std::nullopt});
        const boost::json::object reply = co_await std::move(syncing);
        const auto* rooms = mj::object(reply.if_contains("rooms"));
        QList<std::shared_ptr<messenger::Room>> archived = messenger::archivedRoomsFromLeftRoomUpdate(
            rooms ? mj::object(rooms->if_contains("leave")) : nullptr);
        std::stable_sort(archived.begin(), archived.end(),
                         [](const auto& a, const auto& b) { return messenger::roomsSorter(*a, *b) < 0; });
        co_return archived;
    };
    return framed<QList<std::shared_ptr<messenger::Room>>>(
        RepositoryFrame(QStringLiteral("Не удалось загрузить архивные чаты")), std::move(work));
}

QCoro::Task<ListLoadResult<std::shared_ptr<messenger::MessengerFolder>>>
MessengerRepository::loadUserFolders() {
    using FolderList = QList<std::shared_ptr<messenger::MessengerFolder>>;
    auto work = [](MatrixApiExt& matrix) -> QCoro::Task<FolderList> {
        auto reading =
            matrix.sendForObject({"GET", QStringLiteral("_matrix/client/v2/folders"), {}, std::nullopt});
        const boost::json::object reply = co_await std::move(reading);
        FolderList folders;
        for (const auto& member : reply) {
            const auto* folder = mj::object(&member.value());
            if (!folder)
                continue;
            folders << std::make_shared<messenger::MessengerFolder>(
                json::toQString(member.key()), rj::textList(folder->if_contains("folders")),
                mj::boolean(folder->if_contains("is_channels")).value_or(false),
                mj::boolean(folder->if_contains("unmodifiable")).value_or(false));
        }
        co_return folders;
    };
    auto running =
        framed<FolderList>(RepositoryFrame(QStringLiteral("Не удалось загрузить папки пользователя"),
                                           FrameVariant::NoCrashReport),
                           std::move(work));
    const LoadResult<FolderList> loaded = co_await std::move(running);
    if (!loaded.isSuccess()) {
        ListLoadResult<std::shared_ptr<messenger::MessengerFolder>> failed;
        static_cast<BaseLoadResult&>(failed) = loaded;
        co_return failed;
    }
    co_return ListLoadResult<std::shared_ptr<messenger::MessengerFolder>>::success(*loaded.data);
}

QCoro::Task<LoadResult<QList<MatrixProfile>>> MessengerRepository::fetchWhiteListUsers() {
    auto listing = fetchWhiteListIds();
    const LoadResult<QStringList> ids = co_await std::move(listing);
    if (!ids.isSuccess() || !ids.data)
        co_return LoadResult<QList<MatrixProfile>>::failure(ids.errorMessage());
    QList<MatrixProfile> profiles;
    for (const QString& id : *ids.data) {
        auto profiling = fetchUserProfile(id);
        const LoadResult<MatrixProfile> profile = co_await std::move(profiling);
        if (profile.isSuccess() && profile.data)
            profiles << *profile.data;
    }
    co_return LoadResult<QList<MatrixProfile>>::success(profiles);
}

} // namespace zanth
