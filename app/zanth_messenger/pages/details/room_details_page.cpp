/*
 * Shows the details of one room: an app bar, a pinned player, and a scroll view whose header
 * collapses under a tab bar with the room's attached contents. The constructor builds the fixed
 * parts and binds to the room details store, the room's state and the messenger's root state;
 * changes then lead to a new app bar, a queued new header, or a check that the room is still
 * there. The measured header height flows back to the scroll view and the store, which lets the
 * tab bar be pinned. Work that can outlast the page runs on the router or application and holds
 * guarded pointers, and the destructor ends the bindings before it gives up the store.
 */
#include "room_details_page.h"

#include "room_details_header_section.h"

#include "zanth_common/ui/primitives/focus_order.h"

#include "zanth_common/stores/base/tab_controller.h"
#include "zanth_common/utils/async/dispose_then_delete.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/navigation/dispatching_observer.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/collapsing_scroll_view.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/measure_widget.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_circular_button_with_progress.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_kit_hooks.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_tab_bar.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_media/module/viewer_navigation.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/models/user.h"
#include "zanth_messenger/pages/attached/room_attached_contents_view.h"
#include "zanth_messenger/pages/room_page_dialogs.h"
#include "zanth_messenger/router/redirects.h"
#include "zanth_messenger/stores/messenger_actions_state.h"
#include "zanth_messenger/stores/messenger_state.h"
#include "zanth_messenger/stores/room_attached/room_attached_contents_state.h"
#include "zanth_messenger/stores/room_details_state.h"
#include "zanth_messenger/stores/room_membership_state.h"
#include "zanth_messenger/stores/room_state.h"
#include "zanth_messenger/ui/avatars/messenger_avatar.h"
#include "zanth_messenger/ui/dialogs/messenger_dialogs.h"
#include "zanth_messenger/ui/messages/message_text_runs.h"
#include "zanth_messenger/ui/player/zanth_pinned_media_player.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::messenger {

namespace {

constexpr int kDetailsTabBarHeight = 38;
constexpr char32_t kSettingsGlyph = 0xE951;
constexpr char32_t kInviteGlyph = 0xE8B1;
constexpr char32_t kCardGlyph = 0xE823;
constexpr char32_t kSearchGlyph = 0xE958;
constexpr char32_t kSoundGlyph = 0xE804;
constexpr char32_t kMutedGlyph = 0xE830;
constexpr char32_t kModeratorsGlyph = 0xE8CA;
constexpr char32_t kLeaveGlyph = 0xE941;
constexpr char32_t kContactGlyph = 0xE85D;
constexpr char32_t kLinkGlyph = 0xE807;
constexpr char32_t kKickedGlyph = 0xE96A;


// The header's place in the view. The header keeps the height it was laid out at and slides up
// under the app bar as its place shrinks, rather than being squeezed into it.
class DetailsHeaderSlide : public QWidget {
public:
    using QWidget::QWidget;

    // Takes the header as a child and shows it. For a measured header the filter goes on the
    // wrapped child, since that is the widget whose blocks change. Null only forgets the old
    // header.
    void setHeader(QWidget* header) {
        m_header = header;
        if (!header)
            return;
        header->setParent(this);
        if (auto* measured = qobject_cast<MeasureWidget*>(header); measured && measured->child())
            measured->child()->installEventFilter(this);
        place();
        header->show();
    }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A block of the header changed its height: the header is laid out again at its new one.
        if (event->type() == QEvent::LayoutRequest)
            QTimer::singleShot(0, this, [this] { place(); });
        return QWidget::eventFilter(watched, event);
    }

private:
    // Aligns the header's bottom edge with the bottom of this widget. A header 300 high in a place
    // of 200 lands at y = -100, so its top is what disappears first. Its height comes from the
    // current width when the header's layout depends on it.
    void place() {
        if (!m_header)
            return;
        const int w = width();
        const int h = m_header->hasHeightForWidth() ? m_header->heightForWidth(w) : m_header->sizeHint().height();
        m_header->setGeometry(0, height() - h, w, h);
    }

    QPointer<QWidget> m_header;
};

} // namespace

