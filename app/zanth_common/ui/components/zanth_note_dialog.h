#pragma once

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"

#include <QWidget>

#include <functional>

class QPlainTextEdit;

namespace zanth {

class OutlinedField;
class TextView;

// The confirmation dialog with a note: the look of the alert dialog, a two-line note field and
// two buttons. Confirm hands the note (possibly empty) to the callback, which closes the dialog;
// cancel and the close button close it without a result and never call the callback.
class ZanthNoteDialog : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QString title;
        AlertLevel level = AlertLevel::info;
        AlertFormat format = AlertFormat::doubleButton; // the dialog always shows two buttons
        QString description;
        QString confirmText;
        QString cancelText;
        std::function<void(const QString& note)> onConfirm;
    };

    static constexpr int kMaxWidth = 768;

    ZanthNoteDialog(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    // The picture of a level: error and success have their own, every other level the confirmation.
    static QString levelPicture(AlertLevel level);

    QString note() const;
    QPlainTextEdit* noteEditor() const { return m_editor; }
    OutlinedField* noteField() const { return m_field; }
    TextView* titleView() const { return m_title; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(0, 0); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    KitContext& m_kit;
    Settings m_settings;
    QWidget* m_body = nullptr;
    TextView* m_title = nullptr;
    QPlainTextEdit* m_editor = nullptr;
    OutlinedField* m_field = nullptr;
    QWidget* m_close = nullptr;
};

} // namespace zanth
