#pragma once

#include "engine_export.h"

class QWidget;

namespace engine {

// What the host's window offers to the engine and the plug-ins.
class ENGINE_EXPORT TopLevelWindow {
public:
    virtual ~TopLevelWindow();
    virtual QWidget* widget() = 0;
    // An ordinary close only hides the window; a final one ends the program.
    virtual void requestClose(bool final) = 0;
};

} // namespace engine
