// Reading and writing the money field through Purlex's own code, against the bare system calls
// doing the same job, on a save state of a usual size and on a 4 GiB sparse file. Prints the
// ratio of each pair after the table.

#include "money/money_field.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace purlex;

constexpr off_t FieldOffset = MoneyFieldOffset;

// The floor for a safe open: look at the path first, so that a device is never opened, then
// open it. Confirming afterwards that it is the same file is Purlex's own cost.
int lookThenOpen(const std::string &path, int flags)
{
    struct statx looked {};
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_TYPE | STATX_SIZE | STATX_INO, &looked) != 0 ||
        !S_ISREG(looked.stx_mode))
        return -1;
    return ::open(path.c_str(), flags);
}

// The two files, made once in PURLEX_BENCH_DIR (default: the system's temporary folder).
struct Files {
    std::filesystem::path folder;
    std::array<std::string, 2> paths;

    Files()
    {
        const char *where = std::getenv("PURLEX_BENCH_DIR");
        std::string pattern =
            ((where ? std::filesystem::path(where) : std::filesystem::temp_directory_path()) /
             "purlex-bench-XXXXXX")
                .string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a folder for the benchmark files");
        folder = pattern;
        paths = {(folder / "usual.zst").string(), (folder / "huge.zst").string()};
        const std::vector<char> bytes(270 * 1024, '\x5A');
        for (const auto &path : paths)
            std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        std::filesystem::resize_file(paths[1], 4ull << 30);
    }
    ~Files() { std::filesystem::remove_all(folder); }
};

Files &files()
{
    static Files made;
    return made;
}

void label(benchmark::State &state) { state.SetLabel(state.range(0) ? "4 GiB sparse" : "270 KB"); }

void RawRead(benchmark::State &state)
{
    const std::string &path = files().paths[state.range(0)];
    for (auto _ : state) {
        const int fd = lookThenOpen(path, O_RDONLY | O_CLOEXEC);
        std::int32_t value = 0;
        if (fd < 0 || ::pread(fd, &value, sizeof value, FieldOffset) != sizeof value)
            state.SkipWithError("raw read failed");
        ::close(fd);
        benchmark::DoNotOptimize(value);
    }
    label(state);
}

void PurlexRead(benchmark::State &state)
{
    const std::string &path = files().paths[state.range(0)];
    for (auto _ : state) {
        auto field = SaveStateMoneyField::open(path, FileAccess::Read);
        const auto amount = field ? field->read() : Result<std::int32_t>(field.failure());
        if (!amount) {
            state.SkipWithError("read failed");
            continue;
        }
        // A copy, as Google Benchmark 1.8 deprecates keeping a const value.
        std::int32_t value = *amount;
        benchmark::DoNotOptimize(value);
    }
    label(state);
}

void RawWrite(benchmark::State &state)
{
    const std::string &path = files().paths[state.range(0)];
    const std::int16_t value = 1234;
    for (auto _ : state) {
        const int fd = lookThenOpen(path, O_RDWR | O_CLOEXEC);
        if (fd < 0 || ::pwrite(fd, &value, sizeof value, FieldOffset) != sizeof value ||
            ::fsync(fd) != 0)
            state.SkipWithError("raw write failed");
        ::close(fd);
    }
    label(state);
}

void PurlexWrite(benchmark::State &state)
{
    const std::string &path = files().paths[state.range(0)];
    for (auto _ : state) {
        auto field = SaveStateMoneyField::open(path, FileAccess::ReadWrite);
        if (!field || field->write(1234))
            state.SkipWithError("write failed");
    }
    label(state);
}

BENCHMARK(RawRead)->Arg(0)->Arg(1);
BENCHMARK(PurlexRead)->Arg(0)->Arg(1);
BENCHMARK(RawWrite)->Arg(0)->Arg(1)->UseRealTime();
BENCHMARK(PurlexWrite)->Arg(0)->Arg(1)->UseRealTime();

std::string withoutSuffix(std::string name)
{
    for (const std::string suffix : {"/real_time", "_median"}) {
        const auto at = name.find(suffix);
        if (at != std::string::npos)
            name.erase(at, suffix.size());
    }
    return name;
}

// Whether a run stopped without a time: Google Benchmark 1.8 replaced Run::error_occurred (1.7, Debian
// 12) with Run::skipped (1.9, Debian 13).
template <typename BenchmarkRun>
bool stopped(const BenchmarkRun &run)
{
    if constexpr (requires { run.skipped; })
        return static_cast<bool>(run.skipped);
    else
        return run.error_occurred;
}

// Shows the usual table, and keeps each run's time to print the ratios after it.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const auto &run : runs)
            if (!stopped(run))
                times[withoutSuffix(run.benchmark_name())] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nPurlex against the bare system calls (1.00 = as fast):\n");
    for (const char *operation : {"Read", "Write"}) {
        for (const auto &[arg, name] : {std::pair{"0", "270 KB"}, std::pair{"1", "4 GiB sparse"}}) {
            const std::string suffix = std::string(operation) + "/" + arg;
            auto purlex = reporter.times.find("Purlex" + suffix);
            auto raw = reporter.times.find("Raw" + suffix);
            if (purlex == reporter.times.end() || raw == reporter.times.end())
                continue;
            std::string operationName = operation;
            for (auto &c : operationName)
                c = static_cast<char>(std::tolower(c));
            std::printf("  %-5s %-13s %.2fx\n", operationName.c_str(), name, purlex->second / raw->second);
        }
    }
    benchmark::Shutdown();
    return 0;
}
