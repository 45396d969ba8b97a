/*
 * Shows stories full-window, one page each, with a spinner while the store loads and a round cross
 * to close. The constructor lets the local state choose its store and then binds to it. Store
 * changes lead to rebuild, which shows the loading box, asks to close on an empty list, or builds
 * a new paged view. That view calls back into makeBackground and makeOverlay by page and slide
 * number, and both look the story up in m_shown, so m_shown has to match the list the view was
 * built from. The cross, Escape and the end of the last story share onPop, which acts once.
 */
#include "stories_page.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/theme/stories_styles.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_circular_progress_indicator.h"
#include "zanth_common/ui/kit/zanth_close_circle_button.h"
#include "zanth_common/ui/primitives/focus_order.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_stories/pages/story_haptic_content.h"
#include "zanth_stories/pages/story_paged_view.h"
#include "zanth_stories/stores/favorite_stories_state.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace zanth::stories {

namespace {

constexpr int closeMargin = 8;

// Keeps the order of the stories, so rebuild sees a reordered list as a different one: 3, 5 is not
// 5, 3.
QList<std::int64_t> idsOf(const QList<CmsStory>& stories) {
    QList<std::int64_t> ids;
    ids.reserve(stories.size());
    for (const CmsStory& story : stories)
        ids.push_back(story.id);
    return ids;
}

// A story without attributes gives an empty list, the same as a story with no slides.
QList<CmsStoryItem> slidesOf(const CmsStory& story) {
    return story.storyAttributes ? story.storyAttributes->items : QList<CmsStoryItem>();
}

// A dark ground with the spinner in its middle.
QWidget* loadingBox(KitContext& kit, QColor ground, QWidget* parent) {
    auto* box = new QWidget(parent);
    // A plain child widget does not paint its palette's window colour by itself; without this the
    // page below would show through.
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, ground);
    box->setPalette(palette);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(new ZanthCircularProgressIndicator(kit, {}, box), 0, Qt::AlignCenter);
    return box;
}

} // namespace

bool StoriesPage::isOpenableLink(const QString& url) {
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && !parsed.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// m_state is built from m_services.state, so m_services has to stay declared before it in the
// class. The local state gets its own copy of these collaborators.
StoriesPage::StoriesPage(StoriesPageServices services, std::optional<std::int64_t> id,
                         std::optional<CmsStoriesFilter> filter, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), m_services(std::move(services)), m_onClose(std::move(onClose)),
      m_state(std::make_unique<StoriesPageStateLocal>(m_services.state, id, std::move(filter))) {
    setObjectName(QStringLiteral("StoriesPage"));
    setFocusPolicy(Qt::StrongFocus);
    // Escape closes the viewer as its cross does, also where the viewer is the only page and the
    // router's back would have nothing to go back to.
    setProperty(kOwnEscapeProperty, true);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(kStoriesStyle.stage));
    setPalette(palette);
    KitContext& kit = *m_services.kit;

    m_loading = loadingBox(kit, QColor::fromRgba(kStoriesStyle.loadingVeil), this);
    m_loading->setObjectName(QStringLiteral("StoriesPageLoading"));

    ZanthCloseCircleButton::Settings close;
    close.onTap = [this] { onPop(); };
    close.fill = QColor::fromRgba(kStoriesStyle.closeFill);
    close.outline = Qt::transparent;
    close.crossColour = QColor::fromRgba(kStoriesStyle.closeCross);
    close.semanticLabel = QStringLiteral("Закрыть");
    m_closeButton = new ZanthCloseCircleButton(kit, std::move(close), this);
    m_closeButton->setObjectName(QStringLiteral("StoriesPageClose"));

    // Has to run before storiesState() is read: in the app-update mode it swaps the shared store
    // for a private one, and the bindings below must attach to that one.
    m_state->initialize();
    StoriesState* stories = m_state->storiesState();
    if (!stories)
        return;
    bindAll(this, {stories->bindableIsLoading(), stories->bindableFilteredStories(), stories->bindableCanLoadMore()},
            [this] { rebuild(); });
    // The view may not exist yet when a command arrives; rebuild reads the current indicator again
    // for each view it makes, so the command is not lost.
    bind(this, stories->bindableIndicator(), [this](IndicatorCommand command) {
        if (m_view)
            m_view->setPaused(command == IndicatorCommand::pause);
    });
    bind(this, stories->bindableHasNetworkError(), [this, stories](bool failed) {
        if (!failed)
            return;
        // Reporting waits for the next turn of the event loop and then checks again, as the error
        // may have been cleared meanwhile. The text and request id are read before clearError,
        // which runs even when there is no showError.
        QTimer::singleShot(0, this, [this, stories] {
            if (!stories->hasNetworkError())
                return;
            if (m_services.showError)
                m_services.showError(stories->error(), stories->requestId());
            stories->clearError();
        });
    });
}

