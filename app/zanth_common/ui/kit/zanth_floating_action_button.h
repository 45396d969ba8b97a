#pragma once

#include "kit_context.h"

#include <QWidget>

#include <functional>

namespace zanth {

class InkSurface;
class ZanthClickable;

// The 60 x 60 round action on a green gradient with a white icon.
class ZanthFloatingActionButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int side = 60;

    ZanthFloatingActionButton(KitContext& kit, std::function<void()> onTap, char32_t icon,
                              QWidget* parent = nullptr);

    InkSurface* surface() const { return m_surface; }

private:
    InkSurface* m_surface = nullptr;
};

// The green-rimmed gradient pill that shrinks while pressed (the "create" action of lists).
class ZanthNeumorphismButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int side = 60;
    static constexpr char32_t createGlyph = 59524;

    ZanthNeumorphismButton(KitContext& kit, std::function<void()> onTap, char32_t icon = createGlyph,
                           QWidget* parent = nullptr);

    ZanthClickable* clickable() const { return m_clickable; }

private:
    ZanthClickable* m_clickable = nullptr;
};

} // namespace zanth
