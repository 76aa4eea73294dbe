/*
 * Wraps the real file system and passes each call through fault first. fault gives the call its
 * number, runs any change set for that number, and returns the armed fault. A positive fault is an
 * errno returned in place of the real call. The negative modes are handled only by read and write,
 * which change the bytes moved rather than fail.
 */
#include "faulty_file_system.h"

#include "system_errors.h"

#include <string>

// The call number is the call's 1-based position in the log, which disarm clears, so arm counts
// from the next call.
int FaultyFileSystem::fault(const char *name)
{
    log_.emplace_back(name);
    const int call = static_cast<int>(log_.size());
    if (const auto change = changes_.find(call); change != changes_.end())
        change->second();
    const auto armed = armed_.find(call);
    if (armed == armed_.end())
        return 0;
    triggered_ = true;
    return armed->second;
}

int FaultyFileSystem::look(const std::filesystem::path &path, purlex::FileStatus &status)
{
    const int error = fault("look");
    // Only a positive fault replaces the call; a negative mode armed here still sets triggered but
    // lets the real call run.
    return error > 0 ? error : real_.look(path, status);
}

int FaultyFileSystem::mayAccess(const std::filesystem::path &path, purlex::FileRight right)
{
    const int error = fault("mayAccess");
    return error > 0 ? error : real_.mayAccess(path, right);
}

int FaultyFileSystem::readLink(const std::filesystem::path &path, std::filesystem::path &target)
{
    const int error = fault("readLink");
    return error > 0 ? error : real_.readLink(path, target);
}

int FaultyFileSystem::open(const std::filesystem::path &path, purlex::FileAccess access,
                           Handle &handle)
{
    const int error = fault("open");
    return error > 0 ? error : real_.open(path, access, handle);
}

int FaultyFileSystem::status(Handle handle, purlex::FileStatus &status)
{
    const int error = fault("status");
    return error > 0 ? error : real_.status(handle, status);
}

int FaultyFileSystem::read(Handle handle, long long offset, std::span<std::byte> bytes,
                           std::size_t &done)
{
    const int error = fault("read");
    if (error > 0)
        return error;
    // Reports success with nothing read and makes no real call, as a read at the end of the file
    // would.
    if (error == NoBytes) {
        done = 0;
        return 0;
    }
    // Only the first byte is asked for; a request of 1 byte or none is passed on whole, so it is
    // not shortened.
    const auto asked = error == ShortTransfer && bytes.size() > 1 ? bytes.first(1) : bytes;
    const int result = real_.read(handle, offset, asked, done);
    // Only the done bytes actually read are flipped, each XORed with 0xFF, so 0xE8 comes back as
    // 0x17.
    if (error == Garbled)
        for (std::size_t i = 0; i < done; ++i)
            bytes[i] ^= std::byte{0xFF};
    return result;
}

int FaultyFileSystem::write(Handle handle, long long offset, std::span<const std::byte> bytes,
                            std::size_t &done)
{
    const int error = fault("write");
    if (error > 0)
        return error;
    // Claims 1 byte written with no real call, so the file is left unchanged.
    if (error == ClaimedByte) {
        done = 1;
        return 0;
    }
    return real_.write(handle, offset,
                       error == ShortTransfer && bytes.size() > 1 ? bytes.first(1) : bytes, done);
}

int FaultyFileSystem::flush(Handle handle)
{
    const int error = fault("flush");
    return error > 0 ? error : real_.flush(handle);
}

void FaultyFileSystem::close(Handle handle) noexcept
{
    fault("close"); // nothing to fail: the handle is let go whatever happens
    real_.close(handle);
}

// The negative modes get their own names; every other value is taken as an errno and named by
// errors::nameOf.
std::string faultName(int fault)
{
    switch (fault) {
    case FaultyFileSystem::ShortTransfer:
        return "short transfer";
    case FaultyFileSystem::Garbled:
        return "garbled read";
    case FaultyFileSystem::NoBytes:
        return "no bytes read";
    case FaultyFileSystem::ClaimedByte:
        return "a byte claimed";
    default:
        return purlex::testing::errors::nameOf(fault);
    }
}
