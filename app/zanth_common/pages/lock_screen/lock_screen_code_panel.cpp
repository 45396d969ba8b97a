#include "lock_screen_code_panel.h"

#include <QPainter>

namespace zanth {

namespace {
constexpr int kLockCircle = 16;
}

LockScreenCodePanel::LockScreenCodePanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("@idLockScreenCodePanel"));
    setAccessibleName(objectName());
    setFixedSize(sizeHint());
}

void LockScreenCodePanel::show(int typed, PinState state, bool verified) {
    if (typed == m_typed && state == m_state && verified == m_verified)
        return;
    m_typed = typed;
    m_state = state;
    m_verified = verified;
    update();
}

QColor LockScreenCodePanel::circleColour(int index) const {
    const bool filled = m_verified || index < m_typed;
    if (!filled)
        return QColor::fromRgba(kUntyped);
    return QColor::fromRgba(m_state == PinState::error && !m_verified ? kRejected : kTyped);
}

void LockScreenCodePanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const int n = LockScreenStateLocal::kCodeLength;
    const double step = double(width() - kLockCircle) / (n - 1);
    for (int i = 0; i < n; ++i) {
        p.setBrush(circleColour(i));
        p.drawEllipse(QRectF(i * step, (height() - kLockCircle) / 2.0, kLockCircle, kLockCircle));
    }
}

} // namespace zanth
