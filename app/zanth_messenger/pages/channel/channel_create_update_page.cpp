/*
 * Builds the form that creates a channel or edits an existing one, and runs the flows behind its
 * controls. Creation gets its form at once, while editing shows a spinner until the room arrives.
 * The form's state lives in a MessengerChannelState made together with the form: the fields type
 * into its controllers, the handlers write to it, and bindings carry its validity, loading, error,
 * photo and conversation flag back to the widgets. Questions, photo preparation and saving are
 * coroutines that can outlive the page, so they hold a QPointer to it and test it after a wait
 * before touching members.
 */
#include "channel_pages.h"

#include "zanth_common/models/settings_groups/ui_value_models.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/zanth_input_field.h"
#include "zanth_common/ui/components/zanth_multi_line_text_field.h"
#include "zanth_common/ui/kit/bottom_action_wrapper.h"
#include "zanth_common/ui/kit/copy_to_clipboard_button.h"
#include "zanth_common/ui/kit/flat_text_button.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_circular_progress_indicator.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/kit/zanth_switcher.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/models/messenger_file.h"
#include "zanth_messenger/pages/room_page_dialogs.h"
#include "zanth_messenger/services/image_preparation.h"
#include "zanth_messenger/stores/room_state.h"
#include "zanth_messenger/ui/avatars/messenger_avatar.h"

#include <QFile>
#include <QLineEdit>
#include <QFileInfo>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::messenger {

namespace {

// A line one pixel high in the theme's divider colour. HexArgb keeps the alpha in the style sheet,
// so black with alpha 128 is written as "#80000000" and stays translucent.
QWidget* formDivider(KitContext& kit) {
    auto* line = new QWidget;
    line->setFixedHeight(1);
    line->setAttribute(Qt::WA_StyledBackground, true);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(qcolor(kit.theme().colors().divider).name(QColor::HexArgb)));
    return line;
}

// The text is inset by 16 on each side in addition to the form's own margin of 16, which sets it
// in from the dividers and fields.
TextView* formHint(KitContext& kit, const QString& text) {
    const ZanthTheme& theme = kit.theme();
    auto* hint = new TextView(text, theme.text(TextRole::bodySmall).withColour(qcolor(theme.colors().hintText)));
    hint->setContentsMargins(16, 0, 16, 0);
    return hint;
}

// Shared by the three ways pickAvatar can fail: the file is not read, the picture is not prepared,
// or the prepared copy is not written.
const QString kPhotoUnreadable = QStringLiteral("Не удалось открыть фото");

} // namespace

// A null roomState means creation. The context's kit must be set, as it is dereferenced without a
// test, while close may be empty.
ChannelCreateUpdatePage::ChannelCreateUpdatePage(ChannelPagesContext context, RoomState* roomState, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)), m_roomState(roomState) {
    setObjectName(QStringLiteral("ChannelCreateUpdatePage"));
    KitContext& kit = *m_context.kit;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = roomState ? QStringLiteral("Настройка канала") : QStringLiteral("Создание канала");
    bar.onBack = [this] {
        if (m_context.close)
            m_context.close();
    };
    auto* appBar = new ZanthAppBar(kit, bar);
    // title() reads this accessible name back, so it has to be set here for the time before the
    // form exists; buildForm then replaces it with the store's page title.
    appBar->setAccessibleName(bar.title);
    m_title = appBar;
    column->addWidget(appBar);

    // Creation has no room to wait for, so neither the spinner nor the room binding is made.
    if (!roomState) {
        buildForm(nullptr);
        return;
    }
    // The back arrow stays while the room loads, so that a room that never comes can be left.
    m_waiting = new QWidget;
    auto* waitingLayout = new QVBoxLayout(m_waiting);
    waitingLayout->addWidget(new ZanthCircularProgressIndicator(kit, {}), 0, Qt::AlignCenter);
    column->addWidget(m_waiting, 1);
    // The first non-null room builds the form. Later changes of the room find m_form set and leave
    // the form alone, so what the user has typed is not replaced.
    m_bindings.push_back(bind(this, roomState->bindableRoom(), [this](const std::shared_ptr<Room>& room) {
        if (room && !m_form)
            buildForm(room);
    }));
}

