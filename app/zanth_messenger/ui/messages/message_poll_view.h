#pragma once

#include "zanth_common/models/settings_groups/users_settings_groups.h"
#include "zanth_messenger/models/polls.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

namespace zanth {
class KitContext;
}

namespace zanth::messenger {

// The user's choice in a poll before it is sent: a single-choice poll votes on the first tap, a
// poll of several choices keeps at most maxSelections picks until "Проголосовать".
class PollSelection {
public:
    using Vote = std::function<void(const QStringList& answerIds)>;

    explicit PollSelection(Vote vote = {}) : m_vote(std::move(vote)) {}

    const QStringList& selected() const { return m_selected; }
    void toggle(const MessagePoll& poll, const QString& answerId, bool voting);
    bool isSubmitActive(const MessagePoll& poll, bool voting) const;
    void submit(const MessagePoll& poll, bool voting);
    // A new poll: the choice is cleared when the poll can be voted on again (a vote withdrawn).
    void pollChanged(const MessagePoll& previous, const MessagePoll& next);

private:
    void send();

    Vote m_vote;
    QStringList m_selected;
};

// The vote count as "1 голос", "3 голоса", "5 голосов", "Нет голосов".
QString pollVotesText(std::int64_t count);
// At most 4 voters' avatars, and the count left out.
struct VoterAvatars {
    int shown = 0;
    std::int64_t more = 0;
    bool operator==(const VoterAvatars&) const = default;
};
VoterAvatars voterAvatars(const MessagePollAnswer& answer);

// A poll in its bubble: question, kind, answers to pick or the results, the total and the time.
class MessagePollView : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        MessagePoll poll;
        QString time;
        bool voting = false;
        bool topInset = false;
        MessengerScale scale = MessengerScale::regular;
        PollSelection::Vote onVote;
    };

    MessagePollView(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    PollSelection& selection() { return m_selection; }
    // Shows a new state of the poll, keeping the choice unless it may be voted on again.
    void setPoll(const MessagePoll& poll, bool voting);
    bool showsAnswerList() const { return m_settings.poll.canVote(); }
    bool showSubmit() const;
    // The row of the answer at a point, -1 for none; the submit button's rectangle.
    int answerAt(const QPointF& point) const;
    QRectF submitRect() const;
    QRectF answerRect(int index) const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Geometry {
        QRectF header;
        QList<QRectF> rows;
        // The ellipsis line after the rows when the poll has more answers than are drawn.
        QRectF more;
        QRectF bottom;
        double height = 0;
    };
    // Kept for the last width asked: a row's height, its layout, its marks and each paint ask
    // in turn, and each measure shapes every answer drawn.
    const Geometry& geometryFor(int width) const;
    Geometry measure(int width) const;
    bool showVoteInfo() const;
    // The answers are drawn: each votable one gets a named, click-through child over its row,
    // so that a screen reader names it and a test driver finds where to click.
    void placeAnswerMarks();

    KitContext& m_kit;
    Settings m_settings;
    PollSelection m_selection;
    QList<QWidget*> m_answerMarks;
    mutable std::optional<std::pair<int, Geometry>> m_geometry;
};

} // namespace zanth::messenger
