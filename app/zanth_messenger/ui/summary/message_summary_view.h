#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

namespace zanth {
class GlyphIcon;
class KitContext;
class TextView;
} // namespace zanth

namespace zanth::messenger {

class Event;

// Mentions written "@user:server(Name)" become "@Name". Each mention is matched on its own and
// the server name literally, so two mentions stay two and the text between them stays. With no
// server name the text comes back as it is.
QString searchUserTags(const QString& text, const QString& serverName);

// The one-line text of an event outside the timeline: its kind's text, without markdown marks,
// mentions shortened.
QString summaryText(const Event& event, const QString& serverName);

// A message in a few words: its kind's icon (or a small photo), then its text.
class MessageSummaryView : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QColor colour;
        int maxLines = 1;
        bool showPhotoPreview = false;
    };

    MessageSummaryView(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    void setEvent(const std::optional<Event>& event);
    // The text's and the icon's colour, as a theme switch gives it.
    void setColour(const QColor& colour);
    TextView* textView() const { return m_text; }
    GlyphIcon* kindIcon() const { return m_icon; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();
    void applyStyle();

    KitContext& m_kit;
    Settings m_settings;
    GlyphIcon* m_icon = nullptr;
    TextView* m_text = nullptr;
};

} // namespace zanth::messenger
