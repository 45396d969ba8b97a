/*
 * Fills in the settings of the messenger's dialogs, hands the finished widgets to ZanthModals and
 * acts on the button the user pressed. Plain questions and notices go through confirm(), which
 * turns a set of texts into a dialog and the way it closed into a bool; dialogs with a follow-up
 * action start a coroutine from their confirm callback and work with the stores there. The
 * callbacks are written before their widget exists, so they share a heap-held QPointer that is
 * filled once the widget is built and turns null when it is destroyed. Stores used after a
 * suspension are held through QPointer as well and checked again on resuming, because they may be
 * gone by then.
 */
#include "zanth_common/router/redirects.h"
#include "messenger_dialogs.h"

#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/navigation/dispatching_observer.h"
#include "zanth_common/ui/kit/bottom_sheet_swiper.h"
#include "zanth_common/ui/kit/copy_to_clipboard_button.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/messenger_colors.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_media/pickers/zanth_image_picker_dialog.h"
#include "zanth_media/pickers/zanth_media_dialogs.h"
#include "zanth_media/platform/file_picker.h"
#include "zanth_messenger/router/redirects.h"
#include "zanth_messenger/stores/messenger_actions_state.h"
#include "zanth_messenger/stores/messenger_folders_state.h"
#include "zanth_messenger/stores/messenger_white_list_state.h"
#include "zanth_messenger/stores/messenger_state.h"
#include "zanth_messenger/stores/room_history_state.h"
#include "zanth_messenger/stores/room_state.h"
#include "zanth_messenger/ui/player/zanth_music_player.h"
#include "zanth_messenger/ui/users/read_users_popup.h"

#include <qrencode.h>

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace zanth::messenger {

namespace {

// A text that opens its own tap to a handler, and to the keyboard.
class TappableLink : public TextView {
public:
    TappableLink(const QString& text, const TextStyle& style, std::function<void()> onTap)
        : TextView(text, style), m_onTap(std::move(onTap)) {
        setCursor(Qt::PointingHandCursor);
        // StrongFocus lets both Tab and a click focus the link; without focus keyPressEvent would
        // never be called.
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(QStringLiteral("@idRoomLink ") + text);
    }

protected:
    // Acts on release and only while the pointer is still inside the link, so dragging off before
    // letting go cancels the tap. An empty handler is checked for, since calling an empty
    // std::function throws.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }
    // The keys that activate the link stop here. Any other key, or any key at all when there is no
    // handler, goes on to TextView so that its own handling stays intact.
    void keyPressEvent(QKeyEvent* event) override {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) &&
            m_onTap) {
            m_onTap();
            return;
        }
        TextView::keyPressEvent(event);
    }

private:
    std::function<void()> m_onTap;
};

// A two-button confirmation whose main button runs the action; the dialog is not awaited.
void openMessengerConfirmation(const MessengerDialogsContext& context, ZanthAlertDialog::Settings dialog,
                      std::function<void(QPointer<QWidget> shown)> onConfirm, const char* what) {
    KitContext* kit = context.kit;
    // The callbacks below need the dialog, but the dialog is built from settings that already
    // contain them. This shared holder breaks the circle: they capture it while it is empty and it
    // is filled straight after construction.
    auto shown = std::make_shared<QPointer<QWidget>>();
    // Format, Escape behaviour and the three callbacks are set here for every caller; whatever the
    // caller put into those fields is overwritten. Level, title and texts stay the caller's.
    dialog.format = AlertFormat::doubleButton;
    dialog.closeOnEscape = false;
    dialog.onCancel = [kit, shown] { modalPop(*kit, *shown); };
    dialog.onClose = dialog.onCancel;
    // Confirming does not close the dialog by itself: the widget is passed on, and onConfirm has
    // to pop it. Once the widget is destroyed the button does nothing.
    dialog.onConfirm = [shown, onConfirm = std::move(onConfirm)] {
        if (*shown)
            onConfirm(*shown);
    };
    auto* content = new ZanthAlertDialog(*kit, std::move(dialog));
    *shown = content;
    // The function returns to its caller while this coroutine waits for the dialog to close. The
    // pointer named what is handed on as it is, so it should stay valid beyond this call; the
    // callers pass string literals.
    spawn(
        content,
        [modals = context.modals, content]() -> QCoro::Task<void> {
            auto showing = modals->showDialog(content);
            co_await std::move(showing);
        },
        what);
}

} // namespace

