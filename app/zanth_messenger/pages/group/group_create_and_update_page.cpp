/*
 * Shows a form for a group's name, description and photo, and on the done button either creates
 * the group or saves the changes. The fields work on the store's controllers, and bindings on the
 * store's properties call the apply methods, which refresh the avatar, rebuild the button, show
 * the veil and report errors. done() and removePhoto() are coroutines that the page may not
 * outlive, so after an await they check a QPointer before touching a member. The store must exist
 * before the widgets are built, and the bindings must end before it is disposed.
 */
#include "group_create_and_update_page.h"

#include "zanth_common/utils/async/dispose_then_delete.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/zanth_input_field.h"
#include "zanth_common/ui/kit/bottom_action_wrapper.h"
#include "zanth_common/ui/kit/flat_text_button.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_circular_progress_indicator.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/pages/room_page_dialogs.h"
#include "zanth_messenger/stores/messenger_group_state.h"
#include "zanth_messenger/ui/avatars/messenger_avatar.h"

#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::messenger {

namespace {

constexpr int kGroupNameLimit = 42;

QWidget* groupDivider(KitContext& kit) {
    auto* line = new QWidget;
    line->setFixedHeight(1);
    line->setAttribute(Qt::WA_StyledBackground, true);
    // HexArgb keeps the divider's alpha; the default name() would drop it and paint the line
    // opaque.
    line->setStyleSheet(QStringLiteral("background: %1;").arg(qcolor(kit.theme().colors().divider).name(QColor::HexArgb)));
    return line;
}

} // namespace

GroupCreateAndUpdatePage::GroupCreateAndUpdatePage(GroupPageContext context, GroupCreateAndUpdatePageInitData data,
                                                   QWidget* parent)
    : QWidget(parent), m_context(std::move(context)), m_data(std::move(data)) {
    setObjectName(QStringLiteral("GroupCreateAndUpdatePage"));
    KitContext& kit = *m_context.kit;
    const ZanthTheme& theme = kit.theme();
    // Made before any widget: the bar's title and the remove button are chosen from it, and both
    // input fields are built on its controllers.
    m_store = std::make_unique<MessengerGroupState>(*m_context.root, m_context.repository);
    m_store->initialize(m_data.group);
    MessengerGroupState& store = *m_store;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = store.isCreatingMode() ? QStringLiteral("Создать группу") : QStringLiteral("Настройки группы");
    bar.titleMaxLines = 2;
    bar.onBack = [this] {
        if (m_context.close)
            m_context.close();
    };
    auto* appBar = new ZanthAppBar(kit, bar);
    // title() reads the accessible name back from this widget, so the name set below has to be the
    // title that the bar shows.
    m_title = appBar;
    appBar->setAccessibleName(bar.title);
    column->addWidget(appBar);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    auto* form = new QVBoxLayout(body);
    form->setContentsMargins(16, 24, 16, 24);
    form->setSpacing(12);

    // Starts with empty settings; applyAvatar() fills in the photo, the name and the callbacks.
    m_avatar = new MessengerAvatarEditable(kit, m_context.modals, {});
    m_avatar->setObjectName(QStringLiteral("groupAvatar"));
    m_avatar->setAccessibleName(QStringLiteral("Фото группы"));
    form->addWidget(m_avatar, 0, Qt::AlignHCenter);

    // Only one who may change the photo is offered to remove it: the server would refuse anyone else.
    const RoomPtr group = store.group();
    // Decided once, from the group as it stands when the page is built. With no button a gap of 16
    // separates the avatar from the name field.
    if (group && group->avatarUri() && group->canChangeAvatar()) {
        FlatTextButton::Settings remove;
        remove.text = QStringLiteral("Удалить фото группы");
        remove.style = theme.text(TextRole::bodyLarge).withColour(qcolor(theme.colors().accentText));
        remove.padding = QMargins(8, 8, 8, 8);
        remove.onTap = [this] { spawn(this, removePhoto(), "GroupCreateAndUpdatePage: remove photo"); };
        m_removePhoto = new FlatTextButton(remove);
        m_removePhoto->setObjectName(QStringLiteral("groupRemovePhoto"));
        form->addWidget(m_removePhoto, 0, Qt::AlignHCenter);
    } else {
        form->addSpacing(16);
    }

    ZanthInputField::Settings name;
    name.label = QStringLiteral("Название группы");
    name.maxLength = kGroupNameLimit;
    name.semanticLabel = QStringLiteral("groupName");
    auto* nameField = new ZanthInputField(kit, *store.groupNameController(), name);
    nameField->setObjectName(QStringLiteral("@idGroupName"));
    form->addWidget(nameField);
    form->addWidget(groupDivider(kit));
    ZanthInputField::Settings description;
    description.label = QStringLiteral("Описание (необязательно)");
    description.semanticLabel = QStringLiteral("groupDescription");
    auto* descriptionField = new ZanthInputField(kit, *store.groupDescriptionController(), description);
    descriptionField->setObjectName(QStringLiteral("groupDescriptionField"));
    form->addWidget(descriptionField);
    form->addWidget(new TextView(QStringLiteral("Можете указать дополнительное описание группы"),
                                 theme.text(TextRole::bodySmall).withColour(qcolor(theme.colors().hintText))));
    form->addStretch();
    scroll->setWidget(body);
    // Has to follow setWidget(), which switches the widget's background filling on.
    body->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    m_doneHost = new QWidget;
    auto* doneLayout = new QVBoxLayout(m_doneHost);
    doneLayout->setContentsMargins(16, 0, 16, 0);
    BottomActionWrapper::Settings wrapper;
    wrapper.child = m_doneHost;
    wrapper.positioned = false;
    column->addWidget(new BottomActionWrapper(kit, wrapper));

    // A child of the page outside its layout, so it can lie over the bar, the form and the button
    // at once. No layout sizes it: applyLoading() and resizeEvent() do.
    m_veil = new QWidget(this);
    m_veil->setObjectName(QStringLiteral("groupProgress"));
    m_veil->setAttribute(Qt::WA_StyledBackground, true);
    m_veil->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 77);"));
    auto* veilLayout = new QVBoxLayout(m_veil);
    veilLayout->addWidget(new ZanthCircularProgressIndicator(kit, {}), 0, Qt::AlignCenter);
    m_veil->hide();

    m_bindings.push_back(bind(this, store.bindableAvatar(), [this](const std::optional<QString>&) { applyAvatar(); }));
    m_bindings.push_back(bind(this, store.bindableIsValid(), [this](bool) { applyValid(); }));
    // The error is looked at here too, because applyError() ignores one that arrives while the
    // store is still loading; the end of loading is then what brings it up.
    m_bindings.push_back(bind(this, store.bindableIsLoading(), [this](bool) {
        applyLoading();
        applyError();
    }));
    m_bindings.push_back(bind(this, store.bindableError(), [this](const QString&) { applyError(); }));
}

