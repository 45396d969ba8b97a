#pragma once

#include <QString>

class QVBoxLayout;
class QWidget;

namespace zanth {

class CmsSearchByTagStateBase;
class KitContext;
class OncePerTurn;
class ZanthAppBar;

// The frame of a page of content under one tag: a column without margins under an app bar titled
// by the tag, and the page's rebuild asked (once a turn, through its turn) whenever its store's
// loading flag, count or error changes and after every switch of the theme. The page adds its body
// to the column, builds it the first time and starts its store.
struct TagPageFrame {
    QVBoxLayout* column = nullptr;
    ZanthAppBar* bar = nullptr;
};

TagPageFrame frameTagPage(QWidget& page, KitContext& kit, const QString& title, CmsSearchByTagStateBase& state,
                          OncePerTurn& turn);

} // namespace zanth