// The bindings go first because their callbacks read m_store; a change made while the store is
// being disposed of must not reach a page that is half gone.
ChannelCreateUpdatePage::~ChannelCreateUpdatePage() {
    for (Binding& binding : m_bindings)
        binding.reset();
    if (m_store) {
        m_store->dispose();
        // Deleted in a later turn: a step of the flow above may still be unwinding from it.
        m_store.release()->deleteLater();
    }
}

QString ChannelCreateUpdatePage::title() const {
    return m_title->accessibleName();
}

// False also while the room loads, as the store is created with the form.
bool ChannelCreateUpdatePage::switchEnabled() const {
    return m_store && m_store->canChangeConversationAllowed();
}

// Reads the switch itself and not the store. The two can differ for a moment, when the user has
// turned the switch off and toggleConversation has not yet put it back.
bool ChannelCreateUpdatePage::switchValue() const {
    return m_switch && m_switch->value();
}

// Runs once per page: from the constructor with a null room, or from the room binding with a
// loaded one. Outside creating mode the room is dereferenced freely, so it must not be null there.
void ChannelCreateUpdatePage::buildForm(const RoomPtr& room) {
    KitContext& kit = *m_context.kit;
    const ZanthTheme& theme = kit.theme();
    if (m_waiting) {
        // Hidden at once because deleteLater acts in a later turn of the event loop; until then
        // the spinner would still take its share of the column beside the form.
        m_waiting->hide();
        m_waiting->deleteLater();
        m_waiting = nullptr;
    }
    m_store = std::make_unique<MessengerChannelState>(*m_context.root, m_context.repository);
    // Must come before the widgets are made: the mode, the photo, the conversation flag and the
    // page title are all read from the store below.
    m_store->initialize(room);
    MessengerChannelState& store = *m_store;
    const bool creating = store.isCreatingMode();
    m_title->setAccessibleName(store.pageTitle());

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    // Marks the form as built for the test in the room binding.
    m_form = body;
    auto* form = new QVBoxLayout(body);
    form->setContentsMargins(16, 24, 16, 24);
    form->setSpacing(12);

    MessengerAvatarEditable::Settings photo;
    photo.avatarUrl = store.avatarUri();
    // The room is null in creating mode, so this choice and the short-circuit on the next line
    // keep it from being dereferenced.
    photo.name = creating ? QStringLiteral("#") : room->title();
    photo.isEditable = creating || room->canChangeAvatar();
    // Starts without a selection handler; applyAvatar adds the handlers and the picked file later,
    // keeping the address, name and editable flag set here.
    m_avatarEditor = new MessengerAvatarEditable(kit, m_context.modals, {});
    m_avatarEditor->setObjectName(QStringLiteral("@idChannelAvatar"));
    m_avatarEditor->setAccessibleName(QStringLiteral("Фото канала"));
    m_avatarEditor->setSettings(photo);
    form->addWidget(m_avatarEditor, 0, Qt::AlignHCenter);

    // Decided once, from the room as it is when the form is built. Without the button a gap of 16
    // takes its place.
    if (!creating && room->avatarUri()) {
        FlatTextButton::Settings remove;
        remove.text = QStringLiteral("Удалить фото канала");
        remove.style = theme.text(TextRole::bodyLarge).withColour(qcolor(theme.colors().accentText));
        remove.padding = QMargins(8, 8, 8, 8);
        remove.onTap = [this] { spawn(this, removePhoto(), "ChannelCreateUpdatePage: remove photo"); };
        m_removePhoto = new FlatTextButton(remove);
        m_removePhoto->setObjectName(QStringLiteral("ChannelCreateUpdatePage__removePhoto"));
        m_removePhoto->setAccessibleName(remove.text);
        form->addWidget(m_removePhoto, 0, Qt::AlignHCenter);
    } else {
        form->addSpacing(16);
    }

    ZanthInputField::Settings name;
    name.label = QStringLiteral("Название канала");
    name.maxLength = MessengerChannelState::kNameMaxLength;
    name.semanticLabel = name.label;
    // The field edits the store's controller directly, so no handler here copies the text; the
    // description and the rules work the same way.
    auto* nameField = new ZanthInputField(kit, *store.nameController(), name);
    nameField->setObjectName(QStringLiteral("@idChanelName"));
    // What automation reads back after typing.
    if (QLineEdit* line = nameField->lineEdit())
        line->setObjectName(QStringLiteral("@idChanelNameText"));
    form->addWidget(nameField);
    form->addWidget(formDivider(kit));

    ZanthInputField::Settings about;
    about.label = QStringLiteral("Описание (необязательно)");
    about.semanticLabel = about.label;
    auto* aboutField = new ZanthInputField(kit, *store.aboutController(), about);
    aboutField->setObjectName(QStringLiteral("@idDescription"));
    form->addWidget(aboutField);
    if (creating) {
        form->addWidget(formHint(kit, QStringLiteral("Можете указать дополнительное описание канала")));
        form->addWidget(formDivider(kit));
    }
    ZanthMultiLineTextField::Settings rules;
    rules.hint = QStringLiteral("Правила (необязательно)");
    rules.minLines = 3;
    rules.semanticLabel = *rules.hint;
    auto* rulesField = new ZanthMultiLineTextField(kit, *store.rulesController(), rules);
    rulesField->setObjectName(QStringLiteral("@idRules"));
    form->addWidget(rulesField);
    if (creating)
        form->addWidget(formHint(kit, QStringLiteral("Правила закрепляются в чате сверху и доступны всем участникам")));
    form->addWidget(formDivider(kit));

    QPointer<ChannelCreateUpdatePage> self(this);
    // Only changes marked as the user's go on to toggleConversation. Values the page sets itself,
    // through triggerEnabled with false, would otherwise come back as if the user had tapped the
    // switch.
    m_conversation = std::make_unique<SettingData>(
        QString(), QStringLiteral("С возможностью общения"),
        [self](bool value, bool fromUser) {
            if (self && fromUser)
                self->toggleConversation(value);
        },
        store.conversationAllowed());
    ZanthListTile::SettingOptions options;
    options.isDisabled = !store.canChangeConversationAllowed();
    auto* conversationRow = ZanthListTile::setting(kit, *m_conversation, options);
    conversationRow->setObjectName(QStringLiteral("ChannelCreateUpdatePage__conversation"));
    // The row makes the switch itself, so it is looked up among the row's children; switchValue()
    // answers false if none was found.
    m_switch = conversationRow->findChild<ZanthSwitcher*>();
    if (m_switch)
        m_switch->setAccessibleName(QStringLiteral("С возможностью общения"));
    form->addWidget(conversationRow);
    form->addWidget(formHint(kit, QStringLiteral("Если возможность общения включена, любой пользователь может писать в канале")));

    // Offered to any admin, though deleteChannel lets through just those whose own power level is
    // 100.
    if (!creating && m_roomState && m_roomState->isAdmin()) {
        form->addWidget(formDivider(kit));
        FlatTextButton::Settings remove;
        remove.text = QStringLiteral("Удалить канал");
        remove.style = theme.text(TextRole::bodyLarge).withColour(qcolor(theme.colors().errorText));
        remove.padding = QMargins(8, 8, 8, 8);
        remove.onTap = [this] { deleteChannel(); };
        m_deleteChannel = new FlatTextButton(remove);
        m_deleteChannel->setObjectName(QStringLiteral("ChannelCreateUpdatePage__delete"));
        m_deleteChannel->setAccessibleName(remove.text);
        form->addWidget(m_deleteChannel, 0, Qt::AlignLeft);
    }
    form->addStretch();
    scroll->setWidget(body);
    // Has to follow setWidget, because QScrollArea turns autoFillBackground on for the widget it
    // is given.
    body->setAutoFillBackground(false);
    // The constructor installed a QVBoxLayout on the page, which makes this cast valid.
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->addWidget(scroll, 1);

    // A fixed place for the action button, which applyValid deletes and makes anew inside it.
    m_nextHost = new QWidget;
    auto* nextLayout = new QVBoxLayout(m_nextHost);
    nextLayout->setContentsMargins(16, 0, 16, 0);
    BottomActionWrapper::Settings wrapper;
    wrapper.child = m_nextHost;
    wrapper.positioned = false;
    column->addWidget(new BottomActionWrapper(kit, wrapper));

    // A child of the page but in no layout, so it can lie over the whole form. Its size therefore
    // has to be set by hand, in applyLoading and resizeEvent.
    m_veil = new QWidget(this);
    m_veil->setObjectName(QStringLiteral("ChannelCreateUpdatePage__progress"));
    m_veil->setAttribute(Qt::WA_StyledBackground, true);
    m_veil->setStyleSheet(QStringLiteral("background: %1;").arg(qcolor(theme.colors().spinnerVeil).name(QColor::HexArgb)));
    auto* veilLayout = new QVBoxLayout(m_veil);
    veilLayout->addWidget(new ZanthCircularProgressIndicator(kit, {}), 0, Qt::AlignCenter);
    m_veil->hide();

    // The bindings come last: their callbacks use the button's host, the veil, the photo editor
    // and the conversation setting, all of which must exist by the time one fires.
    m_bindings.push_back(bind(this, store.bindableIsValid(), [this](bool) { applyValid(); }));
    // The end of loading also looks for an error, since applyError ignores one that arrives while
    // loading is still on.
    m_bindings.push_back(bind(this, store.bindableIsLoading(), [this](bool) {
        applyLoading();
        applyError();
    }));
    m_bindings.push_back(bind(this, store.bindableError(), [this](const QString&) { applyError(); }));
    m_bindings.push_back(bind(this, store.bindableAvatar(), [this](const std::optional<QString>&) { applyAvatar(); }));
    // The store decides what the switch shows. Passing false keeps this update from being taken
    // for a tap.
    m_bindings.push_back(bind(this, store.bindableConversationAllowed(), [this](bool allowed) {
        if (m_conversation)
            m_conversation->triggerEnabled(allowed, false);
    }));
}

