#pragma once

#include "kit_context.h"
#include "zanth_common/models/user/phone.h"

#include <QMargins>
#include <QWidget>

#include <optional>

namespace zanth {

class TextView;
class ZanthLink;

// The contacts block of a content item: "Контакты", then the name, the address, the phones (a
// tap calls them) and the e-mail link, each only when there is something to show. The demo
// account never sees the e-mail.
class ZanthCmsContactsSection : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QString contactName;
        QString address;
        std::optional<Phone> workPhone;
        std::optional<Phone> mobilePhone;
        std::optional<QString> email;
        QMargins padding;
    };

    ZanthCmsContactsSection(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    TextView* heading() const { return m_heading; }
    // The item texts, in order, as shown.
    QStringList itemTexts() const;
    ZanthLink* emailLink() const { return m_email; }
    // The tappable phone line, when shown.
    QWidget* workPhoneLine() const { return m_workPhone; }
    QWidget* mobilePhoneLine() const { return m_mobilePhone; }

private:
    TextView* m_heading = nullptr;
    QList<QWidget*> m_items;
    ZanthLink* m_email = nullptr;
    QWidget* m_workPhone = nullptr;
    QWidget* m_mobilePhone = nullptr;
};

} // namespace zanth
