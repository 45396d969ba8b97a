#pragma once

#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_messenger/models/event_views.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/models/user.h"
#include "zanth_messenger/ui/avatars/messenger_avatar.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {
class DispatchingObserver;
class FilePicker;
class KitContext;
class ZanthModals;
} // namespace zanth

namespace zanth::messenger {

class MessengerFoldersState;
class MessengerMediasState;
class MessengerState;

// The modules of a QR code of a text: size × size, dark modules true, row after row.
struct QrMatrix {
    int size = 0;
    QList<bool> modules;
    bool dark(int x, int y) const { return modules.at(y * size + x); }
};
// How much of a QR code may be lost and still read: L about 7 %, M about 15 %.
enum class QrErrorCorrection { L, M };
// None when the text cannot be encoded (too long for a QR code, say). The smallest version that
// holds the text.
std::optional<QrMatrix> encodeQr(const QString& text, QrErrorCorrection level = QrErrorCorrection::M);

// A QR code of a link, 180 × 180, square modules: black in the light theme, white in the dark.
class RoomLinkQrCode : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 180;

    RoomLinkQrCode(KitContext& kit, const QString& link, QWidget* parent = nullptr);
    const std::optional<QrMatrix>& matrix() const { return m_matrix; }
    QSize sizeHint() const override { return {kSide, kSide}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitContext& m_kit;
    std::optional<QrMatrix> m_matrix;
};

// The room-link sheet's content: the room's title, the QR code and the link, which copies itself
// when tapped.
class RoomLinkSheet : public QWidget {
    Q_OBJECT
public:
    // The room's avatar stands above the title when given.
    RoomLinkSheet(KitContext& kit, const QString& link, const QString& title, std::function<void()> onLinkTapped,
                  std::optional<MessengerAvatar::Settings> avatar = std::nullopt, QWidget* parent = nullptr);
    RoomLinkQrCode* qrCode() const { return m_qr; }
    QWidget* linkView() const { return m_link; }

private:
    RoomLinkQrCode* m_qr;
    QWidget* m_link;
};

// What the dialogs reach of the program.
struct MessengerDialogsContext {
    KitContext* kit = nullptr;
    ZanthModals* modals = nullptr;
    MessengerState* root = nullptr;
    // The workspace's observed pages: the leave confirmation compares its top page before and after.
    const DispatchingObserver* workspace = nullptr;
    // Back to the first page of the workspace.
    std::function<void()> popUntilFirstRoute;
    MessengerFoldersState* folders = nullptr;
    // The messenger's player; none: the root's.
    MessengerMediasState* medias = nullptr;
    // A person's card, by user id.
    std::function<void(const QString& userId)> openUserCard;
    // The chat picker that forwards these tracks.
    std::function<void(const QList<AudioMessage>& musics)> shareAudios;
    // The computer's file dialog of the photo dialog's add tile; none: it picks nothing.
    FilePicker* picker = nullptr;
};

// The messenger's dialogs, one routine each. The routines that return a bool are true only when the
// main button closed the dialog.
class MessengerDialogs {
public:
    struct Confirmation {
        AlertLevel level = AlertLevel::info;
        QString title;
        QString text;
        std::optional<QString> cancelText;
        QString confirmText;
        // Escape closes the dialog with false; otherwise it leaves the dialog alone.
        bool closesOnEscape = false;
    };

    static Confirmation inviteLinkIsExpiredOrWrongTexts();
    static Confirmation deleteMessageTexts();
    static Confirmation deleteIsNotPossibleTexts();
    static Confirmation dismissCreatePollTexts();
    static Confirmation stopPollTexts();
    static Confirmation generateRoomLinkErrorTexts();
    static Confirmation forwardMessagesTexts(bool several);
    static Confirmation pollStopErrorTexts(const QString& error, const QString& question);

    // Shows the confirmation; true only for its main button.
    static QCoro::Task<bool> confirm(MessengerDialogsContext context, Confirmation confirmation);

    static QCoro::Task<void> inviteLinkIsExpiredOrWrong(MessengerDialogsContext context);
    static QCoro::Task<bool> deleteMessage(MessengerDialogsContext context);
    static QCoro::Task<void> showDeleteIsNotPossible(MessengerDialogsContext context);
    static QCoro::Task<bool> dismissCreatePoll(MessengerDialogsContext context);
    static QCoro::Task<bool> stopPollDialog(MessengerDialogsContext context);
    static QCoro::Task<void> showGenerateRoomLinkError(MessengerDialogsContext context);
    static QCoro::Task<bool> forwardMessages(MessengerDialogsContext context, bool several);
    static QCoro::Task<void> showPollStopError(MessengerDialogsContext context, QString error, QString question);

    static QString leaveRoomTitle(const Room& room);
    static QString leaveRoomText(const Room& room);
    // Opens the leave confirmation and returns at once; "Выйти" leaves the room, then shows the
    // failure or goes back to the first page, unless the user went elsewhere meanwhile.
    static void showLeaveRoomDialog(MessengerDialogsContext context, RoomPtr room);

    // "Да" removes the person from the white list; only a success is confirmed, in a snack bar.
    static void deleteContactFromWhiteList(MessengerDialogsContext context, MatrixProfile profile);
    // "Удалить" deletes the channel for everybody, then goes back to the first page.
    static void showDeleteChannelDialog(MessengerDialogsContext context, RoomPtr room);
    // "Да" deletes the folder while the confirmation stays; a failure shows its dialog first. Completes
    // when the confirmation closes.
    static QCoro::Task<void> deleteFolder(MessengerDialogsContext context, QString name);

    // The sheet with the room's QR code and link; completes when the sheet closes.
    static QCoro::Task<void> showRoomLink(MessengerDialogsContext context, QString link, RoomPtr room);

    // The popup of who read the message, in the given order with their read times; a row opens the
    // reader's card. Completes when the popup closes.
    static QCoro::Task<void> showReadUsersAtRoom(MessengerDialogsContext context, SeenByList readers);
    // The photos picked for one message (at most 10) with the caption; "Отправить" hands the photos
    // in their order and the caption to onSend. A tap outside closes it; returns at once.
    static void roomAttachmentDialogDesktop(MessengerDialogsContext context, QStringList files, QString text,
                                            std::function<void(const QStringList& files, const QString& caption)> onSend);
    // The full music player of what plays now, in a sheet; completes when the sheet closes.
    static QCoro::Task<void> showBottomSheetPlayer(MessengerDialogsContext context);
};

} // namespace zanth::messenger
