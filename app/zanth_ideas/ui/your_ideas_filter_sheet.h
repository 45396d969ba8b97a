#pragma once

#include "zanth_ideas/ui/your_ideas_pages_context.h"

#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace zanth {
class ZanthActionButton;
}

namespace zanth::ideas {

class YourIdeasFilterLocalState;
class YourIdeasFilteredState;

// The sheet that builds a custom filter: the creation period and the values of the service's
// fields. "Применить" closes it with the filter; any other way out gives nothing.
class YourIdeasFilterSheet : public QWidget {
    Q_OBJECT
public:
    YourIdeasFilterSheet(YourIdeasPagesContext context, YourIdeasFilteredState& list, QWidget* parent = nullptr);
    ~YourIdeasFilterSheet() override;

    YourIdeasFilterLocalState& store() { return *m_store; }
    ZanthActionButton* applyButton() const { return m_apply; }

private:
    void scheduleRebuild();
    void rebuild();

    YourIdeasPagesContext m_context;
    YourIdeasFilterLocalState* m_store = nullptr;
    QVBoxLayout* m_body = nullptr;
    QWidget* m_content = nullptr;
    ZanthActionButton* m_apply = nullptr;
    bool m_pending = false;
};

} // namespace zanth::ideas
