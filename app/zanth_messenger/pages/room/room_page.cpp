/*
 * Shows one room as a loading, not-found, join or chat screen and keeps it in step with the
 * messenger's stores. The constructor binds apply() to what the screens depend on; apply() gathers
 * the facts, lets roomPageScreenOf() choose, builds a screen when it is first needed and keeps it
 * in the stack. For the chat, applyChat() then updates the app bar and the area under the list.
 * Leaving the room and reporting a failed join wait for afterFrame(), queued once per burst of
 * changes. The previous screen is one of the facts, so the order of steps in apply() matters.
 */
#include "room_page.h"

#include "bottom_actions/room_input_bar.h"
#include "zanth_common/stores/logs_state.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/search_input.h"
#include "zanth_common/ui/kit/app_bar_back.h"
#include "zanth_common/ui/kit/copy_to_clipboard_button.h"
#include "zanth_common/ui/kit/flat_text_button.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/search_navigation_node.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_badge_count.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/primitives/accessible_role.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/growing_text_edit.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/messenger_colors.h"
#include "zanth_common/ui/theme/theme_palette.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/pages/common/pinned_events.h"
#include "zanth_messenger/pages/room/bottom_actions/icon_action.h"
#include "zanth_messenger/stores/messenger_actions_state.h"
#include "zanth_messenger/stores/messenger_medias_state.h"
#include "zanth_messenger/stores/messenger_state.h"
#include "zanth_messenger/stores/messenger_sync_state.h"
#include "zanth_messenger/stores/room_history_state.h"
#include "zanth_messenger/stores/room_membership_state.h"
#include "zanth_messenger/stores/room_pins_state.h"
#include "zanth_messenger/stores/room_selection_state.h"
#include "zanth_messenger/stores/room_state.h"
#include "zanth_messenger/ui/avatars/messenger_avatar.h"
#include "zanth_messenger/ui/player/zanth_pinned_media_player.h"
#include "zanth_messenger/ui/timeline/scroll_down_fab.h"
#include "zanth_messenger/ui/timeline/timeline_view.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::messenger {

namespace {

constexpr char32_t kSearchGlyph = 0xE958;
// The outlined information icon of the icon font.
constexpr char32_t kRoomSourceGlyph = 59754;
constexpr char32_t kMutedGlyph = 0xE860;
constexpr char32_t kKickedGlyph = 0xE96A;
constexpr char32_t kDeleteGlyph = 0xE85E;
constexpr char32_t kForwardGlyph = 0xE85D;

// With a null owner this makes a widget without a parent, which the caller has to put into a
// layout or a stack so that it gets an owner. A given owner must not have a layout yet, since Qt
// keeps the first one. The layout comes back through the second argument, which must not be null.
QWidget* column(QWidget* owner, QVBoxLayout** layout) {
    auto* widget = owner ? owner : new QWidget;
    auto* box = new QVBoxLayout(widget);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    *layout = box;
    return widget;
}

// A plain child widget paints its Window colour only with autoFillBackground on. The palette is
// copied and changed in one role, so the other colours stay as they were.
void paintBackground(QWidget* widget, Argb colour) {
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, qcolor(colour));
    widget->setPalette(palette);
}

// The fill a slot of the theme gives, now and after every switch.
void paintBackground(KitContext& kit, QWidget* widget, std::function<Argb(const ZanthTheme&)> colour) {
    followTheme(kit, widget, [widget, colour = std::move(colour)](const ZanthTheme& theme) {
        paintBackground(widget, colour(theme));
    });
}

Argb pageColour(const ZanthTheme& theme) {
    return theme.colors().background;
}

// Deleting a selection asks first, except in the saved messages; a failure is shown once and
// cleared, so that the next try starts clean.
QCoro::Task<void> deleteSelection(QPointer<RoomState> room, RoomPageContext context) {
    // Both arguments are taken by value, because the coroutine outlives the click that started it.
    // The room must be alive at the start, which the delete button checks; after each wait it is
    // tested again. Without a confirm hook the deletion starts unasked.
    if (!room->isFavoriteRoom() && context.confirm) {
        auto asking = context.confirm(roomSelectionDeleteTexts());
        const bool yes = co_await std::move(asking);
        if (!yes || !room)
            co_return;
    }
    auto deleting = room->pins().deleteSelectedMessages();
    co_await std::move(deleting);
    if (!room || !room->hasNetworkError())
        co_return;
    // The text and the request id are copied first, because the dialog needs them after the state
    // has been cleared. Clearing comes before the hook test, so the error goes even when there is
    // no dialog to show it in.
    const QString error = room->error();
    const QString requestId = room->requestId();
    room->clearError();
    if (!context.dialog || !context.kit)
        co_return;
    ZanthAlertDialog::Settings dialog;
    dialog.level = AlertLevel::error;
    dialog.format = AlertFormat::singleButton;
    dialog.title = QStringLiteral("Произошла ошибка");
    dialog.description = error;
    dialog.copyButton = new CopyToClipboardButton(*context.kit, requestId, QStringLiteral("x-request-id"));
    dialog.confirmText = QStringLiteral("Хорошо");
    context.dialog(std::move(dialog));
}

} // namespace

MessengerDialogs::Confirmation roomSelectionDeleteTexts() {
    return {AlertLevel::info, QStringLiteral("Внимание"),
            QStringLiteral("Сообщение будет удалено для всех участников"), QStringLiteral("Отмена"),
            QStringLiteral("Удалить")};
}

// The tests run from the strongest to the weakest, so their order is the rule. The first keeps an
// open chat on screen while the rooms are read again: with chatShown, refreshing, coldSyncing and
// isJoined true and isInitializing false it answers chat, where the second test alone would switch
// to loading.
RoomPageScreen roomPageScreenOf(const RoomPageFacts& facts) {
    if (facts.chatShown && facts.refreshing && !facts.isInitializing && facts.isJoined)
        return RoomPageScreen::chat;
    if (facts.coldSyncing || facts.isInitializing)
        return RoomPageScreen::loading;
    // A channel may be missing from the user's rooms and still be opened, so it goes on to the
    // join screen instead of counting as not found.
    if (!facts.isRoomAvailable && !facts.isChannel)
        return RoomPageScreen::notFound;
    if (facts.isJoined)
        return RoomPageScreen::chat;
    return RoomPageScreen::join;
}

// These numbers have to match the fixed heights of the parts the bar stacks: 56 for the toolbar,
// 54 for the search bar and 52 for the player strip. Searching while something plays gives 56 + 54
// + 52 = 162.
int roomAppBarHeight(bool searching, bool playing) {
    return 56 + (searching ? 54 : 0) + (playing ? 52 : 0);
}