StoriesPage::~StoriesPage() = default;

// Brings the widgets in line with the store. Loading hides the present view but keeps it, so that
// when the same stories come back the user returns to the page they were on.
void StoriesPage::rebuild() {
    StoriesState* stories = m_state->storiesState();
    if (!stories)
        return;
    const bool loading = stories->isLoading();
    m_loading->setVisible(loading);
    if (loading) {
        if (m_view)
            m_view->hide();
        m_closeButton->raise();
        // The raising order matters: the loading box covers the view, and the cross ends on top so
        // that the viewer can be closed while loading.
        m_loading->raise();
        m_closeButton->raise();
        return;
    }
    const QList<CmsStory> shown = stories->filteredStories();
    // The close is put off because this method can run from inside a store change, and closing
    // there could tear down the page in the middle of it.
    if (shown.isEmpty()) {
        // Nothing to show once loading ended: the opening story was neither held nor found.
        QTimer::singleShot(0, this, [this] { onPop(); });
        return;
    }
    // With the same ids in the same order the view stays as it is, with its page and slide.
    // m_shown then keeps its earlier copies too.
    if (m_view && idsOf(shown) == idsOf(m_shown)) {
        m_view->show();
        return;
    }
    // Set before the view is made, since the view's factories index this list. The new list may
    // also ask for a further load of its own, hence the reset of m_moreAsked.
    m_shown = shown;
    m_moreAsked = false;
    delete m_view;
    StoryPagedView::Settings view;
    for (const CmsStory& story : m_shown)
        view.slideCounts.push_back(std::max<int>(1, int(slidesOf(story).size())));
    // A negative index, meaning no active story in the list, opens the first page.
    view.initialPage = std::max(0, stories->activeStoryIndex());
    view.slideDuration = slideDuration;
    view.makeBackground = [this](int page, int slide, QWidget* parent) { return makeBackground(page, slide, parent); };
    view.makeOverlay = [this](int page, int slide, QWidget* parent) { return makeOverlay(page, slide, parent); };
    view.onPageChanged = [this](int page) { m_state->onPageChanged(page); };
    view.onComplete = [this] {
        // After an update the story stays on its last slide: the close button goes on.
        if (!m_state->isAppUpdateStoryView())
            onPop();
    };
    m_view = new StoryPagedView(std::move(view), this);
    // A view made while the indicator stands on pause must start paused, as no new command will
    // come for it.
    m_view->setPaused(stories->indicator() == IndicatorCommand::pause);
    // The page itself is not resized here, so the new child gets its geometry by hand. It also
    // needs an explicit show once the page is visible, and the cross is raised again because a new
    // child is stacked on top.
    layoutChildren();
    m_view->show();
    m_closeButton->raise();
}

