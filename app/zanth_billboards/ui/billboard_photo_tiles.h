#pragma once

#include "zanth_common/ui/primitives/ink_surface.h"

#include "zanth_common/models/files/picked_file.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace zanth {
class KitContext;
}

namespace zanth::billboards {

// One photo of an ad's form, cropped to its square: the cover fully drawn with "Обложка" on it,
// any other at half opacity.
struct BillboardPhotoTileSettings {
    QString objectName;
    // A local file's or the storage's address.
    QString source;
    bool pickedFile = false;
    // The file's name, which the tile is read by.
    QString name;
    bool isCover = false;
    int size = 150;
    // None: a tap does nothing.
    std::function<void()> onTap;
    // None: no delete button.
    std::function<void()> onDelete;
};

InkSurface* billboardPhotoTile(KitContext& kit, const BillboardPhotoTileSettings& settings, QWidget* parent);

// Opens the picker and hands what was picked to `add`, unless `owner` went in between.
void pickBillboardPhotos(QObject* owner, std::function<QCoro::Task<QStringList>()> pick,
                         std::function<QCoro::Task<void>(QList<PickedFile>)> add);

// The dashed square that opens the photo picker.
class BillboardAddPhotoTile : public InkSurface {
public:
    BillboardAddPhotoTile(KitContext& kit, int size, int radius, std::function<void()> tap, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitContext& m_kit;
    int m_radius;
};

} // namespace zanth::billboards