// Replaces the whole button whenever validity changes. An invalid form gives a button without
// onTap, and a valid one starts next() unless a save is running.
void ChannelCreateUpdatePage::applyValid() {
    delete m_next;
    const bool creating = m_store->isCreatingMode();
    ZanthActionButton::Settings next;
    next.text = creating ? QStringLiteral("Далее") : QStringLiteral("Готово");
    next.semanticLabel = *next.text;
    if (m_store->isValid())
        next.onTap = [this] {
            // The local settings are also called next and hide the method, hence the explicit
            // this->.
            if (!m_busy)
                spawn(this, this->next(), "ChannelCreateUpdatePage: next");
        };
    m_next = new ZanthActionButton(*m_context.kit, next);
    m_next->setObjectName(QStringLiteral("@idNextBtn"));
    m_nextHost->layout()->addWidget(m_next);
}

void ChannelCreateUpdatePage::applyLoading() {
    const bool loading = m_store->isLoading();
    m_veil->setVisible(loading);
    if (loading) {
        // The veil may not have been sized since the page got its present size, and raise() puts
        // it above widgets added to the page later.
        m_veil->setGeometry(rect());
        m_veil->raise();
    }
}

// Brings the photo editor in line with the store's picked file. After a pick it has a file and a
// remove handler; removing sets the store's value to nullopt, the binding runs this again, and
// both are cleared. That drops the pick alone, whereas removePhoto removes the channel's existing
// photo.
void ChannelCreateUpdatePage::applyAvatar() {
    if (!m_avatarEditor)
        return;
    // Starts from the current settings so that the address, name and editable flag given in
    // buildForm survive.
    MessengerAvatarEditable::Settings photo = m_avatarEditor->settings();
    const std::optional<QString> picked = m_store->avatar();
    photo.file = picked.value_or(QString());
    QPointer<ChannelCreateUpdatePage> self(this);
    photo.onSelected = [self](const QString& file) {
        if (self)
            spawn(self.data(), self->pickAvatar(file), "ChannelCreateUpdatePage: photo");
    };
    photo.cropImage = m_context.cropImage;
    photo.onRemove = nullptr;
    if (picked)
        photo.onRemove = [self] {
            if (self && self->m_store)
                self->m_store->setAvatar(std::nullopt);
        };
    m_avatarEditor->setSettings(std::move(photo));
}

