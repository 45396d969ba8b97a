/*
 * Builds the page for one news item: a frame that suits the store's state (loading, picture
 * header, plain header or empty), and inside it the text, attachments and a line of reactions. The
 * page watches the item store's current news and loading flag, and on a change it throws the frame
 * away and builds a new one on the next event loop turn. Small changes don't go that way: likes,
 * views and the favourite spinner are bound straight to the reactions line. The header's height is
 * computed from the title, the tags and the reading time, and set again when the width or the
 * tags' size changes.
 */
#include "news_item_detail.h"

#include "zanth_common/services/platform/share_sheet.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/content/stats_line.h"
#include "zanth_common/ui/kit/bottom_sheet_page_wrapper.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/sliver_bottom_sheet_page_wrapper.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_attachment_button.h"
#include "zanth_common/ui/kit/zanth_clickable.h"
#include "zanth_common/ui/kit/zanth_draft.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_markdown_content.h"
#include "zanth_common/ui/layout_helpers.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/helpers.h"
#include "zanth_news/stores/favorite_news_state.h"
#include "zanth_news/stores/news_item_detail_state_local.h"
#include "zanth_news/stores/news_item_state.h"
#include "zanth_news/utils/news_share_text.h"

#include <QApplication>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace zanth::news {

namespace {

// The summary's values as the row shows them, copied into its own summary.
void followSummary(QObject* owner, const std::shared_ptr<UserActionsSummary>& shared, StatsLine* line) {
    // The bindings are owned by the line they write to, so replacing the line in rebuildStats also
    // ends its bindings, and no lambda is left holding a deleted pointer.
    bind(owner, shared->bindableIsLiked(), [line](bool v) { line->summary().setIsLiked(v); });
    bind(owner, shared->bindableLikesCount(), [line](std::int64_t v) { line->summary().setLikesCount(v); });
    bind(owner, shared->bindableViewsCount(), [line](std::int64_t v) { line->summary().setViewsCount(v); });
    bind(owner, shared->bindableIsFavourite(), [line](bool v) { line->summary().setIsFavourite(v); });
}

} // namespace

// Takes its own copy of the news, so it shows the item as it was when the frame was built; a later
// change of the item reaches it through a new instance made by NewsItemDetail::rebuild.
NewsItemDetailContent::NewsItemDetailContent(const NewsDetailServices& services, const CmsNews& news, QWidget* parent)
    : QWidget(parent), m_services(services), m_news(news) {
    setObjectName(QStringLiteral("NewsItemDetail__content"));
    KitContext& kit = *services.cards.kit;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 0, 24, 24);
    column->setSpacing(0);
    m_markdown = newsMarkdownContent(services, news, this);
    if (m_markdown)
        column->addWidget(m_markdown);

    const QList<StorageFile> files = news.attachments();
    // The block carries its own margins, so it is made only when there are files; otherwise an
    // empty gap would show between the text and the reactions.
    if (!files.isEmpty()) {
        auto* block = new QWidget(this);
        block->setObjectName(QStringLiteral("NewsItemDetail__attachments"));
        auto* list = new QVBoxLayout(block);
        list->setContentsMargins(0, 16, 0, 24);
        list->setSpacing(8);
        const QString storage = services.cards.storageBase ? services.cards.storageBase() : QString();
        for (const StorageFile& file : files) {
            const QString url = file.url(storage).toString();
            // A file without a name is labelled with its URL, so the button never lacks a caption
            // for want of a filename.
            const QString name = file.filename.value_or(url);
            const QString type = file.fileType.value_or(QString());
            // The file's type alone picks the branch. An image with no gallery callback therefore
            // does nothing on tap; the "unsupported" message is for types that are neither image
            // nor PDF. Everything is captured by value, so the handler doesn't refer to the loop's
            // variables.
            auto open = [s = m_services, url, name, type, title = news.title] {
                if (helpers::isImageFileType(type)) {
                    if (s.openGallery)
                        s.openGallery({url}, 0, title);
                } else if (helpers::isPdfFileType(type)) {
                    if (s.openPdf)
                        s.openPdf(Attachment{name, url});
                } else if (s.snack) {
                    s.snack(QStringLiteral("Этот формат файла не поддерживается"));
                }
            };
            auto* button = new ZanthAttachmentButton(kit, name, std::move(open),
                                                     qcolor(kit.theme().colors().chipFill), block);
            button->setObjectName(QStringLiteral("NewsDetailAttachment"));
            button->surface()->setAccessibleName(name);
            list->addWidget(button);
            m_attachments.append(button);
        }
        column->addWidget(block);
    }

    // The host keeps the reactions' place in the column, so rebuildStats can replace the line
    // inside it without touching the column's order.
    m_statsHost = new QWidget(this);
    m_statsHost->setObjectName(QStringLiteral("NewsItemDetail__statsLine"));
    auto* statsLayout = new QVBoxLayout(m_statsHost);
    statsLayout->setContentsMargins(0, 8, 0, 0);
    column->addWidget(m_statsHost);
    column->addStretch(1);
    rebuildStats();
    // The star itself follows the item's mark; only its spinner follows the change under way.
    if (FavoriteNewsState* favorites = services.favorites)
        bind(this, favorites->bindableIsChanging(), [this](bool busy) {
            // The member is read at the time of the change rather than captured, so the binding
            // goes on working after rebuildStats has put another line in place.
            if (m_stats)
                m_stats->setFavouriteBusy(busy);
        });
}

