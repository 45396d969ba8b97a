/*
 * Lays out one kind of material aid from top to bottom: an app bar, a scrolling column of markdown
 * sections, and a button if the link belongs to the app. All of it is built once in the
 * constructor from the given item, and nothing updates it later. The handlers copy the context's
 * callbacks, so they do not need the context itself to live on.
 */
#include "material_aid_detail_page.h"

#include "zanth_common/ui/kit/bottom_action_wrapper.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_markdown_content.h"
#include "zanth_common/ui/kit/zanth_typography.h"
#include "zanth_common/ui/layout_helpers.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zanth::material_aid {

MaterialAidDetailPage::MaterialAidDetailPage(const MaterialAidPagesContext& context,
                                             const CmsMaterialAidAttributesItem& item, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("MaterialAidDetailPage"));
    // The kit is required and used without a test, while a callback of the context may be left
    // empty and is tested before its call.
    KitContext& kit = *context.kit;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = item.buttonMoneyedAssistance.value_or(QString());
    bar.titleMaxLines = 5;
    bar.onBack = [close = context.closeSheet, this] {
        if (close)
            close(this);
    };
    layout->addWidget(new ZanthAppBar(kit, bar, this));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 16, 24, 24);
    column->setSpacing(32);
    // An unset or empty text adds neither a heading nor a block, so m_headings lists just the
    // sections shown, in their order. With categoryWorkers "A", amountPayment "", no basisPayment
    // and note "B", it holds "Категория работников" and "Примечание".
    const auto section = [&](const std::optional<QString>& text, const char* title) {
        if (!text || text->isEmpty())
            return;
        auto* block = new QWidget(content);
        auto* inner = new QVBoxLayout(block);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->setSpacing(8);
        const QString heading = QString::fromUtf8(title);
        m_headings << heading;
        TextView* view = ZanthTypography::sectionTitle(kit, heading);
        view->setAccessibleName(heading);
        inner->addWidget(view);
        ZanthMarkdownContent::Settings md;
        md.text = *text;
        md.imageHeight = 196;
        md.backendContent = true;
        // A tap that comes without a start index opens the gallery at its first picture, index 0.
        md.onImageTap = [open = context.openGallery](QWidget*, const QStringList& urls, std::optional<int> start) {
            if (open)
                open(urls, start.value_or(0));
        };
        inner->addWidget(new ZanthMarkdownContent(kit, md, block));
        column->addWidget(block);
    };
    section(item.categoryWorkers, "Категория работников");
    section(item.amountPayment, "Размер выплаты");
    section(item.basisPayment, "Основание выплаты");
    section(item.note, "Примечание");
    // Takes the spare height, so that a few short sections stay at the top and are not spread over
    // the sheet.
    column->addStretch(1);
    layout->addWidget(layout::transparentScrollArea(content, this), 1);
    const QString link = item.buttonLink.value_or(QString());
    // Only the app's own address opens in the app; anything else, a script among them, gets no button.
    if (!link.isEmpty() && context.isInternalLink && context.isInternalLink(link)) {
        ZanthActionButton::Settings b;
        // The default text stands in only for an unset name; a name that is set is used as it is.
        b.text = item.buttonName.value_or(QStringLiteral("Перейти"));
        b.semanticLabel = b.text;
        b.onTap = [open = context.openLink, link] {
            if (open)
                open(link);
        };
        m_button = new ZanthActionButton(kit, b);
        m_button->setObjectName(QStringLiteral("MaterialAidDetailPage__button"));
        BottomActionWrapper::Settings w;
        w.child = m_button;
        w.positioned = false;
        layout->addWidget(new BottomActionWrapper(kit, w, this));
    }
}

} // namespace zanth::material_aid
