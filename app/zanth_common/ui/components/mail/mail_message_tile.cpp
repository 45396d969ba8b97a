/*
 * Shows one mailbox message as a row with sender, subject, date and unread dot, optionally wrapped
 * in swipe panes. The constructor builds the widget tree once from the message and the settings,
 * and setRead() later updates the read look. Both end in applyRead(), which derives the dot and
 * the font weights from the stored read flag. The same disc widget paints the avatar and the dot.
 */
#include "mail_message_tile.h"

#include "zanth_common/ui/components/swipe_panes.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/kit_styles.h"
#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/text_utils.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace zanth {

namespace {

// A name is one line: a 10 kB one must not lay out as a page.
QString oneLine(const QString& text, int limit = 512) {
    // Cut before replacing, so the replacement runs over at most limit characters.
    QString line = text.left(limit);
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

} // namespace

MailNameDisc::MailNameDisc(int diameter, QColor fill, QString letter, QColor ink, QWidget* parent)
    : QWidget(parent), m_fill(fill), m_letter(std::move(letter)), m_ink(ink) {
    setFixedSize(diameter, diameter);
    // Clicks pass through to the surface beneath, so a tap on the avatar or the dot counts as a
    // tap on the row.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MailNameDisc::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill);
    painter.drawEllipse(rect());
    // The unread dot has no letter and is finished here.
    if (m_letter.isEmpty())
        return;
    QFont font = painter.font();
    // Half the diameter: the 40 px avatar gets a 20 px letter.
    font.setPixelSize(height() / 2);
    painter.setFont(font);
    painter.setPen(m_ink);
    painter.drawText(rect(), Qt::AlignCenter, m_letter);
}

MailMessageTile::MailMessageTile(KitContext& kit, MailboxMessage message, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_message(std::move(message)), m_settings(std::move(settings)) {
    setObjectName(QStringLiteral("MailMessageTile"));
    const ZanthTheme& theme = kit.theme();
    // The message parameter has been moved from by now, so the body reads m_message throughout.
    const QString name = oneLine(mailSenderName(m_message));
    auto* row = new QWidget;
    m_surface = new InkSurface(row);
    Decoration look;
    look.radii = CornerRadii::all(m_settings.compact ? 16 : 12);
    look.fill = qcolor(theme.colors().background);
    m_surface->setDecoration(look);
    const QString href = m_message.href;
    // The callback holds its own copies of the handler and the address. Without either of them the
    // surface gets no tap action.
    if (!href.isEmpty() && m_settings.onOpen)
        m_surface->setOnTap([open = m_settings.onOpen, href] { open(href); });
    m_surface->setAccessibleName(name.isEmpty() ? oneLine(m_message.subject) : name);
    auto* columns = new QHBoxLayout(m_surface);
    columns->setContentsMargins(12, 10, 12, 10);
    columns->setSpacing(12);
    if (!m_settings.compact) {
        const QString letter = name.isEmpty() ? QString() : name.left(1).toUpper();
        // Without a sender name the disc is transparent but still takes its 40 px, so the text
        // lines up with the rows that have an avatar.
        const QColor fill = name.isEmpty() ? qcolor(theme.colors().transparent) : QColor::fromRgb(text::stringLightColor(name));
        const QColor ink = name.isEmpty() ? qcolor(theme.colors().transparent) : QColor::fromRgb(text::stringDarkColor(name));
        columns->addWidget(new MailNameDisc(40, fill, letter, ink, m_surface), 0, Qt::AlignTop);
    }
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    auto* first = new QHBoxLayout;
    first->setSpacing(6);
    m_dot = new MailNameDisc(8, qcolor(theme.colors().brandGreen), {}, {}, m_surface);
    first->addWidget(m_dot, 0, Qt::AlignVCenter);
    m_name = new TextView(name, theme.text(TextRole::bodyLarge), m_surface);
    m_name->setMaxLines(1);
    m_name->setEllipsis(true);
    first->addWidget(m_name, 1);
    // Without a date m_date stays null, and dateView() returns null.
    if (m_message.date) {
        TextStyle dateStyle = theme.text(TextRole::bodySmall);
        if (m_settings.compact)
            dateStyle.colour = qcolor(theme.colors().typographyGrey);
        // The date text is worked out once, here; it does not follow the clock afterwards.
        const QDateTime now = m_settings.now.value_or(clock::now());
        m_date = new TextView(mailTileDate(*m_message.date, now), dateStyle, m_surface);
        first->addWidget(m_date, 0, Qt::AlignVCenter);
    }
    text->addLayout(first);
    TextStyle subjectStyle = theme.text(TextRole::bodySmall);
    if (m_settings.compact)
        subjectStyle.colour = qcolor(theme.colors().typographyGrey);
    m_subject = new TextView(oneLine(m_message.subject), subjectStyle, m_surface);
    m_subject->setMaxLines(1);
    m_subject->setEllipsis(true);
    text->addWidget(m_subject);
    columns->addLayout(text, 1);
    auto* rowLayout = new QVBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->addWidget(m_surface);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // With a handler the row goes into the panes; without one it sits directly in the tile and
    // panes() returns null.
    if (m_settings.onMarkAsRead) {
        SwipePanes::Settings swipe;
        SwipePanes::Pane read;
        read.colour = qcolor(theme.pick(kMailTileStyle.readPane.light, kMailTileStyle.readPane.dark));
        read.icon = kReadGlyph;
        read.onPress = m_settings.onMarkAsRead;
        read.semanticLabel = QStringLiteral("Прочесть");
        swipe.end = read;
        m_panes = new SwipePanes(row, swipe, this);
        layout->addWidget(m_panes);
    } else {
        row->setParent(this);
        layout->addWidget(row);
    }
    // Comes last because it needs the dot and both text views.
    applyRead();
}

bool MailMessageTile::showsUnreadDot() const {
    // isHidden() reads the dot's own state; isVisible() would also be false while the tile or one
    // of its parents is not shown.
    return !m_dot->isHidden();
}

// Updates the stored flag and the look without running onMarkAsRead, so that handler can call it
// without looping.
void MailMessageTile::setRead(bool read) {
    if (m_message.isRead == read)
        return;
    m_message.isRead = read;
    applyRead();
}

void MailMessageTile::applyRead() {
    const bool unread = !m_message.isRead;
    // The layout skips a hidden widget, so on a read message the name starts 14 px further left: 8
    // for the dot and 6 of spacing.
    m_dot->setVisible(unread);
    // The home page's rows keep the normal weight.
    const int weight = unread && !m_settings.compact ? 500 : 400;
    m_name->setStyle(m_name->style().withWeight(weight));
    m_subject->setStyle(m_subject->style().withWeight(weight));
}

} // namespace zanth