// The text is encoded as raw UTF-8 bytes, so capacity is counted in bytes: a Cyrillic letter takes
// two where a Latin one takes one. Empty text gives no code either, because libqrencode rejects
// input of zero length.
std::optional<QrMatrix> encodeQr(const QString& text, QrErrorCorrection level) {
    const QByteArray bytes = text.toUtf8();
    // libqrencode allocates the result in C, so it must be released with QRcode_free; the
    // unique_ptr does that on every return path. Version 0 asks the library to pick the smallest
    // version that fits.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()), 0,
                          level == QrErrorCorrection::L ? QR_ECLEVEL_L : QR_ECLEVEL_M),
        &QRcode_free);
    if (!code || code->width <= 0)
        return std::nullopt;
    QrMatrix matrix;
    matrix.size = code->width;
    // The data is a square of width × width bytes. The smallest code is 21 modules wide, which
    // makes 441 entries.
    matrix.modules.reserve(qsizetype(code->width) * code->width);
    // Only the lowest bit of each byte tells dark from light; the higher bits describe the
    // module's role in the code and have to be masked off. The running index keeps the row-by-row
    // order that QrMatrix::dark() relies on with y * size + x.
    for (int i = 0; i < code->width * code->width; ++i)
        matrix.modules.append((code->data[i] & 1) != 0);
    return matrix;
}

// The link is encoded once, here, at the default level M. A theme change needs only a repaint,
// because the matrix holds no colours and the ink is chosen while painting; qOverload<> picks the
// update() without arguments among its overloads.
RoomLinkQrCode::RoomLinkQrCode(KitContext& kit, const QString& link, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_matrix(encodeQr(link)) {
    setFixedSize(kSide, kSide);
    setAccessibleName(QStringLiteral("@idRoomLinkQr QR-код ссылки"));
    connect(&kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
}

// When the link could not be encoded the widget stays blank but keeps its fixed size, so the
// layout around it does not shift.
void RoomLinkQrCode::paintEvent(QPaintEvent*) {
    if (!m_matrix || m_matrix->size == 0)
        return;
    QPainter painter(this);
    const QColor ink = m_kit.theme().isDark() ? Qt::white : Qt::black;
    const int size = m_matrix->size;
    // Whole pixels per module, centred: square modules with no seams between them.
    const int module = std::max(1, kSide / size);
    // What integer division leaves over is split between the sides. A code 29 modules wide gets
    // 180 / 29 = 6 pixels per module, 174 in total, and starts at 3; one of 25 modules gets 7
    // pixels, 175 in total, and starts at 2 with the odd pixel on the far side. The largest QR
    // version, 177 modules wide, still gets 1 pixel per module.
    const int offset = (kSide - module * size) / 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Light modules are not painted: the background behind the widget shows through and
            // serves as the second colour. That is why the ink must contrast with the theme.
            if (m_matrix->dark(x, y))
                painter.fillRect(offset + x * module, offset + y * module, module, module, ink);
        }
    }
}

// Stacks the parts from top to bottom; the layout makes this sheet the parent of the widgets
// created without one, so they are destroyed with it. The sheet neither copies the link nor closes
// itself: both are up to onLinkTapped.
RoomLinkSheet::RoomLinkSheet(KitContext& kit, const QString& link, const QString& title,
                             std::function<void()> onLinkTapped, std::optional<MessengerAvatar::Settings> avatar,
                             QWidget* parent)
    : QWidget(parent) {
    const ZanthTheme& theme = kit.theme();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 8, 24, 32);
    column->setSpacing(16);
    column->addWidget(new BottomSheetSwiper(kit), 0, Qt::AlignHCenter);
    // Without avatar settings no widget is added at all, so no empty gap remains above the title.
    if (avatar)
        column->addWidget(new MessengerAvatar(kit, std::move(*avatar)), 0, Qt::AlignHCenter);
    TextStyle titleStyle = theme.text(TextRole::titleLarge);
    titleStyle.colour = theme.isDark() ? Qt::white : Qt::black;
    auto* heading = new TextView(title, titleStyle);
    heading->setAlignment(Qt::AlignHCenter);
    heading->setAccessibleName(QStringLiteral("@idRoomLinkTitle ") + title);
    column->addWidget(heading);
    // The QR code and the visible text below are made from the same string, so scanning and
    // copying give the same link.
    m_qr = new RoomLinkQrCode(kit, link);
    column->addWidget(m_qr, 0, Qt::AlignHCenter);
    TextStyle linkStyle = theme.text(TextRole::bodyMedium);
    linkStyle.colour = qcolor(theme.colors().accentText);
    auto* linkView = new TappableLink(link, linkStyle, std::move(onLinkTapped));
    linkView->setAlignment(Qt::AlignHCenter);
    // Kept as a plain QWidget because TappableLink is local to this source file and the header
    // cannot name it.
    m_link = linkView;
    column->addWidget(linkView);
}

