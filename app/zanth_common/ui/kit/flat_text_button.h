#pragma once

#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_style.h"

#include <QMargins>

#include <functional>

namespace zanth {

class TextView;

// The toolkit's flat text button as the kit uses it: no minimum size, a tap target as small as
// its content, the padding, an optional leading element with a gap, and the label. Without a
// callback it is disabled; a label coloured by the button's own style then fades to 38 %, one
// with a colour of its own keeps it.
class FlatTextButton : public InkSurface {
    Q_OBJECT
public:
    struct Settings {
        QString text;
        TextStyle style;
        std::function<void()> onTap;
        QMargins padding;
        QWidget* leading = nullptr; // taken
        int leadingGap = 8;
        int maxLines = 1; // 0: wraps without limit
        bool fadeWhenDisabled = false;
    };

    explicit FlatTextButton(Settings settings, QWidget* parent = nullptr);

    TextView* label() const { return m_label; }
    QWidget* leading() const { return m_leading; }

private:
    TextView* m_label = nullptr;
    QWidget* m_leading = nullptr;
};

} // namespace zanth
