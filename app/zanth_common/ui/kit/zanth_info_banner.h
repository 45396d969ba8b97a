#pragma once

#include "kit_context.h"
#include "zanth_common/ui/primitives/ink_surface.h"

#include <functional>
#include <optional>

namespace zanth {

class TextView;

// A message and an action label in a tappable box, side by side (the free space between them) or
// stacked and centred. Without a tap action it does not react.
class ZanthInfoBanner : public InkSurface {
    Q_OBJECT
public:
    struct Settings {
        QString message;
        QString actionLabel;
        QColor messageColour;
        double messageFontSize = 14;
        QColor textColour;
        std::optional<QColor> background;   // none: the text colour at 12 % (dark: 0x26C9CACC)
        std::optional<QColor> borderColour; // none: orange at 20 %
        Qt::Orientation axis = Qt::Horizontal;
        std::function<void()> onTap;
    };

    ZanthInfoBanner(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    TextView* messageView() const { return m_message; }
    TextView* actionView() const { return m_action; }

private:
    TextView* m_message = nullptr;
    TextView* m_action = nullptr;
};

} // namespace zanth
