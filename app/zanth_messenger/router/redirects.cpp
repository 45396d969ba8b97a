/*
 * Opens messenger screens in two ways: by pushing a named route with its path, query and extra
 * argument, or by filling a RoutelessPage and handing it to MessengerPages. Routines that return a
 * task leave the page's result to the caller, while the void ones that push pass the task to spawn
 * with a label. Room ids are encoded before they enter a route's path; routeless pages carry them
 * as given. The picker callbacks copy what they need after the close into locals first, because
 * closing the picker can destroy them.
 */
#include "redirects.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/routes.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/navigation/dispatching_observer.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/router/messenger_pages.h"
#include "zanth_messenger/router/messenger_routes.h"
#include "zanth_messenger/stores/messenger_state.h"
#include "zanth_messenger/stores/messenger_white_list_state.h"
#include "zanth_messenger/stores/room_selection_state.h"
#include "zanth_messenger/stores/room_state.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace zanth::messenger::mnav {

namespace {

// Pushes without waiting for the page's result.
void pushAndForget(ZanthRouter& router, QCoro::Task<QVariant> pushing, const char* what) {
    // The caller has already made the push when this runs; only the waiting is moved into the
    // spawned coroutine, and the page's QVariant is dropped. The lambda is mutable because
    // awaiting moves the captured task out, which a const capture would not allow.
    spawn(
        &router, [pushing = std::move(pushing)]() mutable -> QCoro::Task<void> { co_await std::move(pushing); }, what);
}

// The routeless counterpart of a forgotten push: the page goes to its opener first, then the
// resulting task is left to spawn under the given label.
void openAndForget(ZanthRouter& router, RoutelessPage page, const char* what) {
    pushAndForget(router, MessengerPages::instance().open(router, std::move(page)), what);
}

// Starts a routeless page with the three values that choose what opens and where. Callers then
// fill in only the content fields their page needs; the defaults are the context navigator and the
// plain form.
RoutelessPage pageOf(const QString& name, RoutelessNavigator navigator = RoutelessNavigator::context,
                     RoutelessForm form = RoutelessForm::plain) {
    RoutelessPage page;
    page.name = name;
    page.navigator = navigator;
    page.form = form;
    return page;
}

} // namespace

// Works on the text before the first colon, so "@ivan_corp:host" becomes "@ivan_corp", then
// "ivan_corp", then "ivan@corp". An id without a colon is taken whole, and one without the leading
// "@" loses no character.
QString fetchUserUpn(const QString& matrixUserId) {
    QString local = matrixUserId.section(QLatin1Char(':'), 0, 0);
    if (local.startsWith(QLatin1Char('@')))
        local.remove(0, 1);
    return local.replace(QLatin1Char('_'), QLatin1Char('@'));
}

void goToMessengerContactPage(ZanthRouter& router, const QString& matrixUserId) {
    nav::goToUserDetailsPage(router, fetchUserUpn(matrixUserId), false);
}

// The encoded id goes only into the pushed route's path; the observer is asked with the plain one.
void goToRoomDetails(ZanthRouter& router, const DispatchingObserver& workspace, const QString& roomId) {
    const QString encoded = nav::roomIdEncode(roomId);
    if (workspace.containsRoomDetailsWithId(roomId)) {
        nav::popUntilRoute(router, NavigatorKind::workspace, Routes::messenger.roomDetailsPage,
                           QVariantMap{{QStringLiteral("roomId"), roomId}});
        // Returning here is what keeps a second details page of the same room from being pushed on
        // top of the first.
        return;
    }
    auto pushing = router.pushNamed(Routes::messenger.roomDetailsPage, {{QStringLiteral("roomId"), encoded}});
    spawn(
        &router, [pushing = std::move(pushing)]() mutable -> QCoro::Task<void> { co_await std::move(pushing); },
        "mnav::goToRoomDetails");
}

