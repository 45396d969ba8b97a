/*
 * Draws one message body in a widget, answers size questions for it and turns clicks on its runs
 * into callbacks. The constructor parses the body once and hands the runs to a single layout
 * object, which measuring, painting, hit-testing and link marks then share. That layout holds one
 * width at a time, and measuring can leave it at a width other than the widget's. Painting,
 * pointer moves, presses and mark placement therefore lay it out at the widget's width before
 * reading positions from it.
 */
#include "message_text_view.h"

#include "message_paint.h"

#include "zanth_common/ui/primitives/accessible_role.h"

#include "zanth_common/ui/kit/kit_context.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace zanth::messenger {

void openLinkRun(const TextRunActions& actions, const QString& address) {
    if (address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive) ||
        address.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive)) {
        if (actions.launch)
            actions.launch(address);
        // Returns even when no launcher is set, so a mail or phone address never falls through to
        // the link sheet.
        return;
    }
    if (actions.openLinkSheet)
        actions.openLinkSheet(address);
}

MessageTextView::MessageTextView(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    TextRunsStyle style;
    style.scale = m_settings.scale;
    style.dark = kit.theme().isDark();
    style.colour = m_settings.colour;
    style.mine = m_settings.mine;
    QList<TextRun> runs = prepareTextRuns(m_settings.text, m_settings.serverId);
    // Kept from the one parse of the body: a long text read again for its accessible name cost
    // as much as the layout.
    qsizetype shownLength = 0;
    // Summing the lengths first lets the string grow in one allocation. Both loops must run before
    // the runs are moved into the layout.
    for (const TextRun& run : runs)
        shownLength += run.text.size();
    m_shownText.reserve(shownLength);
    for (const TextRun& run : runs)
        m_shownText += run.text;
    m_layout = std::make_unique<MessageTextLayout>(std::move(runs), style,
                                                   m_settings.time.isEmpty() ? QString() : m_settings.spacer);
    // Without tracking, Qt sends move events only while a button is held, and the hand cursor
    // would not follow a plain hover.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    if (!m_settings.identifier.isEmpty())
        setAccessibleName(m_settings.identifier);
    setAccessibleDescription(m_settings.text);
}

MessageTextView::~MessageTextView() = default;

// The width alone is the key, because text and style are fixed at construction. The returned
// reference lasts only until a call with a new width, which may erase or reallocate entries. When
// eight widths are held, a ninth drops the one added first, however recently it was read.
const MessageTextView::Measure& MessageTextView::measureAt(int width) const {
    width = std::max(1, width);
    for (const auto& [at, measure] : m_measures) {
        if (at == width)
            return measure;
    }
    constexpr std::size_t kMostWidths = 8;
    if (m_measures.size() >= kMostWidths)
        m_measures.erase(m_measures.begin());
    m_layout->layout(width);
    Measure measure;
    measure.width = m_layout->size().width();
    measure.height = m_layout->size().height();
    measure.lastLineWidth = m_layout->lastLineRect().width();
    m_measures.emplace_back(width, measure);
    return m_measures.back().second;
}

// Rounds up so that the text still fits its own width. The limit wins over the time: text 30.2 and
// time 41.5 wide give 42 under a limit of 480, but 40 under a limit of 40.
int MessageTextView::naturalWidth(int maxWidth) const {
    int w = int(std::ceil(measureAt(maxWidth).width));
    if (!m_settings.time.isEmpty()) {
        // The time sits over the spacer; a short text still has to hold it whole.
        const double timeW = metaAdvance(m_settings.time);
        w = std::max(w, int(std::ceil(timeW)));
    }
    return std::min(w, maxWidth);
}

QSize MessageTextView::sizeHint() const {
    const int w = naturalWidth(480);
    return {w, heightForWidth(w)};
}

int MessageTextView::heightForWidth(int width) const {
    const Measure& measure = measureAt(width);
    double h = measure.height;
    if (!m_settings.time.isEmpty()) {
        const double timeW = metaAdvance(m_settings.time);
        // The spacer usually leaves room; a last line that filled the width puts the time below.
        if (measure.lastLineWidth + timeW > width)
            h += QFontMetricsF(metaFont()).height();
        h += 2;
    }
    return int(std::ceil(h));
}

