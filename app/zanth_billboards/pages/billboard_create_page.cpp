/*
 * Leads the user through making an ad, one step at a time: category, texts and city, offer type,
 * photos, cover, preview. The store in m_state holds the current step, the draft ad and the picked
 * files; the page only draws them. Taps write to the store, its bindings call scheduleRebuild, and
 * rebuild makes the bar, the step and the button anew. next and back are the two ways between
 * steps, and the last next sends the ad. The store's created signal then starts completeCreated,
 * which shows the moderation dialog and opens the new ad.
 */
#include "billboard_create_page.h"

#include "zanth_billboards/pages/billboard_page.h"
#include "zanth_billboards/stores/billboard_create_state.h"
#include "zanth_billboards/stores/billboards_state.h"
#include "zanth_billboards/ui/billboard_card.h"
#include "zanth_billboards/ui/billboard_city_selection.h"
#include "zanth_billboards/ui/billboard_photo_carousel.h"
#include "zanth_billboards/ui/billboard_photo_tiles.h"
#include "zanth_billboards/ui/billboard_text_field.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/zanth_text_field_long.h"
#include "zanth_common/ui/primitives/focus_order.h"
#include "zanth_common/ui/kit/bubble_box.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_menu_list_tile.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/layout_helpers.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/growing_text_edit.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace zanth::billboards {

namespace {

constexpr int kCreatePhotoTile = 150;

TextStyle createHeadingStyle(const ZanthTheme& t) {
    return t.text(TextRole::headlineSmall).withColour(qcolor(t.colors().primaryText));
}
TextStyle createNoteStyle(const ZanthTheme& t) {
    return t.text(TextRole::bodySmall).withColour(qcolor(t.colors().typographyGrey));
}

// A choice among the step's tiles, framed green when it is the chosen one.
ZanthMenuListTile* createChoiceTile(KitContext& kit, const QString& title, bool chosen, std::function<void()> tap,
                              QWidget* parent, std::optional<QString> picture = std::nullopt) {
    // The frame and the object name are settled here once, so a tap moves the frame only because
    // the store's change leads to a rebuild with new tiles.
    ZanthMenuListTile::Settings settings;
    settings.title = title;
    settings.picture = std::move(picture);
    settings.semanticLabel = title;
    settings.onTap = std::move(tap);
    settings.borderColour = chosen ? qcolor(kit.theme().colors().accentText) : QColor(Qt::transparent);
    settings.borderWidth = chosen ? 2 : 0;
    auto* tile = new ZanthMenuListTile(kit, settings, parent);
    tile->setObjectName(chosen ? QStringLiteral("BillboardCreateChoiceChosen") : QStringLiteral("BillboardCreateChoice"));
    return tile;
}

} // namespace

