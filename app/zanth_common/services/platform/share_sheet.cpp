/*
 * Copies the shared content to the clipboard as one MIME object, then reports it through the
 * callback if one was given.
 */
#include "share_sheet.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace zanth {

void ClipboardShareSheet::share(const ShareContent& content) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    auto* data = new QMimeData;
    data->setText(content.text);
    if (content.picture) {
        const QImage image = QImage::fromData(*content.picture);
        if (!image.isNull())
            data->setImageData(image);
    }
    // Ownership of data passes to the clipboard here.
    clipboard->setMimeData(data);
    if (m_notify)
        m_notify(kCopiedText);
}

} // namespace zanth
