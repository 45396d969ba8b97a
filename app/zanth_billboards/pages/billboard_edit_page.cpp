/*
 * Builds the form for changing one ad on top of a BillboardEditingState, which holds the entries
 * while the widgets only show them. buildForm() makes the whole frame and the text fields, then
 * calls rebuildParts() for the pieces that change with the store: category list, photo grid and
 * save button. Changes in the store go through scheduleRebuild(), which gathers them into one
 * later run. save() starts the store's update, and the store's saved signal leads to
 * completeSaved(), which closes the page, runs the caller's callback and reports success.
 */
#include "billboard_edit_page.h"

#include "zanth_billboards/stores/billboard_editing_state.h"
#include "zanth_billboards/stores/billboards_state.h"
#include "zanth_billboards/ui/billboard_card.h"
#include "zanth_billboards/ui/billboard_city_selection.h"
#include "zanth_billboards/ui/billboard_photo_tiles.h"
#include "zanth_billboards/ui/billboard_text_field.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/zanth_dropdown.h"
#include "zanth_common/ui/components/zanth_text_field_long.h"
#include "zanth_common/ui/kit/bottom_sheet_page_wrapper.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"

#include <QApplication>
#include <QGridLayout>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace zanth::billboards {

namespace {

// The frame takes its side padding from kEditMargin and the grid its gaps from kEditSpacing.
// tileSize() subtracts both, so a margin or gap changed in one place only would make the tiles
// miss the width they have.
constexpr int kEditColumns = 3;
constexpr int kEditSpacing = 12;
constexpr int kEditMargin = 24;

// Used both to fill the list and to match a picked option back to its category, so the two always
// compare alike. A category without an id gets no key, and one without a name gets an empty title.
ZanthDropdownOption categoryOption(const BillboardCategory& category) {
    return {category.id ? std::optional<QString>(QString::number(*category.id)) : std::nullopt,
            category.name.value_or(QString())};
}

// The key is the text that offerTypeFromText() turns back into a type when the option is picked;
// the label is only for display.
ZanthDropdownOption offerTypeOption(OfferType type) { return {offerTypeText(type), offerTypeLabel(type)}; }

// What Tab stops at reads as a reader hears it: the hint and the choice.
void nameDropdown(ZanthDropdown* dropdown) {
    // With the hint "Категория" and the choice "Книги" the name is "Категория: Книги"; with no
    // choice, or an untitled one, it is the hint alone. The name is a copy taken now, so each
    // setValue() on this page is followed by a call here.
    const auto& s = dropdown->settings();
    dropdown->setAccessibleName(s.value && !s.value->title.isEmpty() ? s.hint + QStringLiteral(": ") + s.value->title : s.hint);
}

} // namespace

// A null ad is accepted: m_hasAd then keeps the form on the "not found" text and the save button
// without a handler.
BillboardEditPage::BillboardEditPage(BillboardsPagesContext context, BillboardPtr billboard,
                                     BillboardEditedCallback callback, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)), m_callback(std::move(callback)), m_hasAd(billboard != nullptr) {
    setObjectName(QStringLiteral("BillboardEditPage"));
    // The store must exist before the bindings and buildForm() below, as they dereference it.
    m_state = std::make_unique<BillboardEditingState>(BillboardEditingState::Collaborators{m_context.repository});
    connect(m_state.get(), &BillboardEditingState::saved, this, &BillboardEditPage::completeSaved);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    BillboardEditingState& state = *m_state;
    // These are the values that rebuildParts() draws from. The texts, the offer type and the city
    // are not bound here, because their widgets stay in place between full builds.
    bind(this, state.bindableIsValid(), [this](bool) { scheduleRebuild(); });
    bind(this, state.bindableIsLoading(), [this](bool) { scheduleRebuild(); });
    bind(this, state.bindableAttachedFiles(), [this](const QList<PickedFile>&) { scheduleRebuild(); });
    bind(this, state.bindableBillboardFiles(), [this](const std::optional<QList<StorageFile>>&) { scheduleRebuild(); });
    bind(this, state.bindableCoverPhoto(), [this](const BillboardCoverChoice&) { scheduleRebuild(); });
    // The board is optional; without it the category list is empty and there is nothing to follow.
    if (m_context.board)
        bind(this, m_context.board->bindableAvailableCategory(), [this](const QList<BillboardCategory>&) { scheduleRebuild(); });
    // The frame takes its colours when it is built; the fields keep their texts in the store.
    connect(m_context.kit, &KitContext::themeChanged, this, [this] { buildForm(); });
    // The page can be destroyed while initialize() is awaited, so the form is built again only if
    // the guarded pointer still holds.
    QPointer<BillboardEditPage> self(this);
    spawn(this, [self, billboard]() -> QCoro::Task<void> {
        auto initializing = self->m_state->initialize(billboard);
        co_await std::move(initializing);
        if (self)
            self->buildForm();
    }, "BillboardEditPage::initialize");
    // Gives the page a frame without waiting for initialize(). If the text fields do not exist
    // yet, the column stays empty until the task above builds the form again.
    buildForm();
}

