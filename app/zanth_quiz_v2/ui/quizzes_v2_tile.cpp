/*
 * Draws one quiz as a tappable card with a status tag, an arrow, a name and a description. The
 * constructor builds the fixed parts with empty texts; setItem() fills them and may be called
 * again to reuse the tile for another quiz. The tag is the exception: paintDecoration() creates
 * it, both when the status changes and when the theme does, because its colours are given at
 * creation.
 */
#include "quizzes_v2_tile.h"

#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_tag.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/quiz_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zanth::quiz {

namespace {

constexpr char32_t kForwardGlyph = 58828;
constexpr int kPadding = 16;
constexpr int kLineGap = 8;

// The active case leaves the switch and shares the last return, so a value outside the enum gets
// the active look too. statusText() is built the same way, which keeps colour and text in
// agreement.
const QuizStyle::Tag& tagOf(QuizV2ItemStatus status) {
    switch (status) {
    case QuizV2ItemStatus::outdated:
        return kQuizStyle.outdated;
    case QuizV2ItemStatus::completed:
        return kQuizStyle.completed;
    case QuizV2ItemStatus::active:
        break;
    }
    return kQuizStyle.active;
}

TextStyle nameStyle(const ZanthTheme& theme) { return theme.text(TextRole::bodyLarge).withSize(16); }

TextStyle descriptionStyle(const ZanthTheme& theme) {
    return theme.text(TextRole::bodyMedium).withColour(qcolor(theme.pick(kQuizStyle.description)));
}

} // namespace

QString QuizzesV2Tile::statusText(QuizV2ItemStatus status) {
    switch (status) {
    case QuizV2ItemStatus::outdated:
        return QStringLiteral("Завершено");
    case QuizV2ItemStatus::completed:
        return QStringLiteral("Пройдено");
    case QuizV2ItemStatus::active:
        break;
    }
    return QStringLiteral("Новое");
}

QuizzesV2Tile::QuizzesV2Tile(KitContext& kit, QWidget* parent) : QWidget(parent), m_kit(kit) {
    setObjectName(QStringLiteral("QuizzesV2Page__tile"));
    auto* outer = new QVBoxLayout(this);
    // The gap to the next tile is part of this tile's bottom margin, so a list that stacks tiles
    // needs no spacing of its own.
    outer->setContentsMargins(24, 0, 24, kGap);
    m_surface = new InkSurface(this);
    m_surface->setObjectName(QStringLiteral("QuizzesV2TileSurface"));
    outer->addWidget(m_surface);
    auto* column = new QVBoxLayout(m_surface);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(kLineGap);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    // Holds the place of the tag in the top row. A tag made later is added to this widget's layout
    // and so lands left of the stretch without touching the row.
    m_tagHolder = new QWidget(m_surface);
    auto* tagLayout = new QHBoxLayout(m_tagHolder);
    tagLayout->setContentsMargins(0, 0, 0, 0);
    top->addWidget(m_tagHolder, 0, Qt::AlignLeft | Qt::AlignVCenter);
    top->addStretch(1);
    auto* arrow = new GlyphIcon(ZanthTheme::iconFamily(), kForwardGlyph, 16, qcolor(kit.theme().colors().icon), m_surface);
    followThemeColour(kit, arrow, [](const ZanthTheme& t) { return qcolor(t.colors().icon); });
    top->addWidget(arrow, 0, Qt::AlignVCenter);
    column->addLayout(top);
    m_name = themedText(kit, QString(), nameStyle, m_surface);
    m_name->setObjectName(QStringLiteral("QuizzesV2TileName"));
    m_name->setMaxLines(2);
    column->addWidget(m_name);
    m_description = themedText(kit, QString(), descriptionStyle, m_surface);
    m_description->setObjectName(QStringLiteral("QuizzesV2TileDescription"));
    m_description->setMaxLines(2);
    column->addWidget(m_description);
    followTheme(kit, this, [this](const ZanthTheme&) { paintDecoration(); });
}

// Safe to call before the first setItem(): with no status yet only the card is painted and no tag
// is made.
void QuizzesV2Tile::paintDecoration() {
    Decoration d;
    d.fill = qcolor(m_kit.theme().pick(kQuizStyle.tileFill));
    d.radii = CornerRadii::all(20);
    m_surface->setDecoration(d);
    if (m_status) {
        // The tag is made anew in the new theme's colours.
        const QuizV2ItemStatus status = *m_status;
        m_status.reset();
        // The pointer is null on the first run, where delete does nothing. Later it removes the
        // old tag, which also leaves the holder's layout, so there is never more than one tag.
        delete m_tag;
        const QuizStyle::Tag& tag = tagOf(status);
        ZanthTag::Settings s;
        s.text = statusText(status);
        s.background = qcolor(m_kit.theme().pick(tag.background));
        s.foreground = qcolor(m_kit.theme().pick(tag.foreground));
        m_tag = new ZanthTag(m_kit, s, m_tagHolder);
        m_tagHolder->layout()->addWidget(m_tag);
        m_status = status;
    }
}

void QuizzesV2Tile::setItem(const QuizV2ItemShort& item) {
    m_name->setText(item.name);
    const QString description = item.description.trimmed();
    m_description->setText(description);
    // A description of blanks only is empty after trimming, and its label is hidden so that it
    // leaves no empty line in the column.
    m_description->setVisible(!description.isEmpty());
    m_tagText = statusText(item.status);
    // The tag is rebuilt only for a new status. On the first call m_status is empty, which differs
    // from any status, so the tag is made then.
    if (m_status != item.status) {
        m_status = item.status;
        paintDecoration();
    }
    QStringList spoken{m_tagText, item.name, description};
    // Empty parts are dropped before joining. Without a description a new quiz reads "Новое, " and
    // its name, with no trailing comma.
    spoken.removeAll(QString());
    m_surface->setAccessibleName(spoken.join(QStringLiteral(", ")));
}

void QuizzesV2Tile::setOnTap(std::function<void()> tap) { m_surface->setOnTap(std::move(tap)); }

} // namespace zanth::quiz
