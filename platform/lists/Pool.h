#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <utility>

namespace toad {

// A growable array of plain values, for the pools of an object graph and the work lists of its
// reader and writer. Appending is a store and a bump, and growth is out of line, so that appends
// inline into the loops that go through a file record by record, where they are much of the work.
template <class T> class Pool {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

  public:
    Pool() = default;
    Pool(const Pool& other) {
        reserve(other.m_size);
        append(other.view());
    }
    Pool(Pool&& other) noexcept
        : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)),
          m_capacity(std::exchange(other.m_capacity, 0)) {}
    Pool& operator=(Pool other) noexcept {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
        return *this;
    }
    ~Pool() {
        if (m_data != nullptr) {
            std::allocator<T>().deallocate(m_data, m_capacity);
        }
    }

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    T* data() { return m_data; }
    const T* data() const { return m_data; }
    T& operator[](std::size_t index) { return m_data[index]; }
    const T& operator[](std::size_t index) const { return m_data[index]; }
    T& back() { return m_data[m_size - 1]; }
    std::span<T> view() { return {m_data, m_size}; }
    std::span<const T> view() const { return {m_data, m_size}; }

    // Constructs the new value in place from `args`: an aggregate's members, in order.
    template <class... Args> T& emplace_back(Args&&... args) {
        if (m_size == m_capacity) [[unlikely]] {
            grow(m_size + 1);
        }
        T* value = ::new (static_cast<void*>(m_data + m_size)) T{std::forward<Args>(args)...};
        ++m_size;
        return *value;
    }
    void push_back(const T& value) {
        if (m_size == m_capacity) [[unlikely]] {
            grow(m_size + 1);
        }
        std::construct_at(m_data + m_size, value);
        ++m_size;
    }
    // `values` may be part of the pool itself.
    void append(std::span<const T> values) {
        if (values.empty()) {
            return;
        }
        if (values.size() > m_capacity - m_size) {
            const std::less<const T*> before;
            const bool inside = !before(values.data(), m_data) && before(values.data(), m_data + m_size);
            const std::size_t from = inside ? static_cast<std::size_t>(values.data() - m_data) : 0;
            grow(m_size + values.size());
            if (inside) {
                values = {m_data + from, values.size()};
            }
        }
        std::memcpy(static_cast<void*>(m_data + m_size), values.data(), values.size() * sizeof(T));
        m_size += values.size();
    }
    // Adds `count` values left unset, for a caller that sets every one of them before any is read.
    T* extend(std::size_t count) {
        makeRoom(count);
        T* added = m_data + m_size;
        m_size += count;
        return added;
    }
    // Whether `count` more values fit without regrowth.
    bool hasRoomFor(std::size_t count) const { return count <= m_capacity - m_size; }
    // Room for `count` more values without regrowth.
    void makeRoom(std::size_t count) {
        if (count > m_capacity - m_size) {
            grow(m_size + count);
        }
    }

    // Appends through copies of the pool's pointer and size, which a loop can keep in registers
    // (a store into a value could otherwise alias them). Make room first, and close the appender
    // before anything else touches the pool; a new appender takes up where it left off.
    class Appender {
      public:
        explicit Appender(Pool& pool) : m_pool(&pool), m_data(pool.m_data), m_size(pool.m_size) {}
        std::size_t size() const { return m_size; }
        bool hasRoomFor(std::size_t count) const { return count <= m_pool->m_capacity - m_size; }
        template <class... Args> void emplace(Args&&... args) {
            ::new (static_cast<void*>(m_data + m_size)) T{std::forward<Args>(args)...};
            ++m_size;
        }
        void close() { m_pool->m_size = m_size; }

      private:
        Pool* m_pool;
        T* m_data;
        std::size_t m_size;
    };

    void pop_back() { --m_size; }
    // Drops the values from `size` on.
    void truncate(std::size_t size) { m_size = std::min(m_size, size); }
    void reserve(std::size_t capacity) {
        if (capacity > m_capacity) {
            reallocate(capacity);
        }
    }

  private:
    [[gnu::noinline]] void grow(std::size_t needed) {
        reallocate(std::max({needed, 2 * m_capacity, std::size_t(16)}));
    }

    void reallocate(std::size_t capacity) {
        T* data = std::allocator<T>().allocate(capacity);
        if (m_data != nullptr) {
            std::memcpy(static_cast<void*>(data), m_data, m_size * sizeof(T));
            std::allocator<T>().deallocate(m_data, m_capacity);
        }
        m_data = data;
        m_capacity = capacity;
    }

    T* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

} // namespace toad
