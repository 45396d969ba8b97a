/*
 * Lets the user choose whether an invite link expires and on which day, then has the link
 * generated and passes it on. The page owns the store that holds the choice: the widgets write to
 * the store, and its bindables call rebuild(), which makes the whole frame anew from what the
 * store says. generate() is a coroutine that waits for the store, reads the outcome back from it
 * and ends in the error dialog or the showLink callback. The store must exist before the bindings
 * and outlast them.
 */
#include "room_invite_links_page.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/zanth_date_picker.h"
#include "zanth_common/ui/kit/bottom_sheet_page_wrapper.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_date_picker_modal.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_switcher.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/dispose_then_delete.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/stores/room_invite_links_state.h"
#include "zanth_messenger/ui/actions/room_actions_handling.h"
#include "zanth_messenger/ui/dialogs/messenger_dialogs.h"

#include <QPointer>
#include <QVBoxLayout>

namespace zanth::messenger {

namespace {

// A private-use code point, so it has a meaning only in the font named by
// ZanthTheme::iconFamily().
constexpr char32_t kInviteCalendarGlyph = 0xE878;

} // namespace

RoomInviteLinksPage::RoomInviteLinksPage(RoomInviteLinksPageContext context, QString roomId, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("RoomInviteLinksPage"));
    m_store = std::make_unique<RoomInviteLinksState>(std::move(roomId), *m_context.root, m_context.repository);
    // Made before the bindings, because rebuild() adds its frame through layout().
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    RoomInviteLinksState& store = *m_store;
    m_bindings.push_back(bindAll(this,
                                 {store.bindableIsExpiredDateEditing(), store.bindableExpiredDate(),
                                  store.bindableIsValidated(), store.bindableIsLoading()},
                                 [this] { rebuild(); }));
}

RoomInviteLinksPage::~RoomInviteLinksPage() {
    for (Binding& binding : m_bindings)
        binding.reset();
    disposeThenDelete(m_store, "RoomInviteLinksPage: dispose");
}

// Worked out anew at each call, in local time. A page left open past midnight from the 5th to the
// 6th may still have a picker starting at the 5th, but a pick of the 5th is then moved to the 6th
// by onChanged.
QDateTime RoomInviteLinksPage::earliestDay() {
    return QDateTime(QDate::currentDate(), QTime(0, 0));
}

// False before the first rebuild, while m_generate is null. Loading is given to the frame and not
// to the button, so it is asked of the store here.
bool RoomInviteLinksPage::isGenerateEnabled() const {
    return m_generate && m_generate->showsEnabled() && !m_store->isLoading();
}

