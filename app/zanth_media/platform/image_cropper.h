#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

namespace zanth {

class KitContext;
class ZanthModals;

// Crops a picked picture to a square under a round frame.
class ImageCropper {
public:
    virtual ~ImageCropper() = default;
    // The cropped picture's file, or none when the user refused or the picture cannot be read.
    virtual QCoro::Task<std::optional<QString>> crop(QString source) = 0;
};

// Our own dialog (ImageCropDialog) over the window; the square is written as a JPEG of quality
// 50 under a name of its own in the attachments folder (or `folder`).
class DialogImageCropper final : public ImageCropper {
public:
    static constexpr int kJpegQuality = 50;

    DialogImageCropper(KitContext& kit, ZanthModals& modals, QString folder = {});
    QCoro::Task<std::optional<QString>> crop(QString source) override;

private:
    KitContext& m_kit;
    ZanthModals& m_modals;
    QString m_folder;
};

} // namespace zanth