// Replaces the reactions line with one built from the present state. With an item store the flags
// and the like and favourite actions come from it; without one the flags come from the news copy
// and those two actions stay unset.
void NewsItemDetailContent::rebuildStats() {
    // Focus has to be noted before the delete, since the focused button goes with the old line; it
    // is given back to the new favourite button at the end.
    const bool hadFocus = m_stats && m_stats->isAncestorOf(QApplication::focusWidget());
    delete m_stats;
    NewsItemState* item = m_services.item;
    StatsLine::Settings settings;
    settings.isFavourite = item ? item->isFavorite() : m_news.summary->isFavourite();
    settings.hasComments = item ? item->canHaveComments() : m_news.canHaveComments;
    // Read here as well as in the constructor's binding, so a line built in the middle of a change
    // starts with its spinner on.
    settings.isFavouriteBusy = m_services.favorites && m_services.favorites->isChanging();
    if (item) {
        settings.news.triggerLike = [item] { spawn(item, item->triggerLike(), "NewsItemState::triggerLike"); };
        settings.news.triggerFavorite = [item] {
            spawn(item, item->triggerFavorite(), "NewsItemState::triggerFavorite");
        };
    }
    // Without permission to share, the callback stays empty.
    if (m_news.canBeShared)
        settings.onShare = [this] { share(); };
    settings.onComment = [open = m_services.openComments, id = m_news.id] {
        if (open)
            open(id);
    };
    m_stats = new StatsLine(*m_services.cards.kit, *m_news.summary, std::move(settings), m_statsHost);
    m_stats->setObjectName(QStringLiteral("NewsDetailStatsLine"));
    m_statsHost->layout()->addWidget(m_stats);
    // The line works on its own summary, so later changes of the shared one must be carried over
    // by these bindings.
    followSummary(m_stats, m_news.summary, m_stats);
    if (hadFocus && m_stats->favouriteButton())
        m_stats->favouriteButton()->setFocus();
}

// Offers two ways to share through the host's action list, and does nothing when the host gives no
// such list.
void NewsItemDetailContent::share() {
    if (!m_services.showActions)
        return;
    QList<ActionData> actions;
    ActionData chat;
    chat.title = QStringLiteral("Поделиться в мессенджере");
    // This action holds copies of the services and the news, so it can still run if the content is
    // rebuilt while the list is open.
    chat.onTap = [s = m_services, news = m_news] {
        if (s.shareToChat)
            s.shareToChat(news);
    };
    actions.append(chat);
    ActionData other;
    other.title = QStringLiteral("Другие способы");
    // This one needs the widget itself, which a rebuild may delete while the list is open; the
    // guard is tested before the member is called.
    other.onTap = [this, guard = QPointer<NewsItemDetailContent>(this)] {
        if (guard)
            shareElsewhere();
    };
    actions.append(other);
    m_services.showActions(std::move(actions));
}

void NewsItemDetailContent::shareElsewhere() {
    if (!m_services.shareSheet)
        return;
    std::optional<QByteArray> picture;
    // The header picture is optional: if the attribute, the callback, the URL or the cached bytes
    // are absent, the share goes on with text alone.
    if (m_news.additionalAttributes && m_news.additionalAttributes->imageHeader && m_services.cachedPicture) {
        if (const std::optional<QString> url = newsHeaderImageUrl(m_services, m_news))
            picture = m_services.cachedPicture(newsImageCacheKey(*url));
    }
    ShareContent content;
    // The text is told whether a picture goes with it, so the lookup above must come first.
    content.text = newsShareText(m_news, picture.has_value());
    content.picture = picture;
    m_services.shareSheet->share(content);
}