// Texts.

MessengerDialogs::Confirmation MessengerDialogs::inviteLinkIsExpiredOrWrongTexts() {
    // A notice rather than a question: the missing cancel text makes confirm() show a single
    // button.
    return {AlertLevel::attention, QStringLiteral("Ссылка неактуальна или некорректна"),
            QStringLiteral("Невозможно присоединиться к каналу или группе"), std::nullopt, QStringLiteral("Понятно")};
}
MessengerDialogs::Confirmation MessengerDialogs::deleteMessageTexts() {
    // The one confirmation that Escape closes.
    return {AlertLevel::info,
            QStringLiteral("Удаление сообщения"),
            QStringLiteral("Вы уверены что хотите удалить сообщение?"),
            QStringLiteral("Отмена"),
            QStringLiteral("Да"),
            true};
}
MessengerDialogs::Confirmation MessengerDialogs::deleteIsNotPossibleTexts() {
    return {AlertLevel::info, QStringLiteral("Внимание"), QStringLiteral("У вас недостаточно прав для удаления"),
            std::nullopt, QStringLiteral("Понятно")};
}
// The cancel button here means carrying on with the poll, so a true result from
// dismissCreatePoll() means that the draft is to be dropped.
MessengerDialogs::Confirmation MessengerDialogs::dismissCreatePollTexts() {
    return {AlertLevel::attention, QStringLiteral("Отменить создание опроса?"),
            QStringLiteral("Заполненные данные не сохранятся"), QStringLiteral("Нет, продолжить"),
            QStringLiteral("Да, отменить")};
}
MessengerDialogs::Confirmation MessengerDialogs::stopPollTexts() {
    return {AlertLevel::info, QStringLiteral("Завершить опрос?"),
            QStringLiteral("Если завершить опрос, никто не сможет больше проголосовать в нём"), QStringLiteral("Отмена"),
            QStringLiteral("Завершить")};
}
MessengerDialogs::Confirmation MessengerDialogs::generateRoomLinkErrorTexts() {
    return {AlertLevel::error, QStringLiteral("Ссылка не сгенерирована"),
            QStringLiteral("Невозможно сгенерировать ссылку. Попробуйте ещё раз. Если ошибка повторяется, "
                           "пожалуйста, обратитесь в поддержку"),
            std::nullopt, QStringLiteral("Хорошо")};
}
// The same noun goes into the title and the question, so they cannot disagree: with several set
// they read "Переслать сообщения" and "Вы действительно хотите переслать сообщения?".
MessengerDialogs::Confirmation MessengerDialogs::forwardMessagesTexts(bool several) {
    const QString noun = several ? QStringLiteral("сообщения") : QStringLiteral("сообщение");
    return {AlertLevel::attention, QStringLiteral("Переслать ") + noun,
            QStringLiteral("Вы действительно хотите переслать ") + noun + QLatin1Char('?'), QStringLiteral("Отмена"),
            QStringLiteral("Переслать")};
}
// The poll's question ends up in the title and the error in the body, the reverse of the parameter
// order.
MessengerDialogs::Confirmation MessengerDialogs::pollStopErrorTexts(const QString& error, const QString& question) {
    return {AlertLevel::error, QStringLiteral("Не удалось остановить опрос: ") + question, error, std::nullopt,
            QStringLiteral("Хорошо")};
}

// The channel test comes first, so a room that answered yes to both tests would be called a
// channel; whatever is neither a channel nor a direct chat counts as a group. leaveRoomText()
// tests in the same order, which keeps title and question about the same kind of room.
QString MessengerDialogs::leaveRoomTitle(const Room& room) {
    if (room.isChannel())
        return QStringLiteral("Покинуть канал");
    if (room.isDirectChat())
        return QStringLiteral("Покинуть чат");
    return QStringLiteral("Покинуть группу");
}

QString MessengerDialogs::leaveRoomText(const Room& room) {
    const QString start = QStringLiteral("Вы уверены что хотите покинуть ");
    if (room.isChannel())
        return start + QStringLiteral("канал?");
    if (room.isDirectChat()) {
        // The other person may be unknown, or known without a display name, or with an empty one.
        // All three cases fall back to a general word, giving "чат с пользователем?" instead of a
        // sentence with a hole in it.
        const std::optional<User> partner = room.directChatInterlocutor();
        const std::optional<QString> name = partner ? partner->displayName() : std::nullopt;
        return start + QStringLiteral("чат с ") + (name && !name->isEmpty() ? *name : QStringLiteral("пользователем")) +
               QLatin1Char('?');
    }
    return start + QStringLiteral("группу?");
}

