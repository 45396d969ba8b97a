#pragma once

#include "zanth_needs_help/pages/needs_help_pages_context.h"

#include <QWidget>

namespace zanth {
class ZanthLink;
}

namespace zanth::needs_help {

class CmsSectionState;

// A section's content as it stands in the store: the item's title, its text, and the link to the
// section's chat when it names one.
class ForHomiesCmsContent : public QWidget {
    Q_OBJECT
public:
    ForHomiesCmsContent(const NeedsHelpPagesContext& context, CmsSectionState& section, QWidget* parent = nullptr);

    // Null without a chat.
    ZanthLink* chatLink() const { return m_chat; }

private:
    ZanthLink* m_chat = nullptr;
};

} // namespace zanth::needs_help