// Sets up what stays for the page's whole life: the store, the scroll area, the empty boxes for
// step and button, and the bindings. The changing widgets are left to rebuild.
BillboardCreatePage::BillboardCreatePage(BillboardsPagesContext context, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("BillboardCreatePage"));
    BillboardsPagesContext* c = &m_context;
    m_state = std::make_unique<BillboardCreateState>(BillboardCreateState::Collaborators{
        m_context.repository, [c] { return c->own; }});
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(24, 16, 24, 24);
    bodyColumn->setSpacing(0);
    // The step's box stands above a stretch, so a short step keeps to the top. The button's box is
    // added to the outer layout, outside the scroll area, and stays in sight under a long step.
    m_stepBox = new QVBoxLayout;
    m_stepBox->setContentsMargins(0, 0, 0, 0);
    bodyColumn->addLayout(m_stepBox);
    bodyColumn->addStretch();
    QScrollArea* scroll = zanth::layout::transparentScrollArea(body, this);
    m_scroll = scroll;
    scroll->setAccessibleName(QStringLiteral("Создание объявления"));
    m_layout->addWidget(scroll, 1);
    m_buttonBox = new QVBoxLayout;
    m_buttonBox->setContentsMargins(24, 12, 24, 24);
    m_layout->addLayout(m_buttonBox);

    BillboardCreateState& state = *m_state;
    // The bindings are made once and on this very object, so the page relies on the store changing
    // its draft in place and not swapping it for another Billboard.
    Billboard& ad = state.billboard();
    // Whatever changes, the answer is the same full rebuild, so a new observable that affects the
    // look needs only one more line here. Several of them often change together; scheduleRebuild
    // merges those calls.
    bind(this, state.bindableCurrentStep(), [this](BillboardCreateSteps) { scheduleRebuild(); });
    bind(this, state.bindableIsValid(), [this](bool) { scheduleRebuild(); });
    bind(this, state.bindableIsLoading(), [this](bool) { scheduleRebuild(); });
    bind(this, state.bindableAttachFiles(), [this](const QList<PickedFile>&) { scheduleRebuild(); });
    bind(this, state.bindableCoverPhoto(), [this](const std::optional<PickedFile>&) { scheduleRebuild(); });
    bind(this, ad.bindableCategory(), [this](const std::optional<BillboardCategory>&) { scheduleRebuild(); });
    bind(this, ad.bindableOfferType(), [this](OfferType) { scheduleRebuild(); });
    bind(this, ad.bindableCity(), [this](const std::optional<City>&) { scheduleRebuild(); });
    // The categories may arrive after the page is open; this replaces the first step's empty
    // result with the tiles. Without a board there is nothing to wait for.
    if (m_context.board)
        bind(this, m_context.board->bindableAvailableCategory(), [this](const QList<BillboardCategory>&) { scheduleRebuild(); });
    connect(m_state.get(), &BillboardCreateState::created, this, &BillboardCreatePage::completeCreated);
    // Initialization may end after the page was closed, hence the check after the wait. The
    // rebuild there is explicit because the text fields' appearance is not among the bindings
    // above.
    QPointer<BillboardCreatePage> self(this);
    spawn(this, [self]() -> QCoro::Task<void> {
        auto initializing = self->m_state->initialize();
        co_await std::move(initializing);
        if (self)
            self->rebuild();
    }, "BillboardCreatePage::initialize");
    // Draws the page at once, without waiting for initialize; the fields may still be null at this
    // point.
    rebuild();
}

BillboardCreatePage::~BillboardCreatePage() {
    // The page's widgets bound to the fields go first; the fields then end with the store.
    delete m_step;
    m_step = nullptr;
    // The store's dispose is asynchronous and can last longer than the page, so ownership passes
    // from m_state to a shared pointer held by the task. The task is given no owner widget,
    // because this one is being destroyed.
    spawn(nullptr, [state = std::shared_ptr<BillboardCreateState>(m_state.release())]() -> QCoro::Task<void> {
        auto disposing = state->dispose();
        co_await std::move(disposing);
    }, "BillboardCreatePage::dispose");
}

// Puts the rebuild off to the event loop's next turn, for two reasons. A tap on a tile changes the
// store while that tile's handler is still running, and rebuilding at once would delete the tile
// under it. And one action may change several values: if the files, the cover and the validity all
// change, the first call starts the timer, the other two return, and the page is rebuilt once.
void BillboardCreatePage::scheduleRebuild() {
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the rebuild, so a change made during it can schedule another one instead
        // of being swallowed.
        m_pending = false;
        rebuild();
    });
}

// Draws the page from the store's present state and keeps nothing of its own between calls except
// a texts' step that still fits. It deletes widgets, so handlers inside the step must reach it
// through scheduleRebuild.
void BillboardCreatePage::rebuild() {
    KitContext& kit = *m_context.kit;
    BillboardCreateState& state = *m_state;
    const bool preview = state.currentStep() == BillboardCreateSteps::previewStep;
    delete m_bar;
    ZanthAppBar::Settings bar;
    bar.title = preview ? state.billboard().title() : QStringLiteral("Создание объявления");
    bar.backButtonKey = QStringLiteral("appBarBackKey");
    bar.onBack = [this] { back(); };
    auto* appBar = new ZanthAppBar(kit, bar, this);
    appBar->setObjectName(QStringLiteral("BillboardCreatePageBar"));
    m_bar = appBar;
    // Index 0 puts the new bar back above the scroll area; added at the end, it would land below
    // the button.
    m_layout->insertWidget(0, m_bar);

    // The texts' step keeps its fields while the user types into them.
    const bool keepStep = m_step && m_step->property("step").toInt() == int(state.currentStep()) &&
                          state.currentStep() == BillboardCreateSteps::titleAndDescriptionStep &&
                          m_step->property("city").toString() == state.cityController().text() &&
                          m_step->property("ready").toBool() == (state.titleField() != nullptr);
    // Typing can flip isValid and so cause a rebuild; a new step would then take the focus and the
    // cursor from the field. So with the same step, city text and field readiness only the bar and
    // the button are replaced. A newly picked city or fields that have just appeared still give a
    // new step. The other steps are made anew each time, as their frames and photos are fixed when
    // built.
    if (!keepStep) {
        delete m_step;
        // The step comes without a parent and gets one when it is added to the box below. The
        // number stored on it is what the next rebuild compares with the current step.
        m_step = buildStep();
        m_step->setProperty("step", int(state.currentStep()));
        m_stepBox->addWidget(m_step);
    }

    delete m_buttonHolder;
    m_buttonHolder = new QWidget(this);
    auto* column = new QVBoxLayout(m_buttonHolder);
    column->setContentsMargins(0, 0, 0, 0);
    ZanthActionButton::Settings button;
    button.text = preview ? QStringLiteral("Разместить объявление") : QStringLiteral("Продолжить");
    button.semanticLabel = button.text;
    button.loading = state.isLoading();
    // Without a handler a tap does nothing, which is how the button is held back while the step is
    // incomplete or the ad is being sent. next checks the same again.
    if (state.isValid() && !state.isLoading())
        button.onTap = [this] { next(); };
    m_button = new ZanthActionButton(kit, button, m_buttonHolder);
    m_button->setObjectName(QStringLiteral("BillboardCreateButton"));
    if (InkSurface* surface = m_button->surface())
        surface->setAccessibleName(*button.text);
    column->addWidget(m_button);
    m_buttonBox->addWidget(m_buttonHolder);
    // The bar, the step and the button are made anew at each step, after what stays: Tab reads
    // them from the top as they stand.
    chainTabOrder({m_bar, m_scroll, m_buttonHolder});
}

