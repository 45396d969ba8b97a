#include "list_of_stories.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/imaged_button.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/story_small.h"
#include "zanth_common/ui/kit/zanth_content_services.h"
#include "zanth_common/ui/primitives/focus_order.h"
#include "zanth_common/utils/async/free_on_worker.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_stories/stores/stories_state.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace zanth::stories {

namespace {

constexpr int kStride = StorySmall::side + ListOfStories::spacing;
// Tiles made past each edge of the view: Tab from the last one in view finds the next one made.
constexpr int kOverscan = 2 * kStride;

// A tile shows the same whatever the list around it: the same story, in the same parts.
bool sameTile(const CmsStory& a, const CmsStory& b) {
    return a.id == b.id && a.summary == b.summary && a.storyAttributes == b.storyAttributes &&
           a.attributes == b.attributes && a.title == b.title && a.publishStatus == b.publishStatus;
}

// Gone from the row at once (from the Tab order too), deleted once the event that dropped it ended:
// a tile may go inside its own tap.
void drop(QWidget* widget) {
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

} // namespace

StorySkeleton::StorySkeleton(KitContext& kit, QWidget* parent) : SkeletonShapes(kit, parent) {
    setObjectName(QStringLiteral("StorySkeleton"));
    setFixedSize(side, side);
    setAccessibleName(QStringLiteral("Загрузка"));
}

QList<SkeletonShapes::Shape> StorySkeleton::shapes() const {
    return {Shape{QRectF(0, 0, side, side), 16, false}};
}

ListOfStories::ListOfStories(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    setObjectName(QStringLiteral("ListOfStories"));
    setFixedHeight(height);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("ListOfStoriesScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The row is as wide as all its cells, made or not; the strip sizes it itself.
    m_scroll->setWidgetResizable(false);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    m_row = new QWidget(m_scroll);
    m_row->setObjectName(QStringLiteral("ListOfStoriesRow"));
    m_row->setAttribute(Qt::WA_TranslucentBackground);
    m_scroll->setWidget(m_row);
    m_row->setAutoFillBackground(false);
    m_scroll->viewport()->installEventFilter(this);
    m_scroll->setGeometry(rect());
    // The row is built after the change that asked for it: a tile never goes inside its own tap.
    const auto schedule = [this] {
        if (m_rebuildPending)
            return;
        m_rebuildPending = true;
        QTimer::singleShot(0, this, [this] {
            m_rebuildPending = false;
            rebuild();
        });
    };
    bindAll(this, {m_settings.stories, m_settings.isLoading, m_settings.canLoadMore}, schedule);
    rebuild();
    // The wheel scrolls the strip sideways: the tiles coming into view are made.
    connect(m_scroll->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        placeTiles();
        askForMore();
    });
}

ListOfStories::~ListOfStories() = default;

ListOfStories* ListOfStories::over(KitContext& kit, StoriesState& stories, std::function<void(std::int64_t id)> onTap,
                                   QWidget* parent) {
    Settings strip;
    strip.stories = stories.bindableFilteredStories();
    strip.isLoading = stories.bindableIsLoading();
    strip.canLoadMore = stories.bindableCanLoadMore();
    strip.onTap = std::move(onTap);
    strip.loadMore = [&stories] { spawn(&stories, stories.loadStories(), "StoriesState::loadStories"); };
    return new ListOfStories(kit, std::move(strip), parent);
}

int ListOfStories::cellCount() const {
    return int(m_tiles.size()) + int(m_placeholders.size()) + (m_trailing ? 1 : 0);
}

QRect ListOfStories::tileRect(int index) const {
    return QRect(margin + index * kStride, 0, StorySmall::side, height);
}

void ListOfStories::scrollToStory(int index) {
    m_scroll->horizontalScrollBar()->setValue(tileRect(index).left() - margin);
}

void ListOfStories::clearCells() {
    for (const auto& [index, tile] : m_tiles)
        drop(tile);
    m_tiles.clear();
    for (StorySkeleton* placeholder : std::as_const(m_placeholders))
        drop(placeholder);
    m_placeholders.clear();
    if (m_trailing)
        drop(std::exchange(m_trailing, nullptr));
}

StorySmall* ListOfStories::makeTile(const CmsStory& story) {
    StorySmall::Settings tile;
    tile.story = story;
    tile.storageBase = m_storage;
    tile.onTap = [onTap = m_settings.onTap, id = story.id] {
        if (onTap)
            onTap(id);
    };
    auto* cell = new StorySmall(m_kit, std::move(tile), m_row);
    cell->setObjectName(QStringLiteral("StorySmall-%1").arg(story.id));
    if (ImagedButton* button = cell->button())
        button->setAccessibleName(StorySmall::shownTitle(story.title).simplified());
    ++m_createdTiles;
    return cell;
}

void ListOfStories::rebuild() {
    const QList<CmsStory> stories = m_settings.stories.value();
    m_asked = false;
    const ZanthContentServices* services = ZanthContentServices::of(m_kit);
    const QString storage = services ? services->storage() : QString();
    if (storage != m_storage) {
        m_storage = storage;
        clearCells();
    }
    if (stories.isEmpty() && m_settings.isLoading.value()) {
        clearCells();
        freeOnWorker(std::exchange(m_stories, QList<CmsStory>()));
        for (int i = 0; i < 4; ++i) {
            auto* placeholder = new StorySkeleton(m_kit, m_row);
            placeholder->setGeometry(tileRect(i));
            placeholder->show();
            m_placeholders << placeholder;
        }
        m_row->resize(std::max(2 * margin + 4 * kStride - spacing, m_scroll->viewport()->width()), height);
        keepTabOrderOfTree(m_row);
        return;
    }
    for (StorySkeleton* placeholder : std::as_const(m_placeholders))
        drop(placeholder);
    m_placeholders.clear();
    // A tile whose story is still the one at its place stays: a new page only adds its own tiles.
    for (auto it = m_tiles.begin(); it != m_tiles.end();) {
        if (it->first < stories.size() && sameTile(stories.at(it->first), m_stories.at(it->first))) {
            ++it;
            continue;
        }
        drop(it->second);
        it = m_tiles.erase(it);
    }
    // The strip may be the last to hold a replaced list of thousands of stories.
    freeOnWorker(std::exchange(m_stories, stories));
    const int count = int(m_stories.size());
    const bool trailing = m_settings.canLoadMore.value() && count > 0;
    if (trailing && !m_trailing) {
        m_trailing = new StorySkeleton(m_kit, m_row);
        m_trailing->show();
    } else if (!trailing && m_trailing) {
        drop(std::exchange(m_trailing, nullptr));
    }
    if (m_trailing)
        m_trailing->setGeometry(tileRect(count));
    const int cells = count + (m_trailing ? 1 : 0);
    m_row->resize(std::max(cells ? 2 * margin + cells * kStride - spacing : 0, m_scroll->viewport()->width()), height);
    placeTiles(true);
    // The trailing placeholder asks once it was drawn in view.
    QTimer::singleShot(0, this, [this] { askForMore(); });
}

void ListOfStories::placeTiles(bool reorder) {
    const int count = int(m_stories.size());
    const int from = m_scroll->horizontalScrollBar()->value() - kOverscan;
    const int to = m_scroll->horizontalScrollBar()->value() + m_scroll->viewport()->width() + kOverscan;
    const int first = std::max(0, (from - margin) / kStride);
    const int last = std::min(count - 1, std::max(0, to - margin) / kStride);
    const QWidget* focused = QApplication::focusWidget();
    bool changed = reorder;
    for (auto it = m_tiles.begin(); it != m_tiles.end();) {
        StorySmall* tile = it->second;
        // The focused tile stays while the wheel takes the strip away from it.
        const bool holdsFocus = focused && (tile == focused || tile->isAncestorOf(focused));
        if ((it->first >= first && it->first <= last) || holdsFocus) {
            ++it;
            continue;
        }
        drop(tile);
        it = m_tiles.erase(it);
        changed = true;
    }
    for (int i = first; i <= last; ++i) {
        if (m_tiles.count(i))
            continue;
        StorySmall* tile = makeTile(m_stories.at(i));
        tile->setGeometry(tileRect(i));
        tile->show();
        m_tiles.emplace(i, tile);
        changed = true;
    }
    if (!changed)
        return;
    // Tab follows the strip's order whatever order the tiles were made in: the row's children are
    // put in that order, then the row takes the strip's place in the window's Tab order, once.
    for (const auto& [index, tile] : m_tiles)
        tile->raise();
    if (m_trailing)
        m_trailing->raise();
    keepTabOrderOfTree(m_row);
}

bool ListOfStories::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize) {
        const int cells = int(m_stories.size()) + (m_trailing ? 1 : 0) + int(m_placeholders.size());
        m_row->resize(std::max(cells ? 2 * margin + cells * kStride - spacing : 0, m_scroll->viewport()->width()),
                      height);
        placeTiles();
        QTimer::singleShot(0, this, [this] { askForMore(); });
    }
    return QWidget::eventFilter(watched, event);
}

void ListOfStories::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_scroll->setGeometry(rect());
}

void ListOfStories::askForMore() {
    if (!m_trailing || m_asked || !isVisible() || m_settings.isLoading.value() || !m_settings.loadMore)
        return;
    QScrollBar* bar = m_scroll->horizontalScrollBar();
    if (m_trailing->x() > bar->value() + m_scroll->viewport()->width())
        return;
    // Once for each placeholder made: the next page brings a new one.
    m_asked = true;
    m_settings.loadMore();
}

void ListOfStories::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    QTimer::singleShot(0, this, [this] { askForMore(); });
}

} // namespace zanth::stories
