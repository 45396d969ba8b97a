#pragma once

#include "zanth_common/ui/kit/kit_context.h"

#include <QPointer>
#include <QWidget>

namespace zanth {

class TextEditingController;

// A one-time code typed into a row of cells, one digit each, bound to a text controller both ways.
// Only digits get in: typed, pasted (anything else in the pasted text is dropped) or from an input
// method; the text never grows past the cell count. Key events are never accepted, so the page
// around the field sees every key too.
class CodeCellsField : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        int cells = 6;
        QString key;         // objectName and accessibleName
        QString label = {};  // what a screen reader calls the field; the key is a test name, never read
        Argb background = 0; // behind the cells; 0: the page's background
    };

    CodeCellsField(KitContext& kit, TextEditingController* controller, Settings settings,
                   QWidget* parent = nullptr);

    QString text() const;
    int cells() const { return m_settings.cells; }
    // Appends the text's digits, as a paste does.
    void paste(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void describeCount();
    void write(const QString& text);
    QRect cellRect(int index) const;

    KitContext& m_kit;
    QPointer<TextEditingController> m_controller;
    Settings m_settings;
};

} // namespace zanth
