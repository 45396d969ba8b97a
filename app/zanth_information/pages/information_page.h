#pragma once

#include "zanth_information/pages/information_pages_context.h"

#include <QWidget>

class QVBoxLayout;

namespace zanth {
class ZanthDashboardCard;
}

namespace zanth::information {

// The company's information: its history and mission, the benefits, the main-page instructions
// and the internal regulations.
class InformationPage : public QWidget {
    Q_OBJECT
public:
    explicit InformationPage(InformationPagesContext context, QWidget* parent = nullptr);

    // The salary card's picture goes with a word beginning "зарплатн" at the start or after a
    // blank or a hyphen, in lower case.
    static bool namesSalaryCard(const QString& title);

    // The instructions' section; null while it is hidden.
    QWidget* instructionsSection() const { return m_instructions; }
    QList<ZanthDashboardCard*> instructionCards() const;

private:
    void showInstructions();

    InformationPagesContext m_c;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_instructions = nullptr;
    int m_instructionsAt = 0;
};

} // namespace zanth::information
