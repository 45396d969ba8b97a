/*
 * Creates or edits a folder on a page with two faces: a form with the name and the chosen rooms,
 * and a picker with a search for choosing them. Both are built once and stacked, and the local
 * state decides which one shows. Taps change the state alone; its bindings then redraw the lists,
 * switch the face and restyle the done button. Saving runs as a coroutine that may outlive the
 * page, so it checks that the page still exists before touching it. The kit, root and folders
 * pointers must be set, while modals and the two ways out may be missing.
 */
#include "create_or_edit_folder_page.h"

#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/search_input.h"
#include "zanth_common/ui/components/zanth_input_field.h"
#include "zanth_common/ui/kit/flat_text_button.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/primitives/outlined_field.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/stores/messenger_folders_state.h"
#include "zanth_messenger/stores/messenger_state.h"
#include "zanth_messenger/ui/avatars/messenger_avatar.h"
#include "zanth_messenger/ui/headers/messenger_list_headers.h"
#include "zanth_messenger/ui/room_list/room_list_tile.h"
#include "zanth_messenger/ui/summary/message_summary_view.h"

#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zanth::messenger {

namespace {

constexpr char32_t kEditorAddGlyph = 0xE80C;
// Has to be drawn with the icon family, as rebuildSelected does: a private use code point has no
// picture of its own in an ordinary text font.
constexpr char32_t kEditorRemoveGlyph = 0xE805;
constexpr int kEditorDoneWidth = 80;

// The create form's picture on its pale band, a fifth of the window high.
class EditorFolderBand : public QWidget {
public:
    explicit EditorFolderBand(KitContext& kit) : m_kit(kit) {
        setObjectName(QStringLiteral("CreateOrEditFolderPage__folderImage"));
        auto* layout = new QVBoxLayout(this);
        UIImageView::Settings picture;
        picture.source = QStringLiteral("packages/zanth_common/assets/images/messenger/folder.svg");
        picture.fit = BoxFit::contain;
        layout->addWidget(new UIImageView(kit, picture));
    }

    // The height follows the window and the fraction is cut off: a window 800 high gives 178, and
    // the fallback of 720 gives 160.
    QSize sizeHint() const override {
        const QWidget* top = window();
        return {360, int((top ? top->height() : 720) * 0.223)};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // The dark theme gets white at 20 of 255, about 8% opaque, so the page's own colour shows
        // through; the light theme gets a solid tint.
        const QColor band = m_kit.theme().isDark() ? QColor(255, 255, 255, 20) : QColor(0xE8, 0xF2, 0xFB);
        QPainter(this).fillRect(rect(), band);
    }

private:
    KitContext& m_kit;
};

// Wraps a face in a scroll area, which takes ownership of the content. The background fill is
// switched off after setWidget, because setWidget switches it on.
QScrollArea* editorScroll(QWidget* content) {
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    content->setAutoFillBackground(false);
    return scroll;
}

} // namespace

