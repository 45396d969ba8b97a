/*
 * Builds a heading and a list of contact lines once, in the constructor, from the settings that
 * hold something to show. Lines go into m_items in display order, and the finished list is handed
 * to one spacer wrapper, or to none if it stayed empty. itemTexts later walks the same list and
 * tells the lines apart by widget type, so a new kind of line needs a branch there too. The tap
 * handlers keep a reference to the kit, which must outlive them.
 */
#include "zanth_cms_contacts_section.h"

#include "flat_text_button.h"
#include "list_item_spacer_wrapper.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_kit_hooks.h"
#include "zanth_link.h"
#include "zanth_typography.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QVBoxLayout>

namespace zanth {

ZanthCmsContactsSection::ZanthCmsContactsSection(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent) {
    const ZanthTheme& theme = kit.theme();
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Tells a parent layout that the height depends on the width, so that it asks again when
    // wrapping text changes the number of lines.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(settings.padding);
    column->setSpacing(0);
    m_heading = ZanthTypography::secondary(kit, QStringLiteral("Контакты"));
    column->addWidget(m_heading);
    column->addSpacing(8);

    TextStyle item = theme.text(TextRole::bodyLarge);
    item.colour = QColor::fromRgba(theme.pick(kContentCardStyle.contactsText));
    if (!settings.contactName.isEmpty()) {
        TextStyle name = theme.text(TextRole::headlineSmall).withSize(16).withLineHeight(1.25);
        name.colour = item.colour;
        m_items << new TextView(settings.contactName, name);
    }
    if (!settings.address.isEmpty())
        m_items << new TextView(QStringLiteral("Адрес: ") + settings.address, item);
    // The helper's own captures by reference are fine because it runs only inside the constructor.
    // The tap handler outlives that call and the settings parameter, so it takes its own copy of
    // the phone.
    auto phoneLine = [&](const QString& label, const Phone& phone) -> QWidget* {
        FlatTextButton::Settings b;
        b.text = label + phone.format();
        b.style = item;
        b.maxLines = 0;
        b.onTap = [&kit, phone] { kit_hooks::callTo(kit, phone); };
        auto* button = new FlatTextButton(b);
        // Read out as shown: a screen reader names the line by its text.
        button->setAccessibleName(b.text);
        return button;
    };
    // A number that is present but invalid counts as none: no line is added and m_workPhone stays
    // null.
    if (settings.workPhone && settings.workPhone->isValid()) {
        m_workPhone = phoneLine(QStringLiteral("Телефон: "), *settings.workPhone);
        m_items << m_workPhone;
    }
    if (settings.mobilePhone && settings.mobilePhone->isValid()) {
        m_mobilePhone = phoneLine(QStringLiteral("Мобильный: "), *settings.mobilePhone);
        m_items << m_mobilePhone;
    }
    if (settings.email && !settings.email->isEmpty() && !kit_hooks::isMarketPlaceUser(kit)) {
        const QString address = *settings.email;
        ZanthLink::Settings l;
        l.text = address;
        l.onTap = [&kit, address] { kit_hooks::launchUrl(kit, QStringLiteral("mailto:") + address); };
        m_email = new ZanthLink(kit, l);
        m_email->setAccessibleName(address);
        // The link sits in a plain box that gives it 4 above and below and keeps it to the left.
        // m_items therefore holds the box, not the link.
        auto* box = new QWidget;
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(0, 4, 0, 4);
        boxLayout->addWidget(m_email, 0, Qt::AlignLeft);
        m_items << box;
    }
    if (!m_items.isEmpty())
        column->addWidget(new ListItemSpacerWrapper(8, m_items));
}

QStringList ZanthCmsContactsSection::itemTexts() const {
    QStringList texts;
    // The e-mail's box matches neither of the first two types, so its link is looked up among its
    // children. An item matching no branch adds no text.
    for (QWidget* item : m_items) {
        if (auto* text = qobject_cast<TextView*>(item))
            texts << text->text();
        else if (auto* button = qobject_cast<FlatTextButton*>(item))
            texts << button->label()->text();
        else if (auto* link = item->findChild<ZanthLink*>())
            texts << link->label()->text();
    }
    return texts;
}

} // namespace zanth
