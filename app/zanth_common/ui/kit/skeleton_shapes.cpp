/*
 * Paints placeholder boxes for content that is still loading, singly or as a column of cards. The
 * base widget asks its subclass for the shapes at each paint and fills them all with one brush, so
 * a subclass supplies geometry and leaves the colours to the base. That brush comes from the kit's
 * shared shimmer clock, or is the flat base colour if the kit was in its optimized mode when the
 * widget was made.
 */
#include "skeleton_shapes.h"

#include "zanth_common/ui/primitives/gap_layout.h"

#include <QPainter>

#include <cmath>

namespace zanth {

SkeletonShapes::SkeletonShapes(KitContext& kit, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_shimmer(!kit.optimizedGraphics()) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (m_shimmer)
        m_kit.shimmerClock().watch(this);
}

double SkeletonShapes::screenWidth() const {
    const QWidget* w = window();
    return w && w != this ? w->width() : width();
}

void SkeletonShapes::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const ThemeColors& c = m_kit.theme().colors();
    const QColor base = qcolor(c.shimmerBase);
    // The brush is made once for the whole widget and not for each shape, so every shape takes its
    // part of the same sheen.
    if (m_shimmer)
        p.setBrush(m_kit.shimmerClock().brush(QRectF(rect()), base, qcolor(c.shimmerHighlight)));
    else
        p.setBrush(base);
    for (const Shape& shape : shapes())
        p.drawPath(decoration::shape(shape.rect, CornerRadii::all(shape.radius), shape.circle));
}

BoxSkeleton::BoxSkeleton(KitContext& kit, double width, double height, double radius, QWidget* parent)
    : SkeletonShapes(kit, parent), m_width(width), m_height(height), m_radius(radius) {
    const int h = static_cast<int>(std::lround(height));
    if (width > 0)
        setFixedSize(static_cast<int>(std::lround(width)), h);
    else {
        setFixedHeight(h);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
}

QList<SkeletonShapes::Shape> BoxSkeleton::shapes() const {
    return {Shape{QRectF(rect()), m_radius, false}};
}

QSize BoxSkeleton::sizeHint() const {
    // The 100 is only a starting width for layouts: a box without a width of its own has the
    // Expanding policy and grows past it.
    return QSize(m_width > 0 ? static_cast<int>(std::lround(m_width)) : 100,
                 static_cast<int>(std::lround(m_height)));
}

InfoCardSkeleton::InfoCardSkeleton(KitContext& kit, double height, double radius, double width,
                                   QWidget* parent)
    : BoxSkeleton(kit, width, height, radius, parent) {}

ZanthSkeletonCards::ZanthSkeletonCards(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent) {
    const int gap = static_cast<int>(std::lround(settings.spacing));
    auto* column = new GapLayout(QBoxLayout::TopToBottom, gap, settings.spacingAfterLast, this);
    // A count of 25 gives 10 cards, and a negative count gives none.
    const int count = std::clamp(settings.count, 0, maxCards);
    for (int i = 0; i < count; ++i) {
        auto* card = new InfoCardSkeleton(kit, settings.cardHeight, settings.radius);
        card->setObjectName(QStringLiteral("InfoCardSkeleton%1").arg(i));
        column->addChild(card);
    }
}

int ZanthSkeletonCards::cardCount() const {
    return static_cast<int>(findChildren<InfoCardSkeleton*>(Qt::FindDirectChildrenOnly).size());
}

} // namespace zanth
