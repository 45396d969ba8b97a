/*
 * Builds two shared pieces of the quiz pages, the app bar and the failure view.
 */
#include "quiz_page_parts.h"

#include "zanth_common/ui/kit/zanth_empty_result.h"

#include <QLayout>

namespace zanth::quiz {

ZanthAppBar* renewAppBar(KitContext& kit, QWidget* page, ZanthAppBar* old, ZanthAppBar::Settings settings) {
    // A key set by the caller is kept.
    if (!settings.backButtonKey)
        settings.backButtonKey = QStringLiteral("appBarBackKey");
    auto* fresh = new ZanthAppBar(kit, std::move(settings), page);
    // Without an old bar or a layout, the new one is only a child of the page and the caller has
    // to place it.
    if (old && page->layout()) {
        page->layout()->replaceWidget(old, fresh);
        // replaceWidget leaves the old bar alive, so it is deleted here; the caller must go on
        // with the returned pointer.
        delete old;
    }
    return fresh;
}

ZanthEmptyResult* quizFailureView(KitContext& kit, const QString& picture, const QString& text, const QString& name,
                                  QWidget* parent) {
    ZanthEmptyResult::Settings empty;
    empty.picture = picture;
    empty.title = text;
    empty.semanticLabel = text;
    auto* view = new ZanthEmptyResult(kit, empty, parent);
    view->setObjectName(name);
    return view;
}

} // namespace zanth::quiz