// The more digits, the further the badge moves to the right, since the app bar subtracts this
// value: 9 gives 0, 10 and 99 give -4, 100 gives -8.
int backBadgeRightOffset(long long count) {
    if (count < 10)
        return 0;
    return count < 100 ? -4 : -8;
}

// Selecting wins over searching, so messages selected during a search bring up the selection
// buttons. Found events matter only while searching; left over from an earlier search, they do not
// hide the input bar.
RoomBottomArea roomBottomAreaOf(bool selectMode, bool searchingMode, bool hasFoundEvents) {
    if (selectMode)
        return RoomBottomArea::selection;
    if (searchingMode)
        return hasFoundEvents ? RoomBottomArea::searchNavigator : RoomBottomArea::searchStrip;
    return RoomBottomArea::inputBar;
}

// The chat's app bar: back with the others' unread count, the title and status line, the actions
// of the moment and, while searching, the search bar under it.
class RoomPage::AppBar final : public QWidget {
public:
    // Builds the parts of all the bar's modes once. Which of them show, and with what text, is
    // left to apply(), so the bar is not ready to be seen until that has run.
    AppBar(RoomPage& page, KitContext& kit, RoomState& state)
        : QWidget(&page), m_page(page), m_kit(kit), m_state(state) {
        setObjectName(QStringLiteral("RoomPage__appBar"));
        paintBackground(kit, this, pageColour);
        const ZanthTheme& theme = kit.theme();
        QVBoxLayout* outer = nullptr;
        column(this, &outer);
        auto* toolbar = new QWidget;
        toolbar->setFixedHeight(56);
        auto* row = new QHBoxLayout(toolbar);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);

        // The holder is there for the badge: the back button fills it by geometry, not by a
        // layout, so that apply() can lay the unread count over the button.
        auto* backHolder = new QWidget;
        backHolder->setFixedSize(56, 56);
        AppBarBack::Settings back;
        back.onTap = [this] { m_page.goBack(); };
        back.semanticLabel = QStringLiteral("@idBackBtn");
        m_back = new AppBarBack(kit, back, backHolder);
        m_back->setGeometry(0, 0, 56, 56);
        page.m_backBadge = nullptr;
        m_backHolder = backHolder;
        row->addWidget(backHolder);

        // The avatar starts empty and gets its picture in apply(), once there is a room. The
        // filter lets a click on it open the details as a click on the title does.
        m_avatar = new MessengerAvatar(kit, MessengerAvatar::Settings{});
        m_avatar->setObjectName(QStringLiteral("RoomPage__appBarAvatar"));
        m_avatar->setFixedSize(32, 32);
        m_avatar->installEventFilter(this);
        row->addWidget(m_avatar);
        m_avatarGap = new QWidget;
        m_avatarGap->setFixedWidth(0); // the row spacing on both sides: 8 between the picture and the title
        row->addWidget(m_avatarGap);

        auto* titleColumn = new QWidget;
        auto* titles = new QVBoxLayout(titleColumn);
        titles->setContentsMargins(0, 0, 0, 0);
        titles->setSpacing(0);
        auto* titleRow = new QHBoxLayout;
        titleRow->setSpacing(4);
        m_title = themedText(
            kit, QString(), [](const ZanthTheme& now) { return now.text(TextRole::headlineSmall); }, nullptr);
        m_title->setObjectName(QStringLiteral("@idChatName"));
        m_title->setAccessibleName(QStringLiteral("@idChatName"));
        m_title->setMaxLines(1);
        titleRow->addWidget(m_title, 1);
        m_muted = new GlyphIcon(ZanthTheme::iconFamily(), kMutedGlyph, 15, qcolor(theme.colors().icon));
        followThemeColour(kit, m_muted, [](const ZanthTheme& now) { return qcolor(now.colors().icon); });
        m_muted->setObjectName(QStringLiteral("roomMutedMark"));
        titleRow->addWidget(m_muted);
        // Stretches above and below keep the lines centred, so the title moves to the middle by
        // itself when the status line is hidden.
        titles->addStretch();
        titles->addLayout(titleRow);
        m_subtitle = themedText(
            kit, QString(),
            [](const ZanthTheme& now) {
                return now.text(TextRole::titleMedium).withColour(qcolor(now.colors().typographyGrey));
            },
            nullptr);
        m_subtitle->setObjectName(QStringLiteral("@idChatInfo"));
        m_subtitle->setAccessibleName(QStringLiteral("@idChatInfo"));
        m_subtitle->setMaxLines(1);
        titles->addWidget(m_subtitle);
        titles->addStretch();
        row->addWidget(titleColumn, 1);
        m_titleColumn = titleColumn;
        titleColumn->setObjectName(QStringLiteral("RoomPage__header"));
        titleColumn->installEventFilter(this);
        // The header opens the details by keyboard as by a click: a stop of Tab, with its ring.
        titleColumn->setFocusPolicy(Qt::StrongFocus);
        accessible::setRole(titleColumn, QAccessible::Button);
        FocusRing::attachOverOwnChildren(titleColumn, [](const QRectF& rect) {
            QPainterPath shape;
            shape.addRoundedRect(rect, 8, 8);
            return shape;
        });

        FlatTextButton::Settings cancel;
        cancel.text = QStringLiteral("Отмена");
        cancel.style = theme.text(TextRole::bodyLarge);
        cancel.onTap = [this] { m_state.selection().cancelSelection(); };
        m_cancel = new FlatTextButton(cancel);
        m_cancel->setObjectName(QStringLiteral("RoomPage__cancelSelection"));
        followThemeStyle(kit, m_cancel->label(), [](const ZanthTheme& now) { return now.text(TextRole::bodyLarge); });
        row->addWidget(m_cancel);
        ZanthIconButton::Settings search;
        search.icon = kSearchGlyph;
        search.iconSize = 20;
        search.onTap = [this] { m_state.selection().toggleSearchingMode(); };
        m_searchButton = new ZanthIconButton(kit, search);
        m_searchButton->setObjectName(QStringLiteral("RoomPage__searchButton"));
        row->addWidget(m_searchButton);
        ZanthIconButton::Settings source;
        source.icon = kRoomSourceGlyph;
        source.iconSize = 20;
        source.tooltip = QStringLiteral("Информация по комнате");
        // Both are tested at the click, as the room may be missing even while the button shows.
        source.onTap = [this] {
            if (m_page.m_context.openRoomSource && m_state.room())
                m_page.m_context.openRoomSource(m_state.room());
        };
        m_sourceButton = new ZanthIconButton(kit, source);
        m_sourceButton->setObjectName(QStringLiteral("RoomPage__roomSourceButton"));
        row->addWidget(m_sourceButton);
        m_sourceGap = new QWidget;
        m_sourceGap->setFixedWidth(12);
        row->addWidget(m_sourceGap);
        m_trailing = new QWidget;
        m_trailing->setFixedWidth(12);
        row->addWidget(m_trailing);
        outer->addWidget(toolbar);

