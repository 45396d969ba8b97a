/*
 * Declares the page that renders the material aid store, which it owns together with its context.
 * The widget pointers refer to parts of the current frame, and each rebuild replaces that frame,
 * so a pointer taken from an accessor must not be kept past the next rebuild.
 */
#pragma once

#include "zanth_material_aid/pages/material_aid_pages_context.h"

#include <QList>
#include <QWidget>

#include <memory>

namespace zanth {
class ZanthCmsContentPageWrapper;
class ZanthEmptyResult;
class ZanthGeneratedMenuListTile;
class ZanthAlert;
}

namespace zanth::material_aid {

// "Материальная помощь": the greeting, the text, a row a kind of aid opening its sheet, and the
// contacts.
class MaterialAidPage : public QWidget {
    Q_OBJECT
public:
    explicit MaterialAidPage(MaterialAidPagesContext context, QWidget* parent = nullptr);
    ~MaterialAidPage() override;

    // The reference is good only as long as the page, which destroys the store with itself.
    MaterialAidState& state() const { return *m_state; }
    // Null unless shown.
    ZanthCmsContentPageWrapper* frame() const { return m_frame; }
    ZanthEmptyResult* emptyResult() const { return m_empty; }
    ZanthAlert* alert() const { return m_alert; }
    const QList<ZanthGeneratedMenuListTile*>& kinds() const { return m_kinds; }
    // Empty while the page has no content to show.
    QString greeting() const { return m_greeting; }

    static QString greetingFor(const QString& firstName);

private:
    void rebuild();

    MaterialAidPagesContext m_c;
    std::unique_ptr<MaterialAidState> m_state;
    ZanthCmsContentPageWrapper* m_frame = nullptr;
    ZanthEmptyResult* m_empty = nullptr;
    ZanthAlert* m_alert = nullptr;
    QList<ZanthGeneratedMenuListTile*> m_kinds;
    QString m_greeting;
    // True from the queueing of a rebuild until it starts; further changes in between add no
    // second one.
    bool m_rebuildQueued = false;
};

} // namespace zanth::material_aid
