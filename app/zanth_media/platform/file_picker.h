#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

namespace zanth {

// What one open-file dialog asks for.
struct FilePickRequest {
    QString title;
    // Lower case, without the dot; empty: any file.
    QStringList extensions;
    // The filter's caption in the dialog ("Изображения", "Аудио", "Файлы").
    QString filterName;
    bool multiple = true;
};

// The computer's open-file dialog. Tests hand in a scripted one.
class FilePicker {
public:
    virtual ~FilePicker() = default;
    // The chosen paths in the dialog's order; empty when the user cancelled. May throw when the
    // dialog cannot be shown.
    virtual QCoro::Task<QStringList> pick(FilePickRequest request) = 0;
};

// The filter text of a request: "Изображения (*.jpg *.png)"; "" for any file.
QString filePickerFilter(const FilePickRequest& request);

// Qt's own file dialog, modal to the active window.
class DesktopFilePicker final : public FilePicker {
public:
    QCoro::Task<QStringList> pick(FilePickRequest request) override;
};

} // namespace zanth