        // The search bar.
        m_searchBar = new QWidget;
        m_searchBar->setObjectName(QStringLiteral("RoomPage__appBarSearch"));
        m_searchBar->setFixedHeight(54);
        auto* searchRow = new QHBoxLayout(m_searchBar);
        searchRow->setContentsMargins(24, 4, 24, 6);
        searchRow->setSpacing(8);
        // The field edits a controller of its own that starts with the store's text and is
        // mirrored with the store's controller. It starts equal, so a query that is already there
        // shows at once.
        m_searchText = new TextEditingController(state.selection().searchController().text(), this);
        mirrorSearchText(this, *m_searchText, state.selection().searchController());
        SearchInput::Settings input;
        input.hint = QStringLiteral("Поиск по сообщениям");
        // The focus node belongs to the room state, so the search field's focus can be reached
        // without knowing this bar.
        input.focusNode = &state.searchInputFocus();
        input.onSearch = [this] {
            RoomState* room = &m_state;
            spawn(room, room->selection().search(), "RoomPage: search");
        };
        input.onClear = [this] { m_state.selection().cleanSearching(); };
        m_searchInput = new SearchInput(kit, *m_searchText, input);
        searchRow->addWidget(m_searchInput, 1);
        FlatTextButton::Settings cancelSearch;
        cancelSearch.text = QStringLiteral("Отмена");
        cancelSearch.style = theme.text(TextRole::bodyLarge);
        cancelSearch.onTap = [this] { m_state.selection().cancelSearching(); };
        auto* cancelButton = new FlatTextButton(cancelSearch);
        cancelButton->setObjectName(QStringLiteral("RoomPage__cancelSearch"));
        followThemeStyle(kit, cancelButton->label(), [](const ZanthTheme& now) { return now.text(TextRole::bodyLarge); });
        searchRow->addWidget(cancelButton);
        outer->addWidget(m_searchBar);
        m_player = new ZanthPinnedMediaPlayer(kit, page.m_context.messenger->mediasState());
        m_player->setObjectName(QStringLiteral("ZanthPinnedMediaPlayer"));
        m_player->setFixedHeight(ZanthPinnedMediaPlayer::kHeight);
        outer->addWidget(m_player);
        // The spare height goes under the parts, which keeps the toolbar at the top.
        outer->addStretch();
    }

    // Reads everything from the state again and changes no store, so it can be called at any time
    // after the bar is built. RoomPage calls it from applyChat() and when the members, the typers
    // or the logs setting change.
    void apply() {
        RoomState& state = m_state;
        const bool selecting = state.selectMode();
        const bool searching = state.isSearchingMode();
        const bool playing = m_page.m_context.somethingIsPlaying && m_page.m_context.somethingIsPlaying();
        // The height and the visibility below come from the same two flags; used differently, they
        // would leave a gap or cut a part off.
        setFixedHeight(roomAppBarHeight(searching, playing));
        m_searchBar->setVisible(searching);
        m_player->setVisible(playing);
        // The page's pointer is set only while the strip shows, so pinnedPlayer() returns null
        // when nothing plays.
        m_page.m_pinnedPlayer = playing ? m_player : nullptr;
        m_title->setText(state.title());
        accessible::setLabel(m_titleColumn, state.title());
        m_title->setAlignment(selecting ? Qt::AlignHCenter : Qt::AlignLeft);
        const std::shared_ptr<Room> room = state.room();
        const bool avatar = room && !selecting && !state.isFavoriteRoom();
        if (avatar) {
            MessengerAvatar::Settings picture = MessengerAvatar::forRoom(*room, 32);
            // The settings are given again only when the picture's address or the name differs,
            // since apply() runs on many changes that do not concern the avatar.
            if (picture.avatarUrl != m_avatar->settings().avatarUrl ||
                picture.name != m_avatar->settings().name)
                m_avatar->setSettings(std::move(picture));
        }
        m_avatar->setVisible(avatar);
        // The gap goes with the avatar; left visible, it would add a second row spacing before the
        // title.
        m_avatarGap->setVisible(avatar);
        m_muted->setVisible(!selecting && state.membership().isRoomMuted());
        const std::optional<QString> status = state.statusOrTyping();
        m_subtitle->setVisible(status.has_value() && !selecting);
        m_subtitle->setText(status.value_or(QString()));
        m_cancel->setVisible(selecting);
        m_searchButton->setVisible(!selecting && state.isFavoriteRoom() && !searching);
        // Only the third form of the actions shows the source: neither while selecting nor in the
        // saved messages out of search.
        const bool thirdForm = !selecting && !(state.isFavoriteRoom() && !searching);
        // For example, the saved messages during a search count as the third form, while out of
        // search they show the search button instead. The icon also needs a log store with log
        // viewing turned on.
        const bool source = thirdForm && m_page.m_context.logs && m_page.m_context.logs->isViewLogs();
        m_sourceButton->setVisible(source);
        m_sourceGap->setVisible(source);
        m_trailing->setVisible(!selecting || true);

        const long long others = state.othersUnreadNotificationsCount();
        // The badge is made anew on each run, because its size depends on the count. The pointer
        // is cleared at once, so it does not dangle when no new badge follows.
        delete m_page.m_backBadge;
        m_page.m_backBadge = nullptr;
        if (others > 0 && !state.isChatBot()) {
            ZanthBadgeCount::Settings badge;
            badge.count = others;
            badge.height = 16;
            auto* view = new ZanthBadgeCount(m_kit, badge, m_backHolder);
            view->setObjectName(QStringLiteral("RoomPage__backBadge"));
            // The badge is in no layout, so it is sized from its hint. In the holder of 56, a
            // badge 16 wide for a count of 5 starts at 56 - 16 - 0 - 8 = 32; one 24 wide for 12
            // starts at 56 - 24 + 4 - 8 = 28.
            const QSize size = view->sizeHint();
            // Right offsets grow outwards, over the title's gap.
            view->setGeometry(m_backHolder->width() - size.width() - backBadgeRightOffset(others) - 8, 8,
                              size.width(), size.height());
            // A child added to a parent that is already visible stays hidden until it is shown
            // explicitly.
            view->show();
            m_page.m_backBadge = view;
        }
    }

