/*
 * Serves slots from a free list first, the last one returned going out first, and otherwise cuts
 * them from the newest chunk.
 */
#include "platform/core/SlotPool.h"

#include <algorithm>
#include <new>

namespace toad {

namespace {
constexpr std::size_t kFirstChunkSlots = 64;
constexpr std::size_t kLargestChunkSlots = 4096;
} // namespace

// Rounds the size up to a multiple of the alignment: 20 bytes aligned to 16 become 35 / 16 * 16 =
// 32.
SlotPool::SlotPool(std::size_t slotSize, std::size_t alignment)
    : m_slotSize((std::max(slotSize, sizeof(void*)) + alignment - 1) / alignment * alignment),
      m_alignment(std::max(alignment, alignof(std::max_align_t))) {}

void* SlotPool::take() {
    const std::lock_guard hold(m_lock);
    if (!m_free.empty()) {
        void* slot = m_free.back();
        m_free.pop_back();
        return slot;
    }
    if (m_next == m_end) {
        // Chunks double from 64 slots up to 4096.
        m_chunkSlots = std::clamp(m_chunkSlots * 2, kFirstChunkSlots, kLargestChunkSlots);
        m_next = static_cast<char*>(::operator new (m_chunkSlots* m_slotSize, std::align_val_t{m_alignment}));
        m_end = m_next + m_chunkSlots * m_slotSize;
    }
    void* slot = m_next;
    m_next += m_slotSize;
    return slot;
}

void SlotPool::give(void* slot) {
    const std::lock_guard hold(m_lock);
    m_free.push_back(slot);
}

} // namespace toad
