#pragma once

#include "zanth_information/pages/information_pages_context.h"

#include <QWidget>

namespace zanth {
class InkSurface;
}

namespace zanth::information {

class EmployeePathView;

// The new employee's first steps: the welcome, how many are done and the path of the nine.
class EmployeePage : public QWidget {
    Q_OBJECT
public:
    explicit EmployeePage(InformationPagesContext context, QWidget* parent = nullptr);

    static QString progressText(int passed);
    EmployeePathView* path() const { return m_path; }

private:
    InformationPagesContext m_c;
    EmployeePathView* m_path = nullptr;
};

// The path: dashed curves under the steps' circles.
class EmployeePathView : public QWidget {
    Q_OBJECT
public:
    EmployeePathView(InformationPagesContext context, QWidget* parent = nullptr);

    InkSurface* stepSurface(int index) const;
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();

    InformationPagesContext m_c;
    QList<QWidget*> m_steps;
};

} // namespace zanth::information