BillboardEditPage::~BillboardEditPage() {
    // The widgets bound to the fields go first; the fields then end with the store.
    delete m_wrapper;
    m_wrapper = nullptr;
    // dispose() is asynchronous and the page's members end right after this body, so the store is
    // released from the page and its ownership travels with the task. The task has no owner, since
    // the page is already going.
    spawn(nullptr, [state = std::shared_ptr<BillboardEditingState>(m_state.release())]() -> QCoro::Task<void> {
        auto disposing = state->dispose();
        co_await std::move(disposing);
    }, "BillboardEditPage::dispose");
}

// A page 420 wide gives 420 - 48 - 24 = 348, so 116 per tile. At 200 wide the share would be 42,
// and the lower bound of 72 applies instead.
int BillboardEditPage::tileSize() const {
    const int inner = width() - 2 * kEditMargin - (kEditColumns - 1) * kEditSpacing;
    return std::max(72, inner / kEditColumns);
}

void BillboardEditPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Integer division hides small changes: widths 420 to 422 all give 116, so the grid is rebuilt
    // only at 423, where the tile becomes 117. Without a grid there is nothing to resize.
    if (m_photos && tileSize() != m_builtTile)
        scheduleRebuild();
}

// Starts from nothing each time, so it may be repeated: on construction, after initialize() and on
// a theme change. What the user entered comes back from the store.
void BillboardEditPage::buildForm() {
    KitContext& kit = *m_context.kit;
    BillboardEditingState& state = *m_state;
    delete m_wrapper;
    // All of these point into the wrapper just deleted. Left as they were, rebuildParts() would
    // fill dead layouts and delete the photo grid, the category list and the button holder a
    // second time.
    m_categoriesBox = m_photosBox = m_buttonBox = nullptr;
    m_photos = m_buttonHolder = nullptr;
    m_categories = m_offerTypes = nullptr;
    m_button = nullptr;

    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Редактирование");
    bar.backButtonKey = QStringLiteral("appBarBackKey");
    // Leaving by the arrow closes with an empty result, while a save closes with true, so whoever
    // opened the page can tell the two apart.
    bar.onBack = [this] {
        if (m_context.close)
            m_context.close(this, QVariant());
    };
    auto* appBar = new ZanthAppBar(kit, bar);
    appBar->setObjectName(QStringLiteral("BillboardEditPageBar"));

    BottomSheetPageWrapper::Settings frame;
    frame.appBar = appBar;
    frame.contentPadding = QMargins(kEditMargin, 16, kEditMargin, 0);
    frame.contentColour = qcolor(kit.theme().colors().scaffoldBackground);
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("BillboardEditForm"));
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    frame.children = {form};

    // Three cases: no ad shows the message; an ad whose two text fields exist gets the full form;
    // an ad still being initialized gets neither, only the empty column.
    if (!m_hasAd) {
        column->addWidget(billboardsEmptyResult(kit, std::nullopt,
                                                QStringLiteral("Упс, что-то пошло не так, объявление не найдено"), form));
    } else if (state.titleField() && state.descriptionField()) {
        column->addWidget(billboardTextField(kit, *state.titleField(), BillboardText::title, QStringLiteral("BillboardEditTitle"), form));

        // Only an empty place is reserved here. rebuildParts() fills it, so the list can be
        // replaced without touching the text fields around it.
        m_categoriesBox = new QVBoxLayout;
        m_categoriesBox->setContentsMargins(0, 0, 0, 0);
        column->addLayout(m_categoriesBox);

        ZanthDropdown::Settings types;
        types.hint = QStringLiteral("Тип объявления");
        for (OfferType type : {OfferType::give, OfferType::accept})
            types.items << offerTypeOption(type);
        // An unknown type is not offered as a choice, so the dropdown starts without a value and
        // shows only its hint.
        if (state.billboard().offerType() != OfferType::unknown)
            types.value = offerTypeOption(state.billboard().offerType());
        // The raw pointer holds because the page owns the store and its destructor deletes the
        // wrapper, with these handlers, before giving the store away.
        BillboardEditingState* s = &state;
        types.onChanged = [this, s](const ZanthDropdownOption& option) {
            // The key is turned back into a type; an option with no key or an unreadable one
            // leaves the store and the dropdown as they were.
            const OfferType type = offerTypeFromText(option.key.value_or(QString()));
            if (type == OfferType::unknown)
                return;
            s->setBillboardOfferType(type);
            // The offer type has no binding on this page, so the pick is shown and named here by
            // hand.
            if (m_offerTypes) {
                m_offerTypes->setValue(option);
                nameDropdown(m_offerTypes);
            }
        };
        m_offerTypes = new ZanthDropdown(kit, types, form);
        m_offerTypes->setObjectName(QStringLiteral("BillboardEditPage__dropDownType"));
        nameDropdown(m_offerTypes);
        column->addWidget(m_offerTypes);

        column->addWidget(new BillboardCitySelection(kit, state, m_context.pickCity, QStringLiteral("BillboardEditCity"), form));

        column->addWidget(billboardTextField(kit, *state.descriptionField(), BillboardText::description,
                                         QStringLiteral("BillboardEditDescription"), form));

        m_photosBox = new QVBoxLayout;
        m_photosBox->setContentsMargins(0, 0, 0, 0);
        column->addLayout(m_photosBox);
        column->addSpacing(48);
    }
    column->addStretch();

    auto* bottom = new QWidget;
    // The bottom strip keeps only this layout; the button inside is replaced by rebuildParts()
    // whenever validity or loading changes.
    m_buttonBox = new QVBoxLayout(bottom);
    m_buttonBox->setContentsMargins(kEditMargin, 12, kEditMargin, 24);
    frame.bottomAction = bottom;

    auto* wrapper = new BottomSheetPageWrapper(kit, std::move(frame), this);
    wrapper->setObjectName(QStringLiteral("BillboardEditFrame"));
    if (QScrollArea* scroll = wrapper->scrollView())
        scroll->setAccessibleName(QStringLiteral("Редактирование объявления"));
    // m_wrapper and the boxes must be set before rebuildParts() runs, as it searches the wrapper
    // for the title field to set the Tab order.
    m_wrapper = wrapper;
    m_layout->addWidget(m_wrapper);
    rebuildParts();
}

