/*
 * Builds the messenger's main page, made of an app bar, a search field, a strip of folder tabs, a
 * stack of bodies and a drop-down menu, and the placeholder shown while no chat is chosen. The
 * constructor creates the widgets first and then binds them to the stores; the callbacks choose
 * the body, refresh the tabs or open the menu, and most end in relayout(), which places the parts
 * by hand. User actions go the other way, to the stores or to the callbacks in the page's context.
 * The tabs and the folder pages are two parallel lists in the order of the folders.
 */
#include "messenger_page.h"

#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/ui/components/quick_actions/zanth_quick_actions_overlay.h"
#include "zanth_common/ui/components/quick_actions/zanth_quick_actions_wrap.h"
#include "zanth_common/ui/components/search_input.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/pull_to_refresh.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/primitives/decoration.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_badge_count.h"
#include "zanth_common/ui/kit/zanth_card.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/primitives/accessible_role.h"
#include "zanth_common/ui/primitives/text_box.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/ui/theme/messenger_colors.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/models/messenger_folder.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/pages/main_page/global_search_view.h"
#include "zanth_messenger/stores/messenger_folders_state.h"
#include "zanth_messenger/stores/messenger_state.h"
#include "zanth_messenger/stores/messenger_sync_state.h"
#include "zanth_messenger/stores/messenger_white_list_state.h"
#include "zanth_messenger/ui/room_list/room_list.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <utility>

namespace zanth::messenger {

namespace {

constexpr char32_t kInvitationsGlyph = 59569;
constexpr char32_t kMenuGlyph = 59491;
// Side margin of the search field and of the empty body; it is also the space above a room list
// that has no header.
constexpr int kSide = 16;

QString lightHousePicture() {
    return QStringLiteral("packages/zanth_common/assets/images/common/light_house.png");
}

// Room under the menu's panel for its shadow, which sets it off from the list it drops over.
constexpr int kMenuShadowRoom = 10;
// Shared by the panel and its shadow, so that the shape cut out of the shadow matches the panel's
// outline exactly.
const CornerRadii kMenuRadii{0, 0, 16, 16};

QList<BoxShadow> menuShadows(const ZanthTheme& theme) {
    // The app bar's shadow colour, drawn closer: the panel drops from under the bar.
    return {BoxShadow{qcolor(theme.colors().appBarShadow), QPointF(0, 3), 8, 0}};
}

// The drop-down menu's panel: the page's colour with rounded lower corners.
class MenuPanel : public QWidget {
public:
    MenuPanel(KitContext& kit, QWidget* parent) : QWidget(parent), m_kit(kit) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        Decoration d;
        d.fill = qcolor(m_kit.theme().colors().background);
        d.radii = kMenuRadii;
        decoration::paint(p, QRectF(rect()), d);
    }

private:
    KitContext& m_kit;
};

// The panel's shadow, under it and reaching past its foot; presses go through it to the list.
class MenuShadow : public QWidget {
public:
    // The widget must be kMenuShadowRoom taller than the panel it belongs to; relayout() keeps the
    // two sizes in step.
    MenuShadow(KitContext& kit, QWidget* parent) : QWidget(parent), m_kit(kit) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The panel's area within this widget: with 100 pixels of the panel revealed the widget is
        // 110 high and the panel takes the upper 100. The max keeps the height from going
        // negative.
        const QRectF panel(0, 0, width(), std::max(0, height() - kMenuShadowRoom));
        // Only what lies past the panel's outline shows: the panel covers the rest.
        QPainterPath outside;
        outside.addRect(QRectF(rect()));
        outside = outside.subtracted(decoration::shape(panel, kMenuRadii));
        p.setClipPath(outside);
        decoration::paintShadows(p, panel, kMenuRadii, false, menuShadows(m_kit.theme()));
    }

private:
    KitContext& m_kit;
};

} // namespace

// Picks the body by fixed precedence, the first true flag winning, so flags may overlap freely.
// With searching, showEmptyRooms and showFolders all true the result is the search; without
// searching it is the empty page, and the folders come after that. The plain list is what remains
// when no flag is set.
MessengerPage::Body MessengerPage::bodyFor(bool showSkeletons, bool showError, bool searching,
                                           bool showEmptyRooms, bool showFolders) {
    if (showSkeletons)
        return Body::skeleton;
    if (showError)
        return Body::error;
    if (searching)
        return Body::search;
    if (showEmptyRooms)
        return Body::empty;
    if (showFolders)
        return Body::folders;
    return Body::list;
}

// Finds the scroll offset that brings a tab to the left edge of the strip. Each tab before it adds
// its name's width plus 32, the 16 pixels of padding on both sides that FolderTab::sizeHint() also
// adds. For widths 50, 60 and 70, index 1 gives 82, or maxOffset if that is smaller. The last tab,
// and any index past it, goes straight to maxOffset.
int MessengerPage::tabStripTarget(const QList<int>& nameWidths, int index, int maxOffset) {
    if (index >= nameWidths.size() - 1)
        return maxOffset;
    int target = 0;
    for (int i = 0; i < index && i < nameWidths.size(); ++i)
        target += nameWidths.at(i) + 32;
    return std::min(target, maxOffset);
}

// One folder's tab: its name, the sum of its rooms' counts as a badge, the bar under the name.
class MessengerPage::FolderTab : public QWidget {
public:
    FolderTab(KitContext& kit, QString name, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent), m_kit(kit), m_name(std::move(name)), m_onTap(std::move(onTap)) {
        setObjectName(QStringLiteral("@idFolderTabs"));
        // The role before the name: naming it makes the interface a screen reader keeps.
        accessible::setRole(this, QAccessible::PageTab);
        setAccessibleName(m_name);
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
        m_text = themedText(
            kit, m_name, [](const ZanthTheme& theme) { return theme.text(TextRole::bodyLarge); }, this);
        m_text->setMaxLines(1);
    }

