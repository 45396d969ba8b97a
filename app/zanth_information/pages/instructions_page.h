#pragma once

#include "zanth_common/ui/bind/list_model.h"
#include "zanth_information/pages/information_pages_context.h"

#include <QWidget>

#include <memory>

namespace zanth {
class VirtualList;
}

namespace zanth::information {

using InstructionsModel = ListModel<CmsInstruction, qint64>;

// Every instruction, the next page asked for as the end of the list comes into view.
class InstructionsPage : public QWidget {
    Q_OBJECT
public:
    explicit InstructionsPage(InformationPagesContext context, QWidget* parent = nullptr);
    ~InstructionsPage() override;

    VirtualList* list() const { return m_list; }
    QWidget* placeholders() const { return m_placeholders; }
    QWidget* morePlaceholder() const { return m_more; }

private:
    void showState();
    void askForMoreIfAtEnd();
    void open(int row);

    InformationPagesContext m_c;
    std::unique_ptr<InstructionsModel> m_model;
    VirtualList* m_list = nullptr;
    QWidget* m_placeholders = nullptr;
    QWidget* m_more = nullptr;
    qsizetype m_shownCount = 0;
};

} // namespace zanth::information
