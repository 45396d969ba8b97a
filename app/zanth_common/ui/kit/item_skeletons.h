#pragma once

#include "skeleton_shapes.h"

#include <QScrollArea>

#include <optional>

namespace zanth {

// A list item while it loads: a full-width bar 30 high and under it a row of a bar
// min(screen width, 210) wide and a short one that takes what is left, up to 70.
class AbstractItemSkeleton : public SkeletonShapes {
    Q_OBJECT
public:
    explicit AbstractItemSkeleton(KitContext& kit, bool padded = true, QWidget* parent = nullptr);
    QList<Shape> shapes() const override;
    QSize sizeHint() const override;

private:
    bool m_padded;
};

// count item skeletons one under another, each followed by 16, in a vertical scroll view.
class AbstractItemSkeletons : public QScrollArea {
    Q_OBJECT
public:
    AbstractItemSkeletons(KitContext& kit, int count, bool padded = true, QWidget* parent = nullptr);
    int itemCount() const { return m_count; }

private:
    int m_count;
};

// An employee row while it loads: a 44 circle and three bars beside it. Without a width the first
// bar is half the screen less 44 and the others the screen less 104.
class UserSkeleton : public SkeletonShapes {
    Q_OBJECT
public:
    explicit UserSkeleton(KitContext& kit, std::optional<double> width = std::nullopt,
                          QWidget* parent = nullptr);
    // `number` rows one under another in a vertical scroll view, aligned left.
    static QScrollArea* list(KitContext& kit, int number = 4, QWidget* parent = nullptr);

    QList<Shape> shapes() const override;
    QSize sizeHint() const override;

private:
    std::optional<double> m_width;
};

// A media row while it loads: a 40 square and two bars beside it.
class MediaSkeleton : public SkeletonShapes {
    Q_OBJECT
public:
    explicit MediaSkeleton(KitContext& kit, QWidget* parent = nullptr);
    QList<Shape> shapes() const override;
    QSize sizeHint() const override;
};

// count menu rows 68 high with corner radius 20, each followed by the spacing, under one sheen.
class ZanthMenuListTileSkeleton : public SkeletonShapes {
    Q_OBJECT
public:
    struct Settings {
        int count = 8;
        double spacing = 12;
        double height = 68;
    };
    ZanthMenuListTileSkeleton(KitContext& kit, Settings settings, QWidget* parent = nullptr);
    QList<Shape> shapes() const override;
    QSize sizeHint() const override;

private:
    Settings m_settings;
};

// A section header while it loads: a bar 150 x 18 on the left that may shrink and one 60 x 18
// on the right.
class SectionWrapperSkeleton : public SkeletonShapes {
    Q_OBJECT
public:
    explicit SectionWrapperSkeleton(KitContext& kit, QWidget* parent = nullptr);
    QList<Shape> shapes() const override;
    QSize sizeHint() const override;
};

// Text while it loads: a row 70 % of the screen wide, optionally one 50 % wide, then lineCount
// rows 90 % wide; each row under a sheen of its own.
class ZanthSkeletonDescription : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        bool secondLine = true;
        double gapHeight = 16;
        int lineCount = 5;
    };
    ZanthSkeletonDescription(KitContext& kit, Settings settings, QWidget* parent = nullptr);
    // The rows in order, each a skeleton of its own.
    QList<SkeletonShapes*> rows() const { return m_rows; }

private:
    QList<SkeletonShapes*> m_rows;
};

// The counter of a list while it loads: 42 x 20, corner radius 12.
class ListItemCountSkeleton : public BoxSkeleton {
    Q_OBJECT
public:
    explicit ListItemCountSkeleton(KitContext& kit, QWidget* parent = nullptr);
};

// A label while it loads: width x 24, corner radius 8.
class ZanthLabelSkeleton : public BoxSkeleton {
    Q_OBJECT
public:
    explicit ZanthLabelSkeleton(KitContext& kit, double width = 144, QWidget* parent = nullptr);
};

// A short box, 80 x 20 unless told, corner radius 12.
class SimpleSkeleton : public BoxSkeleton {
    Q_OBJECT
public:
    explicit SimpleSkeleton(KitContext& kit, double height = 20, double width = 80,
                            QWidget* parent = nullptr);
};

// One box filling the space it is given.
class SkeletonContainer : public SkeletonShapes {
    Q_OBJECT
public:
    explicit SkeletonContainer(KitContext& kit, QWidget* parent = nullptr);
    QList<Shape> shapes() const override;
    QSize sizeHint() const override { return QSize(100, 40); }
};

} // namespace zanth
