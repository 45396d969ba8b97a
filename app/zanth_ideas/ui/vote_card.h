#pragma once

#include "zanth_ideas/models/vote.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {
class InkSurface;
class KitContext;
class TextView;
class ZanthTag;
} // namespace zanth

namespace zanth::ideas {

// How a voting's status reads: its name, the title of its section on the votings tab (none for
// the statuses the tab does not list) and its tag's colours in the current theme.
struct VoteStatusLook {
    QString name;
    std::optional<QString> sectionTitle;
    QColor background;
    QColor foreground;
};
VoteStatusLook voteStatusLook(const KitContext& kit, VoteStatus status);
// The status as its tag, in those colours.
ZanthTag* voteStatusTag(KitContext& kit, VoteStatus status);

// A heart drawn in the given colour, filled or outlined.
class HeartIcon : public QWidget {
    Q_OBJECT
public:
    HeartIcon(double side, QColor colour, bool filled, QWidget* parent = nullptr);
    bool isFilled() const { return m_filled; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_colour;
    bool m_filled;
};

// One voting as a card: its number and status, its name in two lines, its end date on a label
// (blue while it runs, grey once over), "Ваш голос учтен" for a finished voting the user voted
// in, and its count of ideas and of votes; the votes follow the shared voting. A tap opens it.
class VoteCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 172;

    VoteCard(KitContext& kit, VotePtr vote, std::function<void(std::int64_t id)> onOpen, QWidget* parent = nullptr);

    const VotePtr& vote() const { return m_vote; }
    InkSurface* surface() const { return m_surface; }
    TextView* totalView() const { return m_total; }
    // Null without an end date.
    QWidget* dateLabel() const { return m_date; }
    QColor dateColour() const { return m_dateColour; }
    // Null unless the voting is over and the user voted in it.
    QWidget* votedLine() const { return m_voted; }

    // The date label is blue while the voting runs and its end is today or later.
    static bool isRunningToDate(const Vote& vote);
    static bool userVoted(const Vote& vote);
    static QString readerText(const Vote& vote);

private:
    VotePtr m_vote;
    InkSurface* m_surface = nullptr;
    TextView* m_total = nullptr;
    QWidget* m_date = nullptr;
    QColor m_dateColour;
    QWidget* m_voted = nullptr;
};

// One idea of a voting: its number, its name in two lines, its place when it has one, and its
// heart with the count. The heart votes while the voting runs and the user has not voted for the
// idea; a running voting shows an idea's count only once the user voted for it. Heart and count
// follow the shared summary.
class VoteIdeaCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 155;

    VoteIdeaCard(KitContext& kit, VoteIdea idea, bool completed, std::optional<int> place,
                 std::function<void(const VoteIdea& idea)> onOpen, std::function<void(const VoteIdea& idea)> onVote,
                 QWidget* parent = nullptr);

    InkSurface* surface() const { return m_surface; }
    InkSurface* heartButton() const { return m_heart; }
    HeartIcon* heart() const { return m_heartIcon; }
    TextView* countView() const { return m_count; }
    // Null without a place.
    TextView* placeView() const { return m_place; }
    bool canVote() const;
    bool showsCount() const;

private:
    void refreshHeart();

    KitContext& m_kit;
    VoteIdea m_idea;
    bool m_completed;
    std::function<void(const VoteIdea& idea)> m_onVote;
    InkSurface* m_surface = nullptr;
    InkSurface* m_heart = nullptr;
    QWidget* m_heartSlot = nullptr;
    HeartIcon* m_heartIcon = nullptr;
    TextView* m_count = nullptr;
    TextView* m_place = nullptr;
};

} // namespace zanth::ideas