GroupCreateAndUpdatePage::~GroupCreateAndUpdatePage() {
    for (Binding& binding : m_bindings)
        binding.reset();
    disposeThenDelete(m_store, "GroupCreateAndUpdatePage: dispose");
}

QString GroupCreateAndUpdatePage::title() const {
    return m_title->accessibleName();
}

void GroupCreateAndUpdatePage::applyAvatar() {
    MessengerGroupState& store = *m_store;
    MessengerAvatarEditable::Settings avatar;
    avatar.avatarUrl = store.avatarUrl();
    // While a group is being created the avatar gets no name, even if one is already typed.
    avatar.name = store.isCreatingMode() ? std::nullopt : std::optional<QString>(store.name());
    const RoomPtr group = store.group();
    // No group means one is being created, and then its creator may choose the photo freely; for
    // an existing group the room's own permission decides.
    avatar.isEditable = !group || group->canChangeAvatar();
    avatar.file = store.avatar().value_or(QString());
    avatar.cropImage = m_crops.recording(m_context.cropImage);
    // The callbacks write to the store and do not touch the avatar widget. A picked file changes
    // the bound avatar, which brings control back here, and the new settings then carry the file
    // and a way to drop it.
    MessengerGroupState* target = &store;
    avatar.onSelected = [target](const QString& file) { target->setAvatar(file); };
    // Only a picture picked here can be dropped here; the stored photo has its own button.
    if (store.avatar())
        avatar.onRemove = [target] { target->setAvatar(std::nullopt); };
    m_avatar->setSettings(std::move(avatar));
}

void GroupCreateAndUpdatePage::applyValid() {
    // The button is replaced as a whole on each change of validity, as its tap handler is given
    // through the settings it is built from. On the first run m_done is null and the delete does
    // nothing; later it also takes the old button out of the layout.
    delete m_done;
    ZanthActionButton::Settings done;
    done.text = QStringLiteral("Готово");
    done.semanticLabel = QStringLiteral("groupDone");
    // An invalid form leaves onTap unset, so the button has no way to start done().
    if (m_store->isValid())
        done.onTap = [this] {
            // The busy check stands here and not in done(): a tap during a running creation or
            // save is dropped, while a direct call of done() is not held back by it.
            if (!m_busy)
                spawn(this, this->done(), "GroupCreateAndUpdatePage: done");
        };
    m_done = new ZanthActionButton(*m_context.kit, done);
    m_done->setObjectName(QStringLiteral("@idGroupDone"));
    m_doneHost->layout()->addWidget(m_done);
}

void GroupCreateAndUpdatePage::applyLoading() {
    const bool loading = m_store->isLoading();
    m_veil->setVisible(loading);
    if (loading) {
        // The veil is sized and raised each time it appears, so it covers the page as it is now,
        // above its sibling widgets.
        m_veil->setGeometry(rect());
        m_veil->raise();
    }
}

