/*
 * Makes text links by turning link settings into flat button settings before the base constructor
 * runs. The account link fills those settings from the portals of the kit hooks, while the
 * application link wraps a link without a tap callback in a column.
 */
#include "zanth_link.h"

#include "zanth_kit_hooks.h"

#include <QVBoxLayout>

namespace zanth {

namespace {

// The settings come by non-const reference so that the callback can be moved out; afterwards the
// caller's copy must not be relied on for it.
FlatTextButton::Settings linkButtonSettings(KitContext& kit, ZanthLink::Settings& s) {
    FlatTextButton::Settings b;
    b.text = s.text;
    b.style = kit.theme().text(TextRole::bodyLarge);
    b.style.colour = qcolor(kit.theme().colors().accentText);
    b.onTap = std::move(s.onTap);
    b.padding = s.padding;
    b.leading = s.leading;
    b.leadingGap = 8;
    b.maxLines = 0;
    return b;
}

ZanthLink::Settings insurerAccountSettings(KitContext& kit) {
    const PortalAddresses portals = kit_hooks::portals(kit);
    ZanthLink::Settings s;
    s.text = QStringLiteral("Личный кабинет ") + portals.insurerName;
    const QString address = portals.insurerAccount;
    // The address is copied now, but the hook is looked up at the tap, so the kit context must
    // outlive the link.
    s.onTap = [&kit, address] { kit_hooks::launchUrl(kit, address); };
    return s;
}

} // namespace

ZanthLink::ZanthLink(KitContext& kit, Settings settings, QWidget* parent)
    : FlatTextButton(linkButtonSettings(kit, settings), parent) {}

ZanthInsurerAccountLink::ZanthInsurerAccountLink(KitContext& kit, QWidget* parent)
    : ZanthLink(kit, insurerAccountSettings(kit), parent) {}

ZanthInsurerAppLink::ZanthInsurerAppLink(KitContext& kit, QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    ZanthLink::Settings s;
    s.text = QStringLiteral("Скачать приложение ") + kit_hooks::portals(kit).insurerName;
    m_link = new ZanthLink(kit, s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 4);
    column->addWidget(m_link);
}

} // namespace zanth
