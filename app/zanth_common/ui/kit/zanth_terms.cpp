#include "zanth_terms.h"

#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zanth {

ZanthTerms::ZanthTerms(KitContext& kit, QStringList texts, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const TextStyle style = kit.theme().text(TextRole::bodyLarge).withColour(qcolor(kit.theme().colors().mutedOrLight));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        auto* row = new QHBoxLayout;
        row->setSpacing(4);
        auto* number = new TextView(QStringLiteral("%1.").arg(i + 1), style);
        number->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        auto* text = new TextView(texts[i], style);
        row->addWidget(number, 0, Qt::AlignTop);
        row->addWidget(text, 1, Qt::AlignTop);
        column->addLayout(row);
        m_rows.append(qMakePair(number, text));
    }
}

} // namespace zanth
