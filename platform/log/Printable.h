#pragma once

#include <string>
#include <string_view>

namespace toad {

// Outside text (a line of an input file, a flag, a name) made safe to quote in a message or a log
// line: control bytes, which a terminal would act on (colours, moving the cursor, clearing the
// screen), and bytes that are not UTF-8 show as \xNN. Printable UTF-8, Russian names included,
// is kept as it is.
std::string printable(std::string_view text);

} // namespace toad