// The kit, the root and the room's state are dereferenced without a check, so they must exist
// before the page is made. The router and the modals may be null; the handlers here test for that.
RoomDetailsPage::RoomDetailsPage(RoomDetailsPageContext context, QString roomId, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)), m_roomId(std::move(roomId)) {
    setObjectName(QStringLiteral("RoomDetailsPage"));
    KitContext& kit = *m_context.kit;
    MessengerState& root = *m_context.root;
    // Made before the widgets, because rebuildAppBar further down already reads the title, the
    // sticky flag and the edit right from it.
    m_store = std::make_unique<RoomDetailsState>(m_roomId, root);
    RoomState& roomState = *root.getRoomState(m_roomId);

    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);

    // An empty holder that stays for the page's whole life. rebuildHeader puts each new header
    // into it, so the scroll view keeps the same header widget throughout.
    m_slide = new DetailsHeaderSlide;
    m_slide->setObjectName(QStringLiteral("RoomDetailsPage__header"));

    RoomAttachedContentsState& attached = roomState.attachedContentsState();
    TabController* controller = attached.createTabController();
    ZanthTabBar::Settings tabs;
    tabs.titles = RoomAttachedContentsView::tabTitles();
    tabs.selectedIndex = controller->index();
    tabs.controller = controller;
    // The bar's 38 hold the tabs, their indicator and the line under them.
    tabs.tabHeight = kDetailsTabBarHeight - ZanthTabBar::indicatorWeight - 1;
    tabs.tabPadding = QMargins(12, 0, 12, 0);
    tabs.onTap = [this](int index) { tapTab(index); };
    auto* tabBar = new ZanthTabBar(kit, tabs);
    m_tabs = tabBar;
    m_tabs->setObjectName(QStringLiteral("RoomDetailsPage__tabs"));
    m_tabs->setFixedHeight(kDetailsTabBarHeight);
    // The bar colours its titles once; the chosen one stays in the text colour as the choice moves.
    const auto inkTitles = [tabBar, &kit, count = int(tabs.titles.size())](int selected) {
        for (int i = 0; i < count; ++i) {
            if (TextView* title = tabBar->title(i)) {
                TextStyle style = title->style();
                style.colour = qcolor(i == selected ? kit.theme().colors().bodyText : kit.theme().colors().hintText);
                title->setStyle(style);
            }
        }
    };
    connect(controller, &TabController::indexChanged, tabBar, inkTitles);
    // The signal reports changes only, so the tab chosen at the start is coloured by hand.
    inkTitles(controller->index());
    // A copy of the hooks from the context in which only the gallery opening is replaced; the
    // others reach the attached contents as they were given.
    RoomAttachedContentsView::Hooks hooks = m_context.attached;
    ZanthRouter* router = m_context.router;
    hooks.openGallery = [router](const QList<PhotoMessage>& photos, int index) {
        if (!router)
            return;
        mnav::PhotoGalleryOptions options;
        options.initialIndex = index;
        auto opening = mnav::goToEventPhotoGallery(*router, photos, options);
        // Spawned on the router and capturing nothing of the page, so the opening doesn't depend
        // on the page's lifetime.
        spawn(router, [opening = std::move(opening)]() mutable -> QCoro::Task<void> { co_await std::move(opening); },
              "RoomDetailsPage: gallery");
    };
    m_attached = new RoomAttachedContentsView(kit, attached, hooks);

    // The header's height is known only once it has been laid out; until then it takes none.
    CollapsingScrollView::Settings view;
    view.header = m_slide;
    view.maxExtent = 0;
    view.minExtent = 0;
    view.pinned = {m_tabs};
    view.content = m_attached;
    view.zoomOnOverscroll = false;
    m_view = new CollapsingScrollView(std::move(view));
    m_view->setObjectName(QStringLiteral("RoomDetailsPage__scroll"));

    // Called while the column is still empty, which puts the app bar first; the player and then
    // the stretching scroll view are added below it.
    rebuildAppBar();
    m_player = new ZanthPinnedMediaPlayer(kit, root.mediasState());
    m_player->setObjectName(QStringLiteral("ZanthPinnedMediaPlayer"));
    m_column->addWidget(m_player);
    m_column->addWidget(m_view, 1);

    RoomDetailsScrollController* scroller = nullptr;
    spawn(m_store.get(), m_store->initialize(), "RoomDetailsPage: initialize");
    scroller = m_store->scrollController();
    // There may be no controller, and then neither the scroll link nor the first pinning is set
    // up.
    if (scroller) {
        // The controller belongs to the store and the view to the page, so the two callbacks hold
        // a guarded pointer: with the view gone the offset reads as 0 and setting it does nothing.
        QPointer<CollapsingScrollView> scroll(m_view);
        scroller->attach({[scroll] { return scroll ? scroll->offset() : 0.0; },
                          [scroll](double offset) {
                              if (scroll)
                                  scroll->setOffset(offset);
                          }});
        connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, scroller,
                &RoomDetailsScrollController::notifyScrolled);
        // The saved room has no header: the tab bar starts under the app bar.
        if (!m_store->showHeader())
            m_store->pinTabbar();
    }

    // A new title is written into the existing bar, which is cheaper than a rebuild and keeps the
    // bar's buttons and their focus. The accessible name is a separate copy and has to follow.
    m_bindings.push_back(bind(this, m_store->bindableAppbarTitle(), [this](const QString& title) {
        if (auto* bar = qobject_cast<ZanthAppBar*>(m_appBar))
            bar->titleView()->setText(title);
        if (m_appBar)
            m_appBar->setAccessibleName(title);
    }));
    // Stuck, the tab bar continues the app bar, which then casts no shadow over it.
    m_bindings.push_back(bind(this, m_store->bindableIsTabbarSticky(), [this](bool) { rebuildAppBar(); }));
    m_bindings.push_back(bindAll(this, {m_store->bindableRoom(), m_store->bindableShowHeader()}, [this] {
        rebuildAppBar();
        rebuildHeader();
    }));
    if (const RoomPtr room = m_store->room()) {
        // Changes to the room's own data may alter the header and also end the user's access,
        // hence both calls. rebuildHeader only queues its work, so a sync that touches several of
        // these values in one go still gives one rebuild.
        m_bindings.push_back(bindAll(this,
                {room->bindableMembers(), room->bindablePowerLevels(), room->bindableIsMuted(), room->bindableTopic(),
                 room->bindableRules(), room->bindableTitle(), room->bindableAvatarUri(), room->bindableMembership()},
                [this] {
                    rebuildHeader();
                    checkRoomAvailable();
                }));
    }
    // A mute request in progress shows as loading on the sound button, which is drawn only when
    // the header is built.
    m_bindings.push_back(bind(this, root.actionsState().bindableRoomMuteNetworkStateMap(), [this](const auto&) { rebuildHeader(); }));
    m_bindings.push_back(bind(this, roomState.bindableIsKickedFromRoom(), [this](bool) { checkRoomAvailable(); }));
    m_bindings.push_back(bind(this, roomState.bindableHasNetworkError(), [this](bool) { showRoomError(); }));
    m_bindings.push_back(bind(this, root.bindableRooms(), [this](const auto&) { checkRoomAvailable(); }));
}

