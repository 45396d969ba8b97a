#include "view_controller.h"

#include "app_entry.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTimer>

Q_DECLARE_LOGGING_CATEGORY(lcEngine)

namespace engine {

EngineProject EngineProject::forDataFolder(const QString& dataFolder) {
    EngineProject project;
    project.assetsPath = dataFolder + QStringLiteral("/assets");
    project.icuDataPath = dataFolder + QStringLiteral("/icudtl.dat");
    project.appLibraryPath = dataFolder + QStringLiteral("/app.so");
    return project;
}

ViewController::ViewController(int width, int height, EngineProject project, const QString& baseFolder)
    : m_project(std::move(project)) {
    const QString libraryPath = QDir(baseFolder).absoluteFilePath(m_project.appLibraryPath);
    if (!QFileInfo(libraryPath).isFile()) {
        m_errorText = QStringLiteral("application library not found: %1").arg(libraryPath);
        return;
    }
    m_library.setFileName(libraryPath);
    if (!m_library.load()) {
        m_errorText = QStringLiteral("application library cannot be loaded: %1").arg(m_library.errorString());
        return;
    }
    const std::string symbol = m_project.entryPoint.empty() ? kDefaultEntryPoint : m_project.entryPoint;
    m_entry = reinterpret_cast<void*>(m_library.resolve(symbol.c_str()));
    if (!m_entry) {
        m_errorText =
            QStringLiteral("entry point %1 not found in %2").arg(QString::fromStdString(symbol), libraryPath);
        return;
    }
    m_engine = std::make_unique<Engine>();
    m_view = new EngineView();
    m_view->resize(width, height);
    m_engine->setView(m_view);
}

ViewController::~ViewController() {
    // Plug-ins go before the view they may watch. The library stays loaded:
    // objects of the application may still be queued for deletion.
    if (m_engine)
        m_engine->shutdown();
    delete m_view.data();
    m_engine.reset();
}

void ViewController::run() {
    if (!m_engine || !m_entry)
        return;
    QTimer::singleShot(0, m_view.data(), [this] {
        AppEntryContext context;
        context.arguments = &m_project.entryPointArguments;
        context.view = m_view.data();
        context.engine = m_engine.get();
        const int rc = reinterpret_cast<AppEntryPoint>(m_entry)(&context);
        if (rc != 0)
            qCWarning(lcEngine) << "the application's entry point returned" << rc;
    });
}

} // namespace engine
