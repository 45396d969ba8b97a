#pragma once

#include "zanth_common/models/mail/mailbox_message.h"

#include <QColor>
#include <QDateTime>
#include <QWidget>

#include <functional>

namespace zanth {

class InkSurface;
class KitContext;
class SwipePanes;
class TextView;

// A filled circle, optionally with a letter: a person's initial on the name's colours, or the
// unread dot.
class MailNameDisc : public QWidget {
public:
    MailNameDisc(int diameter, QColor fill, QString letter, QColor ink, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill;
    QString m_letter;
    QColor m_ink;
};

// One mail message as a row: compact on the home page, with an avatar and, when the message may
// be marked read, the "Прочесть" pane in the mailbox's list.
class MailMessageTile : public QWidget {
    Q_OBJECT
public:
    // A stand-in for the icon font's read mark.
    static constexpr char32_t kReadGlyph = 59522;

    struct Settings {
        bool compact = false;
        // Given: dragging the row uncovers "Прочесть".
        std::function<void()> onMarkAsRead;
        // A tap on a row whose message has an address.
        std::function<void(const QString& href)> onOpen;
        // The moment the date is read against; none: now.
        std::optional<QDateTime> now;
    };

    MailMessageTile(KitContext& kit, MailboxMessage message, Settings settings, QWidget* parent = nullptr);

    const MailboxMessage& message() const { return m_message; }
    // The message's read flag changed: the dot and the weights follow.
    void setRead(bool read);

    TextView* nameView() const { return m_name; }
    TextView* dateView() const { return m_date; }
    TextView* subjectView() const { return m_subject; }
    InkSurface* surface() const { return m_surface; }
    SwipePanes* panes() const { return m_panes; }
    bool showsUnreadDot() const;

private:
    void applyRead();

    KitContext& m_kit;
    MailboxMessage m_message;
    Settings m_settings;
    InkSurface* m_surface = nullptr;
    QWidget* m_dot = nullptr;
    TextView* m_name = nullptr;
    TextView* m_date = nullptr;
    TextView* m_subject = nullptr;
    SwipePanes* m_panes = nullptr;
};

} // namespace zanth
