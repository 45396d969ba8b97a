#pragma once

#include "zanth_common/models/files/storage_file.h"
#include "zanth_file_wrapper.h"

#include <QList>
#include <QWidget>

namespace zanth {

// Attached files in a grid of three columns, 12 apart both ways, as high as its rows: the stored
// files (read-only, or with their remove button), then the newly picked ones, then the add tile.
class AttachedAndStorageFilesView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumns = 3;
    static constexpr int kSpacing = 12;
    static constexpr char32_t addGlyph = 59404;

    struct Settings {
        QList<AttachedFile> newFiles;
        // Value-equal files among the new ones failed to upload.
        QList<AttachedFile> failedFiles;
        QList<AttachedFile> storedFiles;
        ZanthFileWrapper::OnRemove onRemoveNew;
        ZanthFileWrapper::OnRemove onRemoveStored;
        std::function<void()> onAdd;
        ZanthFileWrapper::OnTap onTap;
    };

    AttachedAndStorageFilesView(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    // The stored files turned into attached files, without remove buttons.
    static AttachedAndStorageFilesView* withStorageFiles(KitContext& kit, const QList<StorageFile>& files,
                                                         const QString& storageBase,
                                                         ZanthFileWrapper::OnTap onPressed = {},
                                                         QWidget* parent = nullptr);

    const QList<ZanthFileWrapper*>& tiles() const { return m_tiles; }
    // Null without an add callback.
    QWidget* addTile() const { return m_add; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int cellCount() const;
    KitContext& m_kit;
    QList<ZanthFileWrapper*> m_tiles;
    QWidget* m_add = nullptr;
};

// The read-only grid of files already stored on the server: one tile each, in order, without
// remove buttons and never greyed.
class AttachedFilesView : public AttachedAndStorageFilesView {
    Q_OBJECT
public:
    static AttachedFilesView* withStorageFiles(KitContext& kit, const QList<StorageFile>& files,
                                               const QString& storageBase,
                                               ZanthFileWrapper::OnTap onPressed = {},
                                               QWidget* parent = nullptr);

private:
    using AttachedAndStorageFilesView::AttachedAndStorageFilesView;
};

} // namespace zanth
