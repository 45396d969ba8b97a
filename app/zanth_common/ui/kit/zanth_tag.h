#pragma once

#include "kit_context.h"

#include <QWidget>

#include <optional>

namespace zanth {

class GlyphIcon;
class TextView;

// A coloured status label: an optional icon and an optional one-line text on a rounded box,
// as narrow as its content.
class ZanthTag : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        std::optional<QString> text;
        QColor background;
        std::optional<char32_t> icon;
        QColor foreground; // of icon and text
    };

    ZanthTag(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    // Null when absent.
    GlyphIcon* icon() const { return m_icon; }
    TextView* text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Settings m_settings;
    GlyphIcon* m_icon = nullptr;
    TextView* m_text = nullptr;
};

} // namespace zanth
