#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace zanth {

// What the system's share sheet is handed: a text and, at times, a picture's bytes.
struct ShareContent {
    QString text;
    std::optional<QByteArray> picture;
};

// The system's way of passing a text on to other programs.
class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    virtual void share(const ShareContent& content) = 0;
};

// A desktop has no share sheet: the text, and the picture where one decodes, go on the clipboard,
// and the user is told so.
class ClipboardShareSheet final : public ShareSheet {
public:
    static inline const QString kCopiedText = QStringLiteral("Скопировано в буфер обмена");

    explicit ClipboardShareSheet(std::function<void(const QString&)> notify = {}) : m_notify(std::move(notify)) {}
    void share(const ShareContent& content) override;

private:
    std::function<void(const QString&)> m_notify;
};

} // namespace zanth
