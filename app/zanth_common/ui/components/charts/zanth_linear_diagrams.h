#pragma once

#include "chart_data.h"
#include "zanth_common/ui/kit/kit_context.h"

#include <QWidget>

namespace zanth {

class ZanthExpandedTileWidget;
class ZanthOneLineDiagram;

// One bar per value in an expandable tile (the name, the bar of its share, the integer value),
// and the one-line diagram under the tile while it is collapsed. The bars grow from 10 px over 1 s.
class ZanthLinearDiagrams : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        bool isExpanded = false;
        std::function<void()> onToggle;
        ChartData data;
        QWidget* header = nullptr; // taken
        ChartColour colour;
    };
    static constexpr int kGrowMs = 1000;

    ZanthLinearDiagrams(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    // Each bar's target width in a window of the given width (0 for all when the total is 0).
    static QList<double> targetWidths(const ChartData& data, double windowWidth);
    ZanthExpandedTileWidget* tile() const { return m_tile; }
    ZanthOneLineDiagram* line() const { return m_line; }

private:
    ZanthExpandedTileWidget* m_tile = nullptr;
    ZanthOneLineDiagram* m_line = nullptr;
};

// A vertical dashed line along the left edge: dashes 8 long every 16, floor(L / 16) + 1 of them.
class LineDashedPainter : public QWidget {
    Q_OBJECT
public:
    LineDashedPainter(double length, QColor colour, QWidget* parent = nullptr);
    QList<QLineF> dashes() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_length;
    QColor m_colour;
};

} // namespace zanth
