#pragma once

#include "zanth_common/ui/bind/list_model.h"
#include "zanth_information/pages/information_pages_context.h"

#include <QWidget>

#include <memory>

namespace zanth {
class VirtualList;
class ZanthPagedList;
} // namespace zanth

namespace zanth::information {

using InstructionsModel = ListModel<CmsInstruction, qint64>;

// Every instruction, the next page asked for as the list's loading row comes into view.
class InstructionsPage : public QWidget {
    Q_OBJECT
public:
    explicit InstructionsPage(InformationPagesContext context, QWidget* parent = nullptr);
    ~InstructionsPage() override;

    VirtualList* list() const { return m_list; }
    ZanthPagedList* paged() const { return m_paged; }
    QWidget* placeholders() const { return m_placeholders; }
    // The list's loading row.
    QWidget* morePlaceholder() const { return m_more; }

private:
    void loadMore();
    void open(int row);

    InformationPagesContext m_c;
    std::unique_ptr<InstructionsModel> m_model;
    ZanthPagedList* m_paged = nullptr;
    VirtualList* m_list = nullptr;
    QWidget* m_placeholders = nullptr;
    QWidget* m_more = nullptr;
};

} // namespace zanth::information
