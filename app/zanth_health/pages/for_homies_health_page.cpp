/*
 * Builds the page of one office as a single widget tree inside the app bar frame: a title if the
 * office has one, the markdown description, then a tile for each recommendation. The constructor
 * sets up the outer layout and calls rebuild(), and the theme callback calls it again, so pointers
 * to the inner views hold only until the next rebuild. Taps leave the page through the context's
 * callbacks, and each is tested before use because the context may leave it empty.
 */
#include "for_homies_health_page.h"

#include "zanth_common/ui/kit/app_bar_central_notifications.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_cms_content_page_wrapper.h"
#include "zanth_common/ui/kit/zanth_generated_menu_list_tile.h"
#include "zanth_common/ui/kit/zanth_markdown_content.h"
#include "zanth_common/ui/kit/zanth_modal_bottom_sheet_info.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_health/ui/health_item_skeleton.h"

#include <QVBoxLayout>

namespace zanth::health {

ForHomiesHealthPage::ForHomiesHealthPage(HealthPagesContext context, CmsHealth item, QWidget* parent)
    : QWidget(parent), m_c(std::move(context)), m_item(std::move(item)) {
    setObjectName(QStringLiteral("ForHomiesHealthPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The outer layout has to exist by now, as rebuild() puts the new frame into layout().
    rebuild();
    followTheme(*m_c.kit, this, [this](const ZanthTheme&) { rebuild(); });
}

// The sheet is made without a parent, so whoever receives it has to take it over.
QWidget* ForHomiesHealthPage::recommendationSheet(KitContext& kit, const CmsHealthItem& item) {
    ZanthModalBottomSheetInfo::Settings s;
    s.title = item.title;
    s.text = item.content;
    auto* sheet = new ZanthModalBottomSheetInfo(kit, s);
    sheet->setObjectName(QStringLiteral("ForHomiesHealthPage__sheet"));
    return sheet;
}

void ForHomiesHealthPage::rebuild() {
    KitContext& kit = *m_c.kit;
    // On the first pass the frame is null and the delete does nothing. The title pointer is
    // cleared because an office without a title makes no new one, while the heading is set anew on
    // every pass.
    delete m_frame;
    m_frame = nullptr;
    m_title = nullptr;
    m_recommendations.clear();
    ZanthCmsContentPageWrapper::Settings s;
    s.title = m_item.category();
    s.titleMaxLines = 1;
    auto* gap = new QWidget;
    gap->setFixedWidth(8);
    s.actions = {new AppBarCentralNotifications(kit), gap};
    s.contentPadding = QMargins(24, 0, 24, 0);
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("ForHomiesHealthPage__column"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!m_item.title.isEmpty()) {
        column->addSpacing(24);
        m_title = new TextView(m_item.title, kit.theme().text(TextRole::headlineSmall), body);
        m_title->setObjectName(QStringLiteral("ForHomiesHealthPage__title"));
        m_title->setMaxLines(0);
        m_title->setAccessibleName(m_item.title);
        column->addWidget(m_title);
    }
    ZanthMarkdownContent::Settings md;
    // An office without attributes still gets its description widget, with empty text.
    md.text = m_item.attributes ? m_item.attributes->content : QString();
    md.imageMode = MarkdownImageMode::standart;
    md.imageHeight = 196;
    md.backendContent = true;
    md.padding = QMargins(0, 16, 0, 16);
    // The lambda copies the gallery callback instead of capturing the page. A tap that brings no
    // start index opens the gallery at 0.
    md.onImageTap = [open = m_c.openGallery](QWidget*, const QStringList& urls, std::optional<int> start) {
        if (open)
            open(urls, start.value_or(0));
    };
    auto* description = new ZanthMarkdownContent(kit, md, body);
    description->setObjectName(QStringLiteral("ForHomiesHealthPage__description"));
    column->addWidget(description);

    auto* block = new QWidget(body);
    block->setObjectName(QStringLiteral("ForHomiesHealthPage__items"));
    auto* items = new QVBoxLayout(block);
    // The room below the last tile grows with the context's padding: a bottomPadding of 20 gives a
    // margin of 52.
    items->setContentsMargins(0, 0, 0, m_c.bottomPadding + 32);
    items->setSpacing(8);
    const QString headingText = QStringLiteral("Методические рекомендации");
    m_heading = new TextView(
        headingText, kit.theme().text(TextRole::titleSmall).withColour(qcolor(kit.theme().colors().mutedOrLight)), block);
    m_heading->setAccessibleName(headingText);
    items->addWidget(m_heading);
    const QList<CmsHealthItem> recommendations = m_item.items();
    for (int i = 0; i < recommendations.size(); ++i) {
        ZanthGeneratedMenuListTile::Options o;
        o.index = i;
        o.title = recommendations[i].title;
        o.outlined = true;
        // The recommendation is copied into the tile, but the kit is held by reference and must
        // outlive it. The sheet is made only when there is a callback to take it, so none is left
        // without an owner.
        o.onTap = [show = m_c.showSheet, &kit, recommendation = recommendations[i]] {
            if (show)
                show(recommendationSheet(kit, recommendation));
        };
        auto* row = new ZanthGeneratedMenuListTile(kit, o, block);
        row->setObjectName(QStringLiteral("ForHomiesHealthPage__item"));
        nameStops(row, recommendations[i].title);
        items->addWidget(row);
        m_recommendations.append(row);
    }
    column->addWidget(block);
    // The stretch takes the spare height, which keeps short content at the top.
    column->addStretch(1);
    s.content = body;
    m_frame = new ZanthCmsContentPageWrapper(kit, std::move(s), this);
    m_frame->setObjectName(QStringLiteral("ForHomiesHealthPage__frame"));
    static_cast<QVBoxLayout*>(layout())->addWidget(m_frame);
    // A child made after its parent is visible starts hidden, as happens on a theme change, so the
    // frame is shown explicitly.
    m_frame->show();
}

} // namespace zanth::health
