#pragma once

#include "kit_context.h"
#include "zanth_common/ui/primitives/text_style.h"

#include <QMargins>
#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {

class FlatTextButton;
class TextView;

// A home page section: a header with the title (and an element after it) and an action link,
// then the child and the bottom gap.
class ZanthDashboardSection : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        std::optional<QString> title;
        std::optional<TextStyle> titleStyle; // none: the medium headline style at 20 px, weight 400
        QWidget* afterTitle = nullptr;       // taken
        std::optional<QString> actionText;   // none: no action
        std::function<void()> onAction;
        QWidget* child = nullptr; // taken
        QMargins contentPadding;
        int bottomGap = 0;
    };

    ZanthDashboardSection(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    TextView* titleView() const { return m_title; }
    FlatTextButton* action() const { return m_action; }

private:
    TextView* m_title = nullptr;
    FlatTextButton* m_action = nullptr;
};

} // namespace zanth
