/*
 * Asks the user to confirm messenger actions, reports some of their failures, and shows a room
 * link as a QR code with a tappable text. The text functions fill a Confirmation with wording, and
 * confirm turns it into a modal and waits for a yes or no. Leaving a room and deleting a folder
 * build their own dialogs instead, since those stay open while the request runs. Button handlers
 * are made before the dialog exists, so they reach it through a shared QPointer filled in
 * afterwards. State objects may die while a dialog waits, so they are held by QPointer and tested
 * again after a wait.
 */
#include "messenger_dialogs.h"

#include "zanth_common/services/navigation/dispatching_observer.h"
#include "zanth_common/ui/kit/copy_to_clipboard_button.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/messenger_colors.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/stores/messenger_actions_state.h"
#include "zanth_messenger/stores/messenger_folders_state.h"
#include "zanth_messenger/stores/messenger_state.h"
#include "zanth_messenger/stores/messenger_white_list_state.h"

#include <qrencode.h>

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace zanth::messenger {

namespace {

// A text that opens its own tap to a handler, and to the keyboard.
class TappableLink : public TextView {
public:
    // The handler may be empty: both event handlers test it before calling, and the text is then a
    // plain label that still takes focus.
    TappableLink(const QString& text, const TextStyle& style, std::function<void()> onTap)
        : TextView(text, style), m_onTap(std::move(onTap)) {
        setCursor(Qt::PointingHandCursor);
        // StrongFocus lets both Tab and a click give the link the keyboard; without focus
        // keyPressEvent would not see Return, Enter or Space.
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(QStringLiteral("@idRoomLink ") + text);
    }

protected:
    // Acts on release and only when the pointer is still inside, so a press that is dragged off
    // the link before letting go does nothing.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }
    void keyPressEvent(QKeyEvent* event) override {
        // Key_Return is the main key and Key_Enter the keypad one, so both are tested.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) &&
            m_onTap) {
            // The handler given by showRoomLink closes the sheet this link sits in, so nothing of
            // the link is touched after the call.
            m_onTap();
            return;
        }
        TextView::keyPressEvent(event);
    }

private:
    std::function<void()> m_onTap;
};

} // namespace

// Encodes the UTF-8 bytes of the text with error correction level M. Version 0 lets the library
// pick the smallest code that fits. A text it cannot encode, such as one too long for any version,
// gives nullopt rather than an empty matrix.
std::optional<QrMatrix> encodeQr(const QString& text) {
    // The library is given a byte count, which is not the character count: a Cyrillic letter takes
    // two bytes. The array is a local, so the pointer passed on stays valid through the call.
    const QByteArray bytes = text.toUtf8();
    // The library allocates the code and expects QRcode_free to release it; the deleter does so on
    // the early return too.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()), 0, QR_ECLEVEL_M),
        &QRcode_free);
    if (!code || code->width <= 0)
        return std::nullopt;
    QrMatrix matrix;
    matrix.size = code->width;
    matrix.modules.reserve(qsizetype(code->width) * code->width);
    // The lowest bit of each byte is the module's colour, 1 for dark, and the other bits describe
    // its role in the code, so they are masked off. Rows follow one another: in a code 21 wide,
    // index 22 is the second module of the second row.
    for (int i = 0; i < code->width * code->width; ++i)
        matrix.modules.append((code->data[i] & 1) != 0);
    return matrix;
}

// The link is encoded once, here, and painting just reads the result. When encoding fails the
// widget keeps its fixed size and stays blank.
RoomLinkQrCode::RoomLinkQrCode(KitContext& kit, const QString& link, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_matrix(encodeQr(link)) {
    setFixedSize(kSide, kSide);
    setAccessibleName(QStringLiteral("@idRoomLinkQr QR-код ссылки"));
    // The ink depends on the theme, so a theme change needs a repaint. qOverload<> picks the
    // update() without arguments among QWidget's overloads.
    connect(&kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
}

// Draws the dark modules alone, in white on a dark theme and black on a light one; light modules
// show whatever lies behind the widget.
void RoomLinkQrCode::paintEvent(QPaintEvent*) {
    if (!m_matrix || m_matrix->size == 0)
        return;
    QPainter painter(this);
    const QColor ink = m_kit.theme().isDark() ? Qt::white : Qt::black;
    const int size = m_matrix->size;
    // Whole pixels per module, centred: square modules with no seams between them.
    const int module = std::max(1, kSide / size);
    // Shares the pixels left over by whole-number division between the two sides. With a side of
    // 200 and 33 modules, for example, a module is 6 pixels, the code 198, and the offset 1.
    const int offset = (kSide - module * size) / 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (m_matrix->dark(x, y))
                painter.fillRect(offset + x * module, offset + y * module, module, module, ink);
        }
    }
}