// Showing.

QCoro::Task<bool> MessengerDialogs::confirm(MessengerDialogsContext context, Confirmation confirmation) {
    // With nowhere to show the dialog the answer is false, the same as a cancel, so a caller never
    // goes ahead with an action the user was not asked about.
    if (!context.kit || !context.modals)
        co_return false;
    KitContext* kit = context.kit;
    ZanthAlertDialog::Settings dialog;
    dialog.level = confirmation.level;
    // The presence of a cancel text decides between a question with two buttons and a notice with
    // one.
    dialog.format = confirmation.cancelText ? AlertFormat::doubleButton : AlertFormat::singleButton;
    dialog.title = confirmation.title;
    dialog.description = confirmation.text;
    dialog.confirmText = confirmation.confirmText;
    dialog.cancelText = confirmation.cancelText;
    dialog.closeOnEscape = confirmation.closesOnEscape;
    auto shown = std::make_shared<QPointer<QWidget>>();
    // The value given to modalPop is the dialog's result, which comes back from showDialog below
    // as a QVariant.
    dialog.onConfirm = [kit, shown] { modalPop(*kit, *shown, true); };
    dialog.onCancel = [kit, shown] { modalPop(*kit, *shown, false); };
    dialog.onClose = dialog.onCancel;
    auto* content = new ZanthAlertDialog(*kit, dialog);
    *shown = content;
    auto showing = context.modals->showDialog(content);
    const QVariant result = co_await std::move(showing);
    // A dialog closed without a value yields an invalid QVariant, which counts as a refusal; true
    // needs the explicit value from the confirm button.
    co_return result.isValid() && result.toBool();
}

// A notice has nothing to decide, so the bool from confirm() is dropped and the task completes
// when the dialog closes.
QCoro::Task<void> MessengerDialogs::inviteLinkIsExpiredOrWrong(MessengerDialogsContext context) {
    auto showing = confirm(context, inviteLinkIsExpiredOrWrongTexts());
    co_await std::move(showing);
}
// Hands back the task of confirm() itself, with no coroutine in between; the caller awaits that
// one directly. The message is not deleted here, only the answer is given.
QCoro::Task<bool> MessengerDialogs::deleteMessage(MessengerDialogsContext context) {
    return confirm(context, deleteMessageTexts());
}
QCoro::Task<void> MessengerDialogs::showDeleteIsNotPossible(MessengerDialogsContext context) {
    auto showing = confirm(context, deleteIsNotPossibleTexts());
    co_await std::move(showing);
}
QCoro::Task<bool> MessengerDialogs::dismissCreatePoll(MessengerDialogsContext context) {
    return confirm(context, dismissCreatePollTexts());
}
QCoro::Task<bool> MessengerDialogs::stopPollDialog(MessengerDialogsContext context) {
    return confirm(context, stopPollTexts());
}
QCoro::Task<void> MessengerDialogs::showGenerateRoomLinkError(MessengerDialogsContext context) {
    auto showing = confirm(context, generateRoomLinkErrorTexts());
    co_await std::move(showing);
}
QCoro::Task<bool> MessengerDialogs::forwardMessages(MessengerDialogsContext context, bool several) {
    return confirm(context, forwardMessagesTexts(several));
}
QCoro::Task<void> MessengerDialogs::showPollStopError(MessengerDialogsContext context, QString error,
                                                      QString question) {
    auto showing = confirm(context, pollStopErrorTexts(error, question));
    co_await std::move(showing);
}

