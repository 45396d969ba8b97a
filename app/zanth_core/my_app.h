#pragma once

#include <QPointer>
#include <QWidget>

namespace zanth {

class ServiceRegistry;
class ZanthOverlayHost;

// The application's root screen: the router's pages, with the window's overlay layer for dialogs
// and sheets above them.
class RootView : public QWidget {
    Q_OBJECT
public:
    explicit RootView(QWidget* parent = nullptr);

    // Shows the router (starting it at "/") once the services are composed.
    void showRouter(ServiceRegistry& registry);
    QWidget* content() const { return m_content; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QWidget> m_content;
    QPointer<ZanthOverlayHost> m_overlay;
};

} // namespace zanth
