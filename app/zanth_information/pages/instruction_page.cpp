/*
 * Turns the state of one instruction's loader into a freshly built frame. The constructor binds to
 * the instruction and to its loading flag, then starts the load; a change of either leads to
 * rebuild(), which deletes the old frame and makes another from the current state. Nothing is
 * patched in place, so pointers taken from frame() and text() hold no longer than the next
 * rebuild.
 */
#include "instruction_page.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_cms_content_page_wrapper.h"
#include "zanth_common/ui/kit/zanth_markdown_content.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_information/stores/instruction_page_state_local.h"

#include <QTimer>
#include <QVBoxLayout>

namespace zanth::information {

InstructionPage::InstructionPage(InformationPagesContext context, std::int64_t id, QWidget* parent)
    : QWidget(parent), m_c(std::move(context)) {
    setObjectName(QStringLiteral("InstructionPage"));
    // Reads from m_c, since the context parameter has already been moved from. The state must
    // exist before the bindings below reach into it.
    m_state = std::make_unique<InstructionPageStateLocal>(id, m_c.instructions, m_c.repository);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Without a frame the page is built at once. Later changes wait for the next turn of the event
    // loop, so a frame is not deleted inside the notification that asked for it; with the page as
    // the timer's context, a pending rebuild is dropped when the page is destroyed.
    const auto schedule = [this] {
        if (!m_frame)
            return rebuild();
        QTimer::singleShot(0, this, [this] { rebuild(); });
    };
    bind(this, m_state->bindableInstruction(), [schedule](const std::optional<CmsInstruction>&) { schedule(); });
    bind(this, m_state->fetchingInstruction().bindableIsLoading(), [schedule](bool) { schedule(); });
    spawn(this, m_state->initialize(), "InstructionPage::initialize");
}

InstructionPage::~InstructionPage() { m_state->dispose(); }

void InstructionPage::rebuild() {
    KitContext& kit = *m_c.kit;
    const std::optional<CmsInstruction>& instruction = m_state->instruction();
    delete m_frame;
    // Text is created further down for non-empty Markdown alone, so the pointer is cleared here to
    // keep text() null otherwise.
    m_text = nullptr;
    ZanthCmsContentPageWrapper::Settings s;
    s.title = instruction ? instruction->title : QString();
    s.titleMaxLines = 2;
    s.loading = m_state->fetchingInstruction().isLoading();
    s.imageUrl = (instruction ? InstructionPageStateLocal::imageUrl(*instruction, m_c.storageBase) : std::nullopt)
                     .value_or(QString::fromLatin1(kDefaultPicture));
    s.contentPadding = QMargins(24, 0, 24, 0);
    const QString markdown = instruction && instruction->attributes ? instruction->attributes->content : QString();
    if (!markdown.isEmpty()) {
        auto* body = new QWidget;
        body->setObjectName(QStringLiteral("InstructionPage__body"));
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 24, 0, 88);
        column->setSpacing(20);
        auto* heading = themedText(kit, instruction->title, [](const ZanthTheme& t) {
            TextStyle style = t.text(TextRole::headlineSmall).withLineHeight(1.5);
            style.sizePx = 16;
            return style;
        }, body);
        heading->setAccessibleName(instruction->title);
        column->addWidget(heading);
        ZanthMarkdownContent::Settings text;
        text.text = markdown;
        text.imageHeight = 196;
        text.backendContent = true;
        // Holds its own copy of the gallery callback instead of the page. A tap without a start
        // position opens the first picture.
        text.onImageTap = [open = m_c.openGallery](QWidget*, const QStringList& urls, std::optional<int> start) {
            if (open)
                open(urls, start.value_or(0));
        };
        m_text = new ZanthMarkdownContent(kit, text, body);
        column->addWidget(m_text);
        s.content = body;
    }
    m_frame = new ZanthCmsContentPageWrapper(kit, std::move(s), this);
    m_frame->setObjectName(QStringLiteral("InstructionPage__frame"));
    static_cast<QVBoxLayout*>(layout())->addWidget(m_frame);
    // Qt does not show a child by itself when its parent is already visible, as it is on later
    // rebuilds.
    m_frame->show();
}

} // namespace zanth::information
