#pragma once

#include "zanth_common/models/files/attached_file.h"
#include "zanth_common/models/settings_groups/ui_value_models.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace zanth {

class AttachFilesState;
class AttachedAndStorageFilesView;
class KitContext;
class TextView;
class ZanthActionButton;
class ZanthModals;

enum class AttachFilesNodeUiType { firstType, secondType };
enum class UploadTypes { photo, file };

// The attachments of one form, bound to its AttachFilesState: the hint, the grid of stored and
// new files (remove buttons, failure marks, the add tile), the red lines of the broken limits and
// the add button, which opens the file dialog or the camera-and-photos menu.
//
//     AttachFilesNode::Options options;
//     options.inlineAddButton = true;
//     options.showButtonCamera = true;
//     options.uploadTypes = {UploadTypes::photo};
//     auto* node = AttachFilesNode::withMaxFilesCountAndSizeDescription(state, hooks, options);
class AttachFilesNode : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t kAddButtonGlyph = 0xE83A;
    static constexpr char32_t kCameraGlyph = 0xE94D;
    static constexpr char32_t kPhotosGlyph = 0xE957;

    struct Options {
        // None: the built hint.
        std::optional<QString> description;
        double descriptionBottomPadding = 28;
        bool inlineAddButton = false;
        char32_t inlineAddButtonIcon = kAddButtonGlyph;
        QString inlineAddButtonTitle = QStringLiteral("Добавить");
        bool showButtonCamera = false;
        bool showDisabledButton = false;
        AttachFilesNodeUiType uiType = AttachFilesNodeUiType::firstType;
        QList<UploadTypes> uploadTypes{UploadTypes::photo, UploadTypes::file};
    };

    // What the control reaches beyond its store; mediaAttachHooks fills them in the program.
    struct Hooks {
        KitContext* kit = nullptr;
        // The photo menu and its snack bar; none: the menu does not open.
        ZanthModals* modals = nullptr;
        // ZanthMediaDialogs::goToPhotosSelectionPage; may throw (the snack bar says so).
        std::function<QCoro::Task<QStringList>(bool fromCamera)> pickPhotos;
        // A tapped tile: the viewers (goToOpenAttachedFiles); none: tiles do not open.
        std::function<void(const QList<AttachedFile>& files, int index)> openFiles;
        // The storage's address, for the stored files' pictures.
        QString storageBase;
    };

    static AttachFilesNode* withMaxFilesCountAndSizeDescription(AttachFilesState& state, Hooks hooks,
                                                                Options options, QWidget* parent = nullptr);
    AttachFilesNode(AttachFilesState& state, Hooks hooks, Options options, QWidget* parent = nullptr);

    // "Подойдут изображения в jpg, jpeg, png. Размер одного файла - не более 5 Мб. Общее количество
    // файлов - не более 3 шт."
    static QString builtDescription(const AttachFilesState& state);
    // The red lines of the broken limits, in their order.
    static QStringList warnings(const AttachFilesState& state);

    // The photo menu's entries (the menu adds its own "Отмена").
    QList<ActionData> photoMenuActions();
    // What the add button does: the menu, or the file dialog.
    void add();

    const Options& options() const { return m_options; }
    AttachedAndStorageFilesView* grid() const { return m_grid; }
    // Null while not shown.
    ZanthActionButton* addButton() const { return m_addButton; }
    QList<TextView*> warningViews() const { return m_warnings; }
    TextView* hint() const { return m_hint; }

private:
    void rebuild();
    void rebuildNow();
    QWidget* makeGrid();
    ZanthActionButton* makeAddButton(bool allowed);
    void addWarnings(QVBoxLayout* column, bool allowed);
    void addGap(QVBoxLayout* column, int height);
    void runPhotoEntry(bool fromCamera);
    QList<AttachedFile> shownFiles() const;

    AttachFilesState& m_state;
    Hooks m_hooks;
    Options m_options;
    QVBoxLayout* m_column = nullptr;
    AttachedAndStorageFilesView* m_grid = nullptr;
    ZanthActionButton* m_addButton = nullptr;
    TextView* m_hint = nullptr;
    QList<TextView*> m_warnings;
    bool m_rebuildQueued = false;
};

} // namespace zanth
