#pragma once

#include "will_pop_scope_wrapper.h"
#include "zanth_navigator.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace zanth {

class DispatchingObserver;
class GlobalDispatchingObserver;
class OverlayLayer;
class KitContext;
class OverlayRoute;
class PageContentElement;
class ZanthModals;

// The router on screen: the root navigator, the shell with the workspace navigator inside it,
// and the back keys (Escape, Alt+Left, the mouse's back button).
class RouterView : public QWidget {
    Q_OBJECT
public:
    // The shell around the workspace navigator; by default the navigator alone.
    using ShellBuilder = std::function<QWidget*(QWidget* workspaceNavigator)>;

    RouterView(ZanthRouter& router, KitContext& kit, QWidget* parent = nullptr);
    ~RouterView() override;

    void setObservers(GlobalDispatchingObserver* root, DispatchingObserver* workspace);
    void setShellBuilder(ShellBuilder builder) { m_shellBuilder = std::move(builder); }
    void setBackContext(BackContext context) { m_back = std::move(context); }
    void setWorkspaceTransitionHook(ZanthNavigator::TransitionHook hook);
    // Where popup pages open their popups and dialogs; without it they open nothing.
    void setModals(std::function<ZanthModals*()> modals) { m_modals = std::move(modals); }

    // Pages sliding in or out stand at their ends before a dialog or sheet opens on the layer;
    // each modal layer then belongs to the page it opened over: hidden while a page pushed over it
    // covers it, closed (without a result) when its page goes, whatever moved the router.
    void settleBeneath(OverlayLayer& layer);
    void finishTransitions();

    ZanthNavigator* rootNavigator() const { return m_root; }
    ZanthNavigator* workspaceNavigator() const { return m_workspace; }
    // The page a person sees on top: the root navigator's, or inside the shell the workspace's.
    ZanthPage* visiblePage() const;
    // Answers a back request as the back keys do.
    void handleBack();
    // Builds the pages of the router's current configuration; animated, the page that comes or
    // goes plays its transition.
    void sync(bool replacing = false, bool animated = false);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ZanthPage* makePage(const RouterPage& page);
    QWidget* makeErrorPage(NavigatorKind navigator);
    void openContent(ZanthPage* page);
    QCoro::Task<void> presentContent(QPointer<ZanthPage> page, QPointer<PageContentElement> content);
    // The page a layer opening now belongs to: the one holding the focus, else the one on top.
    ZanthPage* ownerOfNewLayer() const;
    // Before the pages change: the layers of pages that are about to go close.
    void closeLayersOfLeavingPages();
    // After: the layers of covered pages hide, those of pages on top again show.
    void followPages();
    bool isShown(const ZanthPage* page) const;
    bool escapeWithoutFocus(QKeyEvent* event);

    struct PageLayer {
        QPointer<ZanthPage> page;
        std::weak_ptr<OverlayRoute> route;
    };

    ZanthRouter& m_router;
    KitContext& m_kit;
    ZanthNavigator* m_root = nullptr;
    QPointer<ZanthNavigator> m_workspace;
    ShellBuilder m_shellBuilder;
    BackContext m_back;
    std::function<ZanthModals*()> m_modals;
    std::vector<PageLayer> m_layers;
    QPointer<OverlayLayer> m_overlay;
};

} // namespace zanth
