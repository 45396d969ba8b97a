#pragma once

#include "zanth_education/pages/education_pages_context.h"

#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace zanth {
class ForHomiesContentWrapper;
class VirtualList;
class ZanthPagedList;
}

namespace zanth::education {

// The education page: the education text of the content service, the webinars, the two training
// collections, the university's app, the contacts and the discussion.
class ForHomiesEducationPage : public QWidget {
    Q_OBJECT
public:
    explicit ForHomiesEducationPage(EducationPagesContext context, QWidget* parent = nullptr);
    ~ForHomiesEducationPage() override;

    EducationPageState& state() const { return *m_state; }
    ForHomiesContentWrapper* frame() const { return m_frame; }

private:
    void rebuild();
    QWidget* column();

    EducationPagesContext m_c;
    std::unique_ptr<EducationPageState> m_state;
    ForHomiesContentWrapper* m_frame = nullptr;
};

// The education section's contact persons, each on a card under the role they are listed by.
class ForHomiesEducationContactsPage : public QWidget {
    Q_OBJECT
public:
    ForHomiesEducationContactsPage(EducationPagesContext context, QList<ZanthUser> contacts, QWidget* parent = nullptr);
};

// The trainings of one type, the next page asked for by the placeholder at the list's end.
class TrainingCollectionPage : public QWidget {
    Q_OBJECT
public:
    TrainingCollectionPage(EducationPagesContext context, CmsContentType type, QWidget* parent = nullptr);
    ~TrainingCollectionPage() override;

    static QString title(CmsContentType type);
    VirtualList* list() const { return m_list; }
    QWidget* emptyView() const { return m_empty; }
    QWidget* placeholders() const { return m_placeholders; }

    ZanthPagedList* paged() const { return m_paged; }

private:
    void askForMore();

    EducationPagesContext m_c;
    CmsContentType m_type;
    ZanthPagedList* m_paged = nullptr;
    QWidget* m_placeholders = nullptr;
    QWidget* m_empty = nullptr;
    VirtualList* m_list = nullptr;
    QWidget* m_body = nullptr;
    TrainingCollectionPageStateLocal* m_local = nullptr;
};

// One training: its kind, title, dates, text and contacts; without one the empty view.
class TrainingDetailPage : public QWidget {
    Q_OBJECT
public:
    TrainingDetailPage(EducationPagesContext context, std::optional<CmsTraining> training, QWidget* parent = nullptr);
};

} // namespace zanth::education
