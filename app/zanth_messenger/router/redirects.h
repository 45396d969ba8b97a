#pragma once

#include "zanth_common/models/user/zanth_user.h"
#include "zanth_messenger/models/event.h"
#include "zanth_messenger/models/event_views.h"
#include "zanth_messenger/models/polls.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/models/user.h"

#include <QList>
#include <QVariant>

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace zanth {
class DispatchingObserver;
class ZanthRouter;
} // namespace zanth

namespace zanth::messenger {

class MessengerChannelState;
class MessengerState;
class RoomState;

enum class RoomMembersShowMode { all, moderators };
enum class CreateFolderMode { create, edit };

// The messenger's navigation routines: every feature opens a messenger screen through these.
namespace mnav {

// The employee's login from a Matrix id: the local part without "@", each "_" as "@".
QString fetchUserUpn(const QString& matrixUserId);

// Opens the employee's card of the user.
void goToMessengerContactPage(ZanthRouter& router, const QString& matrixUserId);
// Pops back to the room's open details page, or pushes it: never two of one room.
void goToRoomDetails(ZanthRouter& router, const DispatchingObserver& workspace, const QString& roomId);
// Loads the directory afresh and opens its page, unless that page is on top already.
void goToPublicChannelsPage(ZanthRouter& router, MessengerState& root);
// A channel shows its link (through showLink); a group with the right opens its invite links page;
// nothing without the right.
void goToGenerateRoomInviteLinks(ZanthRouter& router, const RoomPtr& room,
                                 const std::function<void(const QString& link, const RoomPtr& room)>& showLink);
// The assistant's room, or the alert that it cannot be opened yet.
void goToChatBotRoom(ZanthRouter& router, const DispatchingObserver& workspace, MessengerState& root,
                     const std::function<void(const QString& title)>& showAlert);

// The routines that only push their route; the result is the page's.
QCoro::Task<QVariant> goToWhiteListPage(ZanthRouter& router);
QCoro::Task<QVariant> goToMessengerArchivePage(ZanthRouter& router);
QCoro::Task<QVariant> goToStartConversationPage(ZanthRouter& router);
QCoro::Task<QVariant> goToAvailableFoldersPage(ZanthRouter& router);
QCoro::Task<QVariant> goToNewChannelCreatingPage(ZanthRouter& router);
// The focused field gives its focus up first, so no keyboard stays open under the page.
void goToRoomInvitationsPage(ZanthRouter& router);
QCoro::Task<QVariant> goToChannelCheckingAndCreating(ZanthRouter& router, MessengerChannelState* channelState);
QCoro::Task<QVariant> goToChannelSelectModeratorsPage(ZanthRouter& router,
                                                      std::function<void(const QList<MatrixProfile>&)> onSelected,
                                                      const QList<MatrixProfile>& members);
// A new channel's form, or the form of the given channel.
void goToChannelCreateOrEditPage(ZanthRouter& router, const RoomPtr& channel = nullptr);
QCoro::Task<QVariant> goToGroupCreateAndUpdatePage(ZanthRouter& router, const RoomPtr& group = nullptr,
                                                   const QList<MatrixProfile>& selectedProfiles = {});
void goToRoomMembersPage(ZanthRouter& router, const QString& roomId, RoomMembersShowMode mode = RoomMembersShowMode::all);
// The name goes in the query when creating and in the path when editing.
void goToCreateOrEditFolderPage(ZanthRouter& router, const std::optional<QString>& folderName = std::nullopt,
                                CreateFolderMode mode = CreateFolderMode::create);

struct ContactSelectionOptions {
    bool autoCloseOnSelect = false;
    QString buttonText = QStringLiteral("Пригласить");
    std::optional<QString> description;
    QString searchHint = QStringLiteral("Поиск по ФИО");
    QString title = QStringLiteral("Выберите пользователей");
};
// Several people are ticked and confirmed; with autoCloseOnSelect the picker closes after onSelect.
QCoro::Task<QVariant> goToContactSelectionPage(ZanthRouter& router, const QList<MatrixProfile>& excludedProfiles,
                                               std::function<void(const QList<MatrixProfile>&)> onSelect,
                                               const ContactSelectionOptions& options = {});
// The room page in its search mode: the open room page below is popped back to, otherwise the
// room is opened.
QCoro::Task<void> goToRoomSearching(ZanthRouter& router, const DispatchingObserver& workspace, RoomState& roomState);
// Picks people for the white list, adds them and tells how it went in a snack bar.
void goToAddContactsToWhiteList(ZanthRouter& router, MessengerState& root,
                                std::function<void(const QString& text, char32_t icon)> showSnackBar,
                                bool goToListAfter = true);

inline const QString kWhiteListAddedText = QStringLiteral("Пользователи добавлены в Белый список");

// Pages without a route: opened through the openers the screens set in MessengerPages.
void goToThread(ZanthRouter& router, const QString& roomId, const QString& eventId);
QCoro::Task<QVariant> gotoRoomSourcePage(ZanthRouter& router, const RoomPtr& room);
QCoro::Task<QVariant> goToEventSourceCode(ZanthRouter& router, const Event& event);
QCoro::Task<QVariant> goToPollAnswerDetailPage(ZanthRouter& router, const MessagePoll& poll, const RoomPtr& room);
QCoro::Task<QVariant> goToRoomCreatePoll(ZanthRouter& router, bool onBehalfOfChannel,
                                         const std::optional<Event>& replyEvent, const RoomPtr& room);
struct PhotoGalleryOptions {
    int initialIndex = 0;
    std::function<void(const PhotoMessage& photo)> onDelete;
    std::function<void(const PhotoMessage& photo)> onShare;
    QString text;
};
QCoro::Task<QVariant> goToEventPhotoGallery(ZanthRouter& router, const QList<PhotoMessage>& photos,
                                            const PhotoGalleryOptions& options = {});
struct RoomSelectItems {
    QVariant activity;
    std::optional<ZanthUser> contact;
    QVariant discount;
    QList<Event> messages;
    QVariant news;
    QVariant story;
    QString title = QStringLiteral("Выбрать чат");
};
void goToRoomSelectPage(ZanthRouter& router, RoomSelectItems items = {});
void goToShareContactPage(ZanthRouter& router, const ZanthUser& user);
void goToSharePhotos(ZanthRouter& router, const QList<PhotoMessage>& photos);
void goToShareAudios(ZanthRouter& router, const QList<AudioMessage>& audios);

inline const QString kChatBotNotReadyTitle = QStringLiteral("Не удалось перейти в чат с виртуальным ассистентом");

} // namespace mnav
} // namespace zanth::messenger
