/*
 * Draws a poll in one widget and turns clicks on it into votes. measure lays out the header,
 * answer rows, an optional ellipsis line and the bottom line for a width; geometryFor keeps the
 * result, and height, hit tests, painting and the click-through children all read it, so they
 * agree on where a row is. A left click goes through answerAt or submitRect to PollSelection,
 * which holds the picks and calls the vote callback. A new state of the poll arrives through
 * setPoll, which must drop the kept geometry because the width is its only key.
 */
#include "message_poll_view.h"

#include "message_paint.h"
#include "message_text_runs.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/utils/text_utils.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPair>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace zanth::messenger {

namespace {

constexpr double kSide = 12;
constexpr double kCheck = 20;
constexpr double kAvatar = 20;
// A poll of thousands of answers would lay out and paint each one with every measure of the
// bubble: the bubble draws this many, and an ellipsis line stands for the rest.
constexpr qsizetype kShownAnswers = 20;

// The height of a text wrapped to the width, cut at maxLines.
double wrappedHeight(const QFont& font, const QString& text, double width, int maxLines, double lineHeight) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    while (lines < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max(1.0, width));
        ++lines;
    }
    layout.endLayout();
    // At least one line is counted, so an empty text keeps its place. Two lines of 20 px give 40.
    return std::max(1, lines) * lineHeight;
}

// Draws a text wrapped to the rectangle's width in at most maxLines lines, the last one cut with
// an ellipsis when the text goes on.
void drawWrapped(QPainter& p, const QFont& font, const QString& text, const QRectF& r, int maxLines,
                 double lineHeight) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    // Lines past maxLines are collected too, since their number tells whether the last drawn line
    // needs an ellipsis. The rectangle gives left, top and width; its height does not limit the
    // lines.
    QList<QPair<int, int>> spans;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max(1.0, r.width()));
        spans.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    p.setFont(font);
    const QFontMetricsF fm(font);
    for (int i = 0; i < spans.size() && i < maxLines; ++i) {
        QString piece = text.mid(spans[i].first, spans[i].second);
        // The last line takes the whole rest of the text rather than its own span: the span alone
        // was broken to fit the width and would show no ellipsis.
        if (i == maxLines - 1 && spans.size() > maxLines)
            piece = fm.elidedText(text.mid(spans[i].first), Qt::ElideRight, r.width());
        p.drawText(QRectF(r.left(), r.top() + i * lineHeight, r.width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   piece.trimmed());
    }
}

} // namespace

// While a vote is under way taps change nothing. With maxSelections 2 and A and B picked, a tap on
// C is ignored until a tap on A frees a place. With 1, a tap cannot take the pick back, because
// removal needs a limit above 1.
void PollSelection::toggle(const MessagePoll& poll, const QString& answerId, bool voting) {
    if (voting)
        return;
    if (m_selected.contains(answerId) && poll.maxSelections > 1) {
        m_selected.removeAll(answerId);
    } else if (m_selected.size() < poll.maxSelections && !m_selected.contains(answerId)) {
        m_selected.append(answerId);
    }
    // A single choice is sent at once; a later tap sends that first choice again.
    if (poll.maxSelections <= 1 && m_selected.size() >= poll.maxSelections)
        send();
}

// Never true for a single-choice poll, which toggle sends without a button. submit asks this
// again, so a click on the pale button sends nothing.
bool PollSelection::isSubmitActive(const MessagePoll& poll, bool voting) const {
    return poll.maxSelections > 1 && !m_selected.isEmpty() && !voting && poll.canVote();
}

void PollSelection::submit(const MessagePoll& poll, bool voting) {
    if (isSubmitActive(poll, voting))
        send();
}

// Clears only on the change from not votable to votable: new counts for a poll that was already
// open leave the user's unsent picks alone.
void PollSelection::pollChanged(const MessagePoll& previous, const MessagePoll& next) {
    if (previous.canVote() != next.canVote() && next.canVote())
        m_selected.clear();
}

// The picks stay after sending; pollChanged is what clears them. An empty choice or an empty
// callback is dropped silently.
void PollSelection::send() {
    if (!m_selected.isEmpty() && m_vote)
        m_vote(m_selected);
}

QString pollVotesText(std::int64_t count) {
    return text::voteFormatting(count);
}

// The circles follow the voters listed, while the remainder follows count. Seven votes with at
// least four voters listed give shown 4 and more 3.
VoterAvatars voterAvatars(const MessagePollAnswer& answer) {
    VoterAvatars out;
    out.shown = int(std::min<qsizetype>(answer.voters.size(), 4));
    out.more = answer.count > 4 ? answer.count - 4 : 0;
    return out;
}

