#pragma once

#include "kit_context.h"

#include <QWidget>

namespace zanth {

enum class DraftViewMode { full, icon, withoutBackground };
// Where the picture button puts its draft mark.
enum class DraftPosition { topRight, bottomRight };

// The mark of content that is not published yet: a green box with "ЧЕРНОВИК" and the draft
// glyph, the box with the glyph alone, or the green glyph and "Черновик" without a box.
class ZanthDraft : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t kDraftGlyph = 59600;
    static constexpr char32_t kPlainGlyph = 59450;

    ZanthDraft(KitContext& kit, DraftViewMode mode = DraftViewMode::full, QWidget* parent = nullptr);
    static ZanthDraft* full(KitContext& kit) { return new ZanthDraft(kit, DraftViewMode::full); }
    static ZanthDraft* icon(KitContext& kit) { return new ZanthDraft(kit, DraftViewMode::icon); }

    DraftViewMode mode() const { return m_mode; }
    QString text() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitContext& m_kit;
    DraftViewMode m_mode;
};

} // namespace zanth
