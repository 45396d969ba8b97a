/*
 * Declares a self-contained text button that keeps a reference to its kit, so the kit must outlive
 * it. The tap callback goes to the constructor and cannot be replaced through this class.
 */
#pragma once

#include "kit_context.h"

#include <QWidget>

#include <functional>

namespace zanth {

class InkSurface;
class TextView;

// The underlined grey "Пропустить" link of guided steps.
class ZanthSkipButton : public QWidget {
    Q_OBJECT
public:
    ZanthSkipButton(KitContext& kit, std::function<void()> onTap, QWidget* parent = nullptr);

    static QString caption();
    InkSurface* surface() const { return m_surface; }
    TextView* text() const { return m_text; }

private:
    void applyColours();

    KitContext& m_kit;
    InkSurface* m_surface = nullptr;
    TextView* m_text = nullptr;
};

} // namespace zanth
