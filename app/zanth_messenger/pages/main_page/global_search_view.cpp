/*
 * Turns the state of one global search into a scrolling page of up to three sections: rooms,
 * public channels and messages. GlobalSearchView listens to a property that holds the current
 * search, follows that search's own properties, and on a change builds the whole content widget
 * anew, then hands the section headers to the sticky-header helper. Rooms go into one block that
 * creates tiles just for the rows near the viewport, while channels and messages get one tile per
 * row. Taps travel back out through the callbacks in Links, and the section toggles go to the
 * search state, whose change brings the next rebuild.
 */
#include "global_search_view.h"

#include "zanth_common/ui/components/sticky_headers.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/messenger_colors.h"
#include "zanth_common/utils/helpers.h"
#include "zanth_common/utils/ru_plural.h"
#include "zanth_messenger/models/event.h"
#include "zanth_messenger/models/messenger_root.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/models/timeline.h"
#include "zanth_messenger/stores/messenger_global_search_state.h"
#include "zanth_messenger/stores/messenger_state.h"
#include "zanth_messenger/ui/avatars/messenger_avatar.h"
#include "zanth_messenger/ui/headers/messenger_list_headers.h"
#include "zanth_messenger/ui/room_list/room_list.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <map>
#include <vector>

namespace zanth::messenger {

namespace {

constexpr int kSideInset = 24;

// The painted stroke is a child of an unpainted one-pixel line, so the indent is simply the
// layout's left margin: with an indent of 76 in a 400 pixel wide column the stroke covers x from
// 76 to 399. The widget has no parent here; the layout it is added to gives it one.
QWidget* separator(KitContext& kit, int indent) {
    auto* line = new QWidget;
    line->setFixedHeight(1);
    line->setAutoFillBackground(false);
    line->setAttribute(Qt::WA_StyledBackground, false);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(indent, 0, 0, 0);
    auto* stroke = new QWidget;
    QPalette palette = stroke->palette();
    palette.setColor(QPalette::Window, qcolor(kit.theme().colors().divider));
    stroke->setPalette(palette);
    stroke->setAutoFillBackground(true);
    layout->addWidget(stroke);
    return line;
}

// The found rooms as one block as high as all their rows that makes tiles only for the rows in
// the scroll area's view and a margin around it, re-bound to other rooms as they scroll by: "Все"
// over thousands of rooms costs what a screenful does.
class FoundRoomRows : public QWidget {
public:
    // Distance between the tops of neighbouring rows: a tile and the one-pixel divider beneath it.
    // Placing tiles, painting dividers and finding rows from a y coordinate rest on this same
    // value, so they must change together.
    static constexpr int kStride = RoomListTile::kHeight + 1;
    // Two tile heights are kept ready above and below the viewport, so a short scroll meets tiles
    // that are already bound.
    static constexpr int kOverscan = 2 * RoomListTile::kHeight;

    // The scroll area is held by reference and must outlive this block; the block sits inside that
    // area's content, and the connection and the event filter end with the block.
    FoundRoomRows(KitContext& kit, QList<RoomPtr> rooms, RoomListTile::Settings tile, QScrollArea& area)
        : m_kit(kit), m_rooms(std::move(rooms)), m_tile(std::move(tile)), m_area(area) {
        setObjectName(QStringLiteral("foundRoomRows"));
        // The last row has no divider under it, hence the minus one: three rooms take three tiles
        // and two dividers. With no rooms the sum would be -1, which the max turns into 0. The
        // fixed height gives the scroll bar its full range before any tile exists.
        setFixedHeight(std::max(0, int(m_rooms.size()) * kStride - 1));
        connect(area.verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { fill(); });
        // The viewport may get its height after this block got its place.
        area.viewport()->installEventFilter(this);
    }