// The order matters. Bindings end first, so changes made while the store is disposed can't call
// into a page being destroyed. The scroll callbacks are detached next, while the store can still
// be asked for its controller. Only then is the store handed over for disposal.
RoomDetailsPage::~RoomDetailsPage() {
    for (Binding& binding : m_bindings)
        binding.reset();
    if (RoomDetailsScrollController* scroller = m_store->scrollController())
        scroller->detach();
    disposeThenDelete(m_store, "RoomDetailsPage: dispose");
}

// Reads the text actually shown in the bar, not the store's title; empty when there is no bar.
QString RoomDetailsPage::appBarTitle() const {
    auto* bar = qobject_cast<ZanthAppBar*>(m_appBar);
    return bar ? bar->titleView()->text() : QString();
}

// Makes a whole new bar from the store's current state. It runs once from the constructor and
// again whenever the room, the header's visibility or the sticky flag changes, so nothing set on a
// bar from outside survives.
void RoomDetailsPage::rebuildAppBar() {
    KitContext& kit = *m_context.kit;
    ZanthAppBar::Settings settings;
    settings.title = m_store->appbarTitle();
    settings.elevation = m_store->isTabbarSticky() ? 0 : 8;
    settings.shadow = !m_store->isTabbarSticky();
    ZanthRouter* router = m_context.router;
    settings.onBack = [router] {
        if (router)
            router->pop();
    };
    if (m_store->canEdit()) {
        ZanthIconButton::Settings edit;
        edit.icon = kSettingsGlyph;
        edit.iconSize = 24;
        edit.size = 40;
        // The tap handler reaches the store through the page, so it needs a guarded pointer to it,
        // unlike the back handler, which holds the router alone.
        QPointer<RoomDetailsPage> self(this);
        edit.onTap = [self, router] {
            if (!self || !router)
                return;
            // The room is read at the time of the tap, so the editor opens with the store's
            // present room and not with the one known when the bar was built.
            const RoomPtr room = self->m_store->room();
            if (!room)
                return;
            // Channels and groups have different editors; a room that is neither opens nothing.
            if (room->isChannel()) {
                mnav::goToChannelCreateOrEditPage(*router, room);
            } else if (room->isGroup()) {
                auto opening = mnav::goToGroupCreateAndUpdatePage(*router, room);
                spawn(router,
                      [opening = std::move(opening)]() mutable -> QCoro::Task<void> { co_await std::move(opening); },
                      "RoomDetailsPage: group settings");
            }
        };
        auto* button = new ZanthIconButton(kit, edit);
        button->setObjectName(QStringLiteral("RoomDetailsPage__settings"));
        button->setAccessibleName(QStringLiteral("Настройки"));
        settings.actions.append(button);
    }
    auto* bar = new ZanthAppBar(kit, settings);
    bar->setObjectName(QStringLiteral("RoomDetailsPage__appBar"));
    bar->setAccessibleName(settings.title);
    if (m_appBar) {
        m_column->replaceWidget(m_appBar, bar);
        delete m_appBar;
    } else {
        m_column->insertWidget(0, bar);
    }
    m_appBar = bar;
    // Made anew as the title changes: its buttons go back to their place in Tab, before the header.
    keepTabOrderOfTree(bar);
}