// Shows the store's error in one dialog. m_errorShown is set from the moment the dialog is
// scheduled until it is closed, so several notifications about the same failure do not stack
// dialogs. An error set during loading returns here first and is shown when the loading binding
// calls again.
void ChannelCreateUpdatePage::applyError() {
    // A save runs its steps together: the failure shows once all of them are done, after what the
    // steps that succeeded report of themselves (the photo's snack bar).
    if (!m_store->hasNetworkError() || m_store->isLoading() || m_errorShown)
        return;
    m_errorShown = true;
    QPointer<ChannelCreateUpdatePage> self(this);
    // After the frame, never while the page is being built or changed.
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        spawn(
            self.data(),
            [self]() -> QCoro::Task<void> {
                MessengerChannelState& store = *self->m_store;
                // Copied before clearError, which wipes the store's text.
                const QString error = store.error();
                const QString requestId = self->m_roomState ? self->m_roomState->requestId() : QString();
                store.clearError();
                ZanthModals* modals = self->m_context.modals;
                if (!modals) {
                    self->m_errorShown = false;
                    co_return;
                }
                ZanthAlertDialog::Settings dialog;
                dialog.title = QStringLiteral("Произошла ошибка");
                dialog.level = AlertLevel::error;
                dialog.format = AlertFormat::singleButton;
                dialog.description = error;
                // Creation has no room state, so the id is empty and the dialog comes without a
                // copy button.
                if (!requestId.isEmpty())
                    dialog.copyButton =
                        new CopyToClipboardButton(*self->m_context.kit, requestId, QStringLiteral("x-request-id"));
                dialog.confirmText = QStringLiteral("Хорошо");
                auto showing = modals->showAlertDialog(dialog);
                co_await std::move(showing);
                if (self)
                    self->m_errorShown = false;
            },
            "ChannelCreateUpdatePage: error");
    });
}

