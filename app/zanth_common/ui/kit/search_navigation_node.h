#pragma once

#include "kit_context.h"

#include <QWidget>

#include <functional>

namespace zanth {

class InkSurface;
class TextView;

enum class SearchNavigationNodeAction { next, previous };

// The search-result navigator: "<n> из <count>" and the arrows to the previous and next result.
class SearchNavigationNode : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        std::function<void(SearchNavigationNodeAction)> onAction; // none: the arrows do nothing
        double iconSize = 22;
        int count = 0;
        int currentIndex = 0; // from 0
    };

    SearchNavigationNode(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    // Null when no position is shown.
    TextView* positionText() const { return m_position; }
    InkSurface* previousButton() const { return m_previous; }
    InkSurface* nextButton() const { return m_next; }

private:
    InkSurface* arrowButton(KitContext& kit, double turns, SearchNavigationNodeAction action);

    Settings m_settings;
    TextView* m_position = nullptr;
    InkSurface* m_previous = nullptr;
    InkSurface* m_next = nullptr;
};

} // namespace zanth
