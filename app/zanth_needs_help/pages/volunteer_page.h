/*
 * Declares the volunteering page, which owns its store and shows either a skeleton or a frame made
 * from the store's current section; the accessors' pointers last only until the next rebuild.
 */
#pragma once

#include "zanth_needs_help/pages/needs_help_pages_context.h"

#include <QWidget>

#include <memory>

namespace zanth {
class ForHomiesActionButton;
class ForHomiesContentSkeleton;
class ForHomiesContentWrapper;
}

namespace zanth::needs_help {

class ForHomiesCmsContent;

// "Волонтерство": the volunteering section's text, its chat, and the way to its events.
class ForHomiesVolunteerPage : public QWidget {
    Q_OBJECT
public:
    explicit ForHomiesVolunteerPage(NeedsHelpPagesContext context, QWidget* parent = nullptr);
    ~ForHomiesVolunteerPage() override;

    VolunteeringState& state() const { return *m_state; }
    // What shows now; null when absent.
    ForHomiesContentSkeleton* skeleton() const { return m_skeleton; }
    ForHomiesContentWrapper* frame() const { return m_frame; }
    ForHomiesActionButton* eventsButton() const { return m_events; }
    ForHomiesCmsContent* content() const { return m_content; }

private:
    void watchSection(CmsSectionState* section);
    void schedule();
    void rebuild();

    NeedsHelpPagesContext m_c;
    // Made from m_c in the constructor, so it has to stay declared after it.
    std::unique_ptr<VolunteeringState> m_state;
    // Only compared with the incoming section, never read through.
    CmsSectionState* m_watched = nullptr;
    // Owns the bindings to the watched section; deleting it unbinds them all at once. Null while
    // there is no section.
    QObject* m_watch = nullptr;
    ForHomiesContentSkeleton* m_skeleton = nullptr;
    ForHomiesContentWrapper* m_frame = nullptr;
    ForHomiesActionButton* m_events = nullptr;
    ForHomiesCmsContent* m_content = nullptr;
    bool m_rebuildQueued = false;
};

} // namespace zanth::needs_help