// False from construction until the first queued rebuild has run, and after a rebuild that found
// no header to show.
bool RoomDetailsPage::showsHeader() const {
    return m_header != nullptr;
}

// Looks the button up by object name, so a rename in rebuildAppBar has to be made here too.
bool RoomDetailsPage::showsSettingsButton() const {
    return m_appBar && m_appBar->findChild<QWidget*>(QStringLiteral("RoomDetailsPage__settings")) != nullptr;
}

// Tells whether the block exists, not whether it has rows: rebuildHeader adds the block as soon as
// participants may be seen, even with both counts at zero.
bool RoomDetailsPage::showsMembersBlock() const {
    return m_header && m_header->findChild<QWidget*>(QStringLiteral("RoomDetailsHeader__members")) != nullptr;
}

// Judged from the tab bar's actual position and not from the store's sticky flag.
bool RoomDetailsPage::isTabbarStuck() const {
    return m_view && m_tabs->geometry().top() <= 0;
}

// Uses the property set in buildActions, because the accessible name can differ from the label, as
// it does for the leave button.
QStringList RoomDetailsPage::actionLabels() const {
    QStringList labels;
    if (!m_header)
        return labels;
    for (ZanthCircularButtonWithProgress* button : m_header->findChildren<ZanthCircularButtonWithProgress*>())
        labels.append(button->property("actionLabel").toString());
    return labels;
}

// Gives the titles as they were passed in, not in the capitals on screen. The link block is
// included, since its title is made by the same function as the others.
QStringList RoomDetailsPage::sectionTitles() const {
    QStringList titles;
    if (!m_header)
        return titles;
    for (TextView* view : m_header->findChildren<TextView*>(QStringLiteral("RoomDetailsHeader__sectionTitle")))
        titles.append(view->property("sectionTitle").toString());
    return titles;
}

// Tapping a tab also scrolls the header away, so the chosen contents start right under the app
// bar.
void RoomDetailsPage::tapTab(int index) {
    RoomState* room = m_context.root->getRoomState(m_roomId);
    room->attachedContentsState().onTabItemTapped(index);
    m_store->pinTabbar();
}

// Called by the measuring wrapper of the header, and with 0 when there is no header. A header of
// 420 gives the view a place that shrinks from 420 to 0.
void RoomDetailsPage::headerMeasured(double height) {
    // The view first makes room for the header, so that pinning can scroll all of it away.
    m_view->setExtents(height, 0);
    m_store->setHeaderHeight(height);
}

void RoomDetailsPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The attached contents are told the width of the whole window, which can be larger than the
    // page's own; the page's width is used only when there is no window.
    if (m_attached)
        m_attached->setWindowWidth(window() ? window()->width() : width());
}

