#pragma once

#include <QObject>

class QWidget;

namespace zanth {

// Keeps an editor's text from leaving it or being replaced wholesale: no copy, cut or paste (keys,
// middle button or context menu), no drag out or drop in, and no selection to start one from.
class EditorGuard : public QObject {
    Q_OBJECT
public:
    // Guards the editor (a QLineEdit or a QPlainTextEdit) for as long as it lives.
    explicit EditorGuard(QWidget* editor);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace zanth
