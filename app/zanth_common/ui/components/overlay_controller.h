#pragma once

#include <QObject>

namespace zanth {

// Whether a pop-up anchored to a field is showing; the field's owner holds it, the pop-up follows.
class OverlayController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool isShowing() const { return m_showing; }
    void show() { setShowing(true); }
    void hide() { setShowing(false); }
    void toggle() { setShowing(!m_showing); }

Q_SIGNALS:
    void showingChanged(bool showing);

private:
    void setShowing(bool showing) {
        if (m_showing == showing)
            return;
        m_showing = showing;
        Q_EMIT showingChanged(showing);
    }

    bool m_showing = false;
};

} // namespace zanth