// The views are created without a parent; adding them to the layout installed on this widget makes
// them its children, so they are destroyed with the sheet.
RoomLinkSheet::RoomLinkSheet(KitContext& kit, const QString& link, const QString& title,
                             std::function<void()> onLinkTapped, QWidget* parent)
    : QWidget(parent) {
    const ZanthTheme& theme = kit.theme();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 32);
    column->setSpacing(16);
    TextStyle titleStyle = theme.text(TextRole::titleLarge);
    titleStyle.colour = theme.isDark() ? Qt::white : Qt::black;
    auto* heading = new TextView(title, titleStyle);
    heading->setAlignment(Qt::AlignHCenter);
    heading->setAccessibleName(QStringLiteral("@idRoomLinkTitle ") + title);
    column->addWidget(heading);
    m_qr = new RoomLinkQrCode(kit, link);
    column->addWidget(m_qr, 0, Qt::AlignHCenter);
    TextStyle linkStyle = theme.text(TextRole::bodyMedium);
    linkStyle.colour = QColor::fromRgba(MessengerColors{}.linkText);
    auto* linkView = new TappableLink(link, linkStyle, std::move(onLinkTapped));
    linkView->setAlignment(Qt::AlignHCenter);
    m_link = linkView;
    column->addWidget(linkView);
}

// Texts.

MessengerDialogs::Confirmation MessengerDialogs::inviteLinkIsExpiredOrWrongTexts() {
    // The values go by position: level, title, text, cancel text, confirm text. An absent cancel
    // text makes confirm show a notice with one button.
    return {AlertLevel::attention, QStringLiteral("Ссылка неактуальна или некорректна"),
            QStringLiteral("Невозможно присоединиться к каналу или группе"), std::nullopt, QStringLiteral("Понятно")};
}
MessengerDialogs::Confirmation MessengerDialogs::deleteMessageTexts() {
    return {AlertLevel::info, QStringLiteral("Удаление сообщения"),
            QStringLiteral("Вы уверены что хотите удалить сообщение?"), QStringLiteral("Отмена"), QStringLiteral("Да")};
}
MessengerDialogs::Confirmation MessengerDialogs::deleteIsNotPossibleTexts() {
    return {AlertLevel::info, QStringLiteral("Внимание"), QStringLiteral("У вас недостаточно прав для удаления"),
            std::nullopt, QStringLiteral("Понятно")};
}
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
MessengerDialogs::Confirmation MessengerDialogs::forwardMessagesTexts(bool several) {
    // The same noun goes into the title and the question, so both stay in the same number: true
    // gives "сообщения" twice, false "сообщение" twice.
    const QString noun = several ? QStringLiteral("сообщения") : QStringLiteral("сообщение");
    return {AlertLevel::attention, QStringLiteral("Переслать ") + noun,
            QStringLiteral("Вы действительно хотите переслать ") + noun + QLatin1Char('?'), QStringLiteral("Отмена"),
            QStringLiteral("Переслать")};
}
MessengerDialogs::Confirmation MessengerDialogs::pollStopErrorTexts(const QString& error, const QString& question) {
    // The poll's question ends the title, and the error text is the whole description.
    return {AlertLevel::error, QStringLiteral("Не удалось остановить опрос: ") + question, error, std::nullopt,
            QStringLiteral("Хорошо")};
}

QString MessengerDialogs::leaveRoomTitle(const Room& room) {
    // The channel test comes first and decides for a room that would pass both tests; what is
    // neither a channel nor a direct chat counts as a group. leaveRoomText keeps the same order,
    // so title and text agree.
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
        const std::optional<User> partner = room.directChatInterlocutor();
        // The name can be missing in three ways: no interlocutor, no display name, or an empty
        // one. Each of them ends in "чат с пользователем?", while a partner named Анна gives "чат
        // с Анна?".
        const std::optional<QString> name = partner ? partner->displayName() : std::nullopt;
        return start + QStringLiteral("чат с ") + (name && !name->isEmpty() ? *name : QStringLiteral("пользователем")) +
               QLatin1Char('?');
    }
    return start + QStringLiteral("группу?");
}

// Showing.

