/*
 * Sets up the shared top of a page and routes the store's changes and theme switches into one
 * scheduled rebuild.
 */
#include "tag_page_frame.h"

#include "zanth_common/stores/base/cms_search_by_tag_state.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/bind/once_per_turn.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"

#include <QVBoxLayout>

namespace zanth {

TagPageFrame frameTagPage(QWidget& page, KitContext& kit, const QString& title, CmsSearchByTagStateBase& state,
                          OncePerTurn& turn) {
    TagPageFrame frame;
    frame.column = new QVBoxLayout(&page);
    frame.column->setContentsMargins(0, 0, 0, 0);
    frame.column->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = title;
    frame.bar = new ZanthAppBar(kit, bar, &page);
    frame.column->addWidget(frame.bar);
    // The handlers keep a reference to the turn, so it must live as long as they can fire. The
    // page is their context, and its destruction ends the theme connection.
    bind(&page, state.bindableIsLoading(), [&turn](bool) { turn.schedule(); });
    bind(&page, state.bindableDataCount(), [&turn](int) { turn.schedule(); });
    bind(&page, state.bindableError(), [&turn](const QString&) { turn.schedule(); });
    QObject::connect(&kit, &KitContext::themeChanged, &page, [&turn] { turn.schedule(); });
    return frame;
}

} // namespace zanth