// Differs from the dialogs that go through openMessengerConfirmation: the confirmation stays open
// while the room is being left and is popped only when leaveRoom has completed. The outcome is
// then read from the store, not from the task, which returns nothing.
void MessengerDialogs::showLeaveRoomDialog(MessengerDialogsContext context, RoomPtr room) {
    if (!room || !context.kit || !context.modals || !context.root)
        return;
    KitContext* kit = context.kit;
    ZanthAlertDialog::Settings dialog;
    dialog.level = AlertLevel::error;
    dialog.format = AlertFormat::doubleButton;
    dialog.title = leaveRoomTitle(*room);
    dialog.description = leaveRoomText(*room);
    dialog.cancelText = QStringLiteral("Отмена");
    dialog.confirmText = QStringLiteral("Выйти");
    dialog.closeOnEscape = false;
    auto shown = std::make_shared<QPointer<QWidget>>();
    dialog.onCancel = [kit, shown] { modalPop(*kit, *shown); };
    dialog.onClose = dialog.onCancel;
    // The store may be destroyed while the dialog waits for an answer or while the request runs.
    // The context copied into the callbacks holds only a raw pointer, so they use this guarded one
    // instead.
    QPointer<MessengerState> root(context.root);
    dialog.onConfirm = [context, kit, shown, root, room] {
        // Nothing is sent when either the dialog or the store is gone by the time the button is
        // handled.
        if (!*shown || !root)
            return;
        spawn(
            shown->data(),
            [context, kit, shown, root, room]() -> QCoro::Task<void> {
                // Page routes only: a dialog on top is not a page the user went to.
                const ObservedRoutePtr before = context.workspace ? context.workspace->lastRoute() : nullptr;
                auto leaving = root->actionsState().leaveRoom(room);
                co_await std::move(leaving);
                // The confirmation goes first, so that a failure dialog does not appear on top of
                // a question already answered. It may have been cancelled while the request ran,
                // hence the check.
                if (*shown)
                    modalPop(*kit, *shown);
                if (!root)
                    co_return;
                // If the user opened another page in the meantime, the routes differ and nothing
                // more happens: no failure dialog and no jump to the first page under their hands.
                // Without an observed workspace both values are null, hence equal, and the flow
                // goes on.
                const ObservedRoutePtr after = context.workspace ? context.workspace->lastRoute() : nullptr;
                if (before != after)
                    co_return;
                // A room with no entry in the map gives null, which is treated here as no error,
                // so the workspace goes back to its first page. The channel deletion below reads a
                // missing entry the other way round.
                NetworkState* leavingState = root->actionsState().roomLeavingState().value(room->id(), nullptr);
                if (leavingState && leavingState->hasNetworkError()) {
                    // The text is copied into a local string before clearError() runs below, so
                    // the dialog keeps its message after the store has dropped it.
                    const QString error = leavingState->error().isEmpty() ? QStringLiteral("Не удалось покинуть чат")
                                                                         : leavingState->error();
                    auto settings = context.modals->failureDialog(error, leavingState->requestId());
                    settings.closeOnEscape = false;
                    settings.barrierDismissible = false;
                    auto failure = context.modals->showAlertDialog(std::move(settings));
                    // The user may try again at once.
                    leavingState->clearError();
                    co_await std::move(failure);
                    co_return;
                }
                if (context.popUntilFirstRoute)
                    context.popUntilFirstRoute();
            },
            "the leave confirmation");
    };
    auto* content = new ZanthAlertDialog(*kit, dialog);
    *shown = content;
    spawn(
        content,
        [modals = context.modals, content]() -> QCoro::Task<void> {
            auto showing = modals->showDialog(content);
            co_await std::move(showing);
        },
        "the leave confirmation");
}

void MessengerDialogs::deleteContactFromWhiteList(MessengerDialogsContext context, MatrixProfile profile) {
    if (!context.kit || !context.modals || !context.root)
        return;
    // The guarded pointer is taken now, while the root is known to exist; the removal happens
    // later, after the user's answer and a request.
    QPointer<MessengerWhiteListState> whiteList(&context.root->whiteListState());
    // The name shown in the snack bar is the one the user saw when asked.
    const QString name = profile.displayName && !profile.displayName->isEmpty() ? *profile.displayName : profile.userId;
    ZanthAlertDialog::Settings dialog;
    dialog.level = AlertLevel::error;
    dialog.title = QStringLiteral("Внимание");
    dialog.description = QStringLiteral("Вы действительно хотите исключить пользователя из Белого списка");
    dialog.cancelText = QStringLiteral("Нет");
    dialog.confirmText = QStringLiteral("Да");
    KitContext* kit = context.kit;
    QPointer<ZanthModals> modals(context.modals);
    // The format is not set above because openMessengerConfirmation fixes it to two buttons.
    openMessengerConfirmation(
        context, std::move(dialog),
        [kit, modals, whiteList, name, userId = profile.userId](QPointer<QWidget> shown) {
            // Here the confirmation closes before the request starts, so the removal runs with no
            // dialog on screen and cannot be started twice from the same one.
            modalPop(*kit, shown);
            if (!whiteList)
                return;
            spawn(
                whiteList.data(),
                [modals, whiteList, name, userId]() -> QCoro::Task<void> {
                    auto removing = whiteList->removeContactById(userId);
                    co_await std::move(removing);
                    // The task does not say whether it worked, so the store's network state is
                    // asked. After a failure this routine shows nothing and leaves the error in
                    // the store.
                    if (!whiteList || !modals || whiteList->removingNetworkState().hasNetworkError())
                        co_return;
                    modals->showZanthSnackBar(name + QStringLiteral(" успешно исключен из Белого списка"));
                },
                "the white list's removal");
        },
        "the white list's removal confirmation");
}

