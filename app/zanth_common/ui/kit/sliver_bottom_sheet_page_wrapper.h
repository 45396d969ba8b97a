#pragma once

#include "kit_context.h"
#include "skeleton_shapes.h"

#include <QMargins>
#include <QWidget>

#include <optional>

namespace zanth {

class CollapsingScrollView;
class ZanthAppBar;

// The loading look of a sheet page: rows of bars in proportion to the window's width.
class SliverBottomSheetPageSkeleton : public SkeletonShapes {
    Q_OBJECT
public:
    explicit SliverBottomSheetPageSkeleton(KitContext& kit, QWidget* parent = nullptr);
    QList<Shape> shapes() const override;
    QSize sizeHint() const override;
};

// A scrolling page with a 164-pixel header that collapses into a pinned bar, an optional band
// pinned under it, the content (never too short for the header to collapse) and an optional
// bottom action. While loading: no expanded header, "Загрузка..." as the title unless one is
// given, no band, and the skeleton in place of the content.
class SliverBottomSheetPageWrapper : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        bool centreCollapsedTitle = false;
        bool collapsableMode = false;
        std::optional<QString> title;
        bool shadow = true;
        std::optional<QColor> colour;  // none: the theme's background
        QWidget* header = nullptr;     // taken
        QList<QWidget*> children;      // taken
        QWidget* pinnedBand = nullptr; // taken
        int pinnedBandHeight = 0;
        QWidget* bottomAction = nullptr; // taken
        QMargins contentPadding{24, 0, 24, 0};
        bool loading = false;
        bool noTopMargin = true;
        QList<QWidget*> actions; // taken
        bool draft = false;
    };

    static constexpr double kHeaderExtent = 164;
    static constexpr int kToolbar = 56;

    SliverBottomSheetPageWrapper(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    CollapsingScrollView* scrollView() const { return m_view; }
    // The title shown in the bar (the collapsed title of the header).
    QString shownTitle() const { return m_titleText; }
    SliverBottomSheetPageSkeleton* skeleton() const { return m_skeleton; }
    int topMargin() const { return m_topMargin; }
    // The least height of the content for a window of the given height.
    int minContentHeight(int windowHeight) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    KitContext& m_kit;
    Settings m_settings;
    CollapsingScrollView* m_view = nullptr;
    QWidget* m_page = nullptr;
    QWidget* m_bottom = nullptr;
    SliverBottomSheetPageSkeleton* m_skeleton = nullptr;
    QString m_titleText;
    int m_topMargin = 0;
};

} // namespace zanth