NewsItemDetail::NewsItemDetail(NewsDetailServices services, std::int64_t newsId, std::optional<CmsNews> news,
                               QWidget* parent)
    : QWidget(parent), m_services(std::move(services)) {
    setObjectName(QStringLiteral("NewsItemDetail"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_local = std::make_unique<NewsItemDetailStateLocal>(newsId, m_services.news);
    m_local->initialize(news);
    if (NewsItemState* item = m_services.item) {
        // Both values lead to the same deferred rebuild, so loading ending and news arriving in
        // one turn cost a single new frame.
        bindAll(this, {item->bindableCurrentNews(), item->bindableIsLoading()}, [this] { scheduleRebuild(); });
        watchErrors();
    }
    // The frames take the theme's colours when built: a switch builds them again.
    connect(m_services.cards.kit, &KitContext::themeChanged, this, [this] { scheduleRebuild(); });
    // The first frame is built at once rather than deferred, so the page has content as soon as it
    // is constructed.
    rebuild();
}

// Dispose runs while the local state still exists; the child widgets outlive it, as QWidget's
// destructor deletes them after the members are gone.
NewsItemDetail::~NewsItemDetail() { m_local->dispose(); }

// Each store has its own "showing" flag, passed as a member pointer, so an open dialog for the
// item doesn't hold back one for the favourites.
void NewsItemDetail::watchErrors() {
    // Each store's error shows once, after the frame it came in, and is cleared when read.
    const auto follow = [this](NetworkState* store, bool NewsItemDetail::*showing) {
        bind(this, store->bindableError(), [this, store, showing](const QString& error) {
            // The empty value that clearError produces ends here, as does an error that comes
            // while this store's dialog is pending or open.
            if (error.isEmpty() || this->*showing || !m_services.showError)
                return;
            // Set before the timer starts, not when the dialog opens, so two errors in one turn
            // don't queue two dialogs. The text is read from the store later, so the latest one is
            // shown.
            this->*showing = true;
            QPointer<NewsItemDetail> guard(this);
            QTimer::singleShot(0, this, [this, store, showing, guard] {
                spawn(this, [this, store, showing, guard]() -> QCoro::Task<void> {
                    auto dialog = m_services.showError(store->error(), store->requestId());
                    co_await std::move(dialog);
                    // The page may be closed while the dialog is awaited; after that neither the
                    // flag nor the store may be touched through it.
                    if (!guard)
                        co_return;
                    this->*showing = false;
                    store->clearError();
                }, "NewsItemDetail: error");
            });
        });
    };
    follow(m_services.item, &NewsItemDetail::m_itemDialog);
    if (m_services.favorites)
        follow(m_services.favorites, &NewsItemDetail::m_favouriteDialog);
}

// Merges requests made in the same turn into one rebuild. The delay also lets the handler that
// asked for it return before the widgets it may belong to are deleted.
void NewsItemDetail::scheduleRebuild() {
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the rebuild, so a change raised during it can schedule another one.
        m_rebuildPending = false;
        rebuild();
    });
}

// For example, a title 56 high with no tags and a reading time set gives 60 + 56 + 24 + 16 = 156.
// Tags and reading time share a row's height, so the larger counts, not the sum: tags 32 high
// would give 164. Rounding up keeps a fractional text height from being cut.
int NewsItemDetail::headerHeight(const CmsNews& news, int windowWidth) const {
    const QSizeF title = layout::getTextWidgetSize(news.title, newsDetailTitleStyle(m_services.cards.kit->theme()).font(),
                                                   5, std::max(0, windowWidth - 48));
    const bool reading = news.readingTime && *news.readingTime != 0;
    const double tail = std::max(m_tagsHeight, reading ? 24.0 : 0.0);
    return int(std::ceil(60 + title.height() + tail + 16));
}

void NewsItemDetail::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    NewsItemState* item = m_services.item;
    // Only a new width can wrap the title differently, so a change of height alone is skipped. The
    // header is null in the loading and empty states.
    if (m_header && item && item->currentNews() && width() != m_builtWidth) {
        m_builtWidth = width();
        m_header->setFixedHeight(headerHeight(*item->currentNews(), width()));
    }
}