void goToPublicChannelsPage(ZanthRouter& router, MessengerState& root) {
    // The check comes before the loading, so a repeated call with the page on top neither pushes
    // again nor reloads the directory.
    if (router.isCurrentRoute(Routes::messenger.publicChannels))
        return;
    PublicChannelsState* channels = &root.publicChannelsState();
    // The loading is started but not awaited: the page is pushed right away and may appear before
    // the directory has arrived. The store itself is the context of the spawned work, not the
    // router.
    spawn(channels, [channels] { return channels->initialize(); }, "PublicChannelsState.initialize");
    auto pushing = router.pushNamed(Routes::messenger.publicChannels);
    spawn(
        &router, [pushing = std::move(pushing)]() mutable -> QCoro::Task<void> { co_await std::move(pushing); },
        "mnav::goToPublicChannelsPage");
}

void goToGenerateRoomInviteLinks(ZanthRouter& router, const RoomPtr& room,
                                 const std::function<void(const QString& link, const RoomPtr& room)>& showLink) {
    // The null check must stay first, since the right is read from the room itself.
    if (!room || !room->canGenerateLink())
        return;
    // Channels are settled completely in this branch and never reach the invite links page. A link
    // of only spaces counts as missing, and then nothing is shown.
    if (room->isChannel()) {
        const QString link = room->link();
        if (!link.trimmed().isEmpty() && showLink)
            showLink(link, room);
        return;
    }
    // A room that is neither a channel nor a group, such as a direct chat, ends here even when it
    // has the right.
    if (!room->isGroup())
        return;
    auto pushing =
        router.pushNamed(Routes::messenger.roomInviteLinksPage, {{QStringLiteral("roomId"), nav::roomIdEncode(room->id())}});
    spawn(
        &router, [pushing = std::move(pushing)]() mutable -> QCoro::Task<void> { co_await std::move(pushing); },
        "mnav::goToGenerateRoomInviteLinks");
}

void goToChatBotRoom(ZanthRouter& router, const DispatchingObserver& workspace, MessengerState& root,
                     const std::function<void(const QString& title)>& showAlert) {
    const std::optional<QString> roomId = root.chatBotRoomId();
    // Both conditions are needed: a ready assistant without a room id still leads to the alert,
    // and so does a known id while the assistant is not ready. Testing roomId here also makes the
    // dereference below valid.
    if (root.isChatBotReady() && roomId) {
        nav::goToRoomById(router, workspace, *roomId);
        return;
    }
    if (showAlert)
        showAlert(kChatBotNotReadyTitle);
}

// Not a coroutine itself: the push is made during the call and the router's task is passed
// straight on. The same holds for the four routines that follow.
QCoro::Task<QVariant> goToWhiteListPage(ZanthRouter& router) {
    return router.pushNamed(Routes::messenger.whiteListPage);
}

QCoro::Task<QVariant> goToMessengerArchivePage(ZanthRouter& router) {
    return router.pushNamed(Routes::messenger.archivePage);
}

QCoro::Task<QVariant> goToStartConversationPage(ZanthRouter& router) {
    return router.pushNamed(Routes::messenger.contactSelectionSendMessage);
}

QCoro::Task<QVariant> goToAvailableFoldersPage(ZanthRouter& router) {
    return router.pushNamed(Routes::messenger.availableFolders);
}

QCoro::Task<QVariant> goToNewChannelCreatingPage(ZanthRouter& router) {
    return router.pushNamed(Routes::messenger.createChannelEntry);
}

void goToRoomInvitationsPage(ZanthRouter& router) {
    // There may be no focused widget at all, in which case the push simply follows.
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    pushAndForget(router, router.pushNamed(Routes::messenger.roomInvitationsPage), "mnav::goToRoomInvitationsPage");
}

// The store travels as the route's extra argument, with path and query left empty.
// ChannelCheckDataExtra holds it in a QPointer, so the route does not own it and reads null once
// the store is destroyed.
QCoro::Task<QVariant> goToChannelCheckingAndCreating(ZanthRouter& router, MessengerChannelState* channelState) {
    return router.pushNamed(Routes::messenger.channelCheckDataPage, {}, {},
                            QVariant::fromValue(ChannelCheckDataExtra{channelState}));
}