QWidget* BillboardCreatePage::buildStep() {
    switch (m_state->currentStep()) {
    case BillboardCreateSteps::categoriesStep:
        return categoriesStep();
    case BillboardCreateSteps::titleAndDescriptionStep:
        return textsStep();
    case BillboardCreateSteps::billboardTypeStep:
        return typeStep();
    case BillboardCreateSteps::attachPhotosStep:
        return photosStep(false);
    case BillboardCreateSteps::coverPhotoStep:
        return photosStep(true);
    case BillboardCreateSteps::previewStep:
        return previewStep();
    }
    // Reached only by a value outside the enumerators; it keeps m_step from being null in rebuild,
    // which uses it straight away.
    return new QWidget;
}

QWidget* BillboardCreatePage::categoriesStep() {
    KitContext& kit = *m_context.kit;
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("BillboardCreateCategories"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // No board, a list still on its way and a list that failed to load all come out empty here and
    // show the same message. The step then offers no category to choose.
    const QList<BillboardCategory> categories = m_context.board ? m_context.board->availableCategory() : QList<BillboardCategory>();
    if (categories.isEmpty()) {
        ZanthEmptyResult::Settings empty;
        empty.picture = QStringLiteral("packages/zanth_common/assets/images/dialogs/empty_results.png");
        empty.title = QStringLiteral("Не удалось загрузить категории");
        empty.description = QStringLiteral("Не удалось загрузить категории для создания объявления. Попробуйте создать объявление позднее.");
        empty.semanticLabel = *empty.title;
        column->addWidget(new ZanthEmptyResult(kit, empty, box));
        return box;
    }
    column->addWidget(themedText(kit, QStringLiteral("Выберите категорию"), &createHeadingStyle, box));
    column->addSpacing(8);
    const std::optional<BillboardCategory> chosen = m_state->billboard().category();
    // The tiles' handlers keep this plain pointer, which holds because the destructor deletes the
    // step before it lets go of the store. Each handler copies its category, since the list is
    // local to this method.
    BillboardCreateState* state = m_state.get();
    for (const BillboardCategory& category : categories)
        column->addWidget(createChoiceTile(kit, category.name.value_or(QString()), chosen && chosen->id == category.id,
                                     [state, category] { state->setBillboardCategory(category); }, box,
                                     QStringLiteral("packages/zanth_common/assets/images/billboards/folder.png")));
    return box;
}

QWidget* BillboardCreatePage::textsStep() {
    KitContext& kit = *m_context.kit;
    BillboardCreateState& state = *m_state;
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("BillboardCreateTexts"));
    // Remembers what the step was built from. rebuild compares both properties with the store to
    // decide whether these widgets can stay.
    box->setProperty("city", state.cityController().text());
    box->setProperty("ready", state.titleField() != nullptr);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(themedText(kit, QStringLiteral("Введите название и описание"), &createHeadingStyle, box));
    // Before the fields exist only the heading is shown. The step is then marked as not ready, so
    // the first rebuild after the fields appear replaces it with the full one.
    if (!state.titleField() || !state.descriptionField())
        return box;
    column->addWidget(billboardTextField(kit, *state.titleField(), BillboardText::title, QStringLiteral("BillboardCreateTitle"), box));
    column->addWidget(new BillboardCitySelection(kit, state, m_context.pickCity, QStringLiteral("BillboardCreateCity"), box));
    column->addWidget(billboardTextField(kit, *state.descriptionField(), BillboardText::description,
                                         QStringLiteral("BillboardCreateDescription"), box));
    return box;
}

