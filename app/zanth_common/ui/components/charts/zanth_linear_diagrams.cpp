/*
 * Builds an expandable tile whose body has one row per entry, with a name, a bar that grows to its
 * share of the total and the integer value, and also paints a dashed vertical line. Bar widths are
 * worked out in one pass by targetWidths before the rows are made, so entry i matches widths[i].
 */
#include "zanth_linear_diagrams.h"

#include "zanth_common/ui/kit/zanth_expanded_tile_widget.h"
#include "zanth_common/ui/primitives/decoration.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_segmented_chart.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace zanth {

namespace {

// A bar that grows from 10 px to its width.
class ldGrowingBar final : public QWidget {
public:
    // The bar starts at 10 px, or at its target if that is smaller, so it never shrinks: a target
    // of 6 starts at 6. With optimized graphics it has its final width at once and no animation is
    // created.
    ldGrowingBar(KitContext& kit, double target, QColor colour, QWidget* parent)
        : QWidget(parent), m_target(std::max(0.0, target)), m_colour(colour) {
        setFixedHeight(24);
        m_width = kit.optimizedGraphics() ? m_target : std::min(10.0, m_target);
        setFixedWidth(int(std::ceil(m_width)));
        if (!kit.optimizedGraphics()) {
            auto* grow = new QVariantAnimation(this);
            grow->setDuration(ZanthLinearDiagrams::kGrowMs);
            grow->setStartValue(m_width);
            grow->setEndValue(m_target);
            connect(grow, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
                m_width = v.toDouble();
                setFixedWidth(int(std::ceil(m_width)));
            });
            // The animation deletes itself at the end; as a child of the bar it also goes if the
            // bar is destroyed earlier.
            grow->start(QAbstractAnimation::DeleteWhenStopped);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The widget's width is rounded up to whole pixels, while the shape uses the exact width
        // and so fits inside.
        painter.fillPath(decoration::shape(QRectF(0, 0, m_width, height()), CornerRadii::all(4)), m_colour);
    }

private:
    double m_target;
    double m_width;
    QColor m_colour;
};

} // namespace

QList<double> ZanthLinearDiagrams::targetWidths(const ChartData& data, double windowWidth) {
    QList<double> out;
    const double total = charts::total(data);
    // 110 is the label's fixed width and 16 the two gaps of 8 in a row. A window of 360 leaves
    // 186, so values 1 and 3 get 46.5 and 139.5.
    const double free = std::max(0.0, windowWidth - 48 - 110 - 16);
    for (const auto& entry : data)
        out << (total > 0 ? free / 100 * (charts::value(entry.second) / (total / 100)) : 0.0);
    return out;
}

ZanthLinearDiagrams::ZanthLinearDiagrams(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* body = new QWidget;
    auto* rows = new QVBoxLayout(body);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    const TextStyle style = kit.theme()
                                .text(TextRole::titleMedium)
                                .withSize(12)
                                .withLineHeight(1.333)
                                .withColour(qcolor(kit.theme().colors().strongText));
    QWidget* window = parent ? parent->window() : nullptr;
    // The window's width is read once, here; later resizes leave the bar targets as they are.
    // Without a parent 360 is assumed.
    const QList<double> widths = targetWidths(settings.data, window ? window->width() : 360);
    for (int i = 0; i < settings.data.size(); ++i) {
        const auto& [name, raw] = settings.data[i];
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        auto* label = new TextView(name, style, body);
        label->setMaxLines(1);
        label->setEllipsis(true);
        label->setFixedWidth(110);
        row->addWidget(label);
        // An entry without a caller's colour gets the noData colour here, not a palette colour.
        const auto given = settings.colour ? settings.colour(name) : std::nullopt;
        row->addWidget(new ldGrowingBar(kit, widths[i], given.value_or(qcolor(kChartStyle.noData)), body));
        row->addWidget(new TextView(charts::integerText(raw), style, body));
        row->addStretch(1);
        rows->addLayout(row);
    }
    ZanthExpandedTileWidget::Settings tile;
    tile.header = settings.header ? settings.header : new QWidget;
    tile.body = body;
    tile.isExpanded = settings.isExpanded;
    tile.onTap = settings.onToggle;
    m_tile = new ZanthExpandedTileWidget(kit, tile, this);
    column->addWidget(m_tile);
    // The one-line diagram is created just for a tile that starts collapsed.
    if (!settings.isExpanded) {
        m_line =
            new ZanthOneLineDiagram(kit, charts::total(settings.data), settings.data, settings.colour, this);
        column->addWidget(m_line);
    }
}

// An infinite length would keep the loop in dashes() from ending, so it becomes 0, as do NaN and
// negative lengths.
LineDashedPainter::LineDashedPainter(double length, QColor colour, QWidget* parent)
    : QWidget(parent), m_length(std::isfinite(length) && length > 0 ? length : 0.0), m_colour(colour) {}

QList<QLineF> LineDashedPainter::dashes() const {
    QList<QLineF> out;
    // Dashes of 8 px start every 16 px: a length of 40 gives starts at 0, 16 and 32. The x of 0.5
    // centres the 1 px pen on the pixel column.
    for (double start = 0; m_length - start >= 0; start += 16)
        out << QLineF(0.5, start, 0.5, start + 8);
    return out;
}

QSize LineDashedPainter::sizeHint() const {
    return QSize(1, int(std::ceil(m_length)));
}

void LineDashedPainter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(m_colour, 1));
    painter.drawLines(dashes());
}

} // namespace zanth
