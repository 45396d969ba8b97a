#pragma once

#include "zanth_score_motivation/pages/score_pages_context.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QStackedLayout;
class QVBoxLayout;
class QScrollArea;

namespace zanth::score {

class ScoreHistoryList;

// The month's summary of the scheme shown, the accruals with their filters, and the way to the
// thresholds. The page keeps a store of its own, made and started with it and disposed with it.
class ScoreMotivationMainPage : public QWidget {
    Q_OBJECT
public:
    ScoreMotivationMainPage(ScorePagesContext context, std::function<void()> startIntro = {},
                            QWidget* parent = nullptr);
    ~ScoreMotivationMainPage() override;

    ScoreMotivationState& state() { return *m_state; }
    ScoreHistoryList* history() const { return m_history; }
    // The filters popup, as its button opens it.
    void openFilters();

    // The cards over the unfiltered history, which scroll away with it; null while filtered.
    QWidget* collapsingHeader() const { return m_floating; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitHeader();
    // Lays the collapsing header over the history's top, as far up as the history has scrolled.
    void placeHeader();
    // Scrolls the history so that this part of the collapsing header shows whole.
    void revealInHeader(QWidget* part);
    void rebuild();
    // Set while the page goes: its store's last changes rebuild nothing.
    bool m_closing = false;
    QWidget* typePanel(QWidget* parent);
    QWidget* filterBar(QWidget* parent);
    void openSheet(const ProductDetail& item);

    ScorePagesContext m_context;
    std::unique_ptr<ScoreMotivationState> m_state;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_skeleton = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_top = nullptr;
    QWidget* m_topContent = nullptr;
    QScrollArea* m_topScroll = nullptr;
    QPointer<QWidget> m_floating;
    ScoreHistoryList* m_history = nullptr;
    bool m_filtersOpen = false;
};

// The page's placeholder while the summary loads; the transactions page shows it too.
QWidget* makeMainSkeleton(KitContext& kit, QWidget* parent);

} // namespace zanth::score
