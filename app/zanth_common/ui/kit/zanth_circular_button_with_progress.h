#pragma once

#include "kit_context.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {

class GlyphIcon;
class InkSurface;
class TextView;
class ZanthCircularProgressIndicator;

// A round outlined action with an optional caption under it (the room header's "Пригласить",
// "Звук", ...). While loading a spinner turns over the icon.
class ZanthCircularButtonWithProgress : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        char32_t icon = 0;
        std::optional<QColor> iconColour; // none: black
        std::optional<QString> label;
        std::function<void()> onTap;
        double totalWidth = 80;
        double diameter = 36;
        bool loading = false;
    };

    ZanthCircularButtonWithProgress(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    InkSurface* circle() const { return m_circle; }
    GlyphIcon* icon() const { return m_icon; }
    // Null without a label.
    TextView* caption() const { return m_caption; }
    // Null unless loading.
    ZanthCircularProgressIndicator* spinner() const { return m_spinner; }
    QSize sizeHint() const override;

private:
    void applyColours();

    KitContext& m_kit;
    Settings m_settings;
    InkSurface* m_circle = nullptr;
    GlyphIcon* m_icon = nullptr;
    TextView* m_caption = nullptr;
    ZanthCircularProgressIndicator* m_spinner = nullptr;
};

} // namespace zanth
