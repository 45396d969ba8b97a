#pragma once

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QVariantAnimation;

namespace zanth {

// The colours, fonts and sizes of an outlined field; the kit fills them from its theme.
struct OutlinedFieldStyle {
    QColor border = QColor(0xD8, 0xD8, 0xD8);
    QColor focusedBorder = QColor(0xD8, 0xD8, 0xD8);
    QColor error = QColor(0xFF, 0x31, 0x31, 0xE9);
    QColor fill = Qt::white;
    QColor readOnlyFill = QColor(0xF0, 0xF2, 0xF4);
    QColor text = Qt::black;
    QColor readOnlyText = QColor(0x96, 0x96, 0x96);
    QColor label = QColor(0x96, 0x96, 0x96);
    QColor hint = QColor(0x96, 0x96, 0x96);
    QColor helper = QColor(0x96, 0x96, 0x96);
    QFont font;      // the input's text
    QFont smallFont; // helper, counter and the floating label
    qreal radius = 10;
    qreal borderWidth = 1;
    qreal gapPadding = 4; // free space on each side of a floating label in the border
    QMargins contentPadding = QMargins(16, 12, 16, 12);
    int prefixGap = 8;
    int helperGap = 4;
    // The floating label rests inside the box, over the text, and the border stays closed.
    bool labelInside = false;
};

// The outlined decoration around a QLineEdit or a GrowingTextEdit: the label that rests inside the
// box and floats into a notch of the border when the field has focus or text, the hint, the helper
// line (the error text replaces it), the character counter, prefix and suffix elements, and the
// error and read-only looks. The editor stays the caller's to configure; the decoration reads it.
class OutlinedField : public QWidget {
    Q_OBJECT
public:
    // Takes the editor as its child.
    explicit OutlinedField(QLineEdit* editor, QWidget* parent = nullptr);
    explicit OutlinedField(QPlainTextEdit* editor, QWidget* parent = nullptr);
    ~OutlinedField() override;

    QWidget* editor() const { return m_editor; }
    // The widget whose keyboard focus the field's ring shows: the editor, or the control that
    // stands for a read-only field (a date field opens a picker instead of taking text).
    void setFocusOwner(QWidget* owner);
    QString text() const;

    void setStyle(const OutlinedFieldStyle& style);
    const OutlinedFieldStyle& style() const { return m_style; }
    void setLabel(const QString& label);
    QString label() const { return m_label; }
    void setHint(const QString& hint);
    void setHelperText(const QString& helper);
    // A non-empty error gives the error look and stands in the helper line.
    void setErrorText(const QString& error);
    bool hasError() const { return !m_error.isEmpty(); }
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    // A counter "typed/maximum" under the field while maxLength > 0 and shown; the maximum also
    // holds for a multi-line editor.
    void setMaxLength(int maxLength, bool showCounter = true);
    // A caller's own text in the counter's place; none gives back the standard counter.
    void setCounterOverride(std::optional<QString> counter);
    // Takes the element as its child; null removes the old one.
    void setPrefix(QWidget* prefix);
    void setSuffix(QWidget* suffix);
    // Consulted when the label would float or rest: true moves it at once.
    void setReducedMotion(std::function<bool()> reduced) { m_reducedMotion = std::move(reduced); }

    // What a person sees: whether the label floats, the helper line's text and the counter's.
    bool isLabelFloating() const { return m_floatTarget; }
    QString helperLineText() const { return hasError() ? m_error : m_helper; }
    QString counterText() const;
    QColor currentBorderColour() const;
    // The box the border is drawn around, in this widget's coordinates.
    QRectF borderRect() const;
    // The part of the border's top line left open behind the floating label (empty when resting).
    QRectF notchRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void init();
    void layoutParts();
    void refreshState();
    void applyEditorLook();
    int topRoom() const;
    int labelInsideRoom() const;
    int boxHeight() const;
    int bottomLineHeight() const;
    QRectF restingLabelRect() const;
    QRectF floatingLabelRect() const;
    void enforceMaxLength();

    QPointer<QWidget> m_editor;
    QPointer<QWidget> m_focusOwner;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_plain = nullptr;
    QPointer<QWidget> m_prefix;
    QPointer<QWidget> m_suffix;
    OutlinedFieldStyle m_style;
    QString m_label;
    QString m_hint;
    QString m_helper;
    QString m_error;
    bool m_readOnly = false;
    int m_maxLength = 0;
    bool m_showCounter = true;
    std::optional<QString> m_counterOverride;
    QSize m_lastHint;
    bool m_floatTarget = false;
    // What the last full drawing showed of the editor's state.
    bool m_drawnFloating = false;
    QString m_drawnCounter;
    double m_float = 0; // 0 resting, 1 floating
    QVariantAnimation* m_floatAnimation = nullptr;
    std::function<bool()> m_reducedMotion;
};

} // namespace zanth