void BillboardEditPage::scheduleRebuild() {
    // Several changes in one turn of the event loop lead to one rebuild. The delay also matters
    // for taps: choosing a cover changes the store from inside a tile's own handler, and an
    // immediate rebuild would delete that tile while it is still running.
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the rebuild, so a change made during it can schedule another run.
        m_pending = false;
        rebuildParts();
    });
}

void BillboardEditPage::rebuildParts() {
    if (!m_buttonBox)
        return;
    KitContext& kit = *m_context.kit;
    BillboardEditingState& state = *m_state;
    const bool ready = m_hasAd && state.titleField();

    if (m_categoriesBox) {
        const QList<BillboardCategory> categories =
            m_context.board ? m_context.board->availableCategory() : QList<BillboardCategory>();
        QList<ZanthDropdownOption> items;
        for (const BillboardCategory& category : categories)
            items << categoryOption(category);
        // The dropdown is remade only when its options differ. Adding a photo also comes through
        // here, but equal items leave the list, and the focus on it, alone.
        if (!m_categories || m_categories->settings().items != items) {
            // Asked before the delete, since the focus goes with the old widget; the new one gets
            // it back at the end of this block.
            const bool hadFocus = m_categories && m_categories->hasFocus();
            delete m_categories;
            ZanthDropdown::Settings s;
            s.hint = QStringLiteral("Категория");
            s.items = items;
            // The value is read from the store's ad, not looked up in the list, so it is set even
            // when no categories are available.
            if (const auto chosen = state.billboard().category())
                s.value = categoryOption(*chosen);
            BillboardEditingState* st = &state;
            // The handler keeps its own copy of the categories the options were made from, and the
            // first one that gives an equal option is taken. An option that matches none changes
            // nothing.
            s.onChanged = [this, st, categories](const ZanthDropdownOption& option) {
                for (const BillboardCategory& category : categories)
                    if (categoryOption(category) == option) {
                        st->setBillboardCategory(category);
                        if (m_categories) {
                            m_categories->setValue(option);
                            nameDropdown(m_categories);
                        }
                        return;
                    }
            };
            m_categories = new ZanthDropdown(kit, s);
            m_categories->setObjectName(QStringLiteral("BillboardEditPage__dropDownCategories"));
            nameDropdown(m_categories);
            m_categoriesBox->addWidget(m_categories);
            // Made after the form, it takes its place in the Tab order: after the title.
            if (QWidget* title = m_wrapper->findChild<QWidget*>(QStringLiteral("BillboardEditTitleEdit")))
                QWidget::setTabOrder(title, m_categories);
            if (hadFocus)
                m_categories->setFocus();
        }
    }

    if (m_photosBox) {
        QWidget* focused = QApplication::focusWidget();
        // The grid is always replaced whole, so the focused tile is remembered by its accessible
        // name and not by its pointer. The name stays empty when the focus lies outside the grid,
        // and then no focus is moved.
        const QString focusedName = m_photos && focused && m_photos->isAncestorOf(focused) ? focused->accessibleName() : QString();
        delete m_photos;
        m_photos = photos();
        m_photosBox->addWidget(m_photos);
        // A tap makes a cover anew: the keyboard stays on the photo it was on.
        if (!focusedName.isEmpty())
            for (InkSurface* tile : m_photos->findChildren<InkSurface*>())
                if (tile->accessibleName() == focusedName) {
                    // The first tile with the remembered name takes the focus. If that photo was
                    // deleted, no tile matches and the focus is not set.
                    tile->setFocus();
                    break;
                }
    }

    // The button is made anew from the current state each time. On the first run after buildForm()
    // the holder is null, and deleting null does nothing.
    delete m_buttonHolder;
    m_buttonHolder = new QWidget;
    auto* holder = new QVBoxLayout(m_buttonHolder);
    holder->setContentsMargins(0, 0, 0, 0);
    ZanthActionButton::Settings button;
    button.text = QStringLiteral("Сохранить изменения");
    button.semanticLabel = button.text;
    button.loading = state.isLoading();
    // Without a handler a tap saves nothing, so the form can be sent only when the ad is there,
    // its entries are valid and no load is running. save() is public and checks validity again for
    // its other callers.
    if (ready && state.isValid() && !state.isLoading())
        button.onTap = [this] { save(); };
    m_button = new ZanthActionButton(kit, button, m_buttonHolder);
    m_button->setObjectName(QStringLiteral("BillboardEditSaveButton"));
    if (InkSurface* surface = m_button->surface())
        surface->setAccessibleName(*button.text);
    holder->addWidget(m_button);
    m_buttonBox->addWidget(m_buttonHolder);
}