    const QString& name() const { return m_name; }
    int nameWidth() const { return m_text->sizeHint().width(); }
    ZanthBadgeCount* badge() const { return m_badge; }
    bool selected() const { return m_selected; }
    // With a count the bar is 24 wider than the name and paintEvent() starts it 12 further left,
    // so it stays centred under the name: a name 60 wide has a bar from x 16 with width 60, or
    // from x 4 with width 84.
    int barWidth() const { return nameWidth() + (m_count > 0 ? 24 : 0); }

    // Updates the counter, the selection and the tab's own size. The width may change with the
    // badge, so the caller has to place the following tabs anew, as refreshTabCounters() does.
    void setState(long long count, bool unread, bool selected) {
        m_selected = selected;
        // The badge is replaced rather than altered, and just when its content changes. The test
        // for a missing badge lets the block run again for tabs without one, where it does nothing
        // if there is still nothing to show.
        if (count != m_count || unread != m_unread || !m_badge) {
            m_count = count;
            m_unread = unread;
            delete m_badge;
            m_badge = nullptr;
            if (count > 0 || unread) {
                ZanthBadgeCount::Settings badge;
                badge.count = count;
                // An unread folder whose counts add up to 0 still gets a badge, which then has to
                // show its zero.
                badge.showZero = true;
                badge.semanticLabel = QStringLiteral("@idTabCounter");
                m_badge = new ZanthBadgeCount(m_kit, badge, this);
                m_badge->show();
            }
        }
        // A screen reader reads the tab with its counter, and which one is chosen.
        accessible::setLabel(this, count > 0 ? QStringLiteral("%1, %2").arg(m_name).arg(count) : m_name);
        accessible::setChecked(this, selected);
        // Comes after the badge is settled, because sizeHint() reads the badge's width.
        setFixedSize(sizeHint());
        // Called directly because an unchanged size brings no resize event, while the badge may be
        // new and unplaced.
        layoutParts();
        update();
    }

    // Padding of 16 on each side around the name, plus the badge's width and 14 more if there is
    // one. A name 60 wide gives 92, and 126 with a badge 20 wide.
    QSize sizeHint() const override {
        const int badge = m_badge ? m_badge->width() + 14 : 0;
        return {nameWidth() + badge + 32, kTabsHeight};
    }

protected:
    void resizeEvent(QResizeEvent*) override { layoutParts(); }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The name's left edge, the same 16 that layoutParts() uses.
        const int left = 16;
        if (m_selected)
            painter.fillRect(QRect(left - (m_count > 0 ? 12 : 0), height() - 2, barWidth(), 2),
                             qcolor(m_kit.theme().colors().brandGreen));
        if (hasFocus()) {
            painter.setPen(QPen(qcolor(m_kit.theme().colors().focusRing), 2));
            painter.drawRect(rect().adjusted(1, 1, -1, -1));
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && m_onTap)
            m_onTap();
    }
    // Return and Space act as a tap. Other keys are passed on, so that the wrap around the tab can
    // still see them.
    void keyPressEvent(QKeyEvent* event) override {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Space) && m_onTap)
            m_onTap();
        else
            QWidget::keyPressEvent(event);
    }

private:
    // The name is centred vertically; the badge sits 4 pixels after its end and 4 from the top.
    // Both resizeEvent() and setState() come through here.
    void layoutParts() {
        const QSize text = m_text->sizeHint();
        m_text->setGeometry(16, (height() - text.height()) / 2, text.width(), text.height());
        if (m_badge)
            m_badge->move(16 + text.width() + 4, 4);
    }

    KitContext& m_kit;
    QString m_name;
    std::function<void()> m_onTap;
    TextView* m_text = nullptr;
    ZanthBadgeCount* m_badge = nullptr;
    // Differs from the 0 of the first setState() call, and barWidth() treats it as no count.
    long long m_count = -1;
    bool m_unread = false;
    bool m_selected = false;
};

// The four build steps come before any binding, since the callbacks use the widgets without
// checking them. Their order matters too: relayout() needs the title, the search field, the tab
// strip, the body stack and the menu, and the end of buildMenu() is the first of these steps to
// call it.
MessengerPage::MessengerPage(MessengerPageContext context, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)), m_kit(*m_context.kit) {
    setObjectName(QStringLiteral("messengerPage"));
    setAutoFillBackground(true);
    buildAppBar();
    buildSearch();
    buildBody();
    buildMenu();
    MessengerState& state = *m_context.state;
    // In this mode the title is the fixed one from the context; otherwise it follows the store.
    if (m_context.mode == MessengerPageMode::show)
        m_title->setText(m_context.title);
    else
        bind(this, state.bindablePageTitle(), [this](const QString& title) { m_title->setText(title); });
    // The badge is made afresh for each new count and is a child of the page, not of the button,
    // so it can overhang the button's corner. It has no place until relayout() moves and raises
    // it.
    bind(this, state.bindableInvitationsCount(), [this](int count) {
        m_invitations->setVisible(count > 0);
        delete m_invitationsBadge;
        m_invitationsBadge = nullptr;
        if (count > 0) {
            ZanthBadgeCount::Settings badge;
            badge.count = count;
            badge.semanticLabel = QStringLiteral("@idInvitationBadge");
            m_invitationsBadge = new ZanthBadgeCount(m_kit, badge, this);
            m_invitationsBadge->show();
        }
        relayout();
    });
    // The menu button stays hidden until the store is ready. Showing it shifts the invitations
    // button to the left, hence the layout pass.
    bind(this, state.bindableIsReady(), [this](bool ready) {
        m_menuButton->setVisible(ready);
        relayout();
    });
    // One callback serves these properties because the choice of body depends on their
    // combination, not on the one that changed.
    bindAll(this,
            {state.bindableShowSkeletons(), state.bindableShowError(), state.bindableGlobalSearchState(),
             state.bindableShowEmptyRooms(), state.bindableShowFolders(), state.bindableError()},
            [this] { applyBody(); });
    bind(this, state.bindableIsMenuOpened(), [this](bool open) { applyMenu(open); });
    // The folders store is optional. Without it there are no tabs or folder pages, and the methods
    // that use it and can run on their own return early.
    if (m_context.folders) {
        MessengerFoldersState& folders = *m_context.folders;
        // The names too: a folder renamed in place leaves an equal list, which bind() skips.
        bindAll(this, {folders.bindableFolders(), folders.bindableFolderNames()}, [this] {
            rebuildTabs();
            rebuildFolderPages();
        });
        // A change of selection needs both steps: the counters' pass also marks the selected tab,
        // and the page has to follow the index.
        bindAll(this, {folders.bindableSelectedFolderName(), folders.bindableFolderIndex()}, [this] {
            refreshTabCounters();
            selectFolderPage();
        });
        // Kept in a member so that the destructor can end it by hand. It recounts on a new sync
        // revision as well as on a new list of rooms, since counts can change while the list stays
        // the same.
        m_tabCounters =
            bindAll(this, {state.syncState().bindableRoomsRevision(), state.bindableJoinedRooms()},
                    [this] { refreshTabCounters(); });
    }
    bind(this, state.whiteListState().bindableIsContactListEmpty(), [this](bool) { rebuildMenuItems(); });
    // Taken out of the context before it is called, so it runs at most once, and not before the
    // page is built and bound.
    if (auto ready = std::exchange(m_context.onReady, nullptr))
        ready();
}

