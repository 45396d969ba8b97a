#pragma once

#include "engine.h"
#include "engine_export.h"
#include "engine_project.h"
#include "engine_view.h"

#include <QLibrary>
#include <QPointer>
#include <QString>

#include <memory>

namespace engine {

// Starts the engine for a project: loads the application library, resolves its
// entry point and makes the root view. When anything fails, engine() and view()
// are null and errorText() says why.
class ENGINE_EXPORT ViewController {
public:
    ViewController(int width, int height, EngineProject project, const QString& baseFolder);
    ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    Engine* engine() const { return m_engine.get(); }
    EngineView* view() const { return m_view.data(); }
    const QString& errorText() const { return m_errorText; }

    // Calls the entry point in the next turn of the event loop, after the host
    // has registered its plug-ins.
    void run();

private:
    EngineProject m_project;
    std::unique_ptr<Engine> m_engine;
    QPointer<EngineView> m_view;
    QLibrary m_library;
    void* m_entry = nullptr;
    QString m_errorText;
};

} // namespace engine
