#pragma once

#include "zanth_common/models/files/attached_file.h"
#include "zanth_common/ui/kit/kit_context.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {

class TextView;

// One attached file: a picture preview or a document icon with the name, an optional remove
// button and a size badge, outlined in the colour of the file's storage status (a file not yet
// stored has no outline; a failed one a grey outline and a faded picture).
class ZanthFileWrapper : public QWidget {
    Q_OBJECT
public:
    using OnTap = std::function<void(const AttachedFile& file)>;
    using OnRemove = std::function<void(const AttachedFile& file, int index)>;

    static constexpr char32_t removeGlyph = 59397;

    ZanthFileWrapper(KitContext& kit, AttachedFile file, int index, OnTap onTap = {}, OnRemove onRemove = {},
                     bool isError = false, QWidget* parent = nullptr);

    // The outline's colour; none for a file not yet stored.
    std::optional<QColor> borderColour() const;
    // The badge's text; empty without a size.
    QString sizeText() const;
    QWidget* removeButton() const { return m_remove; }
    QWidget* badge() const { return m_badge; }
    const AttachedFile& file() const { return m_file; }

    static QColor statusColour(FileStatus status);

    QSize sizeHint() const override { return QSize(100, 100); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    KitContext& m_kit;
    AttachedFile m_file;
    int m_index;
    OnTap m_onTap;
    OnRemove m_onRemove;
    bool m_isError;
    QWidget* m_preview = nullptr;
    QWidget* m_icon = nullptr;
    TextView* m_name = nullptr;
    QWidget* m_remove = nullptr;
    QWidget* m_badge = nullptr;
    QWidget* m_outline = nullptr;
};

} // namespace zanth
