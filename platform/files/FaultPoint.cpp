#include "platform/files/FaultPoint.h"

#include <atomic>
#include <csignal>

namespace toad {

namespace {

// Process-wide, as the file layer's operations are free functions called from any thread. Only tests
// arm it; the game itself never does.
std::atomic<int> armedMode{static_cast<int>(FaultPoint::Mode::Off)};
std::atomic<long long> armedAt{0};
std::atomic<long long> reached{0};

} // namespace

void FaultPoint::arm(Mode mode, long long n) {
    reached = 0;
    armedAt = n;
    armedMode = static_cast<int>(mode);
}

long long FaultPoint::count() {
    return reached;
}

long long FaultPoint::next() {
    return ++reached;
}

bool FaultPoint::failsAt(long long index) {
    return armedMode == static_cast<int>(Mode::Fail) && index == armedAt;
}

void FaultPoint::killIfAt(long long index) {
    if (armedMode == static_cast<int>(Mode::Kill) && index == armedAt) {
        std::raise(SIGKILL);
    }
}

} // namespace toad
