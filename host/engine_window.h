#pragma once

#include "engine/engine_project.h"
#include "engine/top_level_window.h"
#include "engine/view_controller.h"

#include <QWidget>

#include <memory>

namespace host {

// The program's one top-level window: holds the engine's view, registers the
// plug-ins when it is created, hides on an ordinary close and ends the program
// only on a final one.
class EngineWindow final : public QWidget, public engine::TopLevelWindow {
    Q_OBJECT
public:
    explicit EngineWindow(engine::EngineProject project);
    ~EngineWindow() override;

    // Makes the engine and its view, registers the plug-ins and shows the window
    // centred on the primary screen. False (with errorText) when that fails.
    bool create(const QString& title, QSize size);
    const QString& errorText() const { return m_errorText; }

    void setQuitWhenDestroyed(bool quit) { m_quitWhenDestroyed = quit; }
    // What a later start of the program asks for.
    void bringToFront();

    QWidget* widget() override { return this; }
    void requestClose(bool final) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    engine::EngineProject m_project;
    std::unique_ptr<engine::ViewController> m_controller;
    QString m_errorText;
    bool m_quitWhenDestroyed = false;
    bool m_finalClose = false;
};

} // namespace host