// No widget carries state from one run to the next. m_toggle, m_datePicker and m_generate are
// pointed at the new widgets before the old frame is deleted, so the getters are not left with
// pointers into it.
void RoomInviteLinksPage::rebuild() {
    KitContext& kit = *m_context.kit;
    const ZanthTheme& theme = kit.theme();
    RoomInviteLinksState& store = *m_store;
    const TextStyle note = theme.text(TextRole::bodyMedium).withColour(qcolor(theme.colors().secondaryText));

    QList<QWidget*> children;
    children << new TextView(
        QStringLiteral("По умолчанию сгенерированная ссылка не будет иметь ограничений по сроку действия."), note);
    auto* warning = new QWidget;
    auto* warningColumn = new QVBoxLayout(warning);
    warningColumn->setContentsMargins(0, 8, 0, 12);
    warningColumn->addWidget(new TextView(
        QStringLiteral(
            "Данные ссылки не рекомендуется генерировать для закрытых групп или каналов с ограниченным кругом лиц."),
        note));
    children << warning;
    // The handlers below hold the page weakly, so one called after the page is gone does nothing.
    QPointer<RoomInviteLinksPage> self(this);
    ZanthListTile* toggle = ZanthListTile::switcher(
        kit, store.isExpiredDateEditing(),
        [self](bool value) {
            if (self)
                self->store().setExpiredDateEditing(value);
        },
        QStringLiteral("Изменить срок действия"));
    toggle->setObjectName(QStringLiteral("RoomInviteLinksPage__expiry"));
    // Maximum makes the size hint the greatest height, so the tile does not stretch when the sheet
    // has room to spare.
    toggle->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // Null if the trailing widget is not a ZanthSwitcher, so expiryToggle() can return null.
    m_toggle = qobject_cast<ZanthSwitcher*>(toggle->trailing());
    children << toggle;
    // Reset first, because with the switch off no new picker is made and the old one goes with the
    // old frame.
    m_datePicker = nullptr;
    if (store.isExpiredDateEditing()) {
        auto* dated = new QWidget;
        auto* datedColumn = new QVBoxLayout(dated);
        datedColumn->setContentsMargins(0, 16, 0, 0);
        datedColumn->setSpacing(4);
        ZanthDatePicker::Settings picker;
        picker.label = QStringLiteral("Дата окончания");
        picker.mode = ExtWheelDatePickerMode::date;
        // The store keeps a day without a time, so midnight only fills out the QDateTime. With no
        // day chosen the value stays unset.
        if (const std::optional<QDate> day = store.expiredDate())
            picker.value = QDateTime(*day, QTime(0, 0));
        picker.minimumDate = earliestDay();
        picker.isClearable = true;
        picker.icon = new GlyphIcon(ZanthTheme::iconFamily(), kInviteCalendarGlyph, 20, qcolor(theme.colors().icon));
        // With today the 10th, a pick of the 7th is stored as the 10th and a pick of the 12th as
        // it is. Clearing the field arrives as nullopt and clears the day in the store.
        picker.onChanged = [self](std::optional<QDateTime> picked) {
            if (!self)
                return;
            // The sheet cannot go below the earliest day, but a day typed elsewhere is held to it too.
            if (picked && picked->date() < earliestDay().date())
                picked = earliestDay();
            self->store().setExpiredDate(picked ? std::optional<QDate>(picked->date()) : std::nullopt);
        };
        // Captured as plain pointers, so the modal callback does not go through the page; both
        // objects must outlive the picker. Without modals the callback is left unset.
        KitContext* kitPtr = m_context.kit;
        ZanthModals* modals = m_context.modals;
        if (modals)
            picker.showDatePickerModal = [kitPtr, modals](QWidget*, std::optional<QDateTime> value,
                                                          QDateTime minimumDate, ExtWheelDatePickerMode mode) {
                return showDatePickerModal(*kitPtr, *modals, value, minimumDate, mode);
            };
        m_datePicker = new ZanthDatePicker(kit, std::move(picker));
        m_datePicker->setObjectName(QStringLiteral("RoomInviteLinksPage__date"));
        datedColumn->addWidget(m_datePicker);
        datedColumn->addWidget(new TextView(QStringLiteral("Ссылка будет активна до указанной даты"), note));
        children << dated;
    }

    ZanthActionButton::Settings button;
    button.text = QStringLiteral("Сгенерировать");
    button.height = 48;
    button.semanticLabel = QStringLiteral("inviteLinkGenerate");
    // Validity is bindable, so a change of it rebuilds the button with or without its handler.
    // m_busy is not, so it has to be read at the moment of the tap.
    if (store.isValidated())
        button.onTap = [self] {
            if (self && !self->m_busy)
                spawn(self.data(), self->generate(), "RoomInviteLinksPage: generate");
        };
    m_generate = new ZanthActionButton(kit, button);
    m_generate->setObjectName(QStringLiteral("RoomInviteLinksPage__generate"));
    auto* bottom = new QWidget;
    auto* bottomColumn = new QVBoxLayout(bottom);
    bottomColumn->setContentsMargins(24, 0, 24, 0);
    bottomColumn->addWidget(m_generate);

    BottomSheetPageWrapper::Settings frame;
    frame.title = QStringLiteral("Срок действия ссылки");
    frame.contentPadding = QMargins(24, 24, 24, 24);
    frame.contentColour = qcolor(theme.colors().background);
    frame.loading = store.isLoading();
    frame.children = children;
    frame.bottomAction = bottom;
    // Deleting the old frame also takes it out of the layout, which therefore holds one frame at a
    // time. On the first run the pointer is null and the delete does nothing.
    delete m_frame;
    m_frame = new BottomSheetPageWrapper(kit, std::move(frame));
    layout()->addWidget(m_frame);
}

// Can be called without the button, so it repeats the button's two tests; a refused call ends at
// once and reports nothing.
QCoro::Task<void> RoomInviteLinksPage::generate() {
    RoomInviteLinksState& store = *m_store;
    if (!store.isValidated() || m_busy)
        co_return;
    QPointer<RoomInviteLinksPage> self(this);
    m_busy = true;
    auto generating = store.generateLink();
    co_await std::move(generating);
    // The page may have been closed during the wait. The store belongs to it, so neither the
    // members nor the store reference may be used before this test.
    if (!self)
        co_return;
    // Cleared before the outcome is shown, so the flag covers the request and not the time the
    // error dialog stays open.
    m_busy = false;
    // The failure is read from the store and tested before the link, so a failed run does not get
    // as far as showing one.
    if (store.hasNetworkError()) {
        MessengerDialogsContext dialogs;
        dialogs.kit = m_context.kit;
        dialogs.modals = m_context.modals;
        dialogs.root = m_context.root;
        if (dialogs.modals) {
            // Nothing of the page is used after this wait, which is why self is not tested again.
            // Without modals a failure ends with no dialog.
            auto showing = MessengerDialogs::showGenerateRoomLinkError(dialogs);
            co_await std::move(showing);
        }
        co_return;
    }
    const std::optional<QString> link = store.generatedLink();
    const RoomPtr room = store.room();
    // Both are needed: if the store has no link or no room, the run ends without opening the
    // sheet.
    if (link && room)
        handleRoomLink(m_context.showLink, *link, room);
}

} // namespace zanth::messenger