    // The height is the fixed one set in the constructor; the width is just a starting wish that
    // the layout stretches.
    QSize sizeHint() const override { return {360, height()}; }

protected:
    // Returns false so that the scroll area still handles its viewport's resize itself.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_area.viewport() && event->type() == QEvent::Resize)
            fill();
        return false;
    }
    // fill() does nothing while the block is hidden, so showing it has to make up for the passes
    // skipped until then.
    void showEvent(QShowEvent*) override { fill(); }
    // Scrolling moves the content widget and not this block within it. A move of the block means
    // that something above it changed height, which brings other rows into view without a change
    // of the scroll bar's value.
    void moveEvent(QMoveEvent*) override { fill(); }
    // Tiles in use take the new width here; pooled ones get their geometry when fill() takes them
    // out again.
    void resizeEvent(QResizeEvent*) override {
        for (const auto& [row, tile] : m_built)
            tile->setGeometry(0, row * kStride, width(), RoomListTile::kHeight);
        fill();
    }
    // Dividers are painted for the whole block rather than made as widgets, so they need no tiles
    // around them. The line above row r lies at r * kStride - 1, which is why row 0 has none.
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        const QColor divider = qcolor(m_kit.theme().colors().divider);
        const int first = std::max(1, event->rect().top() / kStride);
        // The extra row is needed because the last pixel of a row's stride is the divider of the
        // next row: when the bottom of the dirty area is kStride - 1, the division gives 0, yet
        // the line there belongs to row 1.
        const int last = std::min(int(m_rooms.size()) - 1, event->rect().bottom() / kStride + 1);
        for (int row = first; row <= last; ++row)
            painter.fillRect(QRect(76, row * kStride - 1, width() - 76, 1), divider);
    }

private:
    // Brings the tiles in line with the scroll position: finds the range of rows to cover, sends
    // tiles outside it to the pool, then gives the uncovered rows a tile from the pool or a new
    // one. Rows that stay in range keep their tile untouched, so calling this on each scroll step
    // is cheap.
    void fill() {
        if (!isVisible() || m_rooms.isEmpty())
            return;
        QWidget* viewport = m_area.viewport();
        // The viewport's rectangle in this block's coordinates, widened by the margin and cut to
        // the block. Scrolled 500 pixels past the block's top, it starts at 500 - kOverscan, or at
        // 0 if that is negative.
        const QRect seen =
            QRect(mapFrom(viewport, QPoint(0, 0)), viewport->size()).adjusted(0, -kOverscan, 0, kOverscan) & rect();
        // When the block is wholly out of reach the range becomes 1 to 0, which is empty: the
        // first loop then pools the tiles and the second makes none.
        const int first = seen.isEmpty() ? 1 : seen.top() / kStride;
        const int last = seen.isEmpty() ? 0 : std::min(int(m_rooms.size()) - 1, seen.bottom() / kStride);
        // Recycling comes before filling so that the tiles leaving at one edge are at hand for the
        // rows entering at the other. The iterator continues from what erase() returns, since the
        // erased one is no longer valid.
        for (auto it = m_built.begin(); it != m_built.end();) {
            if (it->first < first || it->first > last) {
                it->second->hide();
                m_pool.push_back(it->second);
                it = m_built.erase(it);
            } else {
                ++it;
            }
        }
        for (int row = first; row <= last; ++row) {
            if (m_built.contains(row))
                continue;
            RoomListTile* tile = nullptr;
            if (!m_pool.empty()) {
                tile = m_pool.back();
                m_pool.pop_back();
            } else {
                // The block is the tile's parent and owner; m_built and m_pool merely point at it,
                // and a tile is in one of the two, not both.
                tile = new RoomListTile(m_kit, m_tile, RoomTileLinks{}, this);
            }
            // A pooled tile still shows its former room and place, so room, geometry and
            // visibility are set again for new and reused tiles alike.
            tile->setRoom(m_rooms.at(row));
            tile->setGeometry(0, row * kStride, width(), RoomListTile::kHeight);
            tile->show();
            m_built.emplace(row, tile);
        }
    }