QCoro::Task<bool> MessengerDialogs::confirm(MessengerDialogsContext context, Confirmation confirmation) {
    // With nothing to show the dialog on, the answer is false, the same as a refusal, so a caller
    // does not go ahead unasked.
    if (!context.kit || !context.modals)
        co_return false;
    KitContext* kit = context.kit;
    ZanthAlertDialog::Settings dialog;
    dialog.level = confirmation.level;
    // The presence of a cancel text is what chooses between a question with two buttons and a
    // notice with one.
    dialog.format = confirmation.cancelText ? AlertFormat::doubleButton : AlertFormat::singleButton;
    dialog.title = confirmation.title;
    dialog.description = confirmation.text;
    dialog.confirmText = confirmation.confirmText;
    dialog.cancelText = confirmation.cancelText;
    // The handlers below need the dialog, which is built from settings that already contain them.
    // They share this holder, filled once the dialog exists, and the QPointer in it turns null if
    // the widget is destroyed first.
    auto shown = std::make_shared<QPointer<QWidget>>();
    // The value handed to modalPop is the one that the wait on showDialog yields further down.
    dialog.onConfirm = [kit, shown] { modalPop(*kit, *shown, true); };
    dialog.onCancel = [kit, shown] { modalPop(*kit, *shown, false); };
    // Closing the dialog counts as cancelling, so it answers false.
    dialog.onClose = dialog.onCancel;
    auto* content = new ZanthAlertDialog(*kit, dialog);
    *shown = content;
    auto showing = context.modals->showDialog(content);
    const QVariant result = co_await std::move(showing);
    // An invalid QVariant means the dialog went away without a value, and that reads as false.
    co_return result.isValid() && result.toBool();
}

QCoro::Task<void> MessengerDialogs::inviteLinkIsExpiredOrWrong(MessengerDialogsContext context) {
    // The answer is dropped: this is a notice with one button, and the task ends when it is
    // closed. The other notices work the same way.
    auto showing = confirm(context, inviteLinkIsExpiredOrWrongTexts());
    co_await std::move(showing);
}
QCoro::Task<bool> MessengerDialogs::deleteMessage(MessengerDialogsContext context) {
    // Hands on confirm's own task, so the caller awaits the answer directly.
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

// Returns at once, without telling the caller what was chosen. The dialog stays open while the
// room is being left and closes when that ends, whether it worked or not.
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
    auto shown = std::make_shared<QPointer<QWidget>>();
    dialog.onCancel = [kit, shown] { modalPop(*kit, *shown); };
    dialog.onClose = dialog.onCancel;
    // The dialog can outlive the messenger state, so the state is tested when the button is
    // pressed and again after the request.
    QPointer<MessengerState> root(context.root);
    dialog.onConfirm = [context, kit, shown, root, room] {
        if (!*shown || !root)
            return;
        spawn(
            shown->data(),
            [context, kit, shown, root, room]() -> QCoro::Task<void> {
                // Page routes only: a dialog on top is not a page the user went to.
                const ObservedRoutePtr before = context.workspace ? context.workspace->lastRoute() : nullptr;
                auto leaving = root->actionsState().leaveRoom(room);
                co_await std::move(leaving);
                // The user may have cancelled while the request ran; the dialog is popped here
                // only if it still exists.
                if (*shown)
                    modalPop(*kit, *shown);
                if (!root)
                    co_return;
                const ObservedRoutePtr after = context.workspace ? context.workspace->lastRoute() : nullptr;
                // When the page changed during the request, the user has moved on, so neither the
                // error nor the return to the first page applies. Without a workspace both routes
                // are null, compare equal, and the flow continues.
                if (before != after)
                    co_return;
                // A room with no entry gives null, which is treated below as having no error.
                NetworkState* leavingState = root->actionsState().roomLeavingState().value(room->id(), nullptr);
                if (leavingState && leavingState->hasNetworkError()) {
                    const QString error = leavingState->error().isEmpty() ? QStringLiteral("Не удалось покинуть чат")
                                                                         : leavingState->error();
                    // The text and the request id are read into the dialog settings here, before
                    // clearError further down empties the state they come from.
                    auto settings = context.modals->failureDialog(error, leavingState->requestId());
                    auto failure = context.modals->showAlertDialog(std::move(settings));
                    // The user may try again at once.
                    leavingState->clearError();
                    co_await std::move(failure);
                    co_return;
                }
                // Reached only when leaving brought no error and the user is still on the same
                // page.
                if (context.popUntilFirstRoute)
                    context.popUntilFirstRoute();
            },
            "the leave confirmation");
    };
    auto* content = new ZanthAlertDialog(*kit, dialog);
    *shown = content;
    // Waiting for the dialog happens in a task of its own, which lets this plain function return
    // while the dialog is up.
    spawn(
        content,
        [modals = context.modals, content]() -> QCoro::Task<void> {
            auto showing = modals->showDialog(content);
            co_await std::move(showing);
        },
        "the leave confirmation");
}

