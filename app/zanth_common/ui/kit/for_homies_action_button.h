#pragma once

#include "kit_context.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QMargins>
#include <QWidget>

#include <functional>

namespace zanth {

class TextView;
class ZanthClickable;

// The action card of the employee-care pages: a coloured square with the icon, then the title.
class ForHomiesActionButton : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QString title;
        QWidget* icon = nullptr; // taken; shown 20.4 px high
        QColor iconTileColour = QColor::fromRgba(kMenuTileStyle.forHomiesIconTile);
        int height = 68;
        QMargins padding;
        std::function<void()> onTap;
    };

    ForHomiesActionButton(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    TextView* titleView() const { return m_title; }
    ZanthClickable* clickable() const { return m_clickable; }
    QWidget* iconTile() const { return m_tile; }

private:
    TextView* m_title = nullptr;
    ZanthClickable* m_clickable = nullptr;
    QWidget* m_tile = nullptr;
};

} // namespace zanth
