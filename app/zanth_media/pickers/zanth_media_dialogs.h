#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>

namespace zanth {

class KitContext;
class ZanthModals;

// The title every attachment file dialog carries.
QString attachFilePickerTitle();

// One audio file (wav, flac, mp3, m4a) from the computer; empty when the user chose none or the
// file is gone.
QCoro::Task<QStringList> showAttachAudioFilePicker();
// One picture (jpg, png, jpeg) from the computer; empty when the user chose none.
QCoro::Task<QStringList> showAttachSingleImageFilePicker();

// What the computer lets the program read of the user's files.
enum class StorageAccess { granted, limited, denied };

// The asking around a permission: the alerts before asking ("Продолжить") and after a refusal
// ("Разрешить"). Each completes when it closes. `openSettings` is what "Разрешить" does after the
// dialog closed; none: it only closes.
struct MediaAccessDialogs {
    static QString microphoneText();
    static QCoro::Task<void> showAllowAccessToMicro(KitContext& kit, ZanthModals& modals, QString description = microphoneText(),
                                                    std::function<void()> openSettings = {});
    static QCoro::Task<void> showAllowAccessToAudioFiles(KitContext& kit, ZanthModals& modals, std::function<void()> openSettings = {});
    // True only for "Продолжить".
    static QCoro::Task<bool> showAccessToStorageAlert(KitContext& kit, ZanthModals& modals, QString appName);
};

} // namespace zanth
