/*
 * Builds the two cards of a voting, one for the voting itself and one for each idea in it, from
 * shared helpers for the face, the number and the name. Each constructor lays out its widgets
 * once; afterwards bindings on the shared model objects change just the parts that move, which are
 * the total of votes on VoteCard and the heart with its count on VoteIdeaCard. A card is one large
 * button, so its inner widgets let the mouse through to the surface. The heart is the exception, a
 * second button inside the idea card.
 */
#include "zanth_ideas/ui/vote_card.h"

#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_tag.h"
#include "zanth_common/ui/primitives/accessible_role.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/ideas_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/ext_date_time.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace zanth::ideas {

namespace {

// Both code points lie in Unicode's Private Use Area, so they mean something only when drawn with
// ZanthTheme::iconFamily().
constexpr char32_t kCountedGlyph = 0xE87C;
constexpr char32_t kIdeasGlyph = 0xE8A4;

// A filled rounded label of a fixed height with its text in white.
class VoteDateLabel final : public QWidget {
public:
    // Measures the text once and fixes the size, with 12 pixels on either side: a text 70 wide
    // gives a label of 94 by 28. The text and style have no setters, so the size keeps matching
    // them.
    VoteDateLabel(const QString& text, QColor fill, const TextStyle& style, QWidget* parent = nullptr)
        : QWidget(parent), m_text(text), m_fill(fill), m_style(style) {
        setObjectName(QStringLiteral("VoteCard__date"));
        setAccessibleName(text);
        const QFontMetrics metrics(m_style.font());
        setFixedSize(metrics.horizontalAdvance(m_text) + 24, 28);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath pill;
        pill.addRoundedRect(QRectF(rect()), 8, 8);
        p.fillPath(pill, m_fill);
        p.setFont(m_style.font());
        p.setPen(m_style.colour);
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    QColor m_fill;
    TextStyle m_style;
};

// The face both cards of a voting stand on, filling the card.
InkSurface* cardFace(QWidget* card, const QString& name) {
    auto* outer = new QVBoxLayout(card);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* surface = new InkSurface(card);
    surface->setObjectName(name);
    outer->addWidget(surface);
    return surface;
}

// The page's ground in a rounded grey border; the card is one button to Tab and the reader, and a
// tap anywhere on it opens what it shows.
void dressCard(InkSurface* surface, const ZanthTheme& theme, const QString& readerText, std::function<void()> open) {
    Decoration face;
    face.fill = qcolor(theme.colors().background);
    face.radii = CornerRadii::all(16);
    face.border = Border{qcolor(theme.pick(kIdeasStyle.cardBorder)), 1};
    surface->setDecoration(face);
    surface->setOnTap(std::move(open));
    surface->setAccessibleName(readerText);
    accessible::setRole(surface, QAccessible::Button);
}

// A card's number in grey, as "№12".
TextView* cardNumber(const ZanthTheme& theme, std::int64_t id) {
    return new TextView(QStringLiteral("№") + QString::number(id),
                        theme.text(TextRole::labelMedium).withColour(qcolor(theme.pick(kIdeasStyle.numberLine))));
}

// A card's name in two lines at the most.
TextView* cardName(const ZanthTheme& theme, const QString& text) {
    auto* name = new TextView(text, theme.text(TextRole::titleMedium));
    name->setMaxLines(2);
    name->setEllipsis(true);
    return name;
}

} // namespace

// Copies the look into the tag's settings, so the tag and any other user of voteStatusLook agree
// on the name and colours.
ZanthTag* voteStatusTag(KitContext& kit, VoteStatus status) {
    const VoteStatusLook look = voteStatusLook(kit, status);
    ZanthTag::Settings tag;
    tag.text = look.name;
    tag.background = look.background;
    tag.foreground = look.foreground;
    return new ZanthTag(kit, tag);
}

VoteStatusLook voteStatusLook(const KitContext& kit, VoteStatus status) {
    const ZanthTheme& theme = kit.theme();
    // Puts the four fields in the order of VoteStatusLook, where the background comes before the
    // foreground; both are QColor, so a swap would still compile.
    const auto look = [&theme](QString name, std::optional<QString> section, const IdeasStyle::Tag& tag) {
        return VoteStatusLook{std::move(name), std::move(section), qcolor(theme.pick(tag.background)),
                              qcolor(theme.pick(tag.foreground))};
    };
    switch (status) {
    case VoteStatus::active:
        return look(QStringLiteral("Идет голосование"), QStringLiteral("Активные голосования"), kIdeasStyle.green);
    case VoteStatus::completed:
        return look(QStringLiteral("Голосование завершено"), QStringLiteral("Завершенные голосования"), kIdeasStyle.voteGrey);
    case VoteStatus::paused:
        return look(QStringLiteral("Приостановлено"), std::nullopt, kIdeasStyle.orange);
    // A draft leaves the switch for the return below, which also serves a value outside the
    // enumerators. The switch has no default, so a compiler that checks enum switches can report a
    // status added later.
    case VoteStatus::draft:
        break;
    }
    return look(QStringLiteral("Черновик"), std::nullopt, kIdeasStyle.voteGrey);
}

HeartIcon::HeartIcon(double side, QColor colour, bool filled, QWidget* parent)
    : QWidget(parent), m_colour(colour), m_filled(filled) {
    // The side is cut down to whole pixels, so 18.9 gives 18. The icon ignores the mouse, which
    // lets a tap on it reach the surface beneath.
    setFixedSize(int(side), int(side));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void HeartIcon::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset leaves room for the 1.6 wide outline. For a side of 22 the box runs from 1.5 to
    // 20.5 across and from 2.5 to 20.5 down, which puts the lower tip at (11, 20.5) and the notch
    // a quarter of the way down, at y 7.
    const QRectF box = QRectF(rect()).adjusted(1.5, 2.5, -1.5, -1.5);
    const double w = box.width(), h = box.height();
    QPainterPath heart;
    heart.moveTo(box.left() + w / 2, box.bottom());
    // One curve climbs from the tip round the left lobe to the notch, and the next mirrors it back
    // down on the right. Some control points lie outside the box to round the lobes, so a change
    // to one curve needs its mirror in the other.
    heart.cubicTo(box.left() - w * 0.05, box.top() + h * 0.55, box.left() + w * 0.1, box.top() - h * 0.1,
                  box.left() + w / 2, box.top() + h * 0.25);
    heart.cubicTo(box.right() - w * 0.1, box.top() - h * 0.1, box.right() + w * 0.05, box.top() + h * 0.55,
                  box.left() + w / 2, box.bottom());
    if (m_filled) {
        p.fillPath(heart, m_colour);
    } else {
        p.setPen(QPen(m_colour, 1.6));
        p.drawPath(heart);
    }
}

bool VoteCard::isRunningToDate(const Vote& vote) {
    // dateEnd is tested before it is dereferenced, so the order matters. A voting with no end date
    // gives false even while it is active.
    return vote.status == VoteStatus::active && vote.dateEnd && !ExtDateTime::isBeforeCurrentDay(*vote.dateEnd);
}

bool VoteCard::userVoted(const Vote& vote) {
    // The list is held in a local, so that both iterators come from the same one. An idea without
    // a summary counts as not voted for, and an empty list gives false.
    const QList<VoteIdea> ideas = vote.ideas();
    return std::any_of(ideas.cbegin(), ideas.cend(), [](const VoteIdea& idea) { return idea.summary && idea.summary->isLiked(); });
}

QString VoteCard::readerText(const Vote& vote) {
    return QStringLiteral("Голосование №") + QString::number(vote.id) + QStringLiteral(", ") + vote.name;
}

VoteCard::VoteCard(KitContext& kit, VotePtr vote, std::function<void(std::int64_t id)> onOpen, QWidget* parent)
    : QWidget(parent), m_vote(std::move(vote)) {
    setObjectName(QStringLiteral("VoteCard"));
    setFixedHeight(kHeight);
    const ZanthTheme& theme = kit.theme();
    m_surface = cardFace(this, QStringLiteral("VoteCard__surface"));
    // A null vote leaves a bare surface of the usual height, without content or a tap action, and
    // the total, date and voted views stay null.
    if (!m_vote)
        return;
    const Vote& v = *m_vote;
    // The tap handler keeps just the number, so it has no need of the card or of the vote itself.
    const std::int64_t id = v.id;
    dressCard(m_surface, theme, readerText(v), [onOpen, id] {
        if (onOpen)
            onOpen(id);
    });
    m_surface->setFocusPolicy(Qt::StrongFocus);

    auto* column = new QVBoxLayout(m_surface);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(8);
    auto* top = new QHBoxLayout;
    top->addWidget(cardNumber(theme, v.id));
    top->addStretch(1);
    auto* statusTag = voteStatusTag(kit, v.status);
    statusTag->setObjectName(QStringLiteral("VoteCard__status"));
    top->addWidget(statusTag);
    column->addLayout(top);
    auto* name = cardName(theme, v.name);
    name->setObjectName(QStringLiteral("VoteCard__name"));
    column->addWidget(name);
    column->addStretch(1);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(12);
    auto* left = new QVBoxLayout;
    left->setSpacing(6);
    // The colour is kept next to the label, so dateColour() tells which of the two was chosen
    // without looking into the painting; without an end date it stays an invalid QColor.
    if (v.dateEnd) {
        m_dateColour = qcolor(theme.pick(isRunningToDate(v) ? kIdeasStyle.voteDateRunning : kIdeasStyle.voteDateOver));
        m_date = new VoteDateLabel(QStringLiteral("по ") + ExtDateTime::ruDayMonthYearDotDelimeter(*v.dateEnd), m_dateColour,
                                   theme.text(TextRole::labelLarge).withColour(qcolor(theme.pick(kIdeasStyle.voteDateText))));
        left->addWidget(m_date, 0, Qt::AlignLeft);
    }
    // Shown for completed votings only: while a voting runs, a vote already cast leaves no mark
    // here. This is decided once, at construction, and is not bound to later changes.
    if (v.status == VoteStatus::completed && userVoted(v)) {
        const QColor green = qcolor(theme.pick(kIdeasStyle.voteCounted));
        m_voted = new QWidget;
        m_voted->setObjectName(QStringLiteral("VoteCard__counted"));
        auto* line = new QHBoxLayout(m_voted);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(4);
        line->addWidget(new GlyphIcon(ZanthTheme::iconFamily(), kCountedGlyph, 16, green));
        line->addWidget(new TextView(QStringLiteral("Ваш голос учтен"), theme.text(TextRole::labelLarge).withColour(green)));
        line->addStretch(1);
        left->addWidget(m_voted);
    }
    bottom->addLayout(left);
    bottom->addStretch(1);
    const QColor grey = qcolor(theme.pick(kIdeasStyle.numberLine));
    const TextStyle count = theme.text(TextRole::labelLarge).withColour(grey);
    auto* ideasCount = new TextView(QString::number(v.ideas().size()), count);
    ideasCount->setObjectName(QStringLiteral("VoteCard__ideasCount"));
    bottom->addWidget(ideasCount, 0, Qt::AlignBottom);
    bottom->addWidget(new GlyphIcon(ZanthTheme::iconFamily(), kIdeasGlyph, 18, grey), 0, Qt::AlignBottom);
    m_total = new TextView(v.totalLikesCompact(), count);
    m_total->setObjectName(QStringLiteral("VoteCard__total"));
    bottom->addWidget(m_total, 0, Qt::AlignBottom);
    bottom->addWidget(new HeartIcon(18, grey, false), 0, Qt::AlignBottom);
    // Joins the nested rows to the surface's layout, and with that their widgets become children
    // of the surface. The loop at the end finds them only because this has happened by then.
    column->addLayout(bottom);

    // The shared voting's total follows every vote cast on any screen.
    VotePtr shared = m_vote;
    TextView* total = m_total;
    // The figure passed in is ignored and the text is taken from totalLikesCompact(), as at
    // construction, so both go through the same shortening. The callback holds its own VotePtr
    // next to the view it writes to.
    bind(this, shared->bindableTotalLikes(), [total, shared](std::int64_t) { total->setText(shared->totalLikesCompact()); });
    // findChildren goes down through all levels, so the texts inside the status tag and the voted
    // line are covered too. Anything added to the surface after this loop would catch taps meant
    // for the card.
    for (QWidget* child : m_surface->findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

VoteIdeaCard::VoteIdeaCard(KitContext& kit, VoteIdea idea, bool completed, std::optional<int> place,
                           std::function<void(const VoteIdea& idea)> onOpen,
                           std::function<void(const VoteIdea& idea)> onVote, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_idea(std::move(idea)), m_completed(completed), m_onVote(std::move(onVote)) {
    setObjectName(QStringLiteral("YourIdeasVotePage__ideaCard"));
    setFixedHeight(kHeight);
    const ZanthTheme& theme = kit.theme();
    m_surface = cardFace(this, QStringLiteral("YourIdeasVotePage__ideaSurface"));
    // The open handler gets its own copy of the idea, so it doesn't depend on the card's member.
    const VoteIdea copy = m_idea;
    dressCard(m_surface, theme, QStringLiteral("Идея №") + QString::number(m_idea.id) + QStringLiteral(", ") + m_idea.name,
              [onOpen, copy] {
                  if (onOpen)
                      onOpen(copy);
              });
    auto* column = new QVBoxLayout(m_surface);
    column->setContentsMargins(16, 14, 16, 12);
    column->setSpacing(8);
    const QColor grey = qcolor(theme.pick(kIdeasStyle.numberLine));
    auto* number = cardNumber(theme, m_idea.id);
    // Here the widgets are made transparent to the mouse one by one, and not in a loop as in
    // VoteCard, because a loop over all children would also take in the heart, which needs its own
    // taps.
    number->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(number);
    auto* name = cardName(theme, m_idea.name);
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(name);
    column->addStretch(1);
    auto* bottom = new QHBoxLayout;
    if (place) {
        m_place = new TextView(QString::number(*place) + QStringLiteral("-е место"),
                               theme.text(TextRole::labelLarge).withColour(qcolor(theme.pick(kIdeasStyle.green.foreground))));
        m_place->setObjectName(QStringLiteral("YourIdeasVotePage__place"));
        m_place->setAttribute(Qt::WA_TransparentForMouseEvents);
        bottom->addWidget(m_place, 0, Qt::AlignVCenter);
    }
    bottom->addStretch(1);
    m_heart = new InkSurface;
    m_heart->setObjectName(QStringLiteral("YourIdeasVotePage__heart"));
    Decoration pill;
    pill.radii = CornerRadii::all(16);
    m_heart->setDecoration(pill);
    m_heart->setAccessibleName(QStringLiteral("Проголосовать"));
    accessible::setRole(m_heart, QAccessible::Button);
    auto* heartRow = new QHBoxLayout(m_heart);
    heartRow->setContentsMargins(8, 4, 8, 4);
    heartRow->setSpacing(6);
    // The slot holds 22 by 22 pixels in the row, so the layout doesn't move when refreshHeart
    // swaps the icon inside it.
    m_heartSlot = new QWidget;
    m_heartSlot->setFixedSize(22, 22);
    m_heartSlot->setAttribute(Qt::WA_TransparentForMouseEvents);
    heartRow->addWidget(m_heartSlot);
    m_count = new TextView(QString(), theme.text(TextRole::labelLarge).withColour(grey));
    m_count->setObjectName(QStringLiteral("YourIdeasVotePage__count"));
    m_count->setAttribute(Qt::WA_TransparentForMouseEvents);
    heartRow->addWidget(m_count);
    bottom->addWidget(m_heart);
    column->addLayout(bottom);
    // Needs m_heart, m_heartSlot and m_count, so it runs after all three are made. It gives the
    // first state, and the bindings below keep it up to date; without a summary there is nothing
    // to follow and this state stays.
    refreshHeart();
    if (m_idea.summary) {
        const std::shared_ptr<VoteIdeaSummary> summary = m_idea.summary;
        // Both the mark and the count lead to a full refresh, because the count's visibility
        // depends on the mark as well as on its own figure.
        bind(this, summary->bindableIsLiked(), [this](bool) { refreshHeart(); });
        bind(this, summary->bindableLikesCount(), [this](std::int64_t) { refreshHeart(); });
    }
}

// While the voting runs, an idea not yet liked can be voted for and hides its count; once liked,
// it is the other way round. When completed, no idea can be voted for and the count shows. Without
// a summary both this and showsCount are false.
bool VoteIdeaCard::canVote() const { return !m_completed && m_idea.summary && !m_idea.summary->isLiked(); }

bool VoteIdeaCard::showsCount() const { return m_idea.summary && (m_completed || m_idea.summary->isLiked()); }

void VoteIdeaCard::refreshHeart() {
    const ZanthTheme& theme = m_kit.theme();
    const bool liked = m_idea.summary && m_idea.summary->isLiked();
    // The icon has no setters for its colour or fill, so it is replaced. On the first call the
    // pointer is null and the delete does nothing. A pointer taken from heart() is good only until
    // the next refresh.
    delete m_heartIcon;
    m_heartIcon = new HeartIcon(22, liked ? qcolor(theme.pick(kIdeasStyle.heartLiked)) : qcolor(theme.pick(kIdeasStyle.numberLine)),
                                liked, m_heartSlot);
    // Qt doesn't show a child added to a parent that is already visible, so a heart swapped in
    // later would stay hidden without this.
    m_heartIcon->show();
    m_count->setText(showsCount() ? m_idea.likesCountCompact() : QString());
    m_count->setVisible(showsCount());
    if (canVote()) {
        const VoteIdea copy = m_idea;
        m_heart->setOnTap([this, copy] {
            if (m_onVote)
                m_onVote(copy);
        });
        m_heart->setFocusPolicy(Qt::StrongFocus);
        m_heart->setEnabled(true);
    } else {
        // The tap, the focus and the enabled state change together, so a heart that can't vote is
        // also skipped by Tab.
        m_heart->setOnTap({});
        m_heart->setFocusPolicy(Qt::NoFocus);
        m_heart->setEnabled(false);
    }
    m_heart->setAccessibleName(liked ? QStringLiteral("Ваш голос учтен") : QStringLiteral("Проголосовать"));
}

} // namespace zanth::ideas
