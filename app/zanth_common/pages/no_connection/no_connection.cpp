#include "no_connection.h"

#include "zanth_common/stores/network/network_connection_state.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_circular_progress_indicator.h"
#include "zanth_common/utils/async/spawn.h"

#include <QBoxLayout>
#include <QKeyEvent>

namespace zanth {

NoConnection::NoConnection(KitContext& kit, WithCallbackException failure, bool isNoInternet,
                           NetworkConnectionState* connection, std::unique_ptr<GameState> game,
                           QWidget* parent)
    : QWidget(parent), m_kit(kit), m_failure(std::move(failure)), m_isNoInternet(isNoInternet),
      m_connection(connection) {
    setObjectName(QStringLiteral("NoConnection"));
    m_game = new GamePage(kit, m_failure.message, std::move(game), this);
    m_bottom = new QWidget(this);
    auto* layout = new QHBoxLayout(m_bottom);
    layout->setContentsMargins(16, 12, 16, 16);
    if (m_connection)
        bind(this, m_connection->bindableIsLoading(), [this](bool loading) { showLoading(loading); });
    else
        showLoading(false);
}

void NoConnection::showLoading(bool loading) {
    delete m_button;
    delete m_spinner;
    if (loading) {
        auto* box = new QWidget;
        box->setFixedHeight(48);
        auto* centred = new QHBoxLayout(box);
        centred->setContentsMargins(0, 0, 0, 0);
        centred->addWidget(new ZanthCircularProgressIndicator(m_kit, {}), 0, Qt::AlignCenter);
        m_spinner = box;
        m_spinner->setObjectName(QStringLiteral("noConnectionSpinner"));
        m_bottom->layout()->addWidget(m_spinner);
        m_spinner->show();
    } else {
        ZanthActionButton::Settings settings;
        settings.text = m_failure.buttonText;
        settings.type = ZanthActionButtonType::main;
        settings.onTap = [this] { press(); };
        m_button = new ZanthActionButton(m_kit, settings);
        m_button->setObjectName(QStringLiteral("noConnectionButton"));
        m_bottom->layout()->addWidget(m_button);
        m_button->show();
    }
    placeBottom();
}

void NoConnection::press() {
    if (m_isNoInternet) {
        if (!m_connection)
            return;
        // The connection back: its retries run, and the user goes back to where they were; a retry
        // that fails again brings the page back.
        QPointer<NoConnection> self(this);
        QPointer<NetworkConnectionState> connection = m_connection;
        spawn(
            m_connection.data(),
            [self, connection]() -> QCoro::Task<void> {
                auto checking = connection->checkConnect();
                co_await std::move(checking);
                if (self && connection && connection->isConnect())
                    self->leave();
            },
            "NoConnection: check");
        return;
    }
    // A failure without an action has nothing to retry.
    if (m_failure.callback)
        m_failure.callback();
}

void NoConnection::leave() {
    // Copied: leaving closes this page.
    const auto leaving = m_leave;
    if (leaving)
        leaving();
}

void NoConnection::keyPressEvent(QKeyEvent* event) {
    // On a desktop Escape is the way out of any page; the system's back stays refused.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        leave();
        return;
    }
    if (event->key() == Qt::Key_Back) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void NoConnection::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeBottom();
}

void NoConnection::placeBottom() {
    m_game->setGeometry(rect());
    // The new element is counted at once: a widget a layout would only show later adds nothing to
    // its hint, and the bottom would end below the window.
    m_bottom->layout()->invalidate();
    const int bottomHeight = m_bottom->sizeHint().height();
    m_bottom->setGeometry(0, height() - bottomHeight, width(), bottomHeight);
    m_bottom->raise();
}

} // namespace zanth
