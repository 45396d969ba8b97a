#pragma once

#include "lock_screen_state_local.h"

#include <QWidget>

namespace zanth {

// Five circles, filled as digits are typed: green, red for a rejected entry, grey when empty.
class LockScreenCodePanel : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kTyped = 0xFF42AB44;
    static constexpr QRgb kRejected = 0xFFD95151;
    static constexpr QRgb kUntyped = 0xFFBDBDBD;

    explicit LockScreenCodePanel(QWidget* parent = nullptr);

    void show(int typed, PinState state, bool verified);
    int typed() const { return m_typed; }
    // The colour circle i (from 0) is drawn in.
    QColor circleColour(int index) const;
    QSize sizeHint() const override { return {155, 16}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_typed = 0;
    PinState m_state = PinState::empty;
    bool m_verified = false;
};

} // namespace zanth
