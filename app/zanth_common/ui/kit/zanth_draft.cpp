#include "zanth_draft.h"

#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QHBoxLayout>
#include <QPainter>

namespace zanth {

namespace {

constexpr char32_t draftBoxGlyph = 59600;
constexpr char32_t draftPlainGlyph = 59450;

} // namespace

ZanthDraft::ZanthDraft(KitContext& kit, DraftViewMode mode, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_mode(mode) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const ThemeColors& c = kit.theme().colors();
    const QColor green = qcolor(c.brandGreen);
    const QColor white = qcolor(c.white);
    auto* row = new QHBoxLayout(this);
    row->setSpacing(0);
    row->setSizeConstraint(QLayout::SetFixedSize);
    const QString family = ZanthTheme::iconFamily();
    switch (mode) {
    case DraftViewMode::full: {
        row->setContentsMargins(6, 6, 6, 6);
        row->addSpacing(2);
        TextStyle style =
            kit.theme().text(TextRole::bodyLarge).withSize(10).withWeight(700).withLetterSpacing(1.7);
        style.colour = white;
        auto* label = new TextView(QStringLiteral("ЧЕРНОВИК"), style);
        label->setSoftWrap(false);
        label->setObjectName(QStringLiteral("draftText"));
        row->addWidget(label, 0, Qt::AlignVCenter);
        row->addSpacing(8);
        row->addWidget(new GlyphIcon(family, draftBoxGlyph, 16, white), 0, Qt::AlignVCenter);
        row->addSpacing(2);
        break;
    }
    case DraftViewMode::icon:
        row->setContentsMargins(6, 6, 6, 6);
        row->addWidget(new GlyphIcon(family, draftBoxGlyph, 16, white));
        break;
    case DraftViewMode::withoutBackground: {
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(new GlyphIcon(family, draftPlainGlyph, 16, green), 0, Qt::AlignVCenter);
        row->addSpacing(8);
        TextStyle style = kit.theme().text(TextRole::bodyLarge).withSize(12);
        style.colour = green;
        auto* label = new TextView(QStringLiteral("Черновик"), style);
        label->setSoftWrap(false);
        label->setObjectName(QStringLiteral("draftText"));
        row->addWidget(label, 0, Qt::AlignVCenter);
        break;
    }
    }
}

ZanthDraft* ZanthDraft::full(KitContext& kit, QWidget* parent) {
    return new ZanthDraft(kit, DraftViewMode::full, parent);
}

ZanthDraft* ZanthDraft::icon(KitContext& kit, QWidget* parent) {
    return new ZanthDraft(kit, DraftViewMode::icon, parent);
}

QString ZanthDraft::text() const {
    const auto* label = findChild<TextView*>(QStringLiteral("draftText"));
    return label ? label->text() : QString();
}

void ZanthDraft::paintEvent(QPaintEvent*) {
    if (m_mode == DraftViewMode::withoutBackground)
        return;
    QPainter p(this);
    Decoration box;
    box.fill = qcolor(m_kit.theme().colors().brandGreen);
    box.radii = CornerRadii::all(4);
    decoration::paint(p, QRectF(rect()), box);
}

} // namespace zanth
