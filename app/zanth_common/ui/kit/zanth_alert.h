#pragma once

#include "kit_context.h"
#include "zanth_common/ui/primitives/text_style.h"

#include <QWidget>

#include <optional>

namespace zanth {

class TextView;
class UIImageView;

// A notice in a box with a border in its accent colour: an icon and/or a small picture, then the
// text (or the caller's element) in the accent colour, aligned to the top. Not pressable.
class ZanthAlert : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QString text;
        QWidget* textElement = nullptr; // taken; replaces the text and its style
        std::optional<char32_t> icon;
        std::optional<QString> picture; // an asset, 16 by 16
        QColor accent;
        std::optional<QColor> background;
        double borderWidth = 0;
        Qt::Alignment textAlignment = Qt::AlignLeft;
        std::optional<TextStyle> textStyle; // none: the medium title, line height 4/3
    };

    ZanthAlert(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    TextView* textView() const { return m_text; }
    // The row's children in order (icon box, picture, text).
    QList<QWidget*> parts() const { return m_parts; }

private:
    TextView* m_text = nullptr;
    QList<QWidget*> m_parts;
};

} // namespace zanth