void MessageTextView::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    m_layout->layout(width());
    // Only the lines in the exposed part: a long text in a scrolled list shows a few of them.
    m_layout->draw(p, QPointF(0, 0), QRectF(event->rect()));
    if (!m_settings.time.isEmpty()) {
        p.setFont(metaFont());
        p.setPen(onBubble(metaColour(m_kit.theme().isDark()), m_settings.mine, m_kit.theme().isDark()));
        // The strip is anchored to the widget's bottom edge, where the extra height from
        // heightForWidth ends up.
        const double lineH = QFontMetricsF(metaFont()).height();
        drawMeta(p, QRectF(0, height() - lineH, width(), lineH), Qt::AlignRight | Qt::AlignBottom, m_settings.time);
    }
}

void MessageTextView::mouseMoveEvent(QMouseEvent* event) {
    m_layout->layout(width());
    const int run = m_layout->runAt(event->position());
    const bool hand = run >= 0 && m_layout->runs().at(run).tappable();
    if (hand)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    QWidget::mouseMoveEvent(event);
}

void MessageTextView::mousePressEvent(QMouseEvent* event) {
    m_layout->layout(width());
    // Any new press drops the pending one, so a right click in between cannot complete an earlier
    // tap.
    m_pressedRun = -1;
    if (event->button() == Qt::LeftButton) {
        const int run = m_layout->runAt(event->position());
        if (run >= 0 && m_layout->runs().at(run).tappable()) {
            m_pressedRun = run;
            event->accept();
            return;
        }
    }
    // An ignored press goes on to the parent widget, which can then handle clicks on plain text.
    event->ignore();
}

void MessageTextView::mouseReleaseEvent(QMouseEvent* event) {
    // Cleared before the action runs, so one press yields at most one tap. A press on run 3
    // released over run 5 does nothing.
    const int pressed = std::exchange(m_pressedRun, -1);
    if (pressed >= 0 && event->button() == Qt::LeftButton && m_layout->runAt(event->position()) == pressed) {
        event->accept();
        tapRun(pressed);
        return;
    }
    event->ignore();
}

void MessageTextView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeLinkMarks();
}

QString MessageTextView::shownText() const {
    return m_shownText;
}

// Marks are pooled: they are reused in link order, created only when the pool runs out, and owned
// by this widget as their parent. A link that wraps is marked on its first line piece only.
void MessageTextView::placeLinkMarks() {
    m_layout->layout(std::max(1, width()));
    qsizetype used = 0;
    const QList<TextRun>& runs = m_layout->runs();
    // Each mark shapes the line of its link: an enormous text gets marks for its first links only.
    constexpr qsizetype kMostMarks = 200;
    for (int i = 0; i < runs.size() && used < kMostMarks; ++i) {
        if (runs.at(i).kind != TextRun::Kind::link)
            continue;
        const QRectF where = m_layout->runRect(i);
        if (where.isNull())
            continue; // cut off with the rest of the text
        if (used == m_linkMarks.size()) {
            auto* mark = new QWidget(this);
            mark->setObjectName(QStringLiteral("@idTextLink"));
            // Otherwise the marks would take the presses meant for the runs beneath them.
            mark->setAttribute(Qt::WA_TransparentForMouseEvents);
            accessible::setRole(mark, QAccessible::Link);
            m_linkMarks.append(mark);
        }
        QWidget* mark = m_linkMarks.at(used++);
        mark->setAccessibleName(runs.at(i).text);
        mark->setProperty("text", runs.at(i).text);
        mark->setGeometry(where.toAlignedRect());
        // A child added to an already visible parent stays hidden until shown, and a reused mark
        // may have been hidden earlier.
        mark->show();
    }
    // If a narrower width cuts the third of three links, two marks are placed and the third is
    // hidden here, keeping its stale name and place out of sight.
    for (qsizetype i = used; i < m_linkMarks.size(); ++i)
        m_linkMarks.at(i)->hide();
}

void MessageTextView::tapRun(int index) {
    // The method is public, so the index may come from outside the hit test.
    if (index < 0 || index >= m_layout->runs().size())
        return;
    const TextRun& run = m_layout->runs().at(index);
    const TextRunActions& actions = m_settings.actions;
    switch (run.kind) {
    case TextRun::Kind::mention:
        // Calling an empty std::function throws, hence the check before each callback.
        if (actions.openUser)
            actions.openUser(run.target);
        break;
    case TextRun::Kind::link:
        openLinkRun(actions, run.target);
        break;
    case TextRun::Kind::mono:
        if (actions.copy)
            actions.copy(run.target);
        break;
    // The kinds left here are those tappable() rejects; a new tappable kind needs a case here as
    // well.
    default:
        break;
    }
}

} // namespace zanth::messenger