protected:
    // Turns clicks on the title and the avatar, and keys on the title, into the bar's actions.
    // Returning true ends the event here; false lets the watched widget handle it as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_titleColumn && watched != m_avatar)
            return false;
        if (event->type() == QEvent::KeyPress && watched == m_titleColumn) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                openDetails();
                return true;
            }
            // Other keys go on their way, so Escape pressed on the header still climbs to the
            // page, which goes back.
            return false;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton)
                openDetails();
            // A right click is the long press: it opens the search.
            if (mouse->button() == Qt::RightButton && m_state.selection().canEnterSearchingMode())
                m_state.selection().toggleSearchingMode();
            // The release is taken for every mouse button, even when it leads to nothing.
            return true;
        }
        return false;
    }

private:
    // When one of the conditions fails, the click does nothing and gives no message. The hook gets
    // the room's id, not the state.
    void openDetails() {
        if (m_state.canGoToDetails() && m_state.canPushToRoomDetail() && m_state.isRoomInitialized() &&
            m_page.m_context.openRoomDetails)
            m_page.m_context.openRoomDetails(m_state.roomId());
    }

    RoomPage& m_page;
    KitContext& m_kit;
    RoomState& m_state;
    AppBarBack* m_back = nullptr;
    QWidget* m_backHolder = nullptr;
    MessengerAvatar* m_avatar = nullptr;
    QWidget* m_avatarGap = nullptr;
    QWidget* m_titleColumn = nullptr;
    TextView* m_title = nullptr;
    GlyphIcon* m_muted = nullptr;
    TextView* m_subtitle = nullptr;
    FlatTextButton* m_cancel = nullptr;
    ZanthIconButton* m_searchButton = nullptr;
    ZanthIconButton* m_sourceButton = nullptr;
    QWidget* m_sourceGap = nullptr;
    QWidget* m_trailing = nullptr;
    QWidget* m_searchBar = nullptr;
    TextEditingController* m_searchText = nullptr;
    SearchInput* m_searchInput = nullptr;
    QWidget* m_player = nullptr;
};

RoomPage::RoomPage(RoomPageContext context, QString roomId, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)), m_roomId(std::move(roomId)) {
    setObjectName(QStringLiteral("RoomPage"));
    // A click on an empty part gives the page the keyboard focus, so Escape reaches
    // keyPressEvent() afterwards.
    setFocusPolicy(Qt::ClickFocus);
    m_state = m_context.messenger->getRoomState(m_roomId);
    // The hold is kept as a member so that it lasts as long as the page, which uses the room state
    // until it closes.
    m_stateHold = m_context.messenger->holdRoomState(m_roomId);
    // A given row factory is shared with its owner; without one the page makes a plain factory.
    // The timeline takes it by reference, so it is stored before makeChat() can run.
    m_rows = m_context.rows ? m_context.rows
                            : std::make_shared<PlainTimelineRowFactory>(*m_context.kit, m_context.openThread);
    paintBackground(*m_context.kit, this, [](const ZanthTheme& theme) { return theme.colors().scaffoldBackground; });
    QVBoxLayout* layout = nullptr;
    column(this, &layout);
    m_stack = new QStackedWidget;
    layout->addWidget(m_stack);

    MessengerState& messenger = *m_context.messenger;
    RoomState& state = *m_state;
    // What apply() and afterFrame() depend on has to be listed here, or a change would show only
    // when something else changes. The joining state is here for the error dialog in afterFrame(),
    // the playing id for the player strip in the app bar.
    bindAll(this,
            {messenger.syncState().bindableColdSyncing(), messenger.syncState().bindableIsInitializing(),
             messenger.bindableRooms(),
             messenger.actionsState().bindableRoomJoiningState(), state.bindableIsInitializing(),
             state.bindableRoom(), state.bindableIsKickedFromRoom(), state.bindableSelectMode(),
             state.bindableIsSearchingMode(), state.bindableFoundEvents(), state.bindableSearchingModeIndex(),
             state.bindableSelectedEvents(), state.bindableHistoryState(), state.bindableError(),
             messenger.mediasState().bindablePlayingId()},
            [this] { apply(); });
}

RoomPage::~RoomPage() = default;

// Used twice on the same grounds: apply() keeps the open chat on screen during a read, and
// afterFrame() does not take a room missing from the list as a reason to leave.
bool RoomPage::roomsBeingRead() const {
    const MessengerSyncState& sync = m_context.messenger->syncState();
    return sync.isInitializing() || sync.coldSyncing();
}

RoomState& RoomPage::state() const {
    return *m_state;
}

QWidget* RoomPage::currentScreen() const {
    return m_stack->currentWidget();
}

ZanthAppBar* RoomPage::appBar() const {
    return nullptr;
}

// The button is found by the object name makeChat() gives it. Before the chat is built there is no
// selection line, and the answer is null; afterwards the button is found even while it is hidden.
QWidget* RoomPage::selectionDeleteButton() const {
    return m_selectionLine ? m_selectionLine->findChild<QWidget*>(QStringLiteral("selectionDelete"))
                           : nullptr;
}

QWidget* RoomPage::selectionForwardButton() const {
    return m_selectionLine ? m_selectionLine->findChild<QWidget*>(QStringLiteral("selectionForward"))
                           : nullptr;
}

QWidget* RoomPage::pinnedPlayer() const {
    return m_pinnedPlayer;
}

// The state hears of the leaving before the close hook runs, because that hook may take the page
// away. Nothing of the page is used after it.
void RoomPage::goBack() {
    if (m_state)
        m_state->onBack();
    if (m_context.close)
        m_context.close();
}

void RoomPage::keyPressEvent(QKeyEvent* event) {
    // Escape comes here when the focused child did not take it. The timeline reports its own
    // Escape by a signal, which makeChat() connects to the input field.
    if (event->key() == Qt::Key_Escape) {
        goBack();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void RoomPage::mousePressEvent(QMouseEvent* event) {
    // A tap that no control took ends the editing; one on the timeline leaves it the focus, so
    // that the keys page through the history afterwards.
    if (QWidget* focused = focusWidget(); focused && focused != m_timeline)
        focused->clearFocus();
    QWidget::mousePressEvent(event);
}

// The floating button and the date are in no layout, so each resize has to place them again by
// hand.
void RoomPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeFloating();
}

// The filter only watches: the resize still goes through to the list region.
bool RoomPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_listRegion && event->type() == QEvent::Resize)
        placeFloating();
    return QWidget::eventFilter(watched, event);
}