QCoro::Task<QVariant> goToChannelSelectModeratorsPage(ZanthRouter& router,
                                                      std::function<void(const QList<MatrixProfile>&)> onSelected,
                                                      const QList<MatrixProfile>& members) {
    ChannelSelectModeratorsPageInitData data;
    data.members = members;
    // The wrapper lets a caller pass an empty function: calling an empty std::function directly
    // would throw std::bad_function_call when the moderators are confirmed.
    data.onSelected = [onSelected = std::move(onSelected)](const QList<MatrixProfile>& moderators) {
        if (onSelected)
            onSelected(moderators);
    };
    return router.pushNamed(Routes::messenger.channelSelectModeratorsPage, {}, {}, QVariant::fromValue(data));
}

void goToChannelCreateOrEditPage(ZanthRouter& router, const RoomPtr& channel) {
    // A null channel selects the creation form, which needs neither an id nor an extra argument.
    if (!channel) {
        pushAndForget(router, router.pushNamed(Routes::messenger.channelCreatePage), "mnav::goToChannelCreateOrEditPage");
        return;
    }
    // Editing passes the channel twice: its encoded id in the path and the RoomPtr itself as the
    // extra argument.
    pushAndForget(router,
                  router.pushNamed(Routes::messenger.channelEditPage,
                                   {{QStringLiteral("roomId"), nav::roomIdEncode(channel->id())}}, {},
                                   QVariant::fromValue(channel)),
                  "mnav::goToChannelCreateOrEditPage");
}

// A null group and an empty profile list are passed on unchanged inside the init data.
QCoro::Task<QVariant> goToGroupCreateAndUpdatePage(ZanthRouter& router, const RoomPtr& group,
                                                   const QList<MatrixProfile>& selectedProfiles) {
    return router.pushNamed(Routes::messenger.groupCreateAndUpdatePage, {}, {},
                            QVariant::fromValue(GroupCreateAndUpdatePageInitData{group, selectedProfiles}));
}

// The mode only picks the route name; both routes take the same encoded "roomId" path parameter.
void goToRoomMembersPage(ZanthRouter& router, const QString& roomId, RoomMembersShowMode mode) {
    const QString name = mode == RoomMembersShowMode::all ? QStringLiteral("room_members_page")
                                                          : QStringLiteral("room_members_moderators_page");
    pushAndForget(router, router.pushNamed(name, {{QStringLiteral("roomId"), nav::roomIdEncode(roomId)}}),
                  "mnav::goToRoomMembersPage");
}

void goToCreateOrEditFolderPage(ZanthRouter& router, const std::optional<QString>& folderName, CreateFolderMode mode) {
    QMap<QString, QString> parameters;
    if (folderName)
        parameters.insert(QStringLiteral("name"), *folderName);
    // The same map lands in a different argument of pushNamed. For a folder "Work", creating sends
    // name=Work as the third argument, the query, and editing sends it as the second, the path.
    // Without a name, creating pushes an empty query.
    auto pushing = mode == CreateFolderMode::create
                       ? router.pushNamed(Routes::messenger.createFolderPage, {}, parameters)
                       : router.pushNamed(Routes::messenger.editFolderPage, parameters);
    pushAndForget(router, std::move(pushing), "mnav::goToCreateOrEditFolderPage");
}

QCoro::Task<QVariant> goToContactSelectionPage(ZanthRouter& router, const QList<MatrixProfile>& excludedProfiles,
                                               std::function<void(const QList<MatrixProfile>&)> onSelect,
                                               const ContactSelectionOptions& options) {
    ContactSelectionPageInitData data;
    data.mode = ContactSelectionMode::multi;
    data.title = options.title;
    data.buttonText = options.buttonText;
    data.searchHint = options.searchHint;
    data.description = options.description;
    data.excludedProfiles = excludedProfiles;
    data.canSkip = false;
    data.showSelection = true;
    // The picker can outlive the call that opened it, so its callback holds the router through a
    // QPointer and skips the pop if the router is gone.
    QPointer<ZanthRouter> target(&router);
    data.onSelect = [onSelect = std::move(onSelect), autoClose = options.autoCloseOnSelect,
                     target](const QList<MatrixProfile>& chosen) {
        // The choice may close the picker, and this callback with it: what the close needs is
        // taken by value first.
        const bool closes = autoClose;
        const QPointer<ZanthRouter> router = target;
        // The caller's function runs while the picker is still open; an empty one is skipped, and
        // the picker still closes if autoCloseOnSelect was set.
        if (onSelect)
            onSelect(chosen);
        if (closes && router)
            router->pop();
    };
    return router.pushNamed(Routes::messenger.contactSelectionPage, {}, {}, QVariant::fromValue(data));
}

