#include "Batch.h"

#include "Arguments.h"
#include "Cheapest.h"
#include "FileError.h"
#include "MapFile.h"
#include "MapInput.h"
#include "Output.h"
#include "SearchReport.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

TBatchRow RunBatchJob(const TBatchJob& Job, TMap& Map) {
    TBatchRow Row;
    Row.File = Job.Name;
    Row.Start = Job.Start;
    Row.Finish = Job.Finish;
    if (!Job.Error.empty()) {
        Row.Error = Job.Error;
        return Row;
    }
    if (Job.Map) {
        for (int X = 0; X <= MapSize + 1; ++X)
            std::copy_n((*Job.Map)[X].begin(), MapSize + 2, Map[X].begin());
    } else {
        try {
            LoadMapFile(Job.MapFile, Map, Row.Start, Row.Finish);
        } catch (const EInOutError& E) {
            Row.Error = E.what(); // the row names the file
            return Row;
        }
        Row.Error = MissingPoints(Row.Start, Row.Finish);
        if (!Row.Error.empty())
            return Row;
    }
    Row.Cheapest = CheapestCost(Map, Row.Start, Row.Finish);
    const TFindResult R = RunFind(Map, Row.Start, Row.Finish);
    Row.Found = R.Found;
    Row.PathLength = R.PathLength;
    Row.PathCost = R.PathCost;
    Row.Opened = R.Opened;
    Row.Expanded = R.Expanded;
    Row.Microseconds = R.Microseconds;
    return Row;
}

void RunBatch(const std::vector<TBatchJob>& Jobs, int Threads,
              const std::function<void(const TBatchRow&)>& Emit,
              const std::function<void(std::size_t Done)>& Progress) {
    std::vector<std::optional<TBatchRow>> Rows(Jobs.size());
    std::atomic<std::size_t> Next{0};
    std::mutex Lock;
    std::condition_variable Ready;
    std::size_t Finished = 0;

    const auto Work = [&] {
        auto Map = std::make_unique<TMap>();
        for (std::size_t I; (I = Next.fetch_add(1)) < Jobs.size();) {
            TBatchRow Row = RunBatchJob(Jobs[I], *Map);
            {
                const std::lock_guard<std::mutex> Guard(Lock);
                Rows[I] = std::move(Row);
                ++Finished;
            }
            Ready.notify_one();
        }
    };
    const int Count = std::max(1, std::min<int>(Threads, static_cast<int>(Jobs.size())));
    std::vector<std::thread> Pool;
    for (int T = 0; T < Count; ++T)
        Pool.emplace_back(Work);

    // Rows leave in order; the workers never wait for the writer. Should Emit
    // throw (stdout failed), the workers are stopped and joined first.
    struct TJoin {
        std::vector<std::thread>& Pool;
        std::atomic<std::size_t>& Next;
        std::size_t End;
        ~TJoin() {
            Next.store(End);
            for (std::thread& T : Pool)
                T.join();
        }
    } Join{Pool, Next, Jobs.size()};

    for (std::size_t I = 0; I < Jobs.size(); ++I) {
        TBatchRow Row;
        std::size_t Done = 0;
        {
            std::unique_lock<std::mutex> Guard(Lock);
            while (!Rows[I]) {
                if (Progress) {
                    Done = Finished;
                    Guard.unlock();
                    Progress(Done);
                    Guard.lock();
                }
                Ready.wait_for(Guard, std::chrono::milliseconds(100));
            }
            Row = std::move(*Rows[I]);
            Rows[I].reset();
            Done = Finished;
        }
        Emit(Row);
        if (Progress)
            Progress(Done);
    }
}

namespace {

std::string CsvField(const std::string& Text) {
    if (Text.find_first_of(",\"\r\n") == std::string::npos)
        return Text;
    std::string Quoted = "\"";
    for (const char C : Text) {
        if (C == '"')
            Quoted += '"';
        Quoted += C;
    }
    return Quoted + '"';
}

std::string Number(double Value) {
    return Format("%.17g", Value);
}

} // namespace

std::string RowHeader(TRowFormat As) {
    if (As == TRowFormat::Jsonl)
        return std::string();
    return "file,start_x,start_y,finish_x,finish_y,found,path_length,path_cost,cheapest_cost,"
           "ratio,opened,expanded,microseconds,error";
}

std::string RowText(const TBatchRow& Row, TRowFormat As) {
    const bool Ran = Row.Error.empty();
    const bool HasRatio = Ran && Row.Found && Row.Cheapest && *Row.Cheapest > 0;
    if (As == TRowFormat::Jsonl) {
        nlohmann::ordered_json J;
        J["file"] = Row.File;
        J["start"] = PointsEqual(Row.Start, NoPoint)
                         ? nlohmann::ordered_json()
                         : nlohmann::ordered_json{{"x", Row.Start.X}, {"y", Row.Start.Y}};
        J["finish"] = PointsEqual(Row.Finish, NoPoint)
                          ? nlohmann::ordered_json()
                          : nlohmann::ordered_json{{"x", Row.Finish.X}, {"y", Row.Finish.Y}};
        if (Ran) {
            J["found"] = Row.Found;
            J["path_length"] = Row.PathLength;
            J["path_cost"] =
                Row.Found ? nlohmann::ordered_json(Row.PathCost) : nlohmann::ordered_json();
            J["cheapest_cost"] =
                Row.Cheapest ? nlohmann::ordered_json(*Row.Cheapest) : nlohmann::ordered_json();
            J["ratio"] = HasRatio ? nlohmann::ordered_json(Row.PathCost / *Row.Cheapest)
                                  : nlohmann::ordered_json();
            J["opened"] = Row.Opened;
            J["expanded"] = Row.Expanded;
            J["microseconds"] = Row.Microseconds;
        }
        J["error"] = Ran ? nlohmann::ordered_json() : nlohmann::ordered_json(Row.Error);
        // Names and messages are bytes: anything that is not UTF-8 is replaced, not refused.
        return J.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    }
    const auto Point = [](TGridPoint P) {
        return PointsEqual(P, NoPoint) ? std::string(",")
                                       : std::to_string(P.X) + "," + std::to_string(P.Y);
    };
    std::string Line = CsvField(Row.File) + "," + Point(Row.Start) + "," + Point(Row.Finish) + ",";
    if (Ran)
        Line += std::string(Row.Found ? "1" : "0") + "," + std::to_string(Row.PathLength) + "," +
                (Row.Found ? Number(Row.PathCost) : "") + "," +
                (Row.Cheapest ? Number(*Row.Cheapest) : "") + "," +
                (HasRatio ? Format("%.9g", Row.PathCost / *Row.Cheapest) : "") + "," +
                std::to_string(Row.Opened) + "," + std::to_string(Row.Expanded) + "," +
                std::to_string(Row.Microseconds) + ",";
    else
        Line += ",,,,,,,," + CsvField(Row.Error);
    return Line;
}