// Runs on each bound change. It picks the screen from fresh facts, builds or updates it, brings it
// to the front and queues afterFrame().
void RoomPage::apply() {
    if (!m_state)
        return;
    RoomState& state = *m_state;
    RoomPageFacts facts;
    facts.coldSyncing = m_context.messenger->syncState().coldSyncing();
    facts.isInitializing = state.isInitializing();
    facts.isRoomAvailable = state.isRoomAvailable();
    facts.isChannel = state.isChannel();
    facts.isJoined = state.isJoined();
    // This looks at the screen chosen last time, so it has to be read before m_screen is
    // overwritten. The stack is asked too, so a chat that was chosen but is not in front does not
    // count as shown.
    facts.chatShown = m_screen == RoomPageScreen::chat && m_chat && m_stack->currentWidget() == m_chat;
    facts.refreshing = roomsBeingRead();
    m_screen = roomPageScreenOf(facts);
    QWidget* screen = nullptr;
    switch (m_screen) {
    case RoomPageScreen::loading:
        // Screens are built on first use and then kept, so coming back to one shows the same
        // widgets.
        screen = m_loading ? m_loading : (m_loading = makeLoading());
        break;
    case RoomPageScreen::notFound:
        screen = m_notFound ? m_notFound : (m_notFound = makeNotFound());
        break;
    case RoomPageScreen::join:
        screen = m_join ? m_join : (m_join = makeJoin());
        // The title is set on each run, because the page itself is built once and the room's name
        // may arrive or change later.
        m_joinTitle->setText(state.title());
        break;
    case RoomPageScreen::chat:
        screen = m_chat ? m_chat : (m_chat = makeChat());
        // The chat is brought up to date before the stack shows it, so its first frame already has
        // the right bar height and bottom area.
        applyChat();
        break;
    }
    // Adding happens once per screen and hands its ownership to the stack.
    if (m_stack->indexOf(screen) < 0)
        m_stack->addWidget(screen);
    m_stack->setCurrentWidget(screen);
    // Several changes in one turn of the event loop lead to a single afterFrame(). The flag falls
    // before the call, so a change made inside it, such as clearing the kicked mark, can queue the
    // next one. The timer is tied to the page and does not fire once the page is gone.
    if (!m_afterFrameQueued) {
        m_afterFrameQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_afterFrameQueued = false;
            afterFrame();
        });
    }
}

// Does what may close the page or open a dialog. That happens outside the store's own
// notification, which could otherwise return into a page that is already gone.
void RoomPage::afterFrame() {
    if (!m_state)
        return;
    RoomState& state = *m_state;
    // While the rooms are read again the room is missing from the list for a while: that is no
    // reason to leave it.
    if (!state.isRoomAvailable() && state.isRoomInitialized() && !state.isChannel() && !roomsBeingRead()) {
        // The kicked mark decides only about the message; the page leaves in both cases. It is
        // cleared so that the message is not shown a second time.
        if (state.isKickedFromRoom()) {
            if (m_context.snackBar)
                m_context.snackBar(QStringLiteral("Вы были исключены из комнаты"), kKickedGlyph);
            state.setKickedFromRoom(false);
        }
        // This may destroy the page, so the method returns right after it without touching a
        // member.
        if (m_context.popUntilFirstRoute)
            m_context.popUntilFirstRoute();
        return;
    }
    // The joins are kept by room id, and value() gives null for a room without one. The error is
    // copied and then cleared before the dialog, so the next run does not open the same dialog
    // again.
    const auto joining = m_context.messenger->actionsState().roomJoiningState();
    if (NetworkState* join = joining.value(m_roomId); join && join->hasNetworkError()) {
        const QString error = join->error();
        join->clearError();
        if (m_context.dialog) {
            ZanthAlertDialog::Settings dialog;
            dialog.title = QStringLiteral("Не удалось присоединиться к чату");
            dialog.level = AlertLevel::error;
            dialog.description = error;
            dialog.confirmText = QStringLiteral("Хорошо");
            m_context.dialog(std::move(dialog));
        }
    }
}

QWidget* RoomPage::makeLoading() {
    KitContext& kit = *m_context.kit;
    QVBoxLayout* layout = nullptr;
    QWidget* page = column(nullptr, &layout);
    page->setObjectName(QStringLiteral("RoomPage__loadingPage"));
    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Загрузка...");
    bar.onBack = [this] { goBack(); };
    layout->addWidget(new ZanthAppBar(kit, bar));
    auto* list = new QWidget;
    auto* skeletons = new QVBoxLayout(list);
    skeletons->setContentsMargins(14, 14, 14, 14);
    skeletons->setSpacing(0);
    // The stretch comes first, so the skeletons stand at the foot of the list, where the newest
    // messages of a chat are.
    skeletons->addStretch();
    for (int i = 0; i < 2; ++i) {
        auto* skeleton = new MessagesSkeleton(kit);
        skeleton->setObjectName(QStringLiteral("MessagesSkeleton"));
        skeleton->setFixedHeight(MessagesSkeleton::kHeight);
        skeletons->addWidget(skeleton);
    }
    layout->addWidget(list, 1);
    return page;
}

QWidget* RoomPage::makeNotFound() {
    KitContext& kit = *m_context.kit;
    QVBoxLayout* layout = nullptr;
    QWidget* page = column(nullptr, &layout);
    page->setObjectName(QStringLiteral("RoomPage__notFoundPage"));
    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Чат");
    bar.onBack = [this] { goBack(); };
    layout->addWidget(new ZanthAppBar(kit, bar));
    ZanthEmptyResult::Settings empty;
    empty.title = QStringLiteral("Чат не найден");
    layout->addWidget(new ZanthEmptyResult(kit, empty), 1);
    return page;
}

