/*
 * Mirrors a shared store of public rooms as a scrolling list that asks for more as the user nears
 * its end. The store is only pointed to, so it has to outlive the page's use of it. Its changes
 * lead to rebuild(), which picks the skeleton, the notice or the list and recreates the rows.
 * Scrolling, a changed scroll range and each rebuild of the list lead to fetchWhenMoreRowShows(),
 * which may start the next fetch; the store's changes then bring control back to rebuild(). m_more
 * and m_retry carry the state between the two.
 */
#include "public_channels_page.h"

#include "public_channel_list_tile.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/pull_to_refresh.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_retry_view.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/stores/messenger_global_search_state.h"
#include "zanth_messenger/stores/public_channels_state.h"
#include "zanth_messenger/ui/room_list/room_list.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zanth::messenger {

namespace {

// Lines the separator up with the text of PublicChannelListTile: 16 of left margin, 54 of avatar
// and 12 of spacing make 82. A change to any of these there has to be repeated here.
constexpr int kPublicsSeparatorIndent = 82;
// How far below the view the last row may be and still count as reached.
constexpr int kPublicsReachMargin = 200;

// The indent is a layout margin, so the colour goes on an inner widget; on the outer one it would
// fill the whole width. A plain QWidget paints its Window colour only with the background fill on.
QWidget* publicsSeparator(KitContext& kit) {
    auto* line = new QWidget;
    line->setFixedHeight(1);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(kPublicsSeparatorIndent, 0, 0, 0);
    auto* stroke = new QWidget;
    QPalette palette = stroke->palette();
    palette.setColor(QPalette::Window, qcolor(kit.theme().colors().divider));
    stroke->setPalette(palette);
    stroke->setAutoFillBackground(true);
    layout->addWidget(stroke);
    return line;
}

// An absent name becomes an empty string and is handed to openRoom as such.
QString publicsEntryName(const PublicRoomEntry& entry) {
    if (const auto* value = entry.json.if_contains("name"); value && value->is_string())
        return QString::fromUtf8(value->as_string().data(), qsizetype(value->as_string().size()));
    return QString();
}

} // namespace

PublicChannelsPage::PublicChannelsPage(PublicChannelsPageContext context, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("PublicChannelsPage"));
    KitContext& kit = *m_context.kit;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Публичные каналы");
    bar.onBack = m_context.back;
    column->addWidget(new ZanthAppBar(kit, std::move(bar)));

    m_body = new QStackedWidget;
    m_skeleton = new RoomListSkeleton(kit);
    m_body->addWidget(m_skeleton);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("publicChannelsList"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    auto* content = new QWidget;
    m_list = new QVBoxLayout(content);
    m_list->setContentsMargins(0, 0, 0, 16);
    m_list->setSpacing(0);
    // This stretch stays the last item for good and holds a short list at the top. rebuild()
    // inserts at count() - 1, just before it: with the stretch alone that is 0, after one row it
    // is 1.
    m_list->addStretch();
    m_scroll->setWidget(content);
    content->setAutoFillBackground(false);
    // The lambda only passes on the store's task and is not a coroutine itself, so no suspended
    // code depends on its captures.
    new PullToRefresh(
        m_scroll, [store = m_context.channels]() -> QCoro::Task<void> { return store->refresh(); },
        qcolor(kit.theme().colors().brandGreen));
    m_body->addWidget(m_scroll);
    m_emptyHolder = new QWidget;
    auto* emptyLayout = new QVBoxLayout(m_emptyHolder);
    emptyLayout->addStretch();
    m_body->addWidget(m_emptyHolder);
    column->addWidget(m_body, 1);

    // Both signals are needed: the range can change through a resize or new rows while the scroll
    // value stays the same.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { fetchWhenMoreRowShows(); });
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { fetchWhenMoreRowShows(); });

    PublicChannelsState& channels = *m_context.channels;
    bindAll(this,
            {channels.bindableRooms(), channels.bindableCanLoadMore(), channels.bindableIsFirstLoading(),
             channels.bindableIsFirstLoadingError(), channels.bindableHasNetworkError(), channels.bindableError()},
            [this] { rebuild(); });
}

QWidget* PublicChannelsPage::currentBody() const {
    return m_body->currentWidget();
}