// Nothing is awaited in the body, and a QCoro task starts running at once, so the whole routine
// finishes within the call and the reference parameters are not used afterwards.
QCoro::Task<void> goToRoomSearching(ZanthRouter& router, const DispatchingObserver& workspace, RoomState& roomState) {
    if (workspace.containsRouteByName(Routes::messenger.roomPage)) {
        roomState.selection().toggleSearchingMode();
        router.pop();
        co_return;
    }
    // Opening the room may run code that destroys the store, so it is watched from before the
    // navigation and checked again before the search mode is switched.
    QPointer<RoomState> room(&roomState);
    nav::goToRoomById(router, workspace, roomState.roomId());
    if (room)
        room->selection().toggleSearchingMode();
}

void goToAddContactsToWhiteList(ZanthRouter& router, MessengerState& root,
                                std::function<void(const QString& text, char32_t icon)> showSnackBar,
                                bool goToListAfter) {
    MessengerWhiteListState* whiteList = &root.whiteListState();
    // The outcome is later read from the store's error state, so errors of an earlier attempt are
    // dropped before the picker opens.
    whiteList->clearErrors();
    QPointer<ZanthRouter> target(&router);
    auto onSelect = [whiteList, target, showSnackBar = std::move(showSnackBar), goToListAfter](
                        const QList<MatrixProfile>& chosen) {
        const bool anyChosen = !chosen.isEmpty();
        // Adding runs on its own, with the store as context, so the picker closes without waiting
        // for it and the snack bar comes later.
        spawn(
            whiteList,
            [whiteList, chosen, showSnackBar]() -> QCoro::Task<void> {
                QPointer<MessengerWhiteListState> alive(whiteList);
                auto adding = whiteList->addContacts(chosen);
                co_await std::move(adding);
                // The store may have been destroyed during the wait, and the lines below read its
                // error state. An empty showSnackBar also ends here, after the contacts have been
                // sent.
                if (!alive || !showSnackBar)
                    co_return;
                if (whiteList->hasNetworkError())
                    showSnackBar(whiteList->errorMessage(), char32_t(59754));
                else
                    showSnackBar(kWhiteListAddedText, char32_t(59400));
            },
            "MessengerWhiteListState.addContacts");
        // The pop closes the picker, which owns this callback: from here on only values taken
        // before it are read. The picker goes first: popped after the push, it would take the
        // list page with it.
        const QPointer<ZanthRouter> router = target;
        // With goToListAfter set, choosing two people closes the picker and opens the list page;
        // an empty choice only closes it.
        const bool openList = goToListAfter && anyChosen;
        if (!router)
            return;
        router->pop();
        if (openList && router)
            pushAndForget(*router, goToWhiteListPage(*router), "mnav::goToWhiteListPage");
    };
    // autoCloseOnSelect keeps its default of false because the callback above pops the picker
    // itself; setting it would pop a second time.
    ContactSelectionOptions options;
    options.title = QStringLiteral("Белый список");
    options.buttonText = QStringLiteral("Добавить в Белый список");
    options.searchHint = QStringLiteral("Поиск контактов");
    options.description = QStringLiteral(
        "Белый список — это пользователи, которые могут добавлять вас в чаты и группы без вашего подтверждения");
    // The people already on the list are passed as the excluded profiles.
    pushAndForget(router, goToContactSelectionPage(router, whiteList->contacts(), std::move(onSelect), options),
                  "mnav::goToAddContactsToWhiteList");
}

void goToThread(ZanthRouter& router, const QString& roomId, const QString& eventId) {
    RoutelessPage page = pageOf(routeless::thread);
    page.roomId = roomId;
    page.eventId = eventId;
    openAndForget(router, std::move(page), "mnav::goToThread");
}

