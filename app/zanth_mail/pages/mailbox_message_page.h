#pragma once

#include <QCoroTask>
#include <QTextBrowser>
#include <QWidget>

#include <functional>
#include <memory>

namespace zanth {
class KitContext;
} // namespace zanth

namespace zanth::mail {

class DazezMailState;
class MailboxMessageState;

// What the message page leaves to its route: the dialogs and the link's actions.
struct MailboxMessagePageHooks {
    // "Произошла ошибка" with the text and "Хорошо"; done when it closed.
    std::function<QCoro::Task<void>(QString error)> showError;
    // "Внимание": attachments open in the desktop client only.
    std::function<void()> showAttachmentNotice;
    std::function<void(const QString& link)> showLinkActions;
};

// A letter's body: laid out whole in the page's column, never loading anything it refers to.
class MailBodyView : public QTextBrowser {
    Q_OBJECT
    // The letter as it reads, for the listings of shown widgets.
    Q_PROPERTY(QString text READ toPlainText)
public:
    explicit MailBodyView(QWidget* parent = nullptr);
    // Resources asked for while laying out, refused all: no remote picture, no file.
    int refusedResources() const { return m_refused; }
    QSize sizeHint() const override;

protected:
    QVariant loadResource(int type, const QUrl& name) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitHeight();
    int m_refused = 0;
};

// One letter: subject, date, sender and recipients on demand, the attachment notice and the body.
class MailboxMessagePage : public QWidget {
    Q_OBJECT
public:
    MailboxMessagePage(KitContext& kit, DazezMailState& mail, QString href, MailboxMessagePageHooks hooks,
                       QWidget* parent = nullptr);
    ~MailboxMessagePage() override;

    MailboxMessageState& state() { return *m_state; }
    // The date line as the page writes it: "9:05, Пн, 3 марта 2025г.".
    static QString dateLine(const QDateTime& date);

private:
    void rebuild();
    // The column's parts, top to bottom.
    QList<QWidget*> makeContent();
    QWidget* makeParticipants(QWidget* parent);
    void maybeShowError();

    KitContext& m_kit;
    DazezMailState& m_mail;
    MailboxMessagePageHooks m_hooks;
    std::unique_ptr<MailboxMessageState> m_state;
    QWidget* m_shown = nullptr;
    bool m_dialogShowing = false;
};

} // namespace zanth::mail
