#pragma once

#include "zanth_score_motivation/pages/score_pages_context.h"
#include "zanth_score_motivation/stores/product_thresholds_state.h"

#include <QWidget>

#include <memory>

class QStackedLayout;

namespace zanth::score {

class ScoreHistoryList;

// One product group's accruals under one position, newest first, paged as it scrolls.
class ScoreMotivationTransactionsPage : public QWidget {
    Q_OBJECT
public:
    ScoreMotivationTransactionsPage(ScorePagesContext context, ScoreMotivationTransactionsPageParam param,
                                    QWidget* parent = nullptr);
    ~ScoreMotivationTransactionsPage() override;
    ScoreMotivationTransactionsPageState& state() { return *m_state; }
    ScoreHistoryList* history() const { return m_history; }

private:
    void rebuild();
    // Set while the page goes: its store's last changes rebuild nothing.
    bool m_closing = false;

    ScorePagesContext m_context;
    ScoreMotivationTransactionsPageParam m_param;
    std::unique_ptr<ScoreMotivationTransactionsPageState> m_state;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_skeleton = nullptr;
    QWidget* m_content = nullptr;
    ScoreHistoryList* m_history = nullptr;
};

} // namespace zanth::score