// The application-wide filter is still installed if the page goes away with its menu open. The
// counters' binding is ended here, ahead of the base class deleting the tabs which that binding
// updates.
MessengerPage::~MessengerPage() {
    qApp->removeEventFilter(this);
    m_tabCounters.reset();
}

QString MessengerPage::title() const {
    return m_title->text();
}

void MessengerPage::buildAppBar() {
    m_title = themedText(
        m_kit, QString(), [](const ZanthTheme& theme) { return theme.text(TextRole::headlineSmall); }, this);
    m_title->setObjectName(QStringLiteral("messengerPageTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setMaxLines(1);
    ZanthIconButton::Settings invitations;
    invitations.icon = kInvitationsGlyph;
    invitations.iconSize = 24;
    invitations.size = 24;
    invitations.tooltip = QStringLiteral("Приглашения");
    invitations.semanticLabel = QStringLiteral("@idInvitationBtn");
    invitations.onTap = [this] {
        if (m_context.openInvitations)
            m_context.openInvitations();
    };
    m_invitations = new ZanthIconButton(m_kit, invitations, this);
    m_invitations->setObjectName(QStringLiteral("@idInvitationBtn"));
    // Hidden until the invitations count rises above zero.
    m_invitations->hide();
    ZanthIconButton::Settings menu;
    menu.icon = 59484;
    menu.iconSize = 20;
    menu.tooltip = QStringLiteral("Меню");
    menu.semanticLabel = QStringLiteral("@idActionBtn");
    // Takes the focus off whatever part of the page holds it, such as the search field, before the
    // menu drops over the content.
    menu.onTap = [this] {
        if (QWidget* focused = focusWidget())
            focused->clearFocus();
        m_context.state->toggleMenuOpened();
    };
    m_menuButton = new ZanthIconButton(m_kit, menu, this);
    m_menuButton->setObjectName(QStringLiteral("@idActionBtn"));
    m_menuButton->hide();
}

// Creates the search field and the folder strip, both placed later by relayout(). The field edits
// a controller owned by the page, which starts with the store's text and is then tied to the
// store's controller.
void MessengerPage::buildSearch() {
    MessengerState& state = *m_context.state;
    m_searchText = new TextEditingController(state.searchController().text(), this);
    mirrorSearchText(this, *m_searchText, state.searchController());
    SearchInput::Settings search;
    search.hint = QStringLiteral("Найти чат, группу или канал");
    search.semanticLabel = QStringLiteral("@idSearchField");
    search.onSearch = [this] { submitSearch(); };
    search.onClear = [this] {
        MessengerState* store = m_context.state;
        spawn(store, store->clearSearch(), "MessengerPage: clear search");
    };
    m_search = new SearchInput(m_kit, *m_searchText, search, this);
    m_search->setObjectName(QStringLiteral("@idSearchField"));

    m_tabScroll = new QScrollArea(this);
    m_tabScroll->setObjectName(QStringLiteral("@idFolderTabsStrip"));
    // The tabs are the stops, not the strip that scrolls them.
    m_tabScroll->setFocusPolicy(Qt::NoFocus);
    m_tabScroll->setFrameShape(QFrame::NoFrame);
    m_tabScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tabScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The strip keeps the width that the tab methods give it. If that is more than the viewport,
    // the hidden horizontal bar gets a range to scroll through.
    m_tabScroll->setWidgetResizable(false);
    m_tabs = new QWidget;
    m_tabs->setObjectName(QStringLiteral("messengerFolderTabs"));
    m_tabScroll->setWidget(m_tabs);
    // Must follow setWidget(), which switches automatic background filling on.
    m_tabs->setAutoFillBackground(false);
    // Lets eventFilter() turn the vertical wheel into sideways scrolling over the tabs.
    m_tabScroll->viewport()->installEventFilter(this);
    m_tabScroll->hide();
}

// The focus leaves the field first, then the search starts. No term is passed: the store works
// from its own text.
void MessengerPage::submitSearch() {
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    MessengerState* store = m_context.state;
    spawn(store, store->search(), "MessengerPage: search");
}

// Puts a body that does not scroll by itself into a scroll area and adds pull-to-refresh to it.
// The area takes ownership of the content, while the caller has to give the returned area a
// parent, which adding it to a stack does.
QWidget* MessengerPage::wrapScrollable(QWidget* content, const QString& name) {
    auto* area = new QScrollArea;
    area->setObjectName(name);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(content);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    MessengerState* store = m_context.state;
    m_refreshers << new PullToRefresh(
        area, [store]() -> QCoro::Task<void> { return store->refresh(); }, qcolor(m_kit.theme().colors().brandGreen));
    // The refreshers made by this page are given the same m_wheel, here and in makeRoomList(), so
    // a wheel gesture is tracked across the bodies rather than separately in each.
    m_refreshers.last()->shareWheelGesture(m_wheel);
    return area;
}

// Sets up the room list used for all chats and for each folder, so taps, row actions and
// refreshing behave the same in both. The caller names the list and connects it to its rooms with
// follow(). Without a header the list gets 16 pixels of space on top; with one, the header starts
// at the edge.
RoomList* MessengerPage::makeRoomList(QWidget* header) {
    RoomList::Settings settings;
    settings.header = header;
    settings.topPadding = header ? 0 : kSide;
    RoomListRow::Settings& row = settings.row;
    row.withActions = true;
    row.environment = m_context.quickActionsEnvironment;
    row.tile.onTap = [this](const RoomPtr& room) {
        if (m_context.openRoom && room)
            m_context.openRoom(room->id());
    };
    row.links.openRoomId = m_context.openRoomId;
    row.links.openDetails = m_context.openRoomDetails;
    MessengerState* store = m_context.state;
    // Passes a function instead of the actions object, so the store is asked for it when it is
    // called for and not while the page is being built.
    row.links.actions = [store] { return &store->actionsState(); };
    row.links.leave = m_context.leaveRoom;
    row.onInvite = m_context.inviteToRoom;
    row.onLeave = m_context.leaveRoom;
    auto* list = new RoomList(m_kit, std::move(settings));
    MessengerState* refreshing = m_context.state;
    m_refreshers << new PullToRefresh(
        list->list(), [refreshing]() -> QCoro::Task<void> { return refreshing->refresh(); },
        qcolor(m_kit.theme().colors().brandGreen));
    m_refreshers.last()->shareWheelGesture(m_wheel);
    return list;
}

// Adds the six bodies to one stack, which owns them; applyBody() picks among them by pointer, so
// their order in the stack does not matter. The folder pages are left empty here and are filled by
// rebuildFolderPages().
void MessengerPage::buildBody() {
    const ZanthTheme& theme = m_kit.theme();
    m_bodyStack = new QStackedWidget(this);
    m_bodyStack->setObjectName(QStringLiteral("messengerPageBody"));

    m_skeleton = new RoomListSkeleton(m_kit);
    m_bodyStack->addWidget(m_skeleton);

    ZanthEmptyResult::Settings error;
    error.title = QStringLiteral("Произошла ошибка");
    error.description = QString();
    error.semanticLabel = QStringLiteral("MessengerPage__emptyRoomsErrors");
    auto* errorResult = new ZanthEmptyResult(m_kit, error);
    // Keeps the view of the description so that applyBody() can write the current error into it;
    // it starts out empty.
    m_errorText = errorResult->descriptionView();
    m_error = wrapScrollable(errorResult, QStringLiteral("MessengerPage__emptyRoomsErrors"));
    m_bodyStack->addWidget(m_error);

    GlobalSearchView::Links links;
    links.openRoom = m_context.openRoom;
    links.openRoomAtEvent = m_context.openRoomAtEvent;
    links.openPublicRoom = m_context.openPublicRoom;
    m_searchView = new GlobalSearchView(m_kit, *m_context.state, links);
    m_bodyStack->addWidget(m_searchView);

    auto* emptyColumn = new QWidget;
    emptyColumn->setObjectName(QStringLiteral("MessengerPage__emptyRooms"));
    auto* emptyLayout = new QVBoxLayout(emptyColumn);
    emptyLayout->setContentsMargins(kSide, 0, kSide, kSide);
    ZanthEmptyResult::Settings empty;
    emptyLayout->addWidget(new ZanthEmptyResult(m_kit, empty));
    ZanthCard::Settings card;
    card.title = QStringLiteral("Напишите первое сообщение 🎉");
    card.description = QStringLiteral("Введите фамилию или имя, чтобы начать поиск сотрудника");
    emptyLayout->addWidget(new ZanthCard(m_kit, card));
    emptyLayout->addStretch();
    m_empty = wrapScrollable(emptyColumn, QStringLiteral("MessengerPage__emptyRooms"));
    m_bodyStack->addWidget(m_empty);

    m_folderPages = new QStackedWidget;
    m_folderPages->setObjectName(QStringLiteral("MessengerPage__folderPages"));
    m_bodyStack->addWidget(m_folderPages);

    m_rooms = makeRoomList(nullptr);
    accessible::setLabel(m_rooms->list(), QStringLiteral("Все чаты"));
    m_rooms->setObjectName(QStringLiteral("MessengerPage__rooms"));
    // This list follows the joined rooms without regard to folders, while the folder lists follow
    // their own folder's rooms.
    m_rooms->follow(m_context.state->bindableJoinedRooms());
    m_bodyStack->addWidget(m_rooms);
    Q_UNUSED(theme);
}

// Works out the body afresh from the store's flags, so it can be called at any time and in any
// order of changes.
void MessengerPage::applyBody() {
    MessengerState& state = *m_context.state;
    m_body = bodyFor(state.showSkeletons(), state.showError(), state.isSearchingMode(),
                     state.showEmptyRooms(), state.showFolders());
    // The text is refreshed whichever body is shown, so it is already right when the error page
    // appears.
    if (m_errorText)
        m_errorText->setText(state.error() +
                             QStringLiteral("\nВы можете обновить страницу свайпом сверху вниз"));
    QWidget* shown = nullptr;
    switch (m_body) {
    case Body::skeleton:
        shown = m_skeleton;
        break;
    case Body::error:
        shown = m_error;
        break;
    case Body::search:
        shown = m_searchView;
        break;
    case Body::empty:
        shown = m_empty;
        break;
    case Body::folders:
        shown = m_folderPages;
        break;
    case Body::list:
        shown = m_rooms;
        break;
    }
    m_bodyStack->setCurrentWidget(shown);
    // Tabs show with the folder pages only; elsewhere they would switch nothing that is seen.
    m_tabScroll->setVisible(m_body == Body::folders);
    // The strip takes up height above the body when it is visible, so showing or hiding it moves
    // the body's top.
    relayout();
}

QWidget* MessengerPage::currentBodyWidget() const {
    return m_bodyStack->currentWidget();
}

// Makes the tabs anew from the list of folders, each one either directly in the strip or inside a
// wrap that offers the folder's actions. Positions in m_tabWidgets match those in the list of
// folders, and refreshTabCounters() relies on that.
void MessengerPage::rebuildTabs() {
    // The tabs are deleted at once and the wraps around them on a later turn of the event loop.
    // Clearing the list right away keeps deleted tabs from being reached in between.
    qDeleteAll(m_tabWidgets);
    m_tabWidgets.clear();
    // Quick-action wraps hold the tabs; they go with the strip's children.
    for (QWidget* child : m_tabs->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->deleteLater();
    const QList<std::shared_ptr<MessengerFolder>> folders = m_context.folders->folders();
    int x = 0;
    for (int i = 0; i < folders.size(); ++i) {
        const std::shared_ptr<MessengerFolder>& folder = folders.at(i);
        // The tab remembers its position and not its folder; tapFolder() checks that position
        // against the names at the time of the tap.
        auto* tab = new FolderTab(
            m_kit, folder->name(), [this, i] { tapFolder(i); }, nullptr);
        m_tabWidgets << tab;
        QWidget* placed = tab;
        // A folder that cannot be modified has no actions, so its tab is a direct child of the
        // strip.
        if (!folder->isUnmodifiable()) {
            // The actions hold a copy of the name, which stays valid whatever happens to the
            // folder object afterwards.
            const QString name = folder->name();
            ZanthQuickActionData create;
            create.title = QStringLiteral("Создать папку");
            create.onTap = [this] {
                if (m_context.createOrEditFolder)
                    m_context.createOrEditFolder(std::nullopt);
            };
            ZanthQuickActionData edit;
            edit.title = QStringLiteral("Настроить папку");
            edit.onTap = [this, name] {
                if (m_context.createOrEditFolder)
                    m_context.createOrEditFolder(name);
            };
            ZanthQuickActionData remove;
            remove.title = QStringLiteral("Удалить папку");
            remove.isDestructive = true;
            remove.onTap = [this, name] {
                if (m_context.deleteFolder)
                    m_context.deleteFolder(name);
            };
            ZanthQuickActionsWrap::Settings wrap;
            wrap.actions = {create, edit, remove};
            wrap.actionsOffset = QPointF(0, -10);
            ZanthQuickActionsWrapStateLocal::Environment environment;
            if (m_context.quickActionsEnvironment)
                environment = m_context.quickActionsEnvironment();
            placed = new ZanthQuickActionsWrap(m_kit, tab, wrap, environment, m_tabs);
            // The tab is the stop of Tab; Shift+F10 on it still reaches the wrap.
            placed->setFocusPolicy(Qt::NoFocus);
        } else {
            tab->setParent(m_tabs);
        }
        // Gives the tab its fixed size, without which tab->width() below would not yet be its real
        // width. The true counts come from the call at the end.
        tab->setState(0, false, false);
        placed->setGeometry(x, 0, tab->width(), kTabsHeight);
        placed->show();
        x += tab->width();
    }
    // Keeps the strip at least one pixel wide when there are no folders.
    m_tabs->resize(std::max(x, 1), kTabsHeight);
    refreshTabCounters();
}

// Adds up the counts of each folder's rooms, sets the tabs and then lays the row out from the
// left, because a badge that comes or goes changes a tab's width. Two rooms with counts 2 and 3
// make 5; one unread room is enough to mark the folder unread.
void MessengerPage::refreshTabCounters() {
    if (!m_context.folders)
        return;
    const QList<std::shared_ptr<MessengerFolder>> folders = m_context.folders->folders();
    const QString selected = m_context.folders->selectedFolderName();
    int x = 0;
    // Stops at the shorter list: the folders may already have changed while the tabs still await
    // their rebuild.
    for (int i = 0; i < m_tabWidgets.size() && i < folders.size(); ++i) {
        long long sum = 0;
        bool unread = false;
        for (const RoomPtr& room : folders.at(i)->rooms()) {
            sum += room->notificationCount();
            unread = unread || room->isUnread();
        }
        FolderTab* tab = m_tabWidgets.at(i);
        tab->setState(sum, unread, folders.at(i)->name() == selected);
        // What has to be moved is the strip's direct child, and that may be a wrap some levels
        // above the tab. The walk goes up the parents until it finds that child, or ends with null
        // if the tab is not under the strip.
        QWidget* placed = tab->parentWidget() == m_tabs ? tab : tab->parentWidget();
        while (placed && placed->parentWidget() != m_tabs)
            placed = placed->parentWidget();
        if (placed)
            placed->setGeometry(x, 0, tab->width(), kTabsHeight);
        x += tab->width();
    }
    m_tabs->resize(std::max(x, 1), kTabsHeight);
}

// Makes one page per folder, in the folders' order so that folderIndex() points at the right one.
// Each page is a small stack with an empty message and a room list, and it switches between them
// as the folder's rooms come and go.
void MessengerPage::rebuildFolderPages() {
    while (m_folderPages->count() > 0) {
        QWidget* page = m_folderPages->widget(0);
        // removeWidget() takes the page out of the stack without deleting it, so the deletion is
        // asked for separately. The remaining pages move up, which is why index 0 is taken until
        // none are left.
        m_folderPages->removeWidget(page);
        page->deleteLater();
    }
    for (const std::shared_ptr<MessengerFolder>& folder : m_context.folders->folders()) {
        const bool channels = folder->isChannels();
        QWidget* page = nullptr;
        // A folder of channels that is empty now gets a button to the public channels in its empty
        // message.
        if (folder->rooms().isEmpty()) {
            ZanthEmptyResult::Settings empty;
            empty.picture = lightHousePicture();
            empty.title = QStringLiteral("В выбранной папке еще нет чатов");
            if (channels) {
                ZanthActionButton::Settings button;
                button.text = QStringLiteral("Показать все публичные каналы");
                button.onTap = [this] {
                    if (m_context.openPublicChannels)
                        m_context.openPublicChannels();
                };
                empty.action = new ZanthActionButton(m_kit, button);
            }
            page = wrapScrollable(new ZanthEmptyResult(m_kit, empty), QStringLiteral("folderEmpty"));
        }
        QWidget* header = nullptr;
        if (channels) {
            ZanthListTile::Settings tile;
            tile.title = QStringLiteral("Показать все публичные каналы");
            // Used twice: for the tile's first style and, through followThemeStyle(), for the
            // title's style when the theme changes.
            const auto accent = [](const ZanthTheme& theme) {
                return theme.text(TextRole::bodyLarge).withColour(qcolor(theme.colors().accentText));
            };
            tile.titleTextStyle = accent(m_kit.theme());
            tile.onTap = [this] {
                if (m_context.openPublicChannels)
                    m_context.openPublicChannels();
            };
            auto* link = new ZanthListTile(m_kit, tile);
            followThemeStyle(m_kit, link->titleView(), accent);
            header = link;
        }
        RoomList* list = makeRoomList(header);
        list->setObjectName(QStringLiteral("folderRooms"));
        // A screen reader names the list by its folder, as its tab reads.
        accessible::setLabel(list->list(), folder->name());
        list->follow(folder->bindableRooms());
        if (page) {
            // Both kept: the folder may get rooms while shown.
            auto* holder = new QStackedWidget;
            holder->addWidget(page);
            holder->addWidget(list);
            // The holder is the context of the binding, as it is the parent of both widgets the
            // callback switches between.
            bind(holder, folder->bindableRooms(), [holder, page, list](const QList<RoomPtr>& rooms) {
                holder->setCurrentWidget(rooms.isEmpty() ? page : static_cast<QWidget*>(list));
            });
            m_folderPages->addWidget(holder);
        } else {
            auto* holder = new QStackedWidget;
            ZanthEmptyResult::Settings empty;
            empty.picture = lightHousePicture();
            empty.title = QStringLiteral("В выбранной папке еще нет чатов");
            QWidget* emptyPage =
                wrapScrollable(new ZanthEmptyResult(m_kit, empty), QStringLiteral("folderEmpty"));
            holder->addWidget(emptyPage);
            holder->addWidget(list);
            bind(holder, folder->bindableRooms(), [holder, emptyPage, list](const QList<RoomPtr>& rooms) {
                holder->setCurrentWidget(rooms.isEmpty() ? emptyPage : static_cast<QWidget*>(list));
            });
            m_folderPages->addWidget(holder);
        }
    }
    // In a refilled stack the first page added becomes the current one, so the selected folder has
    // to be put back.
    selectFolderPage();
}

void MessengerPage::selectFolderPage() {
    if (!m_context.folders || m_folderPages->count() == 0)
        return;
    // The index and the list of folders are separate properties and may disagree for a moment:
    // index 4 with three pages gives 2, and a negative index gives 0.
    const int index = std::clamp(m_context.folders->folderIndex(), 0, m_folderPages->count() - 1);
    // The strip scrolls just when the page really changes, so a mere recount does not pull it away
    // from where the user left it.
    if (m_folderPages->currentIndex() != index) {
        m_folderPages->setCurrentIndex(index);
        scrollTabsTo(index);
    }
}

// Reports a tap on a tab to the folders store; the page itself switches when the store's
// properties change. Taps are ignored while the store is loading, and an index that no longer has
// a name is dropped.
void MessengerPage::tapFolder(int index) {
    MessengerState& state = *m_context.state;
    if (state.isLoading() || !m_context.folders)
        return;
    MessengerFoldersState* folders = m_context.folders;
    const QStringList names = folders->folderNames();
    if (index < 0 || index >= names.size())
        return;
    folders->changeFolder(names.at(index));
    spawn(folders, folders->changeFolderIndex(index), "MessengerPage: folder tab");
}

// Measures the names in the same text style as the tabs, rounding each width up to whole pixels,
// and slides the strip to the offset that tabStripTarget() finds. The bar's maximum serves as the
// limit, so a strip that fits its viewport has 0 as its target.
void MessengerPage::scrollTabsTo(int index) {
    QList<int> widths;
    for (FolderTab* tab : m_tabWidgets) {
        TextBox box;
        box.setText(tab->name());
        box.setStyle(m_kit.theme().text(TextRole::bodyLarge));
        widths << int(std::ceil(box.sizeForWidth().width()));
    }
    QScrollBar* bar = m_tabScroll->horizontalScrollBar();
    const int target = tabStripTarget(widths, index, bar->maximum());
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(bar->value());
    animation->setEndValue(target);
    animation->setDuration(300);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation, &QVariantAnimation::valueChanged, bar,
            [bar](const QVariant& v) { bar->setValue(v.toInt()); });
    // Each call makes its own animation, which deletes itself once it stops.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Creates the shadow, the panel and the animation that reveals them. m_menuShown is the revealed
// share, from 0 for closed to 1 for open, and relayout() turns it into a height.
void MessengerPage::buildMenu() {
    m_menuShadow = new MenuShadow(m_kit, this);
    m_menuShadow->hide();
    m_menu = new MenuPanel(m_kit, this);
    m_menu->setObjectName(QStringLiteral("MessengerPage__menu"));
    m_menu->hide();
    m_menuAnimation = new QVariantAnimation(this);
    m_menuAnimation->setDuration(200);
    connect(m_menuAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_menuShown = value.toDouble();
        relayout();
    });
    // The panel is hidden after the closing run and not at its start, so it can be seen sliding
    // up. After an opening run the share is 1 and the panel stays.
    connect(m_menuAnimation, &QVariantAnimation::finished, this, [this] {
        if (m_menuShown <= 0)
            m_menu->hide();
    });
    // Last, because it ends in relayout(), which uses the panel and the shadow.
    rebuildMenuItems();
}

// Deletes the menu's tiles and makes them again for the present user: six for a VIP, four for
// others. It runs again when the white list becomes empty or stops being so, as one entry depends
// on that.
void MessengerPage::rebuildMenuItems() {
    qDeleteAll(m_menuItems);
    m_menuItems.clear();
    MessengerState& state = *m_context.state;
    const bool vip = state.isUserVip();
    const bool whiteListEmpty = state.whiteListState().isContactListEmpty();
    struct Item {
        QString title;
        char32_t icon;
        std::function<void()> action;
        QString label;
    };
    QList<Item> items;
    if (vip)
        items.append({QStringLiteral("Создать канал"), 59491, m_context.createChannel,
                      QStringLiteral("@idCreateChannel")});
    items.append({QStringLiteral("Создать папку"), 59621, m_context.openAvailableFolders,
                  QStringLiteral("@idCreateFolder")});
    items.append(
        {QStringLiteral("Создать группу"), 59569, m_context.createGroup, QStringLiteral("@idCreateGroup")});
    // Title and action are chosen by the same flag: an empty white list offers to create one, a
    // filled one to edit it. This is the one entry with an empty label, which the name given below
    // accounts for.
    if (vip)
        items.append({(whiteListEmpty ? QStringLiteral("Создать") : QStringLiteral("Редактировать")) +
                          QStringLiteral(" Белый список"),
                      59451, whiteListEmpty ? m_context.addToWhiteList : m_context.openWhiteList, QString()});
    items.append(
        {QStringLiteral("Отправить сообщение"), 59620, m_context.sendMessage, QStringLiteral("@idSendMSG")});
    items.append({QStringLiteral("Архив"), 59645, m_context.openArchive, QStringLiteral("@idArchive")});
    const auto style = [](const ZanthTheme& theme) {
        return theme.text(TextRole::headlineSmall).withSize(16).withLineHeight(1.25).withWeight(400);
    };
    for (const Item& item : items) {
        ListTileLinkOptions options;
        options.title = item.title;
        options.titleTextStyle = style(m_kit.theme());
        if (!item.label.isEmpty())
            options.semanticLabelTitle = item.label;
        options.padding = QMargins(24, 0, 24, 0);
        // Copied out because the items end with this function, while the tile's callback lives on.
        auto action = item.action;
        ZanthListTile* tile = ZanthListTile::linkWithIconAndArrow(
            m_kit, item.icon,
            [this, action] {
                // The menu closes before the action runs, so whatever the action opens does not
                // appear behind an open menu.
                m_context.state->toggleMenuOpened();
                if (action)
                    action();
            },
            options, m_menu);
        followThemeStyle(m_kit, tile->titleView(), style);
        tile->setObjectName(item.label.isEmpty() ? QStringLiteral("menuWhiteList") : item.label);
        tile->setAccessibleName(item.title);
        tile->show();
        m_menuItems << tile;
    }
    relayout();
}

// Opens or closes the menu by animating the revealed share from its present value.
void MessengerPage::applyMenu(bool open) {
    // The items depend on the user's type, known only once the store is ready.
    if (open && int(m_menuItems.size()) != (m_context.state->isUserVip() ? 6 : 4))
        rebuildMenuItems();
    // While the menu is open, Escape closes it before the router takes it as "back" and leaves
    // the open room; filters installed later see the key first.
    if (open)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
    // Starting from the current share lets the menu turn back midway without a jump: closed at
    // 0.4, it runs from 0.4 to 0.
    m_menuAnimation->stop();
    m_menuAnimation->setStartValue(m_menuShown);
    m_menuAnimation->setEndValue(open ? 1.0 : 0.0);
    if (open)
        m_menu->show();
    // Without animation, or on a page that is not visible, the final state is set at once. As no
    // finished signal comes on this path, the panel's visibility is set here too.
    if (m_kit.optimizedGraphics() || !isVisible()) {
        m_menuShown = open ? 1.0 : 0.0;
        m_menu->setVisible(open);
        relayout();
        return;
    }
    m_menuAnimation->start();
}

void MessengerPage::resizeEvent(QResizeEvent*) {
    relayout();
}

// Places the parts of the page by hand, from top to bottom: app bar, search field, tabs if shown,
// then the body in what is left, with the menu over them. Callers run it after a change in
// visibility, size or revealed share. The check of m_bodyStack covers calls before the body
// exists; between buildBody() and the creation of the menu it must not be called, as the menu is
// used unchecked.
void MessengerPage::relayout() {
    if (!m_bodyStack)
        return;
    const int w = width();
    int right = w - 8;
    // isVisibleTo() also holds while the page itself is not yet shown, so the first layout already
    // counts the button. The buttons are packed from the right: on a page 400 wide, a menu button
    // 40 wide starts at 352 and an invitations button 24 wide at 328.
    if (m_menuButton && m_menuButton->isVisibleTo(this)) {
        const QSize size = m_menuButton->sizeHint();
        right -= size.width();
        m_menuButton->setGeometry(right, (kAppBarHeight - size.height()) / 2, size.width(), size.height());
    }
    if (m_invitations && m_invitations->isVisibleTo(this)) {
        const QSize size = m_invitations->sizeHint();
        right -= size.width();
        m_invitations->setGeometry(right, (kAppBarHeight - size.height()) / 2, size.width(), size.height());
        if (m_invitationsBadge) {
            // Hangs the badge over the button's upper right corner, reaching a few pixels past its
            // right edge and 2 above its top.
            m_invitationsBadge->move(m_invitations->geometry().right() - m_invitationsBadge->width() + 4,
                                     m_invitations->geometry().top() - 2);
            m_invitationsBadge->raise();
        }
    }
    // Equal margins of 80 keep the title in the middle of the page whichever buttons are shown;
    // its height is measured for that same width.
    const int titleHeight = m_title->heightForWidth(w - 2 * 80);
    m_title->setGeometry(80, (kAppBarHeight - titleHeight) / 2, std::max(0, w - 160), titleHeight);
    int y = kAppBarHeight;
    m_search->setGeometry(kSide, y, std::max(0, w - 2 * kSide), SearchInput::kHeight);
    y += SearchInput::kHeight + 8;
    if (m_tabScroll->isVisibleTo(this)) {
        m_tabScroll->setGeometry(0, y, w, kTabsHeight);
        y += kTabsHeight;
    }
    m_bodyStack->setGeometry(0, y, w, std::max(0, height() - y));
    const int items = int(m_menuItems.size());
    const int full = menuHeight(m_context.state->isUserVip());
    // The revealed part of the full height: at a share of 0.5 a menu 240 high shows 120 pixels.
    const int shown = int(std::round(full * m_menuShown));
    m_menu->setGeometry(0, kAppBarHeight, w, shown);
    m_menuShadow->setGeometry(0, kAppBarHeight, w, shown + kMenuShadowRoom);
    m_menuShadow->setVisible(m_menu->isVisibleTo(this) && shown > 0);
    // The items are placed by the full height and not the revealed one. They stay still while the
    // panel grows, and its edge cuts off those not yet reached. Spare height is split evenly above
    // and below them.
    int itemY = (full - items * kMenuItemHeight) / 2;
    for (QWidget* item : m_menuItems) {
        item->setGeometry(0, itemY, w, kMenuItemHeight);
        itemY += kMenuItemHeight;
    }
    // The order matters: the shadow rises over the body first, and the panel then covers the
    // shadow.
    m_menuShadow->raise();
    m_menu->raise();
}

// A press that reaches the page outside the panel closes the menu. The event then goes on to the
// base class as usual.
void MessengerPage::mousePressEvent(QMouseEvent* event) {
    if (m_context.state->isMenuOpened() && !m_menu->geometry().contains(event->position().toPoint()))
        m_context.state->closeMenu();
    QWidget::mousePressEvent(event);
}

// Serves two filters at once: the one on the application, installed while the menu is open, and
// the one on the tab strip's viewport. It may therefore see events of objects anywhere in the
// program and must pass on whatever it does not handle.
bool MessengerPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        m_context.state->isMenuOpened()) {
        // The application filter also sees the key while it is delivered to the native window
        // object, which is not a widget; that pass is let through and the key is caught at the
        // widget. Keys in other windows are left alone.
        auto* target = qobject_cast<QWidget*>(watched);
        if (target && target->window() == window()) {
            m_context.state->closeMenu();
            return true;
        }
    }
    if (watched == m_tabScroll->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const int delta = wheel->angleDelta().y();
        if (delta != 0) {
            QScrollBar* bar = m_tabScroll->horizontalScrollBar();
            // Turning the wheel down has a negative delta, so subtracting it moves the strip to
            // the right: from 200, a delta of -120 leads to 320, or to the maximum if that is
            // less.
            bar->setValue(std::clamp(bar->value() - delta, bar->minimum(), bar->maximum()));
        }
        // The event is consumed even without a vertical part, so the strip does not react to the
        // wheel in any other way.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Shows a picture with one sentence below it. The text takes its colour through themedText(),
// whereas the background is painted here, which is why a change of theme asks for a repaint.
MessengerOnlyHomePage::MessengerOnlyHomePage(KitContext& kit, QWidget* parent) : QWidget(parent), m_kit(kit) {
    setObjectName(QStringLiteral("messengerOnlyHomePage"));
    UIImageView::Settings picture;
    picture.source = QStringLiteral("packages/zanth_common/assets/images/information/ib-info.png");
    picture.width = 120;
    picture.height = 120;
    picture.fit = BoxFit::contain;
    // The picture is decoration: without it the sentence stands alone.
    picture.errorElement = [] { return new QWidget; };
    m_picture = new UIImageView(kit, picture, this);
    m_text = themedText(
        kit, QStringLiteral("Чтобы посмотреть переписку, выберите чат"),
        [](const ZanthTheme& theme) {
            return theme.text(TextRole::bodyMedium)
                .withSize(14)
                .withLineHeight(20.0 / 14.0)
                .withColour(qcolor(theme.pick(messengerColors().placeholderTextLight, theme.colors().white)));
        },
        this);
    m_text->setObjectName(QStringLiteral("messengerOnlyHomeText"));
    m_text->setAlignment(Qt::AlignHCenter);
    connect(&kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
}

// The colour is looked up on each paint, so the repaint after a theme change is enough to bring in
// the new one.
void MessengerOnlyHomePage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor fill = m_kit.theme().isDark() ? qcolor(m_kit.theme().colors().scaffoldBackground)
                                               : qcolor(messengerColors().placeholderBackground);
    painter.fillRect(rect(), fill);
}

// Centres the picture and the sentence as one group: 120 for the picture, a gap of 28, then the
// text, whose offset of 148 is the sum of the first two. On a page 600 by 500 with text 20 high
// the group is 168 high and starts at y 166, with the picture at x 240 and the text, limited to
// 400, at x 100 and y 314.
void MessengerOnlyHomePage::resizeEvent(QResizeEvent*) {
    const int textWidth = std::min(width() - 32, 400);
    const int textHeight = m_text->heightForWidth(textWidth);
    const int total = 120 + 28 + textHeight;
    const int top = (height() - total) / 2;
    m_picture->setGeometry((width() - 120) / 2, top, 120, 120);
    m_text->setGeometry((width() - textWidth) / 2, top + 148, textWidth, textHeight);
}

} // namespace zanth::messenger