void GroupCreateAndUpdatePage::applyError() {
    // A save runs its steps together: the failure shows once all of them are done, after what the
    // steps that succeeded report of themselves.
    if (!m_store->hasNetworkError() || m_store->isLoading() || m_errorShown || !m_context.modals)
        return;
    // After the frame: a creation that failed shows its own dialog first.
    m_errorShown = true;
    // The timer is tied to the page and dies with it; the pointer is for the coroutine, which
    // waits for the user to close the dialog and may find the page gone by then.
    QPointer<GroupCreateAndUpdatePage> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        spawn(
            self.data(),
            [self]() -> QCoro::Task<void> {
                MessengerGroupState& store = self->store();
                auto showing = showRoomPageFailure(self->m_context.modals, *self->m_context.kit,
                                                   QStringLiteral("Произошла ошибка"), store.error(), store.requestId());
                co_await std::move(showing);
                if (!self)
                    co_return;
                // The latch was set when the dialog was scheduled and opens only once it is
                // closed, so errors that change in between do not stack up a second dialog.
                self->m_errorShown = false;
                self->store().clearError();
            },
            "GroupCreateAndUpdatePage: error");
    });
}

QCoro::Task<void> GroupCreateAndUpdatePage::done() {
    QPointer<GroupCreateAndUpdatePage> self(this);
    // Takes the focus from the field being edited before the store is read.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    MessengerGroupState& store = *m_store;
    if (store.isCreatingMode()) {
        // done() is public and can be called without the button, so validity is checked again
        // here, along with the members, without whom no group is created. Returning here leaves
        // m_busy untouched.
        if (m_data.selectedProfiles.isEmpty() || !store.isValid())
            co_return;
        m_busy = true;
        m_crops.sent(store.avatar());
        auto creating = store.createGroup(m_data.selectedProfiles);
        co_await std::move(creating);
        if (!self)
            co_return;
        // Cleared whatever the outcome, so that after a failure the button works again and the
        // user can retry.
        m_busy = false;
        if (const RoomPtr created = store.group()) {
            // popToFirst() may destroy this page and m_context with it. The id and both callbacks
            // are therefore copied to locals first, and no member is read after the call.
            const QString roomId = created->id();
            const auto popToFirst = m_context.popToFirst;
            const auto openRoom = m_context.openRoom;
            if (popToFirst)
                popToFirst();
            if (openRoom)
                openRoom(roomId);
            co_return;
        }
        // Without a room there are two endings: a network error is shown and the form stays with
        // what was typed; otherwise the navigator just goes back to its first page.
        if (store.hasNetworkError()) {
            auto showing = showRoomPageFailure(m_context.modals, *m_context.kit,
                                               QStringLiteral("Не удалось создать группу"), store.error(),
                                               store.requestId());
            co_await std::move(showing);
            co_return;
        }
        if (m_context.popToFirst)
            m_context.popToFirst();
        co_return;
    }
    // Nothing was changed, so the page closes without asking and without a request.
    if (!store.isRoomChanged()) {
        if (m_context.close)
            m_context.close();
        co_return;
    }
    ZanthAlertDialog::Settings question;
    question.level = AlertLevel::info;
    question.description = QStringLiteral("Сохранить изменения?");
    question.confirmText = QStringLiteral("Да");
    question.cancelText = QStringLiteral("Отмена");
    auto asking = askRoomPageQuestion(m_context.modals, *m_context.kit, question);
    const bool agreed = co_await std::move(asking);
    // The order matters: with the page gone, its store is no longer ours to use, and the answer
    // does not count.
    if (!self || !agreed)
        co_return;
    m_busy = true;
    m_crops.sent(store.avatar());
    auto saving = store.editRoom();
    co_await std::move(saving);
    if (!self)
        co_return;
    m_busy = false;
    // An unset result counts as no success. The flag is reset after the message, so a later save
    // from the same page does not announce this photo again.
    if (store.isAvatarChangedSuccessfully().value_or(false)) {
        if (m_context.modals)
            m_context.modals->showZanthSnackBar(QStringLiteral("Фото группы успешно изменено"));
        store.resetAvatarChangedSuccessfully();
    }
    // With an error the page stays open, which keeps the edits and leaves applyError() a page to
    // show its dialog on.
    if (store.error().isEmpty() && m_context.close)
        m_context.close();
}

QCoro::Task<void> GroupCreateAndUpdatePage::removePhoto() {
    QPointer<GroupCreateAndUpdatePage> self(this);
    ZanthAlertDialog::Settings question;
    question.level = AlertLevel::error;
    question.title = QStringLiteral("Внимание");
    question.description = QStringLiteral("Вы действительно хотите удалить фото группы");
    question.confirmText = QStringLiteral("Да");
    question.cancelText = QStringLiteral("Нет");
    auto asking = askRoomPageQuestion(m_context.modals, *m_context.kit, question);
    const bool agreed = co_await std::move(asking);
    // A refusal and a page closed during the question both end here, before the store is asked to
    // remove anything.
    if (!self || !agreed)
        co_return;
    auto removing = m_store->removeAvatar();
    // Nothing follows this await, so the page needs no second check.
    co_await std::move(removing);
}

void GroupCreateAndUpdatePage::resizeEvent(QResizeEvent* event) {
    // Keeps the veil over the whole page when the window changes during loading. It is null until
    // the constructor has made it.
    QWidget::resizeEvent(event);
    if (m_veil)
        m_veil->setGeometry(rect());
}

} // namespace zanth::messenger
