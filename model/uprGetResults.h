#pragma once
// Reading a results file: a sequence of records, each a task state block
// followed by the liquid-pool depth, with nothing before the first.

#include <memory>
#include <string>
#include <vector>

struct TTaskState;

constexpr std::size_t ResultRecordSize = 3643584 + 8;

class TGetResults {
public:
    // Reads FileName into ResultBlocks and the current task (created when
    // there is none).  Each record is read whole and checked before it
    // reaches the task; a cut or malformed record stops the load with
    // EZarnError naming the file and the record, the records before it kept.
    void LoadFile(const std::string& FileName);
};

// The records of a results file read whole.
struct TResultFile {
    std::vector<std::unique_ptr<TTaskState>> Blocks;
    double LastLiqDepth = 0;  // the liquid-pool depth of the last record
};
// Reads every record of FileName, touching neither the task nor ResultBlocks.
// A file that cannot be read, or a cut or malformed record, raises
// EZarnError naming the file (and the record).
TResultFile ReadResultFile(const std::string& FileName);

// Why a state read from outside cannot be used, or empty when it can.
std::string CheckStateRecord(const TTaskState& S, double LiqDepth);

extern std::unique_ptr<TGetResults> GetResults;
