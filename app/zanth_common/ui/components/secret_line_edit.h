#pragma once

#include <QLineEdit>

namespace zanth {

// A line editor for secrets: its characters are drawn as "*", and what it holds never reaches
// the clipboard, a drag or the accessibility tree, also while it shows the text in clear.
class SecretLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit SecretLineEdit(QWidget* parent = nullptr);

    // Masked: each character drawn as "*".
    void setMasked(bool masked);
    bool isMasked() const { return echoMode() != QLineEdit::Normal; }
};

} // namespace zanth
