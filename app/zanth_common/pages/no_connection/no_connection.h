#pragma once

#include "game_page.h"
#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/stores/network/network_connection_state.h"
#include "zanth_common/ui/kit/zanth_action_button.h"

#include <QPointer>

#include <functional>
#include <QWidget>

namespace zanth {

class NetworkConnectionState;
class ZanthActionButton;

// The page of a failure the user must acknowledge: the runner game over the whole page and one
// button at the bottom. A lost connection's button checks the connection; any other failure's
// runs the failure's own action. The system's back requests leave it in place; Escape, and a
// check that finds the connection back, leave it through the leave hook (the route's way back).
class NoConnection : public QWidget {
    Q_OBJECT
public:
    NoConnection(KitContext& kit, WithCallbackException failure, bool isNoInternet,
                 NetworkConnectionState* connection, std::unique_ptr<GameState> game,
                 QWidget* parent = nullptr);

    GamePage* game() const { return m_game; }
    // Null while the check runs (the spinner stands in its place).
    ZanthActionButton* button() const { return m_button; }
    QWidget* spinner() const { return m_spinner; }
    void press();
    void setOnLeave(std::function<void()> leave) { m_leave = std::move(leave); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showLoading(bool loading);
    void placeBottom();
    void leave();

    KitContext& m_kit;
    WithCallbackException m_failure;
    bool m_isNoInternet;
    QPointer<NetworkConnectionState> m_connection;
    GamePage* m_game = nullptr;
    QWidget* m_bottom = nullptr;
    QPointer<ZanthActionButton> m_button;
    QPointer<QWidget> m_spinner;
    std::function<void()> m_leave;
};

} // namespace zanth