// Built once, from the room as it is at that moment: picture, topic and alert text are read here.
// Later runs of apply() update only the title, and the binding at the end renews the button.
QWidget* RoomPage::makeJoin() {
    KitContext& kit = *m_context.kit;
    RoomState& state = *m_state;
    QVBoxLayout* layout = nullptr;
    QWidget* page = column(nullptr, &layout);
    page->setObjectName(QStringLiteral("RoomPage__joinPage"));
    auto* bar = new QWidget;
    bar->setFixedHeight(56);
    paintBackground(kit, bar, pageColour);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(0, 0, 12, 0);
    AppBarBack::Settings back;
    back.onTap = [this] { goBack(); };
    barRow->addWidget(new AppBarBack(kit, back));
    m_joinTitle = themedText(
        kit, state.title(), [](const ZanthTheme& now) { return now.text(TextRole::headlineSmall); }, nullptr);
    m_joinTitle->setMaxLines(1);
    barRow->addWidget(m_joinTitle, 1, Qt::AlignVCenter);
    layout->addWidget(bar);

    auto* body = new QWidget;
    auto* content = new QVBoxLayout(body);
    content->setContentsMargins(24, 24, 24, 24);
    content->setSpacing(0);
    UIImageView::Settings image;
    const std::shared_ptr<Room> room = state.room();
    // The thumbnail is asked for in device pixels, so that it stays sharp on a dense screen: at a
    // ratio of 2 the 160 wide picture asks for 320. Without a room or an avatar the bundled
    // picture takes its place.
    const double ratio = devicePixelRatioF();
    const std::optional<QUrl> avatar =
        room ? room->avatarThumbnailUri(160 * ratio, 160 * ratio) : std::nullopt;
    image.source =
        avatar ? avatar->toString()
               : QStringLiteral("packages/zanth_common/assets/images/dialogs/dialog_confirmation.png");
    image.shape = UIImageView::Shape::circle;
    image.backgroundColour = QColor(Qt::white);
    image.width = 160;
    image.height = 160;
    auto* picture = new UIImageView(kit, image);
    picture->setObjectName(QStringLiteral("joinPicture"));
    picture->setFixedSize(160, 160);
    content->addWidget(picture, 0, Qt::AlignHCenter);
    const std::optional<QString> topic = state.topic();
    // The caption goes with the topic: without a text, neither is made and the notice follows the
    // picture.
    if (topic && !topic->isEmpty()) {
        content->addSpacing(24);
        auto* caption = themedText(
            kit, QStringLiteral("ОПИСАНИЕ"),
            [](const ZanthTheme& now) {
                return now.text(TextRole::bodySmall)
                    .withSize(10)
                    .withWeight(400)
                    .withLetterSpacing(2)
                    .withLineHeight(1.4)
                    .withColour(qcolor(now.colors().typographyGrey));
            },
            nullptr);
        caption->setObjectName(QStringLiteral("joinTopicCaption"));
        content->addWidget(caption);
        content->addSpacing(16);
        auto* topicView =
            themedText(kit, *topic, [](const ZanthTheme& now) { return now.text(TextRole::bodyLarge); }, nullptr);
        topicView->setObjectName(QStringLiteral("joinTopic"));
        content->addWidget(topicView);
    }
    content->addSpacing(24);
    // The stretch pushes the notice down to the button, however short the topic is.
    content->addStretch();
    auto* notice = new QWidget;
    notice->setObjectName(QStringLiteral("joinNotice"));
    paintBackground(kit, notice, greyPanelFill);
    auto* noticeColumn = new QVBoxLayout(notice);
    noticeColumn->setContentsMargins(16, 16, 16, 16);
    noticeColumn->setSpacing(12);
    auto* attention = themedText(
        kit, QStringLiteral("Внимание!"),
        [](const ZanthTheme& now) {
            return now.text(TextRole::bodyLarge).withSize(16).withWeight(500).withLineHeight(1.5);
        },
        nullptr);
    attention->setAlignment(Qt::AlignHCenter);
    noticeColumn->addWidget(attention);
    // Without an alert text the notice keeps only its heading.
    if (const std::optional<QString> alert = state.alertText()) {
        auto* line = themedText(
            kit, *alert,
            [](const ZanthTheme& now) {
                return now.text(TextRole::bodyLarge).withColour(qcolor(now.colors().typographyGrey));
            },
            nullptr);
        line->setObjectName(QStringLiteral("joinAlertText"));
        line->setAlignment(Qt::AlignHCenter);
        noticeColumn->addWidget(line);
        noticeColumn->addSpacing(12);
    }
    content->addWidget(notice);
    layout->addWidget(body, 1);

    auto* bottom = new QWidget;
    paintBackground(kit, bottom, pageColour);
    auto* bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(24, 16, 24, 16);
    // While a join runs the button spins and ignores presses.
    bind(bottom, state.joiningNetworkState().bindableIsLoading(), [this, &kit, bottomLayout](bool joining) {
        // The old button may be the one whose tap started the join: it goes once that tap is over.
        if (m_joinButton) {
            // Deletion waits for the event loop, so the old button is hidden and taken out of the
            // layout first; otherwise both would show for a moment.
            m_joinButton->hide();
            bottomLayout->removeWidget(m_joinButton);
            m_joinButton->deleteLater();
        }
        ZanthActionButton::Settings join;
        join.text = QStringLiteral("Присоединиться");
        join.semanticLabel = QStringLiteral("@idJoinBtn");
        join.loading = joining;
        if (!joining) {
            join.onTap = [this] {
                // The state may be gone by the time of the press. The join is also asked again
                // here, in case it began before the button was replaced.
                RoomState* room = m_state;
                if (!room || room->membership().isJoining())
                    return;
                // A join hook replaces the built-in join entirely; it is then up to the hook to
                // carry the join out.
                if (m_context.join)
                    m_context.join(*room);
                else
                    spawn(room, room->membership().join(), "RoomPage: join");
            };
        }
        m_joinButton = new ZanthActionButton(kit, join);
        m_joinButton->setObjectName(QStringLiteral("RoomPage__joinButton"));
        bottomLayout->addWidget(m_joinButton);
    });
    layout->addWidget(bottom);
    return page;
}

