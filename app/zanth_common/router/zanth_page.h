#pragma once

#include "page_content.h"
#include "zanth_router.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace zanth {

class WillPopScopeWrapper;

// A page of a navigator: the screen of one route with the route's flags.
class ZanthPage : public QWidget {
    Q_OBJECT
public:
    using ScreenBuilder = std::function<QWidget*()>;
    // The screen is built when the page is first shown (or asked for it): a deep location's
    // covered pages cost nothing until they are uncovered, and then stay alive.
    ZanthPage(RouterPage page, ScreenBuilder build, QWidget* parent = nullptr);
    ZanthPage(RouterPage page, QWidget* screen, QWidget* parent = nullptr);

    const RouterPage& page() const { return m_page; }
    const ObservedRoutePtr& route() const { return m_page.route; }
    QString name() const { return m_page.route ? m_page.route->name : QString(); }
    QString key() const { return m_page.route ? m_page.route->key : QString(); }
    QWidget* screen();
    bool isBuilt() const { return !m_build; }
    // The back handler's wrapper, when the page has one.
    WillPopScopeWrapper* backWrapper() const { return m_wrapper; }
    // Lets the page below show through (popup pages).
    bool isTransparent() const { return m_page.type == PageType::popup; }
    // Runs once, when the screen has been built.
    void setOnBuilt(std::function<void(ZanthPage*)> onBuilt) { m_onBuilt = std::move(onBuilt); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void placeContent();

    RouterPage m_page;
    ScreenBuilder m_build;
    QPointer<QWidget> m_screen;
    QPointer<QWidget> m_content;
    WillPopScopeWrapper* m_wrapper = nullptr;
    std::function<void(ZanthPage*)> m_onBuilt;
};

// The ordinary full page.
class ZanthMaterialPage : public ZanthPage {
    Q_OBJECT
public:
    using ZanthPage::ZanthPage;
};

// A transparent page over the one below; its screen stands in the middle of it.
class ZanthPopupPage : public ZanthPage {
    Q_OBJECT
public:
    using ZanthPage::ZanthPage;
    // Opens the screen as a bottom popup once the page is on screen.
    using Content = ZanthPopupPageContent;
};

struct ZanthShowDialog {
    // Opens the screen as a centred dialog once its popup page is on screen.
    using Content = ZanthShowDialogContent;
};

} // namespace zanth
