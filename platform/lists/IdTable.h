#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace toad {

// The object ids of a list file, each with what its reader notes of it: a nonzero word, 0 meaning
// the id is not taken. Writers number objects from 1 up (value types from -1 down), and every
// numbered record takes at least five bytes, so ids within the file's size / 5 are kept in plain
// vectors; any others go to a hash map.
class IdTable {
  public:
    // Room for the ids up to `expected` from the start: the common case takes no regrowth.
    IdTable(std::size_t fileSize, std::size_t expected) { reset(fileSize, expected); }
    IdTable(const IdTable&) = delete; // the dense view points into the table's own vectors
    IdTable& operator=(const IdTable&) = delete;

    // Empties the table for another file, keeping the room it has.
    void reset(std::size_t fileSize, std::size_t expected) {
        m_denseLimit = fileSize / 5 + 1;
        m_positive.assign(std::min(m_denseLimit, expected + 1), 0);
        m_negative.clear();
        m_sparse.clear();
        m_dense = Dense(m_positive, m_negative);
    }

    // False when the id is taken already.
    bool insert(std::int32_t id, std::uint32_t note) {
        if (id > 0 && std::size_t(id) < m_positive.size()) {
            return take(m_positive[std::size_t(id)], note);
        }
        return insertElsewhere(id, note);
    }

    // The id's note, 0 for none.
    std::uint32_t find(std::int32_t id) const {
        if (id > 0 && std::size_t(id) < m_positive.size()) {
            return m_positive[std::size_t(id)];
        }
        const std::uint64_t magnitude = magnitudeOf(id);
        if (magnitude >= m_denseLimit) {
            const auto entry = m_sparse.find(id);
            return entry != m_sparse.end() ? entry->second : 0;
        }
        const std::vector<std::uint32_t>& dense = id < 0 ? m_negative : m_positive;
        return magnitude < dense.size() ? dense[magnitude] : 0;
    }

    // The ids kept in the plain vectors, for a loop that deals with those itself and leaves any
    // other id to insert() and find(). Good until the next insert().
    class Dense {
      public:
        Dense(std::vector<std::uint32_t>& positive, std::vector<std::uint32_t>& negative)
            : m_positive(positive.data()), m_negative(negative.data()), m_positiveSize(positive.size()),
              m_negativeSize(negative.size()) {}
        // The id's note in the vectors, or null for an id kept elsewhere or 0.
        std::uint32_t* slot(std::int32_t id) const {
            if (id > 0) [[likely]] {
                return std::size_t(id) < m_positiveSize ? m_positive + id : nullptr;
            }
            const std::uint64_t magnitude = magnitudeOf(id);
            return id < 0 && magnitude < m_negativeSize ? m_negative + magnitude : nullptr;
        }

      private:
        std::uint32_t* m_positive;
        std::uint32_t* m_negative;
        std::size_t m_positiveSize;
        std::size_t m_negativeSize;
    };
    const Dense& dense() const { return m_dense; }

  private:
    static bool take(std::uint32_t& slot, std::uint32_t note) {
        if (slot != 0) {
            return false;
        }
        slot = note;
        return true;
    }

    bool insertElsewhere(std::int32_t id, std::uint32_t note);

    static std::uint64_t magnitudeOf(std::int32_t id) {
        return id < 0 ? std::uint64_t(-std::int64_t(id)) : std::uint64_t(id);
    }

    std::size_t m_denseLimit = 0;
    std::vector<std::uint32_t> m_positive; // by id; m_negative by minus the id
    std::vector<std::uint32_t> m_negative;
    std::unordered_map<std::int32_t, std::uint32_t> m_sparse;
    Dense m_dense{m_positive, m_negative}; // of the vectors, as they are now
};

} // namespace toad
