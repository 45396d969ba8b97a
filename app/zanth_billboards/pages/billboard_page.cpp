/*
 * Shows one ad with its photos, details and the actions open to the viewer: editing and deleting
 * for the author, calling and writing for others. A BillboardState supplies the ad and the loading
 * flag; their changes pass through scheduleRebuild() to rebuild(), which remakes the app bar, the
 * body and the bottom bar. Longer actions run as spawned tasks that check a guarded pointer after
 * waiting, because the page may close meanwhile. The two free functions draw an ad's details
 * without needing the page.
 */
#include "billboard_page.h"

#include "zanth_billboards/stores/billboard_state.h"
#include "zanth_billboards/ui/billboard_card.h"
#include "zanth_billboards/ui/billboard_photo_carousel.h"
#include "zanth_billboards/ui/billboard_user_contact_card.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/layout_helpers.h"
#include "zanth_common/ui/kit/pull_to_refresh.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/ext_date_time.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::billboards {

namespace {

constexpr char32_t kEditGlyph = 59430;
constexpr char32_t kDeleteGlyph = 59486;
constexpr char32_t kPhoneGlyph = 59442;
constexpr char32_t kChatGlyph = 59522;

TextStyle greyStyle(const ZanthTheme& t) {
    return t.text(TextRole::bodyMedium).withColour(qcolor(t.colors().typographyGrey));
}
TextStyle bodyStyle(const ZanthTheme& t) {
    return t.text(TextRole::bodyLarge).withColour(qcolor(t.colors().primaryText));
}

QWidget* pageSkeleton(KitContext& kit, QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("BillboardPageSkeleton"));
    box->setAccessibleName(QStringLiteral("Загрузка"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    // Each pair is the height and corner radius of one placeholder block, from top to bottom.
    for (auto [height, radius] : {std::pair{200, 20}, {24, 4}, {16, 4}, {60, 8}, {16, 4}, {16, 4}, {72, 20}})
        column->addWidget(new BoxSkeleton(kit, 0, height, radius, box));
    column->addStretch();
    return box;
}

} // namespace

// Returns label and value pairs in a fixed order. A blank value drops its row, so an ad without an
// author has no "Офис" line and the others move up.
QList<QPair<QString, QString>> billboardSpecification(const Billboard& ad) {
    QList<QPair<QString, QString>> rows;
    // Trimming is only for the test: a value of spaces is left out, while a real one is kept as it
    // came.
    auto add = [&rows](const QString& label, const QString& value) {
        if (!value.trimmed().isEmpty())
            rows.append({label, value});
    };
    add(QStringLiteral("Категория"), ad.category() ? ad.category()->name.value_or(QString()) : QString());
    add(QStringLiteral("Офис"), ad.author() ? ad.author()->address.value_or(QString()) : QString());
    add(QStringLiteral("Тип объявления"), offerTypeLabel(ad.offerType()));
    add(QStringLiteral("Город"), ad.city() ? ad.city()->cityName.value_or(QString()) : QString());
    return rows;
}

// Appends to a column the caller owns, with box as the parent of the new widgets. It adds no
// stretch at the end, so the caller decides what follows.
void addBillboardDetails(KitContext& kit, QVBoxLayout* column, QWidget* box, const Billboard& ad,
                         const std::optional<ZanthUser>& contact, const std::function<void(QString upn)>& openUser) {
    // A blank description loses its heading and the gap above it; the text view below is still
    // added under its object name.
    if (!ad.description().trimmed().isEmpty()) {
        column->addSpacing(16);
        column->addWidget(themedText(kit, QStringLiteral("Описание"), &greyStyle, box));
    }
    auto* description = themedText(kit, ad.description(), &bodyStyle, box);
    description->setObjectName(QStringLiteral("BillboardDescription"));
    description->setSoftWrap(true);
    column->addWidget(description);
    column->addSpacing(16);
    for (const auto& [label, value] : billboardSpecification(ad)) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(themedText(kit, label, &greyStyle, box));
        auto* valueView = themedText(kit, value, &bodyStyle, box);
        valueView->setSoftWrap(true);
        // The stretch gives the value all the width its label leaves, and long values wrap within
        // it.
        row->addWidget(valueView, 1);
        column->addLayout(row);
        column->addSpacing(8);
    }
    // Without a contact both the card and the gap above it are left out.
    if (contact) {
        column->addSpacing(16);
        column->addWidget(new BillboardUserContactCard(kit, *contact, openUser, box));
    }
}