// Leaves the page once the room can no longer be shown. A room not yet initialised keeps the page
// open, as does an available room the user wasn't removed from; an unavailable room or a removal
// closes it. m_leaving is never reset, so the several bindings that call this start only one
// departure.
void RoomDetailsPage::checkRoomAvailable() {
    if (m_leaving)
        return;
    RoomState* room = m_context.root->getRoomState(m_roomId);
    // A room the user was removed from moves into the archive with the same sync, so it still
    // counts as available: the removal itself says the page has nothing left to show.
    if (!room->isRoomInitialized() || (room->isRoomAvailable() && !room->isKickedFromRoom()))
        return;
    m_leaving = true;
    QPointer<RoomState> target(room);
    ZanthRouter* router = m_context.router;
    ZanthModals* modals = m_context.modals;
    // The page may be destroyed by the very navigation started here, so the timer hangs on the
    // router, or on the application without one, and the lambda captures no page pointer.
    QObject* context = router ? static_cast<QObject*>(router) : static_cast<QObject*>(qApp);
    QTimer::singleShot(0, context, [router, modals, target] {
        // Read first: going back may release the room's open store with its flag.
        const bool kicked = target && target->isKickedFromRoom();
        // Cleared before navigating, while the state is known to exist, so the same removal isn't
        // reported again for this room. The change may call checkRoomAvailable once more, where
        // m_leaving stops it.
        if (target)
            target->setKickedFromRoom(false);
        if (router)
            nav::popUntilFirstRoute(*router);
        if (kicked && modals) {
            ZanthModals::SnackBarOptions options;
            options.iconData = kKickedGlyph;
            modals->showZanthSnackBar(QStringLiteral("Вы были исключены из комнаты"), options);
        }
    });
}

// A failure of what the room's store did for this page (an invitation, a pin) is told once, and
// forgotten when its dialog closes.
void RoomDetailsPage::showRoomError() {
    RoomState* room = m_context.root->getRoomState(m_roomId);
    // The binding also fires when the error is cleared, and that call ends here. m_roomErrorShown
    // holds back a second dialog while the first is queued or open.
    if (!room->hasNetworkError() || m_roomErrorShown || !m_context.modals)
        return;
    m_roomErrorShown = true;
    QPointer<RoomDetailsPage> self(this);
    QPointer<RoomState> target(room);
    // Both the page and the room's state may go before the timer fires or while the dialog is
    // open, so they are tested at the start and again after the wait.
    QTimer::singleShot(0, this, [self, target] {
        if (!self || !target)
            return;
        spawn(
            self.data(),
            [self, target]() -> QCoro::Task<void> {
                auto showing = showRoomPageFailure(self->m_context.modals, *self->m_context.kit,
                                                   QStringLiteral("Произошла ошибка"), target->error(),
                                                   target->requestId());
                co_await std::move(showing);
                // The error is cleared while m_roomErrorShown is still set, and the flag is
                // released after that, so that a later failure can open its own dialog.
                if (target)
                    target->clearError();
                if (self)
                    self->m_roomErrorShown = false;
            },
            "RoomDetailsPage: room error");
    });
}

