#pragma once

#include "standin_engine/engine_embedding.h"
#include "win32_window.h"

#include <memory>

// The top-level window filled with the engine's view; runs the engine for the
// project and registers the plug-ins when the window is created.
class EngineWindow : public Win32Window {
public:
    explicit EngineWindow(const embedding::EngineProject& project);
    ~EngineWindow() override;

protected:
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnCreate() override;
    void OnDestroy() override;

private:
    embedding::EngineProject project;
    std::unique_ptr<embedding::ViewController> viewController;
};