// Works like the white list's removal: the confirmation is popped first and the deletion then runs
// on its own. The room is captured as a RoomPtr because its id is needed again after the request.
void MessengerDialogs::showDeleteChannelDialog(MessengerDialogsContext context, RoomPtr room) {
    if (!room || !context.kit || !context.modals || !context.root)
        return;
    ZanthAlertDialog::Settings dialog;
    dialog.level = AlertLevel::error;
    dialog.title = QStringLiteral("Удалить канал");
    dialog.description = QStringLiteral("Вы уверены что хотите удалить канал для всех пользователей? Вся история "
                                        "переписки, файлы и медиа будут удалены безвозвратно");
    dialog.cancelText = QStringLiteral("Отмена");
    dialog.confirmText = QStringLiteral("Удалить");
    KitContext* kit = context.kit;
    QPointer<ZanthModals> modals(context.modals);
    QPointer<MessengerState> root(context.root);
    // Only popUntilFirstRoute is copied out of the context; the modals and the root are carried as
    // guarded pointers, since the lambda outlives this call.
    openMessengerConfirmation(
        context, std::move(dialog),
        [kit, modals, root, room, back = context.popUntilFirstRoute](QPointer<QWidget> shown) {
            modalPop(*kit, shown);
            if (!root)
                return;
            spawn(
                root.data(),
                [modals, root, room, back]() -> QCoro::Task<void> {
                    auto deleting = root->actionsState().deleteRoom(room);
                    co_await std::move(deleting);
                    if (!root)
                        co_return;
                    // A missing entry counts as not deleted: without a recorded state there is no
                    // proof of success, so neither the snack bar nor the way back follows.
                    const NetworkState* state = root->actionsState().roomDeletingNetworkStateMap().value(room->id());
                    if (!state || state->hasNetworkError())
                        co_return;
                    if (modals)
                        modals->showZanthSnackBar(QStringLiteral("Канал был успешно удален"));
                    // Leaving for the first page comes last and only after a success, so after a
                    // failure the user stays on the page they were on. The function may be empty,
                    // in which case only the snack bar appears.
                    if (back)
                        back();
                },
                "the channel's deletion");
        },
        "the channel's deletion confirmation");
}

QCoro::Task<void> MessengerDialogs::deleteFolder(MessengerDialogsContext context, QString name) {
    if (!context.kit || !context.modals || !context.folders)
        co_return;
    KitContext* kit = context.kit;
    QPointer<ZanthModals> modals(context.modals);
    QPointer<MessengerFoldersState> folders(context.folders);
    // Both values are shared by the button's callback and the coroutine it starts: shown finds the
    // dialog, running tells whether a deletion is under way. They are on the heap because the
    // callback and the coroutine each hold them for their own lifetime.
    auto shown = std::make_shared<QPointer<QWidget>>();
    auto running = std::make_shared<bool>(false);
    ZanthAlertDialog::Settings dialog;
    dialog.level = AlertLevel::info;
    dialog.format = AlertFormat::doubleButton;
    dialog.title = QStringLiteral("Удалить папку");
    dialog.description = QStringLiteral("Вы уверены что хотите удалить папку ") + name;
    dialog.cancelText = QStringLiteral("Отмена");
    dialog.confirmText = QStringLiteral("Да");
    dialog.closeOnEscape = false;
    dialog.onCancel = [kit, shown] { modalPop(*kit, *shown); };
    dialog.onClose = dialog.onCancel;
    // The confirmation closes after either outcome. On a failure the order is: failure dialog,
    // wait until it is closed, clear the error, then pop the confirmation, so the dialogs close
    // from the top down.
    dialog.onConfirm = [kit, modals, folders, shown, running, name] {
        // The confirmation stays open while the folder goes: a second tap deletes nothing more.
        if (*running || !*shown || !folders)
            return;
        *running = true;
        spawn(
            folders.data(),
            [kit, modals, folders, shown, running, name]() -> QCoro::Task<void> {
                auto deleting = folders->deleteFolder(name);
                co_await std::move(deleting);
                if (folders && modals && folders->hasNetworkError()) {
                    // The failure settings are built from the store's error before it is cleared.
                    // Unlike when leaving a room, the error is cleared only after the user has
                    // closed the failure dialog, and the store is checked again because that wait
                    // can be long.
                    ZanthAlertDialog::Settings failed = modals->failureDialog(folders->error(), folders->requestId());
                    failed.closeOnEscape = false;
                    auto failure = modals->showAlertDialog(std::move(failed));
                    co_await std::move(failure);
                    if (folders)
                        folders->clearError();
                } else if (modals) {
                    modals->showZanthSnackBar(QStringLiteral("Вы удалили папку ") + name);
                }
                *running = false;
                // Cancel still works during the deletion, so the confirmation may already be gone.
                // Cancelling then closes only the dialog; it does not stop the request.
                if (*shown)
                    modalPop(*kit, *shown);
            },
            "the folder's deletion");
    };
    auto* content = new ZanthAlertDialog(*kit, std::move(dialog));
    *shown = content;
    // This await is for the confirmation itself, whichever way it closes. The deletion runs in its
    // own coroutine, and the task of this method ends as soon as the dialog does.
    auto showing = context.modals->showDialog(content);
    co_await std::move(showing);
}

