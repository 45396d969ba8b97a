#pragma once

// A shown, active window for field tests: keys reach the focused editor only in an active one.

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace field_test {

class Window {
public:
    explicit Window(int width = 400, int height = 600) {
        widget.resize(width, height);
        layout = new QVBoxLayout(&widget);
        layout->setAlignment(Qt::AlignTop);
    }

    template <typename W> W* add(W* child) {
        layout->addWidget(child);
        return child;
    }

    void show() {
        widget.show();
        widget.activateWindow();
        QApplication::setActiveWindow(&widget);
        QApplication::processEvents();
    }

    QColor pixel(QPoint at) { return widget.grab().toImage().pixelColor(at); }

    QWidget widget;
    QVBoxLayout* layout;
};

inline void paste(QWidget* editor, const QString& text) {
    QApplication::clipboard()->setText(text);
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
}

} // namespace field_test
