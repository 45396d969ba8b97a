/*
 * Shows one rate line of the current offer: its texts come from the item handed in, while the
 * shared offers state decides whether they may be shown and whether the frame is loading.
 * rebuild() runs once in the constructor and again after each change of the loading flag,
 * replacing the whole widget tree. Without an item the page shows the empty result and asks the
 * context to close it.
 */
#include "promotional_rates_item_page.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_promotional_rates/ui/offer_stops.h"
#include "zanth_common/ui/kit/zanth_cms_content_page_wrapper.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/kit/zanth_info_tip.h"
#include "zanth_common/ui/kit/zanth_markdown_content.h"
#include "zanth_common/ui/kit/zanth_typography.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_promotional_rates/stores/promotional_rates_state.h"
#include "zanth_common/ui/theme/promotional_rates_styles.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::promotional_rates {

PromotionalRatesItemPage::PromotionalRatesItemPage(PromotionalRatesPagesContext context,
                                                   std::optional<CmsPromotionalRatesItem> item, QWidget* parent)
    : QWidget(parent), m_c(std::move(context)), m_item(std::move(item)) {
    setObjectName(QStringLiteral("PromotionalRatesItemPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Closing waits for the event loop, since a direct call would hand over the page from inside
    // its own constructor. rebuild() below still runs, so there is an empty result to show until
    // then.
    if (!m_item) {
        // Its line travels only with a tap on the offer page, never in a link.
        QTimer::singleShot(0, this, [this] {
            if (m_c.close)
                m_c.close(this);
        });
    }
    rebuild();
    // Deferred so that the tree is not deleted while the flag is still notifying; with the page as
    // the timer's context, the call is dropped if the page goes first. Changes are not merged
    // here: two flips before the loop runs give two rebuilds.
    bind(this, m_c.offers->bindableIsLoading(), [this](bool) { QTimer::singleShot(0, this, [this] { rebuild(); }); });
}

void PromotionalRatesItemPage::rebuild() {
    KitContext& kit = *m_c.kit;
    delete m_shown;
    m_shown = nullptr;
    m_empty = nullptr;
    m_headings.clear();
    // Both are needed: an item with no current offer in the state still ends in the empty result.
    if (!m_item || !m_c.offers->currentPromotionalRate()) {
        auto* box = new QWidget(this);
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        ZanthAppBar::Settings bar;
        bar.title = QStringLiteral("Упс...");
        column->addWidget(new ZanthAppBar(kit, bar, box));
        ZanthEmptyResult::Settings s;
        s.title = QStringLiteral("По вашему запросу ничего не найдено");
        m_empty = new ZanthEmptyResult(kit, s, box);
        column->addWidget(m_empty, 1);
        m_shown = box;
    } else {
        const CmsPromotionalRatesItem& item = *m_item;
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 24, 0, m_c.bottomPadding);
        column->setSpacing(16);
        const auto heading = [&](const QString& text) {
            m_headings << text;
            TextView* view = ZanthTypography::secondary(kit, text);
            view->setAccessibleName(text);
            column->addWidget(view);
        };
        // Skips the heading together with the text, so no heading stands over nothing. Only a
        // missing or empty text is skipped; one made of spaces still gets its heading.
        const auto markdown = [&](const std::optional<QString>& text, const char* title) {
            if (!text || text->isEmpty())
                return;
            heading(QString::fromUtf8(title));
            ZanthMarkdownContent::Settings md;
            md.text = *text;
            md.imageHeight = 196;
            md.backendContent = true;
            column->addWidget(new ZanthMarkdownContent(kit, md, content));
        };
        markdown(item.bankRateInformation, "Общая информация");
        markdown(item.initialFeeInformation, "Первоначальный взнос");
        if (item.bankRateComment && !item.bankRateComment->isEmpty()) {
            heading(QStringLiteral("Примечание"));
            ZanthInfoTip::Settings tip;
            tip.text = *item.bankRateComment;
            tip.background = QColor::fromRgba(kPromotionalRatesStyle.noteBackground);
            tip.textColour = QColor::fromRgba(kPromotionalRatesStyle.noteText);
            column->addWidget(new ZanthInfoTip(kit, tip, content));
        }
        column->addStretch(1);
        ZanthCmsContentPageWrapper::Settings s;
        s.title = item.buttonBankRate;
        s.loading = m_c.offers->isLoading();
        s.contentPadding = QMargins(24, 0, 24, 0);
        s.content = content;
        auto* frame = new ZanthCmsContentPageWrapper(kit, std::move(s), this);
        frame->setObjectName(QStringLiteral("PromotionalRatesItemPage__frame"));
        ringScroll(frame->list(), item.buttonBankRate);
        m_shown = frame;
    }
    static_cast<QVBoxLayout*>(layout())->addWidget(m_shown, 1);
    // A widget made after its page is on screen starts hidden, so a rebuild shows it explicitly.
    m_shown->show();
}

} // namespace zanth::promotional_rates
