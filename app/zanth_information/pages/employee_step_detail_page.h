#pragma once

#include "zanth_information/pages/information_pages_context.h"

#include <QWidget>

namespace zanth {
class ZanthActionButton;
}

namespace zanth::information {

// The current first step: when it is due, what to do, and the way on to the next.
class EmployeeStepDetailPage : public QWidget {
    Q_OBJECT
public:
    explicit EmployeeStepDetailPage(InformationPagesContext context, QWidget* parent = nullptr);

    ZanthActionButton* button() const { return m_button; }
    // The step's blocks as widgets, the links among them wired to their actions.
    static QList<QWidget*> content(KitContext& kit, int index, const std::function<void()>& openSalaryCard);

private:
    void rebuild();

    InformationPagesContext m_c;
    QWidget* m_body = nullptr;
    ZanthActionButton* m_button = nullptr;
};

} // namespace zanth::information
