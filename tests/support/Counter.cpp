/*
 * Registers the counter's field and its handlers by name, one without arguments and four taking a
 * single value.
 */
#include "tests/support/Counter.h"

namespace toad::testing {

TOAD_COMPONENT(Counter) {
    t.field("count", &Counter::count);
    t.op("Count", &Counter::Count);
    t.op("TakeBool", &Counter::TakeBool);
    t.op("TakeInt", &Counter::TakeInt);
    t.op("TakeFloat", &Counter::TakeFloat);
    t.op("TakeString", &Counter::TakeString);
}

} // namespace toad::testing
