#pragma once

#include "zanth_billboards/models/billboard.h"
#include "zanth_billboards/ui/billboard_card.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {
class InkSurface;
class KitContext;
class TextView;
} // namespace zanth

namespace zanth::billboards {

// The cover's preview address: the file carrying the ad's coverId, with "/?preview=true";
// absent without files, without coverId or without a file of that id.
std::optional<QString> billboardTileCoverUrl(const Billboard& ad, const QString& storageBase);

// One row of the own ads: an 88 px card with the cover (or the empty picture), the title in two
// lines at most and the date; a shimmering card of the same size while it waits.
class BillboardTile : public BillboardCell {
    Q_OBJECT
public:
    static constexpr int kHeight = 88;
    static constexpr int kCoverSide = 72;

    BillboardTile(KitContext& kit, QString storageBase, QWidget* parent = nullptr);

    QSize sizeHint() const override { return QSize(320, kHeight); }

protected:
    void showAd(bool samePicture) override;

private:
    QWidget* m_coverBox = nullptr;
    QWidget* m_cover = nullptr;
    TextView* m_title = nullptr;
    TextView* m_date = nullptr;
};

// The shimmering 88 px card the own ads show while a page loads.
QWidget* billboardTileSkeleton(KitContext& kit, QWidget* parent);

} // namespace zanth::billboards
