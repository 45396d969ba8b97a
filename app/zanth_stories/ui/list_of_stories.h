#pragma once

#include "zanth_common/models/content/cms_story.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"

#include <QBindable>
#include <QWidget>

#include <functional>
#include <map>

class QScrollArea;

namespace zanth {
class KitContext;
class StorySmall;
}

namespace zanth::stories {

class StoriesState;

// The shimmering 100 × 100 tile shown while stories load.
class StorySkeleton : public SkeletonShapes {
    Q_OBJECT
public:
    static constexpr int side = 100;
    explicit StorySkeleton(KitContext& kit, QWidget* parent = nullptr);
    QList<Shape> shapes() const override;
    QSize sizeHint() const override { return QSize(side, side); }
};

// The horizontal strip of story previews, 100 high: four placeholders while an empty list loads,
// otherwise a tile a story and, while more can be loaded, a trailing placeholder that asks for the
// next page once it was drawn. Only the tiles in view (and a couple either side, so that Tab always
// finds the next one) are made: a strip of 14,000 stories costs what one of twenty does.
class ListOfStories : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QBindable<QList<CmsStory>> stories;
        QBindable<bool> isLoading;
        QBindable<bool> canLoadMore;
        std::function<void(std::int64_t id)> onTap;
        std::function<void()> loadMore;
    };
    static constexpr int height = 100;
    // The room before the first tile and after the last, and between two tiles.
    static constexpr int margin = 24;
    static constexpr int spacing = 8;

    ListOfStories(KitContext& kit, Settings settings, QWidget* parent = nullptr);
    ~ListOfStories() override;
    // The strip of the store's filtered stories, paging the store on.
    static ListOfStories* over(KitContext& kit, StoriesState& stories, std::function<void(std::int64_t id)> onTap,
                               QWidget* parent = nullptr);

    // The cells now made: tiles and placeholders.
    int cellCount() const;
    // The stories the strip holds, made into tiles or not.
    int storyCount() const { return int(m_stories.size()); }
    // Tiles made since the strip was: a tile is made when its story comes into view or changes.
    int createdTileCount() const { return m_createdTiles; }
    // The position of a story in the strip, in the row's coordinates.
    QRect tileRect(int index) const;
    // Brings a story's tile into view.
    void scrollToStory(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    // Makes the tiles that come into view and drops those that left it; reorder sets the Tab order
    // even when no tile came or went.
    void placeTiles(bool reorder = false);
    void askForMore();
    StorySmall* makeTile(const CmsStory& story);
    void clearCells();

    KitContext& m_kit;
    Settings m_settings;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_row = nullptr;
    QList<CmsStory> m_stories;
    std::map<int, StorySmall*> m_tiles; // by the story's position
    QList<StorySkeleton*> m_placeholders;
    StorySkeleton* m_trailing = nullptr;
    QString m_storage;
    int m_createdTiles = 0;
    bool m_asked = false;
    bool m_rebuildPending = false;
};

} // namespace zanth::stories