// Returns a grid without a parent; the caller's layout adopts it. The add tile comes first, then
// the photos picked just now, then those already stored.
QWidget* BillboardEditPage::photos() {
    KitContext& kit = *m_context.kit;
    BillboardEditingState* state = m_state.get();
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("BillboardEditPage__attachPhotos"));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(kEditSpacing);
    const int size = tileSize();
    // Remembered so that resizeEvent() can tell whether a new width really changes the tiles.
    m_builtTile = size;
    int at = 0;
    // Fills the rows from left to right: the tile with index 4 goes to row 1, column 1.
    auto place = [&](QWidget* tile) {
        grid->addWidget(tile, at / kEditColumns, at % kEditColumns);
        ++at;
    };
    auto* add = new BillboardAddPhotoTile(kit, size, 20, [this] { pickPhotos(); }, box);
    add->setObjectName(QStringLiteral("BillboardEditPage__addPhoto"));
    place(add);
    const std::optional<BillboardCover> cover = state->coverPhoto();
    auto tileOf = [&](const BillboardCover& file, const QString& source, bool picked, const QString& name) {
        BillboardPhotoTileSettings photo;
        photo.objectName = QStringLiteral("BillboardEditPhoto");
        photo.source = source;
        photo.pickedFile = picked;
        photo.name = name;
        photo.isCover = cover && *cover == file;
        photo.size = size;
        // The handlers keep their own copy of the file, because the reference is good only during
        // this call. They change just the store; its bindings then bring a new grid.
        photo.onTap = [state, file] { state->setCoverPhoto(file); };
        photo.onDelete = [state, file] { state->deletePhoto(file); };
        place(billboardPhotoTile(kit, photo, box));
    };
    for (const PickedFile& file : state->attachedFiles())
        tileOf(BillboardCover(file), QUrl::fromLocalFile(file.path).toString(), true, file.name);
    // Picked files are shown from their local path, stored ones from an address built on this
    // base. A missing list of stored files counts as empty, and a file with id 17 and no name is
    // called "Фото 17".
    const QString base = m_context.storageBase ? m_context.storageBase() : QString();
    for (const StorageFile& file : state->billboardFiles().value_or(QList<StorageFile>()))
        tileOf(BillboardCover(file), file.url(base).toString(), false,
               file.filename.value_or(QStringLiteral("Фото ") + QString::number(file.id.value_or(0))));
    for (int c = 0; c < kEditColumns; ++c)
        grid->setColumnStretch(c, 0);
    // The spare width goes to a column past the last tile, so one or two tiles stay at the left
    // instead of spreading over the row.
    grid->setColumnStretch(kEditColumns, 1);
    return box;
}

