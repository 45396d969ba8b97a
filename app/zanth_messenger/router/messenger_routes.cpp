/*
 * Connects the messenger's routes to the room stores and to the contact pickers. Installing sets
 * two kinds of hook on the route table: preparations, which start loading a room's store when its
 * page is built, and redirects, which turn away a location that lacks its argument. For a picker
 * route, a separate lookup by route name makes the title, the people to offer or leave out, and
 * the callback that acts on the choice. Those callbacks run later, so they hold the router and the
 * stores through QPointer and test them before use, again after a wait.
 */
#include "messenger_routes.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/navigation/dispatching_observer.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/services/messenger_repository.h"
#include "zanth_messenger/stores/messenger_state.h"
#include "zanth_messenger/stores/room_state.h"

#include <QPointer>

namespace zanth::messenger {

namespace {

const QString kRoomIdKey = QStringLiteral("roomId");
const QString kSearchHint = QStringLiteral("Поиск по ФИО");
const QString kChooseUsers = QStringLiteral("Выберите пользователей");

// Room ids stand in the path with "--" in place of the colon: "!abc--example.org" becomes
// "!abc:example.org".
QString decodedRoomId(const RouterState& state) {
    return state.pathParameter(kRoomIdKey).replace(QStringLiteral("--"), QStringLiteral(":"));
}

// Keeps an absent parameter apart from one that is present but empty: the first gives nullopt, the
// second an empty string.
std::optional<QString> queryValue(const RouterState& state, const QString& key) {
    if (!state.hasQueryParameter(key))
        return std::nullopt;
    return state.queryParameter(key);
}

// The state key goes before the sender: in Matrix the state key of a membership event names the
// member, while its sender can be someone else, such as the person who invited them.
QList<MatrixProfile> profilesOfUsers(const QList<User>& users) {
    QList<MatrixProfile> profiles;
    for (const User& user : users)
        profiles.append(MatrixProfile{user.stateKey().value_or(user.senderId()), user.displayName(),
                                      std::nullopt});
    return profiles;
}

// Sends a bare location of a route that needs an argument back where it can be reached from.
void guardExtra(RouteTable& table, const QString& name, std::function<bool(const QVariant&)> accepts,
                std::function<QString(const RouterState&)> fallback) {
    // An unknown name throws while the routes are being installed, so a renamed route shows up at
    // once and does not silently lose its guard.
    const int index = table.indexOf(name);
    if (index < 0)
        throw UnknownRouteError(name.toStdString());
    // Replaces any redirect the route had. A nullopt result lets the navigation go on; a string
    // sends it to that location.
    table.at(index).redirect = [accepts = std::move(accepts),
                                fallback = std::move(fallback)](const RouterState& state) -> std::optional<QString> {
        if (accepts(state.extra))
            return std::nullopt;
        return fallback(state);
    };
}

// Asks for exactly this type: a value that could merely be converted to T is refused, and so is an
// empty QVariant.
template <typename T> bool holds(const QVariant& extra) {
    return extra.isValid() && extra.metaType() == QMetaType::fromType<T>();
}

// The invite pickers: the room's members are left out; the chosen are invited and the page closes.
ContactSelectionPageInitData invitePicker(ZanthRouter& router, const MessengerRoutesHooks& hooks, RoomState& room) {
    ContactSelectionPageInitData data;
    data.title = kChooseUsers;
    data.buttonText = QStringLiteral("Далее");
    data.mode = ContactSelectionMode::multi;
    // Without a loaded room nobody is left out, and the picker still opens.
    if (const RoomPtr current = room.room())
        data.excludedProfiles = profilesOfUsers(current->members());
    const QString roomId = room.roomId();
    // Becomes null when the router is destroyed, which the callback may outlive.
    QPointer<ZanthRouter> alive(&router);
    data.onSelect = [alive, hooks, roomId](const QList<MatrixProfile>& chosen) {
        if (MessengerRepository* repo = hooks.repository ? hooks.repository() : nullptr) {
            // Each person gets a task of their own, so three chosen people mean three separate
            // invites. The page closes below without waiting for their results.
            for (const MatrixProfile& profile : chosen)
                spawn(
                    alive.data(),
                    [repo, roomId, userId = profile.userId]() -> QCoro::Task<void> {
                        auto inviting = repo->inviteToRoom(roomId, userId);
                        co_await std::move(inviting);
                    },
                    "the picker's invite");
        }
        if (alive)
            alive->pop();
    };
    return data;
}

// Works the other way round from the invite picker: it names the people who can be chosen, not
// those to leave out. The list is taken when the picker is made, and a later change of roles does
// not alter it.
ContactSelectionPageInitData moderatorPicker(ZanthRouter& router, const MessengerRoutesHooks& hooks, RoomState& room) {
    ContactSelectionPageInitData data;
    data.title = kChooseUsers;
    data.buttonText = QStringLiteral("Выбрать");
    data.mode = ContactSelectionMode::multi;
    if (const RoomPtr current = room.room()) {
        QList<User> plain;
        for (const User& user : current->members()) {
            // Just level 0 qualifies: of members with levels 0, 50 and 100, the first alone is
            // offered.
            if (current->getPowerLevelByUserId(user.stateKey().value_or(user.senderId())) == 0)
                plain.append(user);
        }
        data.scopeProfiles = profilesOfUsers(plain);
    }
    QPointer<ZanthRouter> alive(&router);
    QPointer<RoomState> target(&room);
    data.onSelect = [alive, hooks, target](const QList<MatrixProfile>& chosen) {
        MessengerRepository* repo = hooks.repository ? hooks.repository() : nullptr;
        if (repo && target && target->room()) {
            spawn(
                target.data(),
                [repo, target, chosen]() -> QCoro::Task<void> {
                    // Reads the room afresh inside the task, as the store or its room may be gone
                    // by then even though the check outside passed.
                    const RoomPtr room = target ? target->room() : nullptr;
                    if (!room)
                        co_return;
                    auto promoting = repo->setRoleForUsers(chosen, *room);
                    co_await std::move(promoting);
                },
                "the picker's moderators");
        }
        if (alive)
            alive->pop();
    };
    return data;
}

ContactSelectionPageInitData sendMessagePicker(ZanthRouter& router, const MessengerRoutesHooks& hooks,
                                               MessengerState& root) {
    ContactSelectionPageInitData data;
    data.title = QStringLiteral("Написать сообщение");
    data.buttonText = QStringLiteral("Далее");
    data.mode = ContactSelectionMode::single;
    // The user's own id is left out, so they cannot pick themselves.
    data.excludedProfiles = {MatrixProfile{root.currentUserId(), std::nullopt, std::nullopt}};
    QPointer<ZanthRouter> alive(&router);
    QPointer<MessengerState> store(&root);
    data.onSelect = [alive, hooks, store](const QList<MatrixProfile>& chosen) {
        // An empty choice does nothing and leaves the picker open.
        if (!store || chosen.isEmpty())
            return;
        const QString userId = chosen.first().userId;
        spawn(
            store.data(),
            [alive, hooks, store, userId]() -> QCoro::Task<void> {
                // Resets the state whose request id the failure branch below reports, before the
                // new request starts.
                store->directChatNetworkState().clearState();
                auto creating = store->createDirectChat(userId);
                co_await std::move(creating);
                // The store may have been destroyed during the wait, so it is tested again before
                // anything is read from it.
                if (!store)
                    co_return;
                // Success is judged by whether the store has a chat id after the wait. Without one
                // the picker stays open, so the user can choose again, and the error is shown if a
                // hook for it is set.
                const std::optional<QString> roomId = store->createdDirectChatId();
                if (!roomId) {
                    if (hooks.showDirectChatError)
                        hooks.showDirectChatError(QStringLiteral("Не удалось перейти в чат с выбранным пользователем"),
                                                  store->directChatNetworkState().requestId());
                    co_return;
                }
                if (!alive)
                    co_return;
                // The picker closes before the jump to the room. With no workspace observer the
                // chat has been created and the picker closed, but no room is opened.
                alive->pop();
                if (const DispatchingObserver* workspace = hooks.workspace ? hooks.workspace() : nullptr)
                    nav::goToRoomById(*alive, *workspace, *roomId);
            },
            "the message recipient's chat");
    };
    return data;
}

ContactSelectionPageInitData createGroupPicker(ZanthRouter& router) {
    ContactSelectionPageInitData data;
    data.title = kChooseUsers;
    data.buttonText = QStringLiteral("Далее");
    data.mode = ContactSelectionMode::multi;
    QPointer<ZanthRouter> alive(&router);
    // Unlike the other pickers this one does not pop: the group form is pushed with the chosen
    // profiles as its extra, which is what the guard on that route asks for. An empty choice is
    // passed on too.
    data.onSelect = [alive](const QList<MatrixProfile>& chosen) {
        if (!alive)
            return;
        GroupCreateAndUpdatePageInitData group;
        group.selectedProfiles = chosen;
        auto pushing = alive->pushNamed(QStringLiteral("group_create_and_update_page"), {}, {},
                                        QVariant::fromValue(group));
        // The push has already been called; the spawned coroutine takes over its task and awaits
        // it, so the callback can return without waiting for the form's result.
        spawn(
            alive.data(), [pushing = std::move(pushing)]() mutable -> QCoro::Task<void> { co_await std::move(pushing); },
            "the group form");
    };
    return data;
}

} // namespace

// Returns the store without waiting for its initialization, so room() may still be null for the
// caller. The task captures the query values by copy, since the router state may be gone when it
// runs.
RoomState* initializeRoomStateByRouter(MessengerState& root, const RouterState& state, bool loadHistory) {
    const QString roomId = decodedRoomId(state);
    const std::optional<QString> initialEventId = queryValue(state, QStringLiteral("ínitialEventId"));
    const std::optional<QString> initialName = queryValue(state, QStringLiteral("initialName"));
    RoomState* room = root.getRoomState(roomId);
    spawn(
        room, [room, initialEventId, initialName, loadHistory] { return room->initialize(initialEventId, initialName, loadHistory); },
        "RoomState.initialize");
    return room;
}

// Members' pages take nothing from the query and load no history; just the room id comes from the
// location.
RoomState* initializeRoomStateForMembers(MessengerState& root, const RouterState& state) {
    RoomState* room = root.getRoomState(decodedRoomId(state));
    spawn(room, [room] { return room->initialize(std::nullopt, std::nullopt, false); }, "RoomState.initialize");
    return room;
}

// Drops the last path segment: "/rooms/abc/edit" gives "/rooms/abc", and "/rooms" gives "/". Empty
// segments are skipped, so a trailing slash makes no difference, and the root stays "/".
QString parentLocation(const RouterState& state) {
    QStringList segments = state.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (!segments.isEmpty())
        segments.removeLast();
    return QLatin1Char('/') + segments.join(QLatin1Char('/'));
}

// Gives nullopt when there is no root store or the route name is not one of the pickers below.
std::optional<ContactSelectionPageInitData> pickerInitDataFor(ZanthRouter& router, const MessengerRoutesHooks& hooks,
                                                              const RouterState& state) {
    MessengerState* root = hooks.root ? hooks.root() : nullptr;
    if (!root)
        return std::nullopt;
    // The two pickers that belong to no room are answered first, before a room id is read from the
    // path and a room store is asked for.
    if (state.name == QLatin1String("contact_selection_send_message"))
        return sendMessagePicker(router, hooks, *root);
    if (state.name == QLatin1String("contact_selection_create_group"))
        return createGroupPicker(router);
    RoomState* room = initializeRoomStateByRouter(*root, state);
    if (state.name == QLatin1String("add_moderators_contact_selection_page"))
        return moderatorPicker(router, hooks, *room);
    if (state.name == QLatin1String("invite_contact_selection_page") ||
        state.name == QLatin1String("add_new_user_contact_selection_page"))
        return invitePicker(router, hooks, *room);
    return std::nullopt;
}

// The routes named below must already be in the table, as guardExtra() throws for a name it cannot
// find.
void installMessengerRoutes(ZanthRouter& router, MessengerRoutesHooks hooks) {
    RouteTable& table = router.routes();
    // Asks the hook at each use, not once here, so the routes can be installed before the root
    // store exists.
    const auto rootOf = [hooks] { return hooks.root ? hooks.root() : nullptr; };

    // Pages of one room prepare the room's store each time they are built, whether their screen is
    // set yet or a placeholder stands for it, and whenever a screen sets its builder.
    ZanthRouter* target = &router;
    // History is loaded for the room page alone; the other pages in this list prepare the same
    // store without it.
    struct PreparedPage {
        const char* name;
        bool loadHistory;
    };
    for (const PreparedPage& page : {PreparedPage{"room_page", true}, PreparedPage{"room_details_page", false},
                                     PreparedPage{"room_invite_links_page", false},
                                     PreparedPage{"channel_edit_page", false}}) {
        table.setPreparation(QString::fromLatin1(page.name),
                             [rootOf, loadHistory = page.loadHistory](const RouterState& state) {
                                 if (MessengerState* root = rootOf())
                                     initializeRoomStateByRouter(*root, state, loadHistory);
                             });
    }
    for (const char* members : {"room_members_page", "room_members_moderators_page"}) {
        table.setPreparation(QString::fromLatin1(members), [rootOf](const RouterState& state) {
            if (MessengerState* root = rootOf())
                initializeRoomStateForMembers(*root, state);
        });
    }
    guardExtra(table, QStringLiteral("channel_select_moderators_page"), holds<ChannelSelectModeratorsPageInitData>,
               parentLocation);
    // The right type is not enough here: an extra whose channelState is null is sent back as well.
    guardExtra(
        table, QStringLiteral("channel_check_data_page"),
        [](const QVariant& extra) { return holds<ChannelCheckDataExtra>(extra) && extra.value<ChannelCheckDataExtra>().channelState; },
        parentLocation);
    guardExtra(table, QStringLiteral("contact_selection_page"), holds<ContactSelectionPageInitData>, parentLocation);
    // The way back is the group picker, not the parent: choosing people there pushes this form
    // again with the extra it needs.
    guardExtra(table, QStringLiteral("group_create_and_update_page"), holds<GroupCreateAndUpdatePageInitData>,
               [target](const RouterState&) {
                   return target->routes().namedLocation(QStringLiteral("contact_selection_create_group"));
               });
    // Accepts nothing, so this location redirects to its parent whatever extra it carries.
    guardExtra(table, QStringLiteral("room_attachment_dialog"), [](const QVariant&) { return false; }, parentLocation);
}

} // namespace zanth::messenger
