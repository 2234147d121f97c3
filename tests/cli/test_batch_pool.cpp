// SPDX-License-Identifier: MIT
// The batch's pool of threads on a source read as the run goes: the rows leave
// in input order, and the source is never read far ahead of the rows written,
// however slowly they are written, so that a long scenario file is never held.
#include "Batch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

namespace {

// Jobs named by their number that run nothing: each gives its row at once, so
// the workers run as far ahead of the writer as the pool lets them.
class TCountingSource : public TBatchSource {
public:
    TCountingSource(std::size_t Total, const std::atomic<std::size_t>& Written)
        : Total(Total), Written(Written) {}
    bool Take(std::size_t Count, std::vector<TBatchJob>& Jobs) override {
        if (Next == Total)
            return false;
        for (const std::size_t End = std::min(Total, Next + Count); Next < End; ++Next) {
            TBatchJob Job;
            Job.Name = std::to_string(Next);
            Job.Error = "not run";
            Jobs.push_back(std::move(Job));
        }
        Ahead = std::max(Ahead, Next - Written.load());
        return true;
    }
    std::size_t Ahead = 0; // the most jobs taken but not yet written

private:
    const std::size_t Total;
    const std::atomic<std::size_t>& Written;
    std::size_t Next = 0;
};

TEST(BatchPool, ReadsALongSourceOnlyALittleAheadOfTheRowsWritten) {
    constexpr std::size_t Total = 50000;
    for (const int Threads : {1, 2, 4, 15}) {
        std::atomic<std::size_t> Written{0};
        TCountingSource Source(Total, Written);
        bool InOrder = true;
        TBatchHooks Hooks;
        Hooks.Emit = [&](const TBatchRow& Row) {
            InOrder = InOrder && Row.File == std::to_string(Written.load());
            // A slow writer now and then, as a full pipe makes one.
            if (Written.load() % 5000 == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ++Written;
        };
        RunBatch(Source, Total, Threads, Hooks);
        EXPECT_EQ(Written.load(), Total) << Threads << " threads";
        EXPECT_TRUE(InOrder) << Threads << " threads";
        // A few chunks for each thread, nowhere near the whole source.
        EXPECT_LE(Source.Ahead, 5000u) << Threads << " threads";
    }
}

} // namespace