    KitContext& m_kit;
    QList<RoomPtr> m_rooms;
    RoomListTile::Settings m_tile;
    QScrollArea& m_area;
    std::map<int, RoomListTile*> m_built;
    std::vector<RoomListTile*> m_pool;
};

} // namespace

MessageListTile::MessageListTile(KitContext& kit, const Event& event, const QString& term,
                                 std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_onTap(std::move(onTap)) {
    setObjectName(QStringLiteral("messageListTile"));
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    const ZanthTheme& theme = kit.theme();
    const MessengerColors& colors = messengerColors();
    // The room may be absent, either because the event names none or because the lookup finds
    // none. The tile then shows no avatar and an empty title, but still the text and the date.
    RoomPtr room = event.roomId() ? messengerRoot().getRoomById(*event.roomId()) : nullptr;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kSideInset, 12, kSideInset, 12);
    row->setSpacing(12);
    if (room && (room->avatarUri() || !room->title().isEmpty()))
        row->addWidget(new MessengerAvatar(kit, MessengerAvatar::forRoom(*room, 40)), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* title = new TextView(room ? room->title() : QString(), theme.text(TextRole::titleMedium).withWeight(600));
    title->setMaxLines(2);
    title->setEllipsis(true);
    column->addWidget(title);
    auto* line = new QHBoxLayout;
    line->setSpacing(12);
    const QString text = messageTypeText(event);
    const QString highlightFill = qcolor(colors.highlightFill).name();
    const QString rest = qcolor(theme.colors().mutedOrLight).name();
    // The label shows rich text, so each piece is escaped before it gets its span: a message
    // reading "<b>" appears as those three characters. Both values go into one arg() call, which
    // replaces the markers in a single pass; with two chained calls a "%1" or "%2" typed in a
    // message could be taken for a marker.
    for (const helpers::TextSpan& span : helpers::highlightText(term, text)) {
        const QString escaped = span.text.toHtmlEscaped();
        if (span.role == helpers::TextSpan::Role::highlight)
            m_html += QStringLiteral("<span style=\"background-color:%1;color:#000000\">%2</span>")
                          .arg(highlightFill, escaped);
        else
            m_html += QStringLiteral("<span style=\"color:%1\">%2</span>").arg(rest, escaped);
    }
    auto* body = new QLabel;
    body->setObjectName(QStringLiteral("messageListTileText"));
    body->setTextFormat(Qt::RichText);
    body->setText(m_html);
    body->setFont(theme.text(TextRole::titleMedium).withWeight(400).withSize(14).font());
    // Without text interaction the label ignores mouse events, which then reach the tile's own
    // mouseReleaseEvent(); a selectable label would swallow the tap.
    body->setTextInteractionFlags(Qt::NoTextInteraction);
    // A label's natural minimum is the width of its text, and a long message would push the date
    // out of the row.
    body->setMinimumWidth(1);
    // Gives a screen reader the plain message instead of the markup held by the label.
    body->setAccessibleName(text);
    line->addWidget(body, 1);
    auto* date = new TextView(humanizeMessageDate(event.originServerTs()),
                              theme.text(TextRole::titleSmall).withLineHeight(1.4).withColour(
                                  qcolor(colors.marks(theme))));
    line->addWidget(date);
    column->addLayout(line);
    row->addLayout(column, 1);
}

void MessageListTile::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_onTap)
        m_onTap();
}

// Enter does what a tap does. Other keys go on to the base class, which leaves them unaccepted for
// the parent.
void MessageListTile::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_onTap)
        m_onTap();
    else
        QWidget::keyPressEvent(event);
}

GlobalSearchView::GlobalSearchView(KitContext& kit, MessengerState& state, Links links, QWidget* parent)
    : GlobalSearchView(kit, state.bindableGlobalSearchState(), std::move(links), parent) {}

