/*
 * Shows a single offer, chosen by id, and follows the shared offers state while it loads. The
 * constructor starts the page's local state and binds three values of the shared state to one
 * scheduler; rebuild() then throws away the old widget tree and makes a frame or an empty result
 * from the current values. body() fills the frame and takes its top lines from infoLines(). The
 * widget pointers the accessors return belong to the current tree, so they last only until the
 * next rebuild.
 */
#include "promotional_rates_detail_page.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_cms_contacts_section.h"
#include "zanth_common/ui/kit/zanth_cms_content_page_wrapper.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_info_block.h"
#include "zanth_common/ui/kit/zanth_markdown_content.h"
#include "zanth_common/ui/kit/zanth_menu_list_tile.h"
#include "zanth_common/ui/kit/zanth_typography.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_promotional_rates/stores/promotional_rates_page_state_local.h"
#include "zanth_promotional_rates/stores/promotional_rates_state.h"
#include "zanth_promotional_rates/ui/offer_stops.h"

#include <QTimer>
#include <QVBoxLayout>

namespace zanth::promotional_rates {

namespace {

bool isBlank(const QString& text) { return text.trimmed().isEmpty(); }

} // namespace

PromotionalRatesDetailPage::PromotionalRatesDetailPage(PromotionalRatesPagesContext context,
                                                       std::int64_t promotionalRateId, QWidget* parent)
    : QWidget(parent), m_c(std::move(context)) {
    setObjectName(QStringLiteral("PromotionalRatesDetailPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_state = std::make_unique<PromotionalRatesDetailPageStateLocal>(*m_c.offers, promotionalRateId);
    // The first call builds at once; later ones wait for the event loop. Changes of the loading
    // flag, the error and the offer made in one go thus cost one rebuild, not three, and those
    // rebuilds do not delete widgets while the state is still notifying.
    const auto schedule = [this] {
        if (!m_shown)
            return rebuild();
        if (m_rebuildQueued)
            return;
        m_rebuildQueued = true;
        // The timer is tied to this page, so it does not fire once the page is destroyed. The flag
        // drops before rebuild(), so a change raised during the rebuild can queue another one.
        QTimer::singleShot(0, this, [this] {
            m_rebuildQueued = false;
            rebuild();
        });
    };
    m_state->initialize();
    bind(this, m_c.offers->bindableIsLoading(), [schedule](bool) { schedule(); });
    bind(this, m_c.offers->bindableError(), [schedule](const QString&) { schedule(); });
    bind(this, m_c.offers->bindableCurrentPromotionalRate(),
         [schedule](const std::optional<CmsPromotionalRates>&) { schedule(); });
}

// Defined here because unique_ptr needs the complete type of the local state to delete it, and the
// header only declares that type.
PromotionalRatesDetailPage::~PromotionalRatesDetailPage() { m_state->dispose(); }

// A line is left out when its value is missing or blank; the others keep their order and their
// text untrimmed. A bankRate of "5%", an initialFee of two spaces and no term give the one line
// "5%".
QStringList PromotionalRatesDetailPage::infoLines(const CmsPromotionalRates& offer) {
    QStringList lines;
    if (!offer.additionalAttributes)
        return lines;
    const auto& a = *offer.additionalAttributes;
    if (!isBlank(a.bankRate))
        lines << a.bankRate;
    if (!isBlank(a.initialFee))
        lines << QStringLiteral("Первоначальный взнос ") + a.initialFee;
    if (const auto term = a.displayOfferTermDate())
        lines << QStringLiteral("По ") + ExtDateTime::ruGeneralDate(*term);
    return lines;
}

void PromotionalRatesDetailPage::rebuild() {
    KitContext& kit = *m_c.kit;
    // The old tree goes first, with everything that pointed into it. body() appends to m_rateRows
    // and m_headings, so without the clearing the rows of a deleted tree would stay in front of
    // the new ones.
    delete m_shown;
    m_shown = nullptr;
    m_frame = nullptr;
    m_empty = nullptr;
    m_info = nullptr;
    m_rateRows.clear();
    m_headings.clear();
    const std::optional<CmsPromotionalRates> offer = m_c.offers->currentPromotionalRate();
    const bool loading = m_c.offers->isLoading();
    // An offer at hand wins: it stays on the page while a load runs, and an error beside it is not
    // shown. With no offer, loading gives a frame without title or content, and the empty result
    // appears only when nothing is loading.
    if (!offer && !loading) {
        // A load that failed says so: "nothing found" would tell the employee the offer is gone.
        const QString error = m_c.offers->error();
        ZanthEmptyResult::Settings s;
        s.title = error.isEmpty() ? QStringLiteral("По вашему запросу ничего не найдено") : error;
        m_shown = m_empty = new ZanthEmptyResult(kit, s, this);
        // A failure's reason runs long: it wraps inside the page's margins.
        m_empty->setContentsMargins(24, 0, 24, 0);
    } else {
        ZanthCmsContentPageWrapper::Settings s;
        s.title = offer ? offer->title : QString();
        s.loading = loading;
        s.contentPadding = QMargins(24, 0, 24, 0);
        if (offer)
            s.content = body(*offer);
        m_shown = m_frame = new ZanthCmsContentPageWrapper(kit, std::move(s), this);
        m_frame->setObjectName(QStringLiteral("PromotionalRatesDetailPage__frame"));
        ringScroll(m_frame->list(), offer ? offer->title : QStringLiteral("Загрузка предложения"));
    }
    static_cast<QVBoxLayout*>(layout())->addWidget(m_shown);
    m_shown->show();
}

QWidget* PromotionalRatesDetailPage::body(const CmsPromotionalRates& offer) {
    KitContext& kit = *m_c.kit;
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("PromotionalRatesDetailPage__body"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 24, 0, m_c.bottomPadding);
    column->setSpacing(16);
    QList<ZanthInfoBlockItem> items;
    for (const QString& line : infoLines(offer))
        items.append({line});
    // Added even when there are no lines, so infoBlock() is set whenever a body was built.
    m_info = new ZanthInfoBlock(kit, items, content);
    column->addWidget(m_info);
    const auto heading = [&](const QString& text) {
        m_headings << text;
        TextView* view = ZanthTypography::secondary(kit, text);
        view->setAccessibleName(text);
        column->addWidget(view);
    };
    const auto markdown = [&](const QString& text) {
        ZanthMarkdownContent::Settings md;
        md.text = text;
        md.imageHeight = 196;
        md.backendContent = true;
        // Holds a copy of the gallery callback and not the page. A tap that names no image opens
        // the first one, index 0.
        md.onImageTap = [open = m_c.openGallery](QWidget*, const QStringList& urls, std::optional<int> start) {
            if (open)
                open(urls, start.value_or(0));
        };
        column->addWidget(new ZanthMarkdownContent(kit, md, content));
    };
    if (const auto& a = offer.additionalAttributes) {
        if (!isBlank(a->content)) {
            heading(QStringLiteral("Описание"));
            markdown(a->content);
        }
        if (!a->items.isEmpty()) {
            heading(QStringLiteral("Размер ставок"));
            for (const CmsPromotionalRatesItem& item : a->items) {
                ZanthMenuListTile::Settings row;
                row.title = item.buttonBankRate;
                row.semanticLabel = item.buttonBankRate;
                // The offer passed in is a local copy made by rebuild() and is gone by the time of
                // a tap, so the row keeps its own copy of the item, along with the id.
                row.onTap = [open = m_c.openItem, id = m_state->promotionalRateId(), item] {
                    if (open)
                        open(id, item);
                };
                auto* tile = new ZanthMenuListTile(kit, row, content);
                tile->setObjectName(QStringLiteral("PromotionalRatesDetailPage__rate"));
                nameStops(tile, item.buttonBankRate);
                column->addWidget(tile);
                m_rateRows.append(tile);
            }
        }
        // A note of blanks still stands: the service means it to.
        if (!a->termsRegistration.isEmpty()) {
            heading(QStringLiteral("Примечание"));
            markdown(a->termsRegistration);
        }
    }
    if (offer.hasContacts()) {
        ZanthCmsContactsSection::Settings contacts;
        contacts.contactName = offer.coordinator();
        contacts.address = offer.address();
        contacts.workPhone = offer.workPhone();
        contacts.mobilePhone = offer.mobilePhone();
        if (offer.attributes && offer.attributes->coordinatorDto)
            contacts.email = offer.attributes->coordinatorDto->email;
        column->addWidget(new ZanthCmsContactsSection(kit, contacts, content));
    }
    column->addStretch(1);
    return content;
}

} // namespace zanth::promotional_rates
