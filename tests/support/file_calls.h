#pragma once

// The system calls that Open and Save make on a save state, written out once. A check that is
// dropped from either command fails the test that compares these with what the commands do, and
// the fault tables take their rows from here.

#include "faulty_file_system.h"
#include "system_errors.h"

#include <ostream>
#include <string>
#include <vector>

namespace purlex::testing {

inline const std::vector<std::string> OpenCalls{
    "look",   // what the path leads to, before anything is opened
    "open",
    "status", // the file opened is the one looked at, and its size, before reading
    "read",   // the money field
    "close",
};

inline const std::vector<std::string> SaveCalls{
    "look",   "open", "status",
    "status", // its size, before writing
    "read",   // the bytes that a failed write puts back
    "write",  "flush",
    "status", // its size again: another program may have changed it
    "read",   // what was written, read back
    "look",   // whether the name still leads to the file written
    "close",
};

// On a file that its size shows too short for the field: nothing is read, as some files lose
// what is read from them (/proc/kmsg).
inline const std::vector<std::string> OpenCallsOnAShortFile{"look", "open", "status", "close"};
inline const std::vector<std::string> SaveCallsOnAShortFile{"look", "open", "status", "status",
                                                            "close"};

// One way a call can fail.
struct FileFault {
    std::string name; // for the test row: "Save_EIO_on_call_6_write"
    int call;         // 1-based, into the list
    std::string callName;
    int fault;
};

inline void PrintTo(const FileFault &row, std::ostream *out) { *out << row.name; }

// Every call that can fail, in each way it can: an error, an interruption where the platform has
// them (retried), and, for reads and writes, a short transfer (continued). A read also hands
// back nothing before the end, and a write says it wrote a byte that it did not. Save's reads
// also come back garbled: it must notice.
inline std::vector<FileFault> faultsOf(const char *command, const std::vector<std::string> &calls)
{
    std::vector<FileFault> rows;
    for (std::size_t at = 0; at < calls.size(); ++at) {
        const std::string &call = calls[at];
        if (call == "close")
            continue; // nothing to fail
        std::vector<int> faults = errors::all();
        if (call == "read" || call == "write")
            faults.push_back(FaultyFileSystem::ShortTransfer);
        if (call == "read")
            faults.push_back(FaultyFileSystem::NoBytes);
        if (call == "write")
            faults.push_back(FaultyFileSystem::ClaimedByte);
        if (call == "read" && command == std::string("Save"))
            faults.push_back(FaultyFileSystem::Garbled);
        for (const int fault : faults) {
            std::string name = std::string(command) + "_" + faultName(fault) + "_on_call_" +
                               std::to_string(at + 1) + "_" + call;
            for (char &c : name)
                if (c == ' ')
                    c = '_';
            rows.push_back({name, int(at + 1), call, fault});
        }
    }
    return rows;
}

} // namespace purlex::testing
