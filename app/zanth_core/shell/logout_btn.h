#pragma once

#include <QWidget>

#include <functional>

namespace zanth {

class KitContext;
class ZanthIconButton;

// The app bar's logout button: the exit glyph; a tap asks (exitButtonOnPressed) before logging out.
class LogoutBtn : public QWidget {
    Q_OBJECT
public:
    LogoutBtn(KitContext& kit, std::function<void()> logout, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ZanthIconButton* m_button = nullptr;
};

} // namespace zanth
