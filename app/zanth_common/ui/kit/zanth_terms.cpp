/*
 * Builds one row per text, with its number in front, and keeps both views of each row in list
 * order. Number and text share one style function, which works out the look from the theme it is
 * handed.
 */
#include "zanth_terms.h"

#include "theme_follow.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zanth {

ZanthTerms::ZanthTerms(KitContext& kit, QStringList texts, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const auto style = [](const ZanthTheme& theme) {
        return theme.text(TextRole::bodyLarge).withColour(qcolor(theme.colors().mutedOrLight));
    };
    for (qsizetype i = 0; i < texts.size(); ++i) {
        auto* row = new QHBoxLayout;
        row->setSpacing(4);
        auto* number = themedText(kit, QStringLiteral("%1.").arg(i + 1), style, nullptr);
        // The number keeps its own width and the text takes the rest, so wrapped lines stay clear
        // of the number.
        number->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        auto* text = themedText(kit, texts[i], style, nullptr);
        row->addWidget(number, 0, Qt::AlignTop);
        row->addWidget(text, 1, Qt::AlignTop);
        column->addLayout(row);
        m_rows.append(qMakePair(number, text));
    }
}

} // namespace zanth