BillboardPage::BillboardPage(BillboardsPagesContext context, std::int64_t id, BillboardPtr handedIn, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("BillboardPage"));
    BillboardState::Collaborators c;
    c.repository = m_context.repository;
    BillboardsState* board = m_context.board;
    BillboardsMyState* own = m_context.own;
    // The getters hold copies of the pointers and not the page, so they do not reach back into
    // m_context.
    c.board = [board] { return board; };
    c.own = [own] { return own; };
    m_state = std::make_unique<BillboardState>(id, std::move(c));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // The body has a box of its own between the two bars: rebuild() inserts the app bar at index 0
    // and appends the bottom bar, so the order holds whichever part is replaced.
    m_bodyBox = new QVBoxLayout;
    m_bodyBox->setContentsMargins(0, 0, 0, 0);
    m_layout->addLayout(m_bodyBox, 1);
    // Bound before initialize() starts, so the changes it makes to the ad or to the loading flag
    // are followed.
    bind(this, m_state->bindableBillboard(), [this](const BillboardPtr&) { scheduleRebuild(); });
    bind(this, m_state->bindableIsLoading(), [this](bool) { scheduleRebuild(); });
    spawn(this, m_state->initialize(std::move(handedIn)), "BillboardPage::initialize");
    // Draws the state as it is now; what loads later arrives through the bindings.
    rebuild();
}

BillboardPage::~BillboardPage() { m_state->dispose(); }

// Decides which actions are shown. An ad that is not loaded or has no author counts as someone
// else's, and without a viewer getter the author is compared with an empty viewer.
bool BillboardPage::isOwn() const {
    const BillboardPtr ad = m_state->billboard();
    if (!ad || !ad->author())
        return false;
    const BillboardViewer viewer = m_context.viewer ? m_context.viewer() : BillboardViewer{};
    return ad->author()->isCurrentUser(viewer.upn, viewer.email);
}

void BillboardPage::openEditing() {
    // The ad is handed to the editing page as a shared object, so there is nothing to open until
    // it has loaded.
    const BillboardPtr ad = m_state->billboard();
    if (!ad || !m_context.openEditing)
        return;
    QPointer<BillboardPage> self(this);
    BillboardState* state = m_state.get();
    // A save reloads the ad here and in the lists that show it.
    auto saved = [self, state]() -> QCoro::Task<void> {
        // The callback travels to the editing page and may run after this page has closed. The
        // state belongs to this page, so the guard comes before the raw pointer is used.
        if (!self)
            co_return;
        auto reloading = state->refreshBillboard();
        co_await std::move(reloading);
    };
    spawn(this, m_context.openEditing(ad, saved), "BillboardPage::openEditing");
}

void BillboardPage::scheduleRebuild() {
    // The rebuild waits for the event loop for two reasons: changes that come together cost one
    // rebuild, and write() asks for one from the tap on a button that the rebuild deletes.
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        // Reset first, so a change that arrives while rebuilding is not lost.
        m_pending = false;
        rebuild();
    });
}

