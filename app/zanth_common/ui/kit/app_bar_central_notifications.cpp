/*
 * Centres a bell icon button in a layout without margins and sends its tap to the kit hooks
 * together with the tab key given at construction.
 */
#include "app_bar_central_notifications.h"

#include "zanth_icon_button.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_kit_hooks.h"

#include <QPointer>
#include <QVBoxLayout>

namespace zanth {

AppBarCentralNotifications::AppBarCentralNotifications(KitContext& kit, const QString& tabKey,
                                                       QWidget* parent)
    : QWidget(parent) {
    ZanthIconButton::Settings b;
    b.icon = bellGlyph;
    b.iconSize = 20;
    b.size = 20;
    b.padding = QMargins(8, 8, 8, 8);
    b.centred = true;
    QPointer<AppBarCentralNotifications> self(this);
    b.onTap = [&kit, self, tabKey] {
        // The hooks are looked up at each tap, so ones installed after construction still count.
        // Without hooks or without this handler the tap does nothing.
        const ZanthKitHooks* hooks = ZanthKitHooks::of(kit);
        if (self && hooks && hooks->goToCentralNotificationsPage)
            hooks->goToCentralNotificationsPage(self, tabKey);
    };
    m_button = new ZanthIconButton(kit, b);
    m_button->setObjectName(QStringLiteral("centralNotificationsBell"));
    // The name goes on the button's inner surface, not on the button that carries the object name.
    m_button->surface()->setAccessibleName(QStringLiteral("Уведомления"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button, 0, Qt::AlignCenter);
}

} // namespace zanth
