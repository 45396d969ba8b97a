#pragma once

#include "kit_context.h"

#include <QWidget>

#include <optional>

namespace zanth {

class BackdropBlur;

// Frosted glass over a child: the child, and over its whole area what lies under the glass
// blurred (sigma 4) under the overlay colour at half its opacity, clipped to the corner radius.
// In the optimized mode nothing is blurred; the tint stays.
class ZanthBlur : public QWidget {
    Q_OBJECT
public:
    static constexpr double sigma = 4;

    ZanthBlur(KitContext& kit, QWidget* child, const QColor& overlayColour,
              std::optional<double> cornerRadius = std::nullopt, QWidget* parent = nullptr);

    BackdropBlur* glass() const { return m_glass; }
    QColor tint() const { return m_tint; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    BackdropBlur* m_glass = nullptr;
    QColor m_tint;
    double m_radius;
};

} // namespace zanth
