#pragma once

#include "kit_context.h"

#include <QWidget>

#include <QColor>

#include <functional>
#include <optional>

namespace zanth {

class InkSurface;
class TextView;
class ZanthIconButton;

// A filter chip: green with white text when selected. With a remove callback a small white cross
// follows the label (filters show it on selected chips only).
class ZanthChip : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QString label;
        bool selected = false;
        std::function<void()> onTap;
        std::function<void()> onRemove;
        // Replaces the unselected chip's fill (the theme's background).
        std::optional<QColor> fill;
        // An unselected chip's label in the brand green (the tags of a content page).
        bool accentLabel = false;
    };

    ZanthChip(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    InkSurface* surface() const { return m_surface; }
    TextView* label() const { return m_label; }
    // Null without a remove callback.
    ZanthIconButton* removeButton() const { return m_remove; }

private:
    void applyColours();
    QColor labelColour() const;

    KitContext& m_kit;
    Settings m_settings;
    InkSurface* m_surface = nullptr;
    TextView* m_label = nullptr;
    ZanthIconButton* m_remove = nullptr;
};

} // namespace zanth
