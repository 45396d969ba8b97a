/*
 * Decides what a back request does and supplies the widget that wraps a screen. answerBack goes
 * through its checks in a fixed order and stops at the first that applies: overlay, recording,
 * root pages, blocked page, workspace stack, tab page. It acts through the objects in the context,
 * while the widget stores its flags and sizes its child.
 */
#include "will_pop_scope_wrapper.h"

#include "start_redirects.h"
#include "zanth_common/services/navigation/global_dispatching_observer.h"
#include "zanth_common/stores/workspace_state.h"
#include "zanth_common/stores/zanth_overlay_state.h"
#include "zanth_router.h"

#include <QResizeEvent>

namespace zanth {

bool answerBack(const BackContext& context, const QString& routeName, bool blockBack) {
    if (context.overlay && context.overlay->isOverlayOpen()) {
        context.overlay->removeOverlay();
        return false;
    }
    if (context.isRecording && context.isRecording())
        return false;
    // The extra root page is popped here through the router, so the answer is false; true would
    // let the navigator pop as well.
    if (context.rootObserver && context.rootObserver->entries().size() > 1) {
        if (context.router)
            context.router->popNavigator(NavigatorKind::root);
        return false;
    }
    if (blockBack)
        return false;
    if (!context.workspaceObserver || !context.workspaceObserver->lastRoute())
        return false;
    if (context.workspaceObserver->entries().size() > 1) {
        if (context.workspace && (routeName == QLatin1String("dazez_calendar") ||
                                  routeName == QLatin1String("dazez_calendar_day")))
            context.workspace->setCurrentTab(Tabs::home);
        return true;
    }
    static const QStringList toHome = {QStringLiteral("services_page"), QStringLiteral("contacts_tab_page"),
                                       QStringLiteral("dazez_calendar"), QStringLiteral("messenger_page")};
    // No second workspace page is left to pop to here, so a tab page goes to the home page
    // instead.
    if (toHome.contains(routeName)) {
        if (context.router)
            context.router->goNamed(getHomeNameByVersion());
        if (context.workspace)
            context.workspace->setInitialIndex();
    }
    // On the home and sign-in pages nothing happens: nothing would move the program to the
    // background here, so a blur would stay for good.
    return false;
}

WillPopScopeWrapper::WillPopScopeWrapper(QWidget* child, bool blockBack, QWidget* parent)
    : QWidget(parent), m_child(child), m_blockBack(blockBack) {
    setObjectName(QStringLiteral("willPopScope"));
    if (child)
        child->setParent(this);
}

void WillPopScopeWrapper::setChild(QWidget* child) {
    m_child = child;
    if (!child)
        return;
    // Qt hides a widget when its parent changes, and no resize need follow, so the child is sized
    // and shown by hand.
    child->setParent(this);
    child->setGeometry(rect());
    child->show();
}

// A 1280 wide window gives 920 inside the shell; one narrower than 360 gives 0, not a negative
// width.
int WillPopScopeWrapper::layoutWidth() const {
    const QWidget* top = window();
    const int full = top ? top->width() : width();
    return m_insideShell ? std::max(0, full - kMessengerColumnWidth) : full;
}

void WillPopScopeWrapper::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_child)
        m_child->setGeometry(rect());
}

} // namespace zanth
