#pragma once

#include "kit_context.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {

enum class ZanthCheckboxShape { circle, roundedRectangle };
QString toString(ZanthCheckboxShape shape);

enum class CheckboxTapTarget { padded, shrinkWrap };

// The kit's checkbox: an 18 px square with corner radius 6 (or a circle), green with a white check
// when checked, a 1 px grey outline when not. It does not change by itself: a tap reports the
// opposite value and the owner sets the new one, which then animates.
class ZanthCheckbox : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        bool value = false;
        // None: the box does not react and shows the disabled colours.
        std::function<void(bool)> onChanged;
        ZanthCheckboxShape shape = ZanthCheckboxShape::roundedRectangle;
        std::optional<CheckboxTapTarget> tapTargetSize; // none: the theme's choice
        bool isDisabled = false;
        std::optional<QString> semanticLabelCheckbox;
    };

    ZanthCheckbox(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    const Settings& settings() const { return m_settings; }
    // The owner's new value; a change animates from the old one.
    void setValue(bool value);
    // What the box shows: checked when disabled, else the value.
    bool shownValue() const { return m_settings.isDisabled || m_settings.value; }
    bool isAnimating() const { return m_toggle.state() == QAbstractAnimation::Running; }
    // The fill of a checked box and the outline of an unchecked one.
    QColor activeColour() const;
    QColor inactiveColour() const;
    QColor checkColour() const;
    static constexpr QRgb outlineColour = kCheckboxStyle.outline;
    static constexpr int toggleMs = 200;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QColor hoverTint() const;
    enum class Run { forward, completed, reverse, dismissed };

    KitContext& m_kit;
    Settings m_settings;
    bool m_previousValue;
    double m_position;
    Run m_run;
    bool m_pressed = false;
    bool m_hovered = false;
    QVariantAnimation m_toggle;
};

} // namespace zanth