// m_selection takes its callback from m_settings, not from the moved-from parameter, so m_settings
// must stay declared before m_selection.
MessagePollView::MessagePollView(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)), m_selection(m_settings.onVote) {
    setAccessibleName(m_settings.poll.question);
    placeAnswerMarks();
}

// Children are created as needed and not deleted here: when the list shrinks or the poll shows
// results, the surplus is hidden and used again later. Going from 5 votable answers to 3 hides the
// last two.
void MessagePollView::placeAnswerMarks() {
    const bool list = showsAnswerList();
    const Geometry g = geometryFor(width());
    const qsizetype count = list ? std::min<qsizetype>(m_settings.poll.answers.size(), g.rows.size()) : 0;
    while (m_answerMarks.size() < count) {
        auto* mark = new QWidget(this);
        mark->setObjectName(QStringLiteral("@idPollAnswer"));
        // Lets clicks fall through to the view, where mouseReleaseEvent finds the row by position.
        mark->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_answerMarks.append(mark);
    }
    for (qsizetype i = 0; i < m_answerMarks.size(); ++i) {
        QWidget* mark = m_answerMarks[i];
        if (i >= count || i >= g.rows.size()) {
            mark->hide();
            continue;
        }
        const QString& text = m_settings.poll.answers.at(i).text;
        mark->setAccessibleName(text);
        mark->setProperty("text", text);
        mark->setGeometry(g.rows[i].toAlignedRect());
        mark->show();
    }
}

void MessagePollView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeAnswerMarks();
}

// The order matters: pollChanged compares the old poll with the new, so it runs before the old one
// is overwritten, and the geometry is dropped before placeAnswerMarks reads it. updateGeometry
// tells the layout that the height may differ.
void MessagePollView::setPoll(const MessagePoll& poll, bool voting) {
    m_selection.pollChanged(m_settings.poll, poll);
    m_settings.poll = poll;
    m_settings.voting = voting;
    m_geometry.reset();
    placeAnswerMarks();
    updateGeometry();
    update();
}

bool MessagePollView::showSubmit() const {
    return !m_settings.voting && m_settings.poll.canVote() && m_settings.poll.maxSelections > 1;
}

bool MessagePollView::showVoteInfo() const {
    return m_settings.poll.kind == PollKind::opened || m_settings.poll.completed;
}

// The key is the width alone, so a change to m_settings that moves anything must reset m_geometry.
// A call with another width replaces the stored value, so a caller that keeps the result past such
// a call needs a copy.
const MessagePollView::Geometry& MessagePollView::geometryFor(int width) const {
    if (!m_geometry || m_geometry->first != width)
        m_geometry.emplace(width, measure(width));
    return m_geometry->second;
}

// Walks y from top to bottom, adding each block and its gap. paintEvent repeats the fonts, the
// caps of 5 and 2 lines and the offsets inside a row, so a change to them here needs its
// counterpart there.
MessagePollView::Geometry MessagePollView::measure(int width) const {
    Geometry g;
    const MessengerScale scale = m_settings.scale;
    const double line = contentLineHeight(scale);
    const double secondaryLine = std::ceil(QFontMetricsF(secondaryFont(scale)).height());
    const double inner = std::max(1.0, width - 2 * kSide);
    double y = m_settings.topInset ? 8 : 0;
    const double questionH = wrappedHeight(messageFont(scale, 600), m_settings.poll.question, inner, 5, line);
    const double kindH =
        wrappedHeight(secondaryFont(scale), m_settings.poll.kindTitle(), inner, 2, secondaryLine);
    g.header = QRectF(kSide, y, inner, questionH + kindH);
    y += questionH + kindH + 12;
    const bool list = showsAnswerList();
    const bool info = showVoteInfo();
    const qsizetype shown = std::min(m_settings.poll.answers.size(), kShownAnswers);
    for (qsizetype i = 0; i < shown; ++i) {
        const MessagePollAnswer& answer = m_settings.poll.answers.at(i);
        if (list) {
            const double textW = inner - kCheck - 8 - 24;
            // One text line of 20 px gives a row of 28, two lines give 48. The row spans the full
            // width, so a tap beside the text counts too.
            const double h = std::max(kCheck + 8, wrappedHeight(messageFont(scale), answer.text, textW, 2, line) + 8);
            g.rows.append(QRectF(0, y, width, h));
            y += h;
        } else {
            const double lead = info ? 40 : 20;
            const double textW = inner - lead - (info ? 8 : 12);
            // With results, a one-line answer of 20 px adds 12 for the bar and its gaps and 20 for
            // the avatars, 52 in all, while the secondary line is no taller than 20. The left
            // column, disc above percentage, sets the least height.
            double h = wrappedHeight(messageFont(scale), answer.text, textW, 2, line);
            if (info)
                h += 4 + 4 + 4 + std::max(kAvatar, secondaryLine);
            h = std::max(h, info ? kCheck + 4 + secondaryLine : kCheck);
            g.rows.append(QRectF(kSide, y, inner, h));
            y += h + (info ? 12 : 20);
        }
    }
    if (shown < m_settings.poll.answers.size()) {
        g.more = QRectF(kSide, y, inner, line);
        y += line + 8;
    }
    const double bottomH = showSubmit() ? 36 : std::max(secondaryLine, 16.0);
    g.bottom = QRectF(kSide, y, inner, bottomH);
    y += bottomH + (m_settings.time.isEmpty() ? 4 : 8);
    g.height = y;
    return g;
}

