#pragma once

#include "zanth_pointed_list_item.h"

namespace zanth {

// A fixed resource of the intranet: what the sheet shows and the address it copies.
struct PortalResource {
    QString rowText;
    QString title;
    QString description;
    QString address;
};

// A green bullet row of a first-steps page. A tap does not open the resource: it shows the
// dialogs layer's sheet with the title, the description and the address to copy.
class ZanthPortalLink : public ZanthPointedLinkListItem {
    Q_OBJECT
public:
    // inert: the row shows but does nothing.
    ZanthPortalLink(KitContext& kit, PortalResource resource, bool inert = false, QWidget* parent = nullptr);

    const PortalResource& resource() const { return m_resource; }

private:
    PortalResource m_resource;
};

class ZanthCorpPortalLink : public ZanthPortalLink {
    Q_OBJECT
public:
    explicit ZanthCorpPortalLink(KitContext& kit, QWidget* parent = nullptr);
};

class ZanthLearningPortalLink : public ZanthPortalLink {
    Q_OBJECT
public:
    explicit ZanthLearningPortalLink(KitContext& kit, QWidget* parent = nullptr);
};

class ZanthPhoneBookLink : public ZanthPortalLink {
    Q_OBJECT
public:
    explicit ZanthPhoneBookLink(KitContext& kit, QWidget* parent = nullptr);
};

class ZanthLearningMapLink : public ZanthPortalLink {
    Q_OBJECT
public:
    ZanthLearningMapLink(KitContext& kit, const QString& text, QWidget* parent = nullptr);
};

class ZanthWorkPlanLink : public ZanthPortalLink {
    Q_OBJECT
public:
    ZanthWorkPlanLink(KitContext& kit, const QString& text, QWidget* parent = nullptr);
};

// The row's text is also the sheet's title.
class ZanthNewHomiesLink : public ZanthPortalLink {
    Q_OBJECT
public:
    ZanthNewHomiesLink(KitContext& kit, const QString& text, QWidget* parent = nullptr);
};

class ZanthCORONASafeLink : public ZanthPortalLink {
    Q_OBJECT
public:
    explicit ZanthCORONASafeLink(KitContext& kit, QWidget* parent = nullptr);
};

class ZanthSSPRFLink : public ZanthPortalLink {
    Q_OBJECT
public:
    explicit ZanthSSPRFLink(KitContext& kit, QWidget* parent = nullptr);
};

class ZanthBrandBookLink : public ZanthPortalLink {
    Q_OBJECT
public:
    explicit ZanthBrandBookLink(KitContext& kit, QWidget* parent = nullptr);
};

// Inert for the built-in demo account.
class ZanthTechSupportLink : public ZanthPortalLink {
    Q_OBJECT
public:
    explicit ZanthTechSupportLink(KitContext& kit, QWidget* parent = nullptr);
};

class ZanthCorpUniversityLink : public ZanthPortalLink {
    Q_OBJECT
public:
    explicit ZanthCorpUniversityLink(KitContext& kit, QWidget* parent = nullptr);
};

} // namespace zanth