// Queues one rebuild for the next turn of the event loop. Three changes in a row, say to members,
// topic and mute, set the flag once and build the header once. The timer belongs to the page, so a
// page destroyed in between drops the rebuild.
void RoomDetailsPage::rebuildHeader() {
    if (m_headerQueued)
        return;
    m_headerQueued = true;
    QTimer::singleShot(0, this, [this] {
        // Reset before building, so that a change caused by the build itself can queue another
        // one.
        m_headerQueued = false;
        KitContext& kit = *m_context.kit;
        const ZanthTheme& theme = kit.theme();
        // The old header goes before the checks below, so an early return leaves none and
        // showsHeader reports that. The slide holds a guarded pointer, which becomes null by
        // itself.
        delete m_header;
        m_header = nullptr;
        const RoomPtr room = m_store->room();
        RoomState& roomState = *m_context.root->getRoomState(m_roomId);
        if (!m_store->showHeader() || !room) {
            // Without a header its place in the scroll view shrinks to nothing, and the tab bar is
            // pinned at once under the app bar.
            headerMeasured(0);
            m_store->pinTabbar();
            return;
        }
        auto* header = new QWidget;
        header->setObjectName(QStringLiteral("RoomDetailsHeader"));
        auto* column = new QVBoxLayout(header);
        column->setContentsMargins(0, 24, 0, 24);
        column->setSpacing(24);

        MessengerAvatar::Settings avatar = MessengerAvatar::forRoom(*room, 80);
        const std::optional<QString> link = m_store->avatarLink();
        ZanthRouter* router = m_context.router;
        // The avatar reacts to taps only if there is a picture to open and modals to show it over;
        // otherwise no handler is set.
        if (ZanthModals* shownOver = m_context.modals; link && shownOver) {
            // The one picture in the gallery, under the room's title.
            PhotoGalleryState::Params gallery;
            gallery.urls = {*link};
            gallery.title = roomState.roomTitle();
            KitContext* shownIn = &kit;
            QPointer<ZanthModals> over(shownOver);
            avatar.onTap = [shownIn, over, gallery] {
                if (!over)
                    return;
                auto opening = showPhotoGallery(*shownIn, *over, gallery);
                spawn(over,
                      [opening = std::move(opening)]() mutable -> QCoro::Task<void> { co_await std::move(opening); },
                      "RoomDetailsPage: avatar");
            };
        }
        auto* avatarView = new MessengerAvatar(kit, avatar);
        avatarView->setObjectName(QStringLiteral("RoomDetailsHeader__avatar"));
        column->addWidget(avatarView, 0, Qt::AlignHCenter);

        auto* titleBlock = new QWidget;
        auto* titleColumn = new QVBoxLayout(titleBlock);
        titleColumn->setContentsMargins(24, 0, 24, 0);
        titleColumn->setSpacing(4);
        auto* title = new TextView(m_store->roomTitle(), theme.text(TextRole::headlineSmall));
        title->setObjectName(QStringLiteral("RoomDetailsHeader__title"));
        title->setAlignment(Qt::AlignHCenter);
        title->setMaxLines(2);
        title->setEllipsis(true);
        titleColumn->addWidget(title);
        // Optional: with no status the title stands alone in its block and the measured title
        // height is smaller.
        if (const std::optional<QString> status = roomState.directStatusOrTyping()) {
            auto* line = new TextView(*status, theme.text(TextRole::bodyMedium).withColour(qcolor(theme.colors().hintText)));
            line->setAlignment(Qt::AlignHCenter);
            titleColumn->addWidget(line);
        }
        RoomDetailsState* store = m_store.get();
        // Reports the height of the title block alone, with the status line if there is one. The
        // whole header is measured separately by the wrapper made at the end.
        column->addWidget(new MeasureWidget([store](QSize size) { store->setTitleHeight(size.height()); }, titleBlock));

        column->addWidget(buildActions(roomState));

        auto* blocks = new QWidget;
        auto* blocksColumn = new QVBoxLayout(blocks);
        blocksColumn->setContentsMargins(24, 0, 24, 0);
        blocksColumn->setSpacing(24);
        // A missing description and an empty one are treated alike, so no title ever stands over
        // an empty text; the rules below follow the same condition.
        if (const std::optional<QString> description = m_store->description(); description && !description->isEmpty())
            blocksColumn->addWidget(detailsSection(kit, m_context.modals, QStringLiteral("описание"), *description));
        if (const std::optional<QString> rules = m_store->rules(); rules && !rules->isEmpty())
            blocksColumn->addWidget(detailsSection(kit, m_context.modals, QStringLiteral("правила"), *rules));
        if (blocksColumn->count() > 0)
            column->addWidget(blocks);

        if (m_store->canGenerateLink()) {
            auto* linkBlock = new QWidget;
            auto* linkColumn = new QVBoxLayout(linkBlock);
            linkColumn->setContentsMargins(0, 0, 0, 0);
            linkColumn->setSpacing(4);
            auto* linkTitle = detailsSectionTitle(kit, QStringLiteral("ссылка"));
            // The link column has no side margins, so the tile can take the full width; the title
            // gets its 24 on each side from this row.
            auto* titleRow = new QHBoxLayout;
            titleRow->setContentsMargins(24, 0, 24, 0);
            titleRow->addWidget(linkTitle);
            linkColumn->addLayout(titleRow);
            ZanthListTile::Settings tile;
            tile.value = QStringLiteral("Сгенерировать ссылку");
            tile.valueTextStyle = theme.text(TextRole::bodyLarge).withColour(qcolor(theme.colors().accentText));
            tile.leading = new GlyphIcon(ZanthTheme::iconFamily(), kLinkGlyph, 24, qcolor(theme.colors().accentText));
            MessengerState* root = m_context.root;
            ZanthModals* modals = m_context.modals;
            KitContext* kitPtr = m_context.kit;
            const DispatchingObserver* workspace = m_context.workspace;
            // The handler captures what it needs by value and nothing of the page or header,
            // because the header holding this tile is deleted at each rebuild. The link arrives
            // later through the callback, with the room it was made for, and is then shown in a
            // dialog.
            tile.onTap = [router, room, root, modals, kitPtr, workspace] {
                if (!router)
                    return;
                mnav::goToGenerateRoomInviteLinks(*router, room, [root, modals, kitPtr, workspace, router](
                                                                      const QString& link, const RoomPtr& target) {
                    MessengerDialogsContext dialogs;
                    dialogs.kit = kitPtr;
                    dialogs.modals = modals;
                    dialogs.root = root;
                    dialogs.workspace = workspace;
                    dialogs.popUntilFirstRoute = [router] { nav::popUntilFirstRoute(*router); };
                    spawn(modals, MessengerDialogs::showRoomLink(dialogs, link, target), "RoomDetailsPage: link");
                });
            };
            auto* linkTile = new ZanthListTile(kit, tile);
            linkTile->setObjectName(QStringLiteral("RoomDetailsHeader__link"));
            linkColumn->addWidget(linkTile);
            column->addWidget(linkBlock);
        }

        if (room->canSeeParticipants()) {
            auto* members = new QWidget;
            members->setObjectName(QStringLiteral("RoomDetailsHeader__members"));
            auto* membersColumn = new QVBoxLayout(members);
            membersColumn->setContentsMargins(0, 0, 0, 0);
            membersColumn->setSpacing(0);
            const QString roomId = m_roomId;
            const TextStyle countStyle = theme.text(TextRole::bodyLarge).withColour(qcolor(theme.colors().hintText));
            // The count includes administrators as well as moderators; with none the row is left
            // out, and so is the row of all members below.
            if (const int moderators = int(room->moderatorsWithAdmins().size()); moderators > 0) {
                auto* tile = ZanthListTile::trailingCountWithArrow(
                    kit, moderators, countStyle,
                    [router, roomId] {
                        if (router)
                            mnav::goToRoomMembersPage(*router, roomId, RoomMembersShowMode::moderators);
                    },
                    QStringLiteral("Модераторы"));
                tile->setObjectName(QStringLiteral("RoomDetailsHeader__moderators"));
                membersColumn->addWidget(tile);
            }
            if (const int all = int(roomState.membership().allMembers().size()); all > 0) {
                auto* tile = ZanthListTile::trailingCountWithArrow(
                    kit, all, countStyle,
                    [router, roomId] {
                        if (router)
                            mnav::goToRoomMembersPage(*router, roomId, RoomMembersShowMode::all);
                    },
                    QStringLiteral("Участники"));
                tile->setObjectName(QStringLiteral("RoomDetailsHeader__allMembers"));
                membersColumn->addWidget(tile);
            }
            column->addWidget(members);
        }

        // The wrapper, not the bare header, is what m_header points to, and it passes each
        // measured height on to headerMeasured. The cast holds because the constructor makes
        // m_slide as a DetailsHeaderSlide and it is never replaced in this class.
        m_header = new MeasureWidget([this](QSize size) { headerMeasured(size.height()); }, header);
        static_cast<DetailsHeaderSlide*>(m_slide)->setHeader(m_header);
    });
}