int MessagePollView::heightForWidth(int width) const {
    return int(std::ceil(geometryFor(width).height));
}

// Before the view has a width, the height is worked out for 408 px.
QSize MessagePollView::sizeHint() const {
    const int w = width() > 0 ? width() : 408;
    return {w, heightForWidth(w)};
}

// List rows touch, and QRectF counts its edges as inside, so a point on a shared edge belongs to
// the upper row.
int MessagePollView::answerAt(const QPointF& point) const {
    if (!showsAnswerList())
        return -1;
    const Geometry g = geometryFor(width());
    for (int i = 0; i < g.rows.size(); ++i) {
        if (g.rows[i].contains(point))
            return i;
    }
    return -1;
}

QRectF MessagePollView::answerRect(int index) const {
    const Geometry g = geometryFor(width());
    return index >= 0 && index < g.rows.size() ? g.rows[index] : QRectF();
}

// Empty while the button is hidden; an empty rectangle contains no point, so mouseReleaseEvent
// needs no check of its own. The 32 leaves 16 px on each side of the label.
QRectF MessagePollView::submitRect() const {
    if (!showSubmit())
        return {};
    const Geometry g = geometryFor(width());
    const QFontMetricsF fm(messageFont(m_settings.scale, 500));
    return QRectF(g.bottom.left(), g.bottom.top(), fm.horizontalAdvance(QStringLiteral("Проголосовать")) + 32,
                  g.bottom.height());
}

void MessagePollView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    const QPointF at = event->position();
    if (const int index = answerAt(at); index >= 0) {
        m_selection.toggle(m_settings.poll, m_settings.poll.answers.at(index).id, m_settings.voting);
        update();
        return;
    }
    if (submitRect().contains(at)) {
        m_selection.submit(m_settings.poll, m_settings.voting);
        update();
    }
}

