/*
 * Declares a page that owns its loading state and replaces its frame as that state changes.
 */
#pragma once

#include "zanth_information/pages/information_pages_context.h"

#include <QWidget>

#include <memory>

namespace zanth {
class ZanthCmsContentPageWrapper;
class ZanthMarkdownContent;
}

namespace zanth::information {

class InstructionPageStateLocal;

// One instruction: its picture, its title and its Markdown text.
class InstructionPage : public QWidget {
    Q_OBJECT
public:
    // Stands in while no instruction has arrived and when the instruction names no usable picture.
    static constexpr const char* kDefaultPicture = "packages/zanth_common/assets/images/banners/instr2.png";

    InstructionPage(InformationPagesContext context, std::int64_t id, QWidget* parent = nullptr);
    ~InstructionPage() override;

    InstructionPageStateLocal& state() const { return *m_state; }
    ZanthCmsContentPageWrapper* frame() const { return m_frame; }
    // Null without a text.
    ZanthMarkdownContent* text() const { return m_text; }

private:
    void rebuild();

    // Declared before the state, which is built from its instruction list and repository lookup.
    InformationPagesContext m_c;
    std::unique_ptr<InstructionPageStateLocal> m_state;
    // Null until the first rebuild; that null is what makes the first build immediate instead of
    // deferred.
    ZanthCmsContentPageWrapper* m_frame = nullptr;
    ZanthMarkdownContent* m_text = nullptr;
};

} // namespace zanth::information
