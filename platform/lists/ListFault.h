#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace toad {

// Why a list file was refused, and where: the byte offset of the record at fault.
struct ListFault {
    std::string fault;
    std::size_t offset = 0;

    // "<file>: refused list file: <fault> at byte <offset>"
    std::string message(std::string_view file) const {
        return std::string(file) + ": refused list file: " + fault + " at byte " + std::to_string(offset);
    }
};

// Carries a ListFault out of the depths of a reader to its entry point, which turns it into a result.
class FormatError : public std::exception {
  public:
    explicit FormatError(ListFault fault) : m_fault(std::move(fault)) {}
    const ListFault& fault() const { return m_fault; }
    const char* what() const noexcept override { return m_fault.fault.c_str(); }

  private:
    ListFault m_fault;
};

// Refusals are rare: kept out of line, so that the reading code around them stays small.
[[noreturn]] [[gnu::cold]] void refuse(std::size_t offset, std::string fault);
// "<before><number><after>": for the faults that name an id, a count or a byte.
[[noreturn]] [[gnu::cold]] void refuse(std::size_t offset, std::string_view before, std::int64_t number,
                                       std::string_view after = {});

} // namespace toad