void MessagePollView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = m_kit.theme().isDark();
    const MessengerScale scale = m_settings.scale;
    const Geometry g = geometryFor(width());
    const double line = contentLineHeight(scale);
    const double secondaryLine = std::ceil(QFontMetricsF(secondaryFont(scale)).height());
    const QColor text = messageTextColour(dark);
    const QColor green = accentGreen();

    p.setPen(text);
    // The header rectangle holds question and kind as one height, so the question is measured
    // again to find where the kind starts.
    const double questionH = wrappedHeight(messageFont(scale, 600), m_settings.poll.question, g.header.width(), 5, line);
    drawWrapped(p, messageFont(scale, 600), m_settings.poll.question, g.header, 5, line);
    p.setPen(secondaryColour(dark));
    drawWrapped(p, secondaryFont(scale), m_settings.poll.kindTitle(),
                g.header.adjusted(0, questionH, 0, 0), 2, secondaryLine);

    const bool list = showsAnswerList();
    const bool info = showVoteInfo();
    for (int i = 0; i < g.rows.size(); ++i) {
        const MessagePollAnswer& answer = m_settings.poll.answers.at(i);
        const QRectF row = g.rows[i];
        if (list) {
            const QRectF check(kSide, row.center().y() - kCheck / 2, kCheck, kCheck);
            const bool ticked = m_selection.selected().contains(answer.id);
            p.setPen(QPen(ticked ? green : secondaryColour(dark), 1.5));
            p.setBrush(ticked ? green : Qt::transparent);
            p.drawEllipse(check.adjusted(1, 1, -1, -1));
            p.setPen(text);
            drawWrapped(p, messageFont(scale), answer.text,
                        QRectF(check.right() + 8, row.top() + 4, row.width() - check.right() - 8 - 24, row.height()), 2,
                        line);
            continue;
        }
        const double lead = info ? 40 : 20;
        if (answer.my) {
            p.setPen(Qt::NoPen);
            p.setBrush(green);
            p.drawEllipse(QRectF(row.left(), row.top(), kCheck, kCheck));
        }
        if (info) {
            p.setFont(secondaryFont(scale, 600));
            p.setPen(accentText(dark));
            p.drawText(QRectF(row.left(), row.top() + kCheck + 4, lead, secondaryLine), Qt::AlignLeft,
                       QString::number(m_settings.poll.calculateAnswerPercent(answer)) + QLatin1Char('%'));
        }
        const double x = row.left() + lead + (info ? 8 : 12);
        const QRectF body(x, row.top(), row.right() - x, row.height());
        p.setPen(text);
        const double textH = wrappedHeight(messageFont(scale), answer.text, body.width(), 2, line);
        drawWrapped(p, messageFont(scale), answer.text, body, 2, line);
        if (!info)
            continue;
        const QRectF track(body.left(), body.top() + textH + 4, body.width(), 4);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(m_kit.theme().colors().pollTrack));
        p.drawRoundedRect(track, 2, 2);
        const int percent = m_settings.poll.calculateAnswerPercent(answer);
        // A track 336 px wide is filled for 84 px at 25 %; at 0 the bare track stays.
        if (percent > 0) {
            p.setBrush(green);
            p.drawRoundedRect(QRectF(track.left(), track.top(), track.width() * percent / 100.0, 4), 2, 2);
        }
        double ax = body.left();
        const double ay = track.bottom() + 4;
        const VoterAvatars avatars = voterAvatars(answer);
        // Circles 20 px wide stand 14 apart and so overlap by 6: four of them span 3 * 14 + 20 =
        // 62 px.
        for (int v = 0; v < avatars.shown; ++v) {
            p.setBrush(placeholderGrey());
            p.drawEllipse(QRectF(ax + v * 14, ay, kAvatar, kAvatar));
        }
        if (avatars.shown > 0)
            ax += (avatars.shown - 1) * 14 + kAvatar;
        // This circle overlaps the last avatar by 6 as well and moves ax by 14: after four avatars
        // the vote count starts at 62 + 14 + 8 = 84 px.
        if (avatars.more > 0) {
            p.setBrush(overflowFill());
            p.drawEllipse(QRectF(ax - 6, ay, kAvatar, kAvatar));
            p.setPen(overflowText());
            p.setFont(secondaryFont(MessengerScale::regular));
            p.drawText(QRectF(ax - 6, ay, kAvatar, kAvatar), Qt::AlignCenter, QLatin1Char('+') + QString::number(avatars.more));
            ax += kAvatar - 6;
            p.setPen(Qt::NoPen);
        }
        if (avatars.shown > 0)
            ax += 8;
        p.setFont(secondaryFont(scale));
        p.setPen(secondaryColour(dark));
        p.drawText(QRectF(ax, ay, body.right() - ax, std::max(kAvatar, secondaryLine)), Qt::AlignLeft | Qt::AlignVCenter,
                   pollVotesText(answer.count));
    }

    if (!g.more.isNull()) {
        p.setFont(messageFont(scale));
        p.setPen(secondaryColour(dark));
        p.drawText(g.more, Qt::AlignLeft | Qt::AlignVCenter, QString(QChar(0x2026)));
    }

    double x = g.bottom.left();
    if (showSubmit()) {
        const QRectF button = submitRect();
        const bool active = m_selection.isSubmitActive(m_settings.poll, m_settings.voting);
        p.setPen(Qt::NoPen);
        QColor fill = green;
        // The button stays in place but pale until there is a pick to send.
        if (!active)
            fill.setAlphaF(0.4);
        p.setBrush(fill);
        p.drawRoundedRect(button, 8, 8);
        p.setPen(Qt::white);
        p.setFont(messageFont(scale, 500));
        p.drawText(button, Qt::AlignCenter, QStringLiteral("Проголосовать"));
        x = button.right() + 8;
    }
    // Sums every answer, also those behind the ellipsis line, so the total does not depend on how
    // many rows are drawn.
    std::int64_t total = 0;
    for (const MessagePollAnswer& answer : m_settings.poll.answers)
        total += answer.count;
    p.setFont(secondaryFont(scale));
    p.setPen(secondaryColour(dark));
    p.drawText(QRectF(x, g.bottom.top(), g.bottom.right() - x, g.bottom.height()), Qt::AlignLeft | Qt::AlignVCenter,
               pollVotesText(total));
    if (!m_settings.time.isEmpty()) {
        p.setFont(metaFont());
        p.setPen(metaColour(dark));
        drawMeta(p, g.bottom, Qt::AlignRight | Qt::AlignVCenter, m_settings.time);
    }
}

} // namespace zanth::messenger
