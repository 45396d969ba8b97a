#pragma once

#include "zanth_material_aid/pages/material_aid_pages_context.h"

#include <QWidget>

namespace zanth {
class ZanthActionButton;
}

namespace zanth::material_aid {

// One kind of material aid in a sheet: who, how much, on which grounds, a note, and a button for a
// link of the app.
class MaterialAidDetailPage : public QWidget {
    Q_OBJECT
public:
    MaterialAidDetailPage(const MaterialAidPagesContext& context, const CmsMaterialAidAttributesItem& item,
                          QWidget* parent = nullptr);

    QStringList headings() const { return m_headings; }
    // Null without a link of the app.
    ZanthActionButton* button() const { return m_button; }

private:
    QStringList m_headings;
    ZanthActionButton* m_button = nullptr;
};

} // namespace zanth::material_aid