// Deletes the old frame directly, so it must not be called from a handler of a widget inside that
// frame; go through scheduleRebuild instead.
void NewsItemDetail::rebuild() {
    KitContext& kit = *m_services.cards.kit;
    NewsItemState* item = m_services.item;
    delete m_frame;
    // The header and content belong to the frame just deleted; with null pointers a resize before
    // the next header exists is harmless.
    m_header = nullptr;
    m_content = nullptr;
    const std::optional<CmsNews> news = item ? item->currentNews() : std::nullopt;
    // Before the page has a width, the title is measured at 1280. The real width is what gets
    // remembered, so the first proper resize measures again.
    const int windowWidth = width() > 0 ? width() : 1280;
    m_builtWidth = width();
    // Zero means no item is on view, which includes loading even when the store still holds
    // earlier news.
    m_shownId = news && !(item && item->isLoading()) ? news->id : 0;
    // Loading is tested before the news, so a reload replaces the item already on view with the
    // loading frame.
    if (item && item->isLoading()) {
        m_shown = Shown::loading;
        SliverBottomSheetPageWrapper::Settings s;
        s.loading = true;
        m_frame = new SliverBottomSheetPageWrapper(kit, std::move(s), this);
    } else if (news) {
        const auto onTags = [this, guard = QPointer<NewsItemDetail>(this)](QSize size) {
            // An unchanged height stops here, so a report caused by the header's own resizing
            // doesn't set the height again. The last height is kept across rebuilds and serves the
            // next header until it reports.
            if (!guard || size.height() == int(m_tagsHeight))
                return;
            m_tagsHeight = size.height();
            if (m_header && m_services.item && m_services.item->currentNews())
                m_header->setFixedHeight(headerHeight(*m_services.item->currentNews(), width() > 0 ? width() : 1280));
        };
        const std::optional<QString> picture = newsHeaderImageUrl(m_services, *news);
        m_content = new NewsItemDetailContent(m_services, *news);
        if (picture) {
            m_shown = Shown::pictureHeader;
            m_header = new NewsDetailAppBarContent(m_services, *news, false, onTags);
            SliverBottomSheetPageWrapper::Settings s;
            s.title = QStringLiteral("Новости");
            s.contentPadding = QMargins(0, 0, 0, 0);
            s.draft = news->status == CmsPublishStatus::draft;
            auto* header = newsHeaderPicture(m_services, *news, std::nullopt, SliverBottomSheetPageWrapper::kHeaderExtent);
            header->setObjectName(QStringLiteral("NewsDetailHeaderPicture"));
            ZanthClickable::Settings press;
            // The header picture opens first, followed by the attached images: header H with A and
            // B gives H, A, B starting at index 0.
            press.onTap = [s = m_services, url = *picture, n = *news] {
                if (s.openGallery && !url.isEmpty())
                    s.openGallery(QStringList{url} + n.attachedImages(s.cards.storageBase ? s.cards.storageBase() : QString()), 0, n.title);
            };
            auto* button = new ZanthClickable(kit, header, std::move(press));
            button->inkSurface()->setAccessibleName(news->title);
            s.header = button;
            s.children = {m_header, m_content};
            m_frame = new SliverBottomSheetPageWrapper(kit, std::move(s), this);
        } else {
            m_shown = Shown::fixedHeader;
            // Without a picture the title block is fixed under the app bar and only the content
            // goes in as a child; with one, both are children of the sliver frame.
            m_header = new NewsDetailAppBarContent(m_services, *news, true, onTags);
            BottomSheetPageWrapper::Settings s;
            s.title = QStringLiteral("Новости");
            s.toolbarHeight = 60;
            s.contentColour = qcolor(kit.theme().colors().background);
            s.appBarBottom = m_header;
            s.children = {m_content};
            m_frame = new BottomSheetPageWrapper(kit, std::move(s), this);
        }
        m_header->setFixedHeight(headerHeight(*news, windowWidth));
    } else {
        m_shown = Shown::empty;
        SliverBottomSheetPageWrapper::Settings s;
        s.title = QStringLiteral("Новости");
        ZanthEmptyResult::Settings empty;
        empty.title = QStringLiteral("Не удалось загрузить данные");
        empty.description = QStringLiteral("Возможно эта новость была удалена");
        auto* view = new ZanthEmptyResult(kit, std::move(empty));
        view->setObjectName(QStringLiteral("NewsDetailEmpty"));
        s.children = {view};
        m_frame = new SliverBottomSheetPageWrapper(kit, std::move(s), this);
    }
    m_frame->setObjectName(QStringLiteral("NewsItemDetail__frame"));
    layout()->addWidget(m_frame);
    // Rebuilds mostly happen when the page is already visible, and a child created under a visible
    // parent starts hidden.
    m_frame->show();
}

} // namespace zanth::news
