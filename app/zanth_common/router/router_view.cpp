#include "router_view.h"

#include "page_content.h"
#include "placeholder_page.h"
#include "start_redirects.h"
#include "zanth_common/pages/error_page/error_page.h"
#include "zanth_common/services/navigation/global_dispatching_observer.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/primitives/focus_order.h"
#include "zanth_common/ui/primitives/overlay_layer.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/timers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSet>
#include <QVBoxLayout>

namespace zanth {

RouterView::RouterView(ZanthRouter& router, KitContext& kit, QWidget* parent)
    : QWidget(parent), m_router(router), m_kit(kit) {
    setObjectName(QStringLiteral("routerView"));
    setFocusPolicy(Qt::StrongFocus);
    const auto factory = [this](const RouterPage& page) { return makePage(page); };
    m_root = new ZanthNavigator(NavigatorKind::root, factory, this);
    m_workspace = new ZanthNavigator(NavigatorKind::workspace, factory, this);
    m_workspace->hide();
    m_back.router = &router;
    // Stepping into a page and back out of it moves; a new location (a tab, a redirect, a link)
    // stands at once.
    connect(&router, &ZanthRouter::pagesChanged, this, [this](ZanthRouter::Change change) {
        const bool stepping = change == ZanthRouter::Change::push || change == ZanthRouter::Change::pop ||
                              change == ZanthRouter::Change::replace;
        closeLayersOfLeavingPages();
        sync(change == ZanthRouter::Change::replace, stepping);
        followPages();
        // The second click of a double click that moved the router lands on nothing.
        if (m_overlay)
            m_overlay->shieldAfterClick();
    });
    for (ZanthNavigator* navigator : {m_root, m_workspace.data()}) {
        navigator->setReducedMotion([this] { return m_kit.optimizedGraphics(); });
        navigator->setPageBackground(qcolor(m_kit.theme().colors().scaffoldBackground));
    }
    // Back keys reach the view from whichever of its widgets has the focus.
    qApp->installEventFilter(this);
}

RouterView::~RouterView() {
    if (qApp)
        qApp->removeEventFilter(this);
    // The workspace navigator may sit inside the shell page; it goes with the view.
    delete m_root;
    m_root = nullptr;
}

void RouterView::setObservers(GlobalDispatchingObserver* root, DispatchingObserver* workspace) {
    m_root->setObserver(root);
    if (m_workspace)
        m_workspace->setObserver(workspace);
    m_back.rootObserver = root;
    m_back.workspaceObserver = workspace;
}

void RouterView::settleBeneath(OverlayLayer& layer) {
    m_overlay = &layer;
    layer.setBeforeModal([view = QPointer<RouterView>(this)] {
        if (view)
            view->finishTransitions();
    });
    layer.setOnShown([view = QPointer<RouterView>(this)](const std::shared_ptr<OverlayRoute>& route) {
        if (!view || !route->options().modal || route->options().outlivesPage)
            return;
        std::erase_if(view->m_layers, [](const PageLayer& held) { return !held.page || held.route.expired(); });
        // Over no page at all (the window still starting) a layer has nothing to go with.
        if (ZanthPage* owner = view->ownerOfNewLayer())
            view->m_layers.push_back({owner, route});
    });
}

bool RouterView::isShown(const ZanthPage* page) const {
    if (!page)
        return false;
    const bool inWorkspace = page->page().navigator == NavigatorKind::workspace;
    ZanthNavigator* stack = inWorkspace ? m_workspace.data() : m_root;
    if (!stack || stack->topPage() != page)
        return false;
    if (!inWorkspace)
        return true;
    ZanthPage* top = m_root->topPage();
    return top && top->page().isShell;
}

ZanthPage* RouterView::ownerOfNewLayer() const {
    QWidget* focused = QApplication::focusWidget();
    if (focused && isAncestorOf(focused)) {
        // The innermost page: a workspace page inside the shell rather than the shell.
        for (QWidget* up = focused; up && up != this; up = up->parentWidget()) {
            auto* page = qobject_cast<ZanthPage*>(up);
            if (page && isShown(page))
                return page;
        }
    } else if (focused && m_overlay && m_overlay->isAncestorOf(focused)) {
        // Opened from a layer (a dialog over a sheet): it belongs where that layer belongs.
        for (const PageLayer& held : m_layers) {
            const std::shared_ptr<OverlayRoute> route = held.route.lock();
            QWidget* frame = route && route->content() ? route->content()->parentWidget() : nullptr;
            if (frame && (frame == focused || frame->isAncestorOf(focused)) && isShown(held.page))
                return held.page;
        }
    }
    return visiblePage();
}

void RouterView::closeLayersOfLeavingPages() {
    if (m_layers.empty())
        return;
    auto keyOf = [](const RouterPage& page) { return page.route ? page.route->key : QString(); };
    QSet<QString> rootKeys;
    QSet<QString> workspaceKeys;
    bool hasShell = false;
    for (const RouterPage& page : m_router.pages(NavigatorKind::root)) {
        rootKeys.insert(keyOf(page));
        hasShell = hasShell || page.isShell;
    }
    if (hasShell)
        for (const RouterPage& page : m_router.pages(NavigatorKind::workspace))
            workspaceKeys.insert(keyOf(page));
    // A copy: a layer's close may open or close others.
    const std::vector<PageLayer> held = m_layers;
    for (const PageLayer& layer : held) {
        const std::shared_ptr<OverlayRoute> route = layer.route.lock();
        if (!route || !route->isOpen())
            continue;
        const bool inWorkspace = layer.page && layer.page->page().navigator == NavigatorKind::workspace;
        const bool stays = layer.page && (inWorkspace ? workspaceKeys : rootKeys).contains(layer.page->key());
        if (!stays)
            route->closeNow();
    }
}

void RouterView::followPages() {
    std::erase_if(m_layers, [](const PageLayer& held) { return held.route.expired(); });
    const std::vector<PageLayer> held = m_layers;
    for (const PageLayer& layer : held) {
        const std::shared_ptr<OverlayRoute> route = layer.route.lock();
        if (!route || !route->isOpen())
            continue;
        ZanthNavigator* stack = layer.page && layer.page->page().navigator == NavigatorKind::workspace
                                    ? m_workspace.data()
                                    : m_root;
        // A page gone without the router saying so beforehand (its key came back as a new page).
        if (!layer.page || !stack || !stack->pages().contains(layer.page.data())) {
            route->closeNow();
            continue;
        }
        route->setSuspended(!isShown(layer.page));
    }
    std::erase_if(m_layers, [](const PageLayer& held) {
        const std::shared_ptr<OverlayRoute> route = held.route.lock();
        return !route || !route->isOpen();
    });
}

void RouterView::finishTransitions() {
    for (ZanthNavigator* navigator : {m_root, m_workspace.data()})
        if (navigator)
            navigator->finishTransitions();
}

void RouterView::setWorkspaceTransitionHook(ZanthNavigator::TransitionHook hook) {
    if (m_workspace)
        m_workspace->setTransitionHook(std::move(hook));
}

ZanthPage* RouterView::makePage(const RouterPage& page) {
    if (page.isShell) {
        QWidget* shell = m_shellBuilder ? m_shellBuilder(m_workspace) : nullptr;
        if (!shell) {
            shell = new QWidget;
            auto* layout = new QVBoxLayout(shell);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(m_workspace);
        }
        m_workspace->show();
        auto* result = new ZanthMaterialPage(page, shell);
        return result;
    }
    ZanthPage::ScreenBuilder build = [this, page]() -> QWidget* {
        if (!page.isError && page.routeIndex >= 0) {
            const RouteDef& def = m_router.routes().at(page.routeIndex);
            if (def.prepare)
                def.prepare(page.state);
            if (def.builder)
                if (QWidget* screen = def.builder(page.state))
                    return screen;
        }
        if (page.isError)
            return makeErrorPage(page.navigator);
        return new PlaceholderPage(m_kit, page.route->name);
    };
    if (page.type == PageType::popup) {
        auto* popup = new ZanthPopupPage(page, std::move(build));
        popup->setOnBuilt([this](ZanthPage* built) { openContent(built); });
        return popup;
    }
    return new ZanthMaterialPage(page, std::move(build));
}

QWidget* RouterView::makeErrorPage(NavigatorKind navigator) {
    ErrorPage::Navigation nav;
    // The page stands on the navigator it was shown on: first there (a location typed in, or
    // nothing beneath it) means home, anything beneath it means one page back.
    DispatchingObserver* observer = navigator == NavigatorKind::root
                                        ? static_cast<DispatchingObserver*>(m_back.rootObserver)
                                        : m_back.workspaceObserver;
    QPointer<DispatchingObserver> watched(observer);
    nav.lastRouteIsFirst = [watched]() -> std::optional<bool> {
        if (!watched || watched->entries().isEmpty())
            return std::nullopt;
        return watched->entries().size() == 1;
    };
    ZanthRouter* router = &m_router;
    nav.goHome = [router] { router->goNamed(getHomeNameByVersion()); };
    nav.canPop = [router] { return router->canPop(); };
    nav.pop = [router] { router->pop(); };
    return new ErrorPage(m_kit, std::move(nav));
}

void RouterView::openContent(ZanthPage* page) {
    auto* content = qobject_cast<PageContentElement*>(page->screen());
    if (!content || content->isOpened())
        return;
    content->markOpened();
    spawn(this, presentContent(page, content), "a popup page's content");
}

QCoro::Task<void> RouterView::presentContent(QPointer<ZanthPage> page, QPointer<PageContentElement> content) {
    QPointer<RouterView> self(this);
    const QString opened = m_router.location();
    // After the page's first frame.
    auto frame = timers::delay(std::chrono::milliseconds(0));
    co_await std::move(frame);
    if (!self || !page || !content)
        co_return;
    ZanthModals* modals = m_modals ? m_modals() : nullptr;
    if (!modals) {
        qCWarning(lcRouter) << "no dialogs layer: the popup page" << content->routeSettings().name
                            << "opens nothing";
        co_return;
    }
    QWidget* child = content->takeChild();
    if (!child)
        co_return;
    const QString name = content->routeSettings().name;
    QCoro::Task<QVariant> shown = [&]() -> QCoro::Task<QVariant> {
        if (auto* popup = qobject_cast<ZanthPopupPageContent*>(content.data())) {
            child->setObjectName(child->objectName().isEmpty() ? name : child->objectName());
            // The page kept it hidden while it waited.
            child->show();
            return modals->showPopup(child, {popup->heightFactor(), popup->showSwiper(), popup->barrierDismissible()});
        }
        return modals->showDialog(ZanthShowDialogContent::dialogBox(child, name));
    }();
    // The layer that now holds the child belongs to the popup page, wherever the focus was.
    for (QWidget* up = child; up; up = up->parentWidget()) {
        if (auto* layer = qobject_cast<OverlayLayer*>(up)) {
            for (const std::shared_ptr<OverlayRoute>& route : layer->routes()) {
                if (!route->content() || (route->content() != child && !route->content()->isAncestorOf(child)))
                    continue;
                std::erase_if(m_layers, [&route](const PageLayer& held) { return held.route.lock() == route; });
                m_layers.push_back({page, route});
            }
            break;
        }
    }
    co_await std::move(shown);
    // A popup that navigated elsewhere leaves the page to the router.
    if (self && m_router.location() == opened)
        m_router.pop();
}

void RouterView::sync(bool replacing, bool animated) {
    const QList<RouterPage> rootPages = m_router.pages(NavigatorKind::root);
    bool hasShell = false;
    for (const RouterPage& page : rootPages)
        hasShell = hasShell || page.isShell;
    // The workspace's pages go first when the shell goes, so the navigator leaves the shell page
    // before that page is deleted.
    if (!hasShell && m_workspace) {
        m_workspace->setPages({}, false);
        m_workspace->hide();
        m_workspace->setParent(this);
    }
    m_root->setPages(rootPages, replacing, animated);
    if (hasShell && m_workspace)
        m_workspace->setPages(m_router.pages(NavigatorKind::workspace), replacing, animated);
}

ZanthPage* RouterView::visiblePage() const {
    ZanthPage* top = m_root->topPage();
    if (top && top->page().isShell && m_workspace)
        return m_workspace->topPage();
    return top;
}

void RouterView::handleBack() {
    ZanthPage* top = m_root->topPage();
    NavigatorKind navigator = NavigatorKind::root;
    if (top && top->page().isShell && m_workspace) {
        top = m_workspace->topPage();
        navigator = NavigatorKind::workspace;
    }
    if (!top)
        return;
    if (top->backWrapper()) {
        if (answerBack(m_back, top->name(), top->backWrapper()->blockBack()))
            m_router.popNavigator(navigator);
        return;
    }
    const ZanthNavigator* stack = navigator == NavigatorKind::root ? m_root : m_workspace.data();
    if (stack && stack->count() > 1)
        m_router.popNavigator(navigator);
}

// With no widget holding the focus (a page that shows only text, a click on a blank) the window
// itself gets the keys: Escape still closes what is on top, the topmost layer's dialog before the
// page under it.
bool RouterView::escapeWithoutFocus(QKeyEvent* event) {
    for (OverlayLayer* layer : window()->findChildren<OverlayLayer*>()) {
        if (!layer->isVisible())
            continue;
        const auto routes = layer->routes();
        for (auto route = routes.rbegin(); route != routes.rend(); ++route) {
            const OverlayRoute::Options& options = (*route)->options();
            // A snack bar or a tour answers no Escape: it stands beside the page, not over it.
            const bool takesEscape = options.modal || options.onEscape || options.dismissOnEscape;
            QWidget* content = (*route)->content();
            if (!takesEscape || (*route)->isSuspended() || !content || !(*route)->isOpen())
                continue;
            // Its frame answers Escape as it does with the focus inside it.
            QKeyEvent escape(QEvent::KeyPress, event->key(), event->modifiers());
            QCoreApplication::sendEvent(content, &escape);
            return true;
        }
    }
    handleBack();
    return true;
}

void RouterView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_root->setGeometry(rect());
}

void RouterView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape ||
        (event->key() == Qt::Key_Left && event->modifiers() == Qt::AltModifier)) {
        handleBack();
        return;
    }
    QWidget::keyPressEvent(event);
}

void RouterView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::BackButton) {
        handleBack();
        return;
    }
    QWidget::mousePressEvent(event);
}

bool RouterView::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget == window() && widget != this && isVisible() && event->type() == QEvent::KeyPress &&
        !QApplication::focusWidget() &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        return escapeWithoutFocus(static_cast<QKeyEvent*>(event));
    if (!widget || widget == this || !isAncestorOf(widget))
        return false;
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool back = key->key() == Qt::Key_Escape ||
                          (key->key() == Qt::Key_Left && key->modifiers() == Qt::AltModifier);
        // A control whose Escape means something of its own (leaving a list for its field) gets it.
        if (back && key->key() == Qt::Key_Escape && widget->property(kOwnEscapeProperty).toBool())
            return false;
        if (back) {
            handleBack();
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::BackButton) {
            handleBack();
            return true;
        }
    }
    return false;
}

} // namespace zanth
