#pragma once

#include "zanth_common/models/settings_groups/users_settings_groups.h"
#include "message_text_view.h"

#include "zanth_messenger/models/event_views.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

#include <functional>

namespace zanth {
class UIImageView;
class Waveform;
class ZanthMarkdownContent;
class BaseCmsActivity;
class CmsDiscount;
class CmsNews;
class CmsStory;
class KitContext;
class ZanthUser;
} // namespace zanth

namespace zanth::messenger {

// Where a card's button or tap leads: the item's page.
struct CardAction {
    enum class Kind { none, news, story, activity, discount, contact };
    Kind kind = Kind::none;
    std::int64_t id = 0;
    // A shared contact's login.
    QString login;
    bool operator==(const CardAction&) const = default;
};

// What a card-like message shows, top to bottom; empty parts are left out.
struct CardContent {
    // The forward's header line and its "От: " line.
    QString header;
    std::optional<QString> from;
    // The spaced capital caption ("новости").
    QString label;
    QString title;
    QList<QPair<QString, QString>> fields;
    QStringList lines;
    // The most lines each of `lines` takes (0: no limit), the last cut with an ellipsis.
    int lineLimit = 0;
    // The item's picture: its address (empty: none) and where it goes, at the top at the width's
    // aspect, or after the lines at a fixed height with the title and the badge over it.
    QString picture;
    // tile: the box after the label is filled by a widget the creator hands in (a story's tile).
    enum class PictureAt { none, top, afterLines, tile };
    PictureAt pictureAt = PictureAt::none;
    double pictureAspect = 2.17;
    double pictureHeight = 116;
    // Over the picture's top left (a discount's amount), and whether the title lies over its foot.
    QString badge;
    bool titleOverPicture = false;
    enum class Tone { text, link, green, meeting };
    Tone titleTone = Tone::text;
    int titleLimit = 0;
    // The dotted line between the title and the fields.
    bool dividerAfterTitle = false;
    // The fields side by side, wrapping onto further rows, each its label over its value.
    bool fieldsInRow = false;
    // Bounds of the card's own width inside the bubble (0: the bubble's width).
    double minWidth = 0;
    double maxWidth = 0;
    // A markdown preview of the item's text, about three lines high, fading out at its foot into
    // the bubble's colour (an own message's when `mine`).
    bool preview = false;
    QString markdown;
    bool mine = false;
    QString button;
    // The button's text in the regular scale whatever the message's scale.
    bool buttonRegular = false;
    // What the button, or a tap on the picture, opens.
    CardAction action;
    bool operator==(const CardContent&) const = default;
};

CardContent forwardCard(const ForwardMessage& forward);
// The storage address resolves the items' stored pictures; empty: only absolute ones show.
CardContent newsCard(const CmsNews& news);
CardContent storyCard(const CmsStory& story, const QString& storageBase = {});
CardContent discountCard(const CmsDiscount& discount, const QString& storageBase = {});
CardContent activityCard(const BaseCmsActivity& activity, const QString& storageBase = {});
CardContent meetingCard(const DazezCalendarEvent& meeting);
CardContent contactCard(const ZanthUser& contact);

// A card message: forward, news, story, discount, activity, meeting or contact.
class MessageCardView : public QWidget {
    Q_OBJECT
public:
    MessageCardView(KitContext& kit, CardContent card, QString time, MessengerScale scale,
                    std::function<void()> onButton = {}, QWidget* parent = nullptr);
    const CardContent& card() const { return m_card; }
    // Where the button and the picture lie at the current width; empty when the card has none.
    QRectF buttonRect() const;
    QRectF pictureRect() const;
    UIImageView* picture() const { return m_picture; }
    // A widget before the title (a contact's avatar); taken.
    void setLeading(QWidget* leading);
    QWidget* leading() const { return m_leading; }
    // The widget that fills a tile card's picture box; taken.
    void setTile(QWidget* tile);
    QWidget* tile() const { return m_tile; }
    // The width the card takes of the bubble's inner width.
    int cardWidth(int available) const;
    ZanthMarkdownContent* markdown() const { return m_markdown; }
    // What a tap on the button (or the picture that stands for it) does, asked by keyboard;
    // false when the card opens nothing.
    bool activate();

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    void resizeEvent(QResizeEvent* event) override;

private:
    struct Parts {
        QRectF leading;
        QRectF picture;
        QRectF markdown;
        QRectF button;
    };
    // Paints the card (or only measures it without a painter) and tells where its parts lie.
    double paint(QPainter* painter, int width, Parts* parts = nullptr) const;
    // The fields side by side from the top; their height.
    double fieldRows(QPainter* painter, double top, int width) const;