// While creating, either value goes straight to the store. While editing, turning on does too, but
// turning off needs the user's agreement first.
void ChannelCreateUpdatePage::toggleConversation(bool value) {
    if (!m_store || !m_store->canChangeConversationAllowed())
        return;
    if (!value && !m_store->isCreatingMode()) {
        // The switch stays on until the user agrees.
        QPointer<ChannelCreateUpdatePage> self(this);
        // Waits one turn so that the switch has finished its own change. With the store at true, a
        // tap moves the switch to off, and this then puts it back to on.
        QTimer::singleShot(0, this, [self] {
            if (self && self->m_conversation)
                self->m_conversation->triggerEnabled(self->m_store->conversationAllowed(), false);
        });
        // Further taps while the question is open put the switch back but open no second dialog.
        if (!m_askingConversation)
            spawn(this, askConversationOff(), "ChannelCreateUpdatePage: conversation off");
        return;
    }
    m_store->setConversationAllowed(value);
}

// Asks before turning conversation off. Agreement changes the store, and the store's binding then
// moves the switch.
QCoro::Task<void> ChannelCreateUpdatePage::askConversationOff() {
    QPointer<ChannelCreateUpdatePage> self(this);
    ZanthModals* modals = m_context.modals;
    if (!modals)
        co_return;
    m_askingConversation = true;
    KitContext* kit = m_context.kit;
    // The dialog's callbacks are written before the dialog exists, so they share this holder,
    // which is filled once the widget is made. The QPointer inside turns null if the widget is
    // deleted.
    auto shown = std::make_shared<QPointer<QWidget>>();
    ZanthAlertDialog::Settings dialog;
    dialog.level = AlertLevel::info;
    dialog.format = AlertFormat::singleButton;
    dialog.title = QStringLiteral("Возможность общения");
    dialog.description = QStringLiteral("Вы уверены что хотите отключить возможность общения? Вся история переписки "
                                        "участников сохранится, но они больше не смогут писать в канале");
    dialog.confirmText = QStringLiteral("Отключить");
    dialog.onConfirm = [kit, shown] { modalPop(*kit, *shown, true); };
    dialog.onClose = [kit, shown] { modalPop(*kit, *shown, false); };
    auto* content = new ZanthAlertDialog(*kit, dialog);
    *shown = content;
    auto showing = modals->showDialog(content);
    const QVariant answer = co_await std::move(showing);
    if (!self)
        co_return;
    m_askingConversation = false;
    // The type is tested first, so a dialog that ends without a bool answer leaves conversation
    // on, as a refusal does.
    if (answer.typeId() == QMetaType::Bool && answer.toBool() && m_store)
        m_store->setConversationAllowed(false);
}