QCoro::Task<QVariant> gotoRoomSourcePage(ZanthRouter& router, const RoomPtr& room) {
    RoutelessPage page = pageOf(routeless::roomSource);
    page.room = room;
    // A null room is allowed and gives an empty id instead of being dereferenced; the poll pages
    // below do the same.
    page.roomId = room ? room->id() : QString();
    return MessengerPages::instance().open(router, std::move(page));
}

QCoro::Task<QVariant> goToEventSourceCode(ZanthRouter& router, const Event& event) {
    RoutelessPage page = pageOf(routeless::eventSource);
    page.event = event;
    return MessengerPages::instance().open(router, std::move(page));
}

QCoro::Task<QVariant> goToPollAnswerDetailPage(ZanthRouter& router, const MessagePoll& poll, const RoomPtr& room) {
    RoutelessPage page = pageOf(routeless::pollResult, RoutelessNavigator::root);
    page.poll = poll;
    page.room = room;
    page.roomId = room ? room->id() : QString();
    return MessengerPages::instance().open(router, std::move(page));
}

QCoro::Task<QVariant> goToRoomCreatePoll(ZanthRouter& router, bool onBehalfOfChannel,
                                         const std::optional<Event>& replyEvent, const RoomPtr& room) {
    // The only routeless page here with the full-screen form; like the poll result, it opens on
    // the root navigator.
    RoutelessPage page = pageOf(routeless::createPoll, RoutelessNavigator::root, RoutelessForm::fullScreen);
    page.onBehalfOfChannel = onBehalfOfChannel;
    page.replyEvent = replyEvent;
    page.room = room;
    page.roomId = room ? room->id() : QString();
    return MessengerPages::instance().open(router, std::move(page));
}

QCoro::Task<QVariant> goToEventPhotoGallery(ZanthRouter& router, const QList<PhotoMessage>& photos,
                                            const PhotoGalleryOptions& options) {
    RoutelessPage page = pageOf(routeless::photoGallery, RoutelessNavigator::root, RoutelessForm::zoom);
    page.photos = photos;
    page.initialIndex = options.initialIndex;
    // Either callback may be empty, as both are by default in PhotoGalleryOptions, and is handed
    // to the page in that state.
    page.onDelete = options.onDelete;
    page.onShare = options.onShare;
    page.text = options.text;
    return MessengerPages::instance().open(router, std::move(page));
}

// The items are taken by value, so the lists and optional contents can be moved into the page
// without touching the caller's copy.
void goToRoomSelectPage(ZanthRouter& router, RoomSelectItems items) {
    RoutelessPage page = pageOf(routeless::roomSelection, RoutelessNavigator::root);
    page.title = items.title;
    page.messages = std::move(items.messages);
    page.contact = std::move(items.contact);
    page.activity = std::move(items.activity);
    page.discount = std::move(items.discount);
    page.story = std::move(items.story);
    page.news = std::move(items.news);
    openAndForget(router, std::move(page), "mnav::goToRoomSelectPage");
}

void goToShareContactPage(ZanthRouter& router, const ZanthUser& user) {
    RoomSelectItems items;
    items.contact = user;
    items.title = QStringLiteral("Отправить контакт");
    goToRoomSelectPage(router, std::move(items));
}

void goToSharePhotos(ZanthRouter& router, const QList<PhotoMessage>& photos) {
    RoomSelectItems items;
    // Each photo becomes one event in the given order, so three photos give three messages. The
    // title stays the default of RoomSelectItems, and an empty list still opens the page.
    for (const PhotoMessage& photo : photos)
        items.messages.append(photo.toEvent());
    goToRoomSelectPage(router, std::move(items));
}

void goToShareAudios(ZanthRouter& router, const QList<AudioMessage>& audios) {
    RoomSelectItems items;
    for (const AudioMessage& audio : audios)
        items.messages.append(audio.toEvent());
    goToRoomSelectPage(router, std::move(items));
}

} // namespace zanth::messenger::mnav