void BillboardPage::rebuild() {
    KitContext& kit = *m_context.kit;
    const BillboardPtr ad = m_state->billboard();
    const bool loading = m_state->isLoading();
    // An edit of the ad's fields shows at once.
    if (ad != m_followed) {
        // Remembering the ad keeps this to one set of bindings per object. Without it every
        // rebuild would bind the same fields again, and each edit would call back more and more
        // times.
        m_followed = ad;
        if (ad) {
            bind(this, ad->bindableTitle(), [this](const QString&) { scheduleRebuild(); });
            bind(this, ad->bindableCategory(), [this](const std::optional<BillboardCategory>&) { scheduleRebuild(); });
            bind(this, ad->bindableOfferType(), [this](OfferType) { scheduleRebuild(); });
            bind(this, ad->bindableCity(), [this](const std::optional<City>&) { scheduleRebuild(); });
        }
    }
    delete m_bar;
    ZanthAppBar::Settings bar;
    // Loading wins over the rest: the title is empty while loading, then it is the ad's own, or
    // "Ошибка" when no ad came.
    bar.title = loading ? QString() : ad ? ad->title() : QStringLiteral("Ошибка");
    bar.backButtonKey = QStringLiteral("appBarBackKey");
    // Editing and deleting appear only here, on the viewer's own ad; the bottom bar is built under
    // the opposite condition, so the two sets of actions never show together.
    if (!loading && ad && isOwn()) {
        auto icon = [&](char32_t glyph, const QString& name, std::function<void()> tap) {
            ZanthIconButton::Settings s;
            s.icon = glyph;
            s.iconSize = 20;
            s.size = 36;
            s.tooltip = name;
            s.semanticLabel = name;
            s.onTap = std::move(tap);
            auto* button = new ZanthIconButton(kit, s, this);
            button->setAccessibleName(name);
            if (InkSurface* surface = button->surface())
                surface->setAccessibleName(name);
            return button;
        };
        auto* edit = icon(kEditGlyph, QStringLiteral("Редактировать"), [this] { openEditing(); });
        edit->setObjectName(QStringLiteral("BillboardEditButton"));
        auto* remove = icon(kDeleteGlyph, QStringLiteral("Удалить"), [this] { askToDelete(); });
        remove->setObjectName(QStringLiteral("BillboardDeleteButton"));
        bar.actions = {edit, remove};
    }
    auto* appBar = new ZanthAppBar(kit, bar, this);
    appBar->setObjectName(QStringLiteral("BillboardPageBar"));
    m_bar = appBar;
    // The new bar is inserted at the front because the body, and perhaps the bottom bar, are
    // already in the layout.
    m_layout->insertWidget(0, m_bar);

    delete m_body;
    // The carousel was a child of the body just deleted. Null tells openPhoto() that there is none
    // unless buildContent() makes a new one.
    m_carousel = nullptr;
    // One of three bodies: the skeleton while loading, the "not found" message without an ad, or
    // the content. Each is made without a parent and passed to the scroll area.
    QWidget* inner = loading ? pageSkeleton(kit, nullptr)
                     : !ad   ? billboardsEmptyResult(kit, std::nullopt,
                                                     QStringLiteral("Упс, что-то пошло не так, объявление не найдено"), nullptr)
                             : buildContent(ad);
    QScrollArea* scroll = zanth::layout::transparentScrollArea(inner, this);
    scroll->setAccessibleName(QStringLiteral("Объявление"));
    scroll->setObjectName(QStringLiteral("BillboardPageBody"));
    BillboardState* state = m_state.get();
    // Attached to all three bodies, so pulling down also works on the "not found" message and
    // fetches the ad again.
    new PullToRefresh(scroll, [state] { return state->fetchBillboard(); }, qcolor(kit.theme().app().colorScheme.primary));
    m_body = scroll;
    m_bodyBox->addWidget(m_body);

    delete m_bottom;
    // Cleared because the branch below may not run; the next rebuild would otherwise delete the
    // old bar twice.
    m_bottom = nullptr;
    if (!loading && ad && !isOwn()) {
        m_bottom = buildBottomBar(ad);
        m_layout->addWidget(m_bottom);
    }
}

