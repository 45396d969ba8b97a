/*
 * Loads a picture, lets the user choose a square in a dialog, and writes that square as a JPEG.
 * The dialog hands its square over through shared state, which is read after the wait for the
 * dialog ends. Failures to read, prepare the folder or write are logged and give none, as does
 * closing without a square.
 */
#include "image_cropper.h"

#include "zanth_common/services/files/download_attachment.h"
#include "zanth_common/services/version/private_folder.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_media/ui/image_crop_dialog.h"

#include <QDir>
#include <QImageReader>
#include <QImageWriter>
#include <QLoggingCategory>
#include <QPointer>
#include <QUuid>

#include <memory>

namespace zanth {

namespace {
Q_LOGGING_CATEGORY(lcCropper, "lumo.cropper")
} // namespace

DialogImageCropper::DialogImageCropper(KitContext& kit, ZanthModals& modals, QString folder)
    : m_kit(kit), m_modals(modals), m_folder(std::move(folder)) {}

QCoro::Task<std::optional<QString>> DialogImageCropper::crop(QString source) {
    QImageReader reader(source);
    // Applies the orientation stored in the file, so a photo taken sideways is cropped and saved
    // upright.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        qCWarning(lcCropper) << "the picture cannot be read:" << reader.errorString();
        co_return std::nullopt;
    }
    QPointer<ZanthModals> modals(&m_modals);
    KitContext* kit = &m_kit;
    auto result = std::make_shared<QImage>();
    // The callback is built before the dialog pointer exists, so it reads the pointer from this
    // shared slot, filled right after construction.
    auto shown = std::make_shared<QPointer<QWidget>>();
    auto* dialog = new ImageCropDialog(m_kit, image, [kit, result, shown](QImage square) {
        *result = std::move(square);
        if (*shown)
            modalPop(*kit, *shown);
    });
    *shown = dialog;
    auto showing = m_modals.showDialog(dialog);
    co_await std::move(showing);
    // A null image means the dialog closed without accepting a square.
    if (!modals || result->isNull())
        co_return std::nullopt;
    const QString folder = m_folder.isEmpty() ? attachmentsFolder() : m_folder;
    if (const auto why = private_folder::ensure(folder)) {
        qCWarning(lcCropper) << "no folder for the cropped picture:" << *why;
        co_return std::nullopt;
    }
    // The fresh UUID keeps one crop from overwriting another.
    const QString path = QDir(folder).filePath(QStringLiteral("crop-") +
                                               QUuid::createUuid().toString(QUuid::WithoutBraces) +
                                               QStringLiteral(".jpg"));
    QImageWriter writer(path, "jpg");
    writer.setQuality(kJpegQuality);
    // JPEG has no transparency, so the square is converted to an opaque format first.
    if (!writer.write(result->convertToFormat(QImage::Format_RGB32))) {
        qCWarning(lcCropper) << "the cropped picture was not written:" << writer.errorString();
        co_return std::nullopt;
    }
    co_return path;
}

} // namespace zanth