CreateOrEditFolderPage::CreateOrEditFolderPage(CreateOrEditFolderPageContext context, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("CreateOrEditFolderPage"));
    KitContext& kit = *m_context.kit;
    const ZanthTheme& theme = kit.theme();
    // A child of the page, so it is destroyed with it. It is made before any widget, because the
    // app bar's title and both text fields read from it.
    m_state = new CreateOrEditFolderLocalState(*m_context.root, *m_context.folders, this);
    spawn(m_state, m_state->initialize(m_context.folderName, m_context.mode), "CreateOrEditFolderPage: initialize");

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    FlatTextButton::Settings cancel;
    cancel.text = QStringLiteral("Отмена");
    cancel.style = theme.text(TextRole::bodyLarge).withColour(qcolor(theme.colors().errorText));
    cancel.padding = QMargins(16, 8, 8, 8);
    cancel.onTap = [this] {
        if (m_context.back)
            m_context.back();
    };
    m_cancel = new FlatTextButton(cancel);
    m_cancel->setObjectName(QStringLiteral("@idCancelBtn"));
    FlatTextButton::Settings done;
    // Neither text nor colour is given here: both depend on the mode and the state, and applyDone
    // sets them.
    done.style = theme.text(TextRole::bodyLarge).withWeight(600);
    done.padding = QMargins(4, 8, 12, 8);
    done.onTap = [this] { pressDone(); };
    m_done = new FlatTextButton(done);
    // At least the bar's 80; "Создать" in a larger font may need more.
    m_done->setMinimumWidth(kEditorDoneWidth);
    ZanthAppBar::Settings bar;
    // Read once while building; no binding refreshes the title later.
    bar.title = m_state->header();
    bar.leading = m_cancel;
    bar.leadingWidth = kEditorDoneWidth;
    bar.actions = {m_done};
    column->addWidget(new ZanthAppBar(kit, std::move(bar)));

    // Both faces stay alive in the stack, so going to the picker and back keeps the typed text and
    // the widgets.
    m_body = new QStackedWidget;
    m_form = buildForm();
    m_picker = buildPicker();
    m_body->addWidget(m_form);
    m_body->addWidget(m_picker);
    column->addWidget(m_body, 1);

    // The bindings come after both faces are built, because their callbacks use the lists, the
    // stack and the button without checking for null.
    bindAll(this, {m_state->bindableSelectedRooms()}, [this] { rebuildSelected(); });
    // The selected ids are watched as well as the rooms, so that the ticks follow the store, also
    // when a room is taken out on the form.
    bindAll(this, {m_state->bindableAvailableRooms(), m_state->bindableSelectedRoomsIds()},
            [this] { rebuildPicker(); });
    bindAll(this, {m_state->bindableIsSearchingMode()}, [this] { applyMode(); });
    // One source for each thing applyDone shows: validity enables the button, the mode picks its
    // label, the selected rooms can change its colour. The m_saving flag is not observable, so
    // whoever changes it must call applyDone.
    bindAll(this, {m_state->bindableIsValid(), m_state->bindableIsSearchingMode(), m_state->bindableSelectedRooms()},
            [this] { applyDone(); });
}

// This body runs before QObject deletes its children, so m_state is still alive here.
CreateOrEditFolderPage::~CreateOrEditFolderPage() {
    // The store's search stops with the page; nothing it started may run on afterwards.
    m_state->disposeSearch();
}

QWidget* CreateOrEditFolderPage::buildForm() {
    KitContext& kit = *m_context.kit;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(0);
    // Just the create form has the picture; the edit form starts with the name.
    if (m_context.mode == CreateFolderMode::create)
        column->addWidget(new EditorFolderBand(kit));
    column->addWidget(makeSectionTitle(kit, QStringLiteral("название папки")));
    ZanthInputField::Settings name;
    name.maxLength = CreateOrEditFolderLocalState::kNameMaxLength;
    name.semanticLabel = QStringLiteral("@idNameFolder");
    // The field works on the state's own controller, so the name is not copied back before saving.
    m_nameField = new ZanthInputField(kit, m_state->nameController(), name);
    // The name field stops at the limit without counting the characters under it.
    m_nameField->field()->setMaxLength(CreateOrEditFolderLocalState::kNameMaxLength, false);
    m_nameField->setObjectName(QStringLiteral("@idNameFolder"));
    m_nameField->setContentsMargins(24, 0, 24, 0);
    column->addWidget(m_nameField);
    column->addWidget(makeSectionTitle(kit, QStringLiteral("ВЫБРАННЫЕ ЧАТЫ")));
    m_selectedList = new QVBoxLayout;
    m_selectedList->setSpacing(0);
    column->addLayout(m_selectedList);
    // Changes the mode in the state and nothing else; the binding to applyMode then brings up the
    // picker.
    m_addRooms = makeAccentActionRow(kit, kEditorAddGlyph, QStringLiteral("Добавить чаты"),
                                     [this] { m_state->changeSearchingMode(true); }, QStringLiteral("@idAddChatBtn"));
    column->addWidget(m_addRooms);
    const ZanthTheme& theme = kit.theme();
    auto* hint = new TextView(QStringLiteral("Выберите чаты, которые нужно показывать в этой папке"),
                              theme.text(TextRole::bodySmall).withColour(qcolor(theme.colors().hintText)));
    auto* hintHolder = new QWidget;
    auto* hintLayout = new QVBoxLayout(hintHolder);
    hintLayout->setContentsMargins(24, 8, 24, 0);
    hintLayout->addWidget(hint);
    column->addWidget(hintHolder);
    column->addStretch();
    return editorScroll(content);
}