QWidget* StoriesPage::makeBackground(int page, int slide, QWidget* parent) {
    KitContext& kit = *m_services.kit;
    StoriesState* stories = m_state->storiesState();
    // While more stories can be loaded, the last page shows a spinner instead of its picture and
    // starts the load. With 4 stories that is page 3.
    if (stories && stories->canLoadMore() && page == m_shown.size() - 1) {
        auto* box = loadingBox(kit, QColor::fromRgba(kStoriesStyle.moreSlide), parent);
        box->setObjectName(QStringLiteral("StorySlideMore"));
        // The view may ask for this slide several times; the flag allows one request per list. The
        // load is deferred because its result can make rebuild delete the very view that is
        // calling here.
        if (!m_moreAsked) {
            m_moreAsked = true;
            QTimer::singleShot(0, this, [this] {
                if (StoriesState* state = m_state->storiesState())
                    spawn(state, state->loadStories(), "StoriesState::loadStories");
            });
        }
        return box;
    }
    // A page or slide out of range, or a slide without an image address, gets no background.
    const QList<CmsStoryItem> slides = page >= 0 && page < m_shown.size() ? slidesOf(m_shown[page]) : QList<CmsStoryItem>();
    if (slide < 0 || slide >= slides.size())
        return nullptr;
    const CmsStoryItem& item = slides[slide];
    const std::optional<QString> url = item.imageUrl(m_services.storageBase ? m_services.storageBase() : QString());
    if (!url || url->isEmpty())
        return nullptr;
    UIImageView::Settings image;
    image.source = *url;
    image.fit = BoxFit::cover;
    image.backgroundColour = QColor::fromRgba(kStoriesStyle.stage);
    if (m_services.imageHeaders)
        image.extraHeaders = m_services.imageHeaders(*url);
    // Without blur hash pixels a spinner stands in. The lambda's reference is to the shared kit
    // object, not to a local, so it stays usable after this method returns.
    if (item.blurHashBytes)
        image.blurHashPixels = *item.blurHashBytes;
    else
        image.placeholder = [&kit] { return new ZanthCircularProgressIndicator(kit, {}); };
    auto* view = new UIImageView(kit, std::move(image), parent);
    view->setObjectName(QStringLiteral("StorySlideImage"));
    // Each slide holds its own timer while its picture loads; a failed one lets it run.
    QPointer<StoryPagedView> pages = qobject_cast<StoryPagedView*>(parent);
    // A picture that is already loaded or failed takes no hold, since no later state change would
    // release it. A hold taken here ends when the state leaves loading, or when the image widget
    // is destroyed before that.
    if (pages && view->state() == UIImageView::State::loading) {
        pages->setSlideLoading(page, slide, true);
        connect(view, &UIImageView::stateChanged, this, [pages, page, slide](UIImageView::State state) {
            if (pages && state != UIImageView::State::loading)
                pages->setSlideLoading(page, slide, false);
        });
        connect(view, &QObject::destroyed, this, [pages, page, slide] {
            if (pages)
                pages->setSlideLoading(page, slide, false);
        });
    }
    return view;
}

