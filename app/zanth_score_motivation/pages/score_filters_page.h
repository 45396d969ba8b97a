#pragma once

#include "zanth_score_motivation/pages/score_pages_context.h"
#include "zanth_score_motivation/stores/score_motivation_filter_state.h"

#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace zanth {
class ZanthActionButton;
}

namespace zanth::score {

// The filters popup: period, position, product group, year, quarter and month. "Применить" closes
// it with the selection; any other way out returns nothing.
class ScoreMotivationFiltersPage : public QWidget {
    Q_OBJECT
public:
    ScoreMotivationFiltersPage(ScorePagesContext context, ScoreFilters appliedFilters,
                               OptionalMotivationType motivationType, QWidget* parent = nullptr);
    ~ScoreMotivationFiltersPage() override;

    ScoreMotivationFilterState& state() { return *m_state; }
    ZanthActionButton* applyButton() const { return m_apply; }
    QWidget* resetButton() const { return m_reset; }
    // The applied selection, as "Применить" hands it over.
    void apply();

private:
    void rebuild();
    // Set while the page goes: its store's last changes rebuild nothing.
    bool m_closing = false;
    void section(const QString& title, const ScoreFilters& chips, const QString& name);

    ScorePagesContext m_context;
    std::unique_ptr<ScoreMotivationFilterState> m_state;
    QWidget* m_sections = nullptr;
    QVBoxLayout* m_sectionsLayout = nullptr;
    QWidget* m_spinner = nullptr;
    QWidget* m_body = nullptr;
    QWidget* m_period = nullptr;
    QWidget* m_applyHolder = nullptr;
    ZanthActionButton* m_apply = nullptr;
    QWidget* m_reset = nullptr;
};

} // namespace zanth::score
