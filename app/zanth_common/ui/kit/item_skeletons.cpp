#include "item_skeletons.h"

#include "kit_metrics.h"
#include "zanth_common/ui/primitives/gap_layout.h"

#include <QVBoxLayout>

#include <algorithm>

namespace zanth {

namespace {

// A vertical scroll view without a frame, over the page's own background.
QScrollArea* skeletonScroll(QScrollArea* area, QWidget* column) {
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    area->setWidget(column);
    column->setAutoFillBackground(false);
    return area;
}

// One text row of a description: a bar 24 high, a fraction of the screen wide.
class DescriptionRowSkeleton : public SkeletonShapes {
public:
    DescriptionRowSkeleton(KitContext& kit, double fraction) : SkeletonShapes(kit), m_fraction(fraction) {
        setFixedHeight(24);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QList<Shape> shapes() const override {
        return {Shape{QRectF(0, 0, m_fraction * screenWidth(), 24), 4, false}};
    }
    QSize sizeHint() const override { return QSize(200, 24); }

private:
    double m_fraction;
};

} // namespace

AbstractItemSkeleton::AbstractItemSkeleton(KitContext& kit, bool padded, QWidget* parent)
    : SkeletonShapes(kit, parent), m_padded(padded) {
    setFixedHeight(30 + 8 + 20);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QList<SkeletonShapes::Shape> AbstractItemSkeleton::shapes() const {
    const double pad = m_padded ? 24 : 0;
    const double inner = std::max(0.0, width() - 2 * pad);
    const double first = std::min(screenWidth(), 210.0);
    const double second = std::clamp(inner - first - 12, 0.0, 70.0);
    QList<Shape> out{Shape{QRectF(pad, 0, inner, 30), 8, false}, Shape{QRectF(pad, 38, first, 20), 8, false}};
    if (second > 0)
        out.push_back(Shape{QRectF(pad + first + 12, 38, second, 20), 8, false});
    return out;
}

QSize AbstractItemSkeleton::sizeHint() const {
    return QSize((m_padded ? 48 : 0) + 210 + 12 + 70, 58);
}

AbstractItemSkeletons::AbstractItemSkeletons(KitContext& kit, int count, bool padded, QWidget* parent)
    : QScrollArea(parent), m_count(std::max(0, count)) {
    auto* column = new QWidget;
    auto* layout = new GapLayout(QBoxLayout::TopToBottom, 16, true, column);
    for (int i = 0; i < m_count; ++i)
        layout->addChild(new AbstractItemSkeleton(kit, padded));
    layout->addStretch();
    skeletonScroll(this, column);
}

UserSkeleton::UserSkeleton(KitContext& kit, std::optional<double> width, QWidget* parent)
    : SkeletonShapes(kit, parent), m_width(width) {
    setFixedHeight(12 + 56 + 12);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QScrollArea* UserSkeleton::list(KitContext& kit, int number, QWidget* parent) {
    auto* area = new QScrollArea(parent);
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < std::max(0, number); ++i)
        layout->addWidget(new UserSkeleton(kit), 0, Qt::AlignLeft);
    layout->addStretch();
    return skeletonScroll(area, column);
}

QList<SkeletonShapes::Shape> UserSkeleton::shapes() const {
    const double screen = screenWidth();
    // The bars' column (56 high) is taller than the circle, which is centred beside it.
    const double left = 24 + 44 + 12;
    // Widths follow the window, but a row in a column narrower than the window keeps its own
    // right margin instead of running past its edge.
    const double room = std::max(0.0, width() - left - 24);
    const double firstWidth = m_width.value_or(std::min(screen / 2 - 44, room));
    const double otherWidth = m_width.value_or(std::min(screen - 104, room));
    return {Shape{QRectF(24, 12 + 6, 44, 44), 0, true},
            Shape{QRectF(left, 12, std::max(0.0, firstWidth), 10), 10, false},
            Shape{QRectF(left, 12 + 18, std::max(0.0, otherWidth), 20), 10, false},
            Shape{QRectF(left, 12 + 46, std::max(0.0, otherWidth), 10), 10, false}};
}

QSize UserSkeleton::sizeHint() const {
    const double screen = screenWidth();
    const double bars = std::max(m_width.value_or(screen / 2 - 44), m_width.value_or(screen - 104));
    return QSize(kitPx(24 + 44 + 12 + std::max(0.0, bars)), 80);
}

MediaSkeleton::MediaSkeleton(KitContext& kit, QWidget* parent) : SkeletonShapes(kit, parent) {
    setFixedHeight(8 + 40 + 8);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QList<SkeletonShapes::Shape> MediaSkeleton::shapes() const {
    const double left = 40 + 12;
    return {Shape{QRectF(0, 8, 40, 40), 0, false}, Shape{QRectF(left, 8, 0.75 * screenWidth(), 20), 0, false},
            Shape{QRectF(left, 8 + 28, 80, 12), 0, false}};
}

QSize MediaSkeleton::sizeHint() const {
    return QSize(kitPx(52 + std::max(80.0, 0.75 * screenWidth())), 56);
}

ZanthMenuListTileSkeleton::ZanthMenuListTileSkeleton(KitContext& kit, Settings settings, QWidget* parent)
    : SkeletonShapes(kit, parent), m_settings(settings) {
    m_settings.count = std::max(0, m_settings.count);
    setFixedHeight(kitPx(m_settings.count * (m_settings.height + m_settings.spacing)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QList<SkeletonShapes::Shape> ZanthMenuListTileSkeleton::shapes() const {
    QList<Shape> out;
    for (int i = 0; i < m_settings.count; ++i)
        out.push_back(Shape{
            QRectF(0, i * (m_settings.height + m_settings.spacing), width(), m_settings.height), 20, false});
    return out;
}

QSize ZanthMenuListTileSkeleton::sizeHint() const {
    return QSize(200, height());
}

SectionWrapperSkeleton::SectionWrapperSkeleton(KitContext& kit, QWidget* parent)
    : SkeletonShapes(kit, parent) {
    setFixedHeight(16 + 18 + 16);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QList<SkeletonShapes::Shape> SectionWrapperSkeleton::shapes() const {
    const double w = width();
    const double first = std::clamp(w - 8 - 60, 0.0, 150.0);
    return {Shape{QRectF(0, 16, first, 18), 8, false},
            Shape{QRectF(std::max(first + 8, w - 60), 16, 60, 18), 8, false}};
}

QSize SectionWrapperSkeleton::sizeHint() const {
    return QSize(150 + 8 + 60, 50);
}

ZanthSkeletonDescription::ZanthSkeletonDescription(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 0, 16, 0);
    column->setSpacing(0);
    auto addRow = [&](double fraction) {
        auto* row = new DescriptionRowSkeleton(kit, fraction);
        row->setObjectName(QStringLiteral("SkeletonDescriptionRow%1").arg(m_rows.size()));
        column->addWidget(row);
        m_rows << row;
    };
    addRow(0.7);
    column->addSpacing(14);
    if (settings.secondLine)
        addRow(0.5);
    column->addSpacing(kitPx(settings.gapHeight));
    for (int i = 0; i < std::max(0, settings.lineCount); ++i) {
        addRow(0.9);
        column->addSpacing(8);
    }
}

ListItemCountSkeleton::ListItemCountSkeleton(KitContext& kit, QWidget* parent)
    : BoxSkeleton(kit, 42, 20, 12, parent) {}

ZanthLabelSkeleton::ZanthLabelSkeleton(KitContext& kit, double width, QWidget* parent)
    : BoxSkeleton(kit, width, 24, 8, parent) {}

SimpleSkeleton::SimpleSkeleton(KitContext& kit, double height, double width, QWidget* parent)
    : BoxSkeleton(kit, width, height, 12, parent) {}

SkeletonContainer::SkeletonContainer(KitContext& kit, QWidget* parent) : SkeletonShapes(kit, parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QList<SkeletonShapes::Shape> SkeletonContainer::shapes() const {
    return {Shape{QRectF(rect()), 0, false}};
}

} // namespace zanth
