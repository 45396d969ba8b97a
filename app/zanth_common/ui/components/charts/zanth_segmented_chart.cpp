/*
 * Builds a ring chart with legend chips inside an expandable tile, and a stacked line under the
 * tile if it starts collapsed. The ring, the chips and the line each ask charts::paletteColour
 * with the entry's name and its index in the full data, which ties the colours of one entry
 * together across the three views even where zero entries are skipped. The ring animates m_growth
 * and clips its segments to it while painting; the line has no animation. The widget tree is put
 * together once, in the ZanthSegmentedChart constructor.
 */
#include "zanth_segmented_chart.h"

#include "zanth_common/ui/kit/zanth_expanded_tile_widget.h"
#include "zanth_common/ui/primitives/decoration.h"
#include "zanth_common/ui/primitives/flow_layout.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/kit_styles.h"
#include "zanth_common/ui/theme/theme_palette.h"

#include <QPainter>
#include <QVBoxLayout>

namespace zanth {

namespace {

constexpr Argb kScNoData = kChartStyle.noData;

// White reads under 4.5:1 on most of the palette's pastels (1.5:1 on its yellow); there the
// chip's text takes the theme's near-black, as the bar chart's names do. On the mid tones where
// neither reads (the absences' blue and red: white 3.9:1 and 4.1:1, near black 4.4:1 and 4.3:1)
// it takes black.
QColor scLegendText(const ThemeColors& colours, QColor chip) {
    // White is tried first, so it wins where both inks reach 4.5.
    for (const Argb ink : {colours.white, colours.nearBlack})
        if (contrastRatio(ink, chip.rgba()) >= 4.5)
            return qcolor(ink);
    return qcolor(colours.black);
}

// One legend chip: the name and the integer value, white on the item colour where that reads.
class scLegendChip final : public QWidget {
public:
    scLegendChip(const ThemeColors& colours, const TextStyle& style, const QString& name, const QString& value,
                 QColor colour, QWidget* parent)
        : QWidget(parent), m_colour(colour) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(8, 4, 8, 4);
        row->setSpacing(0);
        // Replaces whatever colour the passed style carries; only its font settings matter to the
        // chip.
        const TextStyle text = style.withColour(scLegendText(colours, colour));
        // The row has no spacing, so the trailing blank is what separates the name from the value.
        row->addWidget(new TextView(name + QLatin1Char(' '), text, this));
        row->addWidget(new TextView(value, text.withWeight(700), this));
        // The 4 px margins at the top and bottom leave 16 px for the line of text.
        setFixedHeight(24);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(decoration::shape(QRectF(rect()), CornerRadii::all(4)), m_colour);
    }

private:
    QColor m_colour;
};

} // namespace

RingChart::RingChart(KitContext& kit, ChartData data, ChartColour colour, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_data(std::move(data)), m_colour(std::move(colour)) {
    setObjectName(QStringLiteral("ringChart"));
    m_grow.setDuration(kGrowMs);
    m_grow.setStartValue(0.0);
    m_grow.setEndValue(1.0);
    m_grow.setEasingCurve(QEasingCurve::OutQuad);
    connect(&m_grow, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_growth = v.toDouble();
        update();
    });
}

// Starts the growth on show unless it is running or complete. m_growth stays at 1 after the end,
// so showing the ring again doesn't replay it.
void RingChart::showEvent(QShowEvent*) {
    if (m_grow.state() == QAbstractAnimation::Running || m_growth >= 1)
        return;
    if (m_kit.optimizedGraphics()) {
        m_growth = 1;
        update();
        return;
    }
    m_grow.start();
}

void RingChart::finishGrowth() {
    // Stopped first, so no later animation step can overwrite the full growth.
    m_grow.stop();
    m_growth = 1;
    update();
}

// The sweeps share out 360 degrees by value: entries 1, 0 and 3 give 90 and 270, and the last
// keeps palette index 2 although it is the second segment. Empty data or a zero sum gives one full
// grey segment, so the list is never empty.
QList<QPair<QColor, double>> RingChart::segments() const {
    QList<QPair<QColor, double>> out;
    const double sum = charts::total(m_data);
    if (sum <= 0)
        return {{qcolor(kScNoData), 360.0}};
    for (int i = 0; i < m_data.size(); ++i) {
        // Zero entries must stay out of the list: paintEvent stops at the first segment with
        // nothing to show, so a zero sweep in the middle would hide the segments after it.
        const double v = charts::value(m_data[i].second);
        if (v > 0)
            out << qMakePair(charts::paletteColour(m_colour, m_data[i].first, i), 360.0 * v / sum);
    }
    return out;
}

void RingChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height());
    // At 14 px or less, the rectangle below would have no size left once the thickness is taken
    // off.
    if (side <= kThickness)
        return;
    // The pen is centred on the rectangle's edge, hence the half-thickness inset: a side of 100
    // gives a rectangle of 86 from 7 to 93, and the stroke fills 0 to 100.
    const QRectF ring(QPointF((width() - side) / 2 + kThickness / 2, (height() - side) / 2 + kThickness / 2),
                      QSizeF(side - kThickness, side - kThickness));
    double start = 0;
    const double grown = 360.0 * m_growth;
    for (const auto& [colour, sweep] : segments()) {
        // With sweeps of 90 and 270 at growth 0.5, grown is 180: the first segment is whole and
        // the second shows 90 degrees.
        const double shown = std::min(sweep, std::max(0.0, grown - start));
        if (shown <= 0)
            break;
        painter.setPen(QPen(colour, kThickness, Qt::SolidLine, Qt::FlatCap));
        // Qt counts angles anticlockwise from 3 o'clock in 1/16 degrees; the ring runs clockwise.
        painter.drawArc(ring, int(-start * 16), int(-shown * 16));
        start += sweep;
    }
}

ZanthOneLineDiagram::ZanthOneLineDiagram(KitContext& kit, double total, ChartData data, ChartColour colour,
                                         QWidget* parent)
    : QWidget(parent), m_kit(kit), m_total(total), m_data(std::move(data)), m_colour(std::move(colour)) {
    setFixedHeight(12);
}

// The total comes from the caller and isn't compared with the data: for a total of 10, values 2
// and 5 give shares 0.2 and 0.5, and the remaining 0.3 of the width shows the track. Zero entries
// stay in the list, as they only paint a zero width. Without a positive total the list is empty
// and the bare track is drawn.
QList<QPair<QColor, double>> ZanthOneLineDiagram::segments() const {
    QList<QPair<QColor, double>> out;
    const double total = charts::value(m_total);
    if (total <= 0)
        return out;
    for (int i = 0; i < m_data.size(); ++i)
        out << qMakePair(charts::paletteColour(m_colour, m_data[i].first, i),
                         std::min(1.0, charts::value(m_data[i].second) / total));
    return out;
}

void ZanthOneLineDiagram::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    const QPainterPath shape = decoration::shape(box, CornerRadii::all(box.height() / 2));
    painter.fillPath(shape, qcolor(m_kit.theme().colors().pollTrack));
    // The segments are plain rectangles; the clip gives the line its round ends and cuts what
    // would run past them. It is set after the track, which already has the shape.
    painter.setClipPath(shape);
    double x = 0;
    for (const auto& [colour, share] : segments()) {
        const double w = share * box.width();
        painter.fillRect(QRectF(x, 0, w, box.height()), colour);
        x += w;
    }
}

ZanthSegmentedChart::ZanthSegmentedChart(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // Created without a parent; the tile receives it through its settings below.
    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    m_ring = new RingChart(kit, settings.data, settings.colour, body);
    QWidget* window = parent ? parent->window() : nullptr;
    // Measured once, from the parent's window at construction: a 700 px wide window gives a ring
    // of 200, no parent gives 160. Nothing here measures again when the window is resized.
    const int side = int(window ? std::min(window->width() / 3.5, 1e6) : 160);
    m_ring->setFixedSize(side, side);
    bodyColumn->addWidget(m_ring, 0, Qt::AlignHCenter);
    const double total = charts::total(settings.data);
    // One line in the 24-px chip.
    const TextStyle style = kit.theme().text(TextRole::titleMedium).withLineHeight(1.0).withColour(Qt::white);
    if (total != 0) {
        auto* legend = new QWidget(body);
        auto* flow = new FlowLayout(legend, 8, 8);
        for (int i = 0; i < settings.data.size(); ++i) {
            const auto& [name, raw] = settings.data[i];
            // The same condition as in RingChart::segments, so a chip appears for just those
            // entries that have a segment. The negated form would also drop a NaN.
            if (!(charts::value(raw) > 0))
                continue;
            const QString value = charts::integerText(raw);
            m_legend << name + QLatin1Char(' ') + value;
            flow->addWidget(new scLegendChip(kit.theme().colors(), style, name, value,
                                             charts::paletteColour(settings.colour, name, i), legend));
        }
        bodyColumn->addWidget(legend);
    } else {
        m_legend << QString::fromUtf8(noDataText);
        bodyColumn->addWidget(
            new TextView(QString::fromUtf8(noDataText), kit.theme().text(TextRole::bodyLarge), body));
    }
    ZanthExpandedTileWidget::Settings tile;
    // Without a header the tile gets an empty widget instead of a null pointer.
    tile.header = settings.header ? settings.header : new QWidget;
    tile.body = body;
    tile.isExpanded = settings.isExpanded;
    tile.onTap = settings.onToggle;
    m_tile = new ZanthExpandedTileWidget(kit, tile, this);
    column->addWidget(m_tile);
    // Decided once: m_line stays null for a chart built expanded, so users of line() must check
    // it. A tap goes to the caller's onToggle, and nothing here adds or removes the line
    // afterwards.
    if (!settings.isExpanded) {
        m_line = new ZanthOneLineDiagram(kit, total, settings.data, settings.colour, this);
        column->addWidget(m_line);
    }
}

} // namespace zanth
