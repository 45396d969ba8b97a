#pragma once

#include "chart_data.h"
#include "zanth_common/ui/kit/kit_context.h"

#include <QVariantAnimation>
#include <QWidget>

namespace zanth {

class ZanthExpandedTileWidget;

// Our own ring painter: one segment per entry from angle 0, 14 thick, growing in over 800 ms
// (at once in the optimized mode); light grey where there is no data.
class RingChart : public QWidget {
    Q_OBJECT
public:
    static constexpr double kThickness = 14;
    static constexpr int kGrowMs = 800;

    RingChart(KitContext& kit, ChartData data, ChartColour colour, QWidget* parent = nullptr);
    // Each segment's colour and sweep in degrees, as drawn at the end of the growth.
    QList<QPair<QColor, double>> segments() const;
    double growth() const { return m_growth; }
    // Ends the growth at once, for pictures of the chart.
    void finishGrowth();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    KitContext& m_kit;
    ChartData m_data;
    ChartColour m_colour;
    double m_growth = 0;
    QVariantAnimation m_grow;
};

// The stacked line of a chart's values, 12 high.
class ZanthOneLineDiagram : public QWidget {
    Q_OBJECT
public:
    ZanthOneLineDiagram(KitContext& kit, double total, ChartData data, ChartColour colour,
                        QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(200, 12); }
    QList<QPair<QColor, double>> segments() const; // colour, share of the width 0..1

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitContext& m_kit;
    double m_total;
    ChartData m_data;
    ChartColour m_colour;
};

// A ring chart with its legend in an expandable tile, and the one-line diagram under the tile
// while it is collapsed. "Нет сведений" when every value is 0.
class ZanthSegmentedChart : public QWidget {
    Q_OBJECT
public:
    static constexpr char const* noDataText = "Нет сведений";

    struct Settings {
        bool isExpanded = false;
        std::function<void()> onToggle;
        ChartData data;
        QWidget* header = nullptr; // taken
        ChartColour colour;
    };

    ZanthSegmentedChart(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    ZanthExpandedTileWidget* tile() const { return m_tile; }
    RingChart* ring() const { return m_ring; }
    // The legend chips' texts ("name value"), or the no-data text.
    QStringList legend() const { return m_legend; }
    ZanthOneLineDiagram* line() const { return m_line; }

private:
    ZanthExpandedTileWidget* m_tile = nullptr;
    RingChart* m_ring = nullptr;
    ZanthOneLineDiagram* m_line = nullptr;
    QStringList m_legend;
};

} // namespace zanth
