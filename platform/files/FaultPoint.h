#pragma once

#include <cerrno>

namespace toad {

// A test's hold on the file layer's durable operations: a file put in place, a settings commit, a
// commit's journal removed. Armed, the n-th of them from then on fails once (as a full disk or an
// I/O error would) or the process is killed right after it (as a kill -9 or a power cut would), so a
// test can stop the game at every point where the disk holds a new state. Unarmed it only counts.
class FaultPoint {
  public:
    enum class Mode { Off, Fail, Kill };

    static void arm(Mode mode, long long n);
    // Durable operations since the last arm.
    static long long count();

    // Runs one durable operation, `operation` returning whether it succeeded. The one armed to fail
    // does not run and fails with EIO; the one armed to kill runs, and the process dies after it.
    template <class Operation> static bool run(Operation&& operation) {
        const long long index = next();
        if (failsAt(index)) {
            errno = EIO;
            return false;
        }
        const bool done = operation();
        if (done) {
            killIfAt(index);
        }
        return done;
    }

  private:
    static long long next();
    static bool failsAt(long long index);
    static void killIfAt(long long index);
};

} // namespace toad
