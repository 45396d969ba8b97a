#pragma once

#include <QString>

class QWidget;

namespace zanth {
class KitContext;
class TextView;
class ZanthModals;
} // namespace zanth

namespace zanth::messenger {

// The room details header's parts, shared with the pictures of the messenger tour.

// A section's title in capitals over its text ("ОПИСАНИЕ", "ПРАВИЛА", "ССЫЛКА").
TextView* detailsSectionTitle(KitContext& kit, const QString& title);
// A titled section of the header: the title over the text, its web and mail addresses tappable.
QWidget* detailsSection(KitContext& kit, ZanthModals* modals, const QString& title, const QString& text);

} // namespace zanth::messenger
