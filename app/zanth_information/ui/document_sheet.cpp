#include "document_sheet.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <QVBoxLayout>

namespace zanth::information {

DocumentSheet::DocumentSheet(KitContext& kit, const QString& title, const QString& text, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("InformationDocumentSheet"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 32);
    layout->setSpacing(16);
    auto* heading = themedText(kit, title, [](const ZanthTheme& t) { return t.text(TextRole::headlineSmall); }, this);
    heading->setAccessibleName(title);
    auto* body = themedText(kit, text, [](const ZanthTheme& t) { return t.text(TextRole::bodyLarge); }, this);
    body->setAccessibleName(text);
    layout->addWidget(heading);
    layout->addWidget(body);
    layout->addStretch();
}

} // namespace zanth::information