QWidget* BillboardCreatePage::typeStep() {
    KitContext& kit = *m_context.kit;
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("BillboardCreateType"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(themedText(kit, QStringLiteral("Тип Объявления"), &createHeadingStyle, box));
    column->addSpacing(8);
    BillboardCreateState* state = m_state.get();
    // The order of this list is the order on the screen. Exactly the tile equal to the draft's
    // offer type is framed.
    for (OfferType type : {OfferType::give, OfferType::accept})
        column->addWidget(createChoiceTile(kit, offerTypeLabel(type), state->billboard().offerType() == type,
                                     [state, type] { state->setOfferType(type); }, box));
    return box;
}

// One grid serves two steps. While attaching, it begins with the tile for adding and each photo
// can be deleted; while choosing the cover, there is no such tile and a tap on a photo makes it
// the cover.
QWidget* BillboardCreatePage::photosStep(bool choosingCover) {
    KitContext& kit = *m_context.kit;
    BillboardCreateState* state = m_state.get();
    auto* box = new QWidget;
    box->setObjectName(choosingCover ? QStringLiteral("BillboardCreateCover") : QStringLiteral("BillboardCreatePhotos"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(themedText(kit, choosingCover ? QStringLiteral("Выберите обложку для объявления")
                                                    : QStringLiteral("Прикрепите фотографии"),
                                 &createHeadingStyle, box));
    auto* note = themedText(kit, QStringLiteral("К объявлению можно прикрепить до 10 фотографий в формате: PNG, JPG, JPEG. "
                                                "Размер одной фотографии не должен превышать 5 Мб."),
                            &createNoteStyle, box);
    note->setSoftWrap(true);
    column->addWidget(note);
    auto* grid = new QGridLayout;
    grid->setSpacing(12);
    // Counts the cells of a grid two columns wide. While attaching, the adding tile takes cell 0,
    // so three photos get 1, 2 and 3: row 0 column 1, row 1 column 0, row 1 column 1. While
    // choosing the cover, the first photo takes row 0 column 0.
    int at = 0;
    if (!choosingCover) {
        auto* add = new BillboardAddPhotoTile(kit, kCreatePhotoTile, 16, [this] { pickPhotos(); }, box);
        add->setObjectName(QStringLiteral("BillboardCreateAddPhoto"));
        grid->addWidget(add, 0, at++);
    }
    const std::optional<PickedFile> cover = state->coverPhoto();
    for (const PickedFile& file : state->attachFiles()) {
        BillboardPhotoTileSettings photo;
        photo.objectName = QStringLiteral("BillboardCreatePhoto");
        photo.source = QUrl::fromLocalFile(file.path).toString();
        photo.pickedFile = true;
        photo.name = file.name;
        // Marked in both steps, so after going back from the cover's step the user still sees
        // which photo was chosen. With no cover chosen no tile is marked.
        photo.isCover = cover && *cover == file;
        photo.size = kCreatePhotoTile;
        // The file is copied into the handler: deleting a photo changes the store's list, and a
        // reference into it would not survive that.
        if (choosingCover)
            photo.onTap = [state, file] { state->setCoverPhoto(file); };
        else
            photo.onDelete = [state, file] { state->deletePhoto(file); };
        InkSurface* tile = billboardPhotoTile(kit, photo, box);
        grid->addWidget(tile, at / 2, at % 2);
        ++at;
    }
    // An empty third column takes the spare width, so the two columns of tiles stay together on
    // the left.
    grid->setColumnStretch(2, 1);
    column->addLayout(grid);
    return box;
}

QWidget* BillboardCreatePage::previewStep() {
    KitContext& kit = *m_context.kit;
    BillboardCreateState* state = m_state.get();
    const Billboard& ad = state->billboard();
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("BillboardCreatePreview"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Without a cover the preview has no carousel and begins with the title.
    if (state->coverPhoto()) {
        BillboardPhotoCarousel::Settings photos;
        // The cover comes first in this list, so the carousel's index, the index kept in the store
        // and the one given to the viewer all count in this order and not in the order of
        // attaching.
        for (const PickedFile& file : state->coverFirstAttachFiles())
            photos.urls << QUrl::fromLocalFile(file.path).toString();
        photos.pickedFiles = true;
        // The shown photo is remembered in the store, as a rebuild replaces the carousel; the new
        // one starts where the old one stood.
        photos.index = state->currentIndex();
        photos.onIndexChanged = [state](int index) { state->setCurrentIndex(index); };
        auto* carousel = new BillboardPhotoCarousel(kit, photos, box);
        QPointer<BillboardPhotoCarousel> shown(carousel);
        if (m_context.openPhotos) {
            auto open = m_context.openPhotos;
            const QList<QString> urls = photos.urls;
            QPointer<BillboardCreatePage> self(this);
            // The viewer answers with the index it was closed at. Opened at 0 and closed at 2, it
            // moves both the store and the carousel to 2; closed at 0, it changes nothing.
            carousel->setOnTap([self, open, urls, state, shown](int index) {
                spawn(self, [self, open, urls, index, state, shown]() -> QCoro::Task<void> {
                    auto viewing = open(urls, index);
                    const int closedAt = co_await std::move(viewing);
                    // The page owns the store, so a page still alive means that state may be used.
                    // The carousel needs its own check: a rebuild during viewing replaces it, and
                    // then the index in the store is enough.
                    if (!self || closedAt == index)
                        co_return;
                    state->setCurrentIndex(closedAt);
                    if (shown)
                        shown->setIndex(closedAt);
                }, "BillboardCreatePage::openPhoto");
            });
        }
        column->addWidget(carousel);
        column->addSpacing(16);
    }
    // Taken from the text field, while the bar above takes its title from the draft; the two agree
    // because next hands the texts over before leaving their step.
    auto* title = themedText(kit, state->titleField() ? state->titleField()->text() : QString(), [](const ZanthTheme& t) {
        return t.text(TextRole::headlineSmall).withColour(qcolor(t.colors().primaryText));
    }, box);
    title->setObjectName(QStringLiteral("BillboardCreatePreviewTitle"));
    title->setMaxLines(3);
    title->setEllipsis(true);
    column->addWidget(title);
    const std::optional<ZanthUser> me = m_context.signedInUser ? m_context.signedInUser() : std::nullopt;
    addBillboardDetails(kit, column, box, ad, me, m_context.openUser);
    column->addSpacing(24);
    return box;
}

// Moves one step ahead, or sends the ad from the preview. Only the last case leaves the switch;
// the others return after setting the step, and the binding on the current step redraws the page.
void BillboardCreatePage::next() {
    BillboardCreateState& state = *m_state;
    if (!state.isValid() || state.isLoading() || m_busy)
        return;
    switch (state.currentStep()) {
    case BillboardCreateSteps::categoriesStep:
        state.setStep(BillboardCreateSteps::titleAndDescriptionStep);
        return;
    case BillboardCreateSteps::titleAndDescriptionStep:
        // Puts the texts into the draft before their step is left, since the preview's bar reads
        // the draft and not the fields. back does the same from this step.
        state.setTitleAndDescription();
        state.setStep(BillboardCreateSteps::billboardTypeStep);
        return;
    case BillboardCreateSteps::billboardTypeStep:
        state.setStep(BillboardCreateSteps::attachPhotosStep);
        return;
    case BillboardCreateSteps::attachPhotosStep:
        // With no photos there is no cover to choose, so that step is skipped. back makes the same
        // test from the preview; the two must be kept alike.
        state.setStep(state.attachFiles().isEmpty() ? BillboardCreateSteps::previewStep : BillboardCreateSteps::coverPhotoStep);
        return;
    case BillboardCreateSteps::coverPhotoStep:
        state.setStep(BillboardCreateSteps::previewStep);
        return;
    case BillboardCreateSteps::previewStep:
        break;
    }
    // Blocks both next and back from the tap until createBillboard has ended, in addition to the
    // store's own loading flag, so a second tap cannot send the ad twice. It is lifted without
    // looking at the result, which lets the user try again after a failure.
    m_busy = true;
    QPointer<BillboardCreatePage> self(this);
    // What follows a made ad runs on the store's created(), so a retry from the no-connection page
    // finishes the same way.
    spawn(this, [self]() -> QCoro::Task<void> {
        auto creating = self->m_state->createBillboard();
        co_await std::move(creating);
        if (self)
            self->m_busy = false;
    }, "BillboardCreatePage::create");
}

// Shows the moderation dialog, waits until it is closed, then opens the new ad's page and reports
// success. The wait keeps the new page from opening under the dialog.
void BillboardCreatePage::completeCreated(std::int64_t id) {
    // One ad, one completion: the page leaves with the first.
    if (m_completed)
        return;
    m_completed = true;
    BillboardsPagesContext context = m_context;
    spawn(this, [context, id]() -> QCoro::Task<void> {
        // From here the page goes: what follows reads only the copied context.
        if (context.showDialog) {
            ZanthAlertDialog::Settings dialog;
            dialog.title = QStringLiteral("Проверка объявления");
            dialog.description = QStringLiteral("Объявление будет опубликовано после прохождения модерации");
            dialog.customImage = ZanthAlertDialogCustomImage{
                QStringLiteral("packages/zanth_common/assets/images/billboards/billboard_create_success.png"), {}, {}};
            dialog.level = AlertLevel::info;
            dialog.format = AlertFormat::singleButton;
            dialog.confirmText = QStringLiteral("Хорошо");
            // The dialog's handlers must be set before the dialog is made, yet they need the
            // dialog itself to close it. They share this pointer, which is empty at first and
            // filled once the dialog exists; being a QPointer, it turns null if the dialog is
            // destroyed.
            auto shown = std::make_shared<QPointer<QWidget>>();
            KitContext* kit = context.kit;
            dialog.onConfirm = [kit, shown] { modalPop(*kit, *shown); };
            // Closing the dialog counts as confirming it: the ad is already made, so either way
            // the flow goes on to its page.
            dialog.onClose = dialog.onConfirm;
            auto* content = new ZanthAlertDialog(*context.kit, dialog);
            content->setObjectName(QStringLiteral("BillboardCreatedDialog"));
            *shown = content;
            auto showing = context.showDialog(content);
            co_await std::move(showing);
        }
        if (context.openCreated)
            context.openCreated(id);
        if (context.showSuccess)
            context.showSuccess(QStringLiteral("Объявление создано"));
    }, "BillboardCreatePage::completeCreated");
}

// The mirror of next; from the first step it closes the page instead. While an ad is being sent it
// does nothing, so the user cannot leave the preview in the middle of a request.
void BillboardCreatePage::back() {
    BillboardCreateState& state = *m_state;
    if (state.isLoading() || m_busy)
        return;
    switch (state.currentStep()) {
    case BillboardCreateSteps::categoriesStep:
        if (m_context.close)
            m_context.close(this, QVariant());
        return;
    case BillboardCreateSteps::titleAndDescriptionStep:
        // The texts are kept in this direction too, even when they are not yet valid: unlike next,
        // back does not ask isValid.
        state.setTitleAndDescription();
        state.setStep(BillboardCreateSteps::categoriesStep);
        return;
    case BillboardCreateSteps::billboardTypeStep:
        state.setStep(BillboardCreateSteps::titleAndDescriptionStep);
        return;
    case BillboardCreateSteps::attachPhotosStep:
        state.setStep(BillboardCreateSteps::billboardTypeStep);
        return;
    case BillboardCreateSteps::coverPhotoStep:
        state.setStep(BillboardCreateSteps::attachPhotosStep);
        return;
    case BillboardCreateSteps::previewStep:
        // Returns to the step the user came from: with photos the cover's, without them the
        // attaching one, as the cover's step was skipped on the way here.
        state.setStep(state.attachFiles().isEmpty() ? BillboardCreateSteps::attachPhotosStep : BillboardCreateSteps::coverPhotoStep);
        return;
    }
}

void BillboardCreatePage::pickCity() {
    // The selection exists only within the texts' step, once its fields are ready. In any other
    // step nothing is found and the call does nothing.
    if (auto* city = findChild<BillboardCitySelection*>())
        city->pick();
}

void BillboardCreatePage::pickPhotos() {
    BillboardCreateState* state = m_state.get();
    // The picked files go to the store and not to the grid; the new tiles come with the rebuild
    // that its change of files schedules. What addPhotos returns is passed back to the helper.
    pickBillboardPhotos(this, m_context.pickPhotos,
                        [state](QList<PickedFile> files) { return state->addPhotos(std::move(files)); });
}

} // namespace zanth::billboards
