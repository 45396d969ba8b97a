#pragma once

#include "zanth_menu_list_tile.h"

namespace zanth {

// A menu row whose picture is generated from its index: one of six pastel squares holding one of
// three document pictures.
class ZanthGeneratedMenuListTile : public ZanthMenuListTile {
    Q_OBJECT
public:
    struct Options {
        int index = 0;
        std::optional<QString> title;
        bool outlined = false;
        std::function<void()> onTap;
    };

    ZanthGeneratedMenuListTile(KitContext& kit, Options options, QWidget* parent = nullptr);

    // The palette colour (index mod 6) and the picture (index mod 3), from 0 also for negative indexes.
    static QColor paletteColour(const ZanthTheme& theme, int index);
    static QString picturePath(int index);
};

} // namespace zanth