QCoro::Task<void> MessengerDialogs::deleteContactFromWhiteList(MessengerDialogsContext context,
                                                               MatrixProfile profile) {
    if (!context.root)
        co_return;
    QPointer<MessengerState> root(context.root);
    // A profile without a display name is shown by its user id. The name is taken before the wait,
    // for the message at the end.
    const QString name = profile.displayName.value_or(profile.userId);
    Confirmation confirmation;
    confirmation.level = AlertLevel::error;
    confirmation.title = QStringLiteral("Внимание");
    confirmation.text = QStringLiteral("Вы действительно хотите исключить пользователя из Белого списка");
    confirmation.cancelText = QStringLiteral("Нет");
    confirmation.confirmText = QStringLiteral("Да");
    auto asking = confirm(context, confirmation);
    // co_await binds tighter than ||, so the answer comes first and the state is tested after the
    // wait, when it may have gone.
    if (!co_await std::move(asking) || !root)
        co_return;
    MessengerWhiteListState& whiteList = root->whiteListState();
    auto removing = whiteList.removeContactById(profile.userId);
    co_await std::move(removing);
    // The whiteList reference belongs to the messenger state, so root must be tested first: once
    // root is null, the short circuit keeps the reference from being read. A network error ends
    // here without a success message.
    if (!root || whiteList.removingNetworkState().hasNetworkError())
        co_return;
    if (context.modals)
        context.modals->showZanthSnackBar(name + QStringLiteral(" успешно исключен из Белого списка"));
}

// The task ends when the dialog closes. The deletion itself runs in a second task started by the
// confirm button, and that task closes the dialog.
QCoro::Task<void> MessengerDialogs::deleteFolder(MessengerDialogsContext context, QString name) {
    if (!context.kit || !context.modals || !context.folders)
        co_return;
    KitContext* kit = context.kit;
    ZanthModals* modals = context.modals;
    QPointer<MessengerFoldersState> folders(context.folders);
    ZanthAlertDialog::Settings dialog;
    dialog.level = AlertLevel::info;
    dialog.format = AlertFormat::doubleButton;
    dialog.title = QStringLiteral("Удалить папку");
    dialog.description = QStringLiteral("Вы уверены что хотите удалить папку ") + name;
    dialog.cancelText = QStringLiteral("Отмена");
    dialog.confirmText = QStringLiteral("Да");
    auto shown = std::make_shared<QPointer<QWidget>>();
    // True from the moment the deletion starts. It is not set back, because both outcomes end with
    // the dialog being closed.
    auto busy = std::make_shared<bool>(false);
    // While the deletion runs, cancel and close do nothing, so the dialog stays until the result
    // is known.
    dialog.onCancel = [kit, shown, busy] {
        if (!*busy)
            modalPop(*kit, *shown);
    };
    dialog.onClose = dialog.onCancel;
    dialog.onConfirm = [kit, modals, shown, busy, folders, name] {
        // A second tap while the deletion runs would send it twice.
        if (*busy || !*shown || !folders)
            return;
        *busy = true;
        spawn(
            shown->data(),
            [kit, modals, shown, folders, name]() -> QCoro::Task<void> {
                auto deleting = folders->deleteFolder(name);
                co_await std::move(deleting);
                if (folders && folders->hasNetworkError()) {
                    // The failure appears while the folder dialog is still open. The error is
                    // cleared after the user has closed the failure, and folders is tested again
                    // because it may have gone during that wait.
                    auto failure = modals->showAlertDialog(modals->failureDialog(folders->error(), folders->requestId()));
                    co_await std::move(failure);
                    if (folders)
                        folders->clearError();
                } else if (folders) {
                    modals->showZanthSnackBar(QStringLiteral("Вы удалили папку ") + name);
                }
                if (*shown)
                    modalPop(*kit, *shown);
            },
            "the folder deletion");
    };
    auto* content = new ZanthAlertDialog(*kit, dialog);
    *shown = content;
    auto showing = modals->showDialog(content);
    co_await std::move(showing);
}

QCoro::Task<void> MessengerDialogs::showRoomLink(MessengerDialogsContext context, QString link, RoomPtr room) {
    if (!context.kit || !context.modals)
        co_return;
    KitContext* kit = context.kit;
    ZanthModals* modals = context.modals;
    auto sheet = std::make_shared<QPointer<QWidget>>();
    // Without a room the sheet has an empty title. A tap closes the sheet first and then copies;
    // the handler works on its own copies of the link and pointers, so it needs nothing from the
    // sheet by then.
    auto* content = new RoomLinkSheet(*kit, link, room ? room->title() : QString(), [kit, modals, sheet, link] {
        if (*sheet)
            modalPop(*kit, *sheet);
        kit->copyToClipboard(link);
        modals->showZanthSuccessSnackBar(QStringLiteral("Скопировано в буфер обмена"));
    });
    *sheet = content;
    ZanthSheetSurface::Settings surface;
    surface.content = content;
    auto showing = modals->showSheet(std::move(surface), 0.7);
    co_await std::move(showing);
}

} // namespace zanth::messenger