QWidget* CreateOrEditFolderPage::buildPicker() {
    KitContext& kit = *m_context.kit;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 12, 0, 24);
    column->setSpacing(0);
    // The search input gets a controller owned by the page, which starts with the store's current
    // text, and mirrorSearchText is handed both so that they can be kept in step.
    m_searchText = new TextEditingController(m_state->searchController().text(), this);
    mirrorSearchText(this, *m_searchText, m_state->searchController());
    SearchInput::Settings search;
    search.hint = QStringLiteral("Найти чат");
    search.semanticLabel = QStringLiteral("@idSearchChat");
    // The task's result is not used here: the list is redrawn when the available rooms or the
    // selected ids change in the state.
    search.onSearch = [this] { spawn(m_state, m_state->search(), "CreateOrEditFolderPage: search"); };
    search.onClear = [this] { spawn(m_state, m_state->onClearSearchPress(), "CreateOrEditFolderPage: clear"); };
    m_search = new SearchInput(kit, *m_searchText, search);
    m_search->setContentsMargins(16, 0, 16, 0);
    column->addWidget(m_search);
    m_pickerTitle = makeSectionTitle(kit, QStringLiteral("СПИСОК ЧАТОВ"));
    column->addWidget(m_pickerTitle);
    m_pickerList = new QVBoxLayout;
    m_pickerList->setSpacing(0);
    column->addLayout(m_pickerList);
    column->addStretch();
    return editorScroll(content);
}

// Asks the stack and not the state, so it tells which face is really on screen.
bool CreateOrEditFolderPage::showsPicker() const {
    return m_body->currentWidget() == m_picker;
}

void CreateOrEditFolderPage::applyMode() {
    m_body->setCurrentWidget(m_state->isSearchingMode() ? m_picker : m_form);
}

// Label and colour follow different rules. In the picker or when editing, the label is "Готово"
// and turns green once at least one room is selected; on the create form it is "Создать" and turns
// green once the state is valid. So a create form with a valid name and no rooms has a green
// "Создать", while the picker opened from it shows a grey "Готово".
void CreateOrEditFolderPage::applyDone() {
    const bool picker = m_state->isSearchingMode();
    const bool editing = m_context.mode == CreateFolderMode::edit;
    const bool done = picker || editing;
    m_done->label()->setText(done ? QStringLiteral("Готово") : QStringLiteral("Создать"));
    m_done->setObjectName(done ? QStringLiteral("@idDoneBtn") : QStringLiteral("@idCreateBtn"));
    // The accessible name follows the object name, so it changes together with the label.
    m_done->setAccessibleName(m_done->objectName());
    // Follows validity and not the colour, and stays off while a save from the form is running.
    m_done->setEnabled(m_state->isValid() && !m_saving);
    const bool green = done ? !m_state->selectedRooms().isEmpty() : m_state->isValid();
    const ZanthTheme& theme = m_context.kit->theme();
    m_done->label()->setStyle(theme.text(TextRole::bodyLarge).withWeight(600).withColour(
        qcolor(green ? theme.colors().accentText : theme.colors().typographyGrey)));
}

