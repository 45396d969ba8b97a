#pragma once

#include "kit_context.h"

#include <QWidget>

namespace zanth {

enum class DraftViewMode { full, icon, withoutBackground };
// Which corner of a picture tile holds its draft mark.
enum class DraftPosition { topRight, bottomRight };

// The mark of content that is not published yet: a green box with "ЧЕРНОВИК" and the draft glyph,
// the glyph alone in the box, or a green glyph and "Черновик" without a box.
class ZanthDraft : public QWidget {
    Q_OBJECT
public:
    explicit ZanthDraft(KitContext& kit, DraftViewMode mode = DraftViewMode::full, QWidget* parent = nullptr);
    static ZanthDraft* full(KitContext& kit, QWidget* parent = nullptr);
    static ZanthDraft* icon(KitContext& kit, QWidget* parent = nullptr);

    DraftViewMode mode() const { return m_mode; }
    // The text shown, empty in the icon mode.
    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitContext& m_kit;
    DraftViewMode m_mode;
};

} // namespace zanth
