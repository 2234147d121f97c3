// SPDX-License-Identifier: MIT
// The batch command's peak memory over a scenario file of two million scenarios
// on one benchmark map: the scenarios are read as the run goes, so the peak is
// set by the rows and maps in flight, not by the file. Runs the real
// astar-grid-cli and reads its peak resident size from the system.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int Scenarios = 2000000;
constexpr double TargetMiB = 100.0;

void WriteFiles(const std::filesystem::path& Folder) {
    constexpr int Side = 256;
    std::ofstream Map(Folder / "bench.map");
    Map << "type octile\nheight " << Side << "\nwidth " << Side << "\nmap\n";
    for (int Y = 0; Y < Side; ++Y)
        Map << std::string(Side, '.') << '\n';
    // Short searches inside the window, so that the run measures the streaming and
    // not the searches.
    std::ofstream Scen(Folder / "bench.map.scen");
    Scen << "version 1\n";
    std::mt19937 Random(7);
    for (int I = 0; I < Scenarios; ++I) {
        const int X = static_cast<int>(Random() % 53), Y = static_cast<int>(Random() % 53);
        Scen << I % 10 << "\tbench.map\t" << Side << '\t' << Side << '\t' << X << '\t' << Y << '\t'
             << X + static_cast<int>(Random() % 4) << '\t' << Y + static_cast<int>(Random() % 4)
             << "\t1\n";
    }
}

} // namespace

int main(int Argc, char** Argv) {
    if (Argc != 2) {
        std::fprintf(stderr, "usage: %s PATH/TO/astar-grid-cli\n", Argv[0]);
        return 2;
    }
    std::string Pattern =
        (std::filesystem::temp_directory_path() / "astar-batch-memory-XXXXXX").string();
    if (!mkdtemp(Pattern.data())) {
        std::perror("mkdtemp");
        return 2;
    }
    const std::filesystem::path Folder = Pattern;
    WriteFiles(Folder);
    const std::string Scen = (Folder / "bench.map.scen").string();
    std::vector<char*> Arguments{Argv[1],
                                 const_cast<char*>("batch"),
                                 const_cast<char*>("--scen"),
                                 const_cast<char*>(Scen.c_str()),
                                 const_cast<char*>("--quiet"),
                                 nullptr};
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t Child = 0;
    int Status = 0;
    rusage Usage{};
    const int Spawned = posix_spawn(&Child, Argv[1], &Actions, nullptr, Arguments.data(), environ);
    if (Spawned == 0)
        while (wait4(Child, &Status, 0, &Usage) < 0 && errno == EINTR) {
        }
    posix_spawn_file_actions_destroy(&Actions);
    const auto ScenBytes = std::filesystem::file_size(Scen);
    std::error_code Ignored;
    std::filesystem::remove_all(Folder, Ignored);
    if (Spawned != 0 || !WIFEXITED(Status) || WEXITSTATUS(Status) != 0) {
        std::fprintf(stderr, "astar-batch-memory: the batch did not finish well\n");
        return 2;
    }
    const double PeakMiB = static_cast<double>(Usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB
    std::printf("batch --scen, %d scenarios (%.0f MiB of text): peak memory %.1f MiB "
                "(target < %.0f MiB) %s\n",
                Scenarios, static_cast<double>(ScenBytes) / 1048576.0, PeakMiB, TargetMiB,
                PeakMiB < TargetMiB ? "ok" : "OVER");
    return PeakMiB < TargetMiB ? 0 : 1;
}