// The action button's flow. Creation hands the store to startMembers, an unchanged room just
// closes the page, and a changed one is saved after a question.
QCoro::Task<void> ChannelCreateUpdatePage::next() {
    QPointer<ChannelCreateUpdatePage> self(this);
    // Done before validity is read, so whatever a field does on losing focus has already happened.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    if (!m_store || !m_store->isValid())
        co_return;
    // This reference is used after the waits below. It holds as long as the page does, because the
    // store is released in the page's destructor; hence self is tested before each later use.
    MessengerChannelState& store = *m_store;
    if (store.isCreatingMode()) {
        if (m_context.startMembers)
            m_context.startMembers(store);
        co_return;
    }
    if (!store.isRoomChanged()) {
        if (m_context.close)
            m_context.close();
        co_return;
    }
    ZanthAlertDialog::Settings question;
    question.level = AlertLevel::info;
    question.title = QStringLiteral("Сохранить изменения?");
    question.confirmText = QStringLiteral("Да");
    question.cancelText = QStringLiteral("Отмена");
    auto asking = askRoomPageQuestion(m_context.modals, *m_context.kit, question);
    const bool agreed = co_await std::move(asking);
    if (!self || !agreed)
        co_return;
    // Set after the agreement, so a refused question leaves the button working; until the save
    // ends, further taps are ignored.
    m_busy = true;
    auto saving = store.editRoom();
    co_await std::move(saving);
    if (!self)
        co_return;
    m_busy = false;
    // An unset result counts as no photo change. The flag is reset after the message, so a later
    // save does not report the same photo again.
    if (store.isAvatarChangedSuccessfully().value_or(false)) {
        if (m_context.modals)
            m_context.modals->showZanthSnackBar(QStringLiteral("Фото канала успешно изменено"));
        store.resetAvatarChangedSuccessfully();
    }
    // Both tests are needed: the error dialog clears the store's error as it opens, so an empty
    // text may mean that the failure is being shown right now. In that case m_errorShown keeps the
    // page open.
    if (store.error().isEmpty() && !m_errorShown && m_context.close)
        m_context.close();
}

