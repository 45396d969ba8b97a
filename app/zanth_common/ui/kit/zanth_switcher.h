#pragma once

#include "kit_context.h"

#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {

// The iOS-style switch of settings rows, green when on, drawn at 0.7 of its size against its
// right edge. A click reports the other value; the caller keeps it and calls setValue().
class ZanthSwitcher : public QWidget {
    Q_OBJECT
public:
    using OnChanged = std::function<void(bool value)>;
    struct Settings {
        bool value = false;
        OnChanged onChanged; // none: the switch is disabled
        QString key;         // objectName of the inner switch
        std::optional<QString> semanticLabel;
    };

    // The toolkit switch's box; its track is 51 x 31 inside it.
    static constexpr int boxWidth = 59;
    static constexpr int boxHeight = 39;
    static constexpr double scale = 0.7;

    ZanthSwitcher(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    bool value() const { return m_value; }
    // Moves the thumb to the value (at once in the optimized mode).
    void setValue(bool value);
    // The inner switch: the widget that takes the click.
    QWidget* knob() const { return m_knob; }
    // 0 off .. 1 on: where the thumb stands.
    double position() const { return m_position; }
    // The track's rectangle as drawn, in this widget.
    QRectF trackRect() const;

private:
    friend class ZanthSwitcherKnob;
    void paintSwitch(QPainter& painter) const;

    KitContext& m_kit;
    Settings m_settings;
    bool m_value;
    double m_position;
    QWidget* m_knob = nullptr;
    QVariantAnimation m_slide;
};

} // namespace zanth
