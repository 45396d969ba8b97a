#pragma once

#include "auth_context.h"

#include <QWidget>

namespace zanth {

// The last page of the first sign-in: the PIN is set; "Начать пользоваться" or Enter goes on.
class FinishInstallationPage : public QWidget {
    Q_OBJECT
public:
    explicit FinishInstallationPage(AuthContext context, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    AuthContext m_context;
};

} // namespace zanth
