#pragma once

#include "engine_export.h"

#include <QPointer>
#include <QWidget>

namespace engine {

// The engine's root view: the application puts its screens into it.
class ENGINE_EXPORT EngineView : public QWidget {
    Q_OBJECT
public:
    explicit EngineView(QWidget* parent = nullptr);

    // Replaces the current content; the view owns the new one.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

private:
    // The application may delete its content first, at its own end.
    QPointer<QWidget> m_content;
};

} // namespace engine