    KitContext& m_kit;
    CardContent m_card;
    QString m_time;
    MessengerScale m_scale;
    std::function<void()> m_onButton;
    UIImageView* m_picture = nullptr;
    ZanthMarkdownContent* m_markdown = nullptr;
    QWidget* m_buttonMark = nullptr;
    QWidget* m_leading = nullptr;
    QWidget* m_tile = nullptr;
};

// A forwarded message: the header "Пересланное сообщение", the line "От: " with the origin's
// name, which opens the origin when tapped, and under them the forwarded content drawn by the
// view of its own kind.
class MessageForwardView : public QWidget {
    Q_OBJECT
public:
    // mine: on the user's own bubble, whose colour its texts must read on.
    MessageForwardView(KitContext& kit, QString origin, QWidget* content, MessengerScale scale, bool mine,
                       std::function<void()> onOrigin = {}, QWidget* parent = nullptr);
    const QString& origin() const { return m_origin; }
    QWidget* content() const { return m_content; }
    // Where the origin's name is drawn; empty when there is no name.
    QRectF originRect() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double contentTop() const;

    KitContext& m_kit;
    QString m_origin;
    QWidget* m_content;
    MessengerScale m_scale;
    bool m_mine;
    std::function<void()> m_onOrigin;
};

// The steps of a drag along a voice message's waveform.
enum class SeekPhase { start, move, end };

// A voice or music message: the play button, the title or waveform, the duration. A drag along
// the waveform seeks: its start, each move and its end are reported with the fraction under it.
class MessageMediaView : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QString title;
        QList<double> waveform;
        std::optional<std::int64_t> durationMs;
        // The waveform's colour: the message text grey, or the accent green inside a forward.
        std::optional<QColor> colour;
        QString time;
        MessengerScale scale = MessengerScale::regular;
        // On the user's own bubble: its texts are lightened until they read there.
        bool mine = false;
        std::function<void()> onPlay;
        std::function<void()> onTitle;
        std::function<void(SeekPhase phase, double fraction)> onSeek;
    };
    MessageMediaView(KitContext& kit, Settings settings, QWidget* parent = nullptr);
    const Settings& settings() const { return m_settings; }
    // The player's state: the played fraction and, while the player knows it, the time left,
    // which stands in place of the duration.
    void setPlaying(bool playing, double progress, const std::optional<QString>& remaining = std::nullopt);
    // What the time under the title or waveform reads: the time left while playing, else the
    // duration; empty when neither is known.
    QString timeText() const;
    Waveform* waveform() const { return m_wave; }
    // The play button's diameter, which follows the text scale.
    double buttonDiameter() const;
    // The row of the time under the title or waveform (with the voice's meta at its right).
    QRectF timeRect() const;
    bool hasTimeRow() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRectF waveRect() const;
    // The top of the waveform and its time row, centred beside the play button.
    double voiceColumnTop() const;
    double columnHeight() const;
    double fractionAt(double x) const;
    static constexpr double kVoiceTimeGap = 4;

    KitContext& m_kit;
    Settings m_settings;
    bool m_seeking = false;
    bool m_playing = false;
    double m_progress = 0;
    std::optional<QString> m_remaining;
    Waveform* m_wave = nullptr;
};

// A music message: the cover when it has one (a tap opens it in the photo viewer), the player row
// inset from the bubble's edges, and the caption, which then carries the time.
class MessageMusicView : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        MessageMediaView::Settings player;
        // The cover's address; empty: none.
        QString cover;
        std::function<void()> onCover;
        QString caption;
        QString serverId;
        TextRunActions textActions;
        // Inside a forward the row has no inset of its own without a cover.
        bool forwarded = false;
    };
    static constexpr int kCoverHeight = 320;

    MessageMusicView(KitContext& kit, Settings settings, QWidget* parent = nullptr);
    MessageMediaView* player() const { return m_player; }
    UIImageView* cover() const { return m_cover; }
    MessageTextView* caption() const { return m_caption; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QMargins rowMargins() const;

    Settings m_settings;
    MessageMediaView* m_player = nullptr;
    UIImageView* m_cover = nullptr;
    MessageTextView* m_caption = nullptr;
};

// "1:05" for a duration in milliseconds.
QString mediaDurationText(std::optional<std::int64_t> ms);

} // namespace zanth::messenger
