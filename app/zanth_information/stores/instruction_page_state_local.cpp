/*
 * Finds one instruction, first in the shared list and then through the repository, and publishes
 * it with its loading and error state. Each coroutine takes a lifetime guard before it waits and
 * checks it afterwards, because the object may be gone by then.
 */
#include "instruction_page_state_local.h"

#include "zanth_information/repository/cms_instructions_repository.h"

namespace zanth::information {

InstructionPageStateLocal::InstructionPageStateLocal(std::int64_t id, InstructionsState* list,
                                                     InstructionsRepositoryLookup repository, QObject* parent)
    : QObject(parent), m_id(id), m_list(list), m_repository(std::move(repository)) {}

// Ends the guards, so a load still waiting touches no member when it resumes.
InstructionPageStateLocal::~InstructionPageStateLocal() { m_lifetime.end(); }

QCoro::Task<void> InstructionPageStateLocal::initialize() {
    const auto guard = m_lifetime.guard();
    auto loading = loadInstruction();
    co_await std::move(loading);
    if (guard.alive())
        m_initialized = true;
}

QCoro::Task<void> InstructionPageStateLocal::loadInstruction() {
    const auto guard = m_lifetime.guard();
    m_fetching.setError(QString());
    // An entry already in the list saves the request, and the loading flag never goes up. If an id
    // occurs twice, the later entry wins.
    if (m_list)
        for (const CmsInstruction& entry : m_list->instructions())
            if (entry.id == m_id)
                m_instruction = entry;
    if (m_instruction.value())
        co_return;
    m_fetching.setLoading(true);
    // Looked up at the time of the load; a missing lookup or repository becomes an ordinary
    // failure.
    CmsInstructionsRepository* repository = m_repository ? m_repository() : nullptr;
    LoadResult<CmsInstruction> result;
    if (repository) {
        auto fetching = repository->fetchInstructionById(m_id);
        result = co_await std::move(fetching);
    } else {
        result = LoadResult<CmsInstruction>::failure(QStringLiteral("Не удалось загрузить инструкцию"));
    }
    if (!guard.alive())
        co_return;
    if (result.isSuccess() && result.data)
        m_instruction = *result.data;
    else
        m_fetching.setError(result.errorMessage());
    // Lowered last, so whoever watches the flag finds the instruction or the error in place.
    m_fetching.setLoading(false);
}

// A non-empty old address wins over the stored file, which needs both an id and a storage base.
// With neither, the caller picks its own picture.
std::optional<QString> InstructionPageStateLocal::imageUrl(const CmsInstruction& instruction, const QString& storageBase) {
    if (!instruction.attributes)
        return std::nullopt;
    if (const auto old = instruction.attributes->oldImage(); old && !old->url.isEmpty())
        return old->url;
    if (const auto file = instruction.attributes->image(); file && file->id && !storageBase.isEmpty())
        return file->url(storageBase).toString();
    return std::nullopt;
}

} // namespace zanth::information
