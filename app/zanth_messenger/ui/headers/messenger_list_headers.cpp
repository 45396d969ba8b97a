/*
 * Builds the small fixed pieces that divide and head lists: a section header with an optional
 * toggle, a plain group title and an accent-coloured action row. Their text and icon colours are
 * given as functions of the theme and handed to the follow helpers, instead of being fixed at
 * creation. A SectionHeader keeps its constructor arguments so that pinnedCopy() can build a
 * second header that acts the same. It does not change its own expanded state: the toggle only
 * calls the owner's callback.
 */
#include "messenger_list_headers.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace zanth::messenger {

namespace {

// Shared by the headers, titles and action rows, so their left edges line up in one list.
constexpr int kHeaderSideInset = 24;

// The toggle reacts to a click and to Enter, as a text button.
class HeaderToggleText : public TextView {
public:
    // Tab reaches the text but a click does not give it focus. The visible word is also its
    // accessible name.
    HeaderToggleText(const QString& text, const TextStyle& style, std::function<void()> onTap)
        : TextView(text, style), m_onTap(std::move(onTap)) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setAccessibleName(text);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // A release outside the rectangle does nothing, so dragging off the text cancels the tap.
        // The callback runs last, and nothing of this widget is read after it.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }
    void keyPressEvent(QKeyEvent* event) override {
        // Without a callback these keys go to the base class like any other key, instead of being
        // swallowed.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
             event->key() == Qt::Key_Space) &&
            m_onTap)
            m_onTap();
        else
            TextView::keyPressEvent(event);
    }

private:
    std::function<void()> m_onTap;
};

} // namespace

// The toggle is copied into m_onToggle before the argument is moved into the toggle text below.
// Both copies are needed: one for this header's taps, one for pinnedCopy().
SectionHeader::SectionHeader(KitContext& kit, QString title, std::optional<int> count,
                             std::function<void()> toggle, bool expanded, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_titleText(title), m_count(count), m_onToggle(toggle),
      m_expanded(expanded) {
    setObjectName(QStringLiteral("searchSectionHeader"));
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kHeaderSideInset, 0, kHeaderSideInset, 0);
    row->setSpacing(12);
    const ZanthTheme& theme = kit.theme();
    // The empty style is only a start value; the real one comes from the theme function below.
    m_title = new TextView(titleText(title, count), TextStyle{});
    followThemeStyle(kit, m_title, [](const ZanthTheme& now) {
        return now.text(TextRole::titleSmall).withColour(qcolor(now.colors().typographyGrey));
    });
    m_title->setObjectName(QStringLiteral("searchSectionTitle"));
    m_title->setMaxLines(1);
    m_title->setEllipsis(true);
    // The title has all the stretch and the toggle none, so a long title is cut with an ellipsis
    // and the toggle keeps its width.
    row->addWidget(m_title, 1, Qt::AlignVCenter);
    if (toggle) {
        m_toggle = new HeaderToggleText(
            expanded ? QStringLiteral("Свернуть") : QStringLiteral("Все"),
            theme.text(TextRole::bodyMedium).withColour(qcolor(theme.colors().accentText)),
            std::move(toggle));
        followThemeStyle(kit, m_toggle, [](const ZanthTheme& now) {
            return now.text(TextRole::bodyMedium).withColour(qcolor(now.colors().accentText));
        });
        m_toggle->setObjectName(QStringLiteral("searchSectionToggle"));
        row->addWidget(m_toggle, 0, Qt::AlignVCenter);
    }
}

QString SectionHeader::titleText(const QString& title, std::optional<int> count) {
    // Only a missing count leaves out the parentheses: "A" with 3 gives "A (3)", and with 0 it
    // gives "A (0)".
    return count ? title + QStringLiteral(" (") + QString::number(*count) + QLatin1Char(')') : title;
}

QString SectionHeader::shownTitle() const {
    return m_title->text();
}

// Goes through the normal constructor with the kept arguments, then changes the object name so
// that the two headers can be told apart. The copy belongs to the given parent, not to this
// header.
SectionHeader* SectionHeader::pinnedCopy(QWidget* parent) const {
    auto* copy = new SectionHeader(m_kit, m_titleText, m_count, m_onToggle, m_expanded, parent);
    copy->setObjectName(QStringLiteral("pinnedSectionHeader"));
    copy->setPinned(true);
    return copy;
}

void SectionHeader::setPinned(bool pinned) {
    if (m_pinned == pinned)
        return;
    m_pinned = pinned;
    update();
}

// Only the background is drawn here, since the title and toggle are child widgets painted on top.
// The colour is read at each paint, so a repaint picks up the current theme.
void SectionHeader::paintEvent(QPaintEvent*) {
    if (!m_pinned)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), qcolor(m_kit.theme().colors().background));
}

// The text is not changed here, so the caller passes it in the case it should have. The holder has
// no parent until the caller places it.
QWidget* makeSectionTitle(KitContext& kit, const QString& text) {
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("sectionTitle"));
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(kHeaderSideInset, 20, kHeaderSideInset, 8);
    auto* title = themedText(
        kit, text,
        [](const ZanthTheme& theme) {
            return theme.text(TextRole::labelMedium).withSize(12).withColour(qcolor(theme.colors().typographyGrey));
        },
        nullptr);
    title->setObjectName(QStringLiteral("sectionTitleText"));
    row->addWidget(title);
    return holder;
}

ZanthListTile* makeAccentActionRow(KitContext& kit, char32_t glyph, const QString& text,
                                   std::function<void()> onTap, std::optional<QString> semanticId) {
    const auto green = [](const ZanthTheme& theme) { return qcolor(theme.colors().accentText); };
    // Captures the colour function by value, so the style function stays valid if it is kept after
    // this call returns. Each function serves twice, for the first value and for following the
    // theme.
    const auto style = [green](const ZanthTheme& theme) {
        return theme.text(TextRole::bodyLarge).withWeight(500).withColour(green(theme));
    };
    ZanthListTile::Settings row;
    auto* icon = new GlyphIcon(ZanthTheme::iconFamily(), glyph, 16, green(kit.theme()));
    followThemeColour(kit, icon, green);
    row.leading = icon;
    row.indentLeading = 16;
    row.value = text;
    row.valueTextStyle = style(kit.theme());
    row.onTap = std::move(onTap);
    row.padding = QMargins(kHeaderSideInset, 14, kHeaderSideInset, 14);
    row.semanticLabelValue = semanticId;
    auto* tile = new ZanthListTile(kit, std::move(row));
    followThemeStyle(kit, tile->valueView(), style);
    // The size hint becomes the upper limit for the height, so the row does not stretch in a tall
    // layout.
    tile->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    if (semanticId)
        tile->setObjectName(*semanticId);
    return tile;
}

} // namespace zanth::messenger