// Turns a chosen file into one ready for the store: read it, prepare the picture, write the result
// to a temporary file, and pass on its path. The name is taken by value so that the coroutine
// keeps its own copy across the waits.
QCoro::Task<void> ChannelCreateUpdatePage::pickAvatar(QString file) {
    QPointer<ChannelCreateUpdatePage> self(this);
    auto reading = MessengerImageFile::fromFile(file);
    const std::optional<MessengerImageFile> original = co_await std::move(reading);
    if (!self)
        co_return;
    if (!original) {
        if (m_context.modals)
            m_context.modals->showZanthSnackBar(kPhotoUnreadable);
        co_return;
    }
    // Decoding and scaling a large picture takes long: a worker does it, the page waits.
    auto preparing = prepareImageOnWorker(original->bytes(), original->name());
    const std::optional<MessengerImageFile> prepared = co_await std::move(preparing);
    if (!self || !m_store)
        co_return;
    if (!prepared) {
        if (m_context.modals)
            m_context.modals->showZanthSnackBar(kPhotoUnreadable);
        co_return;
    }
    // Made at the first pick and reused. QTemporaryDir deletes its folder when destroyed, so the
    // paths given to the store are good while this object lives.
    if (!m_prepared)
        m_prepared = std::make_unique<QTemporaryDir>();
    QString suffix = QFileInfo(prepared->name()).suffix();
    // "cat.png" gives "png"; a name without a suffix, such as "cat", falls back to "jpg".
    if (suffix.isEmpty())
        suffix = QStringLiteral("jpg");
    // The counter gives each pick its own path: channel-photo-1.png, then channel-photo-2.png. An
    // earlier picked file is not overwritten, and the store gets a new value even when the same
    // picture is chosen twice.
    const QString path = m_prepared->filePath(QStringLiteral("channel-photo-%1.%2").arg(++m_preparedCount).arg(suffix));
    QFile out(path);
    // Checked in order: the folder exists, the file opens, and every byte is accepted. A write
    // that takes fewer bytes than the picture has counts as a failure.
    if (!m_prepared->isValid() || !out.open(QIODevice::WriteOnly) || out.write(prepared->bytes()) != prepared->bytes().size()) {
        if (m_context.modals)
            m_context.modals->showZanthSnackBar(kPhotoUnreadable);
        co_return;
    }
    // Flushes what QFile has buffered, so the file is complete before its path reaches the store.
    out.close();
    m_store->setAvatar(path);
}

// The removal starts as soon as the user agrees, without waiting for the action button. Nothing of
// the page is used after the last wait, so self is not tested again.
QCoro::Task<void> ChannelCreateUpdatePage::removePhoto() {
    QPointer<ChannelCreateUpdatePage> self(this);
    ZanthAlertDialog::Settings question;
    question.level = AlertLevel::error;
    question.title = QStringLiteral("Внимание");
    question.description = QStringLiteral("Вы действительно хотите удалить фото канала");
    question.confirmText = QStringLiteral("Да");
    question.cancelText = QStringLiteral("Нет");
    auto asking = askRoomPageQuestion(m_context.modals, *m_context.kit, question);
    const bool agreed = co_await std::move(asking);
    if (!self || !agreed || !m_store)
        co_return;
    auto removing = m_store->removeAvatar();
    co_await std::move(removing);
}

void ChannelCreateUpdatePage::deleteChannel() {
    if (!m_store || !m_context.dialogs)
        return;
    // Null when the store has no channel, in which case there is nothing to delete.
    const RoomPtr room = m_store->channel();
    if (!room)
        return;
    // Level 100 gets the delete dialog; an admin with any other level, say 50, is told that
    // deletion is not possible.
    if (room->ownPowerLevel() == 100) {
        MessengerDialogs::showDeleteChannelDialog(*m_context.dialogs, room);
        return;
    }
    spawn(this, MessengerDialogs::showDeleteIsNotPossible(*m_context.dialogs), "ChannelCreateUpdatePage: delete");
}

void ChannelCreateUpdatePage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The veil does not exist until the form is built. It is resized even while hidden.
    if (m_veil)
        m_veil->setGeometry(rect());
}

void ChannelCreateUpdatePage::mousePressEvent(QMouseEvent* event) {
    // A tap beside the fields puts the keyboard away.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}

} // namespace zanth::messenger
