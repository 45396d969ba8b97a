#pragma once

#include "kit_context.h"
#include "zanth_modal_service.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

namespace zanth {

class Deployment;
class Phone;

// The intranet and insurer addresses the fixed links point at; one set per deployment.
struct PortalAddresses {
    QString intranetPortal;
    QString learningPortal;
    QString serviceDesk;
    QString insurerAccount;
    QString insurerName;

    static PortalAddresses fromDeployment(const Deployment& deployment);
};

// The outward calls of kit elements: closing a page, opening the notifications page, links, phone
// calls, the sheets of the dialogs layer, and whether the demo account is signed in. The
// composition root makes one as a child of the kit context and fills it; elements find it there.
// Without it, or without a hook, an element's action does nothing.
class ZanthKitHooks : public QObject {
    Q_OBJECT
public:
    explicit ZanthKitHooks(KitContext& kit);

    // The hooks of the kit context; null when it has none.
    static ZanthKitHooks* of(const KitContext& kit);

    // The router's pop for the page holding the widget.
    std::function<void(QWidget* context)> pop;
    std::function<void(QWidget* context, const QString& tabKey)> goToCentralNotificationsPage;
    std::function<bool(const QString& address)> launchUrl;
    std::function<void(const Phone& phone)> callTo;
    std::function<bool()> isMarketPlaceUser;
    PortalAddresses portals;

    // Not owned; it must outlive the elements or be reset first.
    void setModalService(ZanthModalService* service) { m_modal = service; }
    ZanthModalService* modalService() const { return m_modal; }

private:
    ZanthModalService* m_modal = nullptr;
};

namespace kit_hooks {

// Each runs the hook of the context's hooks when there is one, else does nothing.
void pop(const KitContext& kit, QWidget* context);
void launchUrl(const KitContext& kit, const QString& address);
void callTo(const KitContext& kit, const Phone& phone);
bool isMarketPlaceUser(const KitContext& kit);
PortalAddresses portals(const KitContext& kit);

} // namespace kit_hooks

} // namespace zanth
