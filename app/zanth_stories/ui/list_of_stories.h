#pragma once

#include "zanth_common/models/content/cms_story.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"

#include <QBindable>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QScrollArea;

namespace zanth {
class KitContext;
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
// next page once it was drawn.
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

    ListOfStories(KitContext& kit, Settings settings, QWidget* parent = nullptr);
    // The strip of the store's filtered stories, paging the store on.
    static ListOfStories* over(KitContext& kit, StoriesState& stories, std::function<void(std::int64_t id)> onTap,
                               QWidget* parent = nullptr);

    // The cells now shown: tiles and placeholders.
    int cellCount() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void askForMore();

    KitContext& m_kit;
    Settings m_settings;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_row = nullptr;
    QHBoxLayout* m_cells = nullptr;
    bool m_trailing = false;
    bool m_asked = false;
    bool m_rebuildPending = false;
};

} // namespace zanth::stories