// The room is optional: without one the sheet has an empty title and no avatar, while the QR code
// and the link are shown as usual.
QCoro::Task<void> MessengerDialogs::showRoomLink(MessengerDialogsContext context, QString link, RoomPtr room) {
    if (!context.kit || !context.modals)
        co_return;
    KitContext* kit = context.kit;
    ZanthModals* modals = context.modals;
    auto sheet = std::make_shared<QPointer<QWidget>>();
    std::optional<MessengerAvatar::Settings> avatar;
    if (room)
        avatar = MessengerAvatar::forRoom(*room, 64);
    auto* content = new RoomLinkSheet(
        *kit, link, room ? room->title() : QString(),
        [kit, modals, sheet, link] {
            // A tap closes the sheet first, then copies the link and confirms it in a snack bar.
            // The link was captured by value, so it does not depend on the sheet's text.
            if (*sheet)
                modalPop(*kit, *sheet);
            kit->copyToClipboard(link);
            modals->showZanthSuccessSnackBar(QStringLiteral("Скопировано в буфер обмена"));
        },
        std::move(avatar));
    *sheet = content;
    ZanthSheetSurface::Settings surface;
    surface.content = content;
    auto showing = modals->showSheet(std::move(surface), 0.7);
    co_await std::move(showing);
}

// The popup gets two callbacks: one for a tapped reader, which closes it and opens the card, and
// one that only closes it.
QCoro::Task<void> MessengerDialogs::showReadUsersAtRoom(MessengerDialogsContext context, SeenByList readers) {
    if (!context.kit || !context.modals)
        co_return;
    KitContext* kit = context.kit;
    auto popup = std::make_shared<QPointer<QWidget>>();
    auto* content = new ReadUsersPopup(
        *kit, readers,
        [kit, popup, open = context.openUserCard](const QString& userId) {
            // The card opens as a page, under the popup: the popup goes first.
            if (*popup)
                modalPop(*kit, *popup);
            // Without a card opener in the context a tap on a reader still closes the popup and
            // does nothing else.
            if (open)
                open(userId);
        },
        [kit, popup] {
            if (*popup)
                modalPop(*kit, *popup);
        });
    *popup = content;
    auto showing = context.modals->showPopup(content);
    co_await std::move(showing);
}