// Builds the story's text, buttons and marks for one slide. The callbacks capture their own copy
// of the story, so they do not depend on m_shown, which rebuild may replace.
QWidget* StoriesPage::makeOverlay(int page, int slide, QWidget* parent) {
    if (page < 0 || page >= m_shown.size())
        return nullptr;
    const CmsStory story = m_shown[page];
    const QList<CmsStoryItem> slides = slidesOf(story);
    StoryHapticContent::Settings content;
    if (slide >= 0 && slide < slides.size())
        content.slide = slides[slide];
    // Keeps the content below the progress bars and the cross: the first two terms are the cross's
    // top as set in layoutChildren, the last is its height.
    content.topReserve = StoryPagedView::barInset * 2 + StoryPagedView::barHeight + ZanthCloseCircleButton::side;
    StoriesState* stories = m_state->storiesState();
    content.onLike = [stories, story] {
        if (stories)
            spawn(stories, stories->triggerLike(story), "StoriesState::triggerLike");
    };
    content.onFavourite = [stories, story] {
        if (stories)
            spawn(stories, stories->triggerFavorite(story), "StoriesState::triggerFavorite");
    };
    content.onShare = [this, story] {
        // Copied out first, because close may take the page down and m_services with it.
        const auto share = m_services.share;
        // The viewer closes first, unless it stands in the start-up.
        if (!m_state->isAppUpdateStoryView() && m_services.close && isVisible())
            m_services.close();
        if (share)
            share(story);
    };
    // Taken before content is moved into the overlay below. The link is checked on the press, and
    // one that does not pass is ignored.
    const QString link = content.slide.storyItemActionUrl;
    content.onButton = [this, link] {
        if (isOpenableLink(link) && m_services.openLink)
            m_services.openLink(link);
    };
    auto* overlay = new StoryHapticContent(*m_services.kit, std::move(content), parent);
    m_content = overlay;
    // The marks follow the story's shared summary and the favourites' busy state.
    std::shared_ptr<UserActionsSummary> summary = story.summary;
    FavoriteStoriesState* favorites = m_services.favorites;
    const auto apply = [overlay, summary, favorites] {
        overlay->setMarks(summary->isLiked(), summary->likesCount(), summary->isFavourite(),
                          favorites && favorites->isChanging());
    };
    // Without a favourites store there is no busy state to follow, and the marks are shown as not
    // busy.
    if (favorites)
        bindAll(overlay, {summary->bindableIsLiked(), summary->bindableLikesCount(), summary->bindableIsFavourite(),
                          favorites->bindableIsChanging()},
                apply);
    else
        bindAll(overlay, {summary->bindableIsLiked(), summary->bindableLikesCount(), summary->bindableIsFavourite()},
                apply);
    return overlay;
}

void StoriesPage::onPop() {
    // Only while on show: a viewer left under another page closes nothing of that one.
    if (m_closing || !isVisible())
        return;
    // Set before the callbacks, so a second request arriving while they run does nothing. It is
    // not reset: one page closes at most once this way.
    m_closing = true;
    // The app-update viewer leaves through onClose. If none was given, it falls back to the
    // ordinary close.
    if (m_state->isAppUpdateStoryView() && m_onClose) {
        m_onClose();
        return;
    }
    if (m_services.close)
        m_services.close();
}

// Loading box and view fill the page; the cross sits closeMargin from the right edge, just below
// the bars. m_view is null until the first list arrives.
void StoriesPage::layoutChildren() {
    m_loading->setGeometry(rect());
    if (m_view)
        m_view->setGeometry(rect());
    const int side = ZanthCloseCircleButton::side;
    m_closeButton->setGeometry(width() - side - closeMargin,
                               StoryPagedView::barInset * 2 + StoryPagedView::barHeight, side, side);
}

void StoriesPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutChildren();
}

void StoriesPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The navigator gives the focus to the page around the viewer once it is shown, and keys go
    // up from the focus, never down: the viewer takes it, or Escape and the arrows would reach
    // nobody. A control the user already holds elsewhere keeps it.
    QTimer::singleShot(0, this, [self = QPointer<StoriesPage>(this)] {
        if (!self || !self->isVisible())
            return;
        QWidget* focused = QApplication::focusWidget();
        // Focus on nothing or on a widget around the viewer is taken over. Focus inside the
        // viewer, such as on the cross, stays, and its unhandled keys still come up to this page.
        if (!focused || focused->isAncestorOf(self))
            self->setFocus(Qt::OtherFocusReason);
    });
}

// Escape and the arrows are consumed even when there is no view to turn, so the page around the
// viewer does not react to them. Other keys get the default handling.
void StoriesPage::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape: onPop(); return;
    case Qt::Key_Left:
        if (m_view)
            m_view->previous();
        return;
    case Qt::Key_Right:
        if (m_view)
            m_view->next();
        return;
    default: QWidget::keyPressEvent(event);
    }
}

} // namespace zanth::stories
