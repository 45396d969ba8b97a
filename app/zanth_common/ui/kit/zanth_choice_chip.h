#pragma once

#include "kit_context.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {

class InkSurface;
class TextView;

// A selectable chip: green with a white label when selected. A press reports without arguments;
// the caller flips the state and rebuilds.
class ZanthChoiceChip : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QString label;
        bool selected = false;
        std::function<void()> onSelected;
        std::optional<TextStyle> labelStyle;        // its colour is replaced; none: the large body style
        double labelPadding = 12;                   // left and right of the label
        std::optional<QColor> unselectedBackground; // none: the scaffold background
    };

    ZanthChoiceChip(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    bool isSelected() const { return m_settings.selected; }
    InkSurface* surface() const { return m_surface; }
    TextView* label() const { return m_label; }
    QColor background() const;

private:
    void applyColours();

    KitContext& m_kit;
    Settings m_settings;
    InkSurface* m_surface = nullptr;
    TextView* m_label = nullptr;
};

} // namespace zanth
