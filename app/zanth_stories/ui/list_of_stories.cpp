#include "list_of_stories.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/imaged_button.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/story_small.h"
#include "zanth_common/ui/kit/zanth_content_services.h"
#include "zanth_common/ui/primitives/focus_order.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_stories/stores/stories_state.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace zanth::stories {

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
    m_scroll->setWidgetResizable(true);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    m_row = new QWidget(m_scroll);
    m_row->setAttribute(Qt::WA_TranslucentBackground);
    m_cells = new QHBoxLayout(m_row);
    m_cells->setContentsMargins(24, 0, 24, 0);
    m_cells->setSpacing(8);
    m_scroll->setWidget(m_row);
    m_row->setAutoFillBackground(false);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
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
    // The wheel scrolls the strip sideways.
    connect(m_scroll->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { askForMore(); });
}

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
    return m_cells->count() - 1;
}

void ListOfStories::rebuild() {
    while (QLayoutItem* item = m_cells->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QList<CmsStory> stories = m_settings.stories.value();
    m_trailing = false;
    m_asked = false;
    if (stories.isEmpty() && m_settings.isLoading.value()) {
        for (int i = 0; i < 4; ++i)
            m_cells->addWidget(new StorySkeleton(m_kit, m_row));
        m_cells->addStretch();
        keepTabOrderOfTree(m_row);
        return;
    }
    const ZanthContentServices* services = ZanthContentServices::of(m_kit);
    const QString storage = services ? services->storage() : QString();
    for (const CmsStory& story : stories) {
        StorySmall::Settings tile;
        tile.story = story;
        tile.storageBase = storage;
        tile.onTap = [onTap = m_settings.onTap, id = story.id] {
            if (onTap)
                onTap(id);
        };
        auto* cell = new StorySmall(m_kit, std::move(tile), m_row);
        cell->setObjectName(QStringLiteral("StorySmall-%1").arg(story.id));
        if (ImagedButton* button = cell->button())
            button->setAccessibleName(StorySmall::shownTitle(story.title).simplified());
        m_cells->addWidget(cell);
    }
    if (m_settings.canLoadMore.value() && !stories.isEmpty()) {
        m_cells->addWidget(new StorySkeleton(m_kit, m_row));
        m_trailing = true;
    }
    m_cells->addStretch();
    // The new tiles take the strip's place in the Tab order, not the window's end.
    keepTabOrderOfTree(m_row);
    // The trailing placeholder asks once it was drawn in view.
    QTimer::singleShot(0, this, [this] { askForMore(); });
}

void ListOfStories::askForMore() {
    if (!m_trailing || m_asked || !isVisible() || m_settings.isLoading.value() || !m_settings.loadMore)
        return;
    QScrollBar* bar = m_scroll->horizontalScrollBar();
    const QWidget* last = m_cells->count() >= 2 ? m_cells->itemAt(m_cells->count() - 2)->widget() : nullptr;
    if (!last || last->x() > bar->value() + m_scroll->viewport()->width())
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
