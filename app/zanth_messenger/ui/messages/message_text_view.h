#pragma once

#include "message_text_runs.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace zanth {
class KitContext;
}

namespace zanth::messenger {

// Where a tapped run leads; each may be empty, and then the tap does nothing.
struct TextRunActions {
    // The user part of a mention ("ivan:"), which the card turns into the login.
    std::function<void(const QString& userPart)> openUser;
    // An http(s) address: the link sheet with its external-link check; "mailto:" and "tel:" the
    // launcher.
    std::function<void(const QString& address)> openLinkSheet;
    std::function<void(const QString& address)> launch;
    // A code span's capitalised text, with the "copied" snack bar.
    std::function<void(const QString& text)> copy;
};

// Hands a link run's address to the sheet or the launcher.
void openLinkRun(const TextRunActions& actions, const QString& address);

// A message text: the runs laid out by width, the time line over the end of the last line. Taps
// are hit-tested on the run under the pointer; tappable runs show the hand cursor.
class MessageTextView : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QString text;
        QString serverId;
        std::optional<QColor> colour;
        // The time (and marks) drawn at the bottom right; empty: none.
        QString time;
        // Blanks appended so the last line leaves room for the time.
        QString spacer;
        MessengerScale scale = MessengerScale::regular;
        TextRunActions actions;
        QString identifier;
        // Drawn on the own bubble.
        bool mine = false;
    };

    MessageTextView(KitContext& kit, Settings settings, QWidget* parent = nullptr);
    ~MessageTextView() override;

    MessageTextLayout& textLayout() { return *m_layout; }
    const QString& text() const { return m_settings.text; }
    // The text as it is drawn: the runs' texts, without the body's markup.
    QString shownText() const;
    // The width the text takes when given at most maxWidth (its own width for a short text).
    int naturalWidth(int maxWidth) const;
    // Runs the run's action, as a tap on it does.
    void tapRun(int index);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // A named, click-through mark over each link, so that a screen reader or a test driver finds
    // the drawn link by its text.
    void placeLinkMarks();
    // What the text takes at a width: its natural width, its height and its last line's width.
    struct Measure {
        double width = 0;
        double height = 0;
        double lastLineWidth = 0;
    };
    // Kept for the few widths a list asks about by turns (the bubble's widest, the row's, the
    // text's own), so that measuring a long text again lays it out no more.
    const Measure& measureAt(int width) const;

    KitContext& m_kit;
    Settings m_settings;
    QString m_shownText;
    std::unique_ptr<MessageTextLayout> m_layout;
    mutable std::vector<std::pair<int, Measure>> m_measures;
    int m_pressedRun = -1;
    QList<QWidget*> m_linkMarks;
};

} // namespace zanth::messenger