// Builds the row of round buttons for the room's kind and the user's rights. The order of the add
// calls is the order on screen: a direct chat gets its card first and the sharing of the contact
// last, with search and sound between them. Without a room the row comes back empty.
QWidget* RoomDetailsPage::buildActions(RoomState& roomState) {
    KitContext& kit = *m_context.kit;
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("RoomDetailsHeader__actions"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(24, 0, 24, 0);
    layout->setSpacing(0);
    const RoomPtr room = roomState.room();
    if (!room)
        return row;
    // A fifth of the width inside the two margins of 24, but at least 64. At 360 this is 312 / 5 =
    // 62.4, raised to 64; at 600 it is 552 / 5 = 110.4.
    const double buttonWidth = std::max(64.0, (std::max(width(), 360) - 48) / 5.0);
    ZanthRouter* router = m_context.router;
    const DispatchingObserver* workspace = m_context.workspace;
    QPointer<RoomState> target(&roomState);
    // Captures by reference, which is sound only because it is called before buildActions returns;
    // the handlers passed to it outlive the call and so capture by value.
    const auto add = [&](const QString& label, char32_t glyph, std::function<void()> onTap, bool loading = false,
                         const QString& semantic = QString()) {
        ZanthCircularButtonWithProgress::Settings button;
        button.icon = glyph;
        button.label = label;
        button.onTap = std::move(onTap);
        button.totalWidth = buttonWidth;
        button.loading = loading;
        auto* widget = new ZanthCircularButtonWithProgress(kit, button);
        // The kit's glyph is black unless told; on a dark page it takes the theme's icon colour.
        const auto ink = [widget, k = &kit] { widget->icon()->setColour(qcolor(k->theme().colors().icon)); };
        ink();
        // The button is the receiver, so the connection ends with it. The kit stays while headers
        // come and go, and old buttons must not be recoloured.
        connect(&kit, &KitContext::themeChanged, widget, ink);
        widget->setProperty("actionLabel", label);
        widget->setAccessibleName(semantic.isEmpty() ? label : semantic);
        layout->addWidget(widget, 1, Qt::AlignTop);
    };
    const bool direct = room->isDirectChat();
    const std::int64_t own = room->ownPowerLevel();
    if (room->canInvite() && !direct) {
        // The id travels as a route argument, so it is encoded here instead of being passed raw.
        const QString encoded = nav::roomIdEncode(room->id());
        add(QStringLiteral("Пригласить"), kInviteGlyph, [router, encoded] {
            if (!router)
                return;
            auto pushing = router->pushNamed(QStringLiteral("invite_contact_selection_page"),
                                             {{QStringLiteral("roomId"), encoded}});
            spawn(router, [pushing = std::move(pushing)]() mutable -> QCoro::Task<void> { co_await std::move(pushing); },
                  "RoomDetailsPage: invite");
        });
    }
    if (direct) {
        const std::optional<User> partner = room->directChatInterlocutor();
        std::function<void()> open;
        // With no partner or no router the handler stays empty, but the button is still added, so
        // the row keeps its shape.
        if (partner && router) {
            // The state key comes first and the sender's id is the fallback. If the result is
            // empty, the handler opens the contact page with the placeholder id.
            const QString userId = partner->stateKey().value_or(partner->senderId());
            open = [router, userId] { mnav::goToMessengerContactPage(*router, userId.isEmpty() ? QStringLiteral("@unknown") : userId); };
        }
        add(QStringLiteral("Карточка"), kCardGlyph, open);
    }
    add(QStringLiteral("Поиск"), kSearchGlyph, [router, workspace, target] {
        if (!router || !workspace || !target)
            return;
        spawn(target.data(), mnav::goToRoomSearching(*router, *workspace, *target), "RoomDetailsPage: search");
        // The focus is asked for 300 ms after the search begins to open. The timer belongs to the
        // room's state, so it is dropped if that goes first.
        QTimer::singleShot(300, target.data(), [target] {
            if (target)
                target->searchInputFocus().requestFocus();
        });
    });
    // The glyph shows the present state, not what a tap will do: the muted one appears while the
    // room is muted. A tap only starts the change; the new glyph comes with a later header
    // rebuild.
    add(QStringLiteral("Звук"), roomState.membership().isRoomMuted() ? kMutedGlyph : kSoundGlyph,
        [target] {
            if (target)
                spawn(target.data(), target->membership().toggleRoomMute(), "RoomDetailsPage: mute");
        },
        roomState.membership().isMuteChanging());
    // The level is compared exactly, so an own level of 75 gets no button here even though it is
    // above 50.
    if ((own == 100 || own == 50) && (room->isGroup() || room->isChannel())) {
        const QString roomId = room->id();
        add(QStringLiteral("Модераторы"), kModeratorsGlyph, [router, roomId] {
            if (router)
                mnav::goToRoomMembersPage(*router, roomId, RoomMembersShowMode::moderators);
        });
    }
    if (!direct) {
        MessengerState* root = m_context.root;
        ZanthModals* modals = m_context.modals;
        KitContext* kitPtr = m_context.kit;
        // The handler holds the room itself, so the dialog concerns the room this button was made
        // for even if the store's room has changed since.
        add(
            QStringLiteral("Выйти"), kLeaveGlyph,
            [root, modals, kitPtr, workspace, router, room] {
                MessengerDialogsContext dialogs;
                dialogs.kit = kitPtr;
                dialogs.modals = modals;
                dialogs.root = root;
                dialogs.workspace = workspace;
                dialogs.popUntilFirstRoute = [router] {
                    if (router)
                        nav::popUntilFirstRoute(*router);
                };
                MessengerDialogs::showLeaveRoomDialog(dialogs, room);
            },
            false, QStringLiteral("@idExitBtn"));
    }
    if (direct) {
        const std::optional<User> partner = room->directChatInterlocutor();
        std::function<void()> share;
        if (partner && router) {
            // Converted when the button is built, so the tap shares the partner's details as they
            // were then.
            const ZanthUser user = fromMatrixUser(*partner);
            share = [router, user] { mnav::goToShareContactPage(*router, user); };
        }
        add(QStringLiteral("Отправить контакт"), kContactGlyph, share);
    }
    return row;
}

} // namespace zanth::messenger
