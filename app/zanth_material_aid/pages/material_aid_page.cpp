/*
 * Shows the material aid information and builds its widgets anew whenever the store's loading flag
 * or content changes. The constructor creates the store, binds to both properties and starts the
 * first load. From then on rebuild() reads the store and replaces the whole frame, with either the
 * empty notice or the greeting, the text, the kinds and the contacts. A tap on a kind creates its
 * detail page and hands it to the context's showSheet.
 */
#include "material_aid_page.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_alert.h"
#include "zanth_common/ui/kit/zanth_cms_contacts_section.h"
#include "zanth_common/ui/kit/zanth_cms_content_page_wrapper.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_generated_menu_list_tile.h"
#include "zanth_common/ui/kit/zanth_markdown_content.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_material_aid/pages/material_aid_detail_page.h"

#include <QTimer>
#include <QVBoxLayout>

namespace zanth::material_aid {

MaterialAidPage::MaterialAidPage(MaterialAidPagesContext context, QWidget* parent)
    : QWidget(parent), m_c(std::move(context)) {
    setObjectName(QStringLiteral("MaterialAidPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_state = std::make_unique<MaterialAidState>(m_c.repository);
    // Without a frame the page is built at once, so it does not stay blank until the event loop
    // runs. Later changes share one queued rebuild: if the loading flag and the content change in
    // one go, the first call sets m_rebuildQueued, the second returns, and the single rebuild
    // reads both new values.
    const auto schedule = [this] {
        if (!m_frame)
            return rebuild();
        if (m_rebuildQueued)
            return;
        m_rebuildQueued = true;
        // A change can start inside the frame itself, since its onRefresh calls the store, and
        // rebuild() deletes that frame; the delay lets such a call return first. With this page as
        // the timer's context, a queued rebuild is dropped if the page is destroyed.
        QTimer::singleShot(0, this, [this] {
            // Cleared before the rebuild, so that a change arriving during it can queue the next
            // one.
            m_rebuildQueued = false;
            rebuild();
        });
    };
    bind(this, m_state->bindableIsLoading(), [schedule](bool) { schedule(); });
    bind(this, m_state->bindableMaterialAidContent(), [schedule](const std::optional<CmsMaterialAidContent>&) { schedule(); });
    // Started after the two bindings, so that they are in place for the first change the load
    // makes.
    spawn(this, m_state->initialize(), "MaterialAidPage::initialize");
}

// Ends the store's lifetime first, so that a load still waiting for its answer writes nothing when
// it resumes.
MaterialAidPage::~MaterialAidPage() { m_state->dispose(); }

QString MaterialAidPage::greetingFor(const QString& firstName) {
    return (firstName.isEmpty() ? QStringLiteral("Коллега") : firstName) +
           QStringLiteral(", ознакомьтесь с информацией о материальной помощи");
}

void MaterialAidPage::rebuild() {
    KitContext& kit = *m_c.kit;
    // The accessors hand out the pointers below, so they are cleared together with the frame and
    // set again only for the parts this build creates.
    delete m_frame;
    m_frame = nullptr;
    m_empty = nullptr;
    m_alert = nullptr;
    m_kinds.clear();
    m_greeting.clear();
    const std::optional<CmsMaterialAidContent> content = m_state->materialAidContent();
    ZanthCmsContentPageWrapper::Settings s;
    s.title = QStringLiteral("Материальная помощь");
    s.loading = m_state->isLoading();
    s.contentPadding = QMargins(24, 0, 24, 0);
    MaterialAidState* state = m_state.get();
    s.onRefresh = [state]() -> QCoro::Task<void> {
        auto refreshing = state->refresh();
        co_await std::move(refreshing);
    };
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 24, 0, m_c.bottomPadding);
    column->setSpacing(16);
    // Missing content covers a first load still running, a failed one and an empty answer alike;
    // here only s.loading sets the first apart.
    if (!content) {
        ZanthEmptyResult::Settings e;
        e.title = QStringLiteral("По вашему запросу ничего не найдено");
        m_empty = new ZanthEmptyResult(kit, e, body);
        column->addWidget(m_empty);
    } else {
        m_greeting = greetingFor(m_c.firstName ? m_c.firstName() : QString());
        auto* greeting = new TextView(m_greeting, kit.theme().text(TextRole::titleLarge), body);
        greeting->setAccessibleName(m_greeting);
        column->addWidget(greeting);
        ZanthMarkdownContent::Settings md;
        md.text = content->attributes ? content->attributes->content : QString();
        md.imageHeight = 196;
        md.backendContent = true;
        md.onImageTap = [open = m_c.openGallery](QWidget*, const QStringList& urls, std::optional<int> start) {
            if (open)
                open(urls, start.value_or(0));
        };
        column->addWidget(new ZanthMarkdownContent(kit, md, body));
        // The typed pointer is null when the answer had no additional attributes; the page then
        // shows its text without any kinds.
        const QList<CmsMaterialAidAttributesItem> items =
            content->additionalAttributes ? content->additionalAttributes->items : QList<CmsMaterialAidAttributesItem>();
        for (int i = 0; i < items.size(); ++i) {
            ZanthGeneratedMenuListTile::Options o;
            o.index = i;
            o.title = items[i].buttonMoneyedAssistance;
            // The item is copied because the list is a local, gone by the time of a tap. The sheet
            // is created without a parent, as showSheet takes it over, and not at all if that
            // callback is empty.
            o.onTap = [this, item = items[i]] {
                if (m_c.showSheet)
                    m_c.showSheet(new MaterialAidDetailPage(m_c, item));
            };
            auto* tile = new ZanthGeneratedMenuListTile(kit, o, body);
            tile->setObjectName(QStringLiteral("MaterialAidPage__kind"));
            column->addWidget(tile);
            m_kinds.append(tile);
        }
        // The notice speaks of the contacts below it, so the two are shown together or not at all.
        if (content->hasContacts()) {
            ZanthAlert::Settings a;
            a.text = QStringLiteral("Дополнительную информацию о материальных выплатах и поощрениях возможно получить "
                                    "обратившись по контактам ниже");
            a.textAlignment = Qt::AlignHCenter;
            a.accent = qcolor(kit.theme().colors().accentText);
            m_alert = new ZanthAlert(kit, a, body);
            column->addWidget(m_alert);
            ZanthCmsContactsSection::Settings c;
            c.contactName = content->coordinator();
            c.address = content->address();
            c.workPhone = content->workPhone();
            c.mobilePhone = content->mobilePhone();
            column->addWidget(new ZanthCmsContactsSection(kit, c, body));
        }
    }
    column->addStretch(1);
    s.content = body;
    m_frame = new ZanthCmsContentPageWrapper(kit, std::move(s), this);
    m_frame->setObjectName(QStringLiteral("MaterialAidPage__frame"));
    static_cast<QVBoxLayout*>(layout())->addWidget(m_frame);
    // Qt does not show a child by itself when it is added to a parent already visible, as happens
    // on a later rebuild.
    m_frame->show();
}

} // namespace zanth::material_aid
