#pragma once

#include "kit_context.h"
#include "zanth_common/ui/primitives/decoration.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {

class InkSurface;
class TextView;
class ZanthCircularProgressIndicator;

enum class ZanthActionButtonType { main, outlined, grayButton };

// The text button of forms, dialogs and bottom bars. Without a tap callback it shows the disabled
// colours and ignores presses; while loading it keeps its enabled colours, ignores presses and
// shows a white spinner in a box as wide as its caption (or its icon row, without a spinner).
class ZanthActionButton : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        std::optional<QString> text;
        std::function<void()> onTap;
        ZanthActionButtonType type = ZanthActionButtonType::main;
        std::optional<char32_t> icon;
        std::optional<QColor> iconColour;
        std::optional<TextStyle> textStyle;
        double height = 48;
        std::optional<double> minWidth;
        std::optional<QColor> fillColour;
        std::optional<QColor> disabledFillColour;
        // The caption's and the icon's colour without a tap callback; none: the theme's.
        std::optional<QColor> disabledCaptionColour;
        double verticalPadding = 12;
        double horizontalPadding = 0;
        double contentPadding = 0;
        std::optional<Border> borderSide;
        // None: the pill.
        std::optional<CornerRadii> cornerRadius;
        bool greyBorder = false;
        bool loading = false;
        Qt::Alignment iconRowAlignment = Qt::AlignLeft;
        std::optional<QString> semanticLabel;
    };

    ZanthActionButton(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    const Settings& settings() const { return m_settings; }
    // Tap callback present or loading: the enabled colours.
    bool showsEnabled() const { return m_settings.onTap || m_settings.loading; }
    QColor fill() const;
    QColor captionColour() const;
    TextStyle captionStyle() const;
    // Null unless loading without an icon.
    ZanthCircularProgressIndicator* spinner() const { return m_spinner; }
    TextView* caption() const { return m_caption; }
    InkSurface* surface() const { return m_surface; }

private:
    void repaintColours();

    KitContext& m_kit;
    Settings m_settings;
    InkSurface* m_surface = nullptr;
    TextView* m_caption = nullptr;
    ZanthCircularProgressIndicator* m_spinner = nullptr;
};

} // namespace zanth