// Builds the chat from top to bottom: app bar, list region, bottom area. The bindings come last,
// because their callbacks use the widgets made before them. Which bottom page shows is decided
// afterwards in applyChat().
QWidget* RoomPage::makeChat() {
    KitContext& kit = *m_context.kit;
    const ZanthTheme& theme = kit.theme();
    RoomState& state = *m_state;
    QVBoxLayout* layout = nullptr;
    QWidget* page = column(nullptr, &layout);
    page->setObjectName(QStringLiteral("RoomPage__chat"));
    m_appBar = new AppBar(*this, kit, state);
    layout->addWidget(m_appBar);

    m_listRegion = new QWidget;
    m_listRegion->setObjectName(QStringLiteral("RoomPage__view"));
    QVBoxLayout* listLayout = nullptr;
    column(m_listRegion, &listLayout);
    // The list shrinks without the page resizing when a reply or edit banner opens over the
    // field: the floating button follows its foot.
    m_listRegion->installEventFilter(this);
    // The pinned messages stand above the timeline in the same column, so the timeline's y() tells
    // where they end; placeFloating() relies on that.
    m_pinnedBar = new RoomPinnedMessages(kit, state, m_context.openRoomDetails);
    listLayout->addWidget(m_pinnedBar);
    m_timeline = new TimelineView(kit, *m_rows);
    listLayout->addWidget(m_timeline);
    // Escape in the history goes back to writing, not out of the room.
    connect(m_timeline, &TimelineView::escapePressed, this, [this] {
        // The field gets the focus only while it is visible: during a search or a selection
        // another page of the bottom stack covers it.
        if (m_inputBar && m_inputBar->field() && m_inputBar->field()->isVisible())
            m_inputBar->field()->setFocus(Qt::ShortcutFocusReason);
    });
    layout->addWidget(m_listRegion, 1);

    // The floating date of the top message while the list moves.
    m_dateLabel = new QWidget(m_listRegion);
    m_dateLabel->setObjectName(QStringLiteral("RoomPage__dateLabel"));
    paintBackground(kit, m_dateLabel, [](const ZanthTheme& theme) {
        return theme.pick(messengerColors().dateLabelLight, messengerColors().dateLabelDark);
    });
    auto* dateRow = new QHBoxLayout(m_dateLabel);
    dateRow->setContentsMargins(8, 2, 8, 2);
    m_dateText = themedText(
        kit, QString(),
        [](const ZanthTheme& now) { return now.text(TextRole::bodyLarge).withColour(qcolor(now.colors().white)); },
        nullptr);
    m_dateText->setMaxLines(1);
    dateRow->addWidget(m_dateText);
    // The label stays hidden until the history names an upper message.
    m_dateLabel->hide();

    // The scroll-down button with the room's unread count.
    m_scrollDown = new ScrollDownFab(
        kit,
        [this] {
            // The history is looked up at the click, because the room may have none yet or may
            // have changed it since the button was made.
            if (m_state && m_state->historyState()) {
                RoomHistoryState* history = m_state->historyState();
                spawn(history, history->scrollToEnd(), "RoomPage: scroll to end");
            }
        },
        m_listRegion);
    m_scrollDown->hide();

    m_bottom = new QWidget;
    m_bottom->setObjectName(QStringLiteral("RoomPage__bottomActions"));
    QVBoxLayout* bottomLayout = nullptr;
    column(m_bottom, &bottomLayout);
    // The stack holds the input bar, an empty strip, the search navigator and the selection line.
    // Their order does not matter, as applyChat() selects them by pointer.
    m_bottomStack = new QStackedWidget;
    bottomLayout->addWidget(m_bottomStack);
    m_inputBar = new RoomInputBarActions(kit, state, m_context.dialog);
    m_inputBar->setJoinRoom(m_context.join);
    m_bottomStack->addWidget(m_inputBar);
    m_searchStrip = new QWidget;
    m_searchStrip->setObjectName(QStringLiteral("RoomPage__searchStrip"));
    m_bottomStack->addWidget(m_searchStrip);
    m_searchNavigator = new QWidget;
    m_searchNavigator->setObjectName(QStringLiteral("RoomPage__searchActions"));
    paintBackground(kit, m_searchNavigator, pageColour);
    // A layout created with a widget as its parent installs itself there. It stays empty until
    // applyChat() puts a navigator for the found events into it.
    new QVBoxLayout(m_searchNavigator);
    m_searchNavigator->layout()->setContentsMargins(24, 24, 24, 16);
    m_bottomStack->addWidget(m_searchNavigator);
    m_selectionLine = new QWidget;
    m_selectionLine->setObjectName(QStringLiteral("RoomPage__multiActionLine"));
    paintBackground(kit, m_selectionLine, pageColour);
    auto* selectionRow = new QHBoxLayout(m_selectionLine);
    selectionRow->setContentsMargins(20, 8, 20, 16);
    {
        // The theme is captured by reference, which holds because this helper is used only inside
        // this block.
        auto action = [&theme](char32_t glyph, const QString& text, const QString& name, std::function<void()> tap) {
            auto* button = new IconAction(theme, glyph, text, std::move(tap));
            button->setObjectName(name);
            return button;
        };
        // The button callbacks hold the room weakly and the context by copy, not the page. A
        // deletion that is still running can therefore finish and report its error after the page
        // has closed.
        QPointer<RoomState> room = m_state;
        m_selectionDelete = action(kDeleteGlyph, QStringLiteral("Удалить"), QStringLiteral("selectionDelete"),
                                   [room, context = m_context] {
                                       if (room && !room->selectedEvents().isEmpty())
                                           spawn(room.data(), deleteSelection(room, context),
                                                 "RoomPage: delete selected");
                                   });
        m_selectionForward = action(kForwardGlyph, QStringLiteral("Переслать"), QStringLiteral("selectionForward"),
                                    [room, forward = m_context.forward] {
                                        // The selection may have emptied since the button was
                                        // enabled, so it is tested again; an empty list is not
                                        // offered for forwarding.
                                        if (!room || room->selectedEvents().isEmpty())
                                            return;
                                        // The picker keeps its own copy: the chat leaves the selection at once.
                                        const QList<Event> messages = room->selectedEvents();
                                        if (forward)
                                            forward(messages);
                                        room->selection().cancelSelection();
                                    });
        // stretch, delete, stretch, forward, stretch: the stretches place them (see applyChat).
        selectionRow->addStretch();
        selectionRow->addWidget(m_selectionDelete);
        selectionRow->addStretch();
        selectionRow->addWidget(m_selectionForward);
        selectionRow->addStretch();
    }
    m_bottomStack->addWidget(m_selectionLine);
    layout->addWidget(m_bottom);

    // The status line follows the room itself: its members load and its typers change without a
    // new room object.
    bind(m_appBar, state.bindableRoom(), [this](const std::shared_ptr<Room>& room) {
        // The binding to the previous room goes first, also when there is no new room, so the bar
        // does not go on listening to a room it no longer shows.
        m_roomBinding.reset();
        if (!room)
            return;
        m_roomBinding = bindAll(m_appBar,
                                {room->bindableIsParticipantsLoading(), room->bindableMembers(),
                                 room->bindableIsSomeoneElseTyping()},
                                [this] {
                                    // Off the chat screen the change is skipped without loss:
                                    // applyChat() brings the bar up to date when the chat comes
                                    // back.
                                    if (m_state && m_screen == RoomPageScreen::chat)
                                        m_appBar->apply();
                                });
    });
    if (m_context.logs) {
        bind(m_appBar, m_context.logs->bindableIsViewLogs(), [this](bool) {
            if (m_state && m_screen == RoomPageScreen::chat)
                m_appBar->apply();
        });
    }
    bindAll(
        m_timeline, {state.bindableHistoryState(), state.bindableSelectMode(), state.bindableRoom()}, [this] {
            if (!m_state)
                return;
            // The history may be null, and the timeline is told so, which takes the old history
            // away from it.
            RoomHistoryState* history = m_state->historyState();
            m_timeline->setHistory(history);
            m_timeline->setReadOnly(m_state->isReadonly());
            // The count binding is dropped before a new one is made, so the button shows the count
            // of the current room. Without a room it is left unbound.
            m_scrollCount.reset();
            if (const std::shared_ptr<Room> room = m_state->room())
                m_scrollCount = bind(m_scrollDown, room->bindableNotificationCount(),
                                     [this](std::int64_t count) { m_scrollDown->setCount(count); });
            if (history) {
                bind(m_scrollDown, history->bindableShowScrollDownButton(), [this](bool shown) {
                    m_scrollDown->setVisible(shown);
                    placeFloating();
                });
                bind(m_dateLabel, history->bindableUpperEvent(), [this](const std::optional<Event>& upper) {
                    m_dateLabel->setVisible(upper.has_value());
                    if (upper)
                        m_dateText->setText(
                            messageDateDividerText(upper->originServerTs(), QDateTime::currentDateTime()));
                    // Placing comes last: it skips a hidden label and centres by width, so both
                    // the visibility and the new text must be set before it.
                    placeFloating();
                });
            }
        });
    return page;
}