// Builds all rows anew from the state, in the state's order.
void CreateOrEditFolderPage::rebuildSelected() {
    qDeleteAll(m_selectedRows);
    m_selectedRows.clear();
    KitContext& kit = *m_context.kit;
    const ZanthTheme& theme = kit.theme();
    for (const RoomPtr& room : m_state->selectedRooms()) {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("@idRow"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 16, 0);
        line->setSpacing(0);
        RoomListTile::Settings tile;
        tile.showMarks = false;
        tile.showDate = false;
        auto* roomTile = new RoomListTile(kit, tile, RoomTileLinks{});
        roomTile->setRoom(room);
        line->addWidget(roomTile, 1);
        // Takes the room out of the folder, as the row's swipe does.
        FlatTextButton::Settings remove;
        // The length of 1 is needed: the constant is a single code point with no zero after it,
        // and without a length fromUcs4 would read on in search of one.
        remove.text = QString::fromUcs4(&kEditorRemoveGlyph, 1);
        TextStyle glyph;
        glyph.family = ZanthTheme::iconFamily();
        glyph.sizePx = 16;
        // The theme's red for texts: the plain red is under 3:1 on the dark page.
        remove.style = glyph.withColour(qcolor(theme.colors().errorText));
        remove.padding = QMargins(8, 8, 8, 8);
        const QString id = room->id();
        // The same call adds a room or takes it out; as this list holds selected rooms, here it
        // takes out. The id is captured by value, so the handler does not depend on the loop's
        // room.
        remove.onTap = [this, id] { m_state->addOrDeleteRoomInFolder(id); };
        auto* removeButton = new FlatTextButton(remove);
        removeButton->setObjectName(QStringLiteral("folderRoomRemove"));
        removeButton->setAccessibleName(QStringLiteral("Убрать из папки"));
        removeButton->setToolTip(QStringLiteral("Убрать из папки"));
        line->addWidget(removeButton);
        m_selectedList->addWidget(row);
        m_selectedRows << row;
    }
}

// Shows either a row for each available room or one "nothing found" block, never both. The rows
// and the block left from the last run are deleted first, and m_pickerEmpty is cleared so that the
// next run does not delete it twice.
void CreateOrEditFolderPage::rebuildPicker() {
    qDeleteAll(m_pickerRows);
    m_pickerRows.clear();
    delete m_pickerEmpty;
    m_pickerEmpty = nullptr;
    KitContext& kit = *m_context.kit;
    const QList<RoomPtr> rooms = m_state->availableRooms();
    // With no rooms the heading goes too, and the empty block stands alone under the search.
    m_pickerTitle->setVisible(!rooms.isEmpty());
    if (rooms.isEmpty()) {
        ZanthEmptyResult::Settings empty;
        empty.description = QStringLiteral("По вашему запросу ничего не найдено");
        m_pickerEmpty = new ZanthEmptyResult(kit, empty);
        m_pickerList->addWidget(m_pickerEmpty);
        return;
    }
    // Read once before the loop, so that all rows are ticked from the same list.
    const QStringList selected = m_state->selectedRoomsIds();
    const ZanthTheme& theme = kit.theme();
    for (const RoomPtr& room : rooms) {
        const QString id = room->id();
        // Serves both the checkbox and a tap on the row. The checkbox's new value is dropped,
        // because the state flips the room by id and the tick is drawn from the state's ids.
        const auto toggle = [this, id] { m_state->addOrDeleteRoomInFolder(id); };
        ListTileCheckboxOptions options;
        options.leading = new MessengerAvatar(kit, MessengerAvatar::forRoom(*room, RoomListTile::kAvatarSize));
        options.indentLeading = 12;
        options.shape = ZanthCheckboxShape::circle;
        options.semanticLabelCheckbox = QStringLiteral("@idCheckBox");
        options.semanticLabelValue = QStringLiteral("@idRowTitle");
        options.semanticLabelSubTitle = QStringLiteral("@idRowLastMessage");
        options.valueMaxLines = 1;
        // Chooses the second line: a real message is drawn by the summary view from the room's
        // last displayed event, and anything else is plain text cut to one line with an ellipsis.
        const LastMessageLine last = lastMessageLine(*room, !hideSender(*room));
        QWidget* line = nullptr;
        if (last.kind == LastMessageLine::Kind::message) {
            MessageSummaryView::Settings summary;
            summary.colour = qcolor(theme.colors().hintText);
            auto* view = new MessageSummaryView(kit, summary);
            view->setEvent(room->lastDisplayedEvent());
            line = view;
        } else {
            auto* text = new TextView(last.text, theme.text(TextRole::bodySmall).withColour(qcolor(theme.colors().hintText)));
            text->setMaxLines(1);
            text->setEllipsis(true);
            line = text;
        }
        options.subTitleWidget = line;
        auto* row = ZanthListTile::checkbox(kit, selected.contains(id), [toggle](bool) { toggle(); }, toggle,
                                            QMargins(24, 10, 24, 10), room->title(), std::move(options));
        row->setObjectName(QStringLiteral("folderPickerRow"));
        m_pickerList->addWidget(row);
        m_pickerRows << row;
    }
}

