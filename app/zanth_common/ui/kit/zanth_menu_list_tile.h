#pragma once

#include "kit_context.h"
#include "zanth_common/ui/primitives/text_style.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {

class TextView;
class ZanthClickable;

// A menu row on a rounded card: an optional leading element, an optional 44 px picture of the
// kit's assets, the title on at most two lines and an optional trailing element.
class ZanthMenuListTile : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QString title;
        std::optional<TextStyle> titleStyle; // none: the large body style at 16 px, line height 1.25
        std::optional<QString> picture;      // an asset path
        QWidget* leading = nullptr;          // taken
        QWidget* trailing = nullptr;         // taken
        std::function<void()> onTap;
        QColor borderColour = Qt::transparent;
        double borderWidth = 0; // 0: no outline
        int height = 68;
        std::optional<QString> semanticLabel;
    };

    ZanthMenuListTile(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    TextView* titleView() const { return m_title; }
    ZanthClickable* clickable() const { return m_clickable; }
    QWidget* pictureView() const { return m_picture; }

private:
    TextView* m_title = nullptr;
    ZanthClickable* m_clickable = nullptr;
    QWidget* m_picture = nullptr;
};

} // namespace zanth
