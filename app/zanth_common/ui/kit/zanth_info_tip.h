#pragma once

#include "kit_context.h"
#include "zanth_common/ui/primitives/text_style.h"

#include <QWidget>

#include <optional>

namespace zanth {

class TextView;

// A tip: an optional title over a text, in a rounded box. Not pressable.
class ZanthInfoTip : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        std::optional<QString> title;
        QString text;
        std::optional<TextStyle> textStyle; // none: the medium title at 14 px, 20/14, regular
        QColor textColour;
        std::optional<QColor> borderColour;
        double borderWidth = 0;
        std::optional<QColor> background;
    };

    ZanthInfoTip(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    TextView* titleView() const { return m_title; }
    TextView* textView() const { return m_text; }

private:
    TextView* m_title = nullptr;
    TextView* m_text = nullptr;
};

} // namespace zanth
