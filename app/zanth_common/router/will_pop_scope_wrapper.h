#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

namespace zanth {

class BlurAppState;
class DispatchingObserver;
class GlobalDispatchingObserver;
class WorkspaceState;
class ZanthOverlayState;
class ZanthRouter;

// What the back handler consults; any of them may be missing (then its step is skipped).
struct BackContext {
    ZanthOverlayState* overlay = nullptr;
    std::function<bool()> isRecording;
    GlobalDispatchingObserver* rootObserver = nullptr;
    DispatchingObserver* workspaceObserver = nullptr;
    ZanthRouter* router = nullptr;
    WorkspaceState* workspace = nullptr;
};

// The answer to a back request on the page of the route: true lets the navigator pop the page.
bool answerBack(const BackContext& context, const QString& routeName, bool blockBack);

// A screen that takes part in the app's back handling. Inside the shell it lays out for the width
// beside the messenger column.
class WillPopScopeWrapper : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMessengerColumnWidth = 360;

    WillPopScopeWrapper(QWidget* child, bool blockBack, QWidget* parent = nullptr);

    QWidget* child() const { return m_child; }
    void setChild(QWidget* child);
    bool blockBack() const { return m_blockBack; }
    // Inside the shell the window's width less the messenger column; else the window's width.
    void setInsideShell(bool inside) { m_insideShell = inside; }
    bool isInsideShell() const { return m_insideShell; }
    int layoutWidth() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QWidget> m_child;
    bool m_blockBack = false;
    bool m_insideShell = false;
};

} // namespace zanth
