/*
 * The slow path of insert(): ids the positive vector has no slot for.
 */
#include "platform/lists/IdTable.h"

namespace toad {

bool IdTable::insertElsewhere(std::int32_t id, std::uint32_t note) {
    const std::uint64_t magnitude = magnitudeOf(id);
    if (magnitude >= m_denseLimit) {
        return m_sparse.emplace(id, note).second;
    }
    std::vector<std::uint32_t>& dense = id < 0 ? m_negative : m_positive;
    if (magnitude >= dense.size()) {
        dense.resize(std::min<std::size_t>(m_denseLimit, std::max<std::size_t>(256, 2 * magnitude)));
        // The resize can move the vector's storage, so the view takes its pointers afresh.
        m_dense = Dense(m_positive, m_negative);
    }
    return take(dense[magnitude], note);
}

} // namespace toad
