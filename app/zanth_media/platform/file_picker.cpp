/*
 * Turns a request into Qt's filter text and shows the matching open-file dialog over the active
 * window. The static QFileDialog calls return only once the dialog closes, so pick finishes
 * without suspending.
 */
#include "file_picker.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace zanth {

QString filePickerFilter(const FilePickRequest& request) {
    // An empty filter makes Qt list files of any kind. Extensions pdf and doc without a caption
    // give "Файлы (*.pdf *.doc)".
    if (request.extensions.isEmpty())
        return QString();
    QStringList patterns;
    for (const QString& extension : request.extensions)
        patterns << QStringLiteral("*.") + extension;
    const QString name = request.filterName.isEmpty() ? QStringLiteral("Файлы") : request.filterName;
    return name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

namespace {

// The user's pictures, or home: never the folder the program happened to start in.
QString startFolder() {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Qt may name a pictures folder that does not exist, hence the check on disk.
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir())
        return pictures;
    return QDir::homePath();
}

} // namespace

QCoro::Task<QStringList> DesktopFilePicker::pick(FilePickRequest request) {
    QWidget* parent = QApplication::activeWindow();
    const QString filter = filePickerFilter(request);
    const QString folder = startFolder();
    if (request.multiple)
        co_return QFileDialog::getOpenFileNames(parent, request.title, folder, filter);
    const QString chosen = QFileDialog::getOpenFileName(parent, request.title, folder, filter);
    // A cancelled dialog gives an empty string, which must not become a list holding one empty
    // path.
    co_return chosen.isEmpty() ? QStringList() : QStringList{chosen};
}

} // namespace zanth
