#include "engine_window.h"

#include "plugin_registrant.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace host {

EngineWindow::EngineWindow(engine::EngineProject project) : m_project(std::move(project)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

EngineWindow::~EngineWindow() {
    m_controller.reset();
}

bool EngineWindow::create(const QString& title, QSize size) {
    setWindowTitle(title);
    resize(size);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
    }
    show();

    m_controller = std::make_unique<engine::ViewController>(size.width(), size.height(), m_project,
                                                            QCoreApplication::applicationDirPath());
    if (!m_controller->engine() || !m_controller->view()) {
        m_errorText = m_controller->errorText();
        m_controller.reset();
        hide();
        return false;
    }
    m_controller->engine()->setWindow(this);
    registerPlugins(m_controller->engine());
    layout()->addWidget(m_controller->view());
    m_controller->view()->setFocus();
    m_controller->run();
    return true;
}

void EngineWindow::bringToFront() {
    if (isMinimized())
        showNormal();
    if (!isVisible())
        showNormal();
    raise();
    activateWindow();
}

void EngineWindow::requestClose(bool final) {
    if (final)
        m_finalClose = true;
    close();
}

void EngineWindow::closeEvent(QCloseEvent* event) {
    if (!m_finalClose) {
        // The close button, Alt+F4 and the like only hide; the program keeps running.
        event->ignore();
        hide();
        return;
    }
    event->accept();
    hide();
    if (!m_quitWhenDestroyed) {
        m_controller.reset();
        return;
    }
    // The final close may come from inside a plug-in (the tray menu's "Выход"), so the engine
    // cannot go here. The loop ends at its next turn; the application tears its objects down at
    // aboutToQuit while the engine and its plug-ins still serve them (the secure store's last
    // writes among them), and the engine goes with this window after the loop.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

} // namespace host
