/*
 * Lays file tiles and an optional add tile out in a grid of square cells. The constructor creates
 * the children once, in display order; resizeEvent places them, and heightForWidth works out the
 * height from the same cell formula, so the two must change together. The withStorageFiles
 * factories get read-only tiles by leaving the remove and add callbacks empty.
 */
#include "attached_files_view.h"

#include "zanth_common/ui/primitives/accessible_role.h"
#include "zanth_common/ui/primitives/decoration.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace zanth {

namespace {

// The last cell of the grid: a left click, Return, Enter or Space runs the add callback.
class afAddTile final : public QWidget {
public:
    afAddTile(std::function<void()> onAdd, QWidget* parent) : QWidget(parent), m_onAdd(std::move(onAdd)) {
        setObjectName(QStringLiteral("addFile"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(QStringLiteral("Добавить файл"));
        accessible::setRole(this, QAccessible::Button);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(decoration::shape(QRectF(rect()), CornerRadii::all(12)), qcolor(kFileTileStyle.addTile));
        glyph::paint(painter, QRectF(rect()), AttachedAndStorageFilesView::addGlyph, 24, qcolor(kFileTileStyle.addGlyph),
                     ZanthTheme::iconFamily());
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The release must fall inside the tile, so a press can still be called off by dragging
        // away before letting go.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onAdd)
            m_onAdd();
    }
    void keyPressEvent(QKeyEvent* event) override {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) &&
            m_onAdd) {
            m_onAdd();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    std::function<void()> m_onAdd;
};

} // namespace

AttachedAndStorageFilesView::AttachedAndStorageFilesView(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit) {
    // The index passed on counts within its own list: with two stored files, the first new file
    // gets 0, not 2, and each remove callback can use it on its own list.
    for (int i = 0; i < settings.storedFiles.size(); ++i) {
        const AttachedFile& file = settings.storedFiles[i];
        m_tiles << new ZanthFileWrapper(kit, file, i, settings.onTap, settings.onRemoveStored,
                                        file.fileStatus == FileStatus::error, this);
    }
    for (int i = 0; i < settings.newFiles.size(); ++i) {
        const AttachedFile& file = settings.newFiles[i];
        // A new file counts as failed by being in failedFiles, a stored one by its own status.
        m_tiles << new ZanthFileWrapper(kit, file, i, settings.onTap, settings.onRemoveNew,
                                        settings.failedFiles.contains(file), this);
    }
    if (settings.onAdd)
        m_add = new afAddTile(settings.onAdd, this);
}

AttachedAndStorageFilesView* AttachedAndStorageFilesView::withStorageFiles(KitContext& kit,
                                                                           const QList<StorageFile>& files,
                                                                           const QString& storageBase,
                                                                           ZanthFileWrapper::OnTap onPressed,
                                                                           QWidget* parent) {
    Settings settings;
    for (const StorageFile& file : files)
        settings.storedFiles << file.asAttachedFile(storageBase);
    settings.onTap = std::move(onPressed);
    // Read-only: the error flag stays off.
    return new AttachedAndStorageFilesView(kit, settings, parent);
}

AttachedFilesView* AttachedFilesView::withStorageFiles(KitContext& kit, const QList<StorageFile>& files,
                                                       const QString& storageBase,
                                                       ZanthFileWrapper::OnTap onPressed, QWidget* parent) {
    Settings settings;
    for (const StorageFile& file : files)
        settings.storedFiles << file.asAttachedFile(storageBase);
    settings.onTap = std::move(onPressed);
    return new AttachedFilesView(kit, settings, parent);
}

int AttachedAndStorageFilesView::cellCount() const {
    return int(m_tiles.size()) + (m_add ? 1 : 0);
}

int AttachedAndStorageFilesView::heightForWidth(int width) const {
    // At a width of 336 the two gaps take 24 and a cell is 104. Widths below 24 would go negative
    // and are held at 0.
    const int cell = std::max(0, (width - (kColumns - 1) * kSpacing) / kColumns);
    // Rounds up: 4 cells give (4 + 2) / 3 = 2 rows, which at a cell of 104 are 2 * 104 + 12 = 220
    // high.
    const int rows = (cellCount() + kColumns - 1) / kColumns;
    // Without the test an empty grid would come out at -12, as one gap is taken off the row count.
    return rows == 0 ? 0 : rows * cell + (rows - 1) * kSpacing;
}

QSize AttachedAndStorageFilesView::sizeHint() const {
    return QSize(336, heightForWidth(336));
}

void AttachedAndStorageFilesView::resizeEvent(QResizeEvent*) {
    const int cell = std::max(0, (width() - (kColumns - 1) * kSpacing) / kColumns);
    // The order here is the order on screen, so the add tile goes in last.
    QList<QWidget*> cells;
    for (auto* tile : m_tiles)
        cells << tile;
    if (m_add)
        cells << m_add;
    // The remainder is the column and the quotient the row: index 4 lands in column 1 of row 1, at
    // (116, 116) for a cell of 104.
    for (int i = 0; i < cells.size(); ++i)
        cells[i]->setGeometry((i % kColumns) * (cell + kSpacing), (i / kColumns) * (cell + kSpacing), cell,
                              cell);
}

} // namespace zanth