// Serves the button on both faces. A press is ignored while a save from the form is running or the
// state is not valid, so two quick presses on the form start one save.
void CreateOrEditFolderPage::pressDone() {
    if (m_saving || !m_state->isValid())
        return;
    // Takes the focus out of the name or search field before saving. Without a focused child
    // focusWidget() is null and there is nothing to clear.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    // Set on the form alone: in the picker save() is called too, but the button stays enabled
    // meanwhile. The applyDone call after it is what makes the flag visible.
    m_saving = !m_state->isSearchingMode();
    applyDone();
    // Becomes null when the page is destroyed. The coroutine keeps this pointer and not a bare
    // this, since the user may leave while the save is being awaited.
    QPointer<CreateOrEditFolderPage> self = this;
    spawn(m_state, [self, state = m_state]() -> QCoro::Task<void> {
        auto saving = state->save();
        const CreateOrEditFolderLocalState::SaveOutcome outcome = co_await std::move(saving);
        // Nothing of the page may be touched before this check, as it may have gone during the
        // wait.
        if (!self)
            co_return;
        // Cleared whatever the outcome, and before a dialog is shown, so the button works again
        // after a taken name or a failure.
        self->m_saving = false;
        self->applyDone();
        ZanthModals* modals = self->m_context.modals;
        KitContext* kit = self->m_context.kit;
        using Outcome = CreateOrEditFolderLocalState::SaveOutcome;
        // The page stays open with its input, so the user can change the name and press again.
        if (outcome == Outcome::nameTaken && modals && kit) {
            ZanthAlertDialog::Settings dialog;
            dialog.level = AlertLevel::info;
            dialog.format = AlertFormat::singleButton;
            dialog.title = QStringLiteral("Внимание!");
            dialog.description = QStringLiteral("У вас уже есть папка с таким названием. Пожалуйста, придумайте новое.");
            dialog.confirmText = QStringLiteral("Понятно");
            // The dialog takes its handlers in its constructor, before its own address is known.
            // The shared pointer is therefore captured empty and filled once the dialog exists,
            // and it turns null by itself if the dialog is deleted.
            auto shown = std::make_shared<QPointer<QWidget>>();
            dialog.onConfirm = [kit, shown] { modalPop(*kit, *shown); };
            // Closing the dialog does the same as confirming it, so both ways pop it.
            dialog.onClose = dialog.onConfirm;
            auto* content = new ZanthAlertDialog(*kit, dialog);
            *shown = content;
            auto showing = modals->showDialog(content);
            co_await std::move(showing);
        } else if (outcome == Outcome::failed && modals) {
            MessengerFoldersState* folders = self->m_context.folders;
            // The error and request id are read from the folders store, not from the outcome,
            // which says only that the save failed.
            auto failure = modals->showAlertDialog(modals->failureDialog(folders->error(), folders->requestId()));
            co_await std::move(failure);
        } else if (outcome == Outcome::saved && self->m_context.popUntilFirstRoute) {
            // The last step, since leaving to the first route may destroy this page. An outcome
            // that none of the branches takes leaves the page as it is.
            self->m_context.popUntilFirstRoute();
        }
    }, "CreateOrEditFolderPage: save");
}

} // namespace zanth::messenger
