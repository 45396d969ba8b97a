#include "file_picker.h"

#include <QApplication>
#include <QFileDialog>

namespace zanth {

QString filePickerFilter(const FilePickRequest& request) {
    if (request.extensions.isEmpty())
        return QString();
    QStringList patterns;
    for (const QString& extension : request.extensions)
        patterns << QStringLiteral("*.") + extension;
    const QString name = request.filterName.isEmpty() ? QStringLiteral("Файлы") : request.filterName;
    return name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

QCoro::Task<QStringList> DesktopFilePicker::pick(FilePickRequest request) {
    QWidget* parent = QApplication::activeWindow();
    const QString filter = filePickerFilter(request);
    if (request.multiple)
        co_return QFileDialog::getOpenFileNames(parent, request.title, QString(), filter);
    const QString chosen = QFileDialog::getOpenFileName(parent, request.title, QString(), filter);
    co_return chosen.isEmpty() ? QStringList() : QStringList{chosen};
}

} // namespace zanth