void BillboardEditPage::save() {
    if (m_saving || !m_state->isValid())
        return;
    // Set before the task starts, so a second call is refused at once and does not depend on when
    // the store reports loading. It is cleared when the update returns, which lets a failed save
    // be tried again.
    m_saving = true;
    QPointer<BillboardEditPage> self(this);
    // What follows a saved ad runs on the store's saved(), so a retry from the no-connection page
    // finishes the same way.
    spawn(this, [self]() -> QCoro::Task<void> {
        auto saving = self->m_state->updateBillboard();
        co_await std::move(saving);
        if (self)
            self->m_saving = false;
    }, "BillboardEditPage::save");
}

void BillboardEditPage::completeSaved() {
    // One save, one completion: the page leaves with the first.
    if (m_completed)
        return;
    m_completed = true;
    QPointer<BillboardEditPage> self(this);
    // From here the page goes: what follows reads only the copies.
    const BillboardsPagesContext context = m_context;
    const BillboardEditedCallback callback = m_callback;
    spawn(this, [self, context, callback]() -> QCoro::Task<void> {
        // The page closes first, the caller's reload follows, and the success message waits until
        // that reload is done.
        if (context.close)
            context.close(self, QVariant(true));
        if (callback) {
            auto reloading = callback();
            co_await std::move(reloading);
        }
        if (context.showSuccess)
            context.showSuccess(QStringLiteral("Изменения внесены"));
    }, "BillboardEditPage::completeSaved");
}

void BillboardEditPage::pickPhotos() {
    // The picked files go only to the store; the binding on the attached files then redraws the
    // grid.
    BillboardEditingState* state = m_state.get();
    pickBillboardPhotos(this, m_context.pickPhotos,
                        [state](QList<PickedFile> files) { return state->addPhotos(std::move(files)); });
}

} // namespace zanth::billboards