// Brings the app bar, the bottom area and the floating parts in line with the state. It needs the
// widgets of makeChat(), so apply() calls it only once the chat exists.
void RoomPage::applyChat() {
    RoomState& state = *m_state;
    m_appBar->apply();
    const RoomBottomArea area =
        roomBottomAreaOf(state.selectMode(), state.isSearchingMode(), !state.foundEvents().isEmpty());
    switch (area) {
    case RoomBottomArea::inputBar:
        m_bottomStack->setCurrentWidget(m_inputBar);
        m_bottomStack->setFixedHeight(m_inputBar->sizeHint().height());
        m_bottomStack->setMinimumHeight(0);
        m_bottomStack->setMaximumHeight(QWIDGETSIZE_MAX);
        break;
    case RoomBottomArea::searchStrip:
        // A search without results has nothing to step through, so the strip takes no height and
        // the list reaches the bottom.
        m_bottomStack->setCurrentWidget(m_searchStrip);
        m_bottomStack->setFixedHeight(0);
        break;
    case RoomBottomArea::searchNavigator: {
        QLayout* box = m_searchNavigator->layout();
        // takeAt() hands over the item but does not delete its widget, so both are deleted. The
        // navigator is made with its count and index and is replaced when they change.
        while (QLayoutItem* item = box->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        SearchNavigationNode::Settings node;
        node.count = int(state.foundEvents().size());
        node.currentIndex = state.searchingModeIndex();
        QPointer<RoomState> room = m_state;
        node.onAction = [room](SearchNavigationNodeAction action) {
            if (room)
                spawn(room.data(), room->selection().onSearchNavigate(action), "RoomPage: search step");
        };
        box->addWidget(new SearchNavigationNode(*m_context.kit, node));
        m_bottomStack->setCurrentWidget(m_searchNavigator);
        // These lift the limits that setFixedHeight() left behind. After an empty search strip
        // they would still be 0 and the navigator would not be seen.
        m_bottomStack->setMinimumHeight(0);
        m_bottomStack->setMaximumHeight(QWIDGETSIZE_MAX);
        break;
    }
    case RoomBottomArea::selection: {
        // The buttons live as long as the line: rebuilt on every change of the selection, they were
        // measured before they showed (a strip of bare margins) and a click between press and release
        // landed on a deleted button.
        const bool canDelete = state.pins().canDeleteSelectedEvents();
        const bool canForward = state.selection().canForwardSelectedEvents();
        const bool hasSelection = !state.selectedEvents().isEmpty();
        // Two different questions: a button is visible when the action is allowed and enabled when
        // something is selected. With nothing selected yet, the allowed buttons stand there greyed
        // out and the line keeps its height.
        m_selectionDelete->setVisible(canDelete);
        m_selectionForward->setVisible(canForward);
        m_selectionDelete->setEnabled(hasSelection);
        m_selectionForward->setEnabled(hasSelection);
        // Delete on the left and forward on the right when the user may write here; otherwise what
        // there is sits in the middle.
        const bool spread = canDelete && state.canCurUserSendMessages();
        // makeChat() gave the line this kind of layout, so the cast holds. Its items are 0
        // stretch, 1 delete, 2 stretch, 3 forward, 4 stretch, and the indices here depend on that
        // order.
        auto* row = static_cast<QHBoxLayout*>(m_selectionLine->layout());
        // With spread the weights are 0, 1, 0: all the free width lies between the buttons and
        // pushes them to the edges. Otherwise they are 1, 0, 1: the width is split between both
        // sides and what is visible stays in the middle.
        row->setStretch(0, spread ? 0 : 1);
        row->setStretch(2, spread ? 1 : 0);
        row->setStretch(4, spread ? 0 : 1);
        m_selectionLine->setVisible(canDelete || canForward);
        m_bottomStack->setCurrentWidget(m_selectionLine);
        // The layout caches its size, so it is made to measure again after the visibility changes,
        // before sizeHint() is read for the height.
        row->invalidate();
        // When neither action is allowed, the area collapses to 0 and the list takes its place.
        m_bottomStack->setFixedHeight(canDelete || canForward ? m_selectionLine->sizeHint().height() : 0);
        break;
    }
    }
    if (area == RoomBottomArea::inputBar) {
        m_bottomStack->setMinimumHeight(0);
        m_bottomStack->setMaximumHeight(QWIDGETSIZE_MAX);
    }
    // The right to write can change while the history stays the same, so it is passed on here as
    // well as in the binding of makeChat().
    m_timeline->setReadOnly(state.isReadonly());
    placeFloating();
}

// Places the two widgets that lie over the list, both in the coordinates of the list region.
// Before the chat is built there is no region and nothing to place.
void RoomPage::placeFloating() {
    if (!m_listRegion)
        return;
    if (m_scrollDown) {
        // The button keeps 8 from the right edge and 10 from the foot: in a region of 400 by 600,
        // a button of 48 by 48 goes to 344, 542.
        m_scrollDown->move(m_listRegion->width() - m_scrollDown->width() - 8,
                           m_listRegion->height() - m_scrollDown->height() - 10);
        // Raised because the timeline is a sibling that fills the same region and could cover it.
        m_scrollDown->raise();
    }
    // A hidden label is left alone, since it is placed when it shows. adjustSize() comes before
    // the move, because no layout sizes the label and its width changes with the date.
    if (m_dateLabel && m_dateLabel->isVisible()) {
        m_dateLabel->adjustSize();
        // Centred across the region and 4 under the top of the timeline, so below the pinned
        // messages: a label 100 wide in a region of 400 starts at 150.
        m_dateLabel->move((m_listRegion->width() - m_dateLabel->width()) / 2, m_timeline->y() + 4);
        m_dateLabel->raise();
    }
}

} // namespace zanth::messenger
