#pragma once

#include "zanth_score_motivation/pages/score_pages_context.h"
#include "zanth_score_motivation/stores/product_thresholds_state.h"

#include <QWidget>

#include <memory>

class QVBoxLayout;
class QStackedLayout;

namespace zanth::score {

// The quarter card's figures.
struct QuarterCardSettings {
    QList<ProductInfo> products;
    qint64 positionThreshold = 0;
    bool isExpanded = false;
    bool thresholdPassed = false;
    std::function<void()> onToggle;
    qint64 totalScore = 0;
    QString monthName;
    QList<QPair<QString, double>> dataMap;
};
QWidget* makeQuarterCard(KitContext& kit, const QuarterCardSettings& settings, QWidget* parent);
// One group's progress towards its threshold; a tap opens its accruals.
QWidget* makeProgressCard(KitContext& kit, const ProductInfo& product, QColor colour, std::function<void()> onTap,
                          QWidget* parent);

// How far each of a position's product groups is from its threshold, and the month's ring.
class ScoreMotivationThresholdsPage : public QWidget {
    Q_OBJECT
public:
    ScoreMotivationThresholdsPage(ScorePagesContext context, QString positionType, std::optional<QString> supportMailbox,
                                  QWidget* parent = nullptr);
    ~ScoreMotivationThresholdsPage() override;
    ProductThresholdsPageState& state() { return *m_state; }

private:
    void rebuild();
    // Set while the page goes: its store's last changes rebuild nothing.
    bool m_closing = false;

    ScorePagesContext m_context;
    std::optional<QString> m_mailbox;
    std::unique_ptr<ProductThresholdsPageState> m_state;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_skeleton = nullptr;
    QWidget* m_scroll = nullptr;
    QWidget* m_content = nullptr;
};

} // namespace zanth::score
