/*
 * Reads binary records of a task state and a liquid-pool depth, checking each before it is passed
 * on. ReadRecords opens the file, runs one callback, then hands each sound record, with ownership
 * of its block, to a second. ReadResultFile collects them into its own value, while LoadFile
 * replays them into the global task, which therefore ends at the last record taken. Failures leave
 * as EZarnError: LoadFile's earlier records stay, but ReadResultFile then returns nothing.
 */
#include "model/uprGetResults.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/uprErrors.h"
#include "model/uprCoolGrid.h"
#include "model/uprResearchTools.h"

std::unique_ptr<TGetResults> GetResults;

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

bool AllFinite(const double* v, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k)
        if (!std::isfinite(v[k]))
            return false;
    return true;
}

}  // namespace

// The verdict depends on the global SegsUsed as well as on the record, so the same block can pass
// for one task and fail for another. A face whose SegsUsed is 0 is held only to 1..MaxSegs.
std::string CheckStateRecord(const TTaskState& S, double LiqDepth) {
    for (int f = 0; f < FaceCount; ++f) {
        if (S.SegIdx[f] < 1 || S.SegIdx[f] > MaxSegs)
            return "номер участка охлаждения вне диапазона 1..500";
        // The current task's table ends with its air segment; an index past it
        // would point at an empty segment.
        if (SegsUsed[f] >= 1 && S.SegIdx[f] > SegsUsed[f])
            return "номер участка охлаждения " + std::to_string(S.SegIdx[f]) +
                   " больше числа участков задачи (" + std::to_string(SegsUsed[f]) + ")";
    }
    if (!std::isfinite(S.Pos.Z) || !std::isfinite(S.Pos.Time) || !std::isfinite(LiqDepth))
        return "недопустимое число";
    // Each field is scanned as one flat run of doubles, so these structures must hold nothing
    // else, and DLiq must stay the first member of the shell ones, or the count would run past
    // their end.
    const bool finite =
        AllFinite(&S.Q[0].V[0], FaceCount * NodeSpan) &&
        AllFinite(&S.T.V[0][0], sizeof S.T / sizeof(double)) &&
        AllFinite(&S.Ceff.V[0][0], sizeof S.Ceff / sizeof(double)) &&
        AllFinite(&S.Lambda.V[0][0], sizeof S.Lambda / sizeof(double)) &&
        AllFinite(&S.Ro.V[0][0], sizeof S.Ro / sizeof(double)) &&
        AllFinite(&S.Fs.V[0][0], sizeof S.Fs / sizeof(double)) &&
        AllFinite(&S.ShellX.DLiq, sizeof S.ShellX / sizeof(double)) &&
        AllFinite(&S.ShellY.DLiq, sizeof S.ShellY / sizeof(double));
    if (!finite)
        return "недопустимое число";
    return {};
}

namespace {

// Reads the records of FileName in order, handing each one that is whole and
// sound to Take.  Before is called once the file is open.
template <class BeforeF, class TakeF>
void ReadRecords(const std::string& FileName, BeforeF&& Before, TakeF&& Take) {
    // The open must succeed, on a file that can be read, before anything
    // changes.  It does not wait (a named pipe would wait for a writer for
    // ever), and only a regular file is read.
    const std::string cannot = "Не удается открыть файл «" + FileName + "»: ";
    const int fd = open(FileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw EZarnError(cannot + SystemErrorText(errno));
    struct stat st{};
    if (fstat(fd, &st) != 0) {
        // close may overwrite errno, so the reason is saved first.
        const int error = errno;
        close(fd);
        throw EZarnError(cannot + SystemErrorText(error));
    }
    if (!S_ISREG(st.st_mode)) {
        close(fd);
        throw EZarnError(cannot + (S_ISDIR(st.st_mode) ? SystemErrorText(EISDIR) : "это не обычный файл"));
    }
    // Once fdopen succeeds the stream owns the descriptor and fclose releases both; if it fails,
    // fd must still be closed by hand.
    std::unique_ptr<std::FILE, FileCloser> f(fdopen(fd, "rb"));
    if (!f) {
        const int error = errno;
        close(fd);
        throw EZarnError(cannot + SystemErrorText(error));
    }
    Before();
    auto block = std::make_unique<TTaskState>();
    double liqDepth = 0;
    for (std::size_t record = 1;; ++record) {
        const std::size_t got = std::fread(block.get(), 1, sizeof(TTaskState), f.get());
        // Only zero bytes at the end of the file finish the loop normally, so an empty file gives
        // no records and no error. Zero bytes from a read error go on to the check below. With one
        // and a half records in the file, the first is taken and the second is reported as record
        // 2.
        if (got == 0 && std::feof(f.get()))
            break;
        const std::string where = "Файл «" + FileName + "», запись " + std::to_string(record) + ": ";
        if (got != sizeof(TTaskState) ||
            std::fread(&liqDepth, 1, sizeof liqDepth, f.get()) != sizeof liqDepth) {
            if (std::ferror(f.get()))
                throw EZarnError(where + "ошибка чтения: " + SystemErrorText(errno));
            throw EZarnError(where + "запись не полная (файл обрезан)");
        }
        if (const std::string why = CheckStateRecord(*block, liqDepth); !why.empty())
            throw EZarnError(where + why);
        Take(std::move(block), liqDepth);
        // Take was given the old block and the pointer is now null, so the next fread needs a new
        // buffer.
        block = std::make_unique<TTaskState>();
    }
}

}  // namespace

TResultFile ReadResultFile(const std::string& FileName) {
    TResultFile file;
    ReadRecords(
        FileName, [] {},
        [&](std::unique_ptr<TTaskState> Block, double LiqDepth) {
            file.Blocks.push_back(std::move(Block));
            file.LastLiqDepth = LiqDepth;
        });
    return file;
}

void TGetResults::LoadFile(const std::string& FileName) {
    ReadRecords(
        FileName,
        [] {
            if (!Task)
                Task = std::make_unique<TTask>();
            ResultBlocks.clear();
        },
        [](std::unique_ptr<TTaskState> Block, double LiqDepth) {
            // The copy must come before the move below, which leaves Block null.
            Task->State = *Block;
            Task->LiqDepth = LiqDepth;
            AxisState.CurrentPoint = Task->State.Pos;
            ResultBlocks.push_back(std::move(Block));
        });
}