void PublicChannelsPage::rebuild() {
    PublicChannelsState& channels = *m_context.channels;
    KitContext& kit = *m_context.kit;
    // The early returns here and below leave the old rows and m_more in place behind the other
    // body, which is why fetchWhenMoreRowShows() checks what is on show.
    if (channels.isFirstLoading()) {
        m_body->setCurrentWidget(m_skeleton);
        return;
    }
    const QList<PublicRoomEntry> entries = channels.rooms();
    // A failed first load takes this path even if the store holds entries. The store's error text
    // is preferred, and the fixed sentence stands in when it is empty.
    if (entries.isEmpty() || channels.isFirstLoadingError()) {
        delete m_emptyResult;
        ZanthEmptyResult::Settings empty;
        empty.picture = QStringLiteral("packages/zanth_common/assets/images/common/light_house.png");
        if (channels.isFirstLoadingError())
            empty.description = channels.error().isEmpty()
                                    ? QStringLiteral("Не удалось загрузить доступные публичные каналы")
                                    : channels.error();
        else
            empty.description = QStringLiteral("Нет доступных публичных каналов");
        m_emptyResult = new ZanthEmptyResult(kit, empty);
        static_cast<QVBoxLayout*>(m_emptyHolder->layout())->insertWidget(0, m_emptyResult);
        m_body->setCurrentWidget(m_emptyHolder);
        return;
    }
    // Read before the rows go, so that the user's place can be put back after the new ones are in.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    qDeleteAll(m_rows);
    m_rows.clear();
    qDeleteAll(m_separators);
    m_separators.clear();
    // m_retry, when set, is the same widget as m_more, so one delete serves both and both pointers
    // are cleared. Deleting each would free it twice.
    delete m_more;
    m_more = nullptr;
    m_retry = nullptr;
    int at = 0;
    for (const PublicRoomEntry& entry : entries) {
        // Separators go between entries only: three entries get two, and none stands before the
        // row that follows them.
        if (at > 0) {
            QWidget* line = publicsSeparator(kit);
            m_list->insertWidget(m_list->count() - 1, line);
            m_separators << line;
        }
        PublicChannelListTile::Settings tile;
        const QString roomId = entry.roomId;
        const QString name = publicsEntryName(entry);
        // Asked once per row at rebuild time; without the callback every room counts as not
        // joined.
        tile.joined = m_context.isJoined && m_context.isJoined(roomId);
        // The callbacks hold their own copies of the function, id and name, because the loop's
        // entry is gone by the time of a tap.
        tile.onTap = [open = m_context.openRoom, roomId, name] {
            if (open)
                open(roomId, name);
        };
        tile.onAvatarTap = [details = m_context.openDetails, roomId] {
            if (details)
                details(roomId);
        };
        auto* row = new PublicChannelListTile(kit, entry, std::move(tile));
        m_list->insertWidget(m_list->count() - 1, row);
        m_rows << row;
        ++at;
    }
    // A set m_more with a null m_retry means that the next page may be fetched by scrolling; a set
    // m_retry means that the user has to ask.
    if (channels.canLoadMore()) {
        if (channels.hasNetworkError()) {
            ZanthRetryView::Settings retry;
            retry.errorText = channels.error().isEmpty()
                                  ? QStringLiteral("Не удалось загрузить следующую порцию публичных каналов")
                                  : channels.error();
            retry.onRetry = [store = m_context.channels] {
                spawn(store, store->fetchRooms(), "PublicChannelsPage: retry");
            };
            m_retry = new ZanthRetryView(kit, retry);
            m_more = m_retry;
        } else {
            m_more = new RoomListSkeleton(kit, 1);
        }
        m_more->setObjectName(QStringLiteral("publicChannelsMore"));
        m_list->insertWidget(m_list->count() - 1, m_more);
    }
    m_body->setCurrentWidget(m_scroll);
    m_scroll->verticalScrollBar()->setValue(scrolled);
    // After this frame's layout, as the row's place is known only then.
    QPointer<PublicChannelsPage> self = this;
    // A list shorter than the view gives nothing to scroll, so the check is also made from here
    // and does not wait for the user.
    QMetaObject::invokeMethod(this, [self] {
        if (self)
            self->fetchWhenMoreRowShows();
    }, Qt::QueuedConnection);
}

void PublicChannelsPage::fetchWhenMoreRowShows() {
    PublicChannelsState& channels = *m_context.channels;
    // Scroll signals come in bursts, and the loading test keeps them from starting a second fetch.
    // After a network error scrolling starts nothing, or each movement would repeat the failed
    // request.
    if (!m_more || m_retry || channels.isLoading() || channels.hasNetworkError() || !channels.canLoadMore())
        return;
    if (m_body->currentWidget() != m_scroll)
        return;
    QWidget* content = m_scroll->widget();
    // Forces a pending layout now; otherwise the geometry read next could be that of a row not yet
    // placed.
    content->layout()->activate();
    const int rowTop = m_more->geometry().top();
    // Both numbers are in the content's coordinates. Scrolled to 1000 with a viewport 600 high,
    // the view ends at 1600, so a row starting at 1800 or above it triggers the fetch and one at
    // 1801 does not.
    const int viewBottom = m_scroll->verticalScrollBar()->value() + m_scroll->viewport()->height();
    if (rowTop > viewBottom + kPublicsReachMargin)
        return;
    spawn(m_context.channels, m_context.channels->fetchRooms(), "PublicChannelsPage: next page");
}

} // namespace zanth::messenger
