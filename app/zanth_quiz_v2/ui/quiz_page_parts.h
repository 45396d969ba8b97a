#pragma once

#include "zanth_common/ui/kit/zanth_app_bar.h"

#include <QString>

namespace zanth {
class ZanthEmptyResult;
} // namespace zanth

namespace zanth::quiz {

// The page's bar made anew in its layout's place: a bar measures its title's room once, for the
// title it is made with.
ZanthAppBar* renewAppBar(KitContext& kit, QWidget* page, ZanthAppBar* old, ZanthAppBar::Settings settings);

// The failure view of a quiz page: the picture and the text, named for tests and screen readers.
ZanthEmptyResult* quizFailureView(KitContext& kit, const QString& picture, const QString& text, const QString& name,
                                  QWidget* parent);

} // namespace zanth::quiz
