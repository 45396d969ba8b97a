#pragma once

#include "decoration.h"

#include <QColor>
#include <QPointF>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {

// A pressable surface with ink: a hover tint, a pressed highlight and a radial splash that grows
// from the press point over 200 ms, all clipped to the surface's shape and painted over its
// decoration, under its children. Children that take no mouse input pass presses to it. A left
// click inside is a tap; a right click is a long press.
class InkSurface : public QWidget {
    Q_OBJECT
public:
    enum class Look { idle, hovered, pressed };
    using Tap = std::function<void()>;
    using LongPress = std::function<void(QPoint globalTopLeft)>;

    explicit InkSurface(QWidget* parent = nullptr);

    void setOnTap(Tap tap);
    void setOnLongPress(LongPress longPress);
    // Without a tap or long press the surface shows no ink and ignores presses.
    bool isInteractive() const { return m_tap || m_longPress; }
    // Runs the tap as a click would (Enter on a dialog's default button); false when the surface
    // has no tap or is disabled.
    bool trigger();

    void setDecoration(const Decoration& decoration);
    const Decoration& decoration() const { return m_decoration; }
    void setHoverColour(const QColor& colour);
    void setHighlightColour(const QColor& colour);
    void setSplashColour(const QColor& colour);

    Look look() const;
    // Draws the surface in a fixed look (the gallery's pressed and hovered states).
    void setForcedLook(std::optional<Look> look);
    // Where the splash stands in the forced pressed look.
    void setForcedSplash(QPointF centre, double progress);

    static constexpr int splashMs = 200;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QPainterPath clipShape() const;
    double splashRadius(QPointF centre) const;
    QColor hoverColour() const;

    Tap m_tap;
    LongPress m_longPress;
    Decoration m_decoration;
    QColor m_hover; // none: from the palette

    QColor m_highlight = QColor(0xBC, 0xBC, 0xBC, 0x66);
    QColor m_splash = QColor(0xC8, 0xC8, 0xC8, 0x66);
    bool m_hovered = false;
    bool m_pressed = false;
    std::optional<Look> m_forced;
    QPointF m_splashCentre;
    double m_splashProgress = 0; // radius, 0..1
    double m_splashOpacity = 0;
    QVariantAnimation m_grow;
    QVariantAnimation m_fade;
};

} // namespace zanth