// Called with a loaded ad only. The widget it returns has no parent yet.
QWidget* BillboardPage::buildContent(const BillboardPtr& ad) {
    KitContext& kit = *m_context.kit;
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("BillboardPageContent"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    if (ad->hasPhotos()) {
        BillboardPhotoCarousel::Settings photos;
        const QString base = m_context.storageBase ? m_context.storageBase() : QString();
        for (const StorageFile& file : ad->billboardFiles().value_or(QList<StorageFile>()))
            photos.urls << file.url(base).toString();
        // The position lives in the state, not in the carousel, so it outlasts a rebuild: with the
        // third photo open, a changed title brings a new carousel that starts at index 2 again.
        photos.index = m_state->currentIndex();
        BillboardState* state = m_state.get();
        photos.onIndexChanged = [state](int index) { state->setCurrentIndex(index); };
        photos.onTap = [this](int index) { openPhoto(index); };
        m_carousel = new BillboardPhotoCarousel(kit, photos, box);
        column->addWidget(m_carousel);
        column->addSpacing(16);
    }
    auto* title = themedText(kit, ad->title(), [](const ZanthTheme& t) {
        return t.text(TextRole::titleLarge).withColour(qcolor(t.colors().primaryText));
    }, box);
    title->setObjectName(QStringLiteral("BillboardTitle"));
    title->setMaxLines(3);
    title->setEllipsis(true);
    column->addWidget(title);
    column->addSpacing(4);
    // The creation time is turned to local time before it is formatted; without one the line stays
    // empty.
    auto* date = themedText(kit, ad->created() ? ExtDateTime::ruDayMonthNameYearTime(ad->created()->toLocalTime()) : QString(),
                            [](const ZanthTheme& t) { return greyStyle(t).withSize(12); }, box);
    column->addWidget(date);
    addBillboardDetails(kit, column, box, *ad, ad->author(), m_context.openUser);
    column->addSpacing(24);
    column->addStretch();
    return box;
}

QWidget* BillboardPage::buildBottomBar(const BillboardPtr& ad) {
    KitContext& kit = *m_context.kit;
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("BillboardPageActions"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(24, 24, 24, 32);
    row->setSpacing(12);
    // The call button is left out when the state has no phone number for the author.
    const auto phone = m_state->authorPhone();
    if (phone) {
        ZanthActionButton::Settings call;
        call.text = QStringLiteral("Позвонить");
        call.semanticLabel = QStringLiteral("Позвонить");
        call.icon = kPhoneGlyph;
        call.type = ZanthActionButtonType::outlined;
        call.onTap = [this] { this->call(); };
        auto* button = new ZanthActionButton(kit, call, bar);
        button->setObjectName(QStringLiteral("BillboardCallButton"));
        if (InkSurface* surface = button->surface())
            surface->setAccessibleName(QStringLiteral("Позвонить"));
        row->addWidget(button, 1);
    }
    // An empty id means the author cannot be written to: either there is no author, or no id came
    // back for them.
    const QString userId = ad->author() && m_context.matrixUserId ? m_context.matrixUserId(*ad->author()) : QString();
    if (!userId.isEmpty()) {
        ZanthActionButton::Settings write;
        write.text = QStringLiteral("Написать");
        write.semanticLabel = QStringLiteral("Написать");
        write.icon = kChatGlyph;
        // The button is remade while a chat is being created, so its loading look comes from the
        // page's flag.
        write.loading = m_writing;
        write.onTap = [this] { this->write(); };
        auto* button = new ZanthActionButton(kit, write, bar);
        button->setObjectName(QStringLiteral("BillboardWriteButton"));
        if (InkSurface* surface = button->surface()) {
            surface->setObjectName(QStringLiteral("BillboardWriteSurface"));
            surface->setAccessibleName(QStringLiteral("Написать"));
        }
        row->addWidget(button, 1);
    } else if (ad->author()) {
        // Takes the place of the missing write button, so a lone call button keeps about half of
        // the row instead of filling it.
        row->addStretch(1);
    }
    // The margins alone take 24 + 32 = 56, which is the height without an author. With one, 48
    // more are kept for the buttons, even if neither was added.
    bar->setMinimumHeight(ad->author() ? 104 : 56);
    return bar;
}

void BillboardPage::call() {
    const auto phone = m_state->authorPhone();
    // Any failed link ends in the same message: no number, no way to call, or a call that was
    // refused. The order matters, as the number is read only after it is known to exist.
    const bool placed = phone && m_context.callTo && m_context.callTo(*phone);
    if (!placed && m_context.showMessage)
        m_context.showMessage(QStringLiteral("Невозможно выполнить звонок"));
}

void BillboardPage::write() {
    const BillboardPtr ad = m_state->billboard();
    if (m_writing || !ad || !ad->author() || !m_context.createDirectChat || !m_context.matrixUserId)
        return;
    // A chat may also be in creation from elsewhere, which m_writing does not know of; then this
    // tap does nothing.
    if (m_context.isCreatingDirectChat && m_context.isCreatingDirectChat())
        return;
    const QString userId = m_context.matrixUserId(*ad->author());
    if (userId.isEmpty())
        return;
    // Raised before the task starts, so a second tap is turned away, and the rebuild shows the
    // button as loading.
    m_writing = true;
    scheduleRebuild();
    QPointer<BillboardPage> self(this);
    // The function is copied into the task, so starting it does not read the page's context.
    spawn(this, [self, userId, create = m_context.createDirectChat]() -> QCoro::Task<void> {
        auto creating = create(userId);
        const DirectChatOutcome outcome = co_await std::move(creating);
        if (!self)
            co_return;
        // Lowered before the outcome is looked at, so the button works again after success and
        // failure alike.
        self->m_writing = false;
        self->scheduleRebuild();
        // Success needs both a room and an empty error. A room that comes with an error, or
        // neither of the two, goes on to the error message.
        if (outcome.roomId && outcome.error.isEmpty()) {
            if (self->m_context.openRoom)
                self->m_context.openRoom(*outcome.roomId);
            co_return;
        }
        if (self->m_context.showError) {
            auto showing = self->m_context.showError(QStringLiteral("Не удалось создать чат"), outcome.error, outcome.requestId);
            co_await std::move(showing);
        }
    }, "BillboardPage::write");
}

void BillboardPage::openPhoto(int index) {
    const BillboardPtr ad = m_state->billboard();
    if (!ad || !m_context.openPhotos)
        return;
    // Collected in the same order as for the carousel, so the tapped index points to the same
    // photo in the viewer.
    QList<QString> urls;
    const QString base = m_context.storageBase ? m_context.storageBase() : QString();
    for (const StorageFile& file : ad->billboardFiles().value_or(QList<StorageFile>()))
        urls << file.url(base).toString();
    QPointer<BillboardPage> self(this);
    spawn(this, [self, urls, index, open = m_context.openPhotos]() -> QCoro::Task<void> {
        auto opening = open(urls, index);
        const int shown = co_await std::move(opening);
        // The viewer returns the photo it was left on. Opened at 1 and closed at 3, it moves the
        // page to 3; closed where it began, it changes nothing.
        if (!self || shown == index)
            co_return;
        // The state is set as well as the carousel, so a later rebuild starts from the same photo.
        // The carousel is read from the page after the wait, since a rebuild may have replaced or
        // removed it meanwhile.
        self->m_state->setCurrentIndex(shown);
        if (self->m_carousel)
            self->m_carousel->setIndex(shown);
    }, "BillboardPage::openPhoto");
}

void BillboardPage::askToDelete() {
    if (m_deleting || !m_context.showDialog)
        return;
    KitContext& kit = *m_context.kit;
    ZanthAlertDialog::Settings dialog;
    dialog.title = QStringLiteral("Удалить объявление");
    dialog.description = QStringLiteral("Вы действительно хотите удалить объявление?");
    dialog.customImage = ZanthAlertDialogCustomImage{
        QStringLiteral("packages/zanth_common/assets/images/billboards/billboard_delete_attention.png"), {}, {}};
    dialog.level = AlertLevel::info;
    dialog.format = AlertFormat::doubleButton;
    dialog.confirmText = QStringLiteral("Да");
    dialog.cancelText = QStringLiteral("Отмена");
    // The handlers are part of the settings and so are made before the dialog itself. They share
    // this pointer, which is filled once the dialog exists and turns null if it is destroyed.
    auto shown = std::make_shared<QPointer<QWidget>>();
    KitContext* kitPtr = &kit;
    QPointer<BillboardPage> self(this);
    // Needs only the kit and the dialog, so cancelling does not depend on the page. Closing the
    // dialog does the same.
    dialog.onCancel = [kitPtr, shown] { modalPop(*kitPtr, *shown); };
    dialog.onClose = dialog.onCancel;
    dialog.onConfirm = [self, kitPtr, shown] {
        // Repeated taps on "Да" are ignored while a removal is running.
        if (!self || self->m_deleting)
            return;
        self->m_deleting = true;
        spawn(self, [self, kitPtr, shown]() -> QCoro::Task<void> {
            auto removing = self->m_state->removeBillboard();
            const bool removed = co_await std::move(removing);
            if (!self)
                co_return;
            // Lowered before the result is checked, so after a failure the open dialog can be
            // confirmed again.
            self->m_deleting = false;
            // A failure leaves the dialog open.
            if (!removed)
                co_return;
            modalPop(*kitPtr, *shown);
            // A copy, because closing may destroy the page, and the success message is still read
            // from the context afterwards.
            BillboardsPagesContext context = self->m_context;
            if (context.close)
                context.close(self, QVariant());
            if (context.showSuccess)
                context.showSuccess(QStringLiteral("Объявление удалено"));
        }, "BillboardPage::delete");
    };
    auto* content = new ZanthAlertDialog(kit, dialog);
    content->setObjectName(QStringLiteral("BillboardDeleteDialog"));
    *shown = content;
    // Shown last, when the shared pointer already holds the dialog, so its buttons have something
    // to close.
    spawn(this, [show = m_context.showDialog, content]() -> QCoro::Task<void> {
        auto showing = show(content);
        co_await std::move(showing);
    }, "BillboardPage::askToDelete");
}

} // namespace zanth::billboards
