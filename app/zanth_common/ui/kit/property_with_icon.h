#pragma once

#include "kit_context.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QWidget>

#include <optional>

namespace zanth {

class TextView;

// A text row with an icon: an optional leading element, the icon and, after a gap of 10, the text
// on at most 3 lines, aligned on the text's baseline or centred.
class PropertyWithIcon : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kBlue = kMenuTileStyle.propertyBlue;
    struct Settings {
        QString text;
        std::optional<char32_t> icon;
        double iconSize = 14;
        double fontSize = 12;
        double lineHeight = 1.2;
        QColor colour = QColor::fromRgba(kBlue);
        QWidget* leading = nullptr; // taken
        bool baseline = true;       // false: centred
    };

    PropertyWithIcon(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    TextView* textView() const { return m_text; }

private:
    TextView* m_text = nullptr;
};

} // namespace zanth
