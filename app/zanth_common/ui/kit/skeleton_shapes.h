#pragma once

#include "kit_context.h"

#include <QWidget>

namespace zanth {

// The base of the skeletons: rounded boxes in the layout of content to come, in the shimmer's
// colours with the sheen sweeping across them. Whether the sheen runs is decided when the
// skeleton is made: in the optimized mode the shapes stand still in the base colour and no timer
// runs for them.
class SkeletonShapes : public QWidget {
    Q_OBJECT
public:
    struct Shape {
        QRectF rect;
        double radius = 8;
        bool circle = false;
    };

    explicit SkeletonShapes(KitContext& kit, QWidget* parent = nullptr);

    bool shimmers() const { return m_shimmer; }
    // The shapes at the current size.
    virtual QList<Shape> shapes() const = 0;
    // The logical width of the window the skeleton is in (its own width before it has one).
    double screenWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    KitContext& kit() const { return m_kit; }

private:
    KitContext& m_kit;
    bool m_shimmer;
};

// One box filling the given width at a height (InfoCardSkeleton, SimpleSkeleton and the like).
class BoxSkeleton : public SkeletonShapes {
    Q_OBJECT
public:
    // A width of 0 or less fills what the skeleton is given.
    BoxSkeleton(KitContext& kit, double width, double height, double radius, QWidget* parent = nullptr);
    QList<Shape> shapes() const override;
    QSize sizeHint() const override;

private:
    double m_width;
    double m_height;
    double m_radius;
};

// The loading look of an information card: a box of the height (120) and the corner radius.
class InfoCardSkeleton : public BoxSkeleton {
    Q_OBJECT
public:
    InfoCardSkeleton(KitContext& kit, double height = 120, double radius = 0, double width = 0,
                     QWidget* parent = nullptr);
};

// min(count, 10) card skeletons one under another, each followed by the spacing (the last only
// with the spacing-after-last flag).
class ZanthSkeletonCards : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        int count = 3;
        double spacing = 12;
        double cardHeight = 120;
        double radius = 0;
        bool spacingAfterLast = true;
    };
    static constexpr int maxCards = 10;

    ZanthSkeletonCards(KitContext& kit, Settings settings, QWidget* parent = nullptr);
    int cardCount() const;
};

} // namespace zanth