// Prepares the settings and the store at once, then leaves the showing to a coroutine, because the
// store has to finish its asynchronous start before the dialog can be built.
void MessengerDialogs::roomAttachmentDialogDesktop(
    MessengerDialogsContext context, QStringList files, QString text,
    std::function<void(const QStringList& files, const QString& caption)> onSend) {
    if (!context.kit || !context.modals)
        return;
    KitContext* kit = context.kit;
    QPointer<ZanthModals> modals(context.modals);
    auto dialog = std::make_shared<QPointer<QWidget>>();
    ZanthImagePickerDialog::Settings settings;
    // Runs each time the dialog asks for more pictures, possibly long after this method has
    // returned, so the modals are checked then and not only here. With them gone it answers with
    // an empty list, the same as picking nothing.
    settings.pickImages = [kit, modals, picker = context.picker]() -> QCoro::Task<QStringList> {
        if (!modals)
            co_return QStringList();
        MediaDialogsContext media;
        media.kit = kit;
        media.modals = modals;
        media.picker = picker;
        auto picking = ZanthMediaDialogs::showAttachImgFilePicker(media);
        co_return co_await std::move(picking);
    };
    settings.limitAlert = [modals]() -> QCoro::Task<void> {
        if (!modals)
            co_return;
        auto telling = ZanthMediaDialogs::showImagesLimitAlert(*modals);
        co_await std::move(telling);
    };
    // The holder is empty until the dialog has been built in the coroutine below, so a call before
    // that has no effect.
    settings.close = [kit, dialog] {
        if (*dialog)
            modalPop(*kit, *dialog);
    };
    // The store lives for this one showing, with the dialog; the dialog binds to the caption's
    // controller, which exists once the store is initialised.
    auto* state = new ZanthImagePickerDialogStateLocal(modals);
    // The list is cut before the store sees it: with the limit of 10, twelve files become the
    // first ten in their order, and no alert is raised from here about the rest. The lambda is
    // mutable so that onSend and settings can really be moved out of it; const captures would be
    // copied. It is therefore good for a single run.
    spawn(
        modals.data(),
        [kit, modals, dialog, state, settings = std::move(settings),
         files = files.mid(0, ZanthImagePickerDialogStateLocal::kLimit), text,
         onSend = std::move(onSend)]() mutable -> QCoro::Task<void> {
            auto starting = state->initialize(files, std::move(onSend), text);
            co_await std::move(starting);
            // The modals may have been destroyed during the start; then no dialog is built.
            if (!modals) {
                co_return;
            }
            auto* content = new ZanthImagePickerDialog(*kit, *state, std::move(settings));
            // Makes the dialog the store's parent, so Qt deletes the store together with it.
            state->setParent(content);
            *dialog = content;
            auto showing = modals->showDialog(content);
            co_await std::move(showing);
        },
        "the photo attachment dialog");
}

// Shows the player for the music that is playing when it is called. Focus is given through a timer
// of zero delay, which fires only once control is back in the event loop, after showSheet has been
// called; the player is the timer's context object, so the call is dropped if the player is
// destroyed first.
QCoro::Task<void> MessengerDialogs::showBottomSheetPlayer(MessengerDialogsContext context) {
    // The context's own player wins over the root's. With neither there is nothing to control and
    // the method returns without showing a sheet.
    MessengerMediasState* medias = context.medias ? context.medias
                                   : context.root ? &context.root->mediasState()
                                                  : nullptr;
    if (!context.kit || !context.modals || !medias)
        co_return;
    // The player closes itself as soon as no music plays: nothing to show without it.
    const auto playing = medias->playingMedia();
    if (!playing || playing->kind != PlayableMedia::Kind::music)
        co_return;
    KitContext* kit = context.kit;
    auto sheet = std::make_shared<QPointer<QWidget>>();
    ZanthMusicPlayer::Settings player;
    player.close = [kit, sheet] {
        if (*sheet)
            modalPop(*kit, *sheet);
    };
    // Without a chat picker in the context the forward callback is left unset.
    if (context.shareAudios) {
        // The room's own event is forwarded, cover and caption included, while the room still has it.
        player.forward = [share = context.shareAudios, root = QPointer<MessengerState>(context.root)](
                             const MediaMessage& playing) {
            // Starts from what the player knows: the assignment through the base reference fills
            // only the MediaMessage part and leaves the fields of AudioMessage at their defaults.
            // If the track's room is found and its history still holds the event, the whole
            // message is rebuilt from it; otherwise this shorter form is forwarded.
            AudioMessage music;
            static_cast<MediaMessage&>(music) = playing;
            // A root that is gone gives an empty list, so the loop is skipped and the track is
            // still shared. A track without a room id matches no room and ends the same way.
            for (RoomState* room : root ? root->roomStates() : QList<RoomState*>()) {
                if (playing.roomId && room->roomId() == *playing.roomId && room->historyState()) {
                    if (const auto event = room->historyState()->getEventById(playing.id))
                        music = AudioMessage::fromEvent(*event, playing.roomId);
                }
            }
            share({music});
        };
    }
    auto* content = new ZanthMusicPlayer(*kit, *medias, std::move(player));
    content->setObjectName(QStringLiteral("ZanthMusicPlayer"));
    *sheet = content;
    // The keys reach the player once it is on screen.
    QTimer::singleShot(0, content, [content] { content->setFocus(Qt::PopupFocusReason); });
    ZanthSheetSurface::Settings surface;
    surface.content = content;
    surface.colour = qcolor(kit->theme().colors().background);
    auto showing = context.modals->showSheet(std::move(surface));
    co_await std::move(showing);
}

} // namespace zanth::messenger