GlobalSearchView::GlobalSearchView(KitContext& kit, QBindable<MessengerGlobalSearchState*> search, Links links,
                                   QWidget* parent)
    : QScrollArea(parent), m_kit(kit), m_links(std::move(links)) {
    setObjectName(QStringLiteral("globalSearchView"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    bind(this, search, [this](MessengerGlobalSearchState* found) { follow(found); });
}

// Switches the view to another search, or to none. The old binding goes first, so a search that is
// no longer shown cannot cause a rebuild, and m_search is set before the new binding because
// rebuild() reads it.
void GlobalSearchView::follow(MessengerGlobalSearchState* search) {
    m_following.reset();
    m_search = search;
    if (!search) {
        rebuild();
        return;
    }
    m_following = bindAll(this,
                          {search->bindableRooms(), search->bindableFoundRooms(), search->bindablePublics(),
                           search->bindableMessages(), search->bindableMessagesLoading(),
                           search->bindablePublicsLoading(), search->bindableNothingFound()},
                          [this] { rebuild(); });
}

// Reads the titles from the labels in the current content, so the result is what is displayed,
// counts included. Before the first rebuild there is no content and the list is empty.
QStringList GlobalSearchView::sectionTitles() const {
    QStringList titles;
    if (!m_content)
        return titles;
    for (TextView* view : m_content->findChildren<TextView*>(QStringLiteral("searchSectionTitle")))
        titles << view->text();
    return titles;
}

bool GlobalSearchView::showsNothingFound() const {
    return m_nothingFound;
}

// Appends a header to the column being built and records it for the sticky headers, so it is meant
// to be called from rebuild() in the order the sections appear. With canToggle false the header
// receives an empty function in place of the toggle.
void GlobalSearchView::addSection(const QString& title, std::optional<int> count, bool canToggle, bool expanded,
                                  std::function<void()> toggle) {
    m_column->addSpacing(12);
    auto* header = new SectionHeader(m_kit, title, count, canToggle ? std::move(toggle) : std::function<void()>{},
                                     expanded);
    m_column->addWidget(header);
    m_headers << header;
}

// Replaces the content as a whole instead of patching it. The column is filled while the content
// is still detached, and the swap, the scroll position and the sticky headers follow at the end in
// that order.
void GlobalSearchView::rebuild() {
    m_nothingFound = false;
    m_headers.clear();
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("globalSearchContent"));
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(0, 0, 0, 16);
    m_column->setSpacing(0);
    MessengerGlobalSearchState* search = m_search;
    // An empty result counts as final just when nothing is loading any more; until then the
    // sections below can show skeletons. Without a search neither branch runs and the page stays
    // blank.
    if (search && search->nothingFound() && !search->isLoading()) {
        m_nothingFound = true;
        ZanthEmptyResult::Settings empty;
        empty.picture = QStringLiteral("packages/zanth_common/assets/images/common/light_house.png");
        empty.title = QStringLiteral("По запросу \"") + search->searchTerm().value_or(QString()) +
                      QStringLiteral("\" ничего не найдено");
        m_column->addWidget(new ZanthEmptyResult(m_kit, empty));
    } else if (search) {
        const QList<RoomPtr> rooms = search->rooms();
        if (!rooms.isEmpty()) {
            // The count comes from the found rooms, while the rows come from rooms(), which the
            // toggle can shorten.
            addSection(QStringLiteral("Чаты, группы, каналы"), int(search->foundRooms().size()),
                       search->canToggleRooms(), search->isRoomsCollapsed(),
                       [search] { search->toggleCollapseRooms(); });
            RoomListTile::Settings tile;
            tile.showMarks = false;
            tile.onTap = [open = m_links.openRoom](const RoomPtr& room) {
                if (open && room)
                    open(room->id());
            };
            m_column->addWidget(new FoundRoomRows(m_kit, rooms, std::move(tile), *this));
        }
        const QList<PublicRoomEntry> publics = search->publics();
        if (!publics.isEmpty() || search->publicsLoading()) {
            // While channels load, their number is unknown, so the header gets no count and three
            // skeleton rows stand in for the results. The messages section does the same.
            addSection(QStringLiteral("Публичные каналы"),
                       search->publicsLoading() ? std::nullopt : std::optional<int>(search->foundPublicsLength()),
                       search->canTogglePublics(), search->isPublicsCollapsed(),
                       [search] { search->toggleCollapsePublics(); });
            if (search->publicsLoading()) {
                m_column->addWidget(new RoomListSkeleton(m_kit, 3));
            } else {
                for (int i = 0; i < publics.size(); ++i) {
                    if (i > 0)
                        m_column->addWidget(separator(m_kit, 76));
                    const PublicRoomEntry& entry = publics.at(i);
                    const QString roomId = entry.roomId;
                    QString name;
                    // The name is taken from the entry's JSON just when it is there and is a
                    // string; otherwise it stays empty and the tap passes an empty name.
                    if (const auto* value = entry.json.if_contains("name"); value && value->is_string())
                        name = QString::fromUtf8(value->as_string().data(), qsizetype(value->as_string().size()));
                    PublicChannelListTile::Settings tile;
                    // The links, id and name are captured by value because entry refers into a
                    // list that ends with this function. Without a handler for public rooms the
                    // tap falls back to opening the room by its id alone.
                    tile.onTap = [links = m_links, roomId, name] {
                        if (links.openPublicRoom)
                            links.openPublicRoom(roomId, name);
                        else if (links.openRoom)
                            links.openRoom(roomId);
                    };
                    m_column->addWidget(new PublicChannelListTile(m_kit, entry, std::move(tile)));
                }
            }
        }
        const QList<Event> messages = search->messages();
        if (!messages.isEmpty() || search->messagesLoading()) {
            addSection(QStringLiteral("Сообщения"),
                       search->messagesLoading() ? std::nullopt : std::optional<int>(search->foundMessagesLength()),
                       search->canToggleMessages(), search->isMessagesCollapsed(),
                       [search] { search->toggleCollapseMessages(); });
            if (search->messagesLoading()) {
                m_column->addWidget(new RoomListSkeleton(m_kit, 3));
            } else {
                const QString term = search->searchTerm().value_or(QString());
                for (int i = 0; i < messages.size(); ++i) {
                    if (i > 0)
                        m_column->addWidget(separator(m_kit, 76));
                    const Event& event = messages.at(i);
                    const std::optional<QString> roomId = event.roomId();
                    const QString eventId = event.eventId();
                    m_column->addWidget(new MessageListTile(m_kit, event, term, [this, roomId, eventId] {
                        // A message without its room leads nowhere.
                        if (roomId && m_links.openRoomAtEvent)
                            m_links.openRoomAtEvent(*roomId, eventId);
                    }));
                }
            }
        }
    }
    m_column->addStretch();
    // Has to be read before setWidget(), which deletes the old content and puts the scroll bars
    // back to 0.
    const int scrolled = verticalScrollBar()->value();
    setWidget(m_content);
    // Made once, on the first rebuild, and reused after that. The cast in the callback holds
    // because addSection() is the one place that fills m_headers, and it puts SectionHeader
    // objects there.
    if (!m_sticky)
        m_sticky = new StickyHeaders(this, [](QWidget* header, QWidget* parent) -> QWidget* {
            return static_cast<SectionHeader*>(header)->pinnedCopy(parent);
        });
    // A new list of results keeps the place the user scrolled to.
    verticalScrollBar()->setValue(scrolled);
    // The former headers were deleted together with the old content, so the helper needs the new
    // list after each swap.
    m_sticky->setHeaders(m_headers);
}

} // namespace zanth::messenger
