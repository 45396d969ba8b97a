#pragma once

#include "zanth_claims/models/claim_enums.h"
#include "zanth_claims/pages/claims_pages_context.h"

#include <QWidget>

class QVBoxLayout;

namespace zanth::claims {

// What the entry page shows for the claims list the user came from.
struct ClaimCreationEntryLook {
    QString title;
    std::optional<QString> picture;
    QString hint;
};
ClaimCreationEntryLook claimCreationEntryLook(std::optional<ClaimsEntryType> entry);
// A tile's picture (an asset path) and, on the certificates' tiles, its icon.
QString claimTypeTilePicture(ClaimType type);
char32_t claimTypeTileIcon(ClaimType type);

// Which claim to create within the entry: the offered types as tiles, the certificates in their
// two groups. Follows the offered types while open.
class ClaimCreationEntryPage : public QWidget {
    Q_OBJECT
public:
    explicit ClaimCreationEntryPage(ClaimsPagesContext context, QWidget* parent = nullptr);

    // The tiles' titles, top to bottom.
    QStringList tileTitles() const;

private:
    void rebuild();

    ClaimsPagesContext m_context;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_page = nullptr;
    QStringList m_titles;
};

} // namespace zanth::claims
